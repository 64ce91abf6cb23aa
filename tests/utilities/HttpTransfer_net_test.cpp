// Text fetches and downloads against local HTTP and HTTPS servers on 127.0.0.1 started by the
// test; the HTTPS server's certificate is trusted only by the test, never by the system's store.
#include "utilities/HttpTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HttpsTestServer.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "platform/WebRequest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// Stands in for the main window: handles the request events the way it does; `PressCancel`
/// presses "Cancel" of a running download from another thread after a delay, as a user would.
class Receiver : public wxEvtHandler {
public:
    Receiver() {
        Bind(platform::EVT_WEB_REQUEST_STATE, [](platform::WebRequestEvent& e) { HandleWebRequestStateEvent(e); });
        Bind(wxEVT_THREAD, [this](wxThreadEvent&) {
            if (platform::WebRequest* r = gWebRequestState.activeDownload) {
                bytesAtCancel.push_back(r->GetBytesReceived());
                gWebRequestState.cancelRequested = true;
            }
        });
        SetWebRequestReceiver(this);
    }
    ~Receiver() override {
        for (std::thread& t : m_presses) t.join();
        SetWebRequestReceiver(nullptr);
    }
    void PressCancel(int afterMs) {
        m_presses.emplace_back([this, afterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            QueueEvent(new wxThreadEvent);
        });
    }
    std::vector<int64_t> bytesAtCancel;

private:
    std::vector<std::thread> m_presses;
};

/// Starts http_test_server.py on `folder`: its process id (-1 on failure) and its port. The server
/// reads its standard input from a pipe whose other end `input` stays with this process only, and
/// ends when that pipe closes, so it never outlives the test, however the test ends.
pid_t StartHttpServer(const fs::path& folder, int& input, int& port) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return -1;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string script = (testsupport::SourceDir() / "tests/utilities/http_test_server.py").string();
    const std::string served = folder.string();
    char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(served.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input = in[1];
    // The first line is the port, written once the server listens.
    FILE* answer = fdopen(out[0], "r");
    char line[32] = {0};
    port = answer && fgets(line, sizeof line, answer) ? std::atoi(line) : 0;
    if (answer) fclose(answer);
    else close(out[0]);
    if (pid > 0 && port <= 0) {
        close(input);
        input = -1;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    return pid;
}

int gConfirmCalls = 0;
bool gConfirmAnswers[4] = {};
bool ScriptedConfirm() {
    return gConfirmAnswers[std::min(gConfirmCalls++, 3)];
}

class HttpTransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        files = new testsupport::TempDir;
        testsupport::WriteFile(*files / "version.txt", "4.2.1\n");
        std::string blob;
        for (unsigned i = 0; i < 300000; ++i) blob += char((i * 7919u) >> 3);
        testsupport::WriteFile(*files / "archive.bin", blob);

        serverPid = StartHttpServer(files->path(), serverInput, port);
        ASSERT_GT(serverPid, 0);
        host = wxString::Format("127.0.0.1:%d", port);
    }
    static void TearDownTestSuite() {
        if (serverInput >= 0) close(serverInput);  // the server ends when its input closes
        if (serverPid > 0) {
            kill(serverPid, SIGTERM);
            waitpid(serverPid, nullptr, 0);
        }
        delete files;
    }
    void SetUp() override {
        gHttpTextTimeoutMs = 10000;
        gHttpDownloadTimeoutMs = 20000;
        gConfirmCalls = 0;
        gConfirmDownloadCancel = ScriptedConfirm;
    }

    /// Temporary files left in a folder by downloads.
    static int Leftovers(const fs::path& folder) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(".download-", 0) == 0) ++n;
        return n;
    }

    static inline testsupport::TempDir* files = nullptr;
    static inline pid_t serverPid = -1;
    static inline int serverInput = -1;
    static inline int port = 0;
    static inline wxString host;
    Receiver receiver;
};

TEST_F(HttpTransferTest, TextFetch) {
    EXPECT_EQ(HttpGetText(host, "/files/version.txt", false), "4.2.1\n");
    EXPECT_EQ(gWebRequestState.outcome, 0);

    for (const char* path : {"/files/missing.txt", "/empty"}) {
        gWebRequestState.outcome = 0;
        EXPECT_EQ(HttpGetText(host, path, false), "") << path;
        EXPECT_EQ(gWebRequestState.outcome, 1) << path;
    }
}

