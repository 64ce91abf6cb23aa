// The collection view on a display: the grid mirrors the model, the clipboard carries a selection
// in the program's own format, drops move or copy, keys post commands, and the documents
// notebook finds views and keeps page titles.

#include "LibraryTestSupport.h"
#include "TestSupport.h"
#include "library/CollectionClipboard.h"
#include "library/DocumentsNotebook.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

using namespace librarytest;

namespace {

std::string GridNames(const VmIconCollectionView& v) {
    std::string s;
    for (int i = 0; i < v.GetCount(); ++i) s += (i ? " " : "") + v.GetCollectionItem(i)->GetData().name.utf8_string();
    return s;
}

std::string GridSelection(const VmIconCollectionView& v) {
    std::string s;
    for (int i : v.GetSelections()) s += (s.empty() ? "" : " ") + std::to_string(i);
    return s;
}

wxPoint CentreOf(VmIconCollectionView& v, int index) {
    wxRect rect;
    EXPECT_TRUE(v.GetItemRect(index, rect));
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

void Pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "collections", wxDefaultPosition, wxSize(700, 500));
        notebook_ = new wxAuiNotebook(frame_, wxID_ANY);
        a_ = NewPage("First");
        b_ = NewPage("Second");
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        gMainWindow = nullptr;
        frame_->Destroy();
        Pump();
    }
    VmIconCollectionView* NewPage(const wxString& name) {
        auto* view = new VmIconCollectionView(notebook_);
        view->SetDocumentName(name);
        notebook_->AddPage(view, name);
        return view;
    }
    void Fill(VmIconCollectionView* v, const std::vector<std::string>& names) {
        for (const std::string& n : names)
            v->AddIcon(wxString::FromUTF8(n), wxString::FromUTF8(n) + ".vmvi", "", "Fam", "Set", false,
                       IconCompositionSettings(), -1);
    }
    wxFrame* frame_ = nullptr;
    wxAuiNotebook* notebook_ = nullptr;
    VmIconCollectionView* a_ = nullptr;
    VmIconCollectionView* b_ = nullptr;
};

}  // namespace

TEST_F(ViewFixture, ClipboardCarriesASelectionInTheProgramsFormat) {
    Fill(a_, {"a", "b", "c"});
    a_->Select(0);
    a_->Select(2);
    ASSERT_TRUE(a_->CopySelection());
    EXPECT_TRUE(ClipboardHasIconDocument());
    const wxString text = GetIconDocumentFromClipboard();
    EXPECT_TRUE(HasXmlDeclaration(text));

    Fill(b_, {"x"});
    ASSERT_TRUE(b_->PasteFromClipboard());
    EXPECT_EQ(GridNames(*b_), "x a c");
    EXPECT_EQ(GridSelection(*b_), "1 2");
    EXPECT_TRUE(b_->IsModified());
    // Pasted into the collection they came from, the copies get identifiers of their own.
    a_->ClearSelections();
    ASSERT_TRUE(a_->PasteFromClipboard());
    EXPECT_EQ(GridNames(*a_), "a b c a c");
    std::set<wxString> ids;
    for (int i = 0; i < a_->GetCount(); ++i) ids.insert(a_->GetCollectionItem(i)->GetData().resourceId);
    EXPECT_EQ(ids.size(), 5u);

    // Cut removes the selection with an undo step.
    a_->ClearSelections();
    a_->Select(1);
    ASSERT_TRUE(a_->CutSelection());
    EXPECT_EQ(GridNames(*a_), "a c a c");
    ASSERT_TRUE(a_->Undo());
    EXPECT_EQ(GridNames(*a_), "a b c a c");

    // Plain text from elsewhere is not offered to paste.
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        wxTheClipboard->SetData(new wxTextDataObject(text));
    }
    EXPECT_FALSE(ClipboardHasIconDocument());
    EXPECT_FALSE(b_->PasteFromClipboard());
    EXPECT_EQ(b_->GetCount(), 3);
}

