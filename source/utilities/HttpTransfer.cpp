#include "utilities/HttpTransfer.h"

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "platform/WebRequest.h"

WebRequestState gWebRequestState;

long gHttpConnectTimeoutMs = 15000;
long gHttpTextTimeoutMs = 60000;
long gHttpDownloadTimeoutMs = 30 * 60 * 1000;
int64_t gHttpTextMaxBytes = int64_t(1) << 20;
int64_t gHttpDownloadMaxBytes = int64_t(256) << 20;

namespace {

wxEvtHandler* gReceiver = nullptr;
// Id of the request whose events count; events of an earlier request that arrive late are ignored.
int gCurrentRequestId = 0;
int gLastRequestId = 0;
// The request a helper waits for; it loses its receiver when the receiver changes meanwhile.
platform::WebRequest* gWaitedRequest = nullptr;

void RunEventLoopOnce();

/// The receiving window is closed and waits for its deletion: nobody waits for its requests.
bool ReceiverGoing() {
    wxAppConsole* const app = wxAppConsole::GetInstance();  // a console app in headless runs
    return !gReceiver || (app && app->IsScheduledForDestruction(gReceiver));
}

/// Runs the event loop until the request in `gWaitedRequest` has ended, or until its receiver is
/// closed (the request is then detached and the wait ends as a failure).
void EndWaitIfReceiverGoes() {
    if (gWebRequestState.done || !gWaitedRequest || !ReceiverGoing()) return;
    gWaitedRequest->DetachReceiver();
    gWebRequestState.responseText.clear();
    gWebRequestState.done = true;
}

void WaitForRequest() {
    while (!gWebRequestState.done) {
        RunEventLoopOnce();
        EndWaitIfReceiverGoes();
    }
}

/// "Web Request failed: <why>" as an error, or only at the verbose level when failures are quiet.
void LogFailure(const wxString& why) {
    if (gWebRequestState.quietFailures)
        wxLogVerbose("Web Request failed: %s", why);
    else
        wxLogError("Web Request failed: %s", why);
}

bool AskCancelDownload() {
    return wxMessageBox(_("Do you really want to cancel download?"), wxString(), wxYES_NO | wxICON_WARNING) == wxYES;
}

/// Runs pending events once, the toolkit's event loop when there is one, and gives the worker a
/// moment without spinning.
void RunEventLoopOnce() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    else if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->ProcessPendingEvents();
    if (!gWebRequestState.done) wxMilliSleep(5);
}

wxString MakeUrl(const wxString& host, const wxString& path, bool useHttps) {
    return (useHttps ? "https://" : "http://") + host + path;
}

std::unique_ptr<platform::WebRequest> NewRequest(const wxString& url, long totalMs, int64_t maxBytes) {
    gCurrentRequestId = ++gLastRequestId;
    if (gLastRequestId > 1000000000) gLastRequestId = 0;
    gWebRequestState.tooLarge = false;
    std::unique_ptr<platform::WebRequest> request = platform::WebRequest::Create(gReceiver, url, gCurrentRequestId);
    if (request) {
        request->SetTimeouts({gHttpConnectTimeoutMs, totalMs});
        request->SetMaxBytes(maxBytes);
    }
    return request;
}

}  // namespace

bool (*gConfirmDownloadCancel)() = AskCancelDownload;

void SetWebRequestReceiver(wxEvtHandler* receiver) {
    if (gWaitedRequest && receiver != gReceiver) {
        // The window that was to hear of the request goes: the waiting helper ends as failed.
        gWaitedRequest->DetachReceiver();
        gWebRequestState.responseText.clear();
        gWebRequestState.done = true;
    }
    gReceiver = receiver;
}

wxEvtHandler* GetWebRequestReceiver() {
    return gReceiver;
}

void HandleWebRequestStateEvent(platform::WebRequestEvent& event) {
    using platform::WebRequestStatus;
    if (event.GetId() != gCurrentRequestId || gCurrentRequestId == 0) {
        // A late event of a request the helpers gave up on: its data file is removed with it.
        if (event.GetState() == WebRequestStatus::Completed && !event.GetDataFile().empty())
            wxRemoveFile(event.GetDataFile());
        return;
    }
    WebRequestState& state = gWebRequestState;
    switch (event.GetState()) {
        case WebRequestStatus::Completed:
            if (state.kind == 1) {
                state.responseText = wxString::FromUTF8(event.GetResponseBody());
                if (state.responseText.empty() && !event.GetResponseBody().empty())
                    state.responseText = wxString::From8BitData(event.GetResponseBody().data(),
                                                                event.GetResponseBody().size());
            } else if (state.kind == 2) {
                wxLogNull quiet;
                state.downloadMoved = !event.GetDataFile().empty() &&
                                      wxRenameFile(event.GetDataFile(), state.downloadTargetPath, true);
                if (!state.downloadMoved) {
                    wxRemoveFile(event.GetDataFile());
                    wxLogError("Web Request failed: %s", "the downloaded file could not be moved into place");
                }
            }
            break;
        case WebRequestStatus::Unauthorized:
            // No credentials are ever sent: a server or proxy that asks for them ends the request.
            LogFailure("the server asks for credentials");
            state.responseText.clear();
            break;
        case WebRequestStatus::Failed:
            state.tooLarge = event.IsTooLarge();
            LogFailure(event.GetErrorDescription());
            state.responseText.clear();
            break;
        case WebRequestStatus::Cancelled:
            break;
        default:
            return;
    }
    state.done = true;
}

