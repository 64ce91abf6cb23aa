// Deferred start-up work of the main window: the start-up command and the one-time work of the
// timer (opening the documents named on the command line).
#include "MainFrame.h"
#include "Startup.h"

#include "App.h"
#include "CommandLine.h"
#include "controls/MessageBox.h"
#include "utilities/CommandIds.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <wx/evtloop.h>
#include <wx/filefn.h>

bool gAutoUpdateCheck = false;
bool gWhatsNewAfterUpdate = false;
bool gOpenStartupDocuments = false;
bool gStartupTimerBusy = false;
bool gAutoUpdateCheckWaiting = false;

void MainFrame::BindStartupCommands() { BindCommand(cmd::kStartupCommand, &MainFrame::OnStartupCommand); }

void MainFrame::OnStartupCommand(wxCommandEvent&) {
    const wxString update = gUserDataFolder + "whatsnewupdate.html";
    if (FileExists(update)) {
        const wxString current = gUserDataFolder + "whatsnew.html";
        if (FileExists(current)) wxRemoveFile(current);
        wxRenameFile(update, current);
        gWhatsNewAfterUpdate = true;
        wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, cmd::kWhatsNew));
    } else {
        gAutoUpdateCheck = true;
        wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, cmd::kCheckForUpdates));
    }
}

bool StartupWorkPending() {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return gStartupTimerBusy || !gSettingsProblem.empty() || gOpenStartupDocuments || (active && !active->IsMain());
}

void MainFrame::StartupTimerTick() {
    if (gStartupTimerBusy) return;
    // Not from inside a yield (an update check waits for its server so): a message box whose loop
    // runs inside it takes no key, and the waiting code cannot go on until it is answered. The
    // next tick after the wait comes.
    if (const wxEventLoopBase* active = wxEventLoopBase::GetActive(); active && active->IsYielding()) return;
    // What was done to a damaged settings file is said once, before anything else; so is, later,
    // that the settings were not saved.
    if (!gSettingsProblem.empty()) {
        gStartupTimerBusy = true;
        const wxString problem = gSettingsProblem;
        gSettingsProblem.clear();
        ShowMessageBox(problem, wxOK | wxICON_WARNING, "", "", this);
        gStartupTimerBusy = false;
    }
    if (gOpenStartupDocuments) {
        gStartupTimerBusy = true;
        gOpenStartupDocuments = false;
        const std::vector<wxString> documents = std::move(gStartupDocuments);
        gStartupDocuments.clear();
        int opened = 0;
        for (const wxString& document : documents) {
            wxString why;
            if (OpenCollection(document, &why))
                ++opened;
            else
                ShowMessageBox(UnreadableDocumentMessage(why) + "\n" + document, wxOK | wxICON_ERROR, "", "", this);
        }
        const std::vector<wxString> unreadable = std::move(gUnreadableArguments);
        gUnreadableArguments.clear();
        for (const wxString& shown : unreadable)
            ShowMessageBox(CommandLine::UnreadableArgumentMessage(shown), wxOK | wxICON_ERROR, "", "", this);
        if (opened == 0) NewCollection();
        gStartupTimerBusy = false;
    }
    // Once the documents of the command line are open: the unsaved work of a run that was ended.
    if (!m_recoveryOffered && !m_terminating && !m_closePending) {
        m_recoveryOffered = true;
        gStartupTimerBusy = true;
        OfferRecoveredDocuments();
        gStartupTimerBusy = false;
    }
    // The start's messages are answered: the automatic update check that waited for them runs now.
    if (gAutoUpdateCheckWaiting && !m_terminating && !m_closePending && !StartupWorkPending()) {
        gAutoUpdateCheckWaiting = false;
        gAutoUpdateCheck = true;
        wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, cmd::kCheckForUpdates));
    }
}
