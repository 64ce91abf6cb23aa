/*
 * Implements the thumbnail grid as a vertically scrolled window that owns its item pointers and
 * hands geometry to m_layout, selection rules to m_selection and picture memory to m_resident. A
 * paint goes from OnPaint through a buffered DC to PaintContents, which visits only the rows
 * meeting the update box and draws each cell's background and then its image. Every change to the
 * items ends in LayoutChanged, which resets the scroll bars and repaints. The freeze count from
 * BeginUpdate and EndUpdate holds these and per-item refreshes until the outermost EndUpdate. Each
 * load, whether from Insert, ReloadItem or LoadVisibleStep, is recorded by NoteLoaded and followed
 * by TrimPictures, with the load window's size as the number to keep.
 */
#include "controls/ThumbnailCtrl.h"

#include "controls/ThumbnailArt.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"
#include "utilities/ImageResample.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxThumbnailCtrl, wxScrolledWindow);

// Losing the focus goes to the same handler as gaining it, because both change the focus bits that
// cells are drawn with.
wxBEGIN_EVENT_TABLE(wxThumbnailCtrl, wxScrolledWindow)
    EVT_PAINT(wxThumbnailCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(wxThumbnailCtrl::OnEraseBackground)
    EVT_LEFT_DOWN(wxThumbnailCtrl::OnLeftClick)
    EVT_RIGHT_DOWN(wxThumbnailCtrl::OnRightClick)
    EVT_MIDDLE_DOWN(wxThumbnailCtrl::OnMiddleClick)
    EVT_LEFT_DCLICK(wxThumbnailCtrl::OnLeftDClick)
    EVT_CHAR(wxThumbnailCtrl::OnChar)
    EVT_SIZE(wxThumbnailCtrl::OnSize)
    EVT_SET_FOCUS(wxThumbnailCtrl::OnSetFocus)
    EVT_KILL_FOCUS(wxThumbnailCtrl::OnSetFocus)
    EVT_MENU(wxID_SELECTALL, wxThumbnailCtrl::OnSelectAll)
    EVT_UPDATE_UI(wxID_SELECTALL, wxThumbnailCtrl::OnUpdateSelectAll)
wxEND_EVENT_TABLE()

namespace {

/// The label font of every thumbnail grid, made by the first Create and kept to the end of the run.
wxFont& LabelFont() {
    static wxFont* font = new wxFont();
    return *font;
}

const wxColour kBackgroundLight(252, 252, 252);
const wxColour kBackgroundDark(45, 45, 45);

}  // namespace

wxThumbnailCtrl::wxThumbnailCtrl() { Init(); }

wxThumbnailCtrl::wxThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxSize& imageSize) {
    Init(imageSize);
    Create(parent, id, pos, size, style);
}

wxThumbnailCtrl::~wxThumbnailCtrl() {
    // The grid owns its items, so each one is deleted here, as in Clear and Delete.
    for (wxThumbnailItem* item : m_items) delete item;
}

// Called by both constructors before Create; after the default constructor, Create must still be
// called.
void wxThumbnailCtrl::Init(const wxSize& imageSize) {
    m_layout.SetImageSize(imageSize);
    m_layout.SetSpacing(ScaleByDpi(3));
    m_layout.SetMargin(ScaleByDpi(16));
    m_freezeCount = 0;
    m_selection.ClearSelections();
    m_dark = false;
}

bool wxThumbnailCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, "panel")) return false;
    // The style bit is read only here, so changing the window style later does not switch the
    // selection mode.
    m_selection.SetMultiple((style & kThumbnailMultipleSelection) != 0);
    wxFont& font = LabelFont();
    // A default-constructed wxFont is not Ok, so only the first grid created builds the font, from
    // its own window font; every later grid takes that font as it is.
    if (!font.IsOk()) {
        font = GetFont();
        SetUiFontFace(font);
        font.SetPixelSize(wxSize(0, ScaleByDpi(12)));
        font.SetNumericWeight(300);
    }
    SetFont(font);
    // Must follow SetFont, because RecalculateItemSize measures the text height with the window's
    // current font.
    RecalculateItemSize();
    SetBackgroundColour(kBackgroundLight);
    // With the paint style and an empty erase handler, PaintBackground fills the whole client area
    // on every paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    // Makes the first buffer at the requested size, or at the client size for wxDefaultSize;
    // OnSize grows it later.
    GetBufferBitmap(size);
    return true;
}

