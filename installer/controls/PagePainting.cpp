/*
 * Paints page backgrounds from the theme and from SVG pictures that are rasterised once and
 * cached. The positions of the banner and welcome pictures are read from two marker lines, which
 * painting hides. UsePagePainting binds a page's paint event to PaintPageBackground.
 */
#include "controls/PagePainting.h"

#include "controls/SvgPicture.h"
#include "controls/Theme.h"
#include "controls/Fonts.h"
#include "controls/Scale.h"
#include "core/UiScale.h"
#include "core/WizardFlow.h"

#include <wx/dcbuffer.h>
#include <wx/window.h>

#include <map>
#include <optional>
#include <string>

const Raster* PagePicture(const char* name)
{
    // Failed loads are cached as empty too, so a missing picture is not loaded again; each picture
    // keeps the gUiScale of its first use.
    static std::map<std::string, std::optional<Raster>> pictures;
    auto it = pictures.find(name);
    if (it == pictures.end())
        it = pictures.emplace(name, LoadSvgPicture(name, gUiScale)).first;
    return it->second ? &*it->second : nullptr;
}

wxRect BannerRect(wxWindow* page)
{
    wxWindow* line = page ? page->FindWindow(kBannerLineId) : nullptr;
    // FindWindow matches the page itself when its id is 1008, and that match is not a line.
    if (!line || line == page)
        return {};
    // Example: if the line's bottom row is at y = 69, the banner spans rows 0..69, a height of 70.
    return wxRect(0, 0, page->GetClientSize().x, line->GetRect().GetBottom() + 1);
}

namespace {

void DrawPicture(wxDC& dc, const char* name, int x, int y)
{
    if (const Raster* picture = PagePicture(name))
        AlphaBlendDib(dc, x, y, 0, 0, *picture, 0, 0, picture->width, picture->height, 255);
}

} // namespace

bool PaintPageBackground(wxWindow* page, wxDC& dc)
{
    wxWindow* banner = page->FindWindow(kBannerLineId);
    wxWindow* welcome = page->FindWindow(kWelcomeLineId);
    if (banner == page)
        banner = nullptr;
    if (welcome == page)
        welcome = nullptr;
    const wxRect client(page->GetClientSize());
    const wxRect bannerRect = BannerRect(page);
    // The lines are hidden on every paint so they never show over the painted background.
    for (wxWindow* line : {banner, welcome})
        if (line && line->IsShown())
            line->Hide();

    wxRect rest = client;
    if (banner) {
        const ThemePalette& p = CurrentPalette();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ToColour(p.banner)));
        dc.DrawRectangle(bannerRect);
        const wxFont oldFont = dc.GetFont();
        const wxColour oldText = dc.GetTextForeground();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        wxRect text = bannerRect;
        text.x += ScaleForDpi(15);
        text.width -= ScaleForDpi(15);
        text.y += ScaleForDpi(5);
        text.height -= ScaleForDpi(5);
        if (gFontHeading.IsOk())
            dc.SetFont(gFontHeading);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(wxString::FromUTF8(gProductDisplayName), text.GetTopLeft());
        text.y += ScaleForDpi(28);
        if (gFontSubheading.IsOk())
            dc.SetFont(gFontSubheading);
        dc.SetTextForeground(wxColour(215, 215, 215));
        dc.DrawText(wxString::FromUTF8(gEditionLine), text.GetTopLeft());
        // The icon's left edge is 60 scaled pixels in from the banner's right edge.
        DrawPicture(dc, "ICON", bannerRect.GetRight() + 1 - ScaleForDpi(60),
                    bannerRect.y + ScaleForDpi(5));
        // The DC's font and text colour are restored for any caller that draws on it afterwards.
        dc.SetFont(oldFont);
        dc.SetTextForeground(oldText);
        // The rest starts one pixel above the bottom of the line, which the fill covers.
        const int restTop = bannerRect.GetBottom();
        rest = wxRect(client.x, restTop, client.width, client.GetBottom() + 1 - restTop);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(gBackgroundColour));
    dc.DrawRectangle(rest);
    if (welcome) {
        // The illustration sits 8 scaled pixels from the top left, and the logo picture 20 from
        // the left and 45 above the bottom.
        DrawPicture(dc, "ILLUSTRATION", client.x + ScaleForDpi(8), client.y + ScaleForDpi(8));
        DrawPicture(dc, "VELMORA", client.x + ScaleForDpi(20), client.GetBottom() + 1 - ScaleForDpi(45));
    }
    return true;
}

void UsePagePainting(wxWindow* window)
{
    // The paint style is needed for wxAutoBufferedPaintDC and stops the default erase from
    // flickering under the paint.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    window->Bind(wxEVT_PAINT, [window](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(window);
        PaintPageBackground(window, dc);
    });
}
