#include "controls/TabArt.h"

#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/dc.h>

vmCustomTabArt::vmCustomTabArt() {
    const bool dark = gInterfaceColorMode == 2;
    SetColour(dark ? wxColour(40, 40, 40) : wxColour(230, 230, 230));
    SetActiveColour(dark ? wxColour(30, 30, 30) : wxColour(250, 250, 250));
    m_borderColour = dark ? wxColour(100, 100, 100) : wxColour(160, 160, 160);
}

wxAuiTabArt* vmCustomTabArt::Clone() {
    return new vmCustomTabArt(*this);
}

void vmCustomTabArt::DrawBorder(wxDC& dc, wxWindow*, const wxRect& rect) {
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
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
