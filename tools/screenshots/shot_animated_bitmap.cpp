// The busy indicator of the update check at two sizes.
#include "Screenshots.h"

#include "controls/AnimatedBitmap.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"

#include <wx/panel.h>
#include <wx/sizer.h>

// Both controls play the same strip; only their sizes differ, 84 by 84 and 32 by 32.
QUILLORA_SCREENSHOT(animated_bitmap, wxSize(200, 110)) {
    auto* panel = new wxPanel(host);
    panel->SetBackgroundColour(gColourFrame);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxString strip = LoadResourceText("busy_strip");
    row->Add(new wxAnimatedBitmapCtrl(panel, wxID_ANY, strip, wxPoint(10, 10), wxSize(84, 84)), 0, wxALL, 10);
    // The small control is centred vertically against the taller one, so both sit on one line in
    // the row.
    row->Add(new wxAnimatedBitmapCtrl(panel, wxID_ANY, strip, wxDefaultPosition, wxSize(32, 32)), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, 10);
    panel->SetSizer(row);
    return panel;
}