TEST_F(HttpTransferTest, TimeoutsEndAHangingRequest) {
    gHttpTextTimeoutMs = 400;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpGetText(host, "/hang", false), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);
    // The server holds the request for 30 s: a request that waited for it did not time out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));

    testsupport::TempDir dir;
    gHttpDownloadTimeoutMs = 400;
    EXPECT_FALSE(DownloadFile(host, "/slow", (dir / "slow.bin").string(), "", "", false));
    EXPECT_EQ(gWebRequestState.outcome, 1);
    EXPECT_FALSE(fs::exists(dir / "slow.bin"));
    EXPECT_EQ(Leftovers(dir.path()), 0);
}

TEST_F(HttpTransferTest, PlainHttpOnlyToLoopback) {
    EXPECT_TRUE(platform::IsLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(platform::IsLoopbackHost("localhost"));
    EXPECT_FALSE(platform::IsLoopbackHost("127.0.0.1.example.com"));
    EXPECT_FALSE(platform::IsLoopbackHost("10.0.0.1"));
    EXPECT_EQ(platform::WebRequest::Create(&receiver, "http://example.com/version.txt"), nullptr);
    EXPECT_EQ(platform::WebRequest::Create(&receiver, "ftp://127.0.0.1/x"), nullptr);
    EXPECT_NE(platform::WebRequest::Create(&receiver, "https://example.com/version.txt"), nullptr);

    testsupport::TempDir dir;
    EXPECT_EQ(HttpGetText("example.com", "/version.txt", false), "");
    EXPECT_FALSE(DownloadFile("example.com", "/a.zip", (dir / "a.zip").string(), "", "", false));
    EXPECT_EQ(gWebRequestState.outcome, 1);
}

TEST_F(HttpTransferTest, DownloadReplacesTargetOnlyOnSuccess) {
    testsupport::TempDir dir;
    const fs::path target = dir / "archive.bin";
    testsupport::WriteFile(target, "stale");
    ASSERT_TRUE(DownloadFile(host, "/files/archive.bin", target.string(), "", "", false));
    EXPECT_EQ(gWebRequestState.outcome, 0);
    EXPECT_EQ(testsupport::ReadFile(target), testsupport::ReadFile(*files / "archive.bin"));
    EXPECT_EQ(Leftovers(dir.path()), 0);

    // A failed download keeps the file that was there and does not report it as downloaded.
    testsupport::WriteFile(target, "stale");
    EXPECT_FALSE(DownloadFile(host, "/files/nothing.zip", target.string(), "", "", false));
    EXPECT_EQ(gWebRequestState.outcome, 1);
    EXPECT_EQ(testsupport::ReadFile(target), "stale");
    EXPECT_EQ(Leftovers(dir.path()), 0);

    // An empty body is an empty file.
    EXPECT_TRUE(DownloadFile(host, "/empty", (dir / "empty.bin").string(), "", "", false));
    EXPECT_EQ(fs::file_size(dir / "empty.bin"), 0u);

    // No folder for the target, nothing listening.
    EXPECT_FALSE(DownloadFile(host, "/files/archive.bin", (dir / "no/such/folder/a.bin").string(), "", "", false));
    EXPECT_FALSE(DownloadFile("127.0.0.1:1", "/files/archive.bin", (dir / "refused.bin").string(), "", "", false));
    EXPECT_EQ(gWebRequestState.outcome, 1);
    EXPECT_FALSE(fs::exists(dir / "refused.bin"));
    EXPECT_EQ(Leftovers(dir.path()), 0);
}

TEST_F(HttpTransferTest, CancelMidway) {
    testsupport::TempDir dir;
    const fs::path target = dir / "slow.bin";
    // First "No": the download goes on; then "Yes": it ends as cancelled with nothing left behind.
    gConfirmAnswers[0] = false;
    gConfirmAnswers[1] = true;
    receiver.PressCancel(600);
    receiver.PressCancel(1400);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DownloadFile(host, "/slow", target.string(), "", "", false));
    // The whole body takes the server 50 s: a download that went on to its end was not cancelled.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(25));
    EXPECT_EQ(gConfirmCalls, 2);
    ASSERT_EQ(receiver.bytesAtCancel.size(), 2u);
    EXPECT_GT(receiver.bytesAtCancel[1], receiver.bytesAtCancel[0]);
    EXPECT_EQ(gWebRequestState.outcome, 2);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(Leftovers(dir.path()), 0);
    EXPECT_EQ(gWebRequestState.activeDownload, nullptr);

    // A cancelled download keeps a file that was there before it.
    testsupport::WriteFile(target, "older");
    gConfirmCalls = 0;
    gConfirmAnswers[0] = true;
    receiver.PressCancel(300);
    EXPECT_FALSE(DownloadFile(host, "/slow", target.string(), "", "", false));
    EXPECT_EQ(gWebRequestState.outcome, 2);
    EXPECT_EQ(testsupport::ReadFile(target), "older");
    EXPECT_EQ(Leftovers(dir.path()), 0);
}

