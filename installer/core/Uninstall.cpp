#include "core/Uninstall.h"

#include "core/FileUtils.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/PostInstall.h"
#include "core/Registry.h"
#include "core/RunLock.h"
#include "core/Shortcuts.h"
#include "core/StringTable.h"
#include "core/TestHooks.h"
#include "core/Interruption.h"
#include "core/XdgFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

std::string ApplicationKey() { return ExpandedText("SOFTWARE\\Velmora\\{ProductName}"); }

/// True when `file` lies below `stop` without ".." and without a linked folder on the way, so
/// deleting it cannot reach anything outside the installation's folders. Below the data folder
/// links the user set up in their home are followed, as the installation followed them.
bool SafeToDelete(const std::string& file, const std::string& stop)
{
    return ReachedWithoutForeignLinks(file, stop, stop == XdgFolder("data"));
}

void DeleteKey(const std::string& key)
{
    if (RegistryKeyExists(kMachine, key))
        DeleteRegistryTree(kMachine, key);
}

/// Every key and value the installer's registration wrote, except Quillora's own settings (the
/// interface language there is the user's once Quillora has run, and a later installation reads it).
void DeleteRegistration()
{
    for (int id = 5500;; id += 4) {
        const std::string progId = LoadResourceText(id);
        if (progId.empty() || LoadResourceText(id + 1).empty())
            break;
        DeleteKey("SOFTWARE\\Classes\\" + progId);
    }
    DeleteRegistryValue(kMachine, "SOFTWARE\\RegisteredApplications", LoadResourceText(5006));
    DeleteKey(ExpandedText("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\{ExeName}"));
    const std::string entry =
        ExpandedText("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{ProductName} (64-bit)");
    DeleteKey(entry + " ");
    DeleteKey(entry);
    DeleteKey(ApplicationKey());
}

/// The note an uninstallation leaves while it removes its last files: the folder it finishes.
std::string RemovalNoteKey() { return ExpandedText("SOFTWARE\\Velmora\\{ProductName} Removal"); }

/// The end of an uninstallation that was killed after its record had gone: when the note names
/// `programFolder` (any folder when it is empty), the uninstaller's menu entry (when it starts this
/// uninstaller), the uninstaller itself and the folders that became empty go, then the note.
/// False when there is no such note.
bool FinishWithoutRecord(const std::string& programFolder, std::string* finished = nullptr)
{
    std::string folder;
    if (!ReadRegistryText(kMachine, RemovalNoteKey(), "Folder", folder) || folder.empty()
        || (!programFolder.empty() && !SameFolder(folder, programFolder)))
        return false;
    if (finished)
        *finished = folder;
    gTargetDir = folder + "/";
    const std::string uninstaller = gTargetDir + kUninstallerName;
    if (const std::string entry = UninstallShortcutPath(); FileFound(entry)) {
        std::ifstream in(entry);
        std::ostringstream text;
        text << in.rdbuf();
        if (text.str().find(uninstaller) != std::string::npos)
            if (const std::string stop = RemovalStopFolder(entry); !stop.empty() && SafeToDelete(entry, stop))
                DeleteFileAndEmptyFolders(entry, stop);
    }
    DeleteFileIfExists(uninstaller);
    rmdir(folder.c_str()); // when it is empty
    DeleteKey(RemovalNoteKey());
    RefreshDesktopDatabases();
    return true;
}

} // namespace

std::string FinishInterruptedRemoval()
{
    std::string finished;
    const std::string target = gTargetDir; // the folder of the run that asks
    if (RecordedInstallFolder().empty())
        FinishWithoutRecord({}, &finished);
    gTargetDir = target;
    return finished;
}

std::string RecordedInstallFolder()
{
    std::string folder;
    ReadRegistryText(kMachine, ApplicationKey(), "InstallDir", folder);
    return folder;
}

