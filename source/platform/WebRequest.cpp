/*
 * Fetches one URL per request on a worker thread through libcurl and reports its state to a
 * receiver as queued events. Create checks the URL and fills a Shared block that the request and
 * its worker both hold through a shared_ptr. Start optionally opens a new exclusive data file,
 * posts Active and launches Perform, which configures curl, receives the body through OnData and
 * watches cancellation through OnProgress. Perform then posts exactly one final state through
 * Post. Cancel, DetachReceiver and the destructor reach the worker only through the atomic cancel
 * flag, and the destructor joins the worker before touching the data file.
 */
#include "platform/WebRequest.h"

#include "platform/TempFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

wxDEFINE_EVENT(platform::EVT_WEB_REQUEST_STATE, platform::WebRequestEvent);

namespace platform {

// The fields above the atomics are set before Start and only read by the worker once the thread
// exists; the atomics are also read by the getters from other threads.
struct WebRequest::Shared {
    std::mutex receiverMutex;  // held while an event is queued, so a detached receiver gets none
    wxEvtHandler* receiver = nullptr;
    int id = wxID_ANY;
    std::string url;
    bool httpAllowed = false;
    WebTimeouts timeouts;
    int64_t maxBytes = kWebRequestDefaultMaxBytes;
    std::string folder;  // store the body in a file here when not empty
    std::string caFile;  // the only trusted authorities when not empty

    std::atomic<WebRequestStatus> state{WebRequestStatus::Idle};
    std::atomic<bool> cancel{false};
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> expected{-1};

    // Used by the worker only while it runs.
    std::string body;
    // The path of the file Start created; RemoveDataFile clears it, and the destructor deletes it
    // when the request ended Completed.
    std::string dataFile;
    FILE* file = nullptr;
    bool writeFailed = false;
    bool tooLarge = false;
    std::thread worker;
};

namespace {

std::once_flag gCurlInit;
std::mutex gCaFileMutex;
// Copied into each request by Create, so a later SetTrustedCaFile leaves requests already created
// unchanged.
std::string gCaFile;

// curl's write callback: returning fewer bytes than were offered makes curl end the transfer with
// an error.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<WebRequest::Shared*>(user);
    const size_t n = size * count;
    // Subtracting keeps received + n from overflowing. With maxBytes 100 and 90 received, a chunk
    // of 10 is kept and a chunk of 11 is refused, so nothing past the limit is ever stored.
    if (int64_t(n) > s->maxBytes - s->received) {
        s->tooLarge = true;
        return 0;  // ends the transfer
    }
    if (s->file) {
        if (std::fwrite(data, 1, n, s->file) != n) {
            s->writeFailed = true;
            return 0;
        }
    } else {
        s->body.append(data, n);
    }
    s->received += int64_t(n);
    return n;
}

// A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which is how Cancel reaches
// a running transfer at curl's next progress call.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* s = static_cast<WebRequest::Shared*>(user);
    if (total > 0) s->expected = int64_t(total);
    (void)now;
    return s->cancel ? 1 : 0;
}

// The state is stored before the lock, so GetState shows it even with no receiver. Queueing under
// receiverMutex means a DetachReceiver that has returned leaves no event still to come.
void Post(WebRequest::Shared& s, WebRequestStatus state, const wxString& error = wxString(), int status = 0) {
    s.state = state;
    std::lock_guard<std::mutex> lock(s.receiverMutex);
    if (!s.receiver) return;
    auto* event = new WebRequestEvent(EVT_WEB_REQUEST_STATE, s.id, state);
    if (state == WebRequestStatus::Completed)
        event->SetDetails(error, std::move(s.body), wxString::FromUTF8(s.dataFile), status);
    else
        event->SetDetails(error, std::string(), wxString(), status);
    event->SetTooLarge(s.tooLarge);
    wxQueueEvent(s.receiver, event);
}

// Does nothing when no file was opened, so every failure path may call it.
void RemoveDataFile(WebRequest::Shared& s) {
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!s.dataFile.empty()) ::unlink(s.dataFile.c_str());
    s.dataFile.clear();
}

