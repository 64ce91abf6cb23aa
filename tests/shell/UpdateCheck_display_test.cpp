// The main window's update check against a local HTTPS server: every row of the decision with
// the questions answered, and a server that is down, missing files and a slow server.
#include <gtest/gtest.h>

#include "App.h"
#include "HttpsTestServer.h"
#include "LogCapture.h"
#include "ModalHook.h"
#include "Startup.h"
#include "TestSupport.h"
#include "UpdateCheck.h"
#include "UpdateState.h"
#include "WindowRun.h"
#include "controls/MessageBox.h"
#include "dialogs/UpdateCheckDialog.h"
#include "packtool/PackWriter.h"
#include "platform/WebRequest.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/HttpTransfer.h"
#include "utilities/IconSetInfo.h"

#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Each line of a list reads folder;set;archive;version;subversion, and the fixture installs only
// Line\Arrows at 3.02, so this list matches what is installed and offers no set update.
const char* const kNoSets = "Line;Arrows;line_arrows.zip;3;2\n";  // as installed
// Adds Line\Bold 1.0, which is not installed, so the rows expect exactly one set folder,
// Line\Bold, and the archive line_bold.zip.
const char* const kOneSet = "Line;Arrows;line_arrows.zip;3;2\nLine;Bold;line_bold.zip;1;0\n";
// Arrows rises to 3.03 and Bold is new; the rows built on this list expect only those two folders,
// so the line with four fields adds no folder.
const char* const kTwoSets = "Line;Arrows;line_arrows.zip;3;3\nLine;Four;x.zip;9\nLine;Bold;line_bold.zip;1;0\n";

/// Expects the program's message box with exactly this text and style, and answers it.
class ExpectMessage : public wxExpectModalBase<vmMessageBoxDialog, ExpectMessage> {
public:
    ExpectMessage(wxString text, long style, int answer) : m_text(std::move(text)), m_style(style), m_answer(answer) {}

protected:
    // Compares the whole text, so a change of even one space or line break in the program's
    // wording fails the row.
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessageText(), m_text);
        // Yes and No for a question, OK for a message.
        const bool question = (m_style & wxYES) != 0;
        // OnInvoked looks only at the wxYES bit of the style: with it, Yes and No buttons and no
        // OK are expected; without it, the reverse.
        EXPECT_EQ(dialog->FindWindow(kMessageBoxYesId) != nullptr, question);
        EXPECT_EQ(dialog->FindWindow(kMessageBoxNoId) != nullptr, question);
        EXPECT_EQ(dialog->FindWindow(kMessageBoxOkId) != nullptr, !question);
        // Neither the questions nor the messages of the update check carry a heading.
        EXPECT_TRUE(dialog->GetHeadingText().empty());
        return m_answer;
    }

private:
    wxString m_text;
    long m_style;
    int m_answer;
};

// Same wording as kNoIconSetsFile except for the file named, so each failure case shows which of
// the two downloads failed.
const wxString kNoApplicationFile =
    "Can't access application information file on server. Please check your Internet connection and try again.\nIf "
    "you access Internet via a Proxy server, please check settings in the Preferences window (press F2).";
const wxString kNoIconSetsFile =
    "Can't access icon sets information file on server. Please check your Internet connection and try again.\nIf you "
    "access Internet via a Proxy server, please check settings in the Preferences window (press F2).";

