/*
 * Records the first of SIGINT, SIGTERM or SIGHUP in an atomic flag that the installation polls,
 * instead of letting the signal end the process.
 */
#include "core/Interruption.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<int> gSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnInterruption(int signal)
{
    int none = 0;
    // Replaces only 0, so a later signal keeps the first one.
    gSignal.compare_exchange_strong(none, signal);
}

} // namespace

void CatchInterruptions()
{
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool Interrupted() { return gSignal.load() != 0; }

int InterruptionSignal() { return gSignal.load(); }