// Drawing

void wxThumbnailCtrl::DrawItem(int index, wxDC& dc, const wxRect& imageRect, int state) {
    if (wxThumbnailItem* item = GetItem(index)) item->Draw(dc, this, imageRect, state);
}

void wxThumbnailCtrl::DrawItemBackground(int index, wxDC& dc, const wxRect& rect, const wxRect& imageRect, int state) {
    if (wxThumbnailItem* item = GetItem(index)) item->DrawBackground(dc, this, rect, imageRect, state, index, m_dark);
}

void wxThumbnailCtrl::PaintBackground(wxDC& dc) {
    // The background is dark when either the grid's own flag is set or the global colour mode is
    // 2.
    const wxColour colour = m_dark || gInterfaceColorMode == 2 ? kBackgroundDark : kBackgroundLight;
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The DC is prepared for the scroll position, so the rectangle is given in unscrolled pixels
    // and overlaps the client area by 2 on each side. For example, a 300x200 client at view top
    // 120 gets a rectangle from (-2,118) of size 304x204.
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(-2, -2));
    const wxSize client = GetClientSize();
    dc.DrawRectangle(origin.x, origin.y, client.x + 4, client.y + 4);
}

void wxThumbnailCtrl::PaintContents(wxDC& dc, const wxRegion& update) {
    // Nothing is drawn into the buffer while updates are held, not even the background.
    if (IsUpdating()) return;
    PaintBackground(dc);
    if (m_items.empty()) return;
    const wxRect box = update.GetBox();
    const int viewTop = GetViewTop();
    // The update box is in client coordinates; adding the view top turns its top into layout
    // coordinates, so only the rows in that band are visited.
    const auto [first, end] = GridLayout().ItemsInBand(viewTop + box.y, box.height, GetCount());
    for (int i = first; i < end; ++i) {
        // The cell stays in unscrolled coordinates for the prepared DC. A copy shifted by the view
        // top, only in y because only vertical scrolling is set up, is tested against the
        // client-coordinate update region.
        wxRect cell = m_layout.ItemRect(i);
        wxRect client = cell;
        client.y -= viewTop;
        // The band covers whole rows of the region's bounding box, so cells lying wholly outside
        // the region itself are skipped.
        if (update.Contains(client) == wxOutRegion) continue;
        const int state = GetItemState(i);
        DrawItemBackground(i, dc, cell, m_layout.ImageRect(i), state);
        DrawItem(i, dc, m_layout.ImageRect(i), state);
    }
}

void wxThumbnailCtrl::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this, m_bufferBitmap, wxBUFFER_CLIENT_AREA);
    PrepareDC(dc);
    PaintContents(dc, GetUpdateRegion());
}

void wxThumbnailCtrl::OnEraseBackground(wxEraseEvent&) {}

int wxThumbnailCtrl::GetItemState(int index) const {
    int state = 0;
    if (IsSelected(index)) state |= kThumbnailSelected;
    // The focus bits are set only while this window has the keyboard focus, and the focus item
    // gets its own bit only then.
    if (FindFocus() == this) {
        state |= kThumbnailFocused;
        if (index == GetFocusItem()) state |= kThumbnailFocusItem;
    }
    return state;
}

// Layout

const ThumbnailLayout& wxThumbnailCtrl::GridLayout() const {
    // Every geometry query passes through here, so the mutable layout always works with the
    // current client size, even from const methods.
    m_layout.SetClientSize(GetClientSize());
    return m_layout;
}

void wxThumbnailCtrl::RecalculateItemSize() {
    int h = 0;
    // The layout gets the text line height, measured as the height of "X".
    GetTextExtent("X", nullptr, &h);
    m_layout.Recalculate(h);
}

void wxThumbnailCtrl::SetThumbnailImageSize(const wxSize& size) {
    m_layout.SetImageSize(size);
    RecalculateItemSize();
    // While updates are held, EndUpdate does the scroll bars and the repaint instead.
    if (!m_items.empty() && !IsUpdating()) {
        SetupScrollbars();
        Refresh();
    }
}

wxSize wxThumbnailCtrl::GetThumbnailImageSize() const {
    return wxSize(m_layout.GetImageWidth(), m_layout.GetImageHeight());
}

