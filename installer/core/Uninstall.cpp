#include "core/Uninstall.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/Registry.h"
#include "core/Shortcuts.h"
#include "core/StringTable.h"
#include "core/XdgFiles.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

std::string ApplicationKey() { return ExpandedText("SOFTWARE\\Velmora\\{ProductName}"); }

/// The same folder, seen through every link.
std::string CanonicalFolder(const std::string& folder)
{
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(folder), ec);
    return ec ? std::string() : p.lexically_normal().string();
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::string ca = CanonicalFolder(a), cb = CanonicalFolder(b);
    while (ca.size() > 1 && ca.back() == '/')
        ca.pop_back();
    while (cb.size() > 1 && cb.back() == '/')
        cb.pop_back();
    return !ca.empty() && ca == cb;
}

std::vector<std::string> RecordedFiles()
{
    std::vector<std::string> files;
    const std::string key = ApplicationKey() + "\\Files";
    for (int i = 0;; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "File%04d", i);
        std::string file;
        if (!ReadRegistryText(kMachine, key, name, file))
            break;
        files.push_back(file);
    }
    return files;
}

/// True when `file` lies below `stop` without ".." and without a linked folder on the way, so
/// deleting it cannot reach anything outside the installation's folders.
bool SafeToDelete(const std::string& file, const std::string& stop)
{
    const fs::path path(file);
    for (const auto& part : path)
        if (part == "..")
            return false;
    const fs::path rel = path.parent_path().lexically_relative(fs::path(stop));
    const std::string real = CanonicalFolder(path.parent_path().string());
    const std::string expected = (fs::path(CanonicalFolder(stop)) / rel).lexically_normal().string();
    auto trimmed = [](std::string s) {
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    return !real.empty() && trimmed(real) == trimmed(expected);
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
    gTargetDir = installDir;
    gAppDataDir.clear();
    ReadRegistryText(kMachine, ApplicationKey(), "AppDataDir", gAppDataDir);

    for (const std::string& file : RecordedFiles()) {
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
    result.code = result.kept.empty() ? 0 : 1;
    return result;
}
