// Ending on a termination request through the real main window: a request that comes while a
// message box is open ends the box and the program cleanly, unsaved collections become recovery
// copies (the user's files untouched) and the next start offers them. Saving refuses read-only
// and foreign documents and asks before replacing one another program changed.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/MessageBox.h"
#include "library/RecoveryCopies.h"
#include "library/VmIconCollectionView.h"
#include "platform/Folders.h"
#include "utilities/Globals.h"

#include <wx/aui/auibook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "ModalHook.h"
#include "Settle.h"
#include "WindowRun.h"

#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

/// Expects one message box whose message contains a text, and answers it with a button.
class ExpectMessageBox : public wxExpectModalBase<vmMessageBoxDialog, ExpectMessageBox> {
public:
    ExpectMessageBox(int button, wxString contains, wxString* shown = nullptr)
        : m_button(button), m_contains(std::move(contains)), m_shown(shown) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        EXPECT_NE(dialog->GetMessageText().Find(m_contains), wxNOT_FOUND)
            << dialog->GetMessageText() << " lacks " << m_contains;
        if (m_shown) *m_shown = dialog->GetMessageText();
        wxCommandEvent click(wxEVT_BUTTON, m_button);
        click.SetEventObject(dialog->FindWindow(m_button));
        dialog->GetEventHandler()->ProcessEvent(click);
        return dialog->GetReturnCode();
    }

private:
    int m_button;
    wxString m_contains;
    wxString* m_shown;
};

/// Sends the process a signal once, after a delay, from the event loop that runs then.
class SignalLater : public wxTimer {
public:
    SignalLater(int signal, int ms) : m_signal(signal) { StartOnce(ms); }
    void Notify() override { ::kill(::getpid(), m_signal); }

private:
    int m_signal;
};

/// Adds an item and marks the document changed, as the program's add commands do.
void AddIcon(VmIconCollectionView* view, const char* name) {
    view->AddIcon(name, wxString(name) + ".vmvi", "", "Fam", "Set", false, IconCompositionSettings(), -1);
    view->SetModified(true);
}

wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

/// Presses Ctrl+S in the main window, as the user saves.
void PressSave(MainFrame* frame) {
    frame->Raise();
    frame->SetFocus();
    Settle(50);
    wxUIActionSimulator keys;
    keys.Char('s', wxMOD_CONTROL);
    Settle(150);
}

}  // namespace

