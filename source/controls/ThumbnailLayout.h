#pragma once
// The geometry of a thumbnail grid without a window: cell and image rectangles, hit test,
// visibility, the rows that a view shows and the vertical scroll range in units of 10 pixels.
// All positions are in the grid's unscrolled (virtual) coordinates unless a function says
// otherwise; `viewTop` is the unscrolled y of the client area's top edge.

#include <wx/gdicmn.h>

#include <optional>

class ThumbnailLayout {
public:
    /// Pixels per vertical scroll unit. There is never horizontal scrolling.
    static constexpr int kScrollUnit = 10;
    /// Smallest image side before screen scaling.
    static constexpr int kMinImageSide = 40;

    /// Image area of a cell: each side raised to kMinImageSide, then scaled by ScaleByDpi.
    void SetImageSize(const wxSize& size);
    /// Inner margin of a cell (already screen-scaled).
    void SetMargin(int margin) { m_margin = margin; }
    /// Gap between cells and around the grid (already screen-scaled).
    void SetSpacing(int spacing) { m_spacing = spacing; }
    /// Cell size from the image size, the margin and the height h of one label line: width =
    /// image width + 2 x margin, height = margin + image height + 2h.
    void Recalculate(int lineHeight);
    /// The client area the grid lays itself out in.
    void SetClientSize(const wxSize& size) { m_client = size; }

    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    int GetMargin() const { return m_margin; }
    int GetSpacing() const { return m_spacing; }
    int GetTextHeight() const { return m_textHeight; }
    wxSize GetClientSize() const { return m_client; }

    /// Columns that fit the client width; at least one.
    int Columns() const;
    /// Whole rows that fit the client height (may be 0).
    int VisibleRows() const;

    /// The cell rectangle of an item (no range check).
    wxRect ItemRect(int index) const;
    /// The image rectangle inside the cell: centred across, margin / 2 below the cell top.
    wxRect ImageRect(int index) const;

    /// The item under a client point, or -1: the row and column it falls in, provided that the
    /// index is below the count and the item's cell holds the point.
    int HitTest(const wxPoint& client, int viewTop, int count) const;
    /// Whether the cell meets the band [viewTop, viewTop + client height], edges included.
    bool IsVisible(int index, int viewTop) const;
    /// First and one-past-last index of the items whose rows meet the band [top, top + height];
    /// found from the position alone, so painting a view costs the same for any count.
    std::pair<int, int> ItemsInBand(int top, int height, int count) const;

    /// Height of the whole grid: spacing + (cell height + spacing) x rows; 0 without items.
    int TotalHeight(int count) const;
    /// Vertical scroll units of the grid: the total height / kScrollUnit, rounded down.
    int ScrollUnits(int count) const;
    /// A vertical scroll position (in units) clamped to what the grid allows.
    int ClampScrollY(int unitsY, int count) const;

    /// The view top that brings the item into view, or nothing when it is in view already. With
    /// `topFirst` (keys that move backwards) a cell taller than the view shows its top; else its
    /// bottom, with one spacing below it.
    std::optional<int> ScrollTopFor(int index, int viewTop, bool topFirst = false) const;

private:
    int m_imageWidth = kMinImageSide;
    int m_imageHeight = kMinImageSide;
    int m_margin = 16;
    int m_spacing = 3;
    int m_textHeight = 0;
    int m_cellWidth = -1;
    int m_cellHeight = -1;
    wxSize m_client;
};
