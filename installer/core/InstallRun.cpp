#include "core/InstallRun.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/Registry.h"
#include "core/StringTable.h"

#include <cstdio>
#include <cstdlib>

namespace {

void EndWithSlash(std::string& folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
}

} // namespace

void InitInstallTargetDir()
{
    gTargetDir = gCommandLineDir.empty() ? ExpandedText(LoadResourceText(5002)) : gCommandLineDir;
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
    EndWithSlash(gTargetDir);
    steps.RunCopy();
}

void RunRepair(InstallSteps& steps)
{
    gTotalBytes = static_cast<uint32_t>(std::strtoul(LoadResourceText(5001).c_str(), nullptr, 10));
    gTargetDir = gRepairDir;
    EndWithSlash(gTargetDir);
    steps.RunCopy();
}

bool WriteInstalledFileList()
{
    const std::string key = ExpandedText("SOFTWARE\\Velmora\\{ProductName}\\Files");
    if (RegistryKeyExists(RegistryRoot::LocalMachine, key))
        DeleteRegistryTree(RegistryRoot::LocalMachine, key);
    int counter = 0;
    for (const std::string& file : gInstalledFiles) {
        char name[16];
        std::snprintf(name, sizeof name, "File%04d", counter++);
        if (!WriteRegistryString(RegistryRoot::LocalMachine, key, name, file))
            return false;
    }
    return true;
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
