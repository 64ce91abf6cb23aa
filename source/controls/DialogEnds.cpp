/*
 * Helpers for the program's own dialogs. Two button handlers end the modal loop of the dialog that
 * owns the clicked control, with kDialogEndOk or kDialogEndCancel. The rest widen a control whose
 * text outgrows its fixed size, give the stock OK and Cancel buttons translated labels, and
 * measure the usable width and height of the screen a window is on.
 */
#include "controls/DialogEnds.h"

#include "utilities/Dpi.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

// Walks from the event's source up to its top-level window. Nothing happens when the source is not
// a window, the top level is not a wxDialog, or the dialog is not modal, so these handlers do
// nothing on a modeless dialog.
void EndWith(wxCommandEvent& event, int code) {
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window) return;
    auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(window));
    if (dialog && dialog->IsModal()) dialog->EndModal(code);
}

}  // namespace

void EndDialogWithOk(wxCommandEvent& event) { EndWith(event, kDialogEndOk); }
void EndDialogWithCancel(wxCommandEvent& event) { EndWith(event, kDialogEndCancel); }

void KeepWholeTextOf(wxWindow* control) {
    const wxSize fixed = control->GetMinSize();
    const wxSize best = control->GetBestSize();
    // A side left to the toolkit (no fixed size) follows the best size already: fixing it here
    // would keep a size measured before the control is realized (a button's frame counts then).
    const wxSize whole(fixed.x == wxDefaultCoord ? fixed.x : std::max(fixed.x, best.x),
                       fixed.y == wxDefaultCoord ? fixed.y : std::max(fixed.y, best.y));
    // Returns without resizing when neither side grew. Example: fixed 80x-1 with best 60x30 gives
    // whole 80x-1, which equals fixed.
    if (whole == fixed) return;
    control->SetMinSize(whole);
    control->SetSize(whole);
}

void LabelStandardButtons(wxWindow* window) {
    if (!window) return;
    const struct {
        int id;
        const char* label;
    } buttons[] = {{wxID_OK, wxTRANSLATE("OK")}, {wxID_CANCEL, wxTRANSLATE("Cancel")}};
    for (const auto& button : buttons)
        if (auto* control = dynamic_cast<wxButton*>(window->FindWindow(button.id)))
            control->SetLabel(wxGetTranslation(button.label));
}

int DialogWidthRoom(const wxWindow* window) {
    // A null window, or one on no display, falls back to display 0; 16 scaled pixels are kept back
    // for the frame.
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxDisplay display(index == wxNOT_FOUND ? 0u : unsigned(index));
    return display.GetClientArea().width - ScaleByDpi(16);
}

int DialogHeightRoom(const wxWindow* window) {
    const int index = wxDisplay::GetFromWindow(window);
    const wxDisplay display(index == wxNOT_FOUND ? 0u : unsigned(index));
    return display.GetClientArea().height - ScaleByDpi(40);
}
