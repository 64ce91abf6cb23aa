#pragma once
// Termination requests from the system (SIGTERM, SIGINT, SIGHUP at the end of a session).

#include <functional>

namespace platform {

/// Calls the handler from the main event loop (never from the signal context) whenever the
/// process is asked to terminate. Call once, from the main thread, once the loop can run.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace platform
