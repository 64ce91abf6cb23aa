#pragma once
// Shortcuts of the installed program as desktop entries: the menu group (the program, its online
// help, its uninstaller) below the user's applications folder and, when asked, an entry on the
// desktop. Every entry written is added to gInstalledFiles so the uninstaller removes it. Also the
// clean-up at exit: the run's temporary cabinet files, and after a failed installation every file
// it had created.

#include <string>
#include <vector>

struct DesktopEntry;

/// The working folder of every shortcut: gTargetDir without its final "/" ("/" itself stays).
std::string ShortcutWorkingFolder();
/// gTargetDir (a "/" added when missing) followed by the expanded "{ExeName}".
std::string InstalledProgramPath();
/// Writes the desktop entry `linkFile` (mode 0755, so desktops accept it as a launcher); false when
/// it cannot be written.
bool CreateShellLink(const std::string& linkFile, const DesktopEntry& entry);
/// When gCreateDesktopShortcut is set and the user has a desktop folder: "{AppNameNoVer}.desktop"
/// there, listed in gInstalledFiles; false (errno set) when it could not be written.
bool CreateDesktopShortcut();
/// The desktop entry CreateDesktopShortcut writes: its path when gCreateDesktopShortcut is set and
/// the user has a desktop folder, else empty.
std::string PlannedDesktopShortcut();
/// The menu group "{AppVelmora}" below the applications folder: the program (with the collection
/// document type), its online help and its uninstaller; then the desktop databases are refreshed.
/// False (errno saying why the first entry failed) when an entry could not be written.
bool CreateStartMenuShortcuts();
/// Every file the shortcuts of an installation may create (menu entries, and the desktop entry
/// when gCreateDesktopShortcut is set and a desktop folder exists).
std::vector<std::string> PlannedShortcutFiles();
/// The menu entry that starts the uninstaller; empty when the user has no applications folder.
std::string UninstallShortcutPath();
/// The folder above which removing empty folders stops for an installed file: files of the program
/// folder may take it along, data files their folders below $XDG_DATA_HOME, entries their folders
/// below the applications, MIME package or desktop folder. Empty for a path outside all of them
/// (such a path is never the installation's).
std::string RemovalStopFolder(const std::string& installedFile);
/// Clean-up at exit: deletes the two temporary cabinets (empty names are skipped) and, when
/// gInstallFailed is set, every file of gInstalledFiles with its emptied folders, then the
/// extraction target when it is empty.
void DeleteTempCabinets(const std::string& mainCabinet, const std::string& dataCabinet,
                        const std::string& extractionTarget);
