// The main window's download command against a local HTTPS server: a set installed and shown in
// the rebuilt tree, a manual update refused while a collection is modified, and the verified update
// program started.
#include <gtest/gtest.h>

#include "HttpsTestServer.h"
#include "LogCapture.h"
#include "ModalHook.h"
#include "Startup.h"
#include "TestSupport.h"
#include "TestUpdateKey.h"
#include "UpdateState.h"
#include "WindowRun.h"
#include "ZipFixture.h"
#include "controls/MessageBox.h"
#include "library/IconSetTree.h"
#include "library/VmIconCollectionView.h"
#include "platform/WebRequest.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include <wx/fileconf.h>
#include <wx/treectrl.h>

namespace {

using testsupport::MakeZip;

namespace fs = std::filesystem;

class AnswerMessage : public wxExpectModalBase<vmMessageBoxDialog, AnswerMessage> {
public:
    explicit AnswerMessage(wxString text, int answer = kMessageBoxOk) : m_text(std::move(text)), m_answer(answer) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessageText(), m_text);
        return m_answer;
    }

private:
    wxString m_text;
    int m_answer;
};

class UpdateDownloadWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(files / "quillora/updates");
        MakeZip(files / "quillora/updates/line_bold.zip", {"large/", "large/bold.svg=<svg/>"});
        ASSERT_TRUE(testsupport::SignWithTool(files / "quillora/updates/line_bold.zip", testsupport::UseNewUpdateKey()));
        server = std::make_unique<testsupport::HttpsTestServer>(files.path());
        ASSERT_TRUE(server->Running());
        platform::SetTrustedCaFile(server->CaFile().string());
        env.emplace("QUILLORA_UPDATE_SERVER", server->Url());
        frame = StartMainWindow();
        const fs::path family = fs::path(gStockIconsRoot.utf8_string()) / "Line";
        fs::create_directories(family / "Overlays");
        fs::create_directories(family / "Arrows/large");
        fs::remove_all(family / "Bold");

        ResetUpdateState();
        gUpdateIconSets = true;
        gIconSetUpdateCount = 1;
        gIconSetUpdateFolders = {"Line\\Bold"};
        gIconSetUpdateArchives = {"line_bold.zip"};
        gAutoUpdateCheck = false;
    }
    void TearDown() override {
        StopMainWindow(frame);
        platform::SetTrustedCaFile(wxString());
        env.reset();
        ResetUpdateState();
        gAutoUpdateCheck = false;
    }
    void Download(const AnswerMessage* expected) {
        testsupport::LogCapture log;
        GTestModalHook hook(__FILE__, __LINE__, "Download");
        if (expected) hook.AddExpectation(*expected);
        wxCommandEvent command(wxEVT_MENU, cmd::kDownloadUpdates);
        frame->GetEventHandler()->ProcessEvent(command);
        // The download's progress window is deleted at idle time, and with it the event loop it
        // made for itself (no main loop runs here): it goes before the events are run, never
        // while they run on that loop.
        wxTheApp->ProcessIdle();
        Settle(30);
        hook.CheckUnmetExpectations();
        EXPECT_EQ(log.text, "");
    }
    fs::path Bold() const { return fs::path(gStockIconsRoot.utf8_string()) / "Line/Bold"; }

    testsupport::TempDir files;
    std::unique_ptr<testsupport::HttpsTestServer> server;
    std::optional<testsupport::ScopedEnv> env;
    MainFrame* frame = nullptr;
};

}  // namespace

TEST_F(UpdateDownloadWindow, SetInstalledAndSelectedInTheRebuiltTree) {
    Download(nullptr);
    EXPECT_EQ(testsupport::ReadFile(Bold() / "large/bold.svg"), "<svg/>");
    EXPECT_FALSE(fs::exists(Bold() / "line_bold.zip"));
    EXPECT_FALSE(gAutoUpdateCheck);
    ASSERT_NE(gIconSetTree, nullptr);
    const wxTreeItemId selected = gIconSetTree->GetSelection();
    ASSERT_TRUE(selected.IsOk());
    EXPECT_EQ(gIconSetTree->GetItemText(selected), "Bold");
    EXPECT_EQ(gConfig->Read("Folders/CurrentStockIcons", wxString()).utf8_string(), Bold().string());
}

TEST_F(UpdateDownloadWindow, ManualUpdateRefusedWhileACollectionIsModified) {
    wxCommandEvent create(wxEVT_MENU, cmd::kNewCollection);
    frame->GetEventHandler()->ProcessEvent(create);
    ASSERT_NE(frame->GetActiveCollectionView(), nullptr);
    frame->GetActiveCollectionView()->SetModified(true);
    server->TakeRequests();
    const AnswerMessage refusal(
        "At least one document is unsaved.\nPlease save all your modified documents before updating.");
    Download(&refusal);
    EXPECT_TRUE(server->TakeRequests().empty());
    EXPECT_FALSE(fs::exists(Bold()));

    // An automatic update goes ahead.
    gAutoUpdateCheck = true;
    Download(nullptr);
    EXPECT_TRUE(fs::exists(Bold() / "large/bold.svg"));
    EXPECT_FALSE(gAutoUpdateCheck);
    frame->GetActiveCollectionView()->SetModified(false);
}

// After a manual check the verified update program starts without a further question and the
// main window is asked to close (not forced: its close handling may still keep it open).
TEST_F(UpdateDownloadWindow, VerifiedProgramStartsAndTheWindowIsAskedToClose) {
    const fs::path updates = files / "quillora/updates";
    const fs::path marker = files / "started";
    testsupport::WriteFile(updates / "update_linux_x64", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    const std::string sum = testsupport::Run({"sha256sum", (updates / "update_linux_x64").string()}).output;
    testsupport::WriteFile(updates / "update_linux_x64.sha256", sum);
    ASSERT_TRUE(testsupport::SignWithTool(updates / "update_linux_x64", testsupport::UseNewUpdateKey()));

    bool closeAsked = false;
    const auto keepOpen = [&](wxCloseEvent& event) {
        closeAsked = event.CanVeto();
        event.Veto();
    };
    frame->Bind(wxEVT_CLOSE_WINDOW, keepOpen);
    ResetUpdateState();
    gUpdateApplication = true;
    Download(nullptr);  // a question would fail the modal hook
    frame->Unbind(wxEVT_CLOSE_WINDOW, keepOpen);
    EXPECT_TRUE(closeAsked);
    for (int i = 0; i < 500 && !fs::exists(marker); ++i) wxMilliSleep(20);
    EXPECT_TRUE(fs::exists(marker));
    const fs::path folder = fs::path(gLocalDataFolder.utf8_string()) / "updates";
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"quillora-update"});
}
