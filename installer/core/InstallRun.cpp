#include "core/InstallRun.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/Registry.h"
#include "core/StringTable.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

void EndWithSlash(std::string& folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
}

} // namespace

void InstallSteps::ReportError(const std::string& text)
{
    std::fprintf(stderr, "quillora-setup: %s\n", text.c_str());
}

void InitInstallTargetDir()
{
    gTargetDir = gCommandLineDir.empty() ? ExpandedText(LoadResourceText(5002)) : MakeFullPath(gCommandLineDir);
}

std::string ResolvedFolder(const std::string& folder)
{
    std::string full = MakeFullPath(folder);
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(full, ec);
    if (!ec)
        full = real.string();
    while (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
}

std::string UserLocaleFromEnvironment()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v)
            return v;
    return {};
}

void PresetInstallLanguage(const std::string& userLocale)
{
    int index = 2;
    const std::string primary = userLocale.substr(0, 2);
    for (const InstallLanguage& l : InstallLanguages())
        if (primary == l.code)
            index = l.index;
    const int stored = ReadRegistryDword(RegistryRoot::CurrentUser,
                                         ExpandedText("SOFTWARE\\Velmora\\{ProductName}\\Options"),
                                         "ApplicationLanguage");
    if (const int fromStore = LanguageIndexFromApplicationLanguage(stored); fromStore != 0)
        index = fromStore;
    SetInstallLanguage(index);
}

void RunQuietInstall(InstallSteps& steps)
{
    gTotalBytes = static_cast<uint32_t>(std::strtoul(LoadResourceText(5001).c_str(), nullptr, 10));
    if (!CreateFolderPath(gTargetDir)) {
        gExitCode = 2;
        return;
    }
    gTargetDir = ResolvedFolder(gTargetDir);
    EndWithSlash(gTargetDir);
    steps.RunCopy();
}

void RunRepair(InstallSteps& steps)
{
    gTotalBytes = static_cast<uint32_t>(std::strtoul(LoadResourceText(5001).c_str(), nullptr, 10));
    gTargetDir = ResolvedFolder(gRepairDir);
    std::string recorded;
    ReadRegistryText(RegistryRoot::LocalMachine, ExpandedText("SOFTWARE\\Velmora\\{ProductName}"), "InstallDir",
                     recorded);
    if (!recorded.empty() && !SameFolder(recorded, gTargetDir)) {
        steps.ReportError(ExpandedText("{AppNameNoVer} is installed in \"") + recorded +
                          "\"; a repair can only go there. Repair that folder, or uninstall it first.");
        gInstallFailed = true;
        gExitCode = 1;
        return;
    }
    EndWithSlash(gTargetDir);
    steps.RunCopy();
}

bool WriteInstalledFileList()
{
    return WriteInstalledFileList(gInstalledFiles);
}

bool WriteInstalledFileList(const std::vector<std::string>& files)
{
    std::vector<std::pair<std::string, std::string>> values;
    int counter = 0;
    for (const std::string& file : files) {
        char name[16];
        std::snprintf(name, sizeof name, "File%04d", counter++);
        values.emplace_back(name, file);
    }
    return ReplaceRegistryStrings(RegistryRoot::LocalMachine, ExpandedText("SOFTWARE\\Velmora\\{ProductName}\\Files"),
                                  values);
}

std::vector<std::string> ReadInstalledFileList()
{
    std::vector<std::string> files;
    const std::string key = ExpandedText("SOFTWARE\\Velmora\\{ProductName}\\Files");
    for (int i = 0;; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "File%04d", i);
        std::string file;
        if (!ReadRegistryText(RegistryRoot::LocalMachine, key, name, file))
            break;
        files.push_back(file);
    }
    return files;
}

int RunInstallation(InstallSteps& steps)
{
    gUserCancelled = false;
    if (gQuietMode)
        RunQuietInstall(steps);
    else if (gRepairMode)
        RunRepair(steps);
    else
        steps.RunWizard();

    // A quiet run that could not make its folder has installed nothing: no follow-up steps.
    if (gQuietMode && gExitCode == 2)
        return gExitCode;
    if (gQuietMode && gInstallFailed)
        gExitCode = 1;
    if (!gInstallFailed && !gUserCancelled) {
        if (!gRepairMode && gCreateDesktopShortcut)
            steps.CreateDesktopShortcut();
        if (!gRepairMode && !gQuietMode && gLaunchApplication) {
            EndWithSlash(gTargetDir);
            steps.LaunchApplication(gTargetDir + ExpandedText("{ExeName}"));
        }
        if (!gRepairMode && !WriteInstalledFileList() && gQuietMode)
            gExitCode = 1;
    }
    return gExitCode;
}
