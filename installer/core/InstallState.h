#pragma once
// The installer's program-wide state: mode, follow-up actions, folders and progress. Every part of
// the installer reads and writes these values; they live for the whole run.

#include <cstdint>
#include <string>
#include <vector>

/// Interface language, an index of the language table (1..7; 2 is English).
extern int gLanguageIndex;
extern bool gHelpRequested;
extern bool gQuietMode;
extern bool gRepairMode;
extern bool gCreateDesktopShortcut;
extern bool gLaunchApplication;
extern bool gRegisterShellExtension;
extern int gExitCode;
/// Program folder; ends with "/" once a page or mode has validated it.
extern std::string gTargetDir;
/// Folder given with the folder switch.
extern std::string gCommandLineDir;
/// Folder given with the repair switch.
extern std::string gRepairDir;
/// Name and destination folder of the file being extracted.
extern std::string gCopyFile;
extern std::string gCopyDir;
extern std::string gAppDataDir;
/// Full path of the running installer (stored for repairs).
extern std::string gInstallerPath;
extern std::vector<std::string> gInstalledFiles;
/// Amount the extraction counts as 100 %.
extern uint32_t gTotalBytes;
/// The extraction failed or was aborted.
extern bool gInstallFailed;
/// The user confirmed leaving the wizard.
extern bool gUserCancelled;
/// The folders this run made for a program folder (quiet mode, the destination page), outermost
/// first; the run removes them again at its end while they are empty.
extern std::vector<std::string> gMadeFolders;

/// Sets the defaults that hold before the command line is read (and clears the outcome flags).
void ResetInstallDefaults();

/// One row of the installer's language table.
struct InstallLanguage {
    int index;               ///< 1..7
    const char* code;        ///< "de", "en", ...
    const char* comboText;   ///< what the welcome page lists
    int applicationLanguage; ///< the number Quillora stores as "Options/ApplicationLanguage"
};

/// The seven interface languages, in index order.
const std::vector<InstallLanguage>& InstallLanguages();
/// Sets gLanguageIndex; an index outside 1..7 gives English (2).
void SetInstallLanguage(int index);
/// The language index whose "ApplicationLanguage" number is `code`, or 0 when none has it.
int LanguageIndexFromApplicationLanguage(int code);
