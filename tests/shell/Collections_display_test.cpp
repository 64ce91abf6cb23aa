// Working on collections through the real main window on a (virtual) display: documents, the
// save question with each answer, recent files, adding icons with undo and redo, the clipboard
// between two collections, editable copies opened in an editor, renaming and deleting the user's
// icons with their small twins, and closing without a thread left behind.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/MessageBox.h"
#include "dialogs/EditWithStelvaneDialog.h"
#include "generation/ExternalPrograms.h"
#include "library/BrowsingViews.h"
#include "library/CollectionClipboard.h"
#include "controls/FlatButtons.h"
#include "library/GenerationPanel.h"
#include "library/IconSetLists.h"
#include "library/VmIconCollectionView.h"
#include "packtool/PackWriter.h"
#include "platform/Folders.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include "ModalHook.h"
#include "Settle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"240\">"
                         "<rect x=\"40\" y=\"40\" width=\"160\" height=\"160\" fill=\"#336699\"/></svg>";

/// A stock family "Fam" with the set "Set" (large and small icons arrow and star) and overlays.
struct Library {
    testsupport::TempDir dir;
    fs::path stock = dir / "Stock";
    fs::path custom = dir / "Custom";
    Library() {
        for (const char* size : {"large", "small"})
            for (const char* name : {"arrow", "star"}) Icon(stock / "Fam/Set" / size / (std::string(name) + ".vmvi"));
        Info(stock / "Fam/Set", "<Name>Set</Name><Family>Fam</Family><Size>24</Size><SizeSmall>16</SizeSmall>");
        Info(stock / "Fam/Overlays", "<Family>Fam</Family>");
        for (const char* corner : {".1", ".4"}) Icon(stock / ("Fam/Overlays/large/plus" + std::string(corner) + ".vmvi"));
    }
    static void Icon(const fs::path& file) {
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(packtool::WriteVmviFile(file, kSvg));
    }
    static void Info(const fs::path& folder, const std::string& children) {
        fs::create_directories(folder);
        ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset",
                                               "<?xml version=\"1.0\"?><IconSet>" + children + "</IconSet>"));
    }
    wxString Large(const char* name) const { return (stock / "Fam/Set/large" / name).string(); }
};

MainFrame* Start(const Library* library = nullptr) {
    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    ConfigureProgram(1);
    if (library) {
        gConfig->Write("Folders/StockIconsRootPathname", wxString(library->stock.string()));
        gConfig->Write("Folders/CustomIconsRootPathname", wxString(library->custom.string()));
        gConfig->Write("Folders/CurrentStockIcons", wxString((library->stock / "Fam/Set").string()));
    }
    MainFrame* frame = CreateMainWindow();
    frame->Show();
    Settle(300);
    return frame;
}

/// Ends the run and forgets its configuration, so the next test starts as a first start.
void Stop(MainFrame* frame) {
    frame->Close(true);
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
    fs::remove(platform::UserConfigFile().ToStdString());
}

void Command(MainFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(event);
}

/// Expects one message box, optionally checks that its message contains a text, and answers it.
class ExpectMessageBox : public wxExpectModalBase<vmMessageBoxDialog, ExpectMessageBox> {
public:
    explicit ExpectMessageBox(int button, wxString contains = wxString())
        : m_button(button), m_contains(std::move(contains)) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        EXPECT_NE(dialog->GetMessageText().Find(m_contains), wxNOT_FOUND)
            << dialog->GetMessageText() << " lacks " << m_contains;
        wxCommandEvent click(wxEVT_BUTTON, m_button);
        click.SetEventObject(dialog->FindWindow(m_button));
        dialog->GetEventHandler()->ProcessEvent(click);
        return dialog->GetReturnCode();
    }

private:
    int m_button;
    wxString m_contains;
};

