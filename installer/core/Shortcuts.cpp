/*
 * Builds the installed program's desktop entries, writes them, and works out which files those
 * entries will occupy. ProgramEntry, and the help and uninstaller entries built inside
 * CreateStartMenuShortcuts, take their text from ExpandedText placeholders and from gTargetDir.
 * Each entry is written through CreateShellLink, which records the path in gFileJournal before it
 * writes anything. The create functions append every entry path to gInstalledFiles, whether or not
 * the write succeeded, and PlannedShortcutFiles computes the same paths without writing. At exit,
 * DeleteTempCabinets walks gInstalledFiles after a failed run and uses RemovalStopFolder to limit
 * how far up emptied parent folders are removed.
 */
#include "core/Shortcuts.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/PostInstall.h"
#include "core/StringTable.h"
#include "core/TestHooks.h"
#include "core/XdgFiles.h"

#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Gives gTargetDir with exactly one trailing "/" added when it is missing: "/opt/app" becomes
// "/opt/app/" and "/opt/app/" is unchanged. An empty gTargetDir stays empty, so
// InstalledProgramPath then returns only the expanded program name.
std::string ProgramFolderWithSlash()
{
    return gTargetDir.empty() || gTargetDir.back() == '/' ? gTargetDir : gTargetDir + "/";
}

/// The entry that starts the installed program; `withDocuments` also declares it the handler of
/// collection documents (the menu entry does, the desktop shortcut need not).
DesktopEntry ProgramEntry(bool withDocuments)
{
    DesktopEntry e;
    e.name = ExpandedText("{AppNameNoVer}");
    e.comment = ExpandedText("{AppName}");
    e.command = {InstalledProgramPath()};
    if (withDocuments) {
        // "%f" is the desktop-entry field code for a single file argument, so opening a collection
        // document passes its path to the program.
        e.command.push_back("%f");
        // The desktop-entry MimeType list is terminated by ";", even when it holds a single type.
        e.mimeType = std::string(kCollectionMimeType) + ";";
    }
    e.workingFolder = ShortcutWorkingFolder();
    e.categories = "Graphics;2DGraphics;VectorGraphics;";
    // The program's icon from the icon theme, where the installation puts it.
    e.icon = kApplicationIconName;
    return e;
}

