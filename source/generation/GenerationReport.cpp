#include "generation/GenerationReport.h"

#include "utilities/TextUtils.h"

int gGenerationErrorCode = 0;
GenerationReport* gGenerationReport = nullptr;

void ReportFileWritten(const wxString&) {
    if (gGenerationReport) ++gGenerationReport->filesWritten;
}

void ReportFailure(const wxString& text) {
    if (gGenerationReport) gGenerationReport->failures.push_back(text);
}

void ReportNote(const wxString& text) {
    if (gGenerationReport) gGenerationReport->notes.push_back(text);
}

void ReportNoteOnce(const wxString& text) {
    if (!gGenerationReport) return;
    for (const wxString& note : gGenerationReport->notes)
        if (note == text) return;
    gGenerationReport->notes.push_back(text);
}

wxString GenerationErrorMessage(int code) {
    return wxString::Format(TranslateText("Error while generating icons (code %d). Please check configuration and try again."),
                            code);
}
