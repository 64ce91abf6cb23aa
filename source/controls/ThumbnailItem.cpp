#include "controls/ThumbnailItem.h"

#include "controls/ThumbnailArt.h"
#include "controls/ThumbnailCache.h"
#include "controls/ThumbnailCtrl.h"
#include "utilities/Dpi.h"
#include "utilities/FileUtils.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxThumbnailItem, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxImageThumbnailItem, wxThumbnailItem);

namespace {

/// The edit badges, shared by every item of every grid and kept to the end of the run.
wxBitmap& EditBadge(bool selected) {
    static wxBitmap* badges[2] = {nullptr, nullptr};
    wxBitmap*& badge = badges[selected ? 1 : 0];
    if (!badge) {
        const wxImage image = LoadThumbnailArt(selected ? "edit_overlay_sel" : "edit_overlay", ScaleByDpi(20));
        badge = new wxBitmap(image.IsOk() ? wxBitmap(image) : wxBitmap());
    }
    return *badge;
}

/// Cell and label colours; the dark flag wins over the dark interface.
struct CellColours {
    wxColour cell, cellSelectedFocused, cellSelected, text, textSelected;
};

CellColours ColoursFor(bool dark) {
    if (dark) return {{75, 75, 75}, {91, 95, 140}, {100, 100, 100}, {180, 180, 180}, {230, 230, 230}};
    if (gInterfaceColorMode == 2) return {{228, 228, 228}, {204, 210, 235}, {215, 215, 215}, {50, 50, 50}, {20, 20, 20}};
    return {{248, 248, 248}, {224, 230, 255}, {235, 235, 235}, {80, 80, 80}, {20, 20, 20}};
}

/// Draws the bitmap at (x, y), stretched to width x height when its size differs.
void DrawScaled(wxDC& dc, const wxBitmap& bitmap, int x, int y, int width, int height) {
    if (bitmap.GetWidth() == width && bitmap.GetHeight() == height) {
        dc.DrawBitmap(bitmap, x, y, true);
        return;
    }
    if (width <= 0 || height <= 0) return;
    const wxImage scaled = bitmap.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_NORMAL);
    dc.DrawBitmap(wxBitmap(scaled), x, y, true);
}

}  // namespace

// wxThumbnailItem

wxThumbnailItem::wxThumbnailItem(const wxString& fileName) : m_fileName(fileName) {}

bool wxThumbnailItem::Draw(wxDC&, wxThumbnailCtrl*, const wxRect&, int) { return false; }

bool wxThumbnailItem::Load(wxThumbnailCtrl*, bool) { return false; }

wxString wxThumbnailItem::GetLabel() const {
    wxString name = m_fileName.AfterLast('/');
    const int dot = name.Find('.', true);
    if (dot != wxNOT_FOUND) name.Truncate(dot);
    return name;
}

int64_t wxThumbnailItem::ReadFileTime(const wxString& path) {
    if (!FileExists(path)) return kInvalidTime;
    wxLogNull quiet;
    const wxDateTime time = wxFileName(path).GetModificationTime();
    if (!time.IsValid()) return kInvalidTime;
    return static_cast<int64_t>(time.GetTicks()) * 1000;
}

bool wxThumbnailItem::DrawBackground(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, const wxRect& imageRect,
                                     int state, int /*index*/, bool dark) {
    const wxBitmap& badge = EditBadge(false);
    const wxBitmap& badgeSelected = EditBadge(true);

    const CellColours colours = ColoursFor(dark);
    const bool selected = (state & kThumbnailSelected) != 0;
    const wxColour cell = !selected                        ? colours.cell
                          : (state & kThumbnailFocused) != 0 ? colours.cellSelectedFocused
                                                             : colours.cellSelected;
    dc.SetBrush(wxBrush(cell));
    // Filled without an outline: the outline has the fill's colour anyway, and an anti-aliased
    // one-pixel pen would blend the cell's right and bottom edges with what lies below.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetTextForeground(selected ? colours.textSelected : colours.text);

    const wxString label = GetLabel();
    if (!label.empty()) {
        if (ctrl) dc.SetFont(ctrl->GetFont());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const int h = dc.GetTextExtent("X").y;
        const int inset = ScaleByDpi(2);
        dc.DrawRoundedRectangle(wxRect(rect).Deflate(inset), 5.0);
        const int margin = ctrl ? ctrl->GetMargin() : ScaleByDpi(16);
        const wxRect block(rect.x + margin, rect.y + imageRect.height + (2 * margin) / 3, rect.width - 2 * margin, 2 * h);
        if (block.width > 0 && block.height > 0) DrawItemCaption(dc, label, block);
    } else {
        dc.DrawRectangle(rect);
    }
    dc.SetPen(wxPen(cell, 1));

    if (IsEditable() && badge.IsOk() && badgeSelected.IsOk()) {
        const wxBitmap& shown = selected ? badgeSelected : badge;
        dc.DrawBitmap(shown, rect.x + rect.width - shown.GetWidth() - ScaleByDpi(10),
                      rect.y + rect.height - shown.GetHeight() - ScaleByDpi(42), false);
    }
    return true;
}

