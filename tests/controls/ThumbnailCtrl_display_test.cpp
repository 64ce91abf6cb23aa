// The thumbnail grid as a real window: mouse clicks and keys sent through the display give the
// expected event sequence; painting shows the cell and background colours; items load, size and
// show their placeholders.

#include "controls/ThumbnailCtrl.h"
#include "utilities/Globals.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WxPrinters.h"

namespace {

namespace fs = std::filesystem;

/// Runs pending events for a while, so that simulated input arrives.
void Pump(int ms = 150) {
    // Repeats short yields until the time is up rather than sleeping once, so events keep being
    // dispatched while waiting; the 5 ms sleep keeps the loop from spinning.
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        wxYield();
        wxMilliSleep(5);
    }
}

/// A shown frame holding one grid of `count` items without files.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame sits at the screen origin; the grid's id 1000 is checked for every recorded
        // event, and 40x40 is the image size of each cell.
        frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(420, 320));
        grid_ = new wxThumbnailCtrl(frame_, 1000, wxDefaultPosition, wxDefaultSize, kThumbnailMultipleSelection,
                                    wxSize(40, 40));
        frame_->Show();
        // The grid is sized to the frame's client area explicitly, so the layout has a known width
        // before items are added.
        grid_->SetSize(frame_->GetClientSize());
        // Files under /nowhere do not exist, so these items have no pictures; the long pump lets
        // the frame appear and lay out.
        for (int i = 0; i < 12; ++i) grid_->Append(new wxImageThumbnailItem(wxString::Format("/nowhere/icon-%d.svg", i)));
        Pump(300);
        // Handlers are bound on the frame rather than the grid, so each event must travel up from
        // the grid to be recorded.
        for (const wxEventTypeTag<wxThumbnailEvent>& type : {wxEVT_THUMBNAIL_ITEM_SELECTED, wxEVT_THUMBNAIL_ITEM_DESELECTED, wxEVT_THUMBNAIL_LEFT_CLICK,
                                 wxEVT_THUMBNAIL_MIDDLE_CLICK, wxEVT_THUMBNAIL_RIGHT_CLICK, wxEVT_THUMBNAIL_LEFT_DCLICK,
                                 wxEVT_THUMBNAIL_RETURN})
            frame_->Bind(type, &GridFixture::Record, this);  // reaches the parent like a command event
    }
    void TearDown() override {
        frame_->Destroy();
        Pump(50);
    }

    // Turns each event into a short code, its index and, when flags are set, "/flags", joined by
    // spaces: a Shift click on item 5 records "L5/1", a Control click on item 3 "L3/2".
    void Record(wxThumbnailEvent& event) {
        static const std::pair<wxEventType, const char*> names[] = {
            {wxEVT_THUMBNAIL_ITEM_SELECTED, "+"},  {wxEVT_THUMBNAIL_ITEM_DESELECTED, "-"},
            {wxEVT_THUMBNAIL_LEFT_CLICK, "L"},     {wxEVT_THUMBNAIL_MIDDLE_CLICK, "M"},
            {wxEVT_THUMBNAIL_RIGHT_CLICK, "R"},    {wxEVT_THUMBNAIL_LEFT_DCLICK, "D"},
            {wxEVT_THUMBNAIL_RETURN, "Ret"}};
        std::string text;
        for (const auto& [type, name] : names)
            if (event.GetEventType() == type) text = name;
        text += std::to_string(event.GetIndex());
        if (event.GetFlags() != 0) text += "/" + std::to_string(event.GetFlags());
        EXPECT_EQ(event.GetEventObject(), grid_);
        EXPECT_EQ(event.GetId(), 1000);
        events_ += (events_.empty() ? "" : " ") + text;
    }

    /// The screen point in the middle of an item's cell.
    wxPoint ItemPoint(int index) {
        wxRect rect;
        EXPECT_TRUE(grid_->GetItemRect(index, rect));
        // The centre of the cell is converted to screen coordinates because the input simulator
        // moves the real pointer.
        return grid_->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    }

    /// The events recorded since the last call, once no more have come for a while (the
    /// simulated input goes through the X server).
    std::string Take() {
        std::string seen;
        // Waits until three successive 50 ms pumps bring no new events, giving up after 40 rounds,
        // then hands back and clears what was recorded.
        for (int quiet = 0, waited = 0; quiet < 3 && waited < 40; ++waited) {
            Pump(50);
            quiet = events_ == seen ? quiet + 1 : 0;
            seen = events_;
        }
        std::string text = events_;
        events_.clear();
        return text;
    }

    wxFrame* frame_ = nullptr;
    wxThumbnailCtrl* grid_ = nullptr;
    std::string events_;
};