TEST(Recovery, TerminationDuringAMessageBoxKeepsUnsavedWorkAndTheNextStartOffersIt) {
    testsupport::TempDir dir;
    MainFrame* frame = StartMainWindow();
    RemoveRecoveryCopies(RecoveryFolder(), ReadRecoveryList(RecoveryFolder()));
    InstallTerminationHandler();
    Settle(300);
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    ASSERT_NE(notebook, nullptr);

    // A saved collection with a change since, an untitled one with a change, one unchanged.
    VmIconCollectionView* saved = frame->GetActiveCollectionView();
    ASSERT_NE(saved, nullptr);
    AddIcon(saved, "arrow");
    const fs::path file = dir / "Mine.vmicp";
    ASSERT_TRUE(frame->SaveCollectionAs(0, W(file)));
    const std::string onDisk = ReadFile(file);
    AddIcon(saved, "star");
    frame->NewCollection();
    AddIcon(frame->GetActiveCollectionView(), "plus");
    AddIcon(frame->GetActiveCollectionView(), "minus");
    frame->NewCollection();
    ASSERT_EQ(notebook->GetPageCount(), 3u);

    // The request comes while a message box waits for an answer: the box ends as cancelled and
    // the window closes afterwards, from the main loop.
    SignalLater term(SIGTERM, 300);
    const int answer = ShowMessageBox("A question nobody answers", wxYES_NO | wxICON_QUESTION, "", "");
    EXPECT_EQ(answer, kMessageBoxCancel);
    EXPECT_TRUE(frame->IsTerminating());
    EXPECT_TRUE(SettleUntil([] { return gMainFrame == nullptr; })) << "the window did not close";

    EXPECT_EQ(ReadFile(file), onDisk) << "the user's file is never written by the end";
    const std::vector<RecoveryEntry> entries = ReadRecoveryList(RecoveryFolder());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].originalPath, W(file));
    EXPECT_EQ(entries[1].originalPath, "");
    EXPECT_EQ(entries[1].documentName, "Collection 2");
    ShutDownProgram();
    fs::remove(platform::UserConfigFile().ToStdString());

    // The next start offers the copies; Yes opens them as unsaved changes of their documents.
    frame = StartMainWindow();
    notebook = frame->DocumentsNotebook();
    auto reopened = [&] { return notebook->GetPageCount() == 3u; };
    wxTEST_DIALOG(SettleUntil(reopened), ExpectMessageBox(wxID_YES, "Mine.vmicp"));
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    auto* mine = static_cast<VmIconCollectionView*>(notebook->GetPage(1));
    auto* untitled = static_cast<VmIconCollectionView*>(notebook->GetPage(2));
    EXPECT_EQ(mine->GetFilePath(), W(file));
    EXPECT_EQ(mine->GetDocumentName(), "Mine.vmicp");
    EXPECT_EQ(mine->GetCount(), 2);
    EXPECT_TRUE(mine->IsModified());
    EXPECT_EQ(untitled->GetFilePath(), "");
    EXPECT_EQ(untitled->GetDocumentName(), "Collection 2");
    EXPECT_EQ(untitled->GetCount(), 2);
    EXPECT_TRUE(untitled->IsModified());
    EXPECT_TRUE(ReadRecoveryList(RecoveryFolder()).empty()) << "offered once";

    // Saving the recovered document writes the user's file.
    notebook->SetSelection(1);
    PressSave(frame);
    EXPECT_FALSE(mine->IsModified());
    EXPECT_NE(ReadFile(file), onDisk);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        static_cast<VmIconCollectionView*>(notebook->GetPage(i))->SetModified(false);
    StopMainWindow(frame);
}

TEST(Recovery, SavesRefuseReadOnlyAndForeignFilesAndAskAboutChangesOnDisk) {
    testsupport::TempDir dir;
    MainFrame* frame = StartMainWindow();
    Settle(300);
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    VmIconCollectionView* view = frame->GetActiveCollectionView();
    ASSERT_NE(view, nullptr);
    AddIcon(view, "arrow");
    const fs::path file = dir / "Doc.vmicp";
    ASSERT_TRUE(frame->SaveCollectionAs(0, W(file)));
    notebook->SetSelection(0);

    // Another program changes the file: the save asks; No keeps its version and the changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(testsupport::WriteFile(file, "<VelmoraIconCollection><Name>theirs</Name></VelmoraIconCollection>"));
    AddIcon(view, "star");
    wxTEST_DIALOG(PressSave(frame), ExpectMessageBox(wxID_NO, "was changed by another program"));
    EXPECT_TRUE(view->IsModified());
    EXPECT_NE(ReadFile(file).find("theirs"), std::string::npos);
    // Yes replaces it; the next save asks nothing.
    wxTEST_DIALOG(PressSave(frame), ExpectMessageBox(wxID_YES, "was changed by another program"));
    EXPECT_FALSE(view->IsModified());
    EXPECT_EQ(ReadFile(file).find("theirs"), std::string::npos);
    AddIcon(view, "plus");
    PressSave(frame);
    EXPECT_FALSE(view->IsModified());

    // A read-only document is refused with a clear message and left as it is.
    AddIcon(view, "minus");
    fs::permissions(file, fs::perms(0444));
    const std::string before = ReadFile(file);
    wxTEST_DIALOG(PressSave(frame), ExpectMessageBox(wxID_OK, "is read-only"));
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));

    // Another user's file in a folder we may write to (only root can give a file away).
    if (::geteuid() == 0) {
        fs::permissions(file, fs::perms(0644));
        ASSERT_EQ(::chown(file.c_str(), 4321, 4321), 0);
        wxTEST_DIALOG(PressSave(frame), ExpectMessageBox(wxID_OK, "belongs to another user"));
        EXPECT_TRUE(view->IsModified());
        EXPECT_EQ(ReadFile(file), before);
        struct stat st;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
    }
    view->SetModified(false);
    StopMainWindow(frame);
}

