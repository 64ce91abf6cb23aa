#pragma once
// The work the main window defers until it is shown: the start-up command (what's new after an
// update, or the automatic update check) and the documents named on the command line.

/// The start-up command chose the automatic update check, or the what's-new display after an
/// update (never both in one start).
extern bool gAutoUpdateCheck;
extern bool gWhatsNewAfterUpdate;
/// The documents of the command line wait for the first timer tick.
extern bool gOpenStartupDocuments;
/// A tick's deferred work is running (a message box may run a nested event loop meanwhile).
extern bool gStartupTimerBusy;
/// The automatic update check of the start waits for the start's own messages (set by the check,
/// which the start-up timer posts again once they are answered).
extern bool gAutoUpdateCheckWaiting;

/// True while a message of the start is still to come (what was done to the settings file,
/// documents of the command line) or one is open, or while any dialog runs its loop: an automatic
/// update check waits until then.
bool StartupWorkPending();