void UpdateDownloadProgress() {
    WebRequestState& state = gWebRequestState;
    if (!state.activeDownload || !state.progressDialog) return;
    const int64_t expected = state.activeDownload->GetBytesExpectedToReceive();
    const int64_t received = state.activeDownload->GetBytesReceived();
    // A server that announces no length gets a moving bar instead of a percentage.
    bool goOn = true;
    if (expected > 0)
        goOn = state.progressDialog->Update(int(std::clamp<int64_t>(received * 100 / expected, 0, 100)), wxString());
    else
        goOn = state.progressDialog->Pulse(wxString());
    if (!goOn) state.cancelRequested = true;
}

wxString HttpGetText(const wxString& host, const wxString& path, bool useHttps) {
    WebRequestState& state = gWebRequestState;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (ReceiverGoing()) break;  // no one would hear of the request
        state.done = false;
        state.kind = 1;
        state.responseText.clear();
        std::unique_ptr<platform::WebRequest> request = NewRequest(MakeUrl(host, path, useHttps), gHttpTextTimeoutMs, gHttpTextMaxBytes);
        if (!request || !request->Start()) {
            if (!request) LogFailure("address not allowed");
            gCurrentRequestId = 0;
            if (attempt == 2) {
                state.outcome = 1;
                return wxString();
            }
            continue;
        }
        gWaitedRequest = request.get();
        WaitForRequest();
        gWaitedRequest = nullptr;
        request.reset();
        gCurrentRequestId = 0;
        if (!state.responseText.empty() || attempt == 2 || state.tooLarge) {
            state.outcome = state.responseText.empty() ? 1 : 0;
            return state.responseText;
        }
    }
    state.outcome = 1;
    return wxString();
}

bool DownloadFile(const wxString& host, const wxString& path, const wxString& targetPath,
                  const wxString& progressTitle, const wxString& progressMessage, bool useHttps) {
    WebRequestState& state = gWebRequestState;
    const wxFileName target(targetPath);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (ReceiverGoing()) {
            state.outcome = 1;
            return false;
        }
        state.done = false;
        state.kind = 2;
        state.downloadTargetPath = targetPath;
        state.downloadMoved = false;
        std::unique_ptr<platform::WebRequest> request =
            NewRequest(MakeUrl(host, path, useHttps), gHttpDownloadTimeoutMs, gHttpDownloadMaxBytes);
        if (request) request->StoreInFolder(target.GetPath().empty() ? wxString(".") : target.GetPath());
        if (!request || !request->Start()) {
            wxLogError("Web Request failed: %s", request ? "no temporary file beside the target"
                                                         : "address not allowed");
            gCurrentRequestId = 0;
            if (attempt == 2) {
                state.outcome = 1;
                return false;
            }
            continue;
        }
        state.activeDownload = request.get();
        gWaitedRequest = request.get();
        if (!progressTitle.empty()) {
            wxWindow* parent = dynamic_cast<wxWindow*>(gReceiver);
            state.progressDialog = new wxProgressDialog(progressTitle, progressMessage, 100, parent,
                                                        wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
        }
        state.cancelRequested = false;

        bool cancelled = false;
        while (!state.done) {
            if (state.cancelRequested) {
                const bool yes = gConfirmDownloadCancel && gConfirmDownloadCancel();
                state.cancelRequested = false;
                if (yes) {
                    state.outcome = 2;
                    cancelled = true;
                    break;
                }
                if (state.progressDialog) state.progressDialog->Resume();
            }
            RunEventLoopOnce();
            EndWaitIfReceiverGoes();
        }

        state.activeDownload = nullptr;
        gWaitedRequest = nullptr;
        if (state.progressDialog) {
            state.progressDialog->Destroy();
            state.progressDialog = nullptr;
        }
        request->Cancel();
        request.reset();  // waits for the worker; an untaken data file is removed
        gCurrentRequestId = 0;

        if (cancelled) {
            // Only a file this download put in place is removed; an older file stays.
            if (state.downloadMoved && wxFileExists(targetPath)) wxRemoveFile(targetPath);
            state.downloadMoved = false;
            return false;
        }
        if (state.downloadMoved && wxFileExists(targetPath)) {
            state.outcome = 0;
            return true;
        }
        if (attempt == 2 || state.tooLarge) {
            state.outcome = 1;
            return false;
        }
    }
    return false;
}
