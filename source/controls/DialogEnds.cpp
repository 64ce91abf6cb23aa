#include "controls/DialogEnds.h"

#include "utilities/Dpi.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

void EndWith(wxCommandEvent& event, int code) {
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!window) return;
    auto* dialog = wxDynamicCast(wxGetTopLevelParent(window), wxDialog);
    if (dialog && dialog->IsModal()) dialog->EndModal(code);
}

}  // namespace

void EndDialogWithOk(wxCommandEvent& event) { EndWith(event, kDialogEndOk); }
void EndDialogWithCancel(wxCommandEvent& event) { EndWith(event, kDialogEndCancel); }

namespace {

/// Makes the control's minimum size at least its best size; true when it grew.
bool GrowToWholeText(wxWindow* control) {
    const wxSize fixed = control->GetMinSize();
    control->InvalidateBestSize();
    const wxSize best = control->GetBestSize();
    // A side left to the toolkit (no fixed size) follows the best size already.
    const wxSize whole(fixed.x == wxDefaultCoord ? fixed.x : std::max(fixed.x, best.x),
                       fixed.y == wxDefaultCoord ? fixed.y : std::max(fixed.y, best.y));
    if (whole == fixed) return false;
    control->SetMinSize(whole);
    wxSize size = control->GetSize();
    size.IncTo(best);
    control->SetSize(size);
    return true;
}

}  // namespace

void KeepWholeTextOf(wxWindow* control) {
    GrowToWholeText(control);
    // GTK measures a control again once it is realized, as its page is first shown (a button's
    // frame then counts): the control grows again if its text needs more, and the nearest sizer
    // above it lays its items out anew.
    control->Bind(wxEVT_CREATE, [control](wxWindowCreateEvent& event) {
        event.Skip();
        if (event.GetWindow() != control || !GrowToWholeText(control)) return;
        control->CallAfter([control] {
            for (wxWindow* window = control->GetParent(); window; window = window->GetParent())
                if (window->GetSizer()) {
                    window->Layout();
                    break;
                }
        });
    });
}

void LabelStandardButtons(wxWindow* window) {
    if (!window) return;
    const struct {
        int id;
        const char* label;
    } buttons[] = {{wxID_OK, wxTRANSLATE("OK")}, {wxID_CANCEL, wxTRANSLATE("Cancel")}};
    for (const auto& button : buttons)
        if (auto* control = wxDynamicCast(window->FindWindow(button.id), wxButton))
            control->SetLabel(wxGetTranslation(button.label));
}

int DialogWidthRoom(const wxWindow* window) {
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxDisplay display(index == wxNOT_FOUND ? 0u : unsigned(index));
    return display.GetClientArea().width - ScaleByDpi(16);
}

int DialogHeightRoom(const wxWindow* window) {
    const int index = wxDisplay::GetFromWindow(window);
    const wxDisplay display(index == wxNOT_FOUND ? 0u : unsigned(index));
    return display.GetClientArea().height - ScaleByDpi(40);
}
