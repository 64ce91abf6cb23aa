/*
 * Supplies the notebook tab art. The constructor picks the strip, active-tab and border colours
 * from gInterfaceColorMode (2 meaning dark) and, in the dark theme, replaces the base class's
 * close buttons with crosses drawn by CloseCross. Clone copies all of it, and DrawBorder paints
 * the frame below the tab strip.
 */
#include "controls/TabArt.h"

#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cstring>
#include <memory>

namespace {

/// The tab's close cross, drawn in the colour at 16 pixels and twice that (the toolkit's own
/// cross is black, which vanishes on the dark theme's tabs).
wxBitmapBundle CloseCross(const wxColour& colour) {
    wxBitmap bitmaps[2];
    for (int scale : {1, 2}) {
        const int side = 16 * scale;
        wxImage image(side, side);
        image.InitAlpha();
        // Alpha starts at zero, so everything outside the two strokes stays transparent.
        memset(image.GetAlpha(), 0, size_t(side) * side);
        wxBitmap bitmap(image);
        {
            // The DC lives in this block so it lets go of the bitmap before the bitmap is stored.
            // The pen is 2 pixels wide at scale 1 (1*3/2+1) and 4 at scale 2, and the cross runs
            // from 4.5 to 11.5 at scale 1, or from 9 to 23 at scale 2.
            wxMemoryDC dc(bitmap);
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            if (gc) {
                gc->SetPen(wxPen(colour, scale * 3 / 2 + 1));
                const double a = 4.5 * scale, b = 11.5 * scale;
                gc->StrokeLine(a, a, b, b);
                gc->StrokeLine(b, a, a, b);
            }
        }
        bitmaps[scale - 1] = bitmap;
    }
    return wxBitmapBundle::FromBitmaps(bitmaps[0], bitmaps[1]);
}

}  // namespace

vmCustomTabArt::vmCustomTabArt() {
    const bool dark = gInterfaceColorMode == 2;
    SetColour(dark ? wxColour(40, 40, 40) : wxColour(230, 230, 230));
    SetActiveColour(dark ? wxColour(30, 30, 30) : wxColour(250, 250, 250));
    m_borderColour = dark ? wxColour(100, 100, 100) : wxColour(160, 160, 160);
    if (dark) {
        m_activeCloseBmp = CloseCross(wxColour(225, 225, 225));
        m_disabledCloseBmp = CloseCross(wxColour(130, 130, 130));
    }
}

wxAuiTabArt* vmCustomTabArt::Clone() {
    return new vmCustomTabArt(*this);
}

void vmCustomTabArt::DrawBorder(wxDC& dc, wxWindow*, const wxRect& rect) {
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // The strip colour goes over the top and down both one-pixel side columns; the lines below
    // then redraw the lower part of the sides in the border colour.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(m_bkBrush);
    dc.DrawRectangle(x, y, w, y + 1);
    dc.DrawRectangle(x, y, 1, h);
    dc.DrawRectangle(x + w - 1, y, 1, h);

    const int top = y + ScaleByDpi(23);
    dc.SetPen(wxPen(m_borderColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawLine(x, top, x, y + h);
    dc.DrawLine(x, y + h - 1, x + w - 1, y + h - 1);
    dc.DrawLine(x + w - 1, y + h - 1, x + w - 1, top);
}
