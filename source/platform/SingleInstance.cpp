#include "SingleInstance.h"

#include "Paths.h"

#include "Folders.h"

#include <wx/dialog.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include <glib-unix.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

/// The socket address of a path; false when the path does not fit.
bool SocketAddress(const wxString& path, sockaddr_un& address) {
    const wxCharBuffer name = path.fn_str();
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (!name || std::strlen(name) >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, name);
    return true;
}

/// One connected client: what it sent so far, and the sources that watch it.
struct Client {
    int fd = -1;
    guint ioSource = 0;
    guint timeoutSource = 0;
    std::string data;
    void* server = nullptr;  ///< the SingleInstance::ServerHolder that serves it
};

}  // namespace

struct SingleInstance::ServerHolder {
    int fd = -1;
    guint source = 0;
    wxString path;
    InstanceRequestHandler handler;
    std::list<std::unique_ptr<Client>> clients;  ///< oldest first

    ~ServerHolder() {
        while (!clients.empty()) Drop(clients.front().get());
        if (source) g_source_remove(source);
        if (fd >= 0) ::close(fd);
        // Nothing stale stays behind.
        if (!path.empty()) ::unlink(path.fn_str());
    }

    /// Ends a client: its sources (also from inside their own calls), its socket and its record.
    void Drop(Client* client) {
        if (client->ioSource) g_source_remove(client->ioSource);
        if (client->timeoutSource) g_source_remove(client->timeoutSource);
        ::close(client->fd);
        clients.remove_if([client](const std::unique_ptr<Client>& c) { return c.get() == client; });
    }

    /// Answers a client with one byte (never waiting for it to read) and ends it. False when the
    /// answer could not be delivered: the client is gone.
    bool Answer(Client* client, char answer) {
        const ssize_t sent = ::send(client->fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        Drop(client);
        return sent == 1;
    }

    static gboolean OnAccept(gint, GIOCondition, gpointer data) {
        auto* self = static_cast<ServerHolder*>(data);
        for (;;) {
            const int fd = ::accept4(self->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) break;
            // The folder keeps other users out; the peer's own credentials are checked as well.
            ucred peer{};
            socklen_t length = sizeof peer;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
                ::close(fd);
                continue;
            }
            if (self->clients.size() >= kMaxInstanceClients) self->Drop(self->clients.front().get());
            auto client = std::make_unique<Client>();
            client->fd = fd;
            client->server = self;
            client->ioSource =
                g_unix_fd_add(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), &OnClientData, client.get());
            client->timeoutSource = g_timeout_add(kInstanceClientTimeoutMs, &OnClientTimeout, client.get());
            self->clients.push_back(std::move(client));
        }
        return G_SOURCE_CONTINUE;
    }

    static gboolean OnClientTimeout(gpointer data) {
        auto* client = static_cast<Client*>(data);
        static_cast<ServerHolder*>(client->server)->Drop(client);
        return G_SOURCE_REMOVE;
    }

    static gboolean OnClientData(gint, GIOCondition, gpointer data) {
        auto* client = static_cast<Client*>(data);
        auto* self = static_cast<ServerHolder*>(client->server);
        // What is there now, never past the cap: the loop goes on between two reads.
        char buffer[16384];
        const size_t room = kMaxInstanceRequestBytes - client->data.size();
        const ssize_t got = ::recv(client->fd, buffer, std::min(sizeof buffer, room), MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return G_SOURCE_CONTINUE;
        if (got <= 0) {
            // Closed or failed before the request was complete.
            self->Drop(client);
            return G_SOURCE_REMOVE;
        }
        const size_t start = client->data.size();
        client->data.append(buffer, size_t(got));
        const size_t end = client->data.find('\0', start);
        if (end == std::string::npos) {
            if (client->data.size() < kMaxInstanceRequestBytes) return G_SOURCE_CONTINUE;
            self->Answer(client, '0');  // too long to be a document path
            return G_SOURCE_REMOVE;
        }
        const std::string text = client->data.substr(0, end);
        const wxString document = wxString::FromUTF8(text.data(), text.size());
        // A request is empty (raise the window) or an absolute path in valid UTF-8; anything else
        // is no request of a second start. A file name may hold any character but the zero byte
        // (line breaks and tabs too), and the path only ever reaches the file functions. A request
        // behind a modal dialog is refused.
        const bool plausible = text.empty() || (text[0] == '/' && !document.empty());
        const bool busy = self->handler && plausible && IsModalDialogShown();
        const bool accepted = self->handler && plausible && !busy;
        const InstanceRequestHandler handler = accepted ? self->handler : InstanceRequestHandler();
        // A client that no longer waits for its answer has told its user that nothing was opened
        // (it gave up, for instance while this program was stopped): its request is dropped.
        const bool delivered = self->Answer(client, accepted ? '1' : busy ? 'b' : '0');
        // The client is gone; the handler may show a message box and run a loop of its own.
        if (handler && delivered) handler(document);
        return G_SOURCE_REMOVE;
    }
};