/// Answers the text entry dialog with a text and OK.
class ExpectTextEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectTextEntry> {
public:
    ExpectTextEntry(wxString shown, wxString answer, int button = wxID_OK)
        : m_shown(std::move(shown)), m_answer(std::move(answer)), m_button(button) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        EXPECT_EQ(dialog->GetValue(), m_shown);
        dialog->SetValue(m_answer);
        return m_button;
    }

private:
    wxString m_shown, m_answer;
    int m_button;
};

long LineCount(const fs::path& file) {
    const std::string text = testsupport::ReadFile(file);
    return std::count(text.begin(), text.end(), '\n');
}

wxString PageText(wxAuiNotebook* notebook, size_t page) { return notebook->GetPageText(page); }

int XmlIconCount(const wxString& path) {
    const auto result = testsupport::Run({"xmllint", "--xpath", "count(/VelmoraIconCollection/Icon)", path.ToStdString()});
    return result.status == 0 ? std::stoi(result.output) : -1;
}

}  // namespace

TEST(Collections, DocumentsNamesSaveQuestionsAndRecentFiles) {
    testsupport::TempDir dir;
    MainFrame* frame = Start();
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(PageText(notebook, 0), "Collection 1 ");
    EXPECT_EQ(notebook->GetPageToolTip(0), "Collection 1");
    EXPECT_TRUE(notebook->GetPage(0)->GetDropTarget() != nullptr);

    // Numbers are never reused within a run.
    Command(frame, cmd::kNewCollection);
    Command(frame, cmd::kNewCollection);
    notebook->SetSelection(1);
    Command(frame, cmd::kCloseCollection);  // unmodified: no question
    Command(frame, cmd::kNewCollection);
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(PageText(notebook, 1), "Collection 3 ");
    EXPECT_EQ(PageText(notebook, 2), "Collection 4 ");
    EXPECT_EQ(notebook->GetSelection(), 2);

    // Icons added from the selection lists, undone and redone as one step.
    gSelectedIconFiles = {"/r/Fam/Set/large/arrow.vmvi", "/r/Fam/Set/large/star.vmvi"};
    gSelectedOverlayFiles = {};
    Command(frame, cmd::kAddGeneratedIconsToCollection);
    VmIconCollectionView* view = frame->GetActiveCollectionView();
    ASSERT_EQ(view->GetCount(), 2);
    EXPECT_EQ(view->GetSelections(), (std::vector<int>{0, 1}));
    EXPECT_EQ(PageText(notebook, 2), "Collection 4*");
    Command(frame, cmd::kUndo);
    EXPECT_EQ(view->GetCount(), 0);
    Command(frame, cmd::kRedo);
    ASSERT_EQ(view->GetCount(), 2);
    EXPECT_EQ(view->GetCollectionItem(1)->GetData().name, "star");

    // The first save asks for a file; the page takes the file's name, the path is its tool tip.
    const wxString path = (dir / "Icons.vmicp").string();
    wxTEST_DIALOG(Command(frame, cmd::kSaveCollection), wxExpectModal<wxFileDialog>(path));
    EXPECT_EQ(PageText(notebook, 2), "Icons.vmicp");
    EXPECT_EQ(notebook->GetPageToolTip(2), path);
    EXPECT_EQ(view->GetDocumentName(), "Icons.vmicp");
    EXPECT_EQ(gCurrentOpenSaveDir, dir.path().string());
    EXPECT_EQ(XmlIconCount(path), 2);

    // Close with each answer: Cancel keeps, No drops the changes.
    view->SetModified(true);
    wxTEST_DIALOG(Command(frame, cmd::kCloseCollection), ExpectMessageBox(wxID_CANCEL, "\"Icons.vmicp*\""));
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    wxTEST_DIALOG(Command(frame, cmd::kCloseCollection), ExpectMessageBox(wxID_NO));
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(XmlIconCount(path), 2);

    // Yes on an untitled collection: a cancelled save dialog keeps the page, a written file ends it.
    notebook->SetSelection(1);
    VmIconCollectionView* third = frame->GetActiveCollectionView();
    third->SetModified(true);
    wxTEST_DIALOG(Command(frame, cmd::kCloseCollection), ExpectMessageBox(wxID_YES, "Collection 3"),
                  wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_TRUE(third->IsModified());
    const wxString thirdPath = (dir / "Third.vmicp").string();
    wxTEST_DIALOG(Command(frame, cmd::kCloseCollection), ExpectMessageBox(wxID_YES),
                  wxExpectModal<wxFileDialog>(thirdPath));
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(XmlIconCount(thirdPath), 0);

    // A middle click on a page that is not selected asks about that page, not the selected one.
    Command(frame, cmd::kNewCollection);
    notebook->SetSelection(1);
    static_cast<VmIconCollectionView*>(notebook->GetPage(0))->SetModified(true);
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, notebook->GetId());
    close.SetSelection(0);
    close.SetEventObject(notebook);
    wxTEST_DIALOG(notebook->GetEventHandler()->ProcessEvent(close), ExpectMessageBox(wxID_CANCEL, "Collection 1"));
    EXPECT_FALSE(close.IsAllowed());

    // Recent files: the latest save is the first entry; it opens again after its page is gone.
    Command(frame, cmd::kRecentFirst);  // Third.vmicp
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(frame->GetActiveCollectionView()->GetFilePath(), thirdPath);
    EXPECT_EQ(PageText(notebook, 2), "Third.vmicp ");
    EXPECT_EQ(notebook->GetPageToolTip(2), thirdPath);
    wxTEST_DIALOG(Command(frame, cmd::kOpenCollection), wxExpectModal<wxFileDialog>(path));
    ASSERT_EQ(notebook->GetPageCount(), 4u);
    EXPECT_EQ(frame->GetActiveCollectionView()->GetCount(), 2);
    EXPECT_EQ(frame->GetActiveCollectionView()->GetSelections(), std::vector<int>{0});
    // A file that is not a collection: the message, no page.
    testsupport::WriteFile(dir / "bad.vmicp", "<not a collection");
    wxTEST_DIALOG(Command(frame, cmd::kOpenCollection), wxExpectModal<wxFileDialog>((dir / "bad.vmicp").string()),
                  ExpectMessageBox(wxID_OK, "File not found or Error while parsing the document."));
    EXPECT_EQ(notebook->GetPageCount(), 4u);

    // The window close asks about every modified page in tab order: No, then Cancel vetoes.
    static_cast<VmIconCollectionView*>(notebook->GetPage(3))->SetModified(true);
    wxTEST_DIALOG(frame->Close(), ExpectMessageBox(wxID_NO, "Collection 1"),
                  ExpectMessageBox(wxID_CANCEL, "\"Icons.vmicp\""));
    Settle(50);
    EXPECT_EQ(gMainFrame, frame) << "the close was vetoed";
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        static_cast<VmIconCollectionView*>(notebook->GetPage(i))->SetModified(false);
    Stop(frame);
}

