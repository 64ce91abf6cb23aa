/*
 * Expands "{Name}" macros by scanning the text once and appending each name's value, found by
 * MacroValue's chain of exact name comparisons. Values come from the string table, installer
 * globals such as gTargetDir and gCopyFile, and the environment, so they reflect the state at the
 * moment of the call.
 */
#include "core/Macros.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Sizes.h"
#include "core/StringTable.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string ProgramFilesDir()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives an empty folder rather than "/.local/opt".
    return home && *home ? std::string(home) + "/.local/opt" : std::string();
}

std::string TargetDrive()
{
    // A drive letter is upper-cased: "c:x" gives "C:"; "/home/a/" gives "/"; any other path gives
    // its first two characters.
    if (gTargetDir.size() >= 2 && gTargetDir[1] == ':')
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(gTargetDir[0])))) + ":";
    return !gTargetDir.empty() && gTargetDir[0] == '/' ? "/" : gTargetDir.substr(0, 2);
}

std::string MacroValue(const std::string& name)
{
    if (name == "ProgramFilesDir")
        return ProgramFilesDir();
    if (name == "CommonFilesDir")
        return XdgFolder("data");
    if (name == "ProductName")
        return LoadResourceText(5004);
    if (name == "ProductVersion")
        return LoadResourceText(5007);
    if (name == "AppName")
        return LoadResourceText(5003);
    if (name == "AppNameNoVer") {
        const std::string s = LoadResourceText(5003);
        // Drops the last blank and what follows it: "Name 2.1" gives "Name"; a value without a
        // blank is kept whole.
        const size_t blank = s.rfind(' ');
        return blank == std::string::npos ? s : s.substr(0, blank);
    }
    if (name == "Edition")
        return LoadResourceText(8002);
    if (name == "AppVelmora")
        return LoadResourceText(7000);
    if (name == "ExeName")
        return LoadResourceText(5005);
    if (name == "HelpName")
        return LoadResourceText(8008);
    if (name == "TargetDir" || name == "PF")
        return gTargetDir;
    if (name == "AD")
        return GetAppDataFolder();
    if (name == "TargetDrive")
        return TargetDrive();
    if (name == "EspaceLibre")
        return FormatMegabytesFromKB(GetDiskFreeKB(gTargetDir));
    if (name == "EspaceRequis")
        return FormatMegabytes(std::strtoll(LoadResourceText(5000).c_str(), nullptr, 10));
    if (name == "CopyDir")
        return gCopyDir;
    if (name == "CopyFile")
        return gCopyFile;
    return "##UNKNOWN MACRO##";
}

} // namespace

void ExpandMacros(std::string& text)
{
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            result += text[i++];
            continue;
        }
        // A "{" without a "}" takes the rest of the text as the name, so "a{X" gives "a##UNKNOWN
        // MACRO##", and the loop ends.
        const size_t close = text.find('}', i + 1);
        const std::string name =
            text.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
        result += MacroValue(name);
        if (close == std::string::npos)
            break;
        i = close + 1;
    }
    text = std::move(result);
}

std::string ExpandedText(const std::string& text)
{
    std::string copy = text;
    ExpandMacros(copy);
    return copy;
}
