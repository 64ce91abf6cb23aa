/*
 * Lays out a grid's cells in rows from a few sizes and answers geometric questions about them.
 * SetImageSize, SetMargin and SetSpacing only store values; Recalculate must run after them,
 * because the cell size it derives is the step every other function divides or multiplies by.
 * Items fill rows left to right: item i sits at column i % columns and row i / columns. Each step
 * is one cell plus one spacing, with one spacing before the first row and column.
 */
#include "controls/ThumbnailLayout.h"

#include "utilities/Dpi.h"

#include <algorithm>

void ThumbnailLayout::SetImageSize(const wxSize& size) {
    // Each side is raised to 40 before scaling, so a 30 x 64 request reaches ScaleByDpi as 40 and
    // 64.
    m_imageWidth = ScaleByDpi(std::max(size.x, kMinImageSide));
    m_imageHeight = ScaleByDpi(std::max(size.y, kMinImageSide));
}

void ThumbnailLayout::Recalculate(int lineHeight) {
    m_textHeight = 2 * lineHeight;
    m_cellWidth = m_imageWidth + 2 * m_margin;
    // Example: image 64 x 64, margin 16, line height 15 gives a cell of 96 x 110; the label sits
    // below the image with no margin under it.
    m_cellHeight = m_margin + m_imageHeight + m_textHeight;
}

int ThumbnailLayout::Columns() const {
    const int step = m_cellWidth + m_spacing;
    // Example: client width 400, cell 96, spacing 3 gives a step of 99, and 400 / 99 = 4 columns.
    return step > 0 ? std::max(1, m_client.x / step) : 1;
}

int ThumbnailLayout::VisibleRows() const {
    const int step = m_cellHeight + m_spacing;
    return step > 0 ? std::max(0, m_client.y / step) : 0;
}

wxRect ThumbnailLayout::ItemRect(int index) const {
    const int columns = Columns();
    const int column = index % columns, row = index / columns;
    return wxRect(m_spacing + (m_cellWidth + m_spacing) * column, m_spacing + (m_cellHeight + m_spacing) * row,
                  m_cellWidth, m_cellHeight);
}

wxRect ThumbnailLayout::ImageRect(int index) const {
    const wxRect cell = ItemRect(index);
    return wxRect(cell.x + (m_cellWidth - m_imageWidth) / 2, cell.y + m_margin / 2, m_imageWidth, m_imageHeight);
}

int ThumbnailLayout::HitTest(const wxPoint& client, int viewTop, int count) const {
    const int stepX = m_cellWidth + m_spacing, stepY = m_cellHeight + m_spacing;
    // The gap after each cell is counted in the step, so a point in a gap still picks a row and
    // column and is rejected by Contains below; so is a point right of the last column, whose
    // index would land on the next row.
    if (stepX <= 0 || stepY <= 0 || client.x < 0 || viewTop + client.y < 0) return -1;
    const int row = (viewTop + client.y) / stepY;
    const int column = client.x / stepX;
    // The product is taken in long long so that a large row cannot overflow before the comparison
    // with count.
    const long long index = static_cast<long long>(row) * Columns() + column;
    if (index >= count) return -1;
    wxRect rect = ItemRect(static_cast<int>(index));
    // ItemRect is in unscrolled coordinates; shifting it by viewTop makes it comparable with the
    // client point.
    rect.y -= viewTop;
    return rect.Contains(client) ? static_cast<int>(index) : -1;
}

bool ThumbnailLayout::IsVisible(int index, int viewTop) const {
    const wxRect rect = ItemRect(index);
    return rect.y <= viewTop + m_client.y && rect.y + rect.height >= viewTop;
}

std::pair<int, int> ThumbnailLayout::ItemsInBand(int top, int height, int count) const {
    const int stepY = m_cellHeight + m_spacing;
    if (count <= 0 || stepY <= 0 || height < 0) return {0, 0};
    const int columns = Columns();
    // Row r spans [spacing + r x step, spacing + r x step + cell height].
    const int firstRow = std::max(0, (top - m_spacing - m_cellHeight) / stepY);
    // The last row whose top is at or above the band's bottom: top 200 and height 300 give (500 -
    // 3) / 113 = 4, and row 4's top is 455.
    const int lastRow = std::max(0, (top + height - m_spacing) / stepY);
    const long long first = static_cast<long long>(firstRow) * columns;
    const long long end = (static_cast<long long>(lastRow) + 1) * columns;
    return {static_cast<int>(std::min<long long>(first, count)), static_cast<int>(std::min<long long>(end, count))};
}

int ThumbnailLayout::TotalHeight(int count) const {
    if (count <= 0) return 0;
    // Rows round up: 10 items in 4 columns make 3 rows, so with the sizes above the grid is 3 +
    // 113 x 3 = 342 pixels high.
    const int rows = (count - 1) / Columns() + 1;
    return m_spacing + (m_cellHeight + m_spacing) * rows;
}

int ThumbnailLayout::ScrollUnits(int count) const { return TotalHeight(count) / kScrollUnit; }

int ThumbnailLayout::ClampScrollY(int unitsY, int count) const {
    // The deepest position at which the view still ends at or above the grid's bottom: 342 high
    // with a 200-pixel client gives 14 units. A grid shorter than the client allows only 0.
    const int limit = std::max(TotalHeight(count) - m_client.y, 0) / kScrollUnit;
    return std::clamp(unitsY, 0, limit);
}

std::optional<int> ThumbnailLayout::ScrollTopFor(int index, int viewTop, bool topFirst) const {
    const wxRect rect = ItemRect(index);
    const int H = m_client.y;
    const bool belowView = rect.y + rect.height > viewTop + H;
    // Puts the cell's bottom plus one spacing at the view's bottom edge: a cell at y 455 in a
    // 200-pixel client gives 455 + 113 - 200 = 368.
    const int bottomTop = rect.y + m_cellHeight + m_spacing - H;
    // A cell taller than the view can be both above the top and below the bottom; the order of the
    // two tests decides which edge it shows.
    if (topFirst) {
        if (rect.y < viewTop) return rect.y;
        if (!belowView) return std::nullopt;
        return bottomTop;
    }
    if (belowView) return bottomTop;
    if (rect.y >= viewTop) return std::nullopt;
    return rect.y;
}
