/*
 * Customises the toolkit's dock art for the main window's panes. An overridden sash painter draws
 * one line on a filled background, and two set-up functions fix the metrics and caption font, then
 * the colours. The colours are read from the theme globals at the moment of the call, so
 * ApplyDockArtThemeColours reflects whatever the theme last set.
 */
#include "controls/DockArt.h"

#include "controls/ThemeColours.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"

#include <wx/dc.h>
#include <wx/window.h>

void VelmoraDockArtProvider::DrawSash(wxDC& dc, wxWindow*, int orientation, const wxRect& rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(gColourFrame));
    dc.DrawRectangle(rect);
    // One line in the middle, whatever the sash's width: the rest is grab area in the panels' colour.
    const int across = orientation == wxVERTICAL ? rect.width : rect.height;
    // Example: with kSashSize 7, across is 7 and the line sits at offset (7-1)/2 = 3, so columns
    // 0-2 and 4-6 stay gColourFrame. Below 3 pixels there is no middle to mark.
    if (across < 3) return;
    wxRect line = rect;
    if (orientation == wxVERTICAL) {
        line.x += (across - 1) / 2;
        line.width = 1;
    } else {
        line.y += (across - 1) / 2;
        line.height = 1;
    }
    dc.SetBrush(wxBrush(gColourBorder));
    dc.DrawRectangle(line);
}

void ConfigureDockArt(wxAuiDockArt& art, const wxWindow* window) {
    art.SetMetric(wxAUI_DOCKART_CAPTION_SIZE, ScaleByDpi(28));
    // The font is a copy, so changing its face, size and weight leaves the window's own font
    // alone.
    wxFont font = window ? window->GetFont() : *wxNORMAL_FONT;
    SetUiFontFace(font);
    // A pixel height fixes the caption text at 18 scaled pixels whatever the point size of the
    // source font.
    font.SetPixelSize(wxSize(0, ScaleByDpi(18)));
    font.SetNumericWeight(300);
    art.SetFont(wxAUI_DOCKART_CAPTION_FONT, font);
    art.SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
    art.SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
    art.SetMetric(wxAUI_DOCKART_SASH_SIZE, kSashSize);
}

void ApplyDockArtThemeColours(wxAuiDockArt& art, int mode) {
    // Mode 2 is the dark theme; any other value gets the white border.
    art.SetColour(wxAUI_DOCKART_BORDER_COLOUR, mode == 2 ? wxColour(20, 20, 20) : wxColour(255, 255, 255));
    art.SetColour(wxAUI_DOCKART_SASH_COLOUR, gColourBorder);
    art.SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, gColourBackground);
    art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, gColourAccent);
}
