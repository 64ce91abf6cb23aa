// The update download against a local HTTPS server whose certificate only this test trusts.
#include "UpdateDownload.h"

#include "HttpsTestServer.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "TestUpdateKey.h"
#include "ZipFixture.h"
#include "platform/WebRequest.h"
#include "utilities/HttpTransfer.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using testsupport::MakeZip;
using testsupport::TempDir;

namespace {

// Runs RunUpdateDownload end to end against a local HTTPS test server whose CA file is trusted in
// SetUp. FakeUi stands in for the windows and records every message, style, progress step, tree
// rebuild and close request. The suite setup publishes good, damaged and hostile archives once for
// all tests. Each test gets a fresh home folder with a stock icon root, a config file and an
// UpdatePlan aimed at the server, then changes the plan and the global HTTP timeouts and limit.
// The Receiver member keeps web request state events flowing to HandleWebRequestStateEvent for the
// whole test.
class Receiver : public wxEvtHandler {
public:
    // Registers itself as the target of web request events and hands each state event to
    // HandleWebRequestStateEvent.
    Receiver() {
        Bind(platform::EVT_WEB_REQUEST_STATE, [](platform::WebRequestEvent& e) { HandleWebRequestStateEvent(e); });
        SetWebRequestReceiver(this);
    }
    // Unregisters so that no event is routed to this object after it is gone.
    ~Receiver() override { SetWebRequestReceiver(nullptr); }
};

/// Records what the run shows; Cancel is "pressed" at one progress value and the questions get
/// the scripted answer.
class FakeUi : public UpdateUi {
public:
    // Every question or error gets the same scripted answer, whatever its style.
    int Message(const wxString& text, long style) override {
        messages.push_back(text.utf8_string());
        styles.push_back(style);
        return answer;
    }
    void OpenProgress(const wxString&, const wxString&, int maximum) override { progressMax = maximum; }
    // Returning false at cancelAt plays the Cancel button. The default of -1 never matches, since
    // the runs report steps from 1 up.
    bool MoveProgress(int value) override {
        progress.push_back(value);
        return value != cancelAt;
    }
    void ResumeProgress() override {}
    void CloseProgress() override { progressClosed = true; }
    bool DownloadWindows() override { return false; }
    void RebuildTree() override { ++rebuilds; }
    void CloseMainWindow() override { closed = true; }

