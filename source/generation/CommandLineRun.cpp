#include "generation/CommandLineRun.h"

#include "generation/ExternalPrograms.h"
#include "generation/FormatSteps.h"
#include "generation/GenerationRun.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationReport.h"
#include "generation/WorkList.h"
#include "library/CollectionFile.h"
#include "library/IconCollection.h"
#include "platform/Signals.h"
#include "utilities/FileUtils.h"
#include "utilities/RefusedIconSetInfo.h"

#include <wx/filename.h>

#include <algorithm>
#include <vector>

bool gCommandLineMode = false;
bool gShowCommandLineUsage = false;
wxString gCommandLineCollectionFile;
wxString gCommandLineDestinationFolder;
bool gHideProgress = false;

namespace {

/// Progress as lines on the sink: each step as it begins, then every tenth of the run. The share
/// is the run's time done (as the dialog's bar shows it).
class SinkObserver : public GenerationObserver {
public:
    SinkObserver(const MessageSink& sink, bool quiet) : m_sink(sink), m_quiet(quiet) {}
    void Announce(int, const wxString& message) override {
        if (m_quiet) return;
        wxString step = message.AfterLast('\n');
        m_sink(wxString::Format("[%3d%%] %s", m_percent, step));
    }
    void Estimate(double fractionDone) override {
        m_percent = std::clamp(std::max(m_percent, int(fractionDone * 100)), 0, 100);
    }
    bool Update(int, const wxString&) override {
        if (m_quiet) return true;
        if (m_percent / 10 > m_lastTenth) {
            m_lastTenth = m_percent / 10;
            m_sink(wxString::Format("[%3d%%]", m_percent));
        }
        return true;  // nobody can cancel a command-line run
    }
    bool ConfirmCancel() override { return true; }

private:
    const MessageSink& m_sink;
    bool m_quiet;
    int m_percent = 0;
    int m_lastTenth = 0;
};

/// Sets gGenerationRunning for the lifetime of the object.
struct RunningFlag {
    RunningFlag() { gGenerationRunning = true; }
    ~RunningFlag() { gGenerationRunning = false; }
};

}  // namespace

