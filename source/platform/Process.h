#pragma once
// Starting outside programs. Every program is started from an argument vector (never through a
// shell or a command text), with standard input from /dev/null so that a program asking a
// question cannot wait for an answer.

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// How a program that was waited for ended.
struct ProcessResult {
    bool started = false;   ///< false: the program could not be started (missing, not executable)
    int exitStatus = -1;    ///< the exit status when the program ended normally, else -1
    bool signalled = false; ///< ended by a signal
    std::string output;     ///< standard output, when it was asked for
    /// Started and ended normally with status 0.
    bool Succeeded() const { return started && !signalled && exitStatus == 0; }
};

/// Runs argv[0] (a full path) with the arguments and waits for it to end. The working folder is
/// used when not empty. Standard output is collected into the result when captureOutput is set,
/// else discarded like standard error.
ProcessResult RunProcess(const std::vector<wxString>& argv, const wxString& workingFolder = wxString(),
                         bool captureOutput = false);

/// Starts argv[0] with the arguments without waiting, detached from this process (it is never
/// left as a zombie and keeps running when this program ends). False when it cannot be started.
bool StartDetachedProcess(const std::vector<wxString>& argv);

/// Opens a file or address with the desktop's default application (xdg-open). False when that
/// cannot be started.
bool OpenWithDefaultApplication(const wxString& pathOrUrl);

/// Opens a web address in the user's browser through xdg-open, without waiting for it. `failed`
/// is called on the GUI thread when no opener is installed, it cannot be started, or it ends
/// with a failure status within a minute (xdg-open reports a missing browser only that way; a
/// browser that xdg-open waits for and that ends later is not a failure to open the page).
void OpenInBrowser(const wxString& url, std::function<void()> failed);

/// True when a graphical display is available to this process.
bool HaveDisplay();

/// The number of processors this process may run on (its CPU affinity, so a limit set with
/// taskset or a container counts), at least 1.
unsigned AvailableProcessors();

/// Gives memory the program has freed back to the system (the allocator keeps freed blocks for
/// later use otherwise, and the program's size stays at its peak).
void ReleaseFreeMemory();

}  // namespace platform
