#include "SingleInstance.h"

#include "Folders.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

InstanceRequestHandler gRequestHandler;

/// A private folder: made 0700 when missing; an existing one must be a folder (not a link) owned
/// by the user, and is narrowed to 0700.
bool EnsurePrivateFolder(const wxString& path) {
    const wxCharBuffer name = path.fn_str();
    if (::mkdir(name, 0700) != 0 && errno != EEXIST) {
        // A missing parent (e.g. a fresh data folder): make the parents, then the folder itself.
        if (!wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL)) return false;
    }
    struct stat info {};
    if (::lstat(name, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
    if ((info.st_mode & 0777) != 0700 && ::chmod(name, 0700) != 0) return false;
    return true;
}

/// The connection of either side; the server side passes execute requests to the handler.
class stConnection : public wxConnection {
public:
    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat format) override {
        // Only text is a request; anything else is ignored.
        if (format != wxIPC_TEXT && format != wxIPC_UTF8TEXT && format != wxIPC_UTF16TEXT &&
            format != wxIPC_UTF32TEXT)
            return true;
        const wxString text = GetTextFromData(data, size, format);
        if (gRequestHandler) gRequestHandler(text);
        return true;
    }
};

class stServer : public wxServer {
public:
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
        if (topic.Lower() != kInstanceService) return nullptr;
        if (IsModalDialogShown()) return nullptr;
        return new stConnection;
    }
};

class stClient : public wxClient {
public:
    wxConnectionBase* OnMakeConnection() override { return new stConnection; }
};

}  // namespace

struct SingleInstance::ServerHolder {
    stServer server;
    wxString path;
    ~ServerHolder() {
        // The toolkit closes the socket; the file goes too so that nothing stale stays behind.
        if (!path.empty()) ::unlink(path.fn_str());
    }
};

wxString InstanceFolder() {
    wxString folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && wxDirExists(wxString::FromUTF8(runtime)))
        folder = wxString::FromUTF8(runtime) + "/quillora/";
    else
        folder = UserDataFolder() + "run/";
    return EnsurePrivateFolder(folder) ? folder : wxString();
}

wxString InstanceSocketPath() {
    const wxString folder = InstanceFolder();
    return folder.empty() ? wxString() : folder + kInstanceService;
}

bool IsModalDialogShown() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal()) return true;
    }
    return false;
}

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    // The lock goes first, then the server.
    m_checker.reset();
    m_server.reset();
    gRequestHandler = nullptr;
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
    // Only the holder of the lock gets here, so a socket file that exists was left by a run that
    // ended without cleaning up: remove it (never a folder or anything that is not ours).
    struct stat info {};
    if (::lstat(path.fn_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()) return false;
        ::unlink(path.fn_str());
    }
    auto holder = std::make_unique<ServerHolder>();
    if (!holder->server.Create(path)) return false;
    holder->path = path;
    gRequestHandler = std::move(handler);
    m_server = std::move(holder);
    return true;
}

bool SendToRunningInstance(const wxString& document, int waitMs) {
    const wxString path = InstanceSocketPath();
    if (path.empty()) return false;
    stClient client;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    wxConnectionBase* connection = nullptr;
    for (;;) {
        connection = client.MakeConnection("localhost", path, kInstanceService);
        if (connection || std::chrono::steady_clock::now() >= deadline) break;
        // Either the first instance is still starting (no socket yet) or it refused while a
        // modal dialog is open; only the first case is worth waiting for.
        struct stat info {};
        if (::stat(path.fn_str(), &info) == 0 && S_ISSOCK(info.st_mode)) break;
        wxMilliSleep(100);
    }
    if (!connection) return false;
    const bool sent = connection->Execute(document);
    connection->Disconnect();
    delete connection;
    return sent;
}

}  // namespace platform
