#pragma once
// The tab art of the program's notebooks: the toolkit's simple tab art in the theme's colours,
// with a border that starts below the tab strip.

#include <wx/aui/tabart.h>

class vmCustomTabArt : public wxAuiSimpleTabArt {
public:
    /// Colours of the current theme: strip and inactive tabs 230,230,230 (dark 40,40,40), active
    /// tab 250,250,250 (30,30,30), border lines 160,160,160 (100,100,100).
    vmCustomTabArt();
    ~vmCustomTabArt() override = default;

    wxAuiTabArt* Clone() override;
    /// Side columns in the strip colour down to ScaleByDpi(23) below the top, border lines from
    /// there down the sides and along the bottom.
    void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect) override;

    const wxColour& GetBorderColour() const { return m_borderColour; }

private:
    wxColour m_borderColour;
};