// wxImageThumbnailItem

wxImageThumbnailItem::wxImageThumbnailItem(const wxString& fileName, const wxString& renderPath, bool keepProportions,
                                           int initialSize)
    : wxThumbnailItem(fileName), m_renderPath(renderPath), m_keepProportions(keepProportions), m_renderSize(initialSize) {}

wxString wxImageThumbnailItem::GetCacheKey(int width, int height) const {
    return ThumbnailCacheKey(GetPathToRender(), width, height, m_keepProportions);
}

bool wxImageThumbnailItem::Load(wxThumbnailCtrl* ctrl, bool force) {
    SetEditable(false);
    SetFileTime(ReadFileTime(GetFilename()));
    if (m_bitmap.IsOk() && !force) return true;

    const wxString path = GetPathToRender();
    if (!FileExists(path)) return false;
    const ImageFileType type = GetImageFileType(path);
    if (type == IMAGE_FILE_SVG) SetEditable(true);
    if (type != IMAGE_FILE_SVG && type != IMAGE_FILE_VMVI) {
        wxImage image;
        {
            wxLogNull quiet;
            if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk()) return false;
        }
        if (ctrl) {
            const wxSize fit = FitThumbnailImage(image.GetSize(), ctrl->GetThumbnailImageSize());
            if (fit != image.GetSize()) image.Rescale(fit.x, fit.y, wxIMAGE_QUALITY_NORMAL);
        }
        m_bitmap = wxBitmap(image);
        return true;
    }

    const int base = ThumbnailBaseWidth(path);
    if (m_requestedSize == 0) m_requestedSize = m_renderSize;
    const int size = ThumbnailRenderSize(base, m_requestedSize);
    m_renderSize = size;
    m_baseWidth = base;
    const wxImage image = RenderThumbnail(path, size, m_keepProportions);
    m_bitmap = image.IsOk() ? wxBitmap(image) : wxBitmap();
    return true;
}

size_t wxImageThumbnailItem::ImageBytes() const {
    // The screen copy: four bytes a pixel with its alpha.
    return m_bitmap.IsOk() ? size_t(m_bitmap.GetWidth()) * size_t(m_bitmap.GetHeight()) * 4 : 0;
}

bool wxImageThumbnailItem::LoadIfNeeded(wxThumbnailCtrl* ctrl) {
    if (!m_bitmap.IsOk()) {
        Load(ctrl, true);
        return true;
    }
    // A raster picture has no base width: once loaded it stays as it is.
    if (m_baseWidth <= 0) return false;
    // Compared with the size it was rendered at, not the bitmap's width: a drawing kept in
    // proportion may be narrower than that size and would otherwise render on every call.
    if (m_renderSize == ThumbnailRenderSize(m_baseWidth, m_requestedSize)) return false;
    Load(ctrl, true);
    return true;
}

bool wxImageThumbnailItem::Draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int /*state*/) {
    const wxBitmap* bitmap = &m_bitmap;
    bool own = true;
    if (!m_bitmap.IsOk() && ctrl) {
        own = false;
        const int p = rect.width - rect.width / 5;
        const wxBitmap& light = ctrl->GetPlaceholderBitmap(false);
        if (!light.IsOk() || light.GetWidth() != p) ctrl->PreparePlaceholderBitmaps(p);
        bitmap = &ctrl->GetPlaceholderBitmap(ctrl->IsDark());
    }
    if (bitmap->IsOk()) {
        m_requestedSize = rect.width;
        // Raster pictures, drawings kept in proportion and placeholders show at their own size;
        // rendered icons at the whole multiple of their base width that fits the rectangle.
        if (!own || m_keepProportions || m_baseWidth <= 0) {
            dc.DrawBitmap(*bitmap, rect.x + (rect.width - bitmap->GetWidth()) / 2,
                          rect.y + (rect.height - bitmap->GetHeight()) / 2, true);
        } else {
            const int s = ThumbnailRenderSize(m_baseWidth, rect.width);
            DrawScaled(dc, *bitmap, rect.x + (rect.width - s) / 2, rect.y + (rect.height - s) / 2, s, s);
        }
    }
    if (HasError() && ctrl) {
        if (!ctrl->GetErrorBitmap(ctrl->IsDark()).IsOk()) ctrl->PreparePlaceholderBitmaps(rect.width - rect.width / 5);
        const wxBitmap& badge = ctrl->GetErrorBitmap(ctrl->IsDark());
        if (badge.IsOk())
            dc.DrawBitmap(badge, rect.x + rect.width - badge.GetWidth(), rect.y + rect.height - badge.GetHeight(), true);
    }
    return true;
}
