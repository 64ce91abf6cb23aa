#pragma once
// A local HTTPS server for tests: https_test_server.py on 127.0.0.1 at a free port, with a
// self-signed certificate made when it starts. Only a test that hands CaFile() to the request
// layer trusts it; the program itself verifies peers against the system's store.

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

class HttpsTestServer {
public:
    /// Starts the server on the files below `folder` (GET /a/b answers folder/a/b, anything else
    /// 404). Check Running(): false when python3 or openssl failed.
    explicit HttpsTestServer(const std::filesystem::path& folder);
    /// Starts the server on a temporary folder of its own (Folder()), removed with the server.
    HttpsTestServer() : HttpsTestServer(std::filesystem::path()) {}
    /// Stops the server.
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool Running() const { return m_pid > 0; }
    /// The server's process id (-1 once stopped).
    int Pid() const { return m_pid; }
    /// The folder served.
    const std::filesystem::path& Folder() const { return m_folder; }
    /// "127.0.0.1:PORT" and "https://127.0.0.1:PORT" (the address stays known after Stop()).
    std::string HostPort() const;
    std::string Url() const { return "https://" + HostPort(); }
    int Port() const { return m_port; }
    /// The server's certificate, to be trusted by the test as its only authority.
    std::filesystem::path CaFile() const { return m_certs / "cert.pem"; }

    /// Waits `ms` milliseconds before every answer (a slow server; 0 = none).
    bool SetDelay(int ms);
    /// Sends bodies in 4 KiB pieces with `ms` milliseconds between them (a slow transfer).
    bool SetChunkDelay(int ms);
    /// Answers every request with this HTTP status (0 = serve the files again).
    bool SetStatus(int code);
    /// Answers every request with an endless body of unannounced length (a hostile server).
    bool SetEndless(bool endless);
    /// Back to plain serving.
    bool Reset();
    /// The paths requested since the last call, in order.
    std::vector<std::string> TakeRequests();

    /// Ends the server: its port is closed from then on (a server that is down).
    void Stop();

    /// "https://127.0.0.1:PORT" of a port nothing listens on.
    static std::string ClosedPortUrl();

private:
    /// Sends one command line and returns the server's answer line ("" when it is gone).
    std::string Command(const std::string& line);

    TempDir m_certs;
    TempDir m_ownFolder;
    std::filesystem::path m_folder;
    int m_pid = -1;
    int m_port = 0;
    int m_toServer = -1;
    void* m_fromServer = nullptr;  // FILE*
};

}  // namespace testsupport