TEST(Collections, CutCopyAndPasteBetweenTwoCollections) {
    MainFrame* frame = Start();
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    gSelectedIconFiles = {"/r/Fam/Set/large/a.vmvi", "/r/Fam/Set/large/b.vmvi", "/r/Fam/Set/large/c.vmvi"};
    gSelectedOverlayFiles = {};
    Command(frame, cmd::kAddGeneratedIconsToCollection);
    VmIconCollectionView* first = frame->GetActiveCollectionView();
    ASSERT_EQ(first->GetCount(), 3);
    first->SetModified(false);

    // Cut the first two: they leave only once the clipboard holds them.
    first->ClearSelections();
    first->Select(0);
    first->Select(1);
    Command(frame, cmd::kCut);
    ASSERT_EQ(first->GetCount(), 1);
    EXPECT_EQ(first->GetCollectionItem(0)->GetData().name, "c");
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(GetIconDocumentFromClipboard().Contains("<VelmoraIconCollection"));

    Command(frame, cmd::kNewCollection);
    VmIconCollectionView* second = frame->GetActiveCollectionView();
    ASSERT_NE(second, first);
    Command(frame, cmd::kPaste);
    ASSERT_EQ(second->GetCount(), 2);
    EXPECT_EQ(second->GetCollectionItem(0)->GetData().name, "a");
    EXPECT_EQ(second->GetSelections(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(second->IsModified());

    // Copy c from the first collection and paste it before the selected "b" of the second.
    notebook->SetSelection(0);
    first->Select(0);
    Command(frame, cmd::kCopy);
    notebook->SetSelection(1);
    second->ClearSelections();
    second->Select(1);
    Command(frame, cmd::kPaste);
    ASSERT_EQ(second->GetCount(), 3);
    EXPECT_EQ(second->GetCollectionItem(1)->GetData().name, "c");
    Command(frame, cmd::kUndo);
    EXPECT_EQ(second->GetCount(), 2);

    // Plain text from another program changes nothing and leaves a new collection unmodified.
    Command(frame, cmd::kNewCollection);
    VmIconCollectionView* third = frame->GetActiveCollectionView();
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("<?xml version=\"1.0\" encoding=\"UTF-8\"?><VelmoraIconCollection/>"));
        wxTheClipboard->Close();
    }
    Command(frame, cmd::kPaste);
    EXPECT_EQ(third->GetCount(), 0);
    EXPECT_FALSE(third->IsModified());
    // A collection document without icons in our own format: no change either.
    PutIconDocumentOnClipboard("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraIconCollection/>");
    Command(frame, cmd::kPaste);
    EXPECT_FALSE(third->IsModified());
    EXPECT_EQ(third->GetModel().GetUndoCount(), 0u);

    // Delete with the collection focused removes the selection; sorting is one undo step.
    notebook->SetSelection(1);
    second->SetFocus();
    Settle(50);
    second->ClearSelections();
    second->Select(0);
    Command(frame, cmd::kDelete);
    ASSERT_EQ(second->GetCount(), 1);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        static_cast<VmIconCollectionView*>(notebook->GetPage(i))->SetModified(false);
    Stop(frame);
}

