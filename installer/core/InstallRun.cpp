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

namespace {

std::string ApplicationKey() { return ExpandedText("SOFTWARE\\Velmora\\{ProductName}"); }

/// The outermost missing folder above `folder`, empty when its parent folder is there.
std::string MissingFolderAbove(const std::string& folder)
{
    std::filesystem::path missing;
    for (std::filesystem::path p = std::filesystem::path(folder).parent_path(); p.has_relative_path();
         p = p.parent_path()) {
        struct stat st {};
        if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            break;
        missing = p;
    }
    return missing.string();
}

} // namespace

InstalledPlace RecordedInstallationPlace()
{
    InstalledPlace place;
    place.folder = RecordedInstallFolder();
    while (place.folder.size() > 1 && place.folder.back() == '/')
        place.folder.pop_back();
    if (place.folder.empty())
        return place;
    if (FileFound(place.folder + "/" + kUninstallerName))
        place.present = true;
    for (const std::string& file : ReadInstalledFileList())
        if (!place.present && file.rfind(place.folder + "/", 0) == 0 && FileFound(file))
            place.present = true;
    if (place.present)
        return place;
    // Nothing of it is found: removed, or on a disk that is not there now. The mount point it was
    // installed on tells them apart; a record without one goes by the folder above it.
    std::string mount;
    if (ReadRegistryText(RegistryRoot::LocalMachine, ApplicationKey(), "InstallMount", mount) && !mount.empty())
        place.unreachable = mount != "/" && !IsMountPoint(mount) ? mount : std::string();
    else
        place.unreachable = MissingFolderAbove(place.folder);
    return place;
}