    std::vector<std::string> messages;
    std::vector<long> styles;
    std::vector<int> progress;
    // Stays -1 unless OpenProgress was called.
    int progressMax = -1;
    int cancelAt = -1;
    int answer = 4;
    bool progressClosed = false;
    int rebuilds = 0;
    bool closed = false;
};

// Compared verbatim with what FakeUi records, line breaks included.
const char kCantConnect[] = "Can't connect to server.";
const char kNoUpdateFile[] = "Can't connect to server or unable to find\nthe update file on the server.";
const char kNotVerified[] = "The downloaded update could not be verified and was not started.";

class UpdateDownloadTest : public ::testing::Test {
protected:
    // Builds the published files and starts the server once for all tests. They live in static
    // pointers that are freed in TearDownTestSuite.
    static void SetUpTestSuite() {
        files = new TempDir;
        const fs::path updates = *files / "quillora/updates";
        fs::create_directories(updates);
        // Entries are written as name=content, and a trailing slash makes a folder. The _iconset
        // file carries the version the tests read back.
        MakeZip(updates / "outline.zip", {"_iconset=Version=2", "large/", "large/new.svg=<svg/>"});
        MakeZip(updates / "filled.zip", {"_iconset=Version=3", "large/", "large/f.svg=<svg/>"});
        // evil.zip holds an entry whose path climbs out of the target folder; damaged.zip only
        // starts like an archive. Both are signed, so their content, not the signature, is what
        // gets them refused.
        MakeZip(updates / "evil.zip", {"ok.svg=x", "../../../escaped.svg=e"});
        testsupport::WriteFile(updates / "damaged.zip", "PK\x03\x04 not really an archive");
        secretKey = new std::string(testsupport::UseNewUpdateKey());
        for (const char* name : {"outline.zip", "filled.zip", "evil.zip", "damaged.zip"})
            ASSERT_TRUE(testsupport::SignWithTool(updates / name, *secretKey)) << name;
        // Hostile archives: unsigned, signed under another name, signed with another key, too big.
        fs::copy_file(updates / "filled.zip", updates / "unsigned.zip");
        // Same bytes and signature file as filled.zip, under another name. The tests expect it
        // refused, so a signature counts only for the name it was made for.
        fs::copy_file(updates / "filled.zip", updates / "renamed.zip");
        fs::copy_file(updates / "filled.zip.sig", updates / "renamed.zip.sig");
        fs::copy_file(updates / "filled.zip", updates / "stranger.zip");
        {
            // A freshly made pair, passed to the signing tool as hex, gives a correct signature
            // under a key other than the suite's.
            SigningPublicKey otherPublic;
            SigningSecretKey otherSecret;
            ASSERT_TRUE(MakeSigningKeyPair(otherPublic, otherSecret));
            ASSERT_TRUE(testsupport::SignWithTool(updates / "stranger.zip",
                                                  HexBytes(otherSecret.data(), otherSecret.size()).utf8_string()));
        }
        // 512 KiB of filler, signed so that only its size can make it fail under the 256 KiB limit
        // one test sets.
        testsupport::WriteFile(updates / "big.zip", std::string(512 * 1024, 'z'));
        ASSERT_TRUE(testsupport::SignWithTool(updates / "big.zip", *secretKey));
        // Serves the temporary folder, so the files above are requested as
        // /quillora/updates/<name>.
        server = new testsupport::HttpsTestServer(files->path());
    }
    static void TearDownTestSuite() {
        delete server;
        delete files;
        delete secretKey;
    }
    // Reset clears the status, delay or endless reply a previous test may have set. The timeouts
    // and the limit are globals that tests lower, so they are restored here.
    void SetUp() override {
        ASSERT_TRUE(server->Running());
        ASSERT_TRUE(server->Reset());
        platform::SetTrustedCaFile(server->CaFile().string());
        gHttpTextTimeoutMs = 10000;
        gHttpDownloadTimeoutMs = 10000;
        gHttpDownloadMaxBytes = kDownloadLimit;
        // An installed Fam/Outline set holding old.svg: an install replaces it, and a refusal must
        // leave it.
        fs::create_directories(stock / "Fam/Outline/large");
        testsupport::WriteFile(stock / "Fam/Outline/large/old.svg", "<svg/>");
        config = std::make_unique<wxFileConfig>(wxString(), wxString(), (home / "test.conf").string(), wxString(),
                                                wxCONFIG_USE_LOCAL_FILE);
        plan.host = server->HostPort();
        plan.stockRoot = stock.string();
        plan.localDataFolder = home.path().string();
        // Never run; the tests only check that the update program receives it as its argument.
        plan.executablePath = "/opt/Quillora/quillora";
        plan.config = config.get();
    }
    // The CA file and the download limit are process-wide, so they are put back for the next test.
    void TearDown() override {
        platform::SetTrustedCaFile(wxString());
        gHttpDownloadMaxBytes = kDownloadLimit;
    }

    /// How the published program is signed.
    enum class Signed { Right, OtherKey, Missing };