TEST(Collections, OverlayPositionsOfItemsAndOfTheGenerationPane) {
    MainFrame* frame = Start();
    gSelectedIconFiles = {"/r/Fam/Set/large/a.vmvi", "/r/Fam/Set/large/b.vmvi"};
    gSelectedOverlayFiles = {"/r/Fam/Overlays/large/plus.vmvi"};
    gGenerationPaneOverlayPos = 4;
    Command(frame, cmd::kAddGeneratedIconsToCollection);
    VmIconCollectionView* view = frame->GetActiveCollectionView();
    ASSERT_EQ(view->GetCount(), 2);
    EXPECT_EQ(view->GetCollectionItem(0)->GetData().name, "a-plus");
    EXPECT_EQ(view->GetCollectionItem(0)->GetData().overlayPosition, 4);

    // The menu's "Bottom-Left" id sets the bottom-left corner (3) on the selected items.
    view->ClearSelections();
    view->Select(1);
    Command(frame, cmd::kCollectionOverlayBottomLeft);
    EXPECT_EQ(view->GetCollectionItem(1)->GetData().overlayPosition, 3);
    EXPECT_EQ(view->GetCollectionItem(0)->GetData().overlayPosition, 4);
    Command(frame, cmd::kRemoveOverlay);
    EXPECT_TRUE(view->GetCollectionItem(1)->GetData().overlayName.empty());

    // F6 with the focus outside the collection sets the generation pane's corner, stored at once.
    if (gIconsView) gIconsView->SetFocus();
    Settle(50);
    Command(frame, cmd::kOverlayKeyTopRight);
    EXPECT_EQ(gGenerationPaneOverlayPos, 2);
    EXPECT_EQ(gConfig->ReadLong("Options/gGenerationPaneOverlayPos", 0), 2);
    // With the collection focused it acts on the selected items.
    view->SetFocus();
    Settle(50);
    view->ClearSelections();
    view->Select(0);
    Command(frame, cmd::kOverlayKeyTopLeft);
    EXPECT_EQ(view->GetCollectionItem(0)->GetData().overlayPosition, 1);
    EXPECT_EQ(gGenerationPaneOverlayPos, 2);

    // The context menu of one selected item offers its image sizes (a missing file: 0x0).
    const std::vector<ContextMenuEntry> menu = frame->CollectionContextMenu();
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(menu.back().id, cmd::kProperties);
    EXPECT_EQ(menu[menu.size() - 4].text, "Copy Image as");
    view->SetModified(false);
    Stop(frame);
}