TEST_F(GridFixture, ClicksAndKeysSendTheirEventSequences) {
    wxUIActionSimulator sim;
    auto click = [&](wxPoint at, int button = wxMOUSE_BTN_LEFT, int modifier = 0) {
        // The pointer is moved and events are pumped before the press, so the click lands on the
        // intended cell.
        sim.MouseMove(at);
        Pump(30);
        if (modifier) sim.KeyDown(modifier);
        sim.MouseClick(button);
        if (modifier) sim.KeyUp(modifier);
        return Take();
    };
    // At least three columns keep items 2 to 5 and the rows used by the key checks apart; the
    // column count then gives the index one row down.
    ASSERT_GE(grid_->GridLayout().Columns(), 3);
    const int columns = grid_->GridLayout().Columns();

    // A plain click selects first, then reports the click.
    EXPECT_EQ(click(ItemPoint(2)), "+2 L2");
    // Shift extends from the anchor 2 to 5 and reports item 2 as selected again.
    EXPECT_EQ(click(ItemPoint(5), wxMOUSE_BTN_LEFT, WXK_SHIFT), "+2 +3 +4 +5 L5/1");
    // Control toggles item 3 off and leaves the rest selected.
    EXPECT_EQ(click(ItemPoint(3), wxMOUSE_BTN_LEFT, WXK_CONTROL), "-3 L3/2");
    EXPECT_EQ(grid_->GetSelections(), (std::vector<int>{2, 4, 5}));
    // A plain click on 4 drops the others and keeps 4; the events come in index order: -2, +4, -5.
    EXPECT_EQ(click(ItemPoint(4)), "-2 +4 -5 L4");

    // A right click only reports itself; it moves the focus item to 7 but leaves the selection at
    // {4}.
    EXPECT_EQ(click(ItemPoint(7), wxMOUSE_BTN_RIGHT), "R7");
    EXPECT_EQ(grid_->GetFocusItem(), 7);
    EXPECT_EQ(grid_->GetSelections(), (std::vector<int>{4}));
    EXPECT_EQ(click(ItemPoint(1), wxMOUSE_BTN_MIDDLE), "M1");

    // Keys move from the focus item (7): right, then down one row when it exists, Shift extends.
    grid_->SetFocus();
    Pump(50);
    sim.Char(WXK_RIGHT);
    // Key navigation starts from the focus item 7, not from the selected item 4.
    EXPECT_EQ(Take(), "-4 +8");
    sim.Char(WXK_LEFT, wxMOD_SHIFT);
    // Shift adds 7 and reports 8 again as selected.
    EXPECT_EQ(Take(), "+8 +7");
    sim.Char(WXK_HOME);
    EXPECT_EQ(Take(), "-8 -7 +0");
    sim.Char(WXK_UP);
    // Up from the first row changes nothing and sends no event.
    EXPECT_EQ(Take(), "");  // nothing above the first row
    sim.Char(WXK_DOWN);
    EXPECT_EQ(Take(), "-0 +" + std::to_string(columns));
    sim.Char(WXK_RETURN);
    // Return reports index -1; with Control it carries flag 2.
    EXPECT_EQ(Take(), "Ret-1");
    sim.Char(WXK_RETURN, wxMOD_CONTROL);
    EXPECT_EQ(Take(), "Ret-1/2");

    // A click on empty space deselects all; a double click reports the item.
    wxRect last;
    grid_->GetItemRect(grid_->GetCount() - 1, last);
    // Ten pixels right of the last cell lies in empty space; only the item selected by Down is
    // deselected.
    EXPECT_EQ(click(grid_->ClientToScreen(wxPoint(last.GetRight() + 10, last.y + 5))), "-" + std::to_string(columns));
    sim.MouseMove(ItemPoint(6));
    Pump(30);
    sim.MouseDblClick();
    const std::string dclick = Take();
    // A double click also brings selection and click events, so only the presence of "D6" is
    // checked.
    EXPECT_NE(dclick.find("D6"), std::string::npos) << dclick;
    EXPECT_EQ(grid_->GetSelections(), (std::vector<int>{6}));
}

