// The themed spin and text controls as the property sheets and the export dialog use them.
#include "Screenshots.h"

#include "controls/InputWrappers.h"
#include "controls/ThemeColours.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Builds a 380 by 130 panel; the frame and text colours are set by hand, so the labels and inputs
// sit on the themed background rather than the default one.
QUILLORA_SCREENSHOT(input_wrappers, wxSize(380, 130)) {
    auto* panel = new wxPanel(host);
    panel->SetBackgroundColour(gColourFrame);
    // Two columns, with 10 pixels between rows and 12 between columns; each label must be added
    // just before its control, or the pairs shift across rows.
    auto* grid = new wxFlexGridSizer(2, 10, 12);
    auto label = [&](const char* text) {
        auto* t = new wxStaticText(panel, wxID_ANY, text);
        t->SetForegroundColour(gColourText);
        grid->Add(t, 0, wxALIGN_CENTER_VERTICAL);
    };
    label("Line stroke:");
    auto* spin = new wxVmSpinCtrlDouble(panel, wxID_ANY, "", wxDefaultPosition, wxSize(150, -1), wxSP_ARROW_KEYS, 0.5,
                                        4, 1.5, 0.25);
    // Two digits after the point, so a quarter value such as 1.25 is shown whole.
    spin->SetDigits(2);
    grid->Add(spin);
    label("File name:");
    grid->Add(new wxVmTextCtrl(panel, wxID_ANY, "add-circle-outline", wxDefaultPosition, wxSize(220, 28)));
    label("Search:");
    // Left empty to show the control with no text.
    grid->Add(new wxVmTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(220, 28)));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // A 14-pixel border on every side keeps the grid off the panel's edges.
    outer->Add(grid, 0, wxALL, 14);
    panel->SetSizer(outer);
    return panel;
}
