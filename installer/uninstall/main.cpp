// quillora-uninstall: removes the Quillora installation it belongs to (the program folder it runs
// from), or starts the recorded installer to repair it.

#include "core/FileUtils.h"
#include "core/Interruption.h"
#include "core/PostInstall.h"
#include "core/Macros.h"
#include "core/Registry.h"
#include "core/RunLock.h"
#include "core/Uninstall.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

const char* const kUsage =
    "Usage: quillora-uninstall [-q | -r]\n"
    "\n"
    "  -q, --quiet    uninstall without asking\n"
    "  -r, --repair   repair the installation with the installer that made it\n"
    "  -h, --help     show this help\n"
    "\n"
    "Without an option the uninstaller asks in the terminal. Files you added to the program\n"
    "folder and Quillora's settings stay.\n";

// Runs the installer recorded under RepairFile with "-r FOLDER". execv replaces this process, so
// the function only returns when the installer is missing or cannot be started.
int Repair(const std::string& folder)
{
    std::string installer;
    ReadRegistryText(RegistryRoot::LocalMachine, ExpandedText("SOFTWARE\\Velmora\\{ProductName}"),
                     "RepairFile", installer);
    if (installer.empty() || !IsRegularFile(installer)) {
        std::fprintf(stderr, "quillora-uninstall: the installer \"%s\" is no longer there; run the "
                             "installer again with -r \"%s\"\n", installer.c_str(), folder.c_str());
        return 1;
    }
    const char* const argv[] = {installer.c_str(), "-r", folder.c_str(), nullptr};
    execv(installer.c_str(), const_cast<char* const*>(argv));
    std::perror("quillora-uninstall: cannot start the installer");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool quiet = false, repair = false;
    // -h prints the usage and ends at once; any other unknown word ends with status 2. When both
    // -q and -r are given, -r wins, because repair is checked first.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-q" || a == "--quiet")
            quiet = true;
        else if (a == "-r" || a == "--repair")
            repair = true;
        else if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "quillora-uninstall: unknown argument \"%s\"\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    std::error_code ec;
    // The program folder is the folder that holds the running executable, read from
    // /proc/self/exe.
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    if (ec) {
        std::fprintf(stderr, "quillora-uninstall: cannot find its own folder\n");
        return 2;
    }
    if (repair)
        return Repair(folder);
    if (!quiet) {
        // Without -q, the question needs a terminal on standard input; with no terminal, nothing
        // is removed and the status is 2.
        if (!isatty(STDIN_FILENO)) {
            std::fprintf(stderr, "quillora-uninstall: no terminal to ask in; use -q to uninstall\n");
            return 2;
        }
        std::printf("%s\n\n", ExpandedText("Remove {AppName} from \"").append(folder).append("\"?").c_str());
        std::printf("Files you added there and your settings stay.\n"
                    "[u] uninstall, [r] repair, anything else: cancel: ");
        std::fflush(stdout);
        std::string answer;
        std::getline(std::cin, answer);
        // Only u or U uninstalls and only r or R repairs; an empty line, including the one left at
        // end of input, cancels with status 0.
        if (answer == "r" || answer == "R")
            return Repair(folder);
        if (answer != "u" && answer != "U") {
            std::printf("Nothing was changed.\n");
            return 0;
        }
    }
    // Ctrl-C or kill from here on stops the removal between two files; what stays remains
    // recorded for the next run.
    CatchInterruptions();
    // One installer run or uninstallation at a time: an installation that is working would write
    // its files and record again while they are removed.
    RunLock lock;
    // With no settings lock file, no lock is taken and the removal goes on directly.
    if (const std::string lockFile = SettingsLockFile(); !lockFile.empty()) {
        LockResult held = lock.TakeFile(lockFile);
        if (held == LockResult::Busy) {
            std::fprintf(stderr, "quillora-uninstall: an installation of Quillora is running; waiting until it has "
                                 "finished (Ctrl-C stops waiting)\n");
            // Tries again every 100 ms until the lock is free or an interruption arrives; a lock
            // still busy after the loop means the wait was interrupted.
            while ((held = lock.TakeFile(lockFile)) == LockResult::Busy && !Interrupted())
                usleep(100 * 1000);
            if (held == LockResult::Busy) {
                std::fprintf(stderr, "quillora-uninstall: interrupted while waiting; nothing was removed\n");
                return 1;
            }
        }
    }
    // New copies of the settings files that a run killed outright left beside them.
    for (const std::string& file : RegistryFiles())
        RemoveUnfinishedReplacements(file);
    const UninstallResult result = UninstallRecordedInstallation(folder);
    // Code 2 with finishedAlone counts as success: only the uninstaller that an earlier run left
    // behind was removed.
    if (result.code == 2 && result.finishedAlone) {
        std::printf("quillora-uninstall: no installation is recorded any more; removed the uninstaller that an "
                    "interrupted uninstallation left in \"%s\"\n", folder.c_str());
        return 0;
    }
    if (result.code == 2) {
        std::fprintf(stderr, "quillora-uninstall: no installation is recorded for \"%s\"\n", folder.c_str());
        return 2;
    }
    for (const std::string& folder : result.leftovers)
        std::printf("quillora-uninstall: %s\n", LeftoverRemovedText(folder).c_str());
    for (const std::string& file : result.kept)
        std::fprintf(stderr, "quillora-uninstall: could not remove \"%s\"\n", file.c_str());
    for (const std::string& file : result.refused)
        std::fprintf(stderr, "quillora-uninstall: left alone (not in the installation's folders): \"%s\"\n",
                     file.c_str());
    // A removal that was interrupted or incomplete tells the user how to finish it; the files stay
    // recorded for that next run.
    if (!result.stillRecorded.empty())
        std::fprintf(stderr, "quillora-uninstall: %s; %zu files stay recorded: run \"%s/%s\" again (or its menu "
                             "entry) to finish the removal\n",
                     result.interrupted ? "interrupted" : "not everything could be removed",
                     result.stillRecorded.size(), folder.c_str(), kUninstallerName);
    if (!quiet)
        std::printf(result.code == 0 ? "Quillora was removed.\n" : "Quillora was removed in part.\n");
    // The exit status is the removal's own code, so a partial removal ends with a nonzero status.
    return result.code;
}
