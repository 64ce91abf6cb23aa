// Ending on a termination request without losing unsaved collections, and reopening the
// recovery copies at the next start.
#include "MainFrame.h"

#include "controls/MessageBox.h"
#include "library/CollectionFile.h"
#include "library/DocumentsNotebook.h"
#include "library/RecoveryCopies.h"
#include "library/VmIconCollectionView.h"
#include "utilities/Globals.h"

#include <wx/aui/auibook.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

/// A timer that calls a function, without routing through any window's events.
class CallbackTimer : public wxTimer {
public:
    explicit CallbackTimer(std::function<void()> callback) : m_callback(std::move(callback)) {}
    void Notify() override { m_callback(); }

private:
    std::function<void()> m_callback;
};

/// Ends every modal dialog as its Cancel would; true when there was one.
bool EndModalDialogs() {
    bool ended = false;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (!dialog || !dialog->IsModal()) continue;
        // The program's message box answers with its own codes; 16 is its Cancel.
        dialog->EndModal(dynamic_cast<vmMessageBoxDialog*>(dialog) ? int(kMessageBoxCancel) : wxID_CANCEL);
        ended = true;
    }
    return ended;
}

/// True while something runs its own loop above the main one: a dialog's loop or a yield (a
/// generation run's progress). Windows must not be destroyed then: their code is still running.
bool InsideNestedLoop() {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active && (!active->IsMain() || active->IsYielding());
}

/// True while a dialog's own loop runs: the dialog (often an object on the stack of the code that
/// shows it) is a child of its parent window, which must stay until the loop has returned.
bool InsideDialogLoop() {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active && !active->IsMain();
}

/// How long the end waits for dialogs and runs to return to the main loop: 10 s in steps of 20 ms.
constexpr int kTerminationStepMs = 20;
constexpr int kTerminationMaxWaits = 500;

}  // namespace

void MainFrame::RequestTermination() {
    if (!m_terminating) {
        m_terminating = true;
        m_closePending = true;
        m_closeForced = true;
        // The copies come first: whatever happens later, the changes are on disk.
        std::vector<const IconCollection*> modified;
        if (wxAuiNotebook* notebook = DocumentsNotebook())
            for (size_t i = 0; i < notebook->GetPageCount(); ++i)
                if (auto* view = dynamic_cast<VmIconCollectionView*>(notebook->GetPage(i)); view && view->IsModified())
                    modified.push_back(&view->GetModel());
        if (!modified.empty() && WriteRecoveryCopies(modified, RecoveryFolder()) != modified.size())
            std::fprintf(stderr, "Quillora: not every unsaved collection could be written to %s\n",
                         static_cast<const char*>(RecoveryFolder().utf8_str()));
    }
    CloseFromMainLoop();
}

bool MainFrame::DeferCloseFromDialogLoop(wxCloseEvent& event) {
    if (!InsideDialogLoop()) return false;
    // The close came through a dialog's loop (a close request handled there, the start-up
    // measurement's end): the dialogs end, and the window closes once their code has returned.
    m_closePending = true;
    m_closeForced = m_closeForced || !event.CanVeto();
    if (event.CanVeto()) event.Veto();
    CloseFromMainLoop();
    return true;
}

void MainFrame::CloseFromMainLoop() {
    const bool dialogsEnded = EndModalDialogs();
    if (dialogsEnded || InsideNestedLoop()) {
        if (m_terminating && ++m_terminationWaits > kTerminationMaxWaits) {
            // Something never returns to the main loop; the copies are written, so end here.
            if (gConfig) gConfig->Flush();
            std::_Exit(0);
        }
        if (!m_closeTimer) m_closeTimer = std::make_unique<CallbackTimer>([this] { CloseFromMainLoop(); });
        m_closeTimer->StartOnce(kTerminationStepMs);
        return;
    }
    if (m_closeTimer) m_closeTimer->Stop();
    if (!m_closePending) return;
    m_closePending = false;
    // On a termination request the recovery copies hold the changes; the close asks nothing.
    Close(m_closeForced);
}

void MainFrame::OfferRecoveredDocuments() {
    const wxString folder = RecoveryFolder();
    wxString setAside;
    const std::vector<RecoveryEntry> entries = ReadRecoveryList(folder, &setAside);
    if (!setAside.empty()) ShowMessageBox(setAside, wxOK | wxICON_WARNING, wxString(), wxString());
    if (entries.empty()) return;
    wxString names;
    for (const RecoveryEntry& entry : entries)
        names += "\n" + (entry.originalPath.empty() ? entry.documentName : entry.originalPath);
    const wxString message =
        _("Quillora was ended before the changes to these collections were saved:") + "\n" + names + "\n\n" +
        _("Open the recovered collections?");
    const int answer = ShowMessageBox(message, wxYES_NO | wxICON_QUESTION, wxString(), wxString());
    // No answer (the box was ended by another termination request): the copies stay for the
    // next start.
    if (answer != kMessageBoxYes && answer != kMessageBoxNo) return;
    std::vector<RecoveryEntry> done = entries;
    if (answer == kMessageBoxYes) {
        wxAuiNotebook* notebook = DocumentsNotebook();
        // A copy that cannot be opened is kept aside, not removed, and the user told where.
        wxString unreadable;
        for (const RecoveryEntry& entry : entries) {
            wxString why;
            if (!notebook) continue;
            if (!OpenCollection(entry.copyPath, &why)) {
                const wxString name = entry.originalPath.empty() ? entry.documentName : entry.originalPath;
                const wxString aside = SetAsideRecoveryCopy(entry);
                unreadable += "\n\n" + name + "\n" + UnreadableDocumentMessage(why) + "\n" +
                              (aside.empty() ? _("Its copy stays where it is, and the next start offers it again:") +
                                                   "\n" + entry.copyPath
                                             : _("Its copy was kept aside:") + "\n" + aside);
                if (aside.empty())
                    done.erase(std::remove_if(done.begin(), done.end(),
                                              [&](const RecoveryEntry& e) { return e.copyPath == entry.copyPath; }),
                               done.end());
                continue;
            }
            // The copy is no file of the user's: it leaves the recent files again.
            if (m_fileHistory && m_fileHistory->GetCount() > 0 && m_fileHistory->GetHistoryFile(0) == entry.copyPath)
                m_fileHistory->RemoveFileFromHistory(0);
            // The page stands for the document's own file (or none), with the changes unsaved.
            VmIconCollectionView* view = GetActiveCollectionView();
            if (!view) continue;
            view->SetFilePath(entry.originalPath);
            view->GetModel().SetFileStamp(DocumentFileStamp());
            view->SetDocumentName(entry.documentName.empty() ? wxFileName(entry.copyPath).GetFullName()
                                                             : entry.documentName);
            const int page = notebook->GetPageIndex(view);
            if (page != wxNOT_FOUND)
                notebook->SetPageToolTip(size_t(page),
                                         entry.originalPath.empty() ? view->GetDocumentName() : entry.originalPath);
            view->SetModified(true);
            UpdateDocumentTitle(notebook, view);
        }
        if (!unreadable.empty())
            ShowMessageBox(_("A recovered collection cannot be opened:") + unreadable, wxOK | wxICON_WARNING,
                           wxString(), wxString());
    }
    RemoveRecoveryCopies(folder, done);
}
