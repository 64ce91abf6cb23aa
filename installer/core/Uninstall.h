#pragma once
// Removing an installation: the files its installer listed (program files, data files, menu and
// desktop entries, the MIME package), the folders that became empty, and the registry entries it
// wrote. Files the user added, and Quillora's own settings, stay.

#include <string>
#include <vector>

/// What an uninstallation did.
struct UninstallResult {
    /// 0 everything listed is gone, 1 some listed files stayed (could not be removed, were left
    /// alone as outside the installation's folders, or the run was interrupted), 2 no installation
    /// is recorded or it is not the one in `programFolder`.
    int code = 0;
    std::vector<std::string> kept;    ///< listed files that could not be removed
    std::vector<std::string> refused; ///< listed paths outside the installation's folders
    std::vector<std::string> leftovers; ///< work folders of killed installer runs that were removed
    /// SIGINT, SIGTERM or SIGHUP arrived while files were being removed: the removal stopped.
    bool interrupted = false;
    /// Files still recorded for a later uninstallation (with the uninstaller and its menu entry);
    /// empty when the installation's record was removed.
    std::vector<std::string> stillRecorded;
    /// No installation was recorded (code 2), but an uninstallation of this folder had been killed
    /// after removing the record: its uninstaller, menu entry and the folder once empty were removed.
    bool finishedAlone = false;
};

/// The program folder of the recorded installation ("InstallDir"), empty when none is recorded.
std::string RecordedInstallFolder();
/// Finishes an uninstallation that was killed after its record had gone (its note in the settings
/// names the folder): the uninstaller's menu entry, the uninstaller, the folder once empty and the
/// note go, as running that uninstaller again would do. Nothing happens while an installation is
/// recorded. Returns the folder that was finished; empty when there was none.
std::string FinishInterruptedRemoval();
/// Removes the installation recorded in the registry when its program folder is `programFolder`
/// (the folder the uninstaller runs from; any form of the same folder). The work folders killed
/// installer runs left in the program, data and icon folders go first. Files are deleted in list
/// order (with the new copies of it a stopped installer run left beside it), each followed by its
/// folders while they are empty; a listed path outside the installation's
/// folders, with ".." in it or reached through a linked folder is left alone. The uninstaller's
/// menu entry and then the uninstaller go last, after the registry entries, with a note naming the
/// folder kept in the settings meanwhile, so whatever an interruption or a kill leaves can be
/// removed by running the uninstaller again (without a record, it then finishes alone). When listed files stay (they cannot be removed, or an
/// interruption, see Interrupted(), stopped the removal) the record is rewritten to name them,
/// the uninstaller and its menu entry, and the registration is kept.
UninstallResult UninstallRecordedInstallation(const std::string& programFolder);
