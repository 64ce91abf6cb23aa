// The switches of the icon panel, on and off, on the panel colour.
#include "Screenshots.h"

#include "controls/CaptionFonts.h"
#include "controls/ThemeColours.h"
#include "controls/ToggleButton.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"

#include <wx/panel.h>
#include <wx/sizer.h>

// Three switches in one row on a 460 by 60 panel, two on and one off.
QUILLORA_SCREENSHOT(toggle_switch, wxSize(460, 60)) {
    auto* panel = new wxPanel(host);
    panel->SetBackgroundColour(gColourFrame);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        const char* label;
        bool on;
    } switches[] = {{"Dark Mode Icons", true}, {"Filled", false}, {"Background", true}};
    for (const auto& s : switches) {
        // 42 DPI-scaled pixels plus the label's width in the medium caption font; at unit scale, a
        // 90-pixel label gives a switch 132 pixels wide.
        const int width = ScaleByDpi(42) + GetTextWidth(s.label, panel, GetMediumCaptionFont());
        auto* t = new vmToggleButton(panel, wxID_ANY, s.label, wxDefaultPosition, wxSize(width, ScaleByDpi(29)));
        // The state is written to the member directly rather than through a click.
        t->m_state = s.on;
        // Given the panel's colour, so the area around the switch matches it.
        t->SetBackgroundColour(gColourFrame);
        row->Add(t, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    }
    panel->SetSizer(row);
    return panel;
}