TEST_F(ViewFixture, DropsMoveWithinAndCopyOrMoveAcrossViews) {
    Fill(a_, {"a", "b", "c", "d", "e"});
    notebook_->SetSelection(0);
    Pump();
    // A move within the view: the selection goes to where it is dropped.
    a_->Select(0);
    a_->Select(1);
    const std::vector<int> dragged = a_->GetSelections();
    const wxString text = a_->GetSelectionXml(dragged);
    const wxPoint onD = CentreOf(*a_, 3);
    a_->BeginDrag();
    EXPECT_TRUE(a_->DropXml(onD.x, onD.y, text, true));
    a_->EndDrag(dragged, wxDragMove);
    EXPECT_EQ(GridNames(*a_), "c d e a b");
    EXPECT_EQ(GridSelection(*a_), "3 4");
    ASSERT_TRUE(a_->Undo());
    EXPECT_EQ(GridNames(*a_), "a b c d e");

    // A drop on one of the view's own selected items is refused.
    const wxPoint onA = CentreOf(*a_, 0);
    a_->ClearSelections();
    a_->Select(0);
    a_->BeginDrag();
    EXPECT_FALSE(a_->DropXml(onA.x, onA.y, a_->GetSelectionXml({0}), true));
    a_->EndDrag({0}, wxDragNone);
    EXPECT_EQ(GridNames(*a_), "a b c d e");

    // A move into another view: the receiver inserts and keeps all its items (its selection
    // too), the source loses the moved ones.
    Fill(b_, {"x", "y"});
    notebook_->SetSelection(1);
    Pump();
    b_->Select(1);
    a_->ClearSelections();
    a_->Select(2);
    a_->Select(4);
    const std::vector<int> moved = a_->GetSelections();
    const wxPoint onY = CentreOf(*b_, 1);
    a_->BeginDrag();
    EXPECT_TRUE(b_->DropXml(onY.x, onY.y, a_->GetSelectionXml(moved), true));
    a_->EndDrag(moved, wxDragMove);
    EXPECT_EQ(GridNames(*b_), "x c e y");
    EXPECT_EQ(GridNames(*a_), "a b d");
    EXPECT_TRUE(a_->IsModified());
    ASSERT_TRUE(a_->Undo());
    EXPECT_EQ(GridNames(*a_), "a b c d e");

    // A copy from the icons view's list document, dropped on empty space, appends.
    EXPECT_TRUE(b_->DropXml(1, 400, IconListToXml({"/r/Fam/Set/large/n.vmvi"}, IconCompositionSettings(), false), false));
    EXPECT_EQ(GridNames(*b_), "x c e y n");
    EXPECT_EQ(GridSelection(*b_), "4");
    EXPECT_FALSE(b_->DropXml(1, 1, "<VelmoraIconCollection/>", false));
}

TEST_F(ViewFixture, KeysPostCommandsToTheMainWindow) {
    std::vector<int> received;
    frame_->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        received.push_back(e.GetId());
        EXPECT_EQ(e.GetClientData(), a_);
    });
    gMainWindow = frame_;
    struct Key { int code; bool ctrl; int command; };
    const Key keys[] = {{WXK_DELETE, false, cmd::kDelete}, {'X', true, cmd::kCut}, {WXK_CONTROL_C, true, cmd::kCopy},
                        {'V', true, cmd::kPaste}, {'X', false, 0}};
    for (const Key& k : keys) {
        received.clear();
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = k.code;
        event.SetControlDown(k.ctrl);
        event.SetEventObject(a_);
        a_->GetEventHandler()->ProcessEvent(event);
        Pump();
        EXPECT_EQ(received, k.command ? std::vector<int>{k.command} : std::vector<int>{}) << k.code;
    }
}

