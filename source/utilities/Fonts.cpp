#include "utilities/Fonts.h"

#include <wx/intl.h>

void SetUiFontFace(wxFont& font) {
    if (!font.SetFaceName("Segoe UI")) font.SetFamily(wxFONTFAMILY_DEFAULT);
}

int GetTextWidth(const wxString& text, wxWindow* window, const wxFont& font) {
    if (!window) return 0;
    int w = 0, h = 0;
    window->GetTextExtent(wxGetTranslation(text), &w, &h, nullptr, nullptr, &font);
    return w;
}

void DrawItemCaption(wxDC& dc, const wxString& text, const wxRect& rect) {
    wxString caption = text;
    caption.Replace("-", " ");
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(caption, &w, &h);
    wxDCClipper clip(dc, rect);  // restores the earlier clipping when it goes
    const int x = rect.x, y = rect.y, W = rect.width;
    if (w <= W) {
        dc.DrawText(caption, x + (W - w) / 2, y);
        return;
    }
    // First line: the longest prefix narrower than the rectangle.
    size_t split = 0;
    wxCoord firstWidth = 0;
    for (size_t n = 1; n < caption.length(); ++n) {
        wxCoord pw = 0;
        dc.GetTextExtent(caption.Left(n), &pw, nullptr);
        if (pw >= W) break;
        split = n;
        firstWidth = pw;
    }
    dc.DrawText(caption.Left(split), x + (W - firstWidth) / 2, y);

    wxString line = caption.Mid(split);
    wxCoord lineWidth = 0;
    dc.GetTextExtent(line, &lineWidth, nullptr);
    if (lineWidth <= W) {
        dc.DrawText(line, x + (W - lineWidth) / 2, y + h);
        return;
    }
    wxString ellipsis = "...";
    wxCoord e = 0;
    dc.GetTextExtent(ellipsis, &e, nullptr);
    do {
        wxCoord cw = 0;
        dc.GetTextExtent(line.Last(), &cw, nullptr);
        lineWidth -= cw;
        line.RemoveLast();
    } while (lineWidth + e > W && line.length() > 1);
    while (!ellipsis.empty() && lineWidth + e > W) {
        ellipsis.RemoveLast();
        e = 0;
        if (!ellipsis.empty()) dc.GetTextExtent(ellipsis, &e, nullptr);
    }
    const int lx = x + (W - e - lineWidth) / 2;
    dc.DrawText(line, lx, y + h);
    if (!ellipsis.empty()) dc.DrawText(ellipsis, lx + lineWidth, y + h);
}