// OnChar is called directly, with no simulated input; with no items Return still reports -1, and
// navigation returns false.
TEST_F(GridFixture, ReturnWithoutItemsStillSendsItsEvent) {
    grid_->Clear();
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = WXK_RETURN;
    grid_->OnChar(key);
    EXPECT_EQ(events_, "Ret-1");
    EXPECT_FALSE(grid_->NavigateByKey(WXK_DOWN, 0));
}

/// The colour of a client pixel after painting the grid into a memory DC.
wxImage PaintToImage(wxThumbnailCtrl* grid) {
    const wxSize size = grid->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        // PrepareDC applies the scroll position, so the painted image matches what the window
        // shows.
        grid->PrepareDC(dc);
        grid->PaintContents(dc, wxRegion(wxRect(size)));
    }
    // The memory DC is destroyed at the end of the inner block, which releases the bitmap before
    // it is converted.
    return bitmap.ConvertToImage();
}

wxColour At(const wxImage& image, wxPoint p) { return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)); }

TEST_F(GridFixture, PaintShowsTheCellAndBackgroundColoursOfEachTheme) {
    struct Case {
        const char* what;
        int interfaceMode;
        bool dark;
        wxColour background, cell, selected, selectedFocused;
    } cases[] = {
        {"light", 1, false, {252, 252, 252}, {248, 248, 248}, {235, 235, 235}, {224, 230, 255}},
        {"dark interface", 2, false, {45, 45, 45}, {228, 228, 228}, {215, 215, 215}, {204, 210, 235}},
        {"dark flag", 1, true, {45, 45, 45}, {75, 75, 75}, {100, 100, 100}, {91, 95, 140}},
        {"dark flag wins over the dark interface", 2, true, {45, 45, 45}, {75, 75, 75}, {100, 100, 100}, {91, 95, 140}},
    };
    // Cases: the dark interface alone darkens only the background, while the dark flag darkens the
    // cells too and takes precedence over the interface mode.
    const int savedMode = gInterfaceColorMode;
    // Item 1 is selected; whether its colour is the focused one depends on where the focus is at
    // the time of the check.
    grid_->Select(1);
    Pump(50);
    for (const Case& c : cases) {
        gInterfaceColorMode = c.interfaceMode;
        grid_->SetDark(c.dark);
        const wxImage image = PaintToImage(grid_);
        wxRect cell0, cell1;
        grid_->GetItemRect(0, cell0);
        grid_->GetItemRect(1, cell1);
        // A point inside the cell, left of the image and above the label.
        const wxPoint inside(6, cell0.height / 3);
        EXPECT_EQ(At(image, wxPoint(1, 1)), c.background) << c.what;
        EXPECT_EQ(At(image, cell0.GetPosition() + inside), c.cell) << c.what;
        const bool focused = wxWindow::FindFocus() == grid_;
        EXPECT_EQ(At(image, cell1.GetPosition() + inside), focused ? c.selectedFocused : c.selected) << c.what;
        // The corner of a labelled cell is outside its rounded, inset rectangle.
        EXPECT_EQ(At(image, cell0.GetPosition()), c.background) << c.what;

        // The state bits straight into a cell of its own: selected with and without the focus, and
        // a plain full rectangle for an empty label.
        auto drawCell = [&](const wxString& file, int state) {
            wxBitmap bitmap(cell0.GetSize());
            {
                wxMemoryDC dc(bitmap);
                // A red background exposes any pixel the cell drawing leaves unpainted.
                dc.SetBackground(*wxRED_BRUSH);
                dc.Clear();
                wxThumbnailItem(file).DrawBackground(dc, grid_, wxRect(cell0.GetSize()), wxRect(16, 8, 40, 40), state, 0,
                                                     c.dark);
            }
            return bitmap.ConvertToImage();
        };
        EXPECT_EQ(At(drawCell("/x/name.svg", kThumbnailSelected | kThumbnailFocused), inside), c.selectedFocused) << c.what;
        EXPECT_EQ(At(drawCell("/x/name.svg", kThumbnailSelected), inside), c.selected) << c.what;
        // Focus bits without the selected bit draw as a plain cell.
        EXPECT_EQ(At(drawCell("/x/name.svg", kThumbnailFocused | kThumbnailFocusItem), inside), c.cell) << c.what;
        // With an empty label the whole rectangle is filled, so even its corner pixels have the
        // cell colour.
        const wxImage plain = drawCell("", 0);
        EXPECT_EQ(At(plain, wxPoint(0, 0)), c.cell) << c.what;
        EXPECT_EQ(At(plain, wxPoint(cell0.width - 1, cell0.height - 1)), c.cell) << c.what;
    }
    // The global mode and the dark flag are restored so later tests paint with the defaults.
    gInterfaceColorMode = savedMode;
    grid_->SetDark(false);
}

