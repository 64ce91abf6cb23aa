#include "platform/Signals.h"

#include <csignal>
#include <pthread.h>
#include <glib-unix.h>

namespace platform {
namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

gboolean Dispatch(gpointer) {
    if (Handler()) Handler()();
    return G_SOURCE_CONTINUE;
}

}  // namespace

void OnTerminationRequest(std::function<void()> handler) {
    Handler() = std::move(handler);
    // GLib turns the signals into main-loop sources, which the toolkit's loop dispatches.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(sig, &Dispatch, nullptr);
}

}  // namespace platform

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

volatile sig_atomic_t gTerminationSignal = 0;
int gWakePipe[2] = {-1, -1};

extern "C" void RecordTermination(int sig) {
    const int saved = errno;
    if (gTerminationSignal == 0) gTerminationSignal = sig;
    if (gWakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(gWakePipe[1], &byte, 1);
    }
    errno = saved;
}

}  // namespace

void CatchTerminationSignals() {
    if (gWakePipe[0] < 0 && ::pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) gWakePipe[0] = gWakePipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = &RecordTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored by whoever started the program (a background job of a script) stays
        // ignored.
        struct sigaction previous = {};
        if (::sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &action, nullptr);
    }
}

void IgnoreFileSizeLimitSignal() {
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

int TerminationSignal() { return gTerminationSignal; }

int TerminationWakeDescriptor() { return gWakePipe[0]; }

void EndBySignal(int sig) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    std::_Exit(128 + sig);  // not reached: the default action of these signals ends the process
}

}  // namespace platform