UninstallResult UninstallRecordedInstallation(const std::string& programFolder)
{
    UninstallResult result;
    const std::string installDir = RecordedInstallFolder();
    if (installDir.empty() || !SameFolder(installDir, programFolder)) {
        result.code = 2;
        if (installDir.empty())
            result.finishedAlone = FinishWithoutRecord(programFolder);
        return result;
    }
    // A program folder recorded through a link (by an earlier installer) is removed where it really
    // is; the listed files are read the same way.
    std::string recorded = installDir;
    while (recorded.size() > 1 && recorded.back() == '/')
        recorded.pop_back();
    struct stat st {};
    std::string resolved = recorded;
    if (lstat(recorded.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        resolved = std::filesystem::canonical(recorded, ec).string();
        if (ec)
            resolved = recorded;
    }
    gTargetDir = resolved + "/";
    gAppDataDir.clear();
    ReadRegistryText(kMachine, ApplicationKey(), "AppDataDir", gAppDataDir);
    gProgramFolderBase.clear();
    ReadRegistryText(kMachine, ApplicationKey(), "ProgramFolderBase", gProgramFolderBase);
    // What installer runs killed outright left in the installation's folders goes first, so that
    // those folders can empty.
    for (const std::string& folder : {resolved, gAppDataDir.empty() ? GetAppDataFolder() : gAppDataDir,
                                      IconThemeFolder()})
        for (std::string& left : RemoveDeadRunWorkFolders(folder, false))
            result.leftovers.push_back(std::move(left));

    // The uninstaller and its menu entry stay until everything else has gone.
    const std::string uninstaller = gTargetDir + kUninstallerName;
    const std::string uninstallEntry = UninstallShortcutPath();
    std::vector<std::string> last, remaining;
    auto whereItIs = [&](const std::string& listed) {
        return resolved != recorded && listed.rfind(recorded + "/", 0) == 0
                   ? resolved + listed.substr(recorded.size())
                   : listed;
    };
    for (const std::string& listed : ReadInstalledFileList()) {
        const std::string file = whereItIs(listed);
        if (file == uninstaller || file == uninstallEntry) {
            last.push_back(listed);
            continue;
        }
        const std::string stop = RemovalStopFolder(file);
        if (stop.empty() || !SafeToDelete(file, stop)) {
            if (FileFound(file))
                result.refused.push_back(file);
            continue;
        }
        if (!result.interrupted) {
            TestStepPoint("remove");
            result.interrupted = Interrupted();
        }
        if (!result.interrupted) {
            RemoveUnfinishedReplacements(file);
            DeleteFileAndEmptyFolders(file, stop);
            if (FileFound(file))
                result.kept.push_back(file);
        }
        if (FileFound(file))
            remaining.push_back(listed);
    }
    // The uninstaller must be able to go once the record has gone.
    if (remaining.empty() && FileFound(uninstaller) && access(gTargetDir.c_str(), W_OK) != 0)
        result.kept.push_back(uninstaller);
    if (!remaining.empty() || !result.kept.empty()) {
        // What stays remains recorded, so running the uninstaller again finishes the removal.
        remaining.insert(remaining.end(), last.begin(), last.end());
        WriteInstalledFileList(remaining);
        result.stillRecorded = remaining;
        RefreshDesktopDatabases();
        result.code = 1;
        return result;
    }
    // From here on the removal finishes whatever arrives, and every state a hard kill can leave is
    // finished by running the uninstaller again (also from its menu entry): a note names the
    // folder being finished before the record goes, the menu entry goes before the uninstaller it
    // starts, and the note goes last. A run that finds the note for its folder and no record
    // finishes alone (FinishWithoutRecord).
    WriteRegistryString(kMachine, RemovalNoteKey(), "Folder", resolved);
    TestStepPoint("registration");
    DeleteRegistration();
    std::stable_partition(last.begin(), last.end(),
                          [&](const std::string& listed) { return whereItIs(listed) == uninstallEntry; });
    for (const std::string& listed : last) {
        const std::string file = whereItIs(listed);
        TestStepPoint("remove-last");
        if (const std::string stop = RemovalStopFolder(file); !stop.empty() && SafeToDelete(file, stop)) {
            RemoveUnfinishedReplacements(file);
            DeleteFileAndEmptyFolders(file, stop);
        }
    }
    TestStepPoint("note");
    DeleteKey(RemovalNoteKey());
    RefreshDesktopDatabases();
    // Success only when no listed file is left behind.
    result.code = result.refused.empty() ? 0 : 1;
    return result;
}