wxString InstanceFolder() {
    wxString folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && wxDirExists(wxString::FromUTF8(runtime)))
        folder = wxString::FromUTF8(runtime) + "/quillora/";
    else
        folder = UserDataFolder() + "run/";
    return MakePrivateFolder(folder) ? folder : wxString();
}

wxString InstanceSocketPath() {
    const wxString folder = InstanceFolder();
    return folder.empty() ? wxString() : folder + kInstanceService;
}

bool IsModalDialogShown() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal()) return true;
    }
    return false;
}

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    // The lock goes first, then the server.
    m_checker.reset();
    m_server.reset();
}

bool SingleInstance::Create(const wxString& name) {
    const wxString folder = InstanceFolder();
    if (folder.empty()) return false;
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (!m_checker->Create(name, folder)) {
        m_checker.reset();
        return false;
    }
    return true;
}

bool SingleInstance::IsAnotherRunning() const { return m_checker && m_checker->IsAnotherRunning(); }

bool SingleInstance::Serve(InstanceRequestHandler handler) {
    const wxString path = InstanceSocketPath();
    if (path.empty()) return false;
    sockaddr_un address;
    if (!SocketAddress(path, address)) return false;
    // A socket file that exists was left by a run that ended without cleaning up: remove it
    // (never a folder or anything that is not ours). The holder of the lock normally gets here;
    // a start that could not make the lock comes here too, and must not take the socket of an
    // instance that still serves it: only a socket that refuses connections is stale.
    struct stat info {};
    if (::lstat(path.fn_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) return false;
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (probe < 0) return false;
        const bool live = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
                          errno == EAGAIN;  // served, its queue full for the moment
        ::close(probe);
        if (live) return false;
        ::unlink(path.fn_str());
    }
    auto holder = std::make_unique<ServerHolder>();
    holder->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (holder->fd < 0) return false;
    if (::bind(holder->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    holder->path = path;
    if (::chmod(path.fn_str(), 0600) != 0 || ::listen(holder->fd, 16) != 0) return false;
    holder->handler = std::move(handler);
    holder->source = g_unix_fd_add(holder->fd, G_IO_IN, &ServerHolder::OnAccept, holder.get());
    m_server = std::move(holder);
    return true;
}

InstanceReply SendToRunningInstance(const wxString& document, int waitMs, int* error) {
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    const wxString path = InstanceSocketPath();
    sockaddr_un address;
    if (path.empty() || !SocketAddress(path, address)) {
        failure = path.empty() ? EACCES : ENAMETOOLONG;
        return InstanceReply::NotReached;
    }
    const wxScopedCharBuffer text = document.utf8_str();
    const size_t size = text.length() + 1;  // with its zero byte
    if (size > kMaxInstanceRequestBytes) return InstanceReply::TooLong;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            failure = errno;
            return InstanceReply::Failed;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        failure = errno;
        ::close(fd);
        // The first instance is still starting (no socket yet, or a killed run's socket that
        // nobody serves until it replaces it).
        if (std::chrono::steady_clock::now() >= deadline) return InstanceReply::NotReached;
        wxMilliSleep(100);
    }
    failure = 0;
    // The server answers once its loop gets to the request; a limit, never for ever.
    timeval limit{kInstanceAnswerWaitMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::send(fd, text.data() + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const int sendError = n < 0 ? errno : 0;
        ::close(fd);
        if (sendError == EAGAIN || sendError == EWOULDBLOCK) return InstanceReply::NoAnswer;
        failure = sendError;
        return InstanceReply::Failed;
    }
    char answer = 0;
    ssize_t got;
    do got = ::recv(fd, &answer, 1, 0);
    while (got < 0 && errno == EINTR);
    const int receiveError = got < 0 ? errno : 0;
    ::close(fd);
    if (got < 0 && (receiveError == EAGAIN || receiveError == EWOULDBLOCK)) return InstanceReply::NoAnswer;
    if (got != 1) {
        failure = receiveError;  // 0: the running instance hung up without an answer
        return InstanceReply::Failed;
    }
    return answer == '1' ? InstanceReply::Accepted : answer == 'b' ? InstanceReply::Busy : InstanceReply::Refused;
}

}  // namespace platform
