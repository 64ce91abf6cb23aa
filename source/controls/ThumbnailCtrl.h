#pragma once
// The thumbnail grid: a scrolled grid of cells that fill the client width, painted double
// buffered, with a multiple selection, an anchor and a focus item, mouse and keyboard handling
// and wxThumbnailEvent notifications. The geometry and the selection rules live in
// ThumbnailLayout and ThumbnailSelection; the cells draw themselves (ThumbnailItem.h). The grid
// never loads images while it paints: owners load items from their idle handlers, through
// LoadVisibleStep, which renders only what is in view (and a little read-ahead) and keeps the
// pictures of the grid within a memory budget (ThumbnailResidency).

#include "controls/ThumbnailEvent.h"
#include "controls/ThumbnailItem.h"
#include "controls/ThumbnailLayout.h"
#include "controls/ThumbnailResidency.h"
#include "controls/ThumbnailSelection.h"

#include <wx/bitmap.h>
#include <wx/region.h>
#include <wx/scrolwin.h>

#include <cstddef>
#include <functional>
#include <vector>

/// The one window style bit the grid reads: several items can be selected.
constexpr long kThumbnailMultipleSelection = 0x10;

class wxThumbnailCtrl : public wxScrolledWindow {
public:
    wxThumbnailCtrl();
    wxThumbnailCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = kThumbnailMultipleSelection,
                    const wxSize& imageSize = wxSize(80, 80));
    ~wxThumbnailCtrl() override;

    /// Image size (each side at least 40 before screen scaling), spacing, margin and indices reset.
    void Init(const wxSize& imageSize = wxSize(80, 80));
    /// Creates the window (name "panel"), sets the shared label font, the cell size, the
    /// background and the paint buffer.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = kThumbnailMultipleSelection);

    // Operations that views override, in this order.
    /// Draws item `index`'s image (the item's Draw); nothing out of range.
    virtual void DrawItem(int index, wxDC& dc, const wxRect& imageRect, int state);
    /// Draws item `index`'s cell background and label (the item's DrawBackground).
    virtual void DrawItemBackground(int index, wxDC& dc, const wxRect& rect, const wxRect& imageRect, int state);
    /// Adds the item at the end (not loaded); returns its index. The grid owns the item.
    virtual int Append(wxThumbnailItem* item);
    /// Inserts the item before `position` (0..count) and loads it at once; returns `position`.
    virtual int Insert(wxThumbnailItem* item, int position = 0);
    /// Adds an item that appears while the grid is in use (a file found on disk) before
    /// `position`, or at the end when `position` is -1, and loads it at once. Unlike Append and
    /// Insert, the focus item, the anchor and the last selected item stay on their items, so the
    /// keyboard goes on from where it was. Returns the item's index.
    int InsertKeepingMarks(wxThumbnailItem* item, int position);
    /// Deletes every item.
    virtual void Clear();
    /// Deletes one item.
    virtual void Delete(int index);
    virtual int GetCount() const;
    /// Moves the focus and the selection by a navigation key; false without items.
    virtual bool NavigateByKey(int keyCode, int flags);
    /// Fills the background before the cells are painted.
    virtual void PaintBackground(wxDC& dc);

    /// Paints the background and the cells that meet the update region (client coordinates) into
    /// a DC prepared for the scroll position (PrepareDC); what the paint handler draws.
    void PaintContents(wxDC& dc, const wxRegion& update);

    // Layout.
    void RecalculateItemSize();
    void SetThumbnailImageSize(const wxSize& size);
    wxSize GetThumbnailImageSize() const;
    /// Inner margin of the cells; call RecalculateItemSize afterwards.
    void SetMargin(int margin) { m_layout.SetMargin(margin); }
    int GetMargin() const { return m_layout.GetMargin(); }
    int GetSpacing() const { return m_layout.GetSpacing(); }
    wxSize GetCellSize() const { return wxSize(m_layout.GetCellWidth(), m_layout.GetCellHeight()); }
    /// The grid's geometry at the present client size.
    const ThumbnailLayout& GridLayout() const;

    /// The cell rectangle of an item; in client coordinates (scroll offset subtracted) when
    /// `transform` is true. False for an index out of range.
    bool GetItemRect(int index, wxRect& rect, bool transform = true) const;
    /// The image rectangle of an item, as GetItemRect.
    bool GetItemRectImage(int index, wxRect& rect, bool transform = true) const;
    /// The item under a client point.
    bool HitTest(const wxPoint& point, int& index) const;
    bool IsVisible(int index) const;
    void EnsureVisible(int index);
    /// After keyboard navigation: EnsureVisible with the order of tests chosen by the key.
    void ScrollIntoView(int index, int keyCode);
    void SetupScrollbars();
    /// Makes the paint buffer at least `size` (the client size for wxDefaultSize).
    bool GetBufferBitmap(const wxSize& size = wxDefaultSize);
    /// Holds painting, scroll bars and repaints until the matching EndUpdate (nesting allowed).
    void BeginUpdate() { ++m_freezeCount; }
    void EndUpdate();
    bool IsUpdating() const { return m_freezeCount > 0; }

    /// The dark look of cells and background; owners call ClearItemBitmaps and Refresh after a change.
    void SetDark(bool dark) { m_dark = dark; }
    bool IsDark() const { return m_dark; }

    // Items.
    wxThumbnailItem* GetItem(int index) const;
    /// Loads the item again (Load with force); the caller repaints.
    void ReloadItem(int index);
    /// Empties every item's image so that the next load renders it again.
    void ClearItemBitmaps();

    // Loading in view order.
    /// The items of the view window in the order they are to load: the items in view, then a
    /// few rows of read-ahead below them and a row above (ThumbnailResidency::LoadOrder).
    std::vector<int> GetLoadOrder() const;
    /// One step of idle-time loading: marks the pictures of the view window as just shown, calls
    /// `loadIfNeeded` on the window's items in load order until it has loaded `limit` of them
    /// (it returns true when it loaded one), and empties the least recently shown pictures
    /// beyond the budget. Items outside the window are never loaded here. True when an item
    /// loaded: the owner asks for more idle time; false when the window is complete, so that
    /// idle work ends.
    bool LoadVisibleStep(const std::function<bool(int)>& loadIfNeeded, int limit = 2);
    /// The pictures the grid holds and their budget.
    const ThumbnailResidency& GetResidency() const { return m_resident; }
    /// Sets the pixel memory the grid keeps for pictures (ThumbnailResidency::kDefaultBudget).
    void SetPictureBudget(size_t bytes) { m_resident.SetBudget(bytes); }
    /// Items loaded since the grid was made: by LoadVisibleStep, Insert and ReloadItem.
    size_t GetLoadCount() const { return m_loadCount; }
    /// Makes the placeholders at size x size and the error badges at half that size.
    void PreparePlaceholderBitmaps(int size);
    /// The placeholder for items without an image (dark or light) and the error badge.
    const wxBitmap& GetPlaceholderBitmap(bool dark) const { return dark ? m_placeholderDark : m_placeholder; }
    const wxBitmap& GetErrorBitmap(bool dark) const { return dark ? m_errorBadgeDark : m_errorBadge; }

    // Selection.
    /// Selects or deselects an item without events; it becomes anchor, last selected and focus.
    void Select(int index, bool select = true);
    /// The user's selection of an item (-1: none) with modifier flags; sends one selected or
    /// deselected event per changed item.
    void SelectWithFlags(int index, int flags);
    void SelectNone();
    void ClearSelections();
    bool IsSelected(int index) const { return m_selection.IsSelected(index); }
    /// The earliest selected item still selected; -1 when none.
    int GetSelection() const { return m_selection.GetSelection(); }
    /// The selected items in ascending order.
    std::vector<int> GetSelections() const { return m_selection.GetSelections(); }
    int GetSelectedCount() const { return m_selection.GetSelectedCount(); }
    void SetFocusItem(int index);
    int GetFocusItem() const { return m_selection.GetFocusItem(); }
    int GetAnchor() const { return m_selection.GetAnchor(); }
    int GetLastSelected() const { return m_selection.GetLastSelected(); }
    const ThumbnailSelection& GetSelectionState() const { return m_selection; }

    // Event handlers; OnChar is also called by the views' own key handlers.
    void OnChar(wxKeyEvent& event);