int wxThumbnailCtrl::GetViewTop() const {
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    // Converts scroll units to pixels: a view start of 12 units at 10 pixels per unit gives a view
    // top of 120.
    return GetViewStart().y * unitY;
}

bool wxThumbnailCtrl::GetItemRect(int index, wxRect& rect, bool transform) const {
    wxASSERT_MSG(index < GetCount(), "n < GetCount()");
    if (index < 0 || index >= GetCount()) return false;
    rect = GridLayout().ItemRect(index);
    if (transform) {
        int unitX = 0, unitY = 0;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        const wxPoint start = GetViewStart();
        rect.x -= start.x * unitX;
        rect.y -= start.y * unitY;
    }
    return true;
}

bool wxThumbnailCtrl::GetItemRectImage(int index, wxRect& rect, bool transform) const {
    wxASSERT_MSG(index < GetCount(), "n < GetCount()");
    wxRect cell;
    if (!GetItemRect(index, cell, transform)) return false;
    // The image is centred across the cell and placed half a margin below the cell's top. With a
    // cell width of 112, an 80-pixel image and a margin of 16, it sits 16 pixels in and 8 down.
    rect = wxRect(cell.x + (cell.width - m_layout.GetImageWidth()) / 2, cell.y + m_layout.GetMargin() / 2,
                  m_layout.GetImageWidth(), m_layout.GetImageHeight());
    return true;
}

bool wxThumbnailCtrl::HitTest(const wxPoint& point, int& index) const {
    // The point is in client coordinates; the view top lets the layout map it to a row.
    const int found = GridLayout().HitTest(point, GetViewTop(), GetCount());
    if (found < 0) return false;
    index = found;
    return true;
}

bool wxThumbnailCtrl::IsVisible(int index) const {
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    // Zero pixels per unit means SetupScrollbars found no items, so nothing counts as visible.
    if (unitY == 0 || index < 0 || index >= GetCount()) return false;
    return GridLayout().IsVisible(index, GetViewTop());
}

void wxThumbnailCtrl::ScrollToTop(int top) {
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY == 0) return;
    // The pixel top is truncated to a whole unit at or above it, so a top of 125 at 10 pixels per
    // unit scrolls to unit 12 (pixel 120). Negative tops become 0.
    Scroll(0, std::max(0, top) / unitY);
}

void wxThumbnailCtrl::EnsureVisible(int index) {
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY == 0 || index < 0 || index >= GetCount()) return;
    // Scrolls only when the layout returns a top, testing in the order used for forward keys.
    if (const auto top = GridLayout().ScrollTopFor(index, GetViewTop(), false)) ScrollToTop(*top);
}

void wxThumbnailCtrl::ScrollIntoView(int index, int keyCode) {
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY == 0 || index < 0 || index >= GetCount()) return;
    bool topFirst = false;
    // Keys that move forward test the bottom first and keys that move back test the top first. Any
    // other key leaves the view where it is.
    switch (keyCode) {
        case WXK_END:
        case WXK_RIGHT:
        case WXK_DOWN:
        case WXK_PAGEDOWN: topFirst = false; break;
        case WXK_HOME:
        case WXK_LEFT:
        case WXK_UP:
        case WXK_PAGEUP: topFirst = true; break;
        default: return;
    }
    if (const auto top = GridLayout().ScrollTopFor(index, GetViewTop(), topFirst)) ScrollToTop(*top);
}

void wxThumbnailCtrl::SetupScrollbars() {
    // SetScrollbars can resize the client area and raise OnSize, which calls back here; m_inSetup
    // stops that nested call.
    if (IsUpdating() || m_inSetup) return;
    m_inSetup = true;
    if (m_items.empty()) {
        // With no items, the scroll bars go and the pixels per unit become 0, which IsVisible,
        // EnsureVisible and ScrollToTop treat as nothing to scroll.
        SetScrollbars(0, 0, 0, 0, 0, 0);
    } else {
        // A scroll bar that appears or goes changes the client width and with it the columns:
        // lay out again (once more at most) when it did.
        for (int pass = 0; pass < 2; ++pass) {
            const wxSize client = GetClientSize();
            const ThumbnailLayout& layout = GridLayout();
            const int units = layout.ScrollUnits(GetCount());
            // The current view start is kept but clamped to the new range, for example after items
            // were deleted.
            const int y = layout.ClampScrollY(GetViewStart().y, GetCount());
            SetScrollbars(0, ThumbnailLayout::kScrollUnit, 0, units, 0, y);
            if (GetClientSize() == client) break;
        }
    }
    m_inSetup = false;
}