int RunCommandLineGeneration(const MessageSink& sink) {
    gGenerationErrorCode = 0;
    // The start-up checks, in this order: a collection given, its file there, a destination given.
    if (gCommandLineCollectionFile.empty()) {
        sink("Command Line Error: You must specify an icon collection file (*.VMICP).");
        return kExitUsageError;
    }
    const wxString collectionPath = wxFileName(gCommandLineCollectionFile).GetAbsolutePath();
    if (!FileExists(collectionPath)) {
        sink(wxString::Format("Command Line Error: Icon collection file not found (\"%s\").",
                              gCommandLineCollectionFile));
        return kExitUsageError;
    }
    if (gCommandLineDestinationFolder.empty()) {
        sink("Command Line Error: You must specify a destination folder to generate icons in a collection.");
        return kExitUsageError;
    }
    if (gSaveAsMonochromeIcons && !gColourMonochromeIcons.IsOk()) {
        sink("Error: the icon colorization value is not a colour (use #RRGGBB).");
        return kExitBadArguments;
    }
    if (gSaveAsMonochromeColorizeOverlays && !gColourMonochromeOverlays.IsOk()) {
        sink("Error: the overlay colorization value is not a colour (use #RRGGBB).");
        return kExitBadArguments;
    }

    IconCollection collection;
    wxString why;
    if (!LoadCollectionFile(collection, collectionPath, &why)) {
        sink(wxString::Format("File not found or Error while parsing the icon collection document (\"%s\")%s.",
                              gCommandLineCollectionFile, why.empty() ? wxString() : ": " + why));
        return kExitCollectionUnreadable;
    }

    // The outside programs are looked for again by every run; a format that needs a missing one
    // is skipped, since nobody can be asked.
    LocateGenerationPrograms();
    gInkscapeAvailable = !gInkscapeExePathname.empty();
    if (!gInkscapeAvailable && (gVectorPsIcons || gVectorEpsIcons || gVectorPdfIcons))
        sink("Inkscape not found: PS, EPS and PDF icons won't be generated.");
    if (!gFontForgeAvailable && gVectorFontIcons) sink("FontForge not found: font icons won't be generated.");

    const int steps = CountGenerationSteps();
    if (steps == 0) {
        sink("No output format specified. No icon generated.");
        return kExitNoFormat;
    }

    gExportFolder = wxFileName(gCommandLineDestinationFolder, wxString()).GetPath();
    if (!DirExists(gExportFolder) && !wxFileName::Mkdir(gExportFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        sink(wxString::Format(
            "Error: Unable to create destination folder (\"%s\"). Do you have the required permissions?",
            gCommandLineDestinationFolder));
        return kExitDestinationFailed;
    }

    RunningFlag running;
    GenerationItemList list;
    std::vector<wxString> missing;
    // Icon-set information files refused while the icons are read are said as they come up.
    const auto sayRefusedSetInformation = [&sink] {
        for (const RefusedIconSetInfo& refused : TakeRefusedIconSetInfo()) sink(RefusedIconSetInfoLine(refused));
    };
    const size_t skipped = BuildGenerationItemsFromCollection(collection, list, &missing);
    sayRefusedSetInformation();
    if (skipped > 0) {
        sink(wxString::Format("%zu of %zu collection items skipped: their icon or overlay files were not found.",
                              skipped, collection.GetCount()));
        for (const wxString& item : missing) sink("Not found: " + item);
    }
    const size_t range = CountGenerationProgress(list.size());
    if (range == 0) {
        sink("No icon of the collection could be found. No icon generated.");
        return kExitNothingWritten;
    }

    // Ctrl-C and termination requests end the run between two items: the run removes its work
    // folders and temporary files and the caller ends by the signal.
    platform::CatchTerminationSignals();
    SinkObserver observer(sink, gHideProgress);
    GenerationReport report;
    const GenerationOutcome outcome = RunGenerationList(list, observer, false, report);
    sayRefusedSetInformation();

    if (const int signal = platform::TerminationSignal()) {
        sink(wxString::Format("Icon generation was interrupted (signal %d); %zu files were written.", signal,
                              report.filesWritten));
        return 128 + signal;
    }
    for (const wxString& note : report.notes) sink(note);
    // A run that wrote nothing ends its report with that: said once, as the last line.
    const size_t named = report.failures.size() - (outcome == GenerationOutcome::NothingWritten && !report.failures.empty());
    for (size_t i = 0; i < named; ++i) sink("Not written: " + report.failures[i]);
    switch (outcome) {
    case GenerationOutcome::Failed: sink(GenerationErrorMessage(gGenerationErrorCode)); return kExitGenerationFailed;
    case GenerationOutcome::NothingWritten:
        sink(named < report.failures.size() ? report.failures.back() : wxString("No file was written."));
        return kExitNothingWritten;
    case GenerationOutcome::Cancelled: sink("Icon generation was cancelled."); return kExitGenerationFailed;
    case GenerationOutcome::Completed: break;
    }
    if (!report.failures.empty()) {
        sink(wxString::Format("%zu files written, %zu outputs failed.", report.filesWritten, report.FailedOutputs()));
        return kExitGenerationFailed;
    }
    if (skipped > 0) {
        // The run is incomplete: items of the collection have no files.
        sink(wxString::Format("Icon generation incomplete: %zu collection items missing; %zu files were written for "
                              "the others.",
                              skipped, report.filesWritten));
        return kExitGenerationFailed;
    }
    if (!gHideProgress) sink(wxString::Format("%zu files written into \"%s\".", report.filesWritten, gExportFolder));
    return kExitSuccess;
}