void Perform(WebRequest::Shared& s) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        RemoveDataFile(s);
        Post(s, WebRequestStatus::Failed, "Out of memory");
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, s.url.c_str());
    // Plain http is allowed only when Create accepted a loopback http URL; redirects are https
    // only, so even a loopback request cannot be redirected to plain http.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, s.httpAllowed ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which a worker thread cannot rely on.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, s.timeouts.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, s.timeouts.totalMs);
    // A reply that announces more than the limit is refused before its body is read.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(s.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quillora");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, s.caFile.c_str());
        // Clearing the folder of authorities leaves the file as the only source of trust.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // The file is closed before the outcome is chosen, so a failure to write out buffered data
    // shows up as closeFailed.
    bool closeFailed = false;
    if (s.file) {
        closeFailed = std::fclose(s.file) != 0;
        s.file = nullptr;
    }
    // A cancel is reported only when curl stopped for it or finished anyway; any other error
    // during a cancel is reported as a failure.
    if (s.cancel && (result == CURLE_ABORTED_BY_CALLBACK || result == CURLE_OK)) {
        RemoveDataFile(s);
        Post(s, WebRequestStatus::Cancelled);
        return;
    }
    if (result == CURLE_FILESIZE_EXCEEDED) s.tooLarge = true;
    wxString error;
    if (s.tooLarge)
        error = wxString::Format("the reply is larger than the limit of %lld bytes", (long long)s.maxBytes);
    else if (result != CURLE_OK)
        error = wxString::FromUTF8(errorText[0] ? errorText : curl_easy_strerror(result));
    else if (status >= 400)
        error = wxString::Format("HTTP status %ld", status);
    else if (s.writeFailed || closeFailed)
        error = "Could not write the downloaded data";
    // A refusal by OnData makes curl report a write error, so curl's message is replaced by the
    // write failure, except when the refusal was for size.
    if (s.writeFailed && result != CURLE_OK && !s.tooLarge) error = "Could not write the downloaded data";
    if (!error.empty()) {
        RemoveDataFile(s);
        s.body.clear();
        Post(s, WebRequestStatus::Failed, error, int(status));
        return;
    }
    // Post moves the body into the event; the data file stays for the receiver to take away.
    Post(s, WebRequestStatus::Completed, wxString(), int(status));
}

}  // namespace

void SetTrustedCaFile(const wxString& path) {
    std::lock_guard<std::mutex> lock(gCaFileMutex);
    gCaFile = path.utf8_string();
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.x.y.z in dotted form
    unsigned a, b, c, d;
    char tail;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b < 256 &&
           c < 256 && d < 256;
}

// The URL is checked with curl's own parser, so the scheme and host judged here are the ones curl
// will use; any parse failure gives null.
std::unique_ptr<WebRequest> WebRequest::Create(wxEvtHandler* receiver, const wxString& url, int id) {
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::string text = url.utf8_string();
    CURLU* parsed = curl_url();
    if (!parsed) return nullptr;
    char* scheme = nullptr;
    char* host = nullptr;
    bool ok = curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
              curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    bool http = false;
    if (ok) {
        const std::string s = scheme;
        http = s == "http";
        ok = s == "https" || (http && IsLoopbackHost(host));
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    if (!ok) return nullptr;

    std::unique_ptr<WebRequest> request(new WebRequest());
    request->m_shared = std::make_shared<Shared>();
    request->m_shared->receiver = receiver;
    request->m_shared->id = id;
    request->m_shared->url = text;
    request->m_shared->httpAllowed = http;
    {
        std::lock_guard<std::mutex> lock(gCaFileMutex);
        request->m_shared->caFile = gCaFile;
    }
    return request;
}

// The worker is joined before dataFile is read; a Failed or Cancelled request has already removed
// its file in Perform.
WebRequest::~WebRequest() {
    if (!m_shared) return;
    m_shared->cancel = true;
    if (m_shared->worker.joinable()) m_shared->worker.join();
    // A data file no receiver moved away is of no use to anyone.
    if (m_shared->state == WebRequestStatus::Completed && !m_shared->dataFile.empty())
        ::unlink(m_shared->dataFile.c_str());
}

void WebRequest::StoreInFolder(const wxString& folder) {
    m_shared->folder = folder.utf8_string();
}

void WebRequest::SetTimeouts(const WebTimeouts& timeouts) {
    m_shared->timeouts = timeouts;
}

void WebRequest::SetMaxBytes(int64_t maxBytes) {
    // A limit of 0 or below becomes 1.
    m_shared->maxBytes = std::max<int64_t>(1, maxBytes);
}

// Only an Idle request starts, so a second Start returns false; when the data file cannot be made
// the state stays Idle.
bool WebRequest::Start() {
    Shared& s = *m_shared;
    if (s.state != WebRequestStatus::Idle) return false;
    if (!s.folder.empty()) {
        wxString created;
        const int fd = CreateExclusiveFile(wxString::FromUTF8(s.folder), ".download-", wxString(), created);
        if (fd < 0) return false;
        const std::string name = created.utf8_string();
        ::fchmod(fd, 0644);
        s.file = ::fdopen(fd, "wb");
        if (!s.file) {
            ::close(fd);
            ::unlink(name.c_str());
            return false;
        }
        s.dataFile = name;
    }
    Post(s, WebRequestStatus::Active);
    // The thread keeps its own copy of the shared block.
    std::shared_ptr<Shared> keep = m_shared;
    s.worker = std::thread([keep] { Perform(*keep); });
    return true;
}

// The receiver is cleared under the same mutex Post holds while queueing, before the transfer is
// asked to stop.
void WebRequest::DetachReceiver() {
    {
        std::lock_guard<std::mutex> lock(m_shared->receiverMutex);
        m_shared->receiver = nullptr;
    }
    m_shared->cancel = true;
}

void WebRequest::Cancel() {
    m_shared->cancel = true;
}

WebRequestStatus WebRequest::GetState() const {
    return m_shared->state;
}

int64_t WebRequest::GetBytesReceived() const {
    return m_shared->received;
}

int64_t WebRequest::GetBytesExpectedToReceive() const {
    return m_shared->expected;
}

}  // namespace platform
