#pragma once
// The order of an installation: the sheet of the mode (wizard, quiet or repair), then the desktop
// shortcut, the start of the installed program and the installed-file list. The steps themselves
// are supplied by the program (copy page, shortcuts, launching); this order runs without a display.

#include <string>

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
};

/// The default target folder: string 5002 expanded, or the command-line folder unchanged.
void InitInstallTargetDir();
/// Presets gLanguageIndex from the user's locale ("nl_NL.UTF-8" gives Dutch, others English), then
/// from the stored "Options/ApplicationLanguage" when it is one of the seven codes.
void PresetInstallLanguage(const std::string& userLocale);
/// The user's locale from LC_ALL, LC_MESSAGES or LANG.
std::string UserLocaleFromEnvironment();

/// Quiet mode: creates the target folder (gExitCode 2 and nothing else when it cannot be made),
/// ends it with "/" and runs the copy page.
void RunQuietInstall(InstallSteps& steps);
/// Repair mode: the target is gRepairDir, ended with "/"; runs the copy page.
void RunRepair(InstallSteps& steps);
/// The whole installation and its follow-up steps; returns gExitCode.
int RunInstallation(InstallSteps& steps);
/// Writes gInstalledFiles as File0000, File0001... under HKLM "SOFTWARE\Velmora\Quillora\Files",
/// replacing an earlier list; false when it cannot be written.
bool WriteInstalledFileList();
