#pragma once
// Hooks that let tests stop an installation at an exact step or make a write fail as on a full
// disk. They exist only in the test build of the installer (compiled with
// QUILLORA_SETUP_TEST_HOOKS); in the installer users get they do nothing. In the test build they
// act only when their environment variables are set:
//   QUILLORA_SETUP_TEST_STEPS=FILE     each step point appends its name as one line to FILE;
//   QUILLORA_SETUP_TEST_SIGNAL_AT=N[:TERM]  the N-th step point (from 1) sends the process SIGINT
//                                      (or SIGTERM), as Ctrl-C or `kill` would;
//   QUILLORA_SETUP_TEST_HOLD_AT=NAME[:N]  the first (N-th) step point of that name waits until the
//                                      run is cancelled or interrupted (at most 60 s);
//   QUILLORA_SETUP_TEST_RELEASE=FILE   a hold also ends once FILE exists, and waits for it up to
//                                      300 s (a test lets another run start while this one holds);
//   QUILLORA_SETUP_TEST_DISK_FULL=PLACE[,PLACE...]  writes at these places fail with ENOSPC
//                                      ("extract", "move", "uninstaller", "settings", "entries").

/// A named point between two steps of the installation.
void TestStepPoint(const char* name);
/// A point only QUILLORA_SETUP_TEST_HOLD_AT stops at (not counted or logged as a step point, so it
/// adds no step to interrupt at); when it holds there, it first appends its name to the steps file.
void TestHoldPoint(const char* name);
/// True (with errno set to ENOSPC) when a test asked writes at `place` to fail as on a full disk.
bool TestDiskFull(const char* place);