bool wxThumbnailCtrl::GetBufferBitmap(const wxSize& size) {
    wxSize wanted = size == wxDefaultSize ? GetClientSize() : size;
    // The buffer only ever grows. A client size with a zero side leaves it as it is, and the
    // result tells whether any buffer exists.
    if (wanted.x >= 1 && wanted.y >= 1) {
        if (!m_bufferBitmap.IsOk() || m_bufferBitmap.GetWidth() < wanted.x || m_bufferBitmap.GetHeight() < wanted.y)
            m_bufferBitmap = wxBitmap(wanted.x, wanted.y);
    }
    return m_bufferBitmap.IsOk();
}

void wxThumbnailCtrl::EndUpdate() {
    // An EndUpdate with no BeginUpdate pending does nothing; only the outermost one resets the
    // scroll bars and repaints everything.
    if (m_freezeCount > 0 && --m_freezeCount == 0) {
        SetupScrollbars();
        Refresh(true);
    }
}

wxSize wxThumbnailCtrl::DoGetBestSize() const { return wxWindow::DoGetBestSize(); }

// Items

wxThumbnailItem* wxThumbnailCtrl::GetItem(int index) const {
    wxASSERT_MSG(index < GetCount(), "n < GetCount()");
    // Out-of-range indices give null, which DrawItem, DrawItemBackground and ReloadItem check for.
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[index];
}

int wxThumbnailCtrl::GetCount() const { return static_cast<int>(m_items.size()); }

void wxThumbnailCtrl::LayoutChanged() {
    if (IsUpdating()) return;
    SetupScrollbars();
    Refresh();
}

int wxThumbnailCtrl::Append(wxThumbnailItem* item) {
    const int index = GetCount();
    m_items.push_back(item);
    m_selection.Appended();
    LayoutChanged();
    return index;
}

int wxThumbnailCtrl::Insert(wxThumbnailItem* item, int position) {
    // Out-of-range positions are clamped, so -5 becomes 0 and count+3 becomes count;
    // InsertKeepingMarks instead appends them.
    position = std::clamp(position, 0, GetCount());
    m_items.insert(m_items.begin() + position, item);
    m_selection.Inserted(position);
    // An item inserted where it shows loads at once; one out of view loads when it is scrolled to.
    if (InLoadWindow(position)) {
        item->Load(this, false);
        NoteLoaded(position);
        // Trims with the window's size as the number to keep, so the pictures in view stay.
        TrimPictures(GetLoadOrder().size());
    }
    LayoutChanged();
    return position;
}

int wxThumbnailCtrl::InsertKeepingMarks(wxThumbnailItem* item, int position) {
    // Any position out of range, including -1, appends at the end.
    if (position < 0 || position > GetCount()) position = GetCount();
    m_items.insert(m_items.begin() + position, item);
    m_selection.InsertedKeepingMarks(position);
    if (InLoadWindow(position)) {
        item->Load(this, false);
        NoteLoaded(position);
        TrimPictures(GetLoadOrder().size());
    }
    LayoutChanged();
    return position;
}

void wxThumbnailCtrl::Clear() {
    // The selection and the residency are emptied before the items are deleted, so the residency
    // holds no pointers to deleted items.
    m_selection.Cleared();
    m_resident.Clear();
    for (wxThumbnailItem* item : m_items) delete item;
    m_items.clear();
    LayoutChanged();
}

void wxThumbnailCtrl::Delete(int index) {
    m_selection.Deleted(index);
    if (index >= 0 && index < GetCount()) {
        // Residency keys are item pointers, which TrimPictures casts back and uses, so the item
        // must be forgotten before it is deleted.
        m_resident.Forget(m_items[index]);
        delete m_items[index];
        m_items.erase(m_items.begin() + index);
    }
    LayoutChanged();
}

void wxThumbnailCtrl::ReloadItem(int index) {
    wxThumbnailItem* item = GetItem(index);
    if (!item) return;
    item->Load(this, true);
    NoteLoaded(index);
    TrimPictures(GetLoadOrder().size());
}

void wxThumbnailCtrl::ClearItemBitmaps() {
    // The residency is emptied together with the bitmaps, so its record matches the now empty
    // pictures.
    m_resident.Clear();
    for (wxThumbnailItem* item : m_items) item->ClearBitmap();
}

