#include "core/CommandLine.h"

#include "core/InstallState.h"

#include <cctype>

namespace {

bool IsSwitchStart(char c) { return c == '-' || c == '/'; }

/// The letter of a one-letter switch token ("-q", "/Q"), or 0 when the token is not one.
char SwitchLetter(const std::string& token)
{
    if (token.size() != 2 || !IsSwitchStart(token[0]))
        return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(token[1])));
}

bool IsRepairSwitch(const std::string& token) { return token == "/r" || token == "-r"; }

bool IsHelpWord(const std::string& token)
{
    return token == "--help" || token == "/help" || token == "-help";
}

} // namespace

void ParseInstallCommandLine(const std::vector<std::string>& args)
{
    bool sawShortcut = false;
    bool sawExtension = false;
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& token = args[i];
        if (IsHelpWord(token)) {
            gHelpRequested = true;
            continue;
        }
        if (token == "--quiet") {
            quiet = true;
            continue;
        }
        if (token.rfind("--folder=", 0) == 0) {
            gCommandLineDir = token.substr(9);
            continue;
        }
        // "-f/dir", "-f=dir": the folder joined to the switch (never with "/", so that a folder
        // such as "/f/x" stays a folder).
        if (token.size() > 2 && token[0] == '-' && (token[1] == 'f' || token[1] == 'F')
            && (token[2] == '/' || token[2] == '=' || token[2] == '~' || token[2] == '.')) {
            gCommandLineDir = token.substr(token[2] == '=' ? 3 : 2);
            continue;
        }
        switch (SwitchLetter(token)) {
        case '?':
        case 'h': gHelpRequested = true; break;
        case 'q': quiet = true; break;
        case 's': sawShortcut = true; break;
        case 't': sawExtension = true; break;
        case 'f':
            // The next argument is the folder, taken as it stands; a missing one, or a switch in
            // its place, stores nothing.
            if (i + 1 < args.size() && !SwitchLetter(args[i + 1]) && !IsHelpWord(args[i + 1])
                && !IsRepairSwitch(args[i + 1])) {
                gCommandLineDir = args[i + 1];
                ++i;
            }
            break;
        default: break; // not a switch, or a letter outside the table
        }
    }
    if (quiet) {
        gQuietMode = true;
        gLaunchApplication = false;
        gCreateDesktopShortcut = sawShortcut;
        gRegisterShellExtension = sawExtension;
    }
}

void ReadInstallCommandLine(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (IsRepairSwitch(args[i])) {
            gRepairMode = true;
            gRepairDir = i + 1 < args.size() ? args[i + 1] : std::string();
            return;
        }
    }
    ParseInstallCommandLine(args);
}