// True only when `path` lies strictly below `folder`, compared lexically with no link resolution;
// `path` is not normalized here, so callers pass normalized paths. "/a/b/c" against "/a/b" gives
// "c" (true). "/a/b" against itself gives "." (false). "/a/x" gives "../x" (false). A relative
// path against an absolute folder gives an empty result (false).
bool IsInside(const fs::path& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    const fs::path rel = path.lexically_relative(fs::path(folder).lexically_normal());
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

// Strips every trailing "/" but keeps a lone "/": "/opt/x//" becomes "/opt/x" and "/" stays "/".
std::string WithoutSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string ShortcutWorkingFolder()
{
    // An empty gTargetDir falls back to "/", so every entry still gets a working folder.
    return WithoutSlash(gTargetDir.empty() ? std::string("/") : gTargetDir);
}

std::string InstalledProgramPath() { return ProgramFolderWithSlash() + ExpandedText("{ExeName}"); }

// The path goes into the journal before the write, so a partly written file is covered as well.
// When TestDiskFull("entries") reports true, nothing is written and false is returned.
bool CreateShellLink(const std::string& linkFile, const DesktopEntry& entry)
{
    gFileJournal.Remember(linkFile);
    return !TestDiskFull("entries") && WriteTextFile(linkFile, FormatDesktopEntry(entry), 0755);
}

namespace {

std::string DesktopShortcutPath()
{
    const std::string desktop = DesktopFolder();
    // Empty when the user has no desktop folder. CreateDesktopShortcut then writes nothing and
    // PlannedDesktopShortcut plans nothing.
    return desktop.empty() ? std::string() : desktop + "/" + ExpandedText("{AppNameNoVer}") + ".desktop";
}

std::string MenuFolder()
{
    const std::string programs = ApplicationsFolder();
    return programs.empty() ? std::string() : programs + ExpandedText("/{AppVelmora}");
}

} // namespace

// When no desktop shortcut is requested, or no desktop folder exists, this counts as success. The
// path is listed in gInstalledFiles even after a failed write, so the clean-up after a failed
// installation can still remove a partial file.
bool CreateDesktopShortcut()
{
    const std::string link = PlannedDesktopShortcut();
    if (link.empty())
        return true;
    const bool written = CreateShellLink(link, ProgramEntry(false));
    gInstalledFiles.push_back(link);
    return written;
}

std::string PlannedDesktopShortcut()
{
    return gCreateDesktopShortcut ? DesktopShortcutPath() : std::string();
}

std::string UninstallShortcutPath()
{
    const std::string programs = ApplicationsFolder();
    return programs.empty() ? std::string() : programs + ExpandedText(LoadResourceText(8006));
}

// The paths here must stay identical to those CreateStartMenuShortcuts and CreateDesktopShortcut
// write. Texts 900–999 are expanded as complete paths, while texts 8005 and 8006 are appended to
// the applications folder.
std::vector<std::string> PlannedShortcutFiles()
{
    std::vector<std::string> files;
    const std::string programs = ApplicationsFolder();
    if (!programs.empty()) {
        // The loop stops at the first id with no text, so a gap in the numbering ends the list.
        for (int id = 900; id <= 999; ++id) {
            const std::string text = LoadResourceText(id);
            if (text.empty())
                break;
            files.push_back(ExpandedText(text));
        }
        files.push_back(programs + ExpandedText("/{AppVelmora}/{AppNameNoVer} (64-bit).desktop"));
        files.push_back(programs + ExpandedText(LoadResourceText(8005)));
        files.push_back(UninstallShortcutPath());
    }
    if (const std::string link = PlannedDesktopShortcut(); !link.empty())
        files.push_back(link);
    return files;
}

bool CreateStartMenuShortcuts()
{
    const std::string programs = ApplicationsFolder();
    if (programs.empty())
        return true; // no home for menus: nothing to make
    const std::string program = programs + ExpandedText("/{AppVelmora}/{AppNameNoVer} (64-bit).desktop");
    // Paths 900–999 are listed only when they do not exist yet, so a file that was already there
    // is never claimed by the installation.
    gFileJournal.Remember(program); // before its folder is made, so a roll-back removes the folder too
    if (!CreateFolderPath(MenuFolder()))
        return false;

    // Files that may appear later and belong to the installation.
    for (int id = 900; id <= 999; ++id) {
        const std::string text = LoadResourceText(id);
        if (text.empty())
            break;
        const std::string path = ExpandedText(text);
        if (!FileFound(path))
            gInstalledFiles.push_back(path);
    }

    // The first entry that fails says why (the later writes and the refresh change errno).
    int firstError = 0;
    // Keeps the errno of the first failed write only. EIO stands in when a write failed but left
    // errno at 0, so the caller never sees a failure with errno 0.
    const auto note = [&firstError](bool written) {
        if (!written && firstError == 0)
            firstError = errno != 0 ? errno : EIO;
        return written;
    };
    // Each entry is attempted even after an earlier one failed, so one bad write does not stop the
    // others.
    note(CreateShellLink(program, ProgramEntry(true)));
    gInstalledFiles.push_back(program);

    DesktopEntry help;
    help.name = ExpandedText("{AppNameNoVer} Help");
    help.comment = ExpandedText("{AppName}") + " Help";
    help.command = {"xdg-open", ExpandedText("{HelpName}")};
    help.workingFolder = ShortcutWorkingFolder();
    help.categories = "Graphics;";
    help.icon = "help-browser";
    const std::string helpLink = programs + ExpandedText(LoadResourceText(8005));
    note(CreateShellLink(helpLink, help));
    gInstalledFiles.push_back(helpLink);

    DesktopEntry uninstall;
    uninstall.name = ExpandedText("Uninstall or repair {AppNameNoVer}");
    uninstall.comment = ExpandedText("{AppName}");
    uninstall.command = {ProgramFolderWithSlash() + kUninstallerName};
    uninstall.workingFolder = ShortcutWorkingFolder();
    uninstall.categories = "Settings;PackageManager;";
    uninstall.icon = kApplicationIconName;
    uninstall.terminal = true; // it asks its question in the terminal
    const std::string uninstallLink = UninstallShortcutPath();
    note(CreateShellLink(uninstallLink, uninstall));
    gInstalledFiles.push_back(uninstallLink);

    // The refresh runs even after failures. errno is set again afterwards because the refresh may
    // change it.
    RefreshDesktopDatabases();
    errno = firstError;
    return firstError == 0;
}

// Example: with gTargetDir "/opt/V/Q" and gProgramFolderBase "/opt", the file "/opt/V/Q/bin/x"
// lies inside the target, and the target lies inside the base, so the stop folder is "/opt" and an
// emptied "/opt/V" may go too. When the base does not contain the target, removal stops at the
// target's parent. A relative path gets an empty result, so nothing is deleted for it.
std::string RemovalStopFolder(const std::string& installedFile)
{
    const fs::path path = fs::path(installedFile).lexically_normal();
    if (!path.is_absolute())
        return {};
    const std::string target = WithoutSlash(gTargetDir);
    // Requiring size() > 1 excludes an empty or "/" target, which would otherwise contain every
    // absolute path.
    if (target.size() > 1 && IsInside(path, target)) {
        const std::string base = WithoutSlash(gProgramFolderBase);
        return IsInside(fs::path(target).lexically_normal(), base) ? base : fs::path(target).parent_path().string();
    }
    const std::string data = XdgFolder("data");
    // An empty gAppDataDir falls back to GetAppDataFolder().
    const std::string appData = WithoutSlash(gAppDataDir.empty() ? GetAppDataFolder() : gAppDataDir);
    // Data files and icons may take their emptied folders along, up to the data folder.
    if (IsInside(path, appData) || IsInside(path, IconThemeFolder()))
        return data;
    for (const std::string& folder : {ApplicationsFolder(), MimePackagesFolder()})
        if (IsInside(path, folder))
            return folder;
    const char* home = std::getenv("HOME");
    // The literal $HOME/Desktop is checked as well as DesktopFolder(). When HOME is unset, this
    // adds an empty folder, which IsInside never matches.
    for (const std::string& folder : {DesktopFolder(), home ? std::string(home) + "/Desktop" : std::string()})
        if (IsInside(path, folder))
            return folder;
    return {};
}

void DeleteTempCabinets(const std::string& mainCabinet, const std::string& dataCabinet,
                        const std::string& extractionTarget)
{
    for (const std::string& cabinet : {mainCabinet, dataCabinet})
        if (!cabinet.empty())
            DeleteFileIfExists(cabinet);
    // After a successful installation, only the cabinets are removed and every installed file
    // stays.
    if (!gInstallFailed)
        return;
    for (const std::string& file : gInstalledFiles) {
        const std::string stop = RemovalStopFolder(file);
        // Files outside every known folder are skipped and never deleted.
        if (!stop.empty())
            DeleteFileAndEmptyFolders(file, stop);
    }
    if (!extractionTarget.empty())
        rmdir(WithoutSlash(extractionTarget).c_str());
}
