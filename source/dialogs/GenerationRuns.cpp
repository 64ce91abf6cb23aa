#include "dialogs/GenerationRuns.h"

#include "controls/MessageBox.h"
#include "dialogs/EndOfGenerationDialog.h"
#include "dialogs/ExportDialog.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/GenerationRun.h"
#include "generation/GenerationReport.h"
#include "library/IconCollection.h"
#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <wx/progdlg.h>

#include <algorithm>
#include <vector>

namespace {

/// Progress in the toolkit's progress dialog; Cancel asks before the run stops.
class ProgressObserver : public GenerationObserver {
public:
    ProgressObserver(wxWindow* parent, int range)
        : m_dialog(wxGetTranslation("Icon generation"), Message(wxTRANSLATE("Inititalizing...")), range, parent,
                   wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                       wxPD_REMAINING_TIME | wxPD_SMOOTH | wxPD_AUTO_HIDE) {}
    // The bar shows the share of the run's time done (every step's share, as measured), so the
    // dialog's estimated and remaining times cover the whole run.
    void Announce(int, const wxString& message) override {
        m_message = Message(message.AfterLast('\n'));
        m_dialog.Update(m_value, m_message);
    }
    void Estimate(double fractionDone) override {
        m_value = std::clamp(std::max(m_value, int(fractionDone * m_dialog.GetRange())), 0, m_dialog.GetRange());
    }
    // The message may tell more than the announcement (how far outside programs are).
    bool Update(int, const wxString& message) override {
        m_message = Message(message.AfterLast('\n'));
        return m_dialog.Update(m_value, m_message);
    }
    bool ConfirmCancel() override {
        return ShowMessageBox(wxGetTranslation("Do you really want to cancel icon generation?"),
                              wxYES_NO | wxICON_QUESTION, "", "", &m_dialog) == kMessageBoxYes;
    }
    void Resume() override { m_dialog.Resume(); }

private:
    static wxString Message(const wxString& step) {
        return wxGetTranslation("Icon Generation In Progress, Please Wait...\n") + wxGetTranslation(step);
    }
    wxProgressDialog m_dialog;
    wxString m_message;
    int m_value = 0;
};

/// The question before a run whose formats need a missing program; false ends the run.
bool AcceptMissingPrograms(long inkscapePicture) {
    if (!gInkscapeAvailable && (gVectorPsIcons || gVectorEpsIcons || gVectorPdfIcons)) {
        const wxString message =
            wxGetTranslation("Inkscape must be installed on your computer to generate PS, EPS and PDF icons") +
            "\n(" + wxGetTranslation("free download from ") + "https://inkscape.org" +
            wxGetTranslation("). These formats won't be generated.") + "\n\n" +
            wxGetTranslation("Continue with the other selected formats?");
        if (ShowMessageBox(message, wxYES_NO | inkscapePicture, wxGetTranslation("Inkscape not found"), "") !=
            kMessageBoxYes)
            return false;
    }
    if (!gFontForgeAvailable && gVectorFontIcons) {
        const wxString message =
            wxGetTranslation("FontForge must be installed on your computer to generate font icons") + "\n(" +
            wxGetTranslation("free download from ") + "https://fontforge.org" +
            wxGetTranslation("). These formats won't be generated.") + "\n\n" +
            wxGetTranslation("Continue with the other selected formats?");
        if (ShowMessageBox(message, wxYES_NO | wxICON_WARNING, wxGetTranslation("FontForge not found"), "") !=
            kMessageBoxYes)
            return false;
    }
    return true;
}

void LocatePrograms() {
    LocateGenerationPrograms();
    gInkscapeAvailable = !gInkscapeExePathname.empty();
}

/// The items of a collection a run left out: their icon or overlay files were not found.
struct SkippedItems {
    size_t count = 0;              ///< items skipped
    size_t of = 0;                 ///< the collection's items
    std::vector<wxString> names;  ///< each as "name" (family/set/icon file + overlay)
};

/// The lines that say which items the run left out, as the command line says them; empty when
/// none was.
wxString SkippedItemsText(const SkippedItems& skipped) {
    if (skipped.count == 0) return wxString();
    wxString text = wxString::Format(
        wxGetTranslation("%zu of %zu collection items skipped: their icon or overlay files were not found."),
        skipped.count, skipped.of);
    constexpr size_t kShown = 8;
    for (size_t i = 0; i < skipped.names.size() && i < kShown; ++i)
        text += "\n" + wxString::Format(wxGetTranslation("Not found: %s"), skipped.names[i]);
    if (skipped.names.size() > kShown)
        text += "\n" + wxString::Format(wxGetTranslation("... and %zu more."), skipped.names.size() - kShown);
    return text;
}

/// Runs the steps over the list with a progress dialog and reports the outcome, with the items of
/// the collection that were left out.
void RunWithProgress(GenerationItemList& list, wxWindow* progressParent, wxWindow* endParent,
                     const SkippedItems& skipped = SkippedItems()) {
    const int steps = CountGenerationSteps();
    const size_t range = CountGenerationProgress(list.size());
    if (steps == 0) return;
    const wxString skippedText = SkippedItemsText(skipped);
    if (range == 0) {
        if (!skippedText.empty())
            ShowMessageBox(wxGetTranslation("No icon of the collection could be found. No icon generated.") + "\n\n" +
                               skippedText,
                           wxOK | wxICON_ERROR, "", "");
        return;
    }
    GenerationReport report;
    GenerationOutcome outcome;
    {
        ProgressObserver observer(progressParent, int(range));
        outcome = RunGenerationList(list, observer, true, report);
    }
    switch (outcome) {
    case GenerationOutcome::Cancelled: return;
    case GenerationOutcome::Failed:
        ShowMessageBox(GenerationErrorMessage(gGenerationErrorCode), wxOK | wxICON_ERROR, "", "");
        return;
    case GenerationOutcome::NothingWritten:
    case GenerationOutcome::Completed: break;
    }
    // A run that wrote nothing ends its report with that; the heading says it once.
    if (outcome == GenerationOutcome::NothingWritten && !report.failures.empty()) report.failures.pop_back();
    if (!report.failures.empty() || outcome == GenerationOutcome::NothingWritten) {
        // A run that left outputs unwritten says which, never that it succeeded.
        wxString text = outcome == GenerationOutcome::NothingWritten
                            ? wxGetTranslation("No icon file was written.")
                            : wxString::Format(wxGetTranslation("%zu files were written, but %zu outputs failed:"),
                                               report.filesWritten, report.FailedOutputs());
        constexpr size_t kShown = 8;
        for (size_t i = 0; i < report.failures.size() && i < kShown; ++i) text += "\n" + report.failures[i];
        if (report.failures.size() > kShown) {
            // Every failure is named: the rest in a file beside the settings, or here when even
            // that cannot be written (the disk that ran full may hold it too).
            const wxString listPath = platform::JoinPath(gUserDataFolder, "generation-failures.txt");
            if (EnsureDirectory(gUserDataFolder) && WriteFailureList(report, listPath)) {
                text += "\n" + wxString::Format(wxGetTranslation("... and %zu more. The full list is in \"%s\"."),
                                                report.failures.size() - kShown, listPath);
            } else {
                for (size_t i = kShown; i < report.failures.size(); ++i) text += "\n" + report.failures[i];
            }
        }
        if (!skippedText.empty()) text += "\n\n" + skippedText;
        ShowMessageBox(text, wxOK | wxICON_ERROR, "", "");
        return;
    }
    if (!skippedText.empty()) {
        // The run is incomplete: items of the collection have no files.
        ShowMessageBox(wxString::Format(wxGetTranslation("Icon generation incomplete: %zu collection items missing; "
                                                         "%zu files were written for the others."),
                                        skipped.count, report.filesWritten) +
                           "\n\n" + skippedText,
                       wxOK | wxICON_WARNING, "", "");
        return;
    }
    ShowEndOfGenerationDialog(endParent, report.notes);
}

struct RunningFlag {
    RunningFlag() { gGenerationRunning = true; }
    ~RunningFlag() { gGenerationRunning = false; }
};

}  // namespace