/// True when the process has ended and waits only to be reaped by whoever adopted it.
bool Exited(int pid) {
    const std::string stat = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(')');
    return end == std::string::npos || (end + 2 < stat.size() && stat[end + 2] == 'Z');
}

// Run only by ServersEndWithTheirTest, as a test process of its own: with both local servers
// running, the process stops at once, without any tear-down, as a sanitizer stops it at a finding.
TEST_F(HttpTransferTest, DISABLED_StopsWhileServing) {
    testsupport::HttpsTestServer https;
    ASSERT_TRUE(https.Running());
    std::printf("servers %d %d\n", int(serverPid), https.Pid());
    std::fflush(stdout);
    std::_Exit(1);
}

// A test process that dies takes its servers with it: none holds the output of the test run open
// (the test runner waits for its end) or lives on.
TEST(HttpServers, ServersEndWithTheirTest) {
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {const_cast<char*>(self.c_str()),
                    const_cast<char*>("--gtest_filter=HttpTransferTest.DISABLED_StopsWhileServing"),
                    const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
    pid_t child = -1;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_TRUE(started);

    // Read the child's output until every writer has closed it, as the test runner does.
    std::string output;
    bool closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) output.append(buffer, size_t(n));
        else closed = true;
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;

    int pids[2] = {-1, -1};
    const size_t at = output.find("servers ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "servers %d %d", &pids[0], &pids[1]), 2) << output;
    EXPECT_TRUE(closed) << "a server of the stopped test still holds its output";
    for (const int pid : pids) {
        // Gone, or at most a moment from being gone; one that lives on is ended here.
        bool gone = false;
        for (int i = 0; i < 100 && !gone; ++i) {
            gone = pid <= 0 || kill(pid, 0) != 0 || Exited(pid);
            if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(gone) << "server " << pid << " outlived its test";
        if (!gone) kill(pid, SIGKILL);
    }
}

class HttpsTransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new testsupport::HttpsTestServer;
        files = &server->Folder();
        fs::create_directories(*files / "updates");
        testsupport::WriteFile(*files / "updates/version.txt", "2;11\n");
        std::string blob;
        for (unsigned i = 0; i < 100000; ++i) blob += char((i * 7919u) >> 5);
        testsupport::WriteFile(*files / "updates/set.zip", blob);
    }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override {
        ASSERT_TRUE(server->Running());
        ASSERT_TRUE(server->Reset());
        server->TakeRequests();
        platform::SetTrustedCaFile(server->CaFile().string());
        gHttpTextTimeoutMs = 10000;
        gHttpDownloadTimeoutMs = 10000;
    }
    void TearDown() override { platform::SetTrustedCaFile(wxString()); }

    static inline const fs::path* files = nullptr;
    static inline testsupport::HttpsTestServer* server = nullptr;
    Receiver receiver;
};

TEST_F(HttpsTransferTest, TrustedOnlyWithTheTestAuthority) {
    const wxString host = server->HostPort();
    EXPECT_EQ(HttpGetText(host, "/updates/version.txt", true), "2;11\n");
    EXPECT_EQ(gWebRequestState.outcome, 0);
    EXPECT_EQ(HttpGetText("localhost:" + std::to_string(server->Port()), "/updates/version.txt", true), "2;11\n");

    testsupport::TempDir dir;
    ASSERT_TRUE(DownloadFile(host, "/updates/set.zip", (dir / "set.zip").string(), "", "", true));
    EXPECT_EQ(testsupport::ReadFile(dir / "set.zip"), testsupport::ReadFile(*files / "updates/set.zip"));
    const auto sum = testsupport::Run({"sha256sum", (dir / "set.zip").string(), (*files / "updates/set.zip").string()});
    ASSERT_EQ(sum.status, 0);
    EXPECT_EQ(sum.output.substr(0, 64), sum.output.substr(sum.output.find('\n') + 1, 64));

    // The system's store does not know the test's certificate, and plain http is not https.
    platform::SetTrustedCaFile(wxString());
    EXPECT_EQ(HttpGetText(host, "/updates/version.txt", true), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);
    EXPECT_FALSE(DownloadFile(host, "/updates/set.zip", (dir / "again.zip").string(), "", "", true));
    EXPECT_FALSE(fs::exists(dir / "again.zip"));
    platform::SetTrustedCaFile(server->CaFile().string());
    EXPECT_EQ(HttpGetText(host, "/updates/version.txt", false), "");
    // Only the trusted requests reached the server.
    EXPECT_EQ(server->TakeRequests(),
              (std::vector<std::string>{"/updates/version.txt", "/updates/version.txt", "/updates/set.zip"}));
}

