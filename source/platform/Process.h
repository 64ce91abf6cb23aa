#pragma once
// Starting outside programs. Every program is started from an argument vector (never through a
// shell or a command text), with standard input from /dev/null so that a program asking a
// question cannot wait for an answer.

#include <wx/string.h>

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <mutex>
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

/// A request to stop the programs that waits were given it: once requested, each such wait asks
/// its program to end (SIGTERM, then SIGKILL when it has not ended two seconds later), as a
/// termination request of the process does. Requesting is thread-safe; it cannot be taken back
/// (one object per piece of work that can be stopped).
class ProcessStop {
public:
    ProcessStop();
    ~ProcessStop();
    ProcessStop(const ProcessStop&) = delete;
    ProcessStop& operator=(const ProcessStop&) = delete;
    /// Asks every program waited for with this object, now and later, to end.
    void Request();
    /// True once Request was called.
    bool Requested() const;
    /// A descriptor that becomes readable, and stays so, once requested (for waits that must wake
    /// then; never read it). -1 when it could not be made (then waits cannot be woken).
    int WakeDescriptor() const { return m_fds[0]; }

private:
    int m_fds[2] = {-1, -1};
    std::atomic<bool> m_requested{false};
};

/// The processor time of a program RunProcess waits for, readable from other threads while it
/// runs: how far a program that tells nothing of its progress has come. One object per program.
class ProcessTime {
public:
    /// Seconds of processor time (user and system, its ended children's included) the program
    /// has used: 0 before it started, its last reading once it has ended.
    double Seconds() const;

private:
    friend class ProcessTimeWatch;
    mutable std::mutex m_mutex;
    pid_t m_pid = -1;  // while the program runs or has ended unreaped (its number is not reused)
    mutable double m_seconds = 0;
};

/// Runs argv[0] (a full path) with the arguments and waits for it to end. The working folder is
/// used when not empty. Standard output is collected into the result when captureOutput is set,
/// else discarded like standard error. With a stop, a request on it ends the program (see
/// ProcessStop); the result then shows how it ended. With a time, its processor time can be
/// read meanwhile.
ProcessResult RunProcess(const std::vector<wxString>& argv, const wxString& workingFolder = wxString(),
                         bool captureOutput = false, const ProcessStop* stop = nullptr, ProcessTime* time = nullptr);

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