    /// Publishes an update program that writes its arguments to argv.log, its digest (or a
    /// wrong one) and its signature.
    void PublishProgram(bool rightDigest, Signed sign = Signed::Right) {
        // The script writes $0 and its arguments to argv.part, then renames that to argv.log, so
        // WaitForLog never sees a half-written log.
        const fs::path program = *files / "quillora/updates/update_linux_x64";
        testsupport::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + (home / "argv.part").string() +
                                            "' && mv '" + (home / "argv.part").string() + "' '" + Log().string() +
                                            "'\n");
        // sha256sum prints the 64 hex digits followed by the path, and that line is published as
        // is.
        std::string line = testsupport::Run({"sha256sum", program.string()}).output;
        ASSERT_GE(line.size(), 64u);
        // Character 5 lies inside the digest. Setting it to 'b' if it was 'a', and to 'a'
        // otherwise, always changes it.
        if (!rightDigest) line[5] = line[5] == 'a' ? 'b' : 'a';
        testsupport::WriteFile(*files / "quillora/updates/update_linux_x64.sha256", line);
        // The previous call's signature is removed first, so Signed::Missing really publishes
        // none.
        fs::remove(program.string() + ".sig");
        if (sign == Signed::Missing) return;
        std::string key = *secretKey;
        if (sign == Signed::OtherKey) {
            SigningPublicKey otherPublic;
            SigningSecretKey otherSecret;
            ASSERT_TRUE(MakeSigningKeyPair(otherPublic, otherSecret));
            key = HexBytes(otherSecret.data(), otherSecret.size()).utf8_string();
        }
        ASSERT_TRUE(testsupport::SignWithTool(program, key));
    }
    fs::path Log() const { return home / "argv.log"; }
    // Polls up to 500 times at 20 ms, ten seconds in all, since the program may still be running
    // when the download returns.
    bool WaitForLog() const {
        for (int i = 0; i < 500 && !fs::exists(Log()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return fs::exists(Log());
    }

    // 256 << 20 bytes, that is 256 MiB, restored before and after each test.
    static constexpr int64_t kDownloadLimit = int64_t(256) << 20;
    static inline TempDir* files = nullptr;
    static inline testsupport::HttpsTestServer* server = nullptr;
    static inline std::string* secretKey = nullptr;
    // Members are built in this order, before SetUp runs: the receiver is registered before any
    // request. home, a fresh temporary folder, is the base for the stock root, the config file and
    // the updates folder.
    Receiver receiver;
    TempDir home;
    fs::path stock = home / "Stock Icons";
    std::unique_ptr<wxFileConfig> config;
    UpdatePlan plan;
    FakeUi ui;
    testsupport::LogCapture log;
};

}  // namespace

// Six sets are planned. Two install. evil.zip and damaged.zip fail to unpack. missing.zip gets a
// 404, shown as a connection error. The last pairs a valid archive with a folder climbing out of
// the stock root and is refused. Each failure is reported and skipped, and the run still ends
// Done.
TEST_F(UpdateDownloadTest, IconSetsInstalledAndFailuresSkipped) {
    plan.iconSets = true;
    plan.folders = {"Fam\\Outline", "Fam\\Filled", "Fam\\Evil", "Fam\\Damaged", "Fam\\Gone", "..\\Fam"};
    plan.archives = {"outline.zip", "filled.zip", "evil.zip", "damaged.zip", "missing.zip", "outline.zip"};
    EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::Done);

    EXPECT_EQ(testsupport::ReadFile(stock / "Fam/Outline/_iconset"), "Version=2");
    EXPECT_TRUE(fs::exists(stock / "Fam/Outline/large/new.svg"));
    // The new archive replaces the folder's content rather than merging into it.
    EXPECT_FALSE(fs::exists(stock / "Fam/Outline/large/old.svg"));
    EXPECT_FALSE(fs::exists(stock / "Fam/Outline/outline.zip"));
    EXPECT_EQ(testsupport::ReadFile(stock / "Fam/Filled/_iconset"), "Version=3");
    // Refused and failed sets leave no folder, no archive and nothing outside the stock root.
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(home.path())) left.push_back(e.path().filename().string());
    for (const char* gone : {"Evil", "Damaged", "Gone", "escaped.svg", "ok.svg", "evil.zip", "damaged.zip"})
        EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0) << gone;
    // No dot-named temporary file is left anywhere in the home folder.
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n[0] == '.'; }), 0);

    const std::vector<std::string> shown = {"ERROR! Can't install \"evil.zip\".", "ERROR! Can't install \"damaged.zip\".",
                                            kCantConnect, "ERROR! Can't install \"outline.zip\"."};
    EXPECT_EQ(ui.messages, shown);
    EXPECT_EQ(ui.styles, std::vector<long>(4, 516));
    // The maximum is twice the six sets; eleven steps are reported before the window closes.
    EXPECT_EQ(ui.progressMax, 12);
    EXPECT_EQ(ui.progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(ui.progressClosed);
    // The current stock folder points at the first installed set, and the tree is rebuilt once for
    // the whole run.
    EXPECT_EQ(config->Read("Folders/CurrentStockIcons", wxString()).utf8_string(), (stock / "Fam/Outline").string());
    EXPECT_EQ(ui.rebuilds, 1);
    EXPECT_NE(log.text.find("Web Request failed: HTTP status 404"), std::string::npos) << log.text;
}

// Cancel is pressed at progress value 3, by which point filled.zip is in Fam/Overlays. Answering
// Yes ends the run before Fam/Filled is created, Fam/Outline is touched or the program is placed.
TEST_F(UpdateDownloadTest, CancelKeepsTheFirstSetAndSkipsTheRest) {
    PublishProgram(true);
    plan.iconSets = plan.application = true;
    plan.folders = {"Fam\\Overlays", "Fam\\Filled", "Fam\\Outline"};
    plan.archives = {"filled.zip", "filled.zip", "outline.zip"};
    ui.cancelAt = 3;
    ui.answer = 2;  // Yes, stop
    EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::Cancelled);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Do you really want to cancel update?"});
    EXPECT_EQ(ui.styles, std::vector<long>{266});
    EXPECT_TRUE(fs::exists(stock / "Fam/Overlays/large/f.svg"));
    EXPECT_FALSE(fs::exists(stock / "Fam/Filled"));
    EXPECT_TRUE(fs::exists(stock / "Fam/Outline/large/old.svg"));
    // A cancelled run neither rebuilds the tree, closes the window nor records a current stock
    // folder.
    EXPECT_EQ(ui.rebuilds, 0);
    EXPECT_FALSE(ui.closed);
    EXPECT_FALSE(fs::exists(home / "updates/quillora-update"));
    EXPECT_FALSE(config->HasEntry("Folders/CurrentStockIcons"));
}

