#pragma once
// One running instance per user. The first instance holds a lock (wxSingleInstanceChecker) and
// serves a local socket; a second start connects to that socket, hands over its document with one
// execute request and ends. Both the lock and the socket live in a private folder (mode 0700)
// that only the user can enter, so no other user can reach the running instance.

#include <wx/string.h>

#include <functional>
#include <memory>

class wxSingleInstanceChecker;

namespace platform {

/// The service and topic of the exchange.
inline constexpr const char* kInstanceService = "quillora";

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
    /// Serves the socket (a stale socket left by a killed run is replaced). Requests reach the
    /// handler on the GUI thread, between two events. False when the socket cannot be served.
    bool Serve(InstanceRequestHandler handler);

private:
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
    struct ServerHolder;
    std::unique_ptr<ServerHolder> m_server;
};

/// The second start's side: connects to the running instance (retrying for up to waitMs while it
/// is still starting) and sends the document as UTF-8 text with its terminating zero byte. True
/// when the request was delivered and accepted.
bool SendToRunningInstance(const wxString& document, int waitMs = 3000);

}  // namespace platform
