// Deferred start-up work: documents named on the command line open on the first timer tick (a
// message for each that cannot, an empty collection only when none opened), and the start-up
// command chooses between what's new after an update and the automatic update check.
#include <gtest/gtest.h>

#include "App.h"
#include "CommandLine.h"
#include "MainFrame.h"
#include "Startup.h"
#include "TestSupport.h"
#include "controls/MessageBox.h"
#include "dialogs/InfoPageDialogs.h"
#include "library/VmIconCollectionView.h"
#include "platform/ConfigStore.h"
#include "platform/Folders.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include "ModalHook.h"
#include "Settle.h"
#include "WindowRun.h"

#include <wx/aui/auibook.h>
#include <wx/fileconf.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

MainFrame* Start(std::vector<wxString> documents) {
    gStartupDocuments = std::move(documents);
    return StartMainWindow();
}

/// Expects the message box about a document that cannot be opened, closes it and counts it in
/// `answered`.
class ExpectOpenFailure : public wxExpectModalBase<vmMessageBoxDialog, ExpectOpenFailure> {
public:
    explicit ExpectOpenFailure(int* answered) : m_answered(answered) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        bool found = false;
        for (wxWindow* child : dialog->GetChildren())
            if (child->GetLabel().Contains("File not found or Error while parsing the document.")) found = true;
        EXPECT_TRUE(found);
        ++*m_answered;
        return kMessageBoxOk;
    }

private:
    int* m_answered;
};

std::vector<wxString> PageTitles(MainFrame* frame) {
    std::vector<wxString> titles;
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i) titles.push_back(notebook->GetPageText(i));
    return titles;
}

const wxString kSample = wxString::FromUTF8((testsupport::SourceDir() / "data" / "collections" / "Sample.vmicp").string());

}  // namespace

TEST(StartupWork, DocumentsOpenOnTheFirstTickAndMissingOnesAreReported) {
    MainFrame* frame = Start({"/nowhere/missing.vmicp", kSample});
    EXPECT_TRUE(PageTitles(frame).empty()) << "nothing opens before the first tick";
    // The start-up work is done once every message was answered and a page is there.
    int answered = 0;
    auto done = [&](int messages) {
        return [&answered, frame, messages] {
            return answered == messages && gStartupDocuments.empty() && !PageTitles(frame).empty();
        };
    };
    wxTEST_DIALOG(SettleUntil(done(1)), ExpectOpenFailure(&answered));
    const std::vector<wxString> titles = PageTitles(frame);
    ASSERT_EQ(titles.size(), 1u) << "no empty collection beside an opened one";
    EXPECT_TRUE(titles[0].Contains("Sample"));
    EXPECT_TRUE(gStartupDocuments.empty());
    StopMainWindow(frame);

    frame = Start({"/nowhere/a.vmicp", "/nowhere/b.vmicp"});
    answered = 0;
    wxTEST_DIALOG(SettleUntil(done(2)), ExpectOpenFailure(&answered), ExpectOpenFailure(&answered));
    EXPECT_EQ(PageTitles(frame).size(), 1u) << "one new empty collection when none opened";
    StopMainWindow(frame);
}

TEST(StartupWork, StartupCommandChoosesWhatsNewOrTheUpdateCheck) {
    MainFrame* frame = Start({});
    Settle(100);
    const fs::path data = gUserDataFolder.ToStdString();
    ASSERT_TRUE(testsupport::WriteFile(data / "whatsnewupdate.html", "<p>new</p>"));
    ASSERT_TRUE(testsupport::WriteFile(data / "whatsnew.html", "<p>old</p>"));
    gWhatsNewAfterUpdate = gAutoUpdateCheck = false;

    wxCommandEvent startup(wxEVT_MENU, cmd::kStartupCommand);
    frame->GetEventHandler()->ProcessEvent(startup);
    EXPECT_TRUE(gWhatsNewAfterUpdate);
    EXPECT_FALSE(gAutoUpdateCheck);
    EXPECT_FALSE(fs::exists(data / "whatsnewupdate.html"));
    EXPECT_EQ(testsupport::ReadFile(data / "whatsnew.html"), "<p>new</p>");

    gWhatsNewAfterUpdate = false;
    frame->GetEventHandler()->ProcessEvent(startup);
    EXPECT_TRUE(gAutoUpdateCheck);
    EXPECT_FALSE(gWhatsNewAfterUpdate);
    // The what's-new page asked for by the first command comes up once the queue runs.
    class ExpectWhatsNew : public wxExpectModalBase<vmWhatsNewDialog, ExpectWhatsNew> {
    public:
        explicit ExpectWhatsNew(bool* shown) : m_shown(shown) {}

    protected:
        int OnInvoked(vmWhatsNewDialog*) const override {
            *m_shown = true;
            return wxID_OK;
        }

    private:
        bool* m_shown;
    };
    bool shown = false;
    wxTEST_DIALOG(SettleUntil([&] { return shown; }), ExpectWhatsNew(&shown));
    StopMainWindow(frame);
}