// Loading in view order

std::vector<int> wxThumbnailCtrl::GetLoadOrder() const {
    if (m_items.empty()) return {};
    const ThumbnailLayout& layout = GridLayout();
    // The band starts at the view top and spans the client height, clamped at 0; LoadOrder then
    // extends it by the read-ahead rows.
    const auto [first, end] = layout.ItemsInBand(GetViewTop(), std::max(0, layout.GetClientSize().y), GetCount());
    return ThumbnailResidency::LoadOrder(first, end, layout.Columns(), GetCount());
}

bool wxThumbnailCtrl::InLoadWindow(int position) const {
    const std::vector<int> order = GetLoadOrder();
    return std::find(order.begin(), order.end(), position) != order.end();
}

bool wxThumbnailCtrl::LoadVisibleStep(const std::function<bool(int)>& loadIfNeeded, int limit) {
    const std::vector<int> order = GetLoadOrder();
    // What is in view stays: its pictures become the most recently shown.
    for (auto it = order.rbegin(); it != order.rend(); ++it) m_resident.Touch(m_items[size_t(*it)]);
    int loaded = 0;
    for (int index : order) {
        // The limit counts only the items actually loaded; items for which loadIfNeeded returns
        // false do not use it up.
        if (loaded >= limit) break;
        if (!loadIfNeeded(index)) continue;
        NoteLoaded(index);
        ++loaded;
    }
    // Trims even when nothing loaded, keeping as many pictures as the window holds.
    TrimPictures(order.size());
    return loaded > 0;
}

void wxThumbnailCtrl::NoteLoaded(int index) {
    const wxThumbnailItem* item = m_items[size_t(index)];
    // The item is recorded with the bytes of its image as it is after the load; every call adds
    // one to the load count.
    m_resident.Loaded(item, item->ImageBytes());
    ++m_loadCount;
}

void wxThumbnailCtrl::TrimPictures(size_t keep) {
    for (const void* key : m_resident.Trim(keep))
        const_cast<wxThumbnailItem*>(static_cast<const wxThumbnailItem*>(key))->ClearBitmap();
}

void wxThumbnailCtrl::PreparePlaceholderBitmaps(int size) {
    auto make = [](const char* name, int side) {
        const wxImage image = LoadThumbnailArt(name, side);
        // A failed art load gives an invalid bitmap instead of an image.
        return image.IsOk() ? wxBitmap(image) : wxBitmap();
    };
    m_placeholder = make("default_thumbnail", size);
    m_placeholderDark = make("default_thumbnail_dark", size);
    // The badges are half the placeholder side, for example 32 for 64.
    m_errorBadge = make("circle_error", size / 2);
    m_errorBadgeDark = make("circle_error_dark", size / 2);
}

// Selection

void wxThumbnailCtrl::RefreshItem(int index) {
    wxRect rect;
    // GetItemRect converts to client coordinates by default, which is what RefreshRect expects.
    if (index >= 0 && index < GetCount() && GetItemRect(index, rect)) RefreshRect(rect);
}

void wxThumbnailCtrl::RefreshItems(const std::vector<int>& indices) {
    // While updates are held, the outermost EndUpdate repaints everything instead.
    if (IsUpdating()) return;
    for (int index : indices) RefreshItem(index);
}

void wxThumbnailCtrl::Select(int index, bool select) {
    wxASSERT_MSG(index < GetCount(), "n < GetCount()");
    RefreshItems(m_selection.Select(index, select));
}

void wxThumbnailCtrl::SelectWithFlags(int index, int flags) {
    // The items to repaint and the items whose selection changed are separate lists. Each event's
    // type comes from the item's state after the change, and the events are sent after the
    // repaints are requested.
    const ThumbnailSelection::Change change = m_selection.SelectWithFlags(index, flags);
    RefreshItems(change.repaint);
    for (int item : change.changed)
        SendEvent(IsSelected(item) ? wxEVT_THUMBNAIL_ITEM_SELECTED : wxEVT_THUMBNAIL_ITEM_DESELECTED, item, 0);
}

void wxThumbnailCtrl::SelectNone() {
    // Holding updates turns what would be one repaint per item into a single full repaint at
    // EndUpdate, provided no outer update is held.
    BeginUpdate();
    m_selection.SelectNone();
    EndUpdate();
}