// A digest that does not match refuses the program and leaves the updates folder empty.
TEST_F(UpdateDownloadTest, ProgramStartedOnlyWithTheRightDigest) {
    plan.application = true;
    PublishProgram(false);
    EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::Failed);
    EXPECT_EQ(ui.messages, std::vector<std::string>{kNotVerified});
    EXPECT_FALSE(ui.closed);
    EXPECT_TRUE(fs::is_empty(home / "updates"));

    // Verified, the program starts in both modes without a question, in place of a copy left by an
    // earlier update (which may be read-only), and the main window is asked to close.
    PublishProgram(true);
    const fs::path started = home / "updates/quillora-update";
    for (bool automatic : {false, true}) {
        // A read-only copy from an earlier update must be replaced.
        testsupport::WriteFile(started, "earlier");
        fs::permissions(started, fs::perms(0400));
        fs::remove(Log());
        ui = FakeUi();
        ui.answer = 8;  // a question answered No would keep it from starting
        plan.automatic = automatic;
        EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::ProgramStarted) << automatic;
        EXPECT_TRUE(ui.messages.empty()) << automatic;
        EXPECT_TRUE(ui.closed) << automatic;
        ASSERT_TRUE(WaitForLog()) << automatic;
        // The program runs from the updates folder, with the installed executable path as its one
        // argument.
        EXPECT_EQ(testsupport::ReadFile(Log()), started.string() + "\n/opt/Quillora/quillora\n");
        EXPECT_FALSE(fs::exists(home / "updates/quillora-update.download"));
        // The updates folder is open to its owner only.
        EXPECT_EQ(fs::status(home / "updates").permissions() & fs::perms::all, fs::perms(0700));
    }
}

TEST_F(UpdateDownloadTest, UnreachableServerEndsWithAMessage) {
    PublishProgram(true);
    const std::string closed = testsupport::HttpsTestServer::ClosedPortUrl().substr(8);
    struct Case {
        const char* what;
        int status;
        int delayMs;
        bool down;
    } cases[] = {{"404", 404, 0, false}, {"slow", 0, 3000, false}, {"down", 0, 0, true}};
    for (const Case& c : cases) {
        for (bool automatic : {false, true}) {
            server->Reset();
            if (c.status) server->SetStatus(c.status);
            if (c.delayMs) server->SetDelay(c.delayMs);
            gHttpTextTimeoutMs = gHttpDownloadTimeoutMs = 500;
            plan.host = c.down ? wxString(closed) : wxString(server->HostPort());
            plan.automatic = automatic;
            plan.iconSets = plan.application = true;
            plan.folders = {"Fam\\Filled"};
            plan.archives = {"filled.zip"};
            ui = FakeUi();
            EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::Failed) << c.what;
            const std::vector<std::string> manual = {kCantConnect, kNoUpdateFile};
            // A manual run shows both errors; an automatic run fails without a message.
            EXPECT_EQ(ui.messages, automatic ? std::vector<std::string>() : manual) << c.what;
            EXPECT_FALSE(fs::exists(stock / "Fam/Filled")) << c.what;
            EXPECT_FALSE(ui.closed) << c.what;
        }
    }
    // After all cases, the program must never have run.
    server->Reset();
    EXPECT_FALSE(fs::exists(Log()));
}

