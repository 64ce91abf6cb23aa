#pragma once
// The generation run of the command line: one collection document generated into a destination
// folder with the options the switches turned on, without any window and without a question.
// Messages and progress go to a text sink (standard error in the program); the result is the
// program's exit code.

#include <wx/string.h>

#include <functional>

/// The program runs a hidden generation run (the collection or destination option was given).
extern bool gCommandLineMode;
/// The help switch was given: the program only shows its usage.
extern bool gShowCommandLineUsage;
/// The values of the collection and destination options.
extern wxString gCommandLineCollectionFile;
extern wxString gCommandLineDestinationFolder;
/// The progress of a command-line run is not shown.
extern bool gHideProgress;

/// Exit codes of a command-line run.
enum CommandLineExitCode {
    kExitSuccess = 0,
    kExitGenerationFailed = 1,     ///< a step failed, some outputs were not written, or items were missing
    kExitBadArguments = 2,         ///< a value that is wrong, or a start without a display that asks for no run
    kExitCollectionUnreadable = 3, ///< the collection file is there but cannot be read or parsed
    kExitDestinationFailed = 4,    ///< the destination folder cannot be created
    kExitNoFormat = 5,             ///< no format selected (or none of them can run)
    kExitNothingWritten = 6,       ///< no item could be built, or no file was written
    /// the command line cannot be parsed, or the start-up checks failed: no collection or no
    /// destination folder given, or no collection file at the path given
    kExitUsageError = 255,
};

/// Where a run writes its messages (one line each, without line end).
using MessageSink = std::function<void(const wxString& line)>;

/// Runs the generation of gCommandLineCollectionFile into gCommandLineDestinationFolder with the
/// generation options as they are (defaults plus switches). Locates Inkscape and FontForge; a
/// format whose program is missing is skipped with a message. Shows progress on the sink unless
/// gHideProgress. SIGINT, SIGTERM and SIGHUP end the run cleanly between two items (work folders
/// and temporary files removed); the result is then 128 + the signal's number, and
/// platform::TerminationSignal() tells the caller to end by that signal. Returns the exit code.
int RunCommandLineGeneration(const MessageSink& sink);
