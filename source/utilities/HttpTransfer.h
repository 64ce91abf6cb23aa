#pragma once
// Text fetches and file downloads from the update server. Both helpers start an asynchronous
// request whose state events go to the main window and run the event loop until the request has
// finished, so the interface stays responsive.

#include <cstdint>

#include <wx/event.h>
#include <wx/string.h>

class wxProgressDialog;

namespace platform {
class WebRequest;
class WebRequestEvent;
}  // namespace platform

/// The one web request in progress, shared by the helpers, the main window's request-state
/// handler and its timer.
struct WebRequestState {
    bool done = false;             ///< set by the state handler when the request has ended
    bool cancelRequested = false;  ///< set by the timer when the user pressed Cancel
    int32_t kind = 0;              ///< 1 text fetch, 2 file download
    int32_t outcome = 0;           ///< 0 success, 1 failed, 2 cancelled
    wxProgressDialog* progressDialog = nullptr;
    platform::WebRequest* activeDownload = nullptr;
    wxString responseText;
    wxString downloadTargetPath;
    bool downloadMoved = false;    ///< the handler moved this download's data file into place
    bool tooLarge = false;         ///< the last request failed because its reply passed the size limit
    /// Failures go to the log only at the verbose level (an automatic check stays silent).
    bool quietFailures = false;
};

extern WebRequestState gWebRequestState;

/// Connect and overall time limits (milliseconds) of text fetches and of downloads.
extern long gHttpConnectTimeoutMs;
extern long gHttpTextTimeoutMs;
extern long gHttpDownloadTimeoutMs;

/// The largest reply accepted, in bytes: text fetches (1 MiB) and file downloads (256 MiB). A
/// longer reply is abandoned as soon as it passes the limit (or announces a longer body).
extern int64_t gHttpTextMaxBytes;
extern int64_t gHttpDownloadMaxBytes;

/// The window that receives the state events of requests (the main window); null = none.
void SetWebRequestReceiver(wxEvtHandler* receiver);
wxEvtHandler* GetWebRequestReceiver();

/// Asks whether a running download should really be cancelled; true = yes. Replaceable (tests).
extern bool (*gConfirmDownloadCancel)();

/// The main window's handling of a request's state event: on completion stores the body
/// (text fetch) or moves the data file to the download target (download, replacing a file
/// there); on failure logs "Web Request failed: %s" and empties the response text; on completion,
/// failure or cancellation sets the done flag.
void HandleWebRequestStateEvent(platform::WebRequestEvent& event);

/// The main window timer's share: while a download with a progress dialog runs, shows its progress
/// and notes when the user asked to cancel.
void UpdateDownloadProgress();

/// The body of GET https://host+path (http only to this machine's loopback address when `useHttps`
/// is false); empty on failure (outcome 1). Two attempts over the same scheme, one when the reply
/// is larger than gHttpTextMaxBytes (tooLarge is then set).
wxString HttpGetText(const wxString& host, const wxString& path, bool useHttps);

/// Downloads https://host+path into `targetPath` through a temporary file beside it that replaces
/// the target only when the transfer completed. Shows a progress dialog with a cancel button when
/// `progressTitle` is not empty. True only when this download put the file in place; outcome 0
/// success, 1 failed, 2 cancelled (the downloaded file is then removed again). A reply larger than
/// gHttpDownloadMaxBytes is stopped at the limit and not tried again (tooLarge is then set).
bool DownloadFile(const wxString& host, const wxString& path, const wxString& targetPath,
                  const wxString& progressTitle, const wxString& progressMessage, bool useHttps);
