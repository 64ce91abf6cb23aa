#pragma once
// Termination requests from the system (SIGTERM, SIGINT, SIGHUP at the end of a session).

#include <functional>

namespace platform {

/// Calls the handler from the main event loop (never from the signal context) whenever the
/// process is asked to terminate. Call once, from the main thread, once the loop can run.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace platform

namespace platform {

/// For runs without an event loop (the command line): from now on SIGINT, SIGTERM and SIGHUP only
/// record the signal (async-signal-safe: a flag and a byte on a pipe); the run notices it between
/// two steps of its work, cleans up and ends. Signals ignored at start stay ignored. Call once,
/// from the main thread.
void CatchTerminationSignals();

/// The signal that asked this process to terminate since CatchTerminationSignals; 0 for none.
int TerminationSignal();

/// A descriptor that becomes readable, and stays so, once a termination was requested (for waits
/// that must wake then; never read it). -1 before CatchTerminationSignals.
int TerminationWakeDescriptor();

/// Writes past a file-size limit (`ulimit -f`, as build sandboxes set) fail with EFBIG instead of
/// ending the process by SIGXFSZ, so the writers name what they could not write and remove their
/// temporary files. The programs the process starts inherit it. Call once, at start.
void IgnoreFileSizeLimitSignal();

/// Ends the process by the signal's default action, so that whoever started it sees that it was
/// interrupted (a shell stops its script on Ctrl-C). Call after the clean-up.
[[noreturn]] void EndBySignal(int signal);

}  // namespace platform