TEST_F(ViewFixture, NotebookLookupsAndTitles) {
    a_->SetFilePath("/docs/One.vmicp");
    b_->SetFilePath("/docs/One.vmicp");
    auto* c = NewPage("Third");
    c->SetFilePath("/docs/Two.vmicp");
    notebook_->SetSelection(2);
    EXPECT_TRUE(SelectDocumentByPath(notebook_, "/docs/One.vmicp"));
    EXPECT_EQ(notebook_->GetSelection(), 0);  // the first of two pages with the path
    EXPECT_FALSE(SelectDocumentByPath(notebook_, "/docs/one.vmicp"));
    EXPECT_FALSE(SelectDocumentByPath(nullptr, "/docs/One.vmicp"));
    EXPECT_EQ(GetActiveCollectionView(notebook_), a_);

    c->SetModified(true);
    EXPECT_EQ(notebook_->GetPageText(2), "Third*");
    c->SetModified(false);
    EXPECT_EQ(notebook_->GetPageText(2), "Third");
    Fill(a_, {"p"});
    a_->SortByNameAscending();  // one item: nothing to sort
    EXPECT_EQ(notebook_->GetPageText(0), "First");
    a_->PasteIconsXml(a_->GetSelectionXml({0}));
    EXPECT_EQ(notebook_->GetPageText(0), "First*");

    VmIconCollectionView orphan(frame_);
    orphan.SetDocumentName("Orphan");
    UpdateDocumentTitle(notebook_, &orphan);
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i) EXPECT_NE(notebook_->GetPageText(i), "Orphan");

    // Focus: the icons view wins and leaves the view argument alone; with the focus nowhere
    // the argument still receives the active collection.
    auto* icons = new wxWindow(frame_, wxID_ANY);
    FocusParts parts;
    parts.iconsView = icons;
    parts.notebook = notebook_;
    VmIconCollectionView* view = nullptr;
    icons->SetFocus();
    Pump();
    if (wxWindow::FindFocus() == icons) {
        EXPECT_EQ(GetFocusedView(parts, &view), 1);
        EXPECT_EQ(view, nullptr);
    }
    a_->SetFocus();
    Pump();
    if (wxWindow::FindFocus() == a_) {
        EXPECT_EQ(GetFocusedView(parts, &view), 4);
        EXPECT_EQ(view, a_);
    }
    view = nullptr;
    parts.notebook = nullptr;
    EXPECT_EQ(GetActiveCollectionView(nullptr), nullptr);
    const int part = GetFocusedView(parts, &view);
    EXPECT_TRUE(part == 0 || part == 1);
    EXPECT_EQ(view, nullptr);

    while (notebook_->GetPageCount() > 0) notebook_->DeletePage(0);
    a_ = b_ = nullptr;
    EXPECT_EQ(GetActiveCollectionView(notebook_), nullptr);
}

TEST_F(ViewFixture, APasteOfManyItemsRendersWhatIsInViewAndItsIdleWorkEnds) {
    const wxString savedRoot = gStockIconsRoot;
    const bool savedCache = gUseImageCache;
    gStockIconsRoot = wxString::FromUTF8(testsupport::SampleStockRoot().string());
    gUseImageCache = false;
    for (const char* name : {"home", "folder"})
        a_->AddIcon(name, wxString(name) + ".vmvi", "", "Quill Basics", "Line", false, IconCompositionSettings(), -1);
    notebook_->SetSelection(0);
    // Pasted at the end again and again: 2, 4, 8, ... 4,096 items.
    wxString text = a_->GetSelectionXml({0, 1});
    for (int round = 0; round < 11; ++round) {
        a_->ClearSelections();
        ASSERT_TRUE(a_->PasteIconsXml(text));
        std::vector<int> all(size_t(a_->GetCount()));
        for (int i = 0; i < a_->GetCount(); ++i) all[size_t(i)] = i;
        text = a_->GetSelectionXml(all);
    }
    const int count = a_->GetCount();
    ASSERT_EQ(count, 4096);

    auto idle = [this] {
        wxIdleEvent event;
        a_->GetEventHandler()->ProcessEvent(event);
        return event.MoreRequested();
    };
    auto holding = [this] {
        int held = 0;
        for (int i = 0; i < a_->GetCount(); ++i)
            if (a_->GetCollectionItem(i)->GetData().image.IsOk()) ++held;
        return held;
    };
    // The idle handler works until what is in view is drawn, then stops asking for idle time,
    // and later idle events (the main window's timer sends ten a second) render nothing more.
    int steps = 0;
    while (idle() && steps < 1000) ++steps;
    EXPECT_LT(steps, 1000) << "the idle work does not end";
    const size_t window = a_->GetLoadOrder().size();
    ASSERT_GT(window, 0u);
    for (int index : a_->GetLoadOrder()) EXPECT_TRUE(a_->GetCollectionItem(index)->GetData().image.IsOk()) << index;
    const size_t loads = a_->GetLoadCount();
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(idle());
    EXPECT_EQ(a_->GetLoadCount(), loads);
    EXPECT_LE(loads, 3 * window) << "a screenful and its read-ahead, not " << count;
    EXPECT_LE(size_t(holding()), window);

    // The End key goes to the last item and what it brings into view is drawn.
    wxUIActionSimulator sim;
    a_->SetFocus();
    Pump();
    sim.Char(WXK_END);
    Pump();
    EXPECT_EQ(a_->GetFocusItem(), count - 1);
    steps = 0;
    while (idle() && steps < 1000) ++steps;
    EXPECT_TRUE(a_->GetCollectionItem(count - 1)->GetData().image.IsOk());
    EXPECT_LE(a_->GetLoadCount(), loads + 3 * window);
    // Pictures left behind are emptied once the grid holds more than its budget.
    const size_t picture = a_->GetCollectionItem(count - 1)->ImageBytes();
    ASSERT_GT(picture, 0u);
    a_->SetPictureBudget(picture * window);
    sim.Char(WXK_HOME);
    Pump();
    steps = 0;
    while (idle() && steps < 1000) ++steps;
    EXPECT_TRUE(a_->GetCollectionItem(0)->GetData().image.IsOk());
    EXPECT_LE(a_->GetResidency().Bytes(), picture * window);
    EXPECT_EQ(size_t(holding()), a_->GetResidency().Count());
    EXPECT_FALSE(a_->GetCollectionItem(count - 1)->GetData().image.IsOk()) << "the end was left behind";
    gStockIconsRoot = savedRoot;
    gUseImageCache = savedCache;
}