// One HTTPS server is shared by every test of the suite; each test gets its own main window, a
// reset server and one installed icon set.
class UpdateCheckWindow : public ::testing::Test {
protected:
    // Creates the folder the server publishes from, which Publish writes into and removes from.
    static void SetUpTestSuite() {
        server = new testsupport::HttpsTestServer;
        fs::create_directories(server->Folder() / "quillora/updates");
    }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override {
        ASSERT_TRUE(server->Running());
        ASSERT_TRUE(server->Reset());
        // Lets the program's web requests accept the test server's certificate; TearDown sets it
        // back to empty.
        platform::SetTrustedCaFile(server->CaFile().string());
        frame = StartMainWindow();
        // Points the program's update check at the local server; held in an optional so TearDown
        // can drop it before the window stops.
        env.emplace("QUILLORA_UPDATE_SERVER", server->Url());
        // One installed set: Line\Arrows 3.02.
        const fs::path set = fs::path(gStockIconsRoot.utf8_string()) / "Line" / "Arrows";
        fs::create_directories(set);
        ASSERT_TRUE(packtool::WriteIconSetFile(
            set / "_iconset", "<?xml version=\"1.0\"?>\n<IconSet><Version>3</Version><Subversion>2</Subversion></IconSet>"));
        // The installed version is read from the _iconset file just written, not from information
        // kept by an earlier test.
        ClearIconSetInfoCache();
        frame->Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++downloads; }, cmd::kDownloadUpdates);
        // Drops the requests made while the window started, so the counts a test reads cover only
        // its own check.
        server->TakeRequests();
    }
    void TearDown() override {
        env.reset();
        // A test that closed the window itself sets frame to null; then up to two seconds are
        // given for the frame to go before the program is shut down and its settings file removed.
        if (frame) {
            StopMainWindow(frame);
        } else {  // the test closed it
            for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
            ShutDownProgram();
            fs::remove(platform::UserConfigFile().ToStdString());
        }
        platform::SetTrustedCaFile(wxString());
        gAutoUpdateCheck = false;
        // Restores the defaults the rows and cases change, so the next test starts from the same
        // settings.
        gUpdateAutoApplication = gUpdateAutoStockIcons = true;
    }

    /// The server's two files; null: the file is not there (404).
    static void Publish(const char* version, const char* sets) {
        // A null text removes the file, so the server answers 404 for it; an empty text still
        // publishes an empty file.
        const std::pair<const char*, const char*> published[] = {{"application_version.txt", version},
                                                                 {"iconset_versions.txt", sets}};
        for (const auto& [name, text] : published) {
            const fs::path path = server->Folder() / "quillora/updates" / name;
            if (text)
                testsupport::WriteFile(path, text);
            else
                fs::remove(path);
        }
    }

    /// Runs the check as the menu does, with at most one message box expected, and lets a posted
    /// command arrive. No wait window is left afterwards.
    void Check(bool automatic, const ExpectMessage* expected) {
        // The mode is set before the command, since the check reads it to decide between asking
        // and acting quietly.
        gAutoUpdateCheck = automatic;
        downloads = 0;
        {
            // Any message box not given as an expectation fails the check; CheckUnmetExpectations
            // fails if the expected one never appeared within the settle time.
            GTestModalHook hook(__FILE__, __LINE__, "Check");
            if (expected) hook.AddExpectation(*expected);
            wxCommandEvent command(wxEVT_MENU, cmd::kCheckForUpdates);
            frame->GetEventHandler()->ProcessEvent(command);
            Settle(30);
            hook.CheckUnmetExpectations();
        }
        // Whatever the outcome, the progress dialog must have been destroyed, not just hidden.
        for (wxWindow* child : frame->GetChildren())
            EXPECT_EQ(dynamic_cast<CheckForUpdateProgressDialog*>(child), nullptr);
    }

    static inline testsupport::HttpsTestServer* server = nullptr;
    MainFrame* frame = nullptr;
    // Optional so it can be reset in TearDown before the window stops.
    std::optional<testsupport::ScopedEnv> env;
    testsupport::LogCapture log;
    int downloads = 0;
};