std::string InstalledProgramFolder()
{
    const InstalledPlace place = RecordedInstallationPlace();
    return place.present || !place.unreachable.empty() ? place.folder : std::string();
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

namespace {

/// True when `path` is `folder` or lies inside it, both seen through their links.
bool SameOrInside(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (SameFolder(path, folder))
        return true;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(MakeFullPath(path), ec).lexically_normal();
    const std::filesystem::path f = std::filesystem::weakly_canonical(MakeFullPath(folder), ec).lexically_normal();
    const std::filesystem::path rel = p.lexically_relative(f);
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

/// The folders an installation keeps its files in besides the program folder (without the desktop
/// folder, which holds the user's own files too).
std::vector<std::string> OwnFolders()
{
    std::vector<std::string> folders;
    const std::string data = GetAppDataFolder();
    if (!data.empty())
        folders.push_back(data.substr(0, data.size() - 1));
    // The MIME folder whole: the desktop database tool rewrites what it holds.
    const std::string mime = MimePackagesFolder();
    for (const std::string& folder : {IconThemeFolder(), ApplicationsFolder(),
                                      mime.empty() ? mime : mime.substr(0, mime.rfind('/'))})
        if (!folder.empty())
            folders.push_back(folder);
    if (const std::string config = XdgFolder("config"); !config.empty())
        folders.push_back(config + "/Velmora");
    return folders;
}

std::string InstallerName() { return "quillora-setup"; }

} // namespace

ProgramFolderCheck CheckProgramFolder(const std::string& folder)
{
    const std::string full = MakeFullPath(folder);
    const std::string resolved = ResolvedFolder(full);
    if (!IsEntryText(full) || !IsEntryText(resolved) || full.find('%') != std::string::npos
        || resolved.find('%') != std::string::npos)
        return {ProgramFolderCheck::NotText, {}, {}};
    for (const std::string& own : OwnFolders())
        if (SameOrInside(full, own))
            return {ProgramFolderCheck::OwnFolder, own, {}};
    const InstalledPlace place = RecordedInstallationPlace();
    if (!place.unreachable.empty())
        return {ProgramFolderCheck::Unreachable, place.folder, place.unreachable};
    if (place.present && !SameFolder(place.folder, full))
        return {ProgramFolderCheck::InstalledElsewhere, place.folder, {}};
    return {};
}

namespace {

/// Where the recorded installation is, why it cannot be reached, and the ways to remove, repair or
/// forget it; in English.
std::string UnreachableText(const std::string& installed, const std::string& missing)
{
    const std::string record = XdgFolder("config") + "/Velmora/Installer/HKLM.ini";
    return ExpandedText("{AppNameNoVer} is installed in \"") + installed + "/\", which cannot be reached now: \"" +
           missing + "\" is " + (IsFolder(missing) ? "not mounted" : "missing") +
           " (a disk that is not connected?). That installation is kept. Connect it, then remove it with \"" +
           installed + "/" + kUninstallerName + "\" or repair it with \"" + InstallerName() + " -r " + installed +
           "/\". If it is gone for good, delete \"" + record + "\" and the menu folder \"" +
           ApplicationsFolder() + ExpandedText("/{AppVelmora}") + "\" to forget it";
}

/// Replaces the "%s" of `text` in turn by `values`.
std::string Filled(std::string text, const std::vector<std::string>& values)
{
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

} // namespace

std::string ProgramFolderCheckText(const ProgramFolderCheck& check, const std::string& folder)
{
    switch (check.kind) {
    case ProgramFolderCheck::NotText:
        if (MakeFullPath(folder).find('%') != std::string::npos
            || ResolvedFolder(folder).find('%') != std::string::npos)
            return "the name of the program folder \"" + Printable(MakeFullPath(folder)) +
                   "\" holds \"%\", and the desktop's menus cannot start a program from such a folder; choose "
                   "another folder";
        return "the name of the program folder \"" + Printable(MakeFullPath(folder)) +
               "\" is not UTF-8 text or holds control characters, which menu entries cannot hold; choose another folder";
    case ProgramFolderCheck::InstalledElsewhere: {
        std::string text = ExpandedText("{AppNameNoVer} is installed in \"") + check.installed +
                           "/\"; a second installation elsewhere would leave that one unrecorded, and its uninstaller "
                           "could no longer remove it. Install into that folder (or leave out -f), ";
        const std::string uninstaller = check.installed + "/" + kUninstallerName;
        if (FileFound(uninstaller))
            return text + "or uninstall it first with \"" + uninstaller + "\" (or repair it with \"" + InstallerName() +
                   " -r " + check.installed + "/\")";
        return text + "or, as its uninstaller \"" + uninstaller + "\" is missing, repair it with \"" + InstallerName() +
               " -r " + check.installed + "/\" and then uninstall it";
    }
    case ProgramFolderCheck::Unreachable:
        return UnreachableText(check.installed, check.missing);
    case ProgramFolderCheck::OwnFolder:
        return "the program folder " + MakeFullPath(folder) + (SameFolder(folder, check.installed) ? " is" : " lies in") +
               " the folder " + check.installed +
               ", where the installation keeps its own files (data, icons, menu entries or settings); choose "
               "another folder";
    case ProgramFolderCheck::Usable:
        break;
    }
    return {};
}

std::string ProgramFolderCheckMessage(const ProgramFolderCheck& check, const std::string& folder)
{
    constexpr size_t kNameChars = 80;
    switch (check.kind) {
    case ProgramFolderCheck::NotText:
        return Wrapped(Filled(ExpandedText(LoadResourceText(8018)), {ShortenedPath(Printable(MakeFullPath(folder)), kNameChars)}));
    case ProgramFolderCheck::InstalledElsewhere: {
        const bool uninstaller = FileFound(check.installed + "/" + kUninstallerName);
        return Wrapped(Filled(ExpandedText(LoadResourceText(uninstaller ? 8017 : 8025)),
                              {ShortenedPath(check.installed, kNameChars)}));
    }
    case ProgramFolderCheck::Unreachable:
        return Wrapped(Filled(ExpandedText(LoadResourceText(8024)),
                              {ShortenedPath(check.installed, kNameChars), ShortenedPath(check.missing, kNameChars),
                               ShortenedPath(XdgFolder("config") + "/Velmora/Installer/HKLM.ini", kNameChars)}));
    case ProgramFolderCheck::OwnFolder:
        return Wrapped(Filled(LoadResourceText(8023), {ShortenedPath(check.installed, kNameChars)}));
    case ProgramFolderCheck::Usable:
        break;
    }
    return {};
}

std::vector<std::string> InstallationFolders()
{
    std::vector<std::string> folders = OwnFolders();
    if (const std::string config = XdgFolder("config"); !config.empty())
        folders.push_back(config + "/Velmora/Installer");
    if (gCreateDesktopShortcut && !gRepairMode)
        if (const std::string desktop = DesktopFolder(); !desktop.empty())
            folders.push_back(desktop);
    return folders;
}

FolderTrust CheckInstallationFolders()
{
    for (const std::string& folder : InstallationFolders())
        if (const FolderTrust trust = CheckFolderTrust(folder); trust.kind != FolderTrust::Safe)
            return trust;
    return {};
}

std::string InstallationFoldersText(const FolderTrust& trust)
{
    return "the folders the installation writes its menu entries, data and settings in are not safe: " +
           FolderTrustText(trust) +
           ", who could then change them (and the program the menu starts); set XDG_DATA_HOME and "
           "XDG_CONFIG_HOME to folders of your own";
}

std::string InstallationFoldersMessage(const FolderTrust& trust)
{
    const int id = trust.kind == FolderTrust::OtherOwner ? 8012 : trust.kind == FolderTrust::OtherLink ? 8013 : 8014;
    return Wrapped(Filled(LoadResourceText(id), {ShortenedPath(trust.path, 80)})) + "\n\n" +
           Wrapped(LoadResourceText(8022));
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
    gTargetDir = gRepairDir.empty() ? std::string() : ResolvedFolder(gRepairDir);
    const InstalledPlace place = RecordedInstallationPlace();
    const auto refuse = [&](const std::string& text, const std::string& shown) {
        steps.ReportError(text, shown);
        gInstallFailed = true;
        gExitCode = 1;
    };
    if (place.folder.empty()) {
        // Nothing to repair: an installation into the folder is a new one, with its checks.
        refuse(ExpandedText("no installation of {AppNameNoVer} is recorded; a repair works only on the installed "
                            "folder. ") +
                   (gTargetDir.empty() ? std::string("Install with the installer (-q -f FOLDER, or without -r) instead.")
                                       : "Install into \"" + gTargetDir +
                                             "\" with the installer (-f, or without -r) instead."),
               Wrapped(ExpandedText(LoadResourceText(8026))));
        return;
    }
    if (!place.unreachable.empty()) {
        const ProgramFolderCheck check{ProgramFolderCheck::Unreachable, place.folder, place.unreachable};
        refuse(ProgramFolderCheckText(check, gTargetDir), ProgramFolderCheckMessage(check, gTargetDir));
        return;
    }
    if (gTargetDir.empty() || !SameFolder(place.folder, gTargetDir)) {
        refuse(ExpandedText("{AppNameNoVer} is installed in \"") + place.folder + "/\"; a repair can only go there. " +
                   "Repair that folder (" + InstallerName() + " -r \"" + place.folder + "/\"), or uninstall it first.",
               Wrapped(Filled(ExpandedText(LoadResourceText(8027)), {ShortenedPath(place.folder + "/", 80)})));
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
    // The folders besides the program folder come from the environment, not from a choice made
    // for this run: one that another user could change is refused before anything is made there
    // (the lock's own folder included).
    if (const FolderTrust trust = CheckInstallationFolders(); trust.kind != FolderTrust::Safe) {
        steps.ReportError(InstallationFoldersText(trust), InstallationFoldersMessage(trust));
        gExitCode = 2;
        return gExitCode;
    }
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