TEST(Collections, EditableCopiesEditorsRenameAndDeleteWithSmallTwins) {
    Library library;
    testsupport::TempDir bin;
    const fs::path log = bin / "editor.log";
    const fs::path editor = bin / "fake-editor";
    testsupport::WriteFile(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\" >> '" + log.string() +
                                       "'; done\necho >> '" + log.string() + "'\n");
    chmod(editor.c_str(), 0755);

    MainFrame* frame = Start(&library);
    auto* icons = dynamic_cast<wxThumbnailCtrl*>(gIconsView);
    ASSERT_TRUE(SettleUntil([&] { return icons->GetCount() == 2; }, 150)) << icons->GetCount();
    ASSERT_EQ(gIconFilesSmall.size(), 2u);
    ASSERT_FALSE(gCurrentIconSetInfo.Name.empty());
    gVectorEditorPathnameNew = editor.string();
    gShowDialogEditOriginalIconCopy = true;

    // Edit Icon on the stock arrow: the copy question, the copy pair, the editor on both files.
    icons->ClearSelections();
    icons->Select(0);
    UpdateSelectedIcons();
    wxTEST_DIALOG(Command(frame, cmd::kEditIcon),
                  ExpectMessageBox(wxID_YES, "Original Velmora icons cannot be edited directly."));
    const fs::path large = library.custom / "Fam/Set/large/arrow-2.svg";
    const fs::path small = library.custom / "Fam/Set/small/arrow-2.svg";
    EXPECT_TRUE(fs::exists(large));
    EXPECT_TRUE(fs::exists(small));
    ASSERT_EQ(gIconFiles.size(), 3u);
    EXPECT_EQ(gIconFiles[1], large.string());   // arrow < arrow-2 < star
    EXPECT_EQ(gIconFilesSmall[1], small.string());
    EXPECT_EQ(icons->GetSelections(), std::vector<int>{1});
    ASSERT_TRUE(SettleUntil([&] { return LineCount(log) == 2; }, 150)) << testsupport::ReadFile(log);
    EXPECT_EQ(testsupport::ReadFile(log), large.string() + "|\n" + small.string() + "|\n");
    // An independent check of the copy: an SVG document 24 pixels wide.
    const auto width = testsupport::Run({"xmllint", "--xpath", "string(/*/@width)", large.string()});
    EXPECT_EQ(width.output.substr(0, 2), "24") << width.output;

    // Duplicate the copy: its number is cut first, the next free name follows.
    Command(frame, cmd::kDuplicateForEdition);
    EXPECT_TRUE(fs::exists(library.custom / "Fam/Set/large/arrow-3.svg"));
    EXPECT_TRUE(fs::exists(library.custom / "Fam/Set/small/arrow-3.svg"));
    ASSERT_EQ(gIconFiles.size(), 4u);

    // Rename arrow-3 to "Big Star": both files move; the stock icons are never touched.
    ASSERT_EQ(icons->GetSelections(), std::vector<int>{2});
    wxTEST_DIALOG(Command(frame, cmd::kRenameIcons), ExpectTextEntry("arrow 3", "Big Star"));
    EXPECT_TRUE(fs::exists(library.custom / "Fam/Set/large/big-star.svg"));
    EXPECT_TRUE(fs::exists(library.custom / "Fam/Set/small/big-star.svg"));
    EXPECT_FALSE(fs::exists(library.custom / "Fam/Set/large/arrow-3.svg"));
    EXPECT_FALSE(fs::exists(library.custom / "Fam/Set/small/arrow-3.svg"));
    ASSERT_EQ(gIconFiles.size(), 4u);
    EXPECT_EQ(gIconFiles[2], (library.custom / "Fam/Set/large/big-star.svg").string());
    EXPECT_EQ(gIconFilesSmall[2], (library.custom / "Fam/Set/small/big-star.svg").string());

    // A name taken only in the small folder is refused too: nothing there is overwritten.
    testsupport::WriteFile(library.custom / "Fam/Set/small/kept.svg", "<svg/>");
    wxTEST_DIALOG(Command(frame, cmd::kRenameIcons), ExpectTextEntry("big star", "Kept"),
                  ExpectMessageBox(wxID_OK, "already exists"), ExpectTextEntry("kept", "Kept"),
                  ExpectMessageBox(wxID_OK, "already exists"), ExpectTextEntry("kept", ""),
                  ExpectMessageBox(wxID_OK, "valid icon name"), ExpectTextEntry("", "", wxID_CANCEL));
    EXPECT_EQ(testsupport::ReadFile(library.custom / "Fam/Set/small/kept.svg"), "<svg/>");
    EXPECT_TRUE(fs::exists(library.custom / "Fam/Set/large/big-star.svg"));

    // Delete with a stock icon selected too: the stock one is deselected, the pair goes.
    icons->ClearSelections();
    icons->Select(0);  // stock arrow
    icons->Select(2);  // big-star
    UpdateSelectedIcons();
    wxTEST_DIALOG(Command(frame, cmd::kDeleteIcons), ExpectMessageBox(wxID_YES));
    EXPECT_FALSE(fs::exists(library.custom / "Fam/Set/large/big-star.svg"));
    EXPECT_FALSE(fs::exists(library.custom / "Fam/Set/small/big-star.svg"));
    EXPECT_TRUE(fs::exists(library.stock / "Fam/Set/large/arrow.vmvi"));
    ASSERT_EQ(gIconFiles.size(), 3u);
    EXPECT_EQ(gIconFilesSmall.size(), 3u);
    EXPECT_EQ(icons->GetCount(), 3);
    EXPECT_EQ(icons->GetSelections(), std::vector<int>{0});

    // Delete with the icons view focused asks the same question through the posted command.
    icons->SetFocus();
    Settle(50);
    icons->ClearSelections();
    icons->Select(1);  // arrow-2
    UpdateSelectedIcons();
    wxTEST_DIALOG(
        {
            Command(frame, cmd::kDelete);
            Settle(100);
        },
        ExpectMessageBox(wxID_NO, "Proceed and permanently delete icon files?"));
    EXPECT_TRUE(fs::exists(large));

    // Search results: Edit Icon does nothing.
    gSearchMode = true;
    Command(frame, cmd::kEditIcon);
    gSearchMode = false;
    Settle(100);
    EXPECT_EQ(LineCount(log), 2);
    frame->GetActiveCollectionView()->SetModified(false);
    Stop(frame);
}

