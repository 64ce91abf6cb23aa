#include "core/InstallRun.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/PostInstall.h"
#include "core/Registry.h"
#include "core/RunLock.h"
#include "core/Shortcuts.h"
#include "core/StringTable.h"
#include "core/TestHooks.h"
#include "core/Uninstall.h"
#include "core/XdgFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

void EndWithSlash(std::string& folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
}

} // namespace

void InstallSteps::ReportError(const std::string& text, const std::string&)
{
    std::fprintf(stderr, "quillora-setup: %s\n", text.c_str());
}

void InitInstallTargetDir()
{
    if (!gCommandLineDir.empty())
        gTargetDir = MakeFullPath(gCommandLineDir);
    else if (const std::string installed = InstalledProgramFolder(); !installed.empty())
        gTargetDir = installed; // an installation goes where the earlier one is
    else
        gTargetDir = ExpandedText(LoadResourceText(5002));
}

std::string InstalledProgramFolder()
{
    std::string folder = RecordedInstallFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return {};
    if (FileFound(folder + "/" + kUninstallerName))
        return folder;
    for (const std::string& file : ReadInstalledFileList())
        if (file.rfind(folder + "/", 0) == 0 && FileFound(file))
            return folder;
    return {};
}

namespace {

/// True when `text` is UTF-8 without control characters: what a menu entry's values can hold.
bool IsEntryText(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        const size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (length == 0 || c > 0xf4 || i + length > text.size())
            return false;
        uint32_t code = c & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3f);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
            return false;
        i += length;
    }
    return true;
}

/// `text` with every byte that is not part of entry text shown as "?", for a message.
std::string Printable(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        while (length <= 4 && i + length <= text.size() && !IsEntryText(text.substr(i, length)))
            ++length;
        if (length > 4 || i + length > text.size()) {
            out += '?';
            ++i;
        } else {
            out += text.substr(i, length);
            i += length;
        }
    }
    return out;
}

} // namespace

ProgramFolderCheck CheckProgramFolder(const std::string& folder)
{
    const std::string full = MakeFullPath(folder);
    if (!IsEntryText(full) || !IsEntryText(ResolvedFolder(full)))
        return {ProgramFolderCheck::NotText, {}};
    if (const std::string installed = InstalledProgramFolder(); !installed.empty() && !SameFolder(installed, full))
        return {ProgramFolderCheck::InstalledElsewhere, installed};
    return {};
}

std::string ProgramFolderCheckText(const ProgramFolderCheck& check, const std::string& folder)
{
    if (check.kind == ProgramFolderCheck::NotText)
        return "the name of the program folder \"" + Printable(MakeFullPath(folder)) +
               "\" is not UTF-8 text or holds control characters, which menu entries cannot hold; choose another folder";
    if (check.kind == ProgramFolderCheck::InstalledElsewhere)
        return ExpandedText("{AppNameNoVer} is installed in \"") + check.installed +
               "/\"; a second installation elsewhere would leave that one unrecorded, and its uninstaller could no "
               "longer remove it. Install into that folder (or leave out -f), or uninstall it first with \"" +
               check.installed + "/" + kUninstallerName + "\"";
    return {};
}

std::string ProgramFolderCheckMessage(const ProgramFolderCheck& check, const std::string& folder)
{
    if (check.kind == ProgramFolderCheck::Usable)
        return {};
    std::string text = ExpandedText(LoadResourceText(check.kind == ProgramFolderCheck::NotText ? 8018 : 8017));
    const std::string named = check.kind == ProgramFolderCheck::NotText ? Printable(MakeFullPath(folder)) : check.installed;
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, ShortenedPath(named, 80));
    return Wrapped(text);
}

std::string ResolvedFolder(const std::string& folder)
{
    std::string full = MakeFullPath(folder);
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(full, ec);
    if (!ec)
        full = real.string();
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
}

std::string UserLocaleFromEnvironment()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v)
            return v;
    return {};
}

void PresetInstallLanguage(const std::string& userLocale)
{
    int index = 2;
    const std::string primary = userLocale.substr(0, 2);
    for (const InstallLanguage& l : InstallLanguages())
        if (primary == l.code)
            index = l.index;
    const int stored = ReadRegistryDword(RegistryRoot::CurrentUser,
                                         ExpandedText("SOFTWARE\\Velmora\\{ProductName}\\Options"),
                                         "ApplicationLanguage");
    if (const int fromStore = LanguageIndexFromApplicationLanguage(stored); fromStore != 0)
        index = fromStore;
    SetInstallLanguage(index);
}

std::string FolderProblem(const std::string& folder, int error)
{
    std::string path = MakeFullPath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The part of the path that is in the way, or the last folder that exists and refused.
    std::string existing = "/";
    for (size_t end = 0; end != std::string::npos;) {
        end = path.find('/', end + 1);
        const std::string part = path.substr(0, end);
        struct stat st {};
        if (lstat(part.c_str(), &st) != 0)
            break;
        // A link to a folder is a folder on the way.
        if (!IsFolder(part))
            return "the folder " + path + " cannot be made: " + part +
                   (S_ISLNK(st.st_mode) ? " is a link that leads to no folder" : " is a file, not a folder");
        existing = part;
    }
    return "the folder " + path + " cannot be made in " + existing + ": " + WriteErrorText(error);
}

