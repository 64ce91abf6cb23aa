#pragma once
// Ctrl-C and `kill` during an installation: SIGINT, SIGTERM and SIGHUP do not end the process at
// once; they ask the running installation to stop, which then rolls back to the state before it
// (nothing, or the earlier installation) and ends with a failure.

/// Installs the handlers; called once at start.
void CatchInterruptions();
/// True once one of the signals arrived.
bool Interrupted();
/// The signal that arrived first, 0 when none did.
int InterruptionSignal();