void RunCollectionGeneration(const IconCollection& collection, const wxString& collectionName, wxWindow* parent) {
    gGenerationErrorCode = 0;
    if (collection.GetCount() == 0) return;
    LocatePrograms();
    LoadGenerationOptions(true);
    {
        vmDlgExportTo dialog(parent, CollectionExportTitle(collectionName, collection.GetCount()), gExportFolder);
        if (dialog.ShowModal() != wxID_OK) return;
        gExportFolder = dialog.GetPath();
        gExportFolder.Trim(true);
    }
    StoreGenerationOptions(true);
    if (!AcceptMissingPrograms(wxICON_WARNING)) return;

    RunningFlag running;
    GenerationItemList list;
    SkippedItems skipped;
    skipped.of = collection.GetCount();
    skipped.count = BuildGenerationItemsFromCollection(collection, list, &skipped.names);
    RunWithProgress(list, parent, parent, skipped);
}

void GenerateIconFiles(const SelectionFiles& selection, const IconCompositionSettings& settings,
                       wxWindow* dialogParent) {
    gGenerationErrorCode = 0;
    if (selection.icons.empty()) return;
    LocatePrograms();
    LoadGenerationOptions(false);
    {
        vmDlgExportTo dialog(dialogParent, SelectionExportTitle(selection.icons.size(), selection.overlays.size()),
                             gExportFolder);
        if (dialog.ShowModal() != wxID_OK) return;
        gExportFolder = dialog.GetPath();
    }
    StoreGenerationOptions(false);
    if (!AcceptMissingPrograms(wxICON_ERROR)) return;

    RunningFlag running;
    GenerationItemList list;
    if (!BuildGenerationItemsFromSelection(selection, settings, list)) return;
    RunWithProgress(list, gMainWindow, nullptr);
}