TEST_F(ViewFixture, IdleTimeLoadsThumbnailsAndMarksMissingIcons) {
    const wxString savedRoot = gStockIconsRoot;
    const bool savedCache = gUseImageCache;
    gStockIconsRoot = wxString::FromUTF8(testsupport::SampleStockRoot().string());
    gUseImageCache = false;
    for (const char* name : {"home", "folder", "no-such-icon"})
        a_->AddIcon(name, wxString(name) + ".vmvi", "plus.vmvi", "Quill Basics", "Line", false,
                    IconCompositionSettings(4, false, *wxBLACK, false, *wxBLACK, 0, 255, 1, 0, false, false, *wxWHITE, 0),
                    -1);
    notebook_->SetSelection(0);
    EXPECT_FALSE(a_->GetCollectionItem(0)->GetData().image.IsOk());  // appended: loaded in idle time
    for (int i = 0; i < 20; ++i) {
        wxIdleEvent idle;
        a_->GetEventHandler()->ProcessEvent(idle);
    }
    EXPECT_TRUE(a_->GetCollectionItem(0)->GetData().image.IsOk());
    EXPECT_TRUE(a_->GetCollectionItem(1)->GetData().image.IsOk());
    EXPECT_FALSE(a_->GetCollectionItem(1)->HasError());
    EXPECT_TRUE(a_->GetCollectionItem(2)->HasError());
    // An item inserted at a position loads at once; undo and redo put back copies that keep
    // their pictures.
    a_->ClearSelections();
    a_->Select(0);
    ASSERT_TRUE(a_->PasteIconsXml(a_->GetSelectionXml({1})));
    EXPECT_TRUE(a_->GetCollectionItem(0)->GetData().image.IsOk());
    a_->ClearSelections();
    a_->Select(1);
    const wxImage before = a_->GetCollectionItem(1)->GetData().image;
    ASSERT_TRUE(a_->SetOverlayPosition(1));
    EXPECT_FALSE(a_->GetCollectionItem(1)->GetData().image.IsSameAs(before));
    ASSERT_TRUE(a_->Undo());
    EXPECT_TRUE(a_->GetCollectionItem(1)->GetData().image.IsSameAs(before));
    gStockIconsRoot = savedRoot;
    gUseImageCache = savedCache;
}