void wxThumbnailCtrl::ClearSelections() {
    m_selection.ClearSelections();
    if (!m_items.empty() && !IsUpdating()) Refresh();
}

void wxThumbnailCtrl::SetFocusItem(int index) {
    wxASSERT_MSG(index < GetCount(), "item < GetCount()");
    const std::optional<int> old = m_selection.SetFocusItem(index);
    // The old and new focus items are repainted only when the selection returns a previous focus
    // item.
    if (old) RefreshItems({*old, index});
}

void wxThumbnailCtrl::SendEvent(wxEventType type, int index, int flags) {
    wxThumbnailEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetIndex(index);
    event.SetFlags(flags);
    // ProcessEvent runs the handlers before SendEvent returns, so they see the selection as it is
    // now.
    GetEventHandler()->ProcessEvent(event);
}

// Mouse and keyboard

void wxThumbnailCtrl::OnLeftClick(wxMouseEvent& event) {
    // Taking the focus first means the selection repaints already draw the focus bits.
    SetFocus();
    int index = -1;
    if (HitTest(event.GetPosition(), index)) {
        // A partly hidden item that was clicked is scrolled into view before it is selected.
        EnsureVisible(index);
        const int flags = ThumbnailModifierFlags(event);
        SelectWithFlags(index, flags);
        SendEvent(wxEVT_THUMBNAIL_LEFT_CLICK, index, flags);
    } else {
        // A click on empty space passes no item and drops any modifier keys.
        SelectWithFlags(-1, 0);
    }
}

void wxThumbnailCtrl::OnRightClick(wxMouseEvent& event) {
    SetFocus();
    int index = -1;
    if (!HitTest(event.GetPosition(), index)) return;
    // A right click moves only the focus item and leaves the selection as it is.
    SetFocusItem(index);
    SendEvent(wxEVT_THUMBNAIL_RIGHT_CLICK, index, ThumbnailModifierFlags(event));
}

void wxThumbnailCtrl::OnMiddleClick(wxMouseEvent& event) {
    int index = -1;
    if (HitTest(event.GetPosition(), index)) SendEvent(wxEVT_THUMBNAIL_MIDDLE_CLICK, index, ThumbnailModifierFlags(event));
}

void wxThumbnailCtrl::OnLeftDClick(wxMouseEvent& event) {
    int index = -1;
    if (HitTest(event.GetPosition(), index)) SendEvent(wxEVT_THUMBNAIL_LEFT_DCLICK, index, ThumbnailModifierFlags(event));
}

void wxThumbnailCtrl::OnChar(wxKeyEvent& event) {
    const int flags = ThumbnailModifierFlags(event);
    const int key = event.GetKeyCode();
    // Navigation keys move the selection and Return is reported with index -1. Every other key is
    // skipped, so it goes on to other handlers.
    if (ThumbnailSelection::IsNavigationKey(key)) {
        NavigateByKey(key, flags);
    } else if (key == WXK_RETURN) {
        SendEvent(wxEVT_THUMBNAIL_RETURN, -1, flags);
    } else {
        event.Skip();
    }
}

bool wxThumbnailCtrl::NavigateByKey(int keyCode, int flags) {
    if (m_items.empty()) return false;
    const ThumbnailLayout& layout = GridLayout();
    // The target depends on the columns and the rows in view, the latter for the page keys. A
    // negative target means no move, yet the key still counts as handled.
    const int target = m_selection.KeyTarget(keyCode, layout.Columns(), layout.VisibleRows());
    if (target >= 0) {
        SelectWithFlags(target, flags);
        ScrollIntoView(target, keyCode);
    }
    return true;
}

// Other handlers

void wxThumbnailCtrl::OnSize(wxSizeEvent& event) {
    // A new client size can change the columns and the scroll range, and it may need a larger
    // paint buffer. The event is skipped so the base class also sees it.
    SetupScrollbars();
    GetBufferBitmap();
    event.Skip();
}

void wxThumbnailCtrl::OnSetFocus(wxFocusEvent& event) {
    if (!m_items.empty()) Refresh();
    event.Skip();
}

void wxThumbnailCtrl::OnSelectAll(wxCommandEvent&) {
    BeginUpdate();
    m_selection.SelectAll();
    EndUpdate();
}

// Select All is enabled only when there are items.
void wxThumbnailCtrl::OnUpdateSelectAll(wxUpdateUIEvent& event) { event.Enable(!m_items.empty()); }