// Each row runs a full check against newly published files and compares every global the decision
// sets.
TEST_F(UpdateCheckWindow, EveryRowOfTheDecision) {
    enum Mode { Manual, AutoBothOff, AutoApp, AutoSets };
    constexpr int kNone = 0;
    struct Row {
        Mode mode;
        const char* version;
        const char* sets;
        // An answer of kNone means no message box at all, so Check gets no expectation and any box
        // would fail the row.
        int answer;  // kNone: no message box
        const char* message;
        bool application, iconSets;
        std::vector<wxString> folders;
    } rows[] = {
        {AutoApp, "2;11", kTwoSets, kNone, "", true, true, {"Line\\Arrows", "Line\\Bold"}},
        {AutoSets, "2;11", kNoSets, kNone, "", true, false, {}},
        {AutoApp, "2;10", kOneSet, kNone, "", false, true, {"Line\\Bold"}},
        {AutoSets, "2;10", kNoSets, kNone, "", false, false, {}},
        {Manual, "2;11", kTwoSets, kMessageBoxYes,
         "Velmora Quillora version 2.11 and icon set updates are available.\n\nDo you want to update now?", true, true,
         {"Line\\Arrows", "Line\\Bold"}},
        {AutoBothOff, "3;5", kOneSet, kMessageBoxYes,
         "Velmora Quillora version 3.05 and icon set updates are available.\n\nDo you want to update now?", true, true,
         {"Line\\Bold"}},
        {Manual, "2;11", kNoSets, kMessageBoxYes, "Velmora Quillora version 2.11 is available.\n\nDo you want to update now?",
         true, false, {}},
        {Manual, "3;5", kNoSets, kMessageBoxNo, "Velmora Quillora version 3.05 is available.\n\nDo you want to update now?",
         false, false, {}},
        {AutoBothOff, "2;11", kNoSets, kNone, "", false, false, {}},
        {Manual, "2;10", kOneSet, kMessageBoxYes, "1 icon set update is available.\n\nDo you want to update now?", false,
         true, {"Line\\Bold"}},
        {AutoBothOff, "2;10", kOneSet, kMessageBoxNo, "1 icon set update is available.\n\nDo you want to update now?",
         false, false, {"Line\\Bold"}},
        {Manual, "2", kTwoSets, kMessageBoxYes, "2 icon set updates are available.\n\nDo you want to update now?", false,
         true, {"Line\\Arrows", "Line\\Bold"}},
        {Manual, "2;10", kNoSets, kMessageBoxOk, "Quillora and all icon sets are up to date. ", false, false, {}},
        {AutoBothOff, "2;10", kNoSets, kNone, "", false, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(int(r.mode)) + " " + r.version + " " + r.message);
        Publish(r.version, r.sets);
        // Manual and AutoBothOff both leave the two automatic settings off; they differ only in
        // gAutoUpdateCheck, which Check sets from mode != Manual.
        gUpdateAutoApplication = r.mode == AutoApp;
        gUpdateAutoStockIcons = r.mode == AutoSets;
        // Only the wxYES bit of the style is examined, so the first value stands for an OK message
        // and the second for a Yes/No question.
        const long style = r.answer == kMessageBoxOk ? 2052 : 1034;
        const ExpectMessage expected(r.message, style, r.answer);
        Check(r.mode != Manual, r.answer == kNone ? nullptr : &expected);

        // A download command is expected exactly when the check chose an application or icon-set
        // update.
        const bool posted = r.application || r.iconSets;
        EXPECT_EQ(gUpdateApplication, r.application);
        EXPECT_EQ(gUpdateIconSets, r.iconSets);
        EXPECT_EQ(gIconSetUpdateFolders, r.folders);
        EXPECT_EQ(gIconSetUpdateCount, int(r.folders.size()));
        std::vector<wxString> archives;
        // Each expected archive is derived from its folder: Line\Bold lowers to line\bold, Mid(5)
        // leaves bold, and prepending line_ and adding .zip gives line_bold.zip, as in kOneSet.
        for (const wxString& folder : r.folders) archives.push_back(folder.Lower().Mid(5).Prepend("line_") + ".zip");
        EXPECT_EQ(gIconSetUpdateArchives, archives);
        EXPECT_EQ(downloads, posted ? 1 : 0);
        // The download needs to know the mode; a check that ends without posting clears it.
        EXPECT_EQ(gAutoUpdateCheck, posted && r.mode != Manual);
    }
}

TEST_F(UpdateCheckWindow, ServerFailuresEndWithTheirMessage) {
    // Short enough that the case whose server delays 30 seconds fails by timeout within the test.
    gHttpTextTimeoutMs = 300;
    const ExpectMessage noApplicationFile(kNoApplicationFile, 516, kMessageBoxOk);
    const ExpectMessage noIconSetsFile(kNoIconSetsFile, 516, kMessageBoxOk);
    struct Case {
        const char* what;
        const char* version;
        const char* sets;
        int delayMs;
        bool down;
        const ExpectMessage* manual;
        // The empty version file is served without error, so it shows the same message but logs no
        // failed request.
        bool requestFailed;  // an empty answer is no failed request
    } cases[] = {
        {"no version file", nullptr, kOneSet, 0, false, &noApplicationFile, true},
        {"no icon-set list", "2;11", nullptr, 0, false, &noIconSetsFile, true},
        {"empty version file", "", kOneSet, 0, false, &noApplicationFile, false},
        {"slow server", "2;11", kOneSet, 30000, false, &noApplicationFile, true},
        {"server down", "2;11", kOneSet, 0, true, &noApplicationFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Publish(c.version, c.sets);
        ASSERT_TRUE(server->SetDelay(c.delayMs));
        // Overrides the fixture's server address for this case only; the down case uses a port
        // where nothing listens.
        testsupport::ScopedEnv address("QUILLORA_UPDATE_SERVER",
                                       c.down ? testsupport::HttpsTestServer::ClosedPortUrl() : server->Url());
        for (bool automatic : {false, true}) {
            // Manual: the message, and the failure in the error log; automatic: silence. Nothing
            // is posted either way.
            log.text.clear();
            // An automatic check that fails stays silent, so no message box is expected for it.
            Check(automatic, automatic ? nullptr : c.manual);
            EXPECT_EQ(log.text.find("Web Request failed: ") != std::string::npos, c.requestFailed && !automatic)
                << log.text;
            EXPECT_EQ(downloads, 0);
            EXPECT_FALSE(gUpdateApplication || gUpdateIconSets);
            EXPECT_FALSE(gAutoUpdateCheck);
        }
    }
    // Puts back the timeout the other tests expect.
    gHttpTextTimeoutMs = 60000;
}

TEST_F(UpdateCheckWindow, OneCheckAtATime) {
    // While the slow server is awaited, the menu asks again: the second command does nothing.
    gHttpTextTimeoutMs = 300;
    Publish("2;11", kOneSet);
    ASSERT_TRUE(server->SetDelay(30000));
    // Queued rather than processed, so the second command arrives while the first check still
    // waits on the slow server.
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, cmd::kCheckForUpdates));
    const ExpectMessage noApplicationFile(kNoApplicationFile, 516, kMessageBoxOk);
    Check(false, &noApplicationFile);
    const std::string path = kApplicationVersionPath;
    // Exactly two requests, both for the version file, and the single expected message show the
    // queued command started no check of its own.
    EXPECT_EQ(server->TakeRequests(), (std::vector<std::string>{path, path}));
    gHttpTextTimeoutMs = 60000;
}