namespace {

/// The width of a question's lines, in characters: the toolkit's message box does not wrap.
constexpr size_t kLineChars = 90;

} // namespace

std::string Wrapped(const std::string& text)
{
    std::string out;
    size_t lineStart = 0, lastBlank = std::string::npos, chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        if (c == '\n') {
            lineStart = out.size();
            lastBlank = std::string::npos;
            chars = 0;
            continue;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++chars;
        if (c == ' ')
            lastBlank = out.size() - 1;
        if (chars > kLineChars && lastBlank != std::string::npos) {
            out[lastBlank] = '\n';
            lineStart = lastBlank + 1;
            lastBlank = std::string::npos;
            chars = 0;
            for (size_t k = lineStart; k < out.size(); ++k)
                if ((static_cast<unsigned char>(out[k]) & 0xC0) != 0x80)
                    ++chars;
        }
    }
    return out;
}

std::string ForeignFilesQuestion(const std::vector<std::string>& files)
{
    constexpr size_t kNamed = 12;
    constexpr size_t kNameChars = kLineChars;
    std::string names;
    for (size_t i = 0; i < files.size() && i < kNamed; ++i)
        names += ShortenedPath(files[i], kNameChars) + "\n";
    if (files.size() > kNamed)
        names += "... (+" + std::to_string(files.size() - kNamed) + ")\n";
    return Wrapped(ExpandedText(LoadResourceText(8010))) + "\n\n" + names + "\n" + Wrapped(LoadResourceText(8011));
}

std::string FolderTrustQuestion(const FolderTrust& trust)
{
    const int id = trust.kind == FolderTrust::OtherOwner ? 8012 : trust.kind == FolderTrust::OtherLink ? 8013 : 8014;
    std::string text = LoadResourceText(id);
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, ShortenedPath(trust.path, kLineChars - 10));
    return Wrapped(text) + "\n\n" + Wrapped(ExpandedText(LoadResourceText(8015)));
}

namespace {

/// Refuses (gExitCode 2, a message saying why) a program folder that another user could change:
/// they could replace the program the user's menu entry starts. False then.
bool TrustedForQuietInstall(InstallSteps& steps)
{
    const FolderTrust trust = CheckFolderTrust(gTargetDir);
    if (trust.kind == FolderTrust::Safe)
        return true;
    steps.ReportError("the program folder " + MakeFullPath(gTargetDir) + " is not safe: " + FolderTrustText(trust)
                      + ", who could then replace the installed program; choose a folder of your own");
    gExitCode = 2;
    return false;
}

/// Refuses (gExitCode 2) a program folder CheckProgramFolder finds unfit. False then.
bool FitForQuietInstall(InstallSteps& steps)
{
    const ProgramFolderCheck check = CheckProgramFolder(gTargetDir);
    if (check.kind == ProgramFolderCheck::Usable)
        return true;
    steps.ReportError(ProgramFolderCheckText(check, gTargetDir), ProgramFolderCheckMessage(check, gTargetDir));
    gExitCode = 2;
    return false;
}

} // namespace

void RunQuietInstall(InstallSteps& steps)
{
    gTotalBytes = static_cast<uint32_t>(std::strtoul(LoadResourceText(5001).c_str(), nullptr, 10));
    if (!FitForQuietInstall(steps) || !TrustedForQuietInstall(steps))
        return;
    TestHoldPoint("folder-checked");
    if (!CreateFolderPath(gTargetDir, &gMadeFolders)) {
        steps.ReportError(FolderProblem(gTargetDir, errno));
        gExitCode = 2;
        return;
    }
    // Another user may have made the folder in between (a folder that exists counts as made): the
    // folder that is there now is checked again, through its links.
    if (!TrustedForQuietInstall(steps) || !FitForQuietInstall(steps))
        return;
    gTargetDir = ResolvedFolder(gTargetDir);
    EndWithSlash(gTargetDir);
    steps.RunCopy();
}

void RunRepair(InstallSteps& steps)
{
    gTotalBytes = static_cast<uint32_t>(std::strtoul(LoadResourceText(5001).c_str(), nullptr, 10));
    gTargetDir = ResolvedFolder(gRepairDir);
    std::string recorded;
    ReadRegistryText(RegistryRoot::LocalMachine, ExpandedText("SOFTWARE\\Velmora\\{ProductName}"), "InstallDir",
                     recorded);
    if (recorded.empty()) {
        // Nothing to repair: an installation into the folder is a new one, with its checks.
        steps.ReportError(ExpandedText("no installation of {AppNameNoVer} is recorded; a repair works only on the "
                                       "installed folder. Install into \"") + gTargetDir +
                          "\" with the installer (-f, or without -r) instead.");
        gInstallFailed = true;
        gExitCode = 1;
        return;
    }
    if (!SameFolder(recorded, gTargetDir)) {
        steps.ReportError(ExpandedText("{AppNameNoVer} is installed in \"") + recorded +
                          "\"; a repair can only go there. Repair that folder, or uninstall it first.");
        gInstallFailed = true;
        gExitCode = 1;
        return;
    }
    EndWithSlash(gTargetDir);
    steps.RunCopy();
}

