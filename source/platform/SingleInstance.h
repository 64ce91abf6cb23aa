#pragma once
// One running instance per user. The first instance holds a lock (wxSingleInstanceChecker) and
// serves a local stream socket; a second start connects to that socket, sends its document path
// as UTF-8 text ended by a zero byte, reads a one-byte answer ('1' accepted, '0' refused, 'b'
// refused because a modal dialog is shown) and ends. A request whose answer cannot be delivered
// (the second start gave up waiting and told its user so) is dropped. Both the lock and the socket live in a
// private folder (mode 0700) that only the user can enter, and the server also refuses peers of
// another user, so no other user can reach the running instance. The server reads without
// blocking from the GUI thread's loop: requests are capped in size, slow clients are dropped after
// a short time, and only a few are served at once.

#include <wx/string.h>

#include <functional>
#include <memory>

class wxSingleInstanceChecker;

namespace platform {

/// The name of the socket in the instance folder.
inline constexpr const char* kInstanceService = "quillora";

/// The longest request the first instance reads, its zero byte included; a longer one is refused
/// as soon as this much has arrived.
inline constexpr size_t kMaxInstanceRequestBytes = 256 * 1024;
/// How long the first instance waits for a client's whole request before dropping it.
inline constexpr int kInstanceClientTimeoutMs = 2000;
/// How many clients are served at once; a further one replaces the one waiting longest.
inline constexpr size_t kMaxInstanceClients = 8;
/// How long a second start waits for the running instance's answer. The running instance answers
/// from its loop, which its own work or a loaded machine may hold back for seconds: a start that
/// gave up sooner ended as if it had handed over a document the running instance took only later,
/// or never (when it was closed meanwhile).
inline constexpr int kInstanceAnswerWaitMs = 30000;

/// The private folder of the instance lock and socket: $XDG_RUNTIME_DIR/quillora/ when that
/// variable names an absolute folder, else the user data folder + "run/". Created with mode 0700;
/// an existing folder must be a real folder (not a link) owned by the user and is narrowed to 0700.
/// Ends with '/'; empty when no such folder can be had.
wxString InstanceFolder();

/// The socket path the first instance serves: InstanceFolder() + "quillora"; empty without a folder.
wxString InstanceSocketPath();

/// What the first instance does with a request: the text is the document path (may be empty).
using InstanceRequestHandler = std::function<void(const wxString& document)>;

/// True when a modal dialog of this program is shown: connections are refused meanwhile.
bool IsModalDialogShown();

/// The instance lock and, for the first instance, the server.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Takes the instance name ("quillora-<login>"). False when the lock cannot be made (then the
    /// program runs as if it were the first instance).
    bool Create(const wxString& name);
    /// True when another live process holds the name.
    bool IsAnotherRunning() const;
    /// Serves the socket (a stale socket left by a killed run, one that refuses connections, is
    /// replaced; one another instance still serves is left alone). Requests reach the
    /// handler on the GUI thread from its event loop (GLib's default context). Only an empty
    /// request or an absolute UTF-8 path reaches it (any character but the zero byte, so also a
    /// name with a line break or a tab); a request that arrives while a modal dialog is shown is
    /// refused. False when the socket cannot be served.
    bool Serve(InstanceRequestHandler handler);

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    struct ServerHolder;
    std::unique_ptr<ServerHolder> m_server;
};

/// How the running instance answered a second start.
enum class InstanceReply {
    Accepted,
    Busy,        ///< refused: a modal dialog of the running instance waits for an answer
    Refused,     ///< refused by the running instance (a request it does not take)
    TooLong,     ///< not sent: the document path is longer than the running instance reads
    NotReached,  ///< no connection within the wait (error: the last connect's errno)
    NoAnswer,    ///< connected, but no answer within the time limit
    Failed,      ///< the exchange broke off (error: its errno, 0 when the instance hung up)
};

/// The second start's side: connects to the running instance (retrying for up to waitMs while it
/// is still starting) and sends the document as UTF-8 text with its terminating zero byte. For
/// NotReached and Failed, *error (when given) receives the system's error number.
InstanceReply SendToRunningInstance(const wxString& document, int waitMs = 3000, int* error = nullptr);

}  // namespace platform