// The list names two copies: A (the sample less one icon) opens; B (cut short, or nested a million
// deep) cannot be opened and is named with the reason, its copy kept aside rather than removed.
// A copy no list names, which an end killed while writing it leaves, is removed by the start.
TEST(Recovery, ACopyThatCannotBeOpenedIsNamedWithTheReasonAndKeptAside) {
    testsupport::TempDir dir;
    const std::string sample = ReadFile(testsupport::SourceDir() / "data/collections/Sample.vmicp");
    const size_t first = sample.find("<Icon>"), second = sample.find("<Icon>", first + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string lessOne = sample.substr(0, first) + sample.substr(second);
    std::string deep = "<VelmoraIconCollection>";
    for (int i = 0; i < 1000000; ++i) deep += "<Icon>";
    const struct {
        const char* what;
        std::string copyB;
    } cases[] = {{"cut at 700 bytes", sample.substr(0, 700)}, {"nested 10^6 deep", deep}};
    const fs::path recovery = fs::path(platform::UserDataFolder().utf8_string()) / "Recovery";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(recovery);
        fs::create_directories(recovery);
        fs::permissions(recovery, fs::perms::owner_all);
        const fs::path copyA = recovery / "collection-AAAAAAAAAAAA.vmicp";
        const fs::path copyB = recovery / "collection-BBBBBBBBBBBB.vmicp";
        const fs::path orphan = recovery / "collection-CCCCCCCCCCCC.vmicp";
        ASSERT_TRUE(testsupport::WriteFile(copyA, lessOne));
        ASSERT_TRUE(testsupport::WriteFile(copyB, c.copyB));
        ASSERT_TRUE(testsupport::WriteFile(orphan, ""));
        ASSERT_TRUE(testsupport::WriteFile(
            recovery / "recovery.xml",
            "<QuilloraRecovery><Document copy=\"collection-AAAAAAAAAAAA.vmicp\" path=\"" + (dir / "A.vmicp").string() +
                "\" name=\"A.vmicp\"/><Document copy=\"collection-BBBBBBBBBBBB.vmicp\" path=\"" +
                (dir / "B.vmicp").string() + "\" name=\"B.vmicp\"/></QuilloraRecovery>"));

        wxString said;
        MainFrame* frame = StartMainWindow();
        wxTEST_DIALOG(SettleUntil([&] { return !fs::exists(recovery / "recovery.xml"); }),
                      ExpectMessageBox(wxID_YES, "Open the recovered collections?"),
                      ExpectMessageBox(wxID_OK, W(copyB) + ".unreadable", &said));
        EXPECT_NE(said.Find(W(dir / "B.vmicp")), wxNOT_FOUND) << said;
        EXPECT_NE(said.Find("Error while parsing"), wxNOT_FOUND) << said;
        EXPECT_EQ(said.Find("A.vmicp"), wxNOT_FOUND) << said;
        wxAuiNotebook* notebook = frame->DocumentsNotebook();
        ASSERT_EQ(notebook->GetPageCount(), 2u);
        auto* opened = static_cast<VmIconCollectionView*>(notebook->GetPage(1));
        EXPECT_EQ(opened->GetFilePath(), W(dir / "A.vmicp"));
        EXPECT_TRUE(opened->IsModified());

        // B is kept as it was, under a name no start opens or removes; the list and A's copy are
        // gone, and so is the copy no list named.
        EXPECT_EQ(ReadFile(recovery / "collection-BBBBBBBBBBBB.vmicp.unreadable"), c.copyB);
        EXPECT_FALSE(fs::exists(copyB));
        EXPECT_FALSE(fs::exists(copyA));
        EXPECT_FALSE(fs::exists(orphan));
        EXPECT_FALSE(fs::exists(recovery / "recovery.xml"));
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            static_cast<VmIconCollectionView*>(notebook->GetPage(i))->SetModified(false);
        StopMainWindow(frame);
    }
}
