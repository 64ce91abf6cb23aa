// The download command that follows an update check: icon-set archives installed and the tree
// rebuilt, or the update program downloaded, checked, started and the main window closed.
#include "MainFrame.h"

#include "App.h"
#include "Startup.h"
#include "UpdateDownload.h"
#include "UpdateState.h"
#include "controls/MessageBox.h"
#include "library/IconSetTree.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/HttpTransfer.h"

#include <wx/aui/auibook.h>
#include <wx/fileconf.h>
#include <wx/progdlg.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

/// The update run shown with the program's message box and the toolkit's progress window.
class WindowUpdateUi : public UpdateUi {
public:
    // Keeps the frame only as the progress dialog's parent and as the window that CloseMainWindow
    // closes; the dialog itself is created by each OpenProgress call.
    explicit WindowUpdateUi(MainFrame* frame) : m_frame(frame) {}

    int Message(const wxString& text, long style) override {
        return ShowMessageBox(text, style, wxString(), wxString());
    }
    void OpenProgress(const wxString& title, const wxString& message, int maximum) override {
        // A maximum of zero or less becomes 1, so the dialog always has a range. It blocks the
        // whole application, offers an abort button and hides itself once the value reaches the
        // maximum. A second open replaces and destroys the earlier dialog.
        m_progress = std::make_unique<wxProgressDialog>(title, message, std::max(1, maximum), m_frame,
                                                        wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
    }
    // With no dialog open the run goes on. Otherwise Update returns false once the user has
    // pressed abort, and that false tells the download to stop.
    bool MoveProgress(int value) override { return !m_progress || m_progress->Update(value); }
    void ResumeProgress() override {
        if (m_progress) m_progress->Resume();
    }
    // Resetting the pointer destroys the dialog, so a later MoveProgress call finds none and
    // returns true.
    void CloseProgress() override { m_progress.reset(); }
    bool DownloadWindows() override { return true; }
    void RebuildTree() override {
        // Pauses for one second, then rebuilds only when the global tree exists; with no tree the
        // call does nothing after the pause.
        wxMilliSleep(1000);
        if (gIconSetTree) BuildIconSetTree(gIconSetTree);
    }
    // Passing false makes this a close that can be vetoed, so the window's close handler may still
    // keep it open.
    void CloseMainWindow() override { m_frame->Close(false); }

private:
    MainFrame* m_frame;
    std::unique_ptr<wxProgressDialog> m_progress;
};

}  // namespace

void MainFrame::BindUpdateDownloadCommands() {
    BindCommand(cmd::kDownloadUpdates, &MainFrame::OnDownloadUpdates);
}

// Uses dynamic_cast, so pages that are not collection views are skipped. The first modified view
// ends the scan with true. With no notebook, or with no modified view, the result is false.
bool MainFrame::HasUnsavedCollections() {
    wxAuiNotebook* notebook = DocumentsNotebook();
    if (!notebook) return false;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        if (auto* view = dynamic_cast<VmIconCollectionView*>(notebook->GetPage(i)); view && view->IsModified())
            return true;
    return false;
}

void MainFrame::OnDownloadUpdates(wxCommandEvent&) {
    // Only a run started by hand does these checks. It returns silently when there is no notebook
    // and refuses with an error while any collection is unsaved. An automatic run skips both
    // checks.
    if (!gAutoUpdateCheck) {
        if (!DocumentsNotebook()) return;
        if (HasUnsavedCollections()) {
            ShowMessageBox(_("At least one document is unsaved.\nPlease save all your modified documents before updating."),
                           wxOK | wxICON_ERROR, wxString(), wxString());
            return;
        }
    }

    const UpdateServerAddress server = ParseUpdateServer(UpdateServerInEffect());
    UpdatePlan plan;
    plan.automatic = gAutoUpdateCheck;
    plan.iconSets = gUpdateIconSets;
    plan.application = gUpdateApplication;
    // A negative count becomes 0, and each list is cut to the shorter of the count and its own
    // size. For example, a count of 3 with two folders and four archives copies two folders and
    // three archives.
    const size_t n = size_t(std::max(0, gIconSetUpdateCount));
    plan.folders.assign(gIconSetUpdateFolders.begin(),
                        gIconSetUpdateFolders.begin() + std::min(n, gIconSetUpdateFolders.size()));
    plan.archives.assign(gIconSetUpdateArchives.begin(),
                         gIconSetUpdateArchives.begin() + std::min(n, gIconSetUpdateArchives.size()));
    plan.host = server.host;
    plan.stockRoot = gStockIconsRoot;
    plan.localDataFolder = gLocalDataFolder;
    plan.executablePath = gExecutablePath;
    plan.config = gConfig;

    WindowUpdateUi ui(this);
    // An automatic update stays silent: its failures reach the verbose log only.
    gWebRequestState.quietFailures = plan.automatic;
    // Archives and programs come over https only, whatever scheme the server address names.
    if (!plan.host.empty())
        RunUpdateDownload(plan, ui);
    else if (!plan.automatic)
        ShowMessageBox(_("Can't connect to server."), wxOK | wxICON_ERROR, wxString(), wxString());
    // Both globals are reset on every path that gets this far, so the quiet mode cannot leak into
    // later requests, and the next call counts as started by hand unless the flag is set again.
    gWebRequestState.quietFailures = false;
    gAutoUpdateCheck = false;
}
