#pragma once
// Removing an installation: the files its installer listed (program files, data files, menu and
// desktop entries, the MIME package), the folders that became empty, and the registry entries it
// wrote. Files the user added, and Quillora's own settings, stay.

#include <string>
#include <vector>

/// What an uninstallation did.
struct UninstallResult {
    /// 0 everything listed is gone, 1 some listed files stayed (could not be removed, or were left
    /// alone as outside the installation's folders), 2 no installation is recorded or it is not
    /// the one in `programFolder`.
    int code = 0;
    std::vector<std::string> kept;    ///< listed files that could not be removed
    std::vector<std::string> refused; ///< listed paths outside the installation's folders
    std::vector<std::string> leftovers; ///< work folders of killed installer runs that were removed
};

/// The program folder of the recorded installation ("InstallDir"), empty when none is recorded.
std::string RecordedInstallFolder();
/// Removes the installation recorded in the registry when its program folder is `programFolder`
/// (the folder the uninstaller runs from; any form of the same folder). The work folders killed
/// installer runs left in the program, data and icon folders go first. Files are deleted in list
/// order, each followed by its folders while they are empty; a listed path outside the installation's
/// folders, with ".." in it or reached through a linked folder is left alone. Then the registry
/// entries go and the desktop databases are refreshed.
UninstallResult UninstallRecordedInstallation(const std::string& programFolder);
