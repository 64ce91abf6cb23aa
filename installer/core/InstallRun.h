#pragma once
// The order of an installation: the sheet of the mode (wizard, quiet or repair), then the desktop
// shortcut, the start of the installed program and the installed-file list. The steps themselves
// are supplied by the program (copy page, shortcuts, launching); this order runs without a display.

#include "core/FileUtils.h"

#include <string>
#include <vector>

/// The work behind the steps of an installation. Each sheet sets gInstallFailed or gUserCancelled
/// when it does not succeed.
class InstallSteps {
public:
    virtual ~InstallSteps() = default;
    /// The interactive wizard.
    virtual void RunWizard() = 0;
    /// The copy page alone (quiet and repair modes), into gTargetDir.
    virtual void RunCopy() = 0;
    /// Creates the desktop shortcut of the installed program.
    virtual void CreateDesktopShortcut() = 0;
    /// Starts the installed program `path` without waiting for it.
    virtual void LaunchApplication(const std::string& path) = 0;
    /// Tells the user why the run cannot go on: `text` on standard error; the windowed run also
    /// shows `shown` (the same in the interface language), or `text` when that is empty.
    virtual void ReportError(const std::string& text, const std::string& shown = {});
};

/// The default target folder: the command-line folder (a relative one taken from the working
/// folder, so every recorded path is absolute), else the folder of the recorded installation
/// (InstalledProgramFolder), else string 5002 expanded.
void InitInstallTargetDir();
/// Where the recorded installation is, as far as this run can tell.
struct InstalledPlace {
    std::string folder; ///< the recorded program folder without a final "/"; empty when none is recorded
    bool present = false; ///< its uninstaller, or a file it lists there, is found
    /// Why the folder cannot be reached now (empty when it can): the mount point recorded with it
    /// where nothing is mounted any more (a disk that is not connected), or, for a record made
    /// without its mount point, the outermost folder above it that is missing. Its files may then
    /// still be there, so the installation is neither removed nor replaced.
    std::string unreachable;
};
InstalledPlace RecordedInstallationPlace();
/// The program folder of the recorded installation (without a final "/") while its uninstaller or
/// a file it lists there is still there, or while it cannot be reached; empty when nothing is
/// recorded or all of it has gone.
std::string InstalledProgramFolder();
/// What makes a folder unfit as the program folder, found before anything is made there.
struct ProgramFolderCheck {
    /// NotText: the folder's name (or the name of the folder its links lead to) is not UTF-8 or
    /// holds control characters, which menu and desktop entries cannot hold, or holds "%", which
    /// the desktop's menus (GLib) cannot start a program from; InstalledElsewhere: the recorded
    /// installation is in another folder, and a second one would leave it unrecorded, so that its
    /// uninstaller could no longer remove it; Unreachable: the recorded installation cannot be
    /// reached (InstalledPlace::unreachable), so that neither it nor its files can be replaced;
    /// OwnFolder: the folder is, or lies inside, a folder the installation keeps other files in
    /// (InstallationFolders).
    enum Kind { Usable, NotText, InstalledElsewhere, Unreachable, OwnFolder } kind = Usable;
    std::string installed; ///< InstalledProgramFolder (InstalledElsewhere, Unreachable), or the
                           ///< installation's folder (OwnFolder)
    std::string missing;   ///< InstalledPlace::unreachable (Unreachable)
};
ProgramFolderCheck CheckProgramFolder(const std::string& folder);
/// Why the check refuses `folder`: in English for the error output, and in the interface language
/// for a window (empty when Usable).
std::string ProgramFolderCheckText(const ProgramFolderCheck& check, const std::string& folder);
std::string ProgramFolderCheckMessage(const ProgramFolderCheck& check, const std::string& folder);
/// The folders other than the program folder that an installation writes in: its data folder,
/// the icon theme, the menu folder, the MIME package folder, the installer's settings folder and
/// Quillora's, and the desktop folder when it makes a desktop link.
std::vector<std::string> InstallationFolders();
/// The first of InstallationFolders that another user could change (CheckFolderTrust); Safe when
/// none. Such a folder is refused in every mode (the user chose none of them on the command line
/// or a page): the menu entries there start whatever that user puts in their place.
FolderTrust CheckInstallationFolders();
/// Why CheckInstallationFolders refuses: in English, and in the interface language.
std::string InstallationFoldersText(const FolderTrust& trust);
std::string InstallationFoldersMessage(const FolderTrust& trust);
/// Presets gLanguageIndex from the user's locale ("nl_NL.UTF-8" gives Dutch, others English), then
/// from the stored "Options/ApplicationLanguage" when it is one of the seven codes.
void PresetInstallLanguage(const std::string& userLocale);
/// The user's locale from LC_ALL, LC_MESSAGES or LANG.
std::string UserLocaleFromEnvironment();

/// Why `folder` cannot be made (CreateFolderPath failed with `error`): the part of its path that
/// is a file, or the folder it could not be made in and the reason.
std::string FolderProblem(const std::string& folder, int error);
/// `text` with its lines broken at blanks so that none is longer than 90 characters (a longer word
/// stays whole): the toolkit's message box does not wrap, and a long line makes it as wide.
std::string Wrapped(const std::string& text);
/// The question that names the files in the way that no earlier installation recorded (their
/// names shortened so that the question fits the screen) and asks whether to replace them.
std::string ForeignFilesQuestion(const std::vector<std::string>& files);
/// The warning about a program folder another user could change (see CheckFolderTrust), ending
/// with the question whether to install there anyway; in the interface language.
std::string FolderTrustQuestion(const FolderTrust& trust);
/// Quiet mode: refuses (gExitCode 2, a message saying why) a program folder CheckProgramFolder
/// finds unfit or that another user could change (CheckFolderTrust); creates the target folder
/// (gExitCode 2 and a message saying why when it cannot be made) and checks the folder there again
/// (another user may have made it meanwhile), resolves it through its links (the folder the files
/// really go to is the one recorded), ends it with "/" and runs the copy page.
void RunQuietInstall(InstallSteps& steps);
/// Repair mode: the target is gRepairDir (absolute, through its links), ended with "/"; runs the
/// copy page. With no installation recorded, or a folder other than the recorded installation's,
/// it is refused (gInstallFailed, exit code 1, a message naming the installed folder): a second
/// copy would be left unrecorded, and a first one is a new installation with its folder checks.
void RunRepair(InstallSteps& steps);
/// The whole installation and its follow-up steps, one at a time for a user (a second run while
/// one works, or while an uninstallation works, says so and ends with exit code 1, touching
/// nothing); returns gExitCode, 1 also for a wizard the user cancelled. First it clears what an
/// earlier run was stopped before removing (FinishInterruptedRemoval, unfinished settings files).
int RunInstallation(InstallSteps& steps);
/// Writes gInstalledFiles as File0000, File0001... under HKLM "SOFTWARE\Velmora\Quillora\Files",
/// replacing an earlier list in one write; false when it cannot be written.
bool WriteInstalledFileList();
/// The same for `files`.
bool WriteInstalledFileList(const std::vector<std::string>& files);
/// The recorded installed-file list, in order.
std::vector<std::string> ReadInstalledFileList();
/// `folder` as an absolute path through its links when it exists (else only made absolute).
std::string ResolvedFolder(const std::string& folder);
