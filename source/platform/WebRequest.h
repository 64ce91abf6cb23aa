#pragma once
// Asynchronous HTTP requests over libcurl: one worker thread per request, state events delivered
// to a receiver on the GUI thread (the toolkit's event queue), like the toolkit's own web requests.

#include <cstdint>
#include <memory>
#include <string>

#include <wx/event.h>
#include <wx/string.h>

namespace platform {

/// The states a request passes through; events are sent for Active and the three final states.
enum class WebRequestStatus { Idle, Unauthorized, Active, Completed, Failed, Cancelled };

/// A state change of a request, delivered to the request's receiver on the GUI thread.
class WebRequestEvent : public wxEvent {
public:
    WebRequestEvent(wxEventType type = wxEVT_NULL, int id = wxID_ANY, WebRequestStatus state = WebRequestStatus::Idle)
        : wxEvent(id, type), m_state(state) {}
    wxEvent* Clone() const override { return new WebRequestEvent(*this); }

    WebRequestStatus GetState() const { return m_state; }
    /// Why the request failed (curl's message or the HTTP status), empty otherwise.
    const wxString& GetErrorDescription() const { return m_error; }
    /// The response body of a completed request kept in memory.
    const std::string& GetResponseBody() const { return m_body; }
    /// The file holding the body of a completed request stored in a file (empty otherwise).
    const wxString& GetDataFile() const { return m_dataFile; }
    /// The HTTP status code (0 when no response arrived).
    int GetStatusCode() const { return m_status; }
    /// True when the request failed because the reply was larger than its limit.
    bool IsTooLarge() const { return m_tooLarge; }

    // Filled by the request.
    void SetDetails(const wxString& error, std::string body, const wxString& dataFile, int status) {
        m_error = error;
        m_body = std::move(body);
        m_dataFile = dataFile;
        m_status = status;
    }
    void SetTooLarge(bool tooLarge) { m_tooLarge = tooLarge; }

private:
    WebRequestStatus m_state;
    wxString m_error;
    std::string m_body;
    wxString m_dataFile;
    int m_status = 0;
    bool m_tooLarge = false;
};

wxDECLARE_EVENT(EVT_WEB_REQUEST_STATE, WebRequestEvent);

/// Connect and overall time limits of a request, in milliseconds (0 = no overall limit).
struct WebTimeouts {
    long connectMs = 15000;
    long totalMs = 60000;
};

/// The largest reply a request accepts unless SetMaxBytes says otherwise (256 MiB).
inline constexpr int64_t kWebRequestDefaultMaxBytes = int64_t(256) << 20;

/// One HTTP GET. Create it, optionally ask for the body in a file, Start it; the receiver gets
/// EVT_WEB_REQUEST_STATE events for Active, then exactly one of Completed, Failed, Cancelled.
/// HTTP status 400 and above is a failure. Destroying the request cancels it and waits for its
/// worker; a data file that nobody took is deleted then.
class WebRequest {
public:
    /// A request of the URL, or null when the URL is not allowed: https anywhere, http only to the
    /// loopback addresses (127.0.0.0/8, ::1, localhost). Redirects are followed over https only.
    static std::unique_ptr<WebRequest> Create(wxEvtHandler* receiver, const wxString& url, int id = wxID_ANY);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Stores the body in a new file with a temporary name in `folder` instead of in memory; the
    /// file is removed again when the request fails or is cancelled.
    void StoreInFolder(const wxString& folder);
    void SetTimeouts(const WebTimeouts& timeouts);
    /// The largest body accepted, in bytes (at least 1). A reply that announces a longer body, or
    /// whose body grows past it, is abandoned at once and the request fails as too large.
    void SetMaxBytes(int64_t maxBytes);
    /// Starts the transfer on a worker thread; false when it could not be started.
    bool Start();
    /// Asks the transfer to stop; the Cancelled event follows.
    void Cancel();
    /// Sends no further events (the receiver is going away) and stops the transfer.
    void DetachReceiver();

    WebRequestStatus GetState() const;
    int64_t GetBytesReceived() const;
    /// The length the server announced, -1 when unknown.
    int64_t GetBytesExpectedToReceive() const;

    struct Shared;

private:
    WebRequest() = default;
    std::shared_ptr<Shared> m_shared;
};

/// Trusts only the certificate authorities of this PEM file, instead of the system's store, in the
/// requests created from now on; empty = the system's store again. Only tests set it (to trust
/// the certificate of a local test server); the program always verifies against the system.
void SetTrustedCaFile(const wxString& path);

/// True for the host part of a URL that names this machine's loopback interface.
bool IsLoopbackHost(const std::string& host);

}  // namespace platform
