/*
 * Defines the installer's global state with its start values, a reset for what the command line
 * sets, and the language table with lookups between its indexes and Quillora's stored language
 * numbers. ResetInstallDefaults leaves gLanguageIndex, gTargetDir, gInstalledFiles and gTotalBytes
 * as they are.
 */
#include "core/InstallState.h"

int gLanguageIndex = 2;
bool gHelpRequested = false;
bool gQuietMode = false;
bool gRepairMode = false;
bool gCreateDesktopShortcut = true;
bool gLaunchApplication = true;
bool gRegisterShellExtension = true;
int gExitCode = 0;
std::string gTargetDir;
std::string gCommandLineDir;
std::string gRepairDir;
std::string gCopyFile;
std::string gCopyDir;
std::string gAppDataDir;
std::string gInstallerPath;
std::vector<std::string> gInstalledFiles;
uint32_t gTotalBytes = 0;
bool gInstallFailed = false;
bool gUserCancelled = false;
std::vector<std::string> gMadeFolders;

void ResetInstallDefaults()
{
    gExitCode = 0;
    gHelpRequested = false;
    gQuietMode = false;
    gRepairMode = false;
    gCreateDesktopShortcut = true;
    gLaunchApplication = true;
    gRegisterShellExtension = true;
    gCommandLineDir.clear();
    gRepairDir.clear();
    gInstallFailed = false;
    gUserCancelled = false;
    gMadeFolders.clear();
}

const std::vector<InstallLanguage>& InstallLanguages()
{
    static const std::vector<InstallLanguage> table = {
        {1, "de", "Deutsch", 387},  {2, "en", "English", 177},   {3, "es", "Español", 764},
        {4, "fr", "Français", 302}, {5, "it", "Italiano", 437},  {6, "nl", "Nederlands", 163},
        {7, "pt", "Portuguese", 637},
    };
    return table;
}

void SetInstallLanguage(int index)
{
    // Any index outside 1..7, such as 0 or 8, falls back to English (2), so this call never sets
    // an index without a table row.
    gLanguageIndex = (index >= 1 && index <= 7) ? index : 2;
}

int LanguageIndexFromApplicationLanguage(int code)
{
    // Scans the rows in index order: 163 gives 6, and a number no row holds gives 0, which is not
    // a valid index.
    for (const InstallLanguage& l : InstallLanguages())
        if (l.applicationLanguage == code)
            return l.index;
    return 0;
}
