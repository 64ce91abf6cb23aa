// The flat and round buttons: label only, image and label, image only, the focused (hover) look,
// and the arrow buttons of the generation panel.
#include "Screenshots.h"

#include "controls/FlatButtons.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"

#include <wx/panel.h>
#include <wx/sizer.h>

QUILLORA_SCREENSHOT(flat_buttons, wxSize(560, 150)) {
    auto* panel = new wxPanel(host);
    panel->SetBackgroundColour(gColourFrame);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // The helper adds each button to the top row only. An empty picture name gives a button with
    // its label alone.
    auto add = [&](const wxString& label, const wxString& picture, wxSize size) {
        auto* b = new vmBitmapButton(panel, wxID_ANY, label, wxDefaultPosition, size);
        b->SetBackgroundFill(gColourFrame);
        b->SetButtonBitmapResource(picture);
        top->Add(b, 0, wxALL, 8);
        return b;
    };
    add("Properties", "", wxSize(120, 29));
    add("Add To Collection", "add_to_collection", wxSize(190, 29));
    // With an empty label, this button shows only its image.
    add("", "create_icons", wxSize(44, 29));
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* focused = new vmBitmapButton(panel, wxID_ANY, "Create Icons...", wxDefaultPosition, wxSize(160, 29));
    focused->SetBackgroundFill(gColourFrame);
    focused->SetButtonBitmapResource("create_icons");
    bottom->Add(focused, 0, wxALL, 8);
    // This button has its own pair of fill colours instead of the theme's, and no image.
    auto* green = new vmBitmapButton(panel, wxID_ANY, "Download", wxDefaultPosition, wxSize(120, 29));
    green->SetBackgroundFill(gColourFrame);
    green->SetColours(wxColour(46, 158, 91), wxColour(38, 132, 76));
    bottom->Add(green, 0, wxALL, 8);
    // The round buttons are given a loaded bitmap rather than a resource name.
    for (const char* arrow : {"arrow_left", "arrow_right"}) {
        auto* c = new vmCircleButton(panel, wxID_ANY, wxDefaultPosition, wxSize(32, 32));
        c->SetBackgroundFill(gColourFrame);
        c->SetButtonBitmap(LoadResourceBitmap(arrow));
        bottom->Add(c, 0, wxALL, 6);
    }
    rows->Add(top);
    rows->Add(bottom);
    panel->SetSizer(rows);
    // Focus is set through CallAfter, after the panel is built and handed back, so the focused
    // button is drawn with its hover look in the picture.
    focused->CallAfter([focused] { focused->SetFocus(); });
    return panel;
}
