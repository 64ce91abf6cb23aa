// Browsing in the real main window on a (virtual) display: the tree over a generated stock root,
// the views filled from the selected set, the selection lists and combination counts, clicks,
// the search and its empty result.
#include <gtest/gtest.h>

#include "App.h"
#include "ModalHook.h"
#include "MainFrame.h"
#include "controls/MessageBox.h"
#include "TestSupport.h"
#include "library/BrowsingViews.h"
#include "library/IconSetLists.h"
#include "library/IconSetTree.h"
#include "library/VmIconCollectionView.h"
#include "packtool/PackWriter.h"
#include "platform/Folders.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include <gtk/gtk.h>

#include "Settle.h"

#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;



const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
                         "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" fill=\"#336699\"/></svg>";

void Icon(const fs::path& file) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(packtool::WriteVmviFile(file, kSvg));
}

void Info(const fs::path& folder, const std::string& children) {
    fs::create_directories(folder);
    ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset", "<?xml version=\"1.0\"?><IconSet>" + children +
                                                                     "</IconSet>"));
}

vmIconThumbnailCtrl* Icons() { return dynamic_cast<vmIconThumbnailCtrl*>(gIconsView); }
vmOverlayThumbnailCtrl* Overlays() { return dynamic_cast<vmOverlayThumbnailCtrl*>(gOverlaysView); }

// Answers a message box with OK once its text was checked for a part.
class ExpectMessageBox : public wxExpectModalBase<vmMessageBoxDialog, ExpectMessageBox> {
public:
    ExpectMessageBox(int button, wxString contains) : m_button(button), m_contains(std::move(contains)) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        EXPECT_NE(dialog->GetMessageText().Find(m_contains), wxNOT_FOUND) << dialog->GetMessageText();
        return m_button;
    }

private:
    int m_button;
    wxString m_contains;
};

wxString Caption(MainFrame* frame, const char* pane) { return frame->Manager().GetPane(pane).caption; }

// The tree node whose text is `text` below `parent`.
wxTreeItemId Child(const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = gIconSetTree->GetFirstChild(parent, cookie); item.IsOk();
         item = gIconSetTree->GetNextChild(parent, cookie))
        if (gIconSetTree->GetItemText(item) == text) return item;
    return wxTreeItemId();
}

// How many pixels of the view's background painting differ from its background colour.
int PaintedPixels(vmIconThumbnailCtrl* view) {
    const wxSize size = view->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        view->PaintBackground(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour background(252, 252, 252);
    int differing = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (image.GetRed(x, y) != background.Red() || image.GetGreen(x, y) != background.Green())
                ++differing;
    return differing;
}

}  // namespace