TEST_F(UpdateDownloadTest, HostileArchivesRefusedWithAMessage) {
    gHttpDownloadMaxBytes = 256 * 1024;  // big.zip is twice that
    struct Case {
        const char* archive;
        const char* message;
    } cases[] = {
        {"unsigned.zip", "ERROR! \"unsigned.zip\" has no valid signature and was not installed."},
        {"renamed.zip", "ERROR! \"renamed.zip\" has no valid signature and was not installed."},
        {"stranger.zip", "ERROR! \"stranger.zip\" has no valid signature and was not installed."},
        {"big.zip", "\"big.zip\" is larger than 256 KiB and was not downloaded."},
    };
    for (bool automatic : {false, true}) {
        for (const Case& c : cases) {
            ui = FakeUi();
            server->TakeRequests();
            plan.automatic = automatic;
            plan.iconSets = true;
            plan.folders = {"Fam\\Outline"};
            plan.archives = {c.archive};
            // A refused archive is reported but does not fail the run.
            EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::Done) << c.archive;
            EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.archive;
            // The old set stays, and nothing of the download is left beside it.
            EXPECT_TRUE(fs::exists(stock / "Fam/Outline/large/old.svg")) << c.archive;
            EXPECT_FALSE(fs::exists(stock / "Fam/Outline/_iconset")) << c.archive;
            std::vector<std::string> left;
            for (const auto& e : fs::directory_iterator(stock / "Fam/Outline")) left.push_back(e.path().filename());
            EXPECT_EQ(left, std::vector<std::string>{"large"}) << c.archive;
            // A reply past the limit is not asked for a second time.
            const std::vector<std::string> asked = server->TakeRequests();
            EXPECT_EQ(std::count(asked.begin(), asked.end(), std::string("/quillora/updates/") + c.archive), 1)
                << c.archive;
        }
    }
    // A signed archive of the right name still installs.
    ui = FakeUi();
    // The same plan with the properly signed archive installs with no message, so each refusal
    // came from the archive alone.
    plan.archives = {"outline.zip"};
    EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::Done);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(testsupport::ReadFile(stock / "Fam/Outline/_iconset"), "Version=2");
}

// With an endless reply, the 1 MiB limit stops the download. The message and the log both name the
// limit, and only the old set's folder remains.
TEST_F(UpdateDownloadTest, EndlessReplyStoppedAtTheLimit) {
    gHttpDownloadMaxBytes = 1 << 20;
    ASSERT_TRUE(server->SetEndless(true));
    plan.iconSets = true;
    plan.folders = {"Fam\\Outline"};
    plan.archives = {"outline.zip"};
    EXPECT_EQ(RunUpdateDownload(plan, ui), UpdateEnd::Done);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"\"outline.zip\" is larger than 1 MiB and was not downloaded."});
    EXPECT_TRUE(fs::exists(stock / "Fam/Outline/large/old.svg"));
    EXPECT_NE(log.text.find("the reply is larger than the limit of 1048576 bytes"), std::string::npos) << log.text;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(stock / "Fam/Outline")) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"large"});
}

// Each case publishes the program with one flaw. In both modes nothing starts, nothing is left in
// the updates folder and the window stays open.
TEST_F(UpdateDownloadTest, HostileProgramNeverStarted) {
    struct Case {
        const char* what;
        bool rightDigest;
        Signed sign;
        int64_t limit;
        UpdateEnd end;
        std::vector<std::string> messages;
    } cases[] = {
        {"signed with another key", true, Signed::OtherKey, kDownloadLimit, UpdateEnd::Failed, {kNotVerified}},
        {"signature missing", true, Signed::Missing, kDownloadLimit, UpdateEnd::Failed, {kNotVerified}},
        {"digest wrong", false, Signed::Right, kDownloadLimit, UpdateEnd::Failed, {kNotVerified}},
        {"too large", true, Signed::Right, 64, UpdateEnd::Failed,
         {"\"update_linux_x64\" is larger than 64 bytes and was not downloaded."}},
    };
    for (const Case& c : cases) {
        for (bool automatic : {false, true}) {
            PublishProgram(c.rightDigest, c.sign);
            // The too-large case sets a 64-byte limit, below the script's size.
            gHttpDownloadMaxBytes = c.limit;
            server->TakeRequests();
            ui = FakeUi();
            plan.automatic = automatic;
            plan.application = true;
            EXPECT_EQ(RunUpdateDownload(plan, ui), c.end) << c.what;
            EXPECT_EQ(ui.messages, c.messages) << c.what;
            EXPECT_FALSE(ui.closed) << c.what;
            EXPECT_TRUE(fs::is_empty(home / "updates")) << c.what;
            const std::vector<std::string> asked = server->TakeRequests();
            // Without a signature the program is not even downloaded.
            const bool fetched = std::count(asked.begin(), asked.end(), "/quillora/updates/update_linux_x64") > 0;
            EXPECT_EQ(fetched, c.sign != Signed::Missing) << c.what;
        }
    }
    // Gives a started program time to write its log, so the log's absence shows that none ran.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(Log()));
}
