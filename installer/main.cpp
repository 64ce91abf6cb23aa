// quillora-setup: installs Quillora. The command-line help and quiet installations run without a
// display; the wizard and repair runs start the toolkit and show their sheets.

#include "core/CommandLine.h"
#include "core/CommandLineHelp.h"
#include "core/FileUtils.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "wizard/InstallApp.h"
#include "core/PostInstall.h"
#include "core/Shortcuts.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The packed uninstaller, linked into this program as data at build time.
extern "C" const unsigned char _binary_uninstaller_vmzb_start[];
extern "C" const unsigned char _binary_uninstaller_vmzb_end[];

namespace {

/// The steps this build can take: everything that needs the payload or a display reports that it
/// is missing, so a run never claims an installation it did not make.
class HeadlessSteps : public InstallSteps {
public:
    void RunWizard() override
    {
        std::fprintf(stderr, "quillora-setup: the installation wizard is not part of this build; "
                             "use -q for a quiet installation\n");
        gInstallFailed = true;
        gExitCode = 1;
    }
    void RunCopy() override
    {
        std::fprintf(stderr, "quillora-setup: this build carries no program files to install\n");
        gInstallFailed = true;
        gExitCode = 1; // the error page of the wizard and repair sheets
    }
    void CreateDesktopShortcut() override { ::CreateDesktopShortcut(); }
    void LaunchApplication(const std::string&) override {}
};

/// The nearest folder of `path` (or above it) that exists now.
std::string ExistingAncestor(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    while (!std::filesystem::exists(p, ec) && p.has_relative_path())
        p = p.parent_path();
    return p.string();
}

} // namespace

int main(int argc, char** argv)
{
    ResetInstallDefaults();
    SetUninstallerResource(_binary_uninstaller_vmzb_start,
                           static_cast<size_t>(_binary_uninstaller_vmzb_end - _binary_uninstaller_vmzb_start));
    std::error_code ec;
    gInstallerPath = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    ReadInstallCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    PresetInstallLanguage(UserLocaleFromEnvironment());
    InitInstallTargetDir();
    if (gHelpRequested) {
        std::fputs(CommandLineHelpText().c_str(), stdout);
        return 0;
    }
    const std::string target = gRepairMode ? gRepairDir : gTargetDir;
    const std::string existed = ExistingAncestor(target);
    HeadlessSteps steps;
    const int code = gQuietMode ? RunInstallation(steps) : RunInstallerGui(argc, argv, steps);
    // A failed run leaves no folder that it made itself.
    if ((gInstallFailed || code == 2) && !gRepairMode)
        RemoveEmptyFoldersUpTo(MakeFullPath(target), existed);
    return code;
}
