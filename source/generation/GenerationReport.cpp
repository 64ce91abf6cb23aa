/*
 * Routes each report call either into the calling thread's active recording or straight into the
 * run's report, and replays recordings later in their original order. A ReportRecording sets the
 * thread-local target and restores the previous one when destroyed, so recordings nest per thread.
 * With neither a recording nor a run report, the calls do nothing.
 */
#include "generation/GenerationReport.h"

#include "platform/TempFile.h"
#include "utilities/TextUtils.h"

std::atomic<int> gGenerationErrorCode{0};
GenerationReport* gGenerationReport = nullptr;

namespace {

// Per thread, so a worker's recording never catches another thread's calls.
thread_local ReportLog* tRecording = nullptr;

/// True when the entry went into the calling thread's recording.
bool Recorded(ReportLog::Kind kind, const wxString& text) {
    if (!tRecording) return false;
    tRecording->entries.push_back({kind, text});
    return true;
}

}  // namespace

// Keeps the outer recording so the destructor can restore it; recordings on one thread must end in
// the reverse order of their start.
ReportRecording::ReportRecording(ReportLog& log) : m_previous(tRecording) { tRecording = &log; }

ReportRecording::~ReportRecording() { tRecording = m_previous; }

void ReplayReport(const ReportLog& log) {
    for (const ReportLog::Entry& entry : log.entries) {
        switch (entry.kind) {
        case ReportLog::FileWritten: ReportFileWritten(entry.text); break;
        case ReportLog::Failure: ReportFailure(entry.text); break;
        case ReportLog::FailureReason: ReportFailureReason(entry.text); break;
        case ReportLog::Note: ReportNote(entry.text); break;
        case ReportLog::NoteOnce: ReportNoteOnce(entry.text); break;
        }
    }
}

void ReportFileWritten(const wxString& path) {
    // Only the count is kept, so the recorded entry carries empty text and the path is dropped.
    if (Recorded(ReportLog::FileWritten, wxString())) return;
    (void)path;
    if (gGenerationReport) ++gGenerationReport->filesWritten;
}

void ReportFailure(const wxString& text) {
    if (Recorded(ReportLog::Failure, text)) return;
    if (gGenerationReport) gGenerationReport->failures.push_back(text);
}

void ReportFailureReason(const wxString& text) {
    if (Recorded(ReportLog::FailureReason, text)) return;
    if (!gGenerationReport) return;
    gGenerationReport->failures.push_back(text);
    ++gGenerationReport->reasons;
}

void ReportNote(const wxString& text) {
    if (Recorded(ReportLog::Note, text)) return;
    if (gGenerationReport) gGenerationReport->notes.push_back(text);
}

// A recorded NoteOnce replays through this function, so duplicates are dropped at replay time,
// checked against the notes the report holds then.
void ReportNoteOnce(const wxString& text) {
    if (Recorded(ReportLog::NoteOnce, text)) return;
    if (!gGenerationReport) return;
    for (const wxString& note : gGenerationReport->notes)
        if (note == text) return;
    gGenerationReport->notes.push_back(text);
}

wxString GenerationErrorMessage(int code) {
    return wxString::Format(TranslateText("Error while generating icons (code %d). Please check configuration and try again."),
                            code);
}

bool WriteFailureList(const GenerationReport& report, const wxString& path) {
    std::string text;
    for (const wxString& failure : report.failures) text += failure.utf8_string() + "\n";
    platform::TemporaryFile file(path);
    // The chain stops at the first false: a file that cannot be opened or written is never
    // committed.
    return file.IsOk() && file.Write(text.data(), text.size()) && file.Commit(0600);
}