TEST_F(UpdateCheckWindow, ClosingTheWindowEndsACheck) {
    // The window closes while the slow server is awaited: the check ends at once, quietly, and
    // tries no second time.
    Publish("2;11", kOneSet);
    ASSERT_TRUE(server->SetDelay(30000));
    // The weak reference becomes null once the frame is destroyed, which is what the wait below
    // looks for.
    const wxWeakRef<MainFrame> window(frame);
    // Runs only after the check has begun waiting, so the close lands in the middle of the check.
    frame->CallAfter([this] { frame->Close(true); });
    {
        // No expectation is added, so any message box during the closing fails the test.
        GTestModalHook hook(__FILE__, __LINE__, "ClosingTheWindowEndsACheck");
        wxCommandEvent command(wxEVT_MENU, cmd::kCheckForUpdates);
        frame->GetEventHandler()->ProcessEvent(command);
        // Cleared so TearDown takes the path that waits for the window to go and shuts the program
        // down.
        frame = nullptr;
        EXPECT_TRUE(SettleUntil([&] { return !window; }));
        hook.CheckUnmetExpectations();
    }
    EXPECT_EQ(downloads, 0);
    // The first attempt may have been stopped before it reached the server; there is no second.
    EXPECT_LE(server->TakeRequests().size(), 1u);
}

// Icon sets update on their own here and kOneSet offers one, so the check posts a download without
// asking once it runs.
TEST_F(UpdateCheckWindow, TheStartsCheckComesAfterTheStartsMessage) {
    // The start has something to say (what it did to the settings file) when its automatic check
    // is posted: the check asks the server nothing while the message is open, and runs, as the
    // automatic check it is, once the message is answered.
    Publish("2;10", kOneSet);
    gUpdateAutoApplication = false;
    gUpdateAutoStockIcons = true;
    // A non-empty problem makes the window show it as a message before the queued check can run.
    gSettingsProblem = "The settings file cannot be read as it stands: it was mended.";
    class AnswerSettingsMessage : public wxExpectModalBase<vmMessageBoxDialog, AnswerSettingsMessage> {
    public:
        explicit AnswerSettingsMessage(std::optional<size_t>* requests) : m_requests(requests) {}

    protected:
        // Records the requests made so far while the message is open; the test expects none.
        int OnInvoked(vmMessageBoxDialog* dialog) const override {
            EXPECT_EQ(dialog->GetMessageText(), "The settings file cannot be read as it stands: it was mended.");
            bool waitWindow = false;
            for (wxWindow* child : gMainFrame->GetChildren())
                if (auto* wait = dynamic_cast<CheckForUpdateProgressDialog*>(child); wait && wait->IsShown())
                    waitWindow = true;
            EXPECT_FALSE(waitWindow) << "the check's wait window stands beside the message";
            *m_requests = server->TakeRequests().size();
            return kMessageBoxOk;
        }

    private:
        std::optional<size_t>* m_requests;
    };
    std::optional<size_t> requestsWhileSaid;
    // Marks the queued check as automatic, as a start posts it.
    gAutoUpdateCheck = true;
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, cmd::kCheckForUpdates));  // as the start posts it
    wxTEST_DIALOG(SettleUntil([&] { return requestsWhileSaid && downloads == 1; }),
                  AnswerSettingsMessage(&requestsWhileSaid));
    ASSERT_TRUE(requestsWhileSaid);
    EXPECT_EQ(*requestsWhileSaid, 0u) << "the server was asked while the message was open";
    // The two files, version and icon-set list, fetched after the message closed.
    EXPECT_EQ(server->TakeRequests().size(), 2u) << "the check ran after the message";
    EXPECT_TRUE(gUpdateIconSets) << "the automatic check installs on its own";
    EXPECT_EQ(downloads, 1);
    // Shown once, the problem text is cleared so it is not said again.
    EXPECT_TRUE(gSettingsProblem.empty());
}

}  // namespace
