#pragma once
// The state every writer of a run shares: the run's error code and the report of what was and
// was not written. Writers never show anything; the run hands the report to its observer.

#include <wx/string.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

/// 0 at the start of a run; 1 when an output folder cannot be made, 2 when the icon-font script
/// or its configuration cannot be written. Items written on worker threads may set it.
extern std::atomic<int> gGenerationErrorCode;

/// What one run wrote and failed to write.
struct GenerationReport {
    size_t filesWritten = 0;
    /// One line per output that was not written, and why; before the outputs of a step that could
    /// not make any, a line that says why.
    std::vector<wxString> failures;
    size_t reasons = 0;              ///< the lines of failures that give a reason, not an output
    std::vector<wxString> notes;     ///< things the user should know that are not failures

    /// The outputs that were not written: the failures without the reasons.
    size_t FailedOutputs() const { return failures.size() - std::min(reasons, failures.size()); }
};

/// The report of the run in progress; null outside a run (then nothing is recorded).
extern GenerationReport* gGenerationReport;

void ReportFileWritten(const wxString& path);
void ReportFailure(const wxString& text);
/// A line among the failures that says why the outputs named after it were not written; it is
/// shown with them but not counted as an output.
void ReportFailureReason(const wxString& text);
void ReportNote(const wxString& text);
/// Adds the note unless the report holds it already.
void ReportNoteOnce(const wxString& text);

/// What writers reported on one thread while a recording was active, in the order they reported
/// it; replayed into the run's report on the run's own thread, so the report reads the same
/// whichever thread wrote which item.
struct ReportLog {
    enum Kind { FileWritten, Failure, FailureReason, Note, NoteOnce };
    struct Entry {
        Kind kind;
        wxString text;
    };
    std::vector<Entry> entries;
};

/// While it lives, the report calls of the calling thread go into the log instead of the run's
/// report (one item written on a worker thread).
class ReportRecording {
public:
    explicit ReportRecording(ReportLog& log);
    ~ReportRecording();
    ReportRecording(const ReportRecording&) = delete;
    ReportRecording& operator=(const ReportRecording&) = delete;

private:
    ReportLog* m_previous;
};

/// Reports every entry of the log, in order, as if it were reported now.
void ReplayReport(const ReportLog& log);

/// Writes every failure of the report, one a line (UTF-8), to the path, replacing the file there
/// whole. False when it cannot be written.
bool WriteFailureList(const GenerationReport& report, const wxString& path);

/// "Error while generating icons (code %d). Please check configuration and try again."
wxString GenerationErrorMessage(int code);