TEST(Browsing, TreeViewsSelectionAndSearchInTheMainWindow) {
    testsupport::TempDir dir;
    const fs::path stock = dir / "Stock";
    Info(stock / "Fam/Overlays", "<Family>Fam</Family><FamilyDisplayName>Family Shown</FamilyDisplayName>");
    for (const char* overlay : {"pin", "star", "plus"})
        for (const char* corner : {".1", ".4"}) Icon(stock / "Fam/Overlays/large" / (std::string(overlay) + corner + ".vmvi"));
    Info(stock / "Fam/Line", "<Name>Line</Name><Family>Fam</Family>");
    for (const char* name : {"arrow", "book", "cloud", "disk", "edit"}) Icon(stock / "Fam/Line" / (std::string(name) + ".vmvi"));
    Info(stock / "Fam/Empty", "<Name>Empty</Name><Family>Fam</Family>");
    // Line is an older set; the others are new (information written in the last three days).
    fs::last_write_time(stock / "Fam/Line/_iconset", fs::file_time_type::clock::now() - std::chrono::hours(96));
    Info(stock / "Other/Overlays", "<Family>Other</Family>");
    Info(stock / "Other/Solid", "<Name>Solid</Name><Family>Other</Family>");
    Icon(stock / "Other/Solid/arrow-solid.vmvi");

    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    ConfigureProgram(1);
    gConfig->Write("Folders/StockIconsRootPathname", wxString(stock.string()));
    gConfig->Write("Folders/CustomIconsRootPathname", wxString((dir / "Custom").string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString((stock / "Fam/Line").string()));
    MainFrame* frame = CreateMainWindow();
    frame->Show();
    ASSERT_TRUE(gIconSetTree && Icons() && Overlays());

    // The remembered set is selected; the timer fills both views and titles their panes.
    ASSERT_TRUE(SettleUntil([] { return Icons()->GetCount() == 5; })) << Icons()->GetCount();
    EXPECT_EQ(Overlays()->GetCount(), 3);
    EXPECT_EQ(gIconFiles.size(), 5u);
    const wxString nbsp(wxUniChar(0x00A0));
    EXPECT_EQ(Caption(frame, "thumbnails_icons"), nbsp + "Family Shown - Line (5)");
    EXPECT_EQ(Caption(frame, "thumbnails_overlays"), nbsp + "Overlays (3)");
    const wxTreeItemId root = gIconSetTree->GetRootItem();
    const wxTreeItemId family = Child(root, "Family Shown");
    ASSERT_TRUE(family.IsOk());
    EXPECT_EQ(gIconSetTree->GetItemText(gIconSetTree->GetSelection()), "Line");
    EXPECT_TRUE(gIconSetTree->IsExpanded(family));
    // Thumbnails load in idle time.
    EXPECT_TRUE(SettleUntil([] {
        for (int i = 0; i < Icons()->GetCount(); ++i)
            if (!static_cast<wxImageThumbnailItem*>(Icons()->GetItem(i))->GetBitmap().IsOk()) return false;
        return true;
    }));

    // Selections made by the user reach the lists and the counts: icons x overlays.
    Icons()->SelectWithFlags(1, 0);
    Icons()->SelectWithFlags(3, 1);  // Shift: 1 to 3
    Overlays()->SelectWithFlags(0, 0);
    SettleUntil([&] { return gSelectedIconFiles.size() == 3u; });
    EXPECT_EQ(gSelectedIconFiles.size(), 3u);
    EXPECT_EQ(gCombinationCount, 3) << "one overlay: one combination per icon";
    Overlays()->SelectWithFlags(2, 2);  // Ctrl adds a second overlay
    SettleUntil([&] { return gSelectedOverlayFiles.size() == 2u; });
    EXPECT_EQ(gSelectedOverlayFiles.size(), 2u);
    EXPECT_EQ(gCombinationCount, 6);

    // Select all and select none of the focused view, one update each.
    Icons()->SetFocus();
    Settle(50);
    wxCommandEvent selectAll(wxEVT_MENU, cmd::kSelectAll);
    frame->GetEventHandler()->ProcessEvent(selectAll);
    EXPECT_EQ(gSelectedIconFiles.size(), 5u);
    EXPECT_EQ(gCombinationCount, 10);
    wxCommandEvent selectNone(wxEVT_MENU, cmd::kSelectNone);
    frame->GetEventHandler()->ProcessEvent(selectNone);
    EXPECT_TRUE(gSelectedIconFiles.empty());
    EXPECT_EQ(gCombinationCount, 0);

    // Real clicks: a press and release without moving on one item of a multiple selection leaves
    // it alone selected; a double click puts the selection into the active collection.
    wxUIActionSimulator sim;
    auto itemPoint = [](int index) {
        wxRect rect;
        Icons()->GetItemRect(index, rect);
        return Icons()->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    };
    Icons()->BeginUpdate();
    for (int i : {0, 1, 2}) Icons()->Select(i, true);
    Icons()->EndUpdate();
    sim.MouseMove(itemPoint(1));
    Settle(50);
    sim.MouseClick();
    EXPECT_TRUE(SettleUntil([] { return Icons()->GetSelections() == std::vector<int>{1}; }))
        << Icons()->GetSelectedCount();
    EXPECT_EQ(gSelectedIconFiles.size(), 1u);
    VmIconCollectionView* collection = frame->GetActiveCollectionView();
    ASSERT_NE(collection, nullptr);
    const int before = collection->GetCount();
    sim.MouseMove(itemPoint(4));
    Settle(300);
    sim.MouseDblClick();
    EXPECT_TRUE(SettleUntil([&] { return collection->GetCount() == before + 1; })) << collection->GetCount();
    // The collection view follows the same click rule: no drag without movement.
    Icons()->SelectWithFlags(0, 0);
    Icons()->SelectWithFlags(1, 1);
    Settle(50);
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    Icons()->GetEventHandler()->ProcessEvent(dclick);
    ASSERT_EQ(collection->GetCount(), before + 3);
    collection->BeginUpdate();
    for (int i = 0; i < collection->GetCount(); ++i) collection->Select(i, true);
    collection->EndUpdate();
    wxRect cell;
    collection->GetItemRect(1, cell);
    sim.MouseMove(collection->ClientToScreen(cell.GetPosition() + wxSize(cell.width / 2, cell.height / 2)));
    Settle(300);
    sim.MouseClick();
    EXPECT_TRUE(SettleUntil([&] { return collection->GetSelections() == std::vector<int>{1}; }))
        << collection->GetSelectedCount();

    // Another set of another family: both views change.
    gIconSetTree->SelectItem(Child(Child(root, "Other"), "Solid"));
    ASSERT_TRUE(SettleUntil([] { return gIconFiles.size() == 1 && Icons()->GetCount() == 1; }));
    EXPECT_EQ(Overlays()->GetCount(), 0);
    EXPECT_EQ(gCurrentOverlaysFolder, wxString((stock / "Other/Overlays").string()));
    // The set left behind loses its bold but keeps the marked colour; families and new sets stay
    // bold, and a family with a new set shows the new-folder picture.
    const wxTreeItemId line = Child(family, "Line");
    EXPECT_TRUE(gIconSetTree->IsBold(Child(family, "Empty")));
    EXPECT_EQ(gIconSetTree->GetItemImage(family), kTreeImageFolderNew);
    EXPECT_EQ(gIconSetTree->GetItemImage(line), kTreeImageSet);
    EXPECT_FALSE(gIconSetTree->IsBold(line));
    EXPECT_EQ(gIconSetTree->GetItemTextColour(line), wxColour(90, 90, 90));
    EXPECT_TRUE(gIconSetTree->IsBold(family));
    EXPECT_TRUE(gIconSetTree->IsBold(gIconSetTree->GetSelection()));

    // An empty set shows nothing, and no "No icon found!".
    gIconSetTree->SelectItem(Child(family, "Empty"));
    ASSERT_TRUE(SettleUntil([] { return Icons()->GetCount() == 0; }));
    EXPECT_FALSE(Icons()->IsSearchResults());
    EXPECT_EQ(PaintedPixels(Icons()), 0);

    // A search in the selected set's family: the results node comes first under the family.
    frame->ShowSearchResults("o");
    const wxTreeItemId results = gIconSetTree->GetSelection();
    EXPECT_EQ(gIconSetTree->GetItemText(results), "Search Results");
    EXPECT_EQ(gIconSetTree->GetItemParent(results), family);
    wxTreeItemIdValue cookie;
    EXPECT_EQ(gIconSetTree->GetFirstChild(family, cookie), results);
    EXPECT_TRUE(gSearchMode);
    EXPECT_EQ(Icons()->GetCount(), 3) << "arrow, book and cloud have an o";
    EXPECT_EQ(Caption(frame, "thumbnails_icons"), nbsp + "Family Shown - Search Results for \"o\" (3 icons)");

    // Locating the second result selects its set and, once the set is shown, the icon in it.
    Icons()->SelectWithFlags(1, 0);
    Settle(50);
    wxCommandEvent locate(wxEVT_MENU, cmd::kLocateIconInSet);
    frame->GetEventHandler()->ProcessEvent(locate);
    ASSERT_TRUE(SettleUntil([] { return !gSearchMode && Icons()->GetCount() == 5; }));
    EXPECT_EQ(gIconSetTree->GetItemText(gIconSetTree->GetSelection()), "Line");
    EXPECT_EQ(Icons()->GetSelections(), std::vector<int>{1}) << "book";
    EXPECT_TRUE(gIconToLocate.empty());
    EXPECT_EQ(gSelectedIconFiles.size(), 1u);

    // The once-a-second refresh brings in a custom icon dropped into the set's custom folder (in
    // name order) and takes it out again when its file goes.
    fs::create_directories(dir / "Custom/Fam/Line");
    ASSERT_TRUE(testsupport::WriteFile(dir / "Custom/Fam/Line/bz.svg", kSvg));
    ASSERT_TRUE(SettleUntil([] { return Icons()->GetCount() == 6; }));
    EXPECT_EQ(FileStem(Icons()->GetItem(2)->GetFilename()), "bz");
    EXPECT_EQ(gIconFiles.size(), 6u);
    EXPECT_EQ(gSelectedIconFiles.size(), 1u) << "book stays selected";
    fs::remove(dir / "Custom/Fam/Line/bz.svg");
    ASSERT_TRUE(SettleUntil([] { return Icons()->GetCount() == 5; }));
    EXPECT_EQ(gIconFiles.size(), 5u);

    gIconSetTree->SelectItem(results);
    ASSERT_TRUE(SettleUntil([] { return gSearchMode && Icons()->GetCount() == 3; }));

    // A search that finds nothing reuses the node and shows the grey picture with its text.
    frame->ShowSearchResults("zzz");
    SettleUntil([&] { return gIconSetTree->GetSelection() == results; });
    EXPECT_EQ(gIconSetTree->GetSelection(), results);
    EXPECT_EQ(gIconSetTree->GetChildrenCount(family, false), 3u) << "one results node per family";
    EXPECT_EQ(Icons()->GetCount(), 0);
    EXPECT_TRUE(Icons()->IsSearchResults());
    EXPECT_GT(PaintedPixels(Icons()), 500) << "the \"No icon found!\" picture and text";
    EXPECT_EQ(Caption(frame, "thumbnails_icons"), nbsp + "Family Shown - Search Results for \"zzz\"");

    // The tree remembers the last node for the next start.
    EXPECT_EQ(gConfig->Read("Folders/CurrentStockIcons", wxString()), wxString((stock / "Fam").string()));

    frame->Close(true);
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
    // The next test of this program starts as a first start again.
    fs::remove(platform::UserConfigFile().ToStdString());
}

TEST(Browsing, ALargeSetRendersWhatIsInViewWithinItsBudgetAndIdleWorkEnds) {
    testsupport::TempDir dir;
    const fs::path stock = dir / "Stock";
    Info(stock / "Big/Overlays", "<Family>Big</Family>");
    Info(stock / "Big/Many", "<Name>Many</Name><Family>Big</Family>");
    constexpr int kIcons = 5000;
    for (int i = 0; i < kIcons; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "icon-%05d.vmvi", i);
        Icon(stock / "Big/Many" / name);
    }
    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    ConfigureProgram(1);
    gConfig->Write("Folders/StockIconsRootPathname", wxString(stock.string()));
    gConfig->Write("Folders/CustomIconsRootPathname", wxString((dir / "Custom").string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString((stock / "Big/Many").string()));
    MainFrame* frame = CreateMainWindow();
    frame->Show();
    ASSERT_TRUE(SettleUntil([] { return Icons() && Icons()->GetCount() == kIcons; }, 300));
    vmIconThumbnailCtrl* view = Icons();

    const auto asksForMoreIdle = [view] {
        wxIdleEvent idle;
        view->GetEventHandler()->ProcessEvent(idle);
        return idle.MoreRequested();
    };
    const auto holding = [view] {
        int held = 0;
        for (int i = 0; i < view->GetCount(); ++i)
            if (static_cast<wxImageThumbnailItem*>(view->GetItem(i))->GetBitmap().IsOk()) ++held;
        return held;
    };
    const auto windowDrawn = [view] {
        for (int index : view->GetLoadOrder())
            if (!static_cast<wxImageThumbnailItem*>(view->GetItem(index))->GetBitmap().IsOk()) return false;
        return true;
    };

    // Once what is in view is drawn the view stops asking for idle time, and the timer's idle
    // events load nothing more: about a screenful was rendered, not the set.
    ASSERT_TRUE(SettleUntil([&] { return !asksForMoreIdle(); }, 300));
    EXPECT_TRUE(windowDrawn());
    const size_t window = view->GetLoadOrder().size();
    ASSERT_GT(window, 0u);
    ASSERT_LT(window, 1000u);
    const size_t loads = view->GetLoadCount();
    EXPECT_LE(loads, 3 * window) << "a screenful and its read-ahead, not " << kIcons;
    Settle(600);
    EXPECT_EQ(view->GetLoadCount(), loads) << "idle work goes on after the view was drawn";
    EXPECT_LE(size_t(holding()), window);

    // Keyboard navigation reaches the last icon; what it scrolls into view is drawn there.
    wxUIActionSimulator sim;
    wxRect first;
    ASSERT_TRUE(view->GetItemRect(0, first));
    sim.MouseMove(view->ClientToScreen(first.GetPosition() + wxSize(first.width / 2, first.height / 2)));
    Settle(50);
    sim.MouseClick();
    ASSERT_TRUE(SettleUntil([view] { return view->GetSelections() == std::vector<int>{0}; }));
    sim.Char(WXK_END);
    ASSERT_TRUE(SettleUntil([view] { return view->GetSelections() == std::vector<int>{kIcons - 1}; }));
    EXPECT_TRUE(SettleUntil([&] { return windowDrawn() && !asksForMoreIdle(); }, 300));
    EXPECT_TRUE(static_cast<wxImageThumbnailItem*>(view->GetItem(kIcons - 1))->GetBitmap().IsOk());

    // With a budget of about one window of pictures, paging up through the set keeps the
    // pictures held within the budget (or the window, when that is larger): those left behind
    // are emptied, and every page is still drawn.
    const size_t picture = static_cast<wxImageThumbnailItem*>(view->GetItem(kIcons - 1))->ImageBytes();
    ASSERT_GT(picture, 0u);
    view->SetPictureBudget(picture * window);
    for (int page = 0; page < 6; ++page) {
        sim.Char(WXK_PAGEUP);
        ASSERT_TRUE(SettleUntil([&] { return windowDrawn() && !asksForMoreIdle(); }, 300)) << page;
        EXPECT_LE(view->GetResidency().Bytes(), std::max(picture * window, picture * view->GetLoadOrder().size()));
        EXPECT_EQ(size_t(holding()), view->GetResidency().Count()) << "an emptied picture is still held";
    }
    EXPECT_LE(size_t(holding()), window + view->GetLoadOrder().size());

    // The selection covers every icon of the set, drawn or not.
    wxCommandEvent selectAll(wxEVT_MENU, cmd::kSelectAll);
    frame->GetEventHandler()->ProcessEvent(selectAll);
    EXPECT_EQ(view->GetSelectedCount(), kIcons);
    EXPECT_EQ(gSelectedIconFiles.size(), size_t(kIcons));

    frame->Close(true);
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
    fs::remove(platform::UserConfigFile().ToStdString());
}

TEST(Browsing, OwnIconsOfAnyCanvasAreDrawnInsideTheirCellsAndARefusedSetInformationIsSaid) {
    testsupport::TempDir dir;
    const fs::path stock = dir / "Stock";
    const fs::path own = dir / "Custom/Own/Set/large";
    fs::create_directories(own);
    const auto square = [&](const char* name, const std::string& size, int canvas) {
        const std::string c = std::to_string(canvas), q = std::to_string(canvas / 4), h = std::to_string(canvas / 2);
        ASSERT_TRUE(testsupport::WriteFile(own / name, "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size +
                                                           " viewBox=\"0 0 " + c + " " + c + "\"><rect x=\"" + q +
                                                           "\" y=\"" + q + "\" width=\"" + h + "\" height=\"" + h +
                                                           "\" fill=\"#336699\"/></svg>"));
    };
    square("a32.svg", "width=\"32\" height=\"32\"", 32);
    square("b320.svg", "width=\"320\" height=\"320\"", 320);
    square("c320.svg", "", 320);
    square("d64.svg", "width=\"64\" height=\"64\"", 64);
    // A stock set whose information the program refuses (a million levels, refused by its size).
    fs::create_directories(stock / "Fam/Broken");
    fs::copy_file(testsupport::SourceDir() / "tests/utilities/fixtures/deep-iconset", stock / "Fam/Broken/_iconset");
    Icon(stock / "Fam/Broken/arrow.vmvi");

    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    wxLogNull quiet;  // as in the program: what is said is said by the window, not by the log
    ConfigureProgram(1);
    gConfig->Write("Folders/StockIconsRootPathname", wxString(stock.string()));
    gConfig->Write("Folders/CustomIconsRootPathname", wxString((dir / "Custom").string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString((stock / "Own/Set").string()));
    MainFrame* frame = nullptr;
    const auto loaded = [] {
        if (!Icons() || Icons()->GetCount() != 4) return false;
        for (int i = 0; i < 4; ++i)
            if (!static_cast<wxImageThumbnailItem*>(Icons()->GetItem(i))->GetBitmap().IsOk()) return false;
        return true;
    };
    // The refused information is said once, naming the set and why, while the window starts.
    wxTEST_DIALOG(
        {
            frame = CreateMainWindow();
            frame->Show();
            ASSERT_TRUE(SettleUntil(loaded));
            Settle(300);
        },
        ExpectMessageBox(wxID_OK, "\"Fam/Broken\" could not be read"));
    Settle(300);  // and not again

    // Each picture, drawn into its cell on a larger white canvas, leaves everything outside the
    // cell white and shows its square inside.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(Icons()->GetItem(i)->GetFilename().utf8_string());
        wxRect cell;
        ASSERT_TRUE(Icons()->GetItemRect(i, cell));
        const wxRect image(cell.width, cell.height, cell.width, cell.height);
        wxBitmap canvas(3 * cell.width, 3 * cell.height);
        {
            wxMemoryDC dc(canvas);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            Icons()->GetItem(i)->Draw(dc, Icons(), image, 0);
        }
        const wxImage drawn = canvas.ConvertToImage();
        int inside = 0, outside = 0;
        for (int y = 0; y < drawn.GetHeight(); ++y)
            for (int x = 0; x < drawn.GetWidth(); ++x)
                if (drawn.GetRed(x, y) < 128) ++(image.Contains(x, y) ? inside : outside);
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, image.width * image.height / 16);
    }

    frame->Close(true);
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
    fs::remove(platform::UserConfigFile().ToStdString());
}