namespace {

/// Whether a thread of this process with the system id still exists.
bool ThreadExists(long tid) { return fs::exists("/proc/self/task/" + std::to_string(tid)); }

/// A stand-in for the cache trimming thread: works until asked to stop, then unregisters.
class FakeCacheThread : public wxThread {
public:
    FakeCacheThread(MainFrame* frame, std::atomic<bool>& ended, std::atomic<long>& tid)
        : wxThread(wxTHREAD_DETACHED), m_frame(frame), m_ended(ended), m_tid(tid) {}
    ~FakeCacheThread() override {
        m_frame->SetCacheThread(nullptr);
        m_ended = true;
    }

protected:
    ExitCode Entry() override {
        m_tid = long(gettid());
        while (!m_frame->CacheThreadStopRequested()) wxMilliSleep(2);
        return nullptr;
    }

private:
    MainFrame* m_frame;
    std::atomic<bool>& m_ended;
    std::atomic<long>& m_tid;
};

}  // namespace

TEST(Collections, ClosingStopsTheCacheThreadAndLeavesNoThread) {
    MainFrame* frame = Start();
    Settle(200);
    std::atomic<bool> ended{false};
    std::atomic<long> tid{0};
    auto* thread = new FakeCacheThread(frame, ended, tid);
    frame->SetCacheThread(thread);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(SettleUntil([&] { return tid != 0; }, 150));
    EXPECT_TRUE(ThreadExists(tid));
    frame->Close();
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    EXPECT_EQ(gMainFrame, nullptr);
    EXPECT_TRUE(ended) << "the window went only after the thread unregistered";
    EXPECT_TRUE(SettleUntil([&] { return !ThreadExists(tid); }, 150));
    ShutDownProgram();
    fs::remove(platform::UserConfigFile().ToStdString());
}

