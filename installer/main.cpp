// quillora-setup: installs Quillora from the payload it carries. The command-line help and quiet
// installations run without a display; the wizard and repair runs start the toolkit and show their
// sheets.

#include "core/CommandLine.h"
#include "core/CommandLineHelp.h"
#include "core/FileUtils.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/Interruption.h"
#include "core/TestHooks.h"
#include "core/Macros.h"
#include "core/RunLock.h"
#include "wizard/CopyJob.h"
#include "wizard/InstallApp.h"
#include "core/PostInstall.h"
#include "core/Shortcuts.h"
#include "payload/Payload.h"

#include <unistd.h>

#include <csignal>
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
        std::fprintf(stderr, "quillora-setup: the installation wizard needs a display; "
                             "use -q for a quiet installation\n");
        gInstallFailed = true;
        gExitCode = 1;
    }
    void RunCopy() override
    {
        std::vector<CopyPart> parts = PayloadCopyParts();
        if (parts.empty()) {
            std::fprintf(stderr, "quillora-setup: this build carries no program files to install\n");
            gInstallFailed = true;
            gExitCode = 1; // the error page of the wizard and repair sheets
            return;
        }
        CopyEngine engine(std::move(parts));
        engine.SetTransaction(MakeInstallTransaction());
        const CopyStatus status = engine.Run();
        for (const std::string& left : engine.RemovedLeftovers())
            std::printf("quillora-setup: %s\n", LeftoverRemovedText(left).c_str());
        if (status.state != CopyState::Done) {
            if (Interrupted())
                std::fprintf(stderr, "quillora-setup: interrupted; %s\n",
                             gRepairMode || !ReadInstalledFileList().empty()
                                 ? "the earlier installation was kept as it was"
                                 : "nothing was installed");
            else
                std::fprintf(stderr, "quillora-setup: the installation failed: %s\n",
                             status.error.c_str());
            gInstallFailed = true;
            gExitCode = 1;
        }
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

/// Ctrl-C and kill end the run as a cancel does: rolled back, nothing half installed, exit code 1.
/// The handlers go in before the libraries' own start-up code runs (the toolkit's takes a moment),
/// as the first code of the program; only a signal while the system is still loading the program
/// ends it as the system does.
void CatchInterruptionsAtLoad(int, char**, char**) { CatchInterruptions(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const kCatchInterruptionsAtLoad)(int, char**, char**) =
    CatchInterruptionsAtLoad;

} // namespace

int main(int argc, char** argv)
{
    // Ctrl-C and kill are caught from the start (CatchInterruptionsAtLoad).
    // A file-size limit (ulimit -f) makes a write fail (EFBIG) rather than end the process, so the
    // run rolls back and says why, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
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
    gProgramFolderBase = existed;
    HeadlessSteps steps;
    // The copy page extracts the payload into the folder the wizard settled on.
    SetCopyJobFactory([] {
        std::vector<CopyPart> parts = PayloadCopyParts();
        return parts.empty() ? MakeFolderCopyJob({}) : MakeCabinetCopyJob(std::move(parts));
    });
    // A repair started where there is no display (a terminal session) runs without windows.
    const bool windowed = !gQuietMode && (!gRepairMode || DisplayAvailable());
    TestStepPoint("start");
    int code = windowed ? RunInstallerGui(argc, argv, steps) : RunInstallation(steps);
    TestStepPoint("end");
    // Interrupted before the installation was complete (or before the run began): a failure.
    if (Interrupted() && (gInstallFailed || gUserCancelled) && code == 0)
        code = 1;
    // The copy engine reads its cabinets from memory and rolls a failed extraction back itself;
    // this removes what a failed run listed beyond that, and the folders below keep the rest.
    DeleteTempCabinets({}, {}, {});
    // No run leaves an empty folder that it made itself for a program folder: a run that installed
    // nothing, or a folder the wizard made and then left for another (and one that found another
    // run at work leaves that run's folders alone).
    if (!gAnotherRunFound)
        for (auto it = gMadeFolders.rbegin(); it != gMadeFolders.rend(); ++it)
            rmdir(it->c_str()); // only when empty
    return code;
}