protected:
    wxSize DoGetBestSize() const override;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftClick(wxMouseEvent& event);
    void OnRightClick(wxMouseEvent& event);
    void OnMiddleClick(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnUpdateSelectAll(wxUpdateUIEvent& event);

    /// Sends one of the grid's events with an item and flags through the handler chain.
    void SendEvent(wxEventType type, int index, int flags);
    /// The state bits of item `index` for drawing.
    int GetItemState(int index) const;
    /// The view top in unscrolled pixels.
    int GetViewTop() const;
    /// Repaints one item's cell.
    void RefreshItem(int index);
    /// Scrolls so that the view's top is at `top` (unscrolled pixels).
    void ScrollToTop(int top);

private:
    void RefreshItems(const std::vector<int>& indices);
    void LayoutChanged();
    /// Whether `position` lies in the view window (GetLoadOrder's range).
    bool InLoadWindow(int position) const;
    /// Records the picture item `index` holds after a load.
    void NoteLoaded(int index);
    /// Empties the least recently shown pictures beyond the budget, never those of the window.
    void TrimPictures(size_t keep);

    wxBitmap m_placeholder, m_placeholderDark, m_errorBadge, m_errorBadgeDark;
    std::vector<wxThumbnailItem*> m_items;
    ThumbnailSelection m_selection;
    mutable ThumbnailLayout m_layout;  // its client size follows the window's
    int m_freezeCount = 0;
    bool m_inSetup = false;
    wxBitmap m_bufferBitmap;
    bool m_dark = false;
    ThumbnailResidency m_resident;
    size_t m_loadCount = 0;

    wxDECLARE_DYNAMIC_CLASS(wxThumbnailCtrl);
    wxDECLARE_EVENT_TABLE();
};
