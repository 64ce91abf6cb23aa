#include "platform/Process.h"

#include "platform/ProgramSearch.h"
#include "platform/Signals.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

extern char** environ;

namespace platform {
namespace {

/// The argument vector as owned UTF-8 strings and the char* array execve wants.
struct ArgumentVector {
    explicit ArgumentVector(const std::vector<wxString>& argv) {
        for (const wxString& a : argv) storage.push_back(a.utf8_string());
        for (std::string& s : storage) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

/// Waits until the child may be reaped. When the process is asked to terminate meanwhile, or the
/// stop (when given) is requested, the child is asked to end too (SIGTERM, and SIGKILL when it has
/// not ended two seconds later), so the run can clean up at once. With nothing to wake it, or
/// without pidfd_open, the caller's waitpid waits alone.
void WaitForChildOrTermination(pid_t pid, const ProcessStop* stop) {
    const int wake = TerminationWakeDescriptor();
    const int stopWake = stop ? stop->WakeDescriptor() : -1;
    if (wake < 0 && stopWake < 0) return;
    const int pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0) return;
    bool asked = false;
    for (;;) {
        // A descriptor of -1 is left out by poll.
        pollfd fds[3] = {{pidFd, POLLIN, 0}, {wake, POLLIN, 0}, {stopWake, POLLIN, 0}};
        const int n = ::poll(fds, asked ? 1 : 3, asked ? 2000 : -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) break;
        if (n == 0) {  // it did not end when asked
            ::kill(pid, SIGKILL);
            break;
        }
        if (!asked && ((fds[1].revents & POLLIN) || (fds[2].revents & POLLIN))) {
            ::kill(pid, SIGTERM);
            asked = true;
        }
    }
    ::close(pidFd);
}

/// Seconds of processor time /proc gives for the process `pid` (its threads and waited-for
/// children), or -1 when it cannot be read.
double ReadProcessSeconds(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    std::FILE* file = std::fopen(path, "r");
    if (!file) return -1;
    char text[1024];
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    // The program's name, in parentheses, may hold anything: the fields follow its last ')'.
    const char* fields = std::strrchr(text, ')');
    unsigned long long utime = 0, stime = 0;
    long long cutime = 0, cstime = 0;
    // After the name: state, then ten numbers, then the four times.
    if (!fields || std::sscanf(fields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %lld %lld", &utime,
                               &stime, &cutime, &cstime) != 4)
        return -1;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? double(utime + stime + std::max(0LL, cutime) + std::max(0LL, cstime)) / double(ticks) : -1;
}

}  // namespace

/// Gives a ProcessTime its program from its start until it has ended, before it is reaped.
class ProcessTimeWatch {
public:
    ProcessTimeWatch(ProcessTime* time, pid_t pid) : m_time(time) {
        if (!m_time) return;
        std::lock_guard<std::mutex> lock(m_time->m_mutex);
        m_time->m_pid = pid;
        m_time->m_seconds = 0;
    }
    /// The program has ended (and is not reaped): its last reading stays.
    void Ended() {
        if (!m_time) return;
        std::lock_guard<std::mutex> lock(m_time->m_mutex);
        if (m_time->m_pid < 0) return;
        if (const double seconds = ReadProcessSeconds(m_time->m_pid); seconds > m_time->m_seconds)
            m_time->m_seconds = seconds;
        m_time->m_pid = -1;
    }
    ~ProcessTimeWatch() { Ended(); }

private:
    ProcessTime* m_time;
};

double ProcessTime::Seconds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid >= 0)
        if (const double seconds = ReadProcessSeconds(m_pid); seconds > m_seconds) m_seconds = seconds;
    return m_seconds;
}

ProcessStop::ProcessStop() {
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) m_fds[0] = m_fds[1] = -1;
}

ProcessStop::~ProcessStop() {
    for (int fd : m_fds)
        if (fd >= 0) ::close(fd);
}

void ProcessStop::Request() {
    if (m_requested.exchange(true)) return;
    if (m_fds[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_fds[1], &byte, 1);
    }
}

bool ProcessStop::Requested() const { return m_requested; }

ProcessResult RunProcess(const std::vector<wxString>& argv, const wxString& workingFolder, bool captureOutput,
                         const ProcessStop* stop, ProcessTime* time) {
    ProcessResult result;
    if (argv.empty() || argv[0].empty()) return result;
    ArgumentVector args(argv);
    int pipeFds[2] = {-1, -1};
    if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (captureOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string folder = workingFolder.utf8_string();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args.pointers[0], &actions, nullptr, args.pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) close(pipeFds[1]);
    if (rc != 0) {
        if (captureOutput) close(pipeFds[0]);
        return result;
    }
    ProcessTimeWatch watch(time, pid);
    if (captureOutput) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0) result.output.append(buffer, size_t(n));
            else if (n == 0 || errno != EINTR) break;
        }
        close(pipeFds[0]);
    }
    WaitForChildOrTermination(pid, stop);
    if (time) {
        // Its last reading before the number can be given to another process.
        siginfo_t info;
        while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
        watch.Ended();
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return result;
    // glibc's posix_spawn reports a failed exec through its result, so the program ran.
    result.started = true;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    result.signalled = WIFSIGNALED(status);
    return result;
}

bool StartDetachedProcess(const std::vector<wxString>& argv) {
    if (argv.empty() || !IsExecutableFile(argv[0])) return false;
    ArgumentVector args(argv);
    // Double fork: the intermediate child ends at once and is reaped here, so the program is
    // adopted by init and never becomes a zombie of ours. Only async-signal-safe calls below.
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        const int nullFd = open("/dev/null", O_RDWR);
        if (nullFd >= 0) {
            dup2(nullFd, 0);
            dup2(nullFd, 1);
            dup2(nullFd, 2);
        }
        execv(args.pointers[0], args.pointers.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OpenWithDefaultApplication(const wxString& pathOrUrl) {
    const wxString opener = FindProgram({"xdg-open"});
    return !opener.empty() && StartDetachedProcess({opener, pathOrUrl});
}

namespace {

/// What the child watch of one browser opener needs when the opener ends.
struct OpenerWatch {
    std::function<void()> failed;
    gint64 startedUs = 0;
};

void OnOpenerEnded(GPid pid, gint status, gpointer data) {
    std::unique_ptr<OpenerWatch> watch(static_cast<OpenerWatch*>(data));
    g_spawn_close_pid(pid);
    constexpr gint64 kReportWithinUs = 60 * G_USEC_PER_SEC;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && g_get_monotonic_time() - watch->startedUs < kReportWithinUs && watch->failed) watch->failed();
}

}  // namespace

void OpenInBrowser(const wxString& url, std::function<void()> failed) {
    const wxString opener = FindProgram({"xdg-open"});
    if (opener.empty() || url.empty()) {
        if (failed) failed();
        return;
    }
    ArgumentVector args({opener, url});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args.pointers[0], &actions, nullptr, args.pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (failed) failed();
        return;
    }
    // GLib reaps the opener and calls back from the main loop, so the program never waits on it.
    auto* watch = new OpenerWatch{std::move(failed), g_get_monotonic_time()};
    g_child_watch_add(pid, &OnOpenerEnded, watch);
}

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

unsigned AvailableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return unsigned(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void ReleaseFreeMemory() { malloc_trim(0); }

}  // namespace platform