TEST(StartupWork, TheLeftOverUpdateDownloadGoesAndNothingElse) {
    // A fresh program run: the local data folder is not known before the window sets it up.
    gLocalDataFolder.clear();
    const fs::path local = fs::path(platform::ImageCacheFolder().ToStdString()).parent_path().parent_path();
    const fs::path updates = local / "updates";
    fs::create_directories(updates);
    ASSERT_TRUE(testsupport::WriteFile(updates / "quillora-update.download", "left over"));
    ASSERT_TRUE(testsupport::WriteFile(updates / "quillora-update", "started program"));
    ASSERT_TRUE(testsupport::WriteFile(local / "notes.txt", "mine"));
    // A file of the same relative name below the working folder is no business of the program.
    testsupport::TempDir work;
    fs::create_directories(work / "updates");
    ASSERT_TRUE(testsupport::WriteFile(work / "updates/quillora-update.download", "not ours"));
    const fs::path before = fs::current_path();
    fs::current_path(work.path());

    MainFrame* frame = Start({});
    fs::current_path(before);
    EXPECT_EQ(fs::path(gLocalDataFolder.ToStdString()).lexically_normal(), (local / "").lexically_normal());
    EXPECT_FALSE(fs::exists(updates / "quillora-update.download"));
    EXPECT_EQ(testsupport::ReadFile(updates / "quillora-update"), "started program");
    EXPECT_EQ(testsupport::ReadFile(local / "notes.txt"), "mine");
    EXPECT_EQ(testsupport::ReadFile(work / "updates/quillora-update.download"), "not ours");
    StopMainWindow(frame);
}

// A document named in bytes that are not UTF-8 never reaches the program as a path (the toolkit
// drops the argument): the window says which name could not be read, and an empty collection is
// ready.
TEST(StartupWork, ANameThatIsNotUtf8IsReportedInTheWindow) {
    char program[] = "quillora", name[] = "/tmp/caf\xE9 \xFF.vmicp";
    char* argv[] = {program, name, nullptr};
    gUnreadableArguments = CommandLine::UnreadableArguments(2, argv);
    ASSERT_EQ(gUnreadableArguments.size(), 1u);
    class ExpectUnreadable : public wxExpectModalBase<vmMessageBoxDialog, ExpectUnreadable> {
    public:
        explicit ExpectUnreadable(bool* answered) : m_answered(answered) {}

    protected:
        int OnInvoked(vmMessageBoxDialog* dialog) const override {
            EXPECT_EQ(dialog->GetMessageText(), "The name \"/tmp/caf\\xE9 \\xFF.vmicp\" cannot be read: it is not valid "
                                                "UTF-8, the encoding of file names here. Nothing was opened under it; "
                                                "rename the file to open it.");
            *m_answered = true;
            return kMessageBoxOk;
        }

    private:
        bool* m_answered;
    };
    MainFrame* frame = Start({});
    bool answered = false;
    auto done = [&] { return answered && gUnreadableArguments.empty() && !PageTitles(frame).empty(); };
    wxTEST_DIALOG(SettleUntil(done), ExpectUnreadable(&answered));
    EXPECT_EQ(PageTitles(frame).size(), 1u) << "an empty collection";
    EXPECT_TRUE(gUnreadableArguments.empty());
    StopMainWindow(frame);
}

// Settings the store cannot save (they would grow the file past what a start reads) are said in
// the window: at the next tick after a save in the session, or, when it is the end's own writes
// that would grow it, as the window closes through File > Quit, before it goes.
TEST(StartupWork, SettingsThatCannotBeSavedAreSaidInTheWindow) {
    class ExpectNotSaved : public wxExpectModalBase<vmMessageBoxDialog, ExpectNotSaved> {
    public:
        explicit ExpectNotSaved(int* said) : m_said(said) {}

    protected:
        int OnInvoked(vmMessageBoxDialog* dialog) const override {
            EXPECT_TRUE(dialog->GetMessageText().Contains("The settings were not saved") &&
                        dialog->GetMessageText().Contains(platform::UserConfigFile()))
                << dialog->GetMessageText();
            ++*m_said;
            return kMessageBoxOk;
        }

    private:
        int* m_said;
    };
    const std::string file = platform::UserConfigFile().utf8_string();
    // Room for what a start writes, not for the value grown in the session.
    const std::string near = "[Big]\nv=" + std::string(platform::kMaxConfigFile - (64 << 10), 'x') + "\n";
    for (const bool savedInSession : {true, false}) {
        SCOPED_TRACE(savedInSession ? "saved in the session" : "saved at the end");
        ASSERT_TRUE(testsupport::WriteFile(file, near));
        MainFrame* frame = Start({});
        ASSERT_TRUE(SettleUntil([&] { return !PageTitles(frame).empty(); }));
        EXPECT_TRUE(gSettingsProblem.empty()) << gSettingsProblem;
        ASSERT_TRUE(gConfig->Write("Notes/Grown", wxString(70 << 10, 'y')));
        int said = 0;
        std::string after;
        if (savedInSession) {
            EXPECT_FALSE(gConfig->Flush());
            wxTEST_DIALOG(SettleUntil([&] { return said == 1; }), ExpectNotSaved(&said));
            after = testsupport::ReadFile(file);
            StopMainWindow(frame);  // said once: the end says nothing more
        } else {
            wxTEST_DIALOG(ChooseMenu(frame, cmd::kExit), ExpectNotSaved(&said));
            EXPECT_TRUE(SettleUntil([] { return gMainFrame == nullptr; }));
            ShutDownProgram();
            after = testsupport::ReadFile(file);
        }
        EXPECT_EQ(said, 1);
        // The file holds what fitted, the large value among it, and nothing past the bound.
        EXPECT_LE(after.size(), platform::kMaxConfigFile);
        EXPECT_NE(after.find(near), std::string::npos);
        EXPECT_EQ(after.find("Grown"), std::string::npos);
        std::remove(file.c_str());
    }
}
