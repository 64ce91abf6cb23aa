// The update check of the main window: fetches the two version files of the update server while
// a wait window turns, decides what to download (asking the user unless an automatic check may
// install on its own) and posts the download command.
#include "MainFrame.h"
#include "Startup.h"
#include "UpdateCheck.h"
#include "UpdateState.h"

#include "controls/MessageBox.h"
#include "dialogs/UpdateCheckDialog.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/HttpTransfer.h"
#include "utilities/IconSetInfo.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>

namespace {

constexpr long kErrorOk = 0x200 | 0x4;  // error picture, OK
/// The longest a version file may take: both files, each tried twice, end well within the time
/// the wait window stays up.
constexpr long kVersionFileTimeoutMs = 20000;

bool gUpdateCheckRunning = false;

/// Marks the check as running for its life, bounds the text time limit, and keeps the failures
/// of an automatic check out of the error window (they reach the verbose log only).
class RunningCheck {
public:
    explicit RunningCheck(bool automatic) : m_timeout(gHttpTextTimeoutMs) {
        gUpdateCheckRunning = true;
        gHttpTextTimeoutMs = std::min(gHttpTextTimeoutMs, kVersionFileTimeoutMs);
        gWebRequestState.quietFailures = automatic;
    }
    ~RunningCheck() {
        gUpdateCheckRunning = false;
        gHttpTextTimeoutMs = m_timeout;
        gWebRequestState.quietFailures = false;
    }
    RunningCheck(const RunningCheck&) = delete;
    RunningCheck& operator=(const RunningCheck&) = delete;

private:
    long m_timeout;
};

wxString NoServerMessage(bool iconSetsFile) {
    return iconSetsFile ? _("Can't access icon sets information file on server. Please check your Internet connection "
                            "and try again.\nIf you access Internet via a Proxy server, please check settings in the "
                            "Preferences window (press F2).")
                        : _("Can't access application information file on server. Please check your Internet "
                            "connection and try again.\nIf you access Internet via a Proxy server, please check "
                            "settings in the Preferences window (press F2).");
}

}  // namespace

void MainFrame::BindUpdateCheckCommands() { BindCommand(cmd::kCheckForUpdates, &MainFrame::OnCheckForUpdates); }

void MainFrame::OnCheckForUpdates(wxCommandEvent&) {
    // One check at a time, and none while a download holds the one request record.
    if (gUpdateCheckRunning || gWebRequestState.activeDownload) return;
    const bool automatic = gAutoUpdateCheck;
    // The automatic check of the start comes after the start's own messages, never over one of
    // them or over another dialog: its wait window and its wait for the server would run inside
    // that dialog's loop, and the dialog would take no key until the check is over. The start-up
    // timer posts it again once they are answered; a check asked for meanwhile is the user's own.
    if (automatic && StartupWorkPending()) {
        gAutoUpdateCheckWaiting = true;
        gAutoUpdateCheck = false;
        return;
    }
    RunningCheck running(automatic);
    ResetUpdateState();

    // The window may be closed while the files are fetched (the event loop runs meanwhile): then
    // the check ends quietly.
    const wxWeakRef<wxWindow> self(this);
    const auto closing = [&] {
        return !self || self->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(self.get()));
    };
    auto wait = std::make_unique<UpdateCheckWaitScope>(this);
    const auto fail = [&](bool iconSetsFile) {
        wait.reset();
        if (closing()) return;
        if (!automatic) ShowMessageBox(NoServerMessage(iconSetsFile), kErrorOk, "", "", this);
        gAutoUpdateCheck = false;
    };

    const UpdateServerAddress server = ParseUpdateServer(UpdateServerInEffect());
    const wxString versionText =
        server.host.empty() ? wxString() : HttpGetText(server.host, kApplicationVersionPath, server.https);
    if (closing()) return;
    if (versionText.empty()) return fail(false);
    const ServerVersion version = ParseApplicationVersion(versionText);

    const wxString setsText = HttpGetText(server.host, kIconSetVersionsPath, server.https);
    if (closing()) return;
    if (setsText.empty()) return fail(true);
    IconSetUpdates sets = SelectIconSetUpdates(ParseIconSetVersions(setsText), IsIconSetOlderThan);
    gIconSetUpdateFolders = std::move(sets.folders);
    gIconSetUpdateArchives = std::move(sets.archives);
    gIconSetUpdateCount = int(gIconSetUpdateFolders.size());
    wait.reset();

    const UpdateDecision decision =
        DecideUpdates(automatic, gUpdateAutoApplication, gUpdateAutoStockIcons, version, gIconSetUpdateCount);
    switch (decision.action) {
        case UpdateAction::Download:
            gUpdateApplication = decision.application;
            gUpdateIconSets = decision.iconSets;
            break;
        case UpdateAction::Ask:
            if (ShowMessageBox(decision.text, decision.style, "", "", this) == kMessageBoxYes) {
                gUpdateApplication = decision.application;
                gUpdateIconSets = decision.iconSets;
            }
            break;
        case UpdateAction::UpToDate:
            ShowMessageBox(decision.text, decision.style, "", "", this);
            break;
        case UpdateAction::Nothing:
            break;
    }
    if (gUpdateApplication || gUpdateIconSets)
        wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, cmd::kDownloadUpdates));  // the mode stays known
    else
        gAutoUpdateCheck = false;
}