TEST_F(GridFixture, PlaceholdersFollowTheImageWidth) {
    auto* item = static_cast<wxImageThumbnailItem*>(grid_->GetItem(0));
    wxBitmap bitmap(200, 200);
    wxMemoryDC dc(bitmap);
    struct Case {
        int width, placeholder, badge;
    } cases[] = {{100, 80, 40}, {120, 96, 48}, {100, 80, 40}};
    // The error state makes drawing use the error badge as well as the placeholder.
    item->SetError(true);
    for (const Case& c : cases) {
        item->Draw(dc, grid_, wxRect(0, 0, c.width, c.width), 0);
        EXPECT_EQ(grid_->GetPlaceholderBitmap(false).GetWidth(), c.placeholder);
        EXPECT_EQ(grid_->GetPlaceholderBitmap(true).GetWidth(), c.placeholder);
        EXPECT_EQ(grid_->GetErrorBitmap(false).GetWidth(), c.badge);
        EXPECT_EQ(item->GetRequestedSize(), c.width);
    }
}

TEST_F(GridFixture, ItemsLoadAtWholeMultiplesOfTheirWidth) {
    testsupport::TempDir dir;
    const bool savedCache = gUseImageCache;
    // With the cache off nothing is written and every load renders afresh.
    gUseImageCache = false;
    ASSERT_TRUE(testsupport::WriteFile(dir / "square.svg",
                                       R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24">)"
                                       R"(<rect x="2" y="2" width="20" height="20" fill="#204080"/></svg>)"));
    wxImage wide(300, 150), small(50, 50);
    wide.SetRGB(wxRect(0, 0, 300, 150), 10, 200, 10);
    small.SetRGB(wxRect(0, 0, 50, 50), 10, 10, 200);
    ASSERT_TRUE(wide.SaveFile(wxString::FromUTF8((dir / "wide.png").string()), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(small.SaveFile(wxString::FromUTF8((dir / "small.png").string()), wxBITMAP_TYPE_PNG));
    grid_->SetThumbnailImageSize(wxSize(80, 80));

    wxImageThumbnailItem vector(wxString::FromUTF8((dir / "square.svg").string()), "", false, 72);
    // A request of 80 renders at 72, three times the base width 24.
    vector.SetRequestedSize(80);
    EXPECT_TRUE(vector.LoadIfNeeded(grid_));
    EXPECT_EQ(vector.GetRenderSize(), 72);
    EXPECT_EQ(vector.GetBaseWidth(), 24);
    EXPECT_EQ(vector.GetBitmap().GetWidth(), 72);
    EXPECT_TRUE(vector.IsEditable());
    EXPECT_NE(vector.GetFileTime(), wxThumbnailItem::kInvalidTime);
    // A second load at the same size does nothing and returns false.
    EXPECT_FALSE(vector.LoadIfNeeded(grid_)) << "already right";
    vector.SetRequestedSize(95);
    // 95 holds three whole widths as 80 did, so the render size stays 72 and nothing reloads.
    EXPECT_FALSE(vector.LoadIfNeeded(grid_)) << "the same multiple";
    vector.SetRequestedSize(20);
    EXPECT_TRUE(vector.LoadIfNeeded(grid_));
    EXPECT_EQ(vector.GetBitmap().GetWidth(), 20) << "a request below the base width shrinks the drawing into it";

    // Drawing records the requested size: the next LoadIfNeeded renders the new multiple.
    wxBitmap target(120, 120);
    {
        wxMemoryDC dc(target);
        // Drawing into a 100-pixel rectangle makes the request 100, whose largest multiple of 24
        // is 96.
        vector.Draw(dc, grid_, wxRect(0, 0, 100, 100), 0);
    }
    EXPECT_TRUE(vector.LoadIfNeeded(grid_));
    EXPECT_EQ(vector.GetRenderSize(), 96);

    struct Raster {
        const char* name;
        wxSize shown;
    } rasters[] = {{"wide.png", {80, 40}}, {"small.png", {50, 50}}};
    for (const Raster& r : rasters) {
        wxImageThumbnailItem item(wxString::FromUTF8((dir / r.name).string()));
        EXPECT_TRUE(item.LoadIfNeeded(grid_));
        EXPECT_EQ(item.GetBitmap().GetSize(), r.shown) << r.name;
        EXPECT_FALSE(item.IsEditable());
        EXPECT_FALSE(item.LoadIfNeeded(grid_)) << r.name;
    }

    // Painting never loads: an appended item shows its placeholder until someone loads it;
    // emptied bitmaps stay empty until the next load.
    auto* appended = new wxImageThumbnailItem(wxString::FromUTF8((dir / "square.svg").string()));
    grid_->Insert(new wxImageThumbnailItem(wxString::FromUTF8((dir / "square.svg").string())), 0);
    grid_->Append(appended);
    // Scrolling to the last item puts the appended one in view, so painting it shows that painting
    // does not load.
    grid_->EnsureVisible(grid_->GetCount() - 1);
    PaintToImage(grid_);
    EXPECT_FALSE(appended->GetBitmap().IsOk());
    auto* inserted = static_cast<wxImageThumbnailItem*>(grid_->GetItem(0));
    EXPECT_TRUE(inserted->GetBitmap().IsOk()) << "Insert loads at once";
    grid_->ClearItemBitmaps();
    PaintToImage(grid_);
    EXPECT_FALSE(inserted->GetBitmap().IsOk());
    grid_->ReloadItem(0);
    EXPECT_TRUE(inserted->GetBitmap().IsOk());

    wxImageThumbnailItem missing(wxString::FromUTF8((dir / "gone.svg").string()));
    // A missing file fails to load, leaves no bitmap and keeps the invalid file time.
    EXPECT_FALSE(missing.Load(grid_, true));
    EXPECT_FALSE(missing.GetBitmap().IsOk());
    EXPECT_EQ(missing.GetFileTime(), wxThumbnailItem::kInvalidTime);
    gUseImageCache = savedCache;
}

TEST_F(GridFixture, ListChangesKeepTheSelectionOnItsItems) {
    grid_->Select(3);
    grid_->Select(8);
    grid_->SetFocusItem(10);
    // Deleting item 5 moves the later selected item 8 to 7 and the focus item 10 to 9.
    grid_->Delete(5);
    EXPECT_EQ(grid_->GetSelections(), (std::vector<int>{3, 7}));
    EXPECT_EQ(grid_->GetFocusItem(), 9);
    EXPECT_EQ(grid_->GetLastSelected(), 7);
    // Inserting at the front shifts every index up by one and resets the anchor; the label is the
    // file name without its extension.
    grid_->Insert(new wxImageThumbnailItem("/nowhere/new.svg"), 0);
    EXPECT_EQ(grid_->GetSelections(), (std::vector<int>{4, 8}));
    EXPECT_EQ(grid_->GetAnchor(), -1);
    EXPECT_EQ(grid_->GetItem(0)->GetLabel(), "new");
    EXPECT_EQ(grid_->GetCount(), 12);

    // Select All through the menu command selects every item and moves the focus to the last one.
    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    grid_->GetEventHandler()->ProcessEvent(selectAll);
    EXPECT_EQ(grid_->GetSelections().size(), 12u);
    EXPECT_EQ(grid_->GetFocusItem(), 11);
    grid_->SelectNone();
    EXPECT_TRUE(grid_->GetSelections().empty());
    // SelectNone keeps the anchor at 11, while ClearSelections resets it to -1.
    EXPECT_EQ(grid_->GetAnchor(), 11);
    grid_->ClearSelections();
    EXPECT_EQ(grid_->GetAnchor(), -1);
}

// Kept global because the assert handler is a plain function without context.
std::vector<std::string> gAsserts;

void RecordAssert(const wxString&, int, const wxString&, const wxString& cond, const wxString& message) {
    // Records the message, or the failed condition when the message is empty.
    gAsserts.push_back(std::string((message.empty() ? cond : message).utf8_str()));
}

TEST_F(GridFixture, IndicesOutOfRangeAreReportedAndIgnored) {
    gAsserts.clear();
    // Each call with an index one or more past the end must raise an assert and change nothing;
    // the previous handler is restored before the checks.
    const wxAssertHandler_t saved = wxSetAssertHandler(RecordAssert);
    const int count = grid_->GetCount();
    wxRect rect(1, 2, 3, 4);
    EXPECT_EQ(grid_->GetItem(count), nullptr);
    EXPECT_FALSE(grid_->GetItemRect(count, rect));
    EXPECT_FALSE(grid_->GetItemRectImage(count + 5, rect));
    // The failed rectangle queries leave their output rectangle untouched.
    EXPECT_EQ(rect, wxRect(1, 2, 3, 4));
    grid_->Select(count);
    grid_->ReloadItem(count);
    grid_->SetFocusItem(count);
    wxBitmap bitmap(50, 50);
    {
        wxMemoryDC dc(bitmap);
        grid_->DrawItem(count, dc, wxRect(0, 0, 40, 40), 0);
        grid_->DrawItemBackground(count, dc, wxRect(0, 0, 50, 50), wxRect(0, 0, 40, 40), 0);
    }
    wxSetAssertHandler(saved);
    EXPECT_TRUE(grid_->GetSelections().empty());
    EXPECT_EQ(grid_->GetFocusItem(), -1);
    ASSERT_FALSE(gAsserts.empty());
    for (const std::string& text : gAsserts)
        EXPECT_TRUE(text == "n < GetCount()" || text == "item < GetCount()") << text;
}

TEST_F(GridFixture, ScrollingKeepsTheNavigatedItemInView) {
    // 212 items make the grid far taller than the view, so it has to scroll.
    for (int i = 0; i < 200; ++i) grid_->Append(new wxImageThumbnailItem("/nowhere/more.svg"));
    Pump(50);
    int unitX = 0, unitY = 0;
    grid_->GetScrollPixelsPerUnit(&unitX, &unitY);
    // Scrolling moves ten pixels per unit vertically and never horizontally.
    EXPECT_EQ(unitY, 10);
    EXPECT_EQ(unitX, 0);
    // Selecting item 0 first gives End a starting point; End selects only the last item and
    // scrolls it into view, and Home brings the view back to the top.
    grid_->SelectWithFlags(0, 0);
    EXPECT_TRUE(grid_->NavigateByKey(WXK_END, 0));
    EXPECT_EQ(grid_->GetSelections(), (std::vector<int>{grid_->GetCount() - 1}));
    EXPECT_TRUE(grid_->IsVisible(grid_->GetCount() - 1));
    EXPECT_FALSE(grid_->IsVisible(0));
    EXPECT_TRUE(grid_->NavigateByKey(WXK_HOME, 0));
    EXPECT_TRUE(grid_->IsVisible(0));
    EXPECT_EQ(grid_->GetViewStart().y, 0);
}

}  // namespace