TEST(Collections, EditWithStelvaneRecommendsTheEditorWhenItIsMissing) {
    Library library;
    MainFrame* frame = Start(&library);
    gStelvaneAvailable = false;
    // The recommendation, not a plain question; "Close" opens nothing.
    wxTEST_DIALOG(Command(frame, cmd::kEditWithStelvane),
                  wxExpectDismissableModal<vmEditWithStelvaneDialog>(wxID_OK));
    Stop(frame);
}

// Undo of "Add To Collection", as the user does it (clicks on the icons, the button, Ctrl+Z): the
// added items go and the selection the user had before the add comes back, not every item.
TEST(Collections, UndoOfAnAddGivesBackTheSelectionBeforeIt) {
    Library library;
    MainFrame* frame = Start(&library);
    frame->SetSize(0, 0, 1300, 1000);
    Settle(300);
    VmIconCollectionView* view = frame->GetActiveCollectionView();
    ASSERT_NE(view, nullptr);
    auto* icons = dynamic_cast<wxThumbnailCtrl*>(gIconsView);
    ASSERT_TRUE(SettleUntil([&] { return icons && icons->GetCount() == 2; }));
    wxUIActionSimulator sim;
    const auto click = [&](wxWindow* window, wxPoint point) {
        sim.MouseMove(window->ClientToScreen(point));
        Settle(80);
        sim.MouseClick();
        Settle(150);
    };
    const auto centre = [](wxThumbnailCtrl* grid, int index) {
        wxRect rect;
        grid->GetItemRect(index, rect);
        return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
    };
    const auto add = [&](int icon, size_t count) {
        click(icons, centre(icons, icon));
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        click(gGenAddToCollectionButton, wxPoint(20, 10));
        ASSERT_TRUE(SettleUntil([&] { return size_t(view->GetCount()) == count; }));
    };
    add(0, 1);
    add(1, 2);
    add(0, 3);
    EXPECT_EQ(view->GetSelections(), (std::vector<int>{2}));
    // The user picks the first item, adds another icon (it goes before the pick), and undoes.
    click(view, centre(view, 0));
    ASSERT_EQ(view->GetSelections(), (std::vector<int>{0}));
    add(1, 4);
    EXPECT_EQ(view->GetSelections(), (std::vector<int>{0}));
    EXPECT_EQ(view->GetCollectionItem(1)->GetData().name, "arrow");
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(SettleUntil([&] { return view->GetCount() == 3; }));
    EXPECT_EQ(view->GetSelections(), (std::vector<int>{0})) << "the item the user had picked";
    EXPECT_EQ(view->GetCollectionItem(0)->GetData().name, "arrow");
    Stop(frame);
}