TEST_F(HttpsTransferTest, RepliesPastTheirLimitAreAbandoned) {
    const wxString host = server->HostPort();
    // A version file of 2 MiB against the 1 MiB limit of texts: refused after one request.
    testsupport::WriteFile(*files / "updates/huge.txt", std::string(2 << 20, '9'));
    testsupport::LogCapture log;
    EXPECT_EQ(HttpGetText(host, "/updates/huge.txt", true), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);
    EXPECT_TRUE(gWebRequestState.tooLarge);
    EXPECT_NE(log.text.find("the reply is larger than the limit of 1048576 bytes"), std::string::npos) << log.text;
    EXPECT_EQ(server->TakeRequests(), std::vector<std::string>{"/updates/huge.txt"});
    // Just within the limit is fine.
    testsupport::WriteFile(*files / "updates/huge.txt", std::string(1 << 20, '9'));
    EXPECT_EQ(HttpGetText(host, "/updates/huge.txt", true).length(), size_t(1) << 20);
    EXPECT_FALSE(gWebRequestState.tooLarge);

    // Downloads: an announced length past the limit, and an endless reply without a length.
    testsupport::TempDir dir;
    const int64_t limit = gHttpDownloadMaxBytes;
    gHttpDownloadMaxBytes = 4096;
    EXPECT_FALSE(DownloadFile(host, "/updates/set.zip", (dir / "set.zip").string(), "", "", true));
    EXPECT_TRUE(gWebRequestState.tooLarge);
    ASSERT_TRUE(server->SetEndless(true));
    gHttpTextTimeoutMs = gHttpDownloadTimeoutMs = 20000;
    gHttpDownloadMaxBytes = 8 << 20;
    EXPECT_FALSE(DownloadFile(host, "/updates/set.zip", (dir / "endless.zip").string(), "", "", true));
    EXPECT_TRUE(gWebRequestState.tooLarge);
    EXPECT_EQ(HttpGetText(host, "/updates/version.txt", true), "");
    EXPECT_TRUE(gWebRequestState.tooLarge);
    gHttpDownloadMaxBytes = limit;
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(server->TakeRequests(),
              (std::vector<std::string>{"/updates/huge.txt", "/updates/set.zip", "/updates/set.zip", "/updates/version.txt"}));
}

TEST_F(HttpsTransferTest, FailuresEndWithoutText) {
    const wxString host = server->HostPort();
    // Missing file, every answer an error, a slow server against a short limit, and a port where
    // nothing listens: each ends empty, as a failure.
    EXPECT_EQ(HttpGetText(host, "/updates/missing.txt", true), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);

    ASSERT_TRUE(server->SetStatus(503));
    EXPECT_EQ(HttpGetText(host, "/updates/version.txt", true), "");
    ASSERT_TRUE(server->Reset());

    ASSERT_TRUE(server->SetDelay(30000));
    gHttpTextTimeoutMs = 300;
    EXPECT_EQ(HttpGetText(host, "/updates/version.txt", true), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);
    ASSERT_TRUE(server->Reset());

    const wxString closed = wxString(testsupport::HttpsTestServer::ClosedPortUrl()).Mid(8);
    EXPECT_EQ(HttpGetText(closed, "/updates/version.txt", true), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);

    EXPECT_EQ(server->TakeRequests(),
              (std::vector<std::string>{"/updates/missing.txt", "/updates/missing.txt", "/updates/version.txt",
                                        "/updates/version.txt", "/updates/version.txt", "/updates/version.txt"}));
}

}  // namespace
