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
#include "core/XdgFiles.h"

#include <sys/stat.h>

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

    for (std::string file : ReadInstalledFileList()) {
        if (resolved != recorded && file.rfind(recorded + "/", 0) == 0)
            file = resolved + file.substr(recorded.size());
        const std::string stop = RemovalStopFolder(file);
        if (stop.empty() || !SafeToDelete(file, stop)) {
            if (FileFound(file))
                result.refused.push_back(file);
            continue;
        }
        DeleteFileAndEmptyFolders(file, stop);
        if (FileFound(file))
            result.kept.push_back(file);
    }
    DeleteRegistration();
    RefreshDesktopDatabases();
    // Success only when no listed file is left behind.
    result.code = result.kept.empty() && result.refused.empty() ? 0 : 1;
    return result;
}
