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

#include <cstdio>
#include <filesystem>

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

} // namespace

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
    // From here on the removal finishes whatever arrives: the record goes, then the uninstaller's
    // menu entry and the uninstaller itself.
    TestStepPoint("registration");
    DeleteRegistration();
    for (const std::string& listed : last) {
        const std::string file = whereItIs(listed);
        TestStepPoint("remove-last");
        if (const std::string stop = RemovalStopFolder(file); !stop.empty() && SafeToDelete(file, stop))
            DeleteFileAndEmptyFolders(file, stop);
    }
    RefreshDesktopDatabases();
    // Success only when no listed file is left behind.
    result.code = result.refused.empty() ? 0 : 1;
    return result;
}