bool WriteInstalledFileList()
{
    return WriteInstalledFileList(gInstalledFiles);
}

bool WriteInstalledFileList(const std::vector<std::string>& files)
{
    std::vector<std::pair<std::string, std::string>> values;
    int counter = 0;
    for (const std::string& file : files) {
        char name[16];
        std::snprintf(name, sizeof name, "File%04d", counter++);
        values.emplace_back(name, file);
    }
    return ReplaceRegistryStrings(RegistryRoot::LocalMachine, ExpandedText("SOFTWARE\\Velmora\\{ProductName}\\Files"),
                                  values);
}

std::vector<std::string> ReadInstalledFileList()
{
    std::vector<std::string> files;
    const std::string key = ExpandedText("SOFTWARE\\Velmora\\{ProductName}\\Files");
    for (int i = 0;; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "File%04d", i);
        std::string file;
        if (!ReadRegistryText(RegistryRoot::LocalMachine, key, name, file))
            break;
        files.push_back(file);
    }
    return files;
}

namespace {

/// Brings the record up to date with the desktop entry the run made (or not) after it was
/// committed. The record the copy wrote already names the entry it planned, so only a different
/// outcome needs a write; when that write fails, a desktop entry the record does not name is
/// removed again and the user is told why. False then.
bool RecordDesktopShortcut(InstallSteps& steps)
{
    const std::vector<std::string> recorded = ReadInstalledFileList();
    if (recorded == gInstalledFiles || WriteInstalledFileList())
        return true;
    const int e = errno;
    std::vector<std::string> unrecorded;
    for (const std::string& file : gInstalledFiles)
        if (std::find(recorded.begin(), recorded.end(), file) == recorded.end())
            unrecorded.push_back(file);
    if (unrecorded.empty())
        return true; // what is not there any more stays named: an uninstallation skips it
    const std::string link = PlannedDesktopShortcut();
    std::string text = "the installation's record cannot be written in " + XdgFolder("config") + ": " +
                       WriteErrorText(e);
    if (unrecorded.size() == 1 && unrecorded.front() == link) {
        DeleteFileIfExists(link);
        std::erase(gInstalledFiles, link);
        text += "; the desktop link was left out";
    }
    steps.ReportError(text);
    return false;
}

} // namespace

int RunInstallation(InstallSteps& steps)
{
    gUserCancelled = false;
    // One installation at a time for a user: two at once would write the same settings and undo
    // each other's files. An uninstallation takes the same lock, so the lock is held to the end,
    // past the last write of the record (RecordDesktopShortcut): no removal can come in between
    // and find its record brought back. A settings folder that cannot hold the lock cannot hold the record
    // either; the run then goes on and says so where it fails.
    RunLock settingsLock;
    if (const std::string lock = SettingsLockFile();
        !lock.empty() && settingsLock.TakeFile(lock) == LockResult::Busy) {
        gAnotherRunFound = true;
        steps.ReportError(ExpandedText("another installation or an uninstallation of {AppNameNoVer} is running; "
                                       "try again when it has finished"),
                          ExpandedText(LoadResourceText(8016)));
        gExitCode = 1;
        return gExitCode;
    }
    // What an earlier run of ours was stopped before removing goes first: the uninstaller and
    // menu entry of an uninstallation killed at its end, and new copies of the settings files
    // left beside them.
    for (const std::string& file : RegistryFiles())
        RemoveUnfinishedReplacements(file);
    if (const std::string finished = FinishInterruptedRemoval(); !finished.empty())
        std::printf("quillora-setup: finished the interrupted uninstallation of \"%s\"\n", finished.c_str());
    if (gQuietMode)
        RunQuietInstall(steps);
    else if (gRepairMode)
        RunRepair(steps);
    else
        steps.RunWizard();

    // A quiet run that could not make its folder has installed nothing: no follow-up steps.
    if (gQuietMode && gExitCode == 2)
        return gExitCode;
    if (gQuietMode && gInstallFailed)
        gExitCode = 1;
    // A cancelled or failed wizard installed nothing: a script must not take it for a finished one.
    if ((gUserCancelled || gInstallFailed) && gExitCode == 0)
        gExitCode = 1;
    if (!gInstallFailed && !gUserCancelled) {
        const std::string link = PlannedDesktopShortcut();
        if (!gRepairMode && gCreateDesktopShortcut
            && (link.empty() || std::find(gInstalledFiles.begin(), gInstalledFiles.end(), link) == gInstalledFiles.end()))
            steps.CreateDesktopShortcut(); // unless the copy made it already
        if (!gRepairMode && !gQuietMode && gLaunchApplication) {
            EndWithSlash(gTargetDir);
            steps.LaunchApplication(gTargetDir + ExpandedText("{ExeName}"));
        }
        if (!gRepairMode && !RecordDesktopShortcut(steps) && gQuietMode)
            gExitCode = 1;
    }
    return gExitCode;
}
