// Text fetches and downloads over HTTPS against a local server with a certificate only the test
// trusts; the same server refused when the system's store is used.
#include <gtest/gtest.h>

#include "HttpsTestServer.h"
#include "TestSupport.h"
#include "platform/WebRequest.h"
#include "utilities/HttpTransfer.h"

namespace {

namespace fs = std::filesystem;

// Registers itself as the receiver of request events for as long as the fixture lives, and passes
// each state event to HandleWebRequestStateEvent. The destructor unregisters it, so no later
// request reaches a destroyed handler.
class Receiver : public wxEvtHandler {
public:
    Receiver() {
        Bind(platform::EVT_WEB_REQUEST_STATE, [](platform::WebRequestEvent& e) { HandleWebRequestStateEvent(e); });
        SetWebRequestReceiver(this);
    }
    ~Receiver() override { SetWebRequestReceiver(nullptr); }
};

// The server and its folder are shared by every test of the suite; SetUp undoes what one test
// changed on the server before the next one starts.
class HttpsTransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        files = new testsupport::TempDir;
        fs::create_directories(*files / "updates");
        testsupport::WriteFile(*files / "updates/version.txt", "2;11\n");
        std::string blob;
        for (unsigned i = 0; i < 100000; ++i) blob += char((i * 7919u) >> 5);
        testsupport::WriteFile(*files / "updates/set.zip", blob);
        // The server starts only after the files are written, and it serves that folder.
        server = new testsupport::HttpsTestServer(files->path());
    }
    static void TearDownTestSuite() {
        // The server is deleted before the folder it serves.
        delete server;
        delete files;
    }
    void SetUp() override {
        ASSERT_TRUE(server->Running());
        // Reset clears any status or delay that a previous test set, and TakeRequests empties the
        // request log so each test sees only its own requests.
        ASSERT_TRUE(server->Reset());
        server->TakeRequests();
        platform::SetTrustedCaFile(server->CaFile().string());
        gHttpTextTimeoutMs = 10000;
        gHttpDownloadTimeoutMs = 10000;
    }
    // Clearing the trusted file leaves the suites that follow on the system's store.
    void TearDown() override { platform::SetTrustedCaFile(wxString()); }

    static inline testsupport::TempDir* files = nullptr;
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
    // Each sha256sum output line starts with the 64-digit hex digest, so the first line's digest
    // is compared with the second's.
    const auto sum = testsupport::Run({"sha256sum", (dir / "set.zip").string(), (*files / "updates/set.zip").string()});
    ASSERT_EQ(sum.status, 0);
    EXPECT_EQ(sum.output.substr(0, 64), sum.output.substr(sum.output.find('\n') + 1, 64));

    // The system's store does not know the test's certificate, and plain http is not https.
    platform::SetTrustedCaFile(wxString());
    // Verification fails before any request is sent, as the request log checked at the end of the
    // test confirms.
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

TEST_F(HttpsTransferTest, FailuresEndWithoutText) {
    const wxString host = server->HostPort();
    // Missing file, every answer an error, a slow server against a short limit, and a port where
    // nothing listens: each ends empty, as a failure.
    EXPECT_EQ(HttpGetText(host, "/updates/missing.txt", true), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);

    // Every answer is 503 until Reset is called.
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

    // The six logged requests come from the three fetches that reached the server; the closed port
    // adds none.
    EXPECT_EQ(server->TakeRequests(),
              (std::vector<std::string>{"/updates/missing.txt", "/updates/missing.txt", "/updates/version.txt",
                                        "/updates/version.txt", "/updates/version.txt", "/updates/version.txt"}));
}

}  // namespace
