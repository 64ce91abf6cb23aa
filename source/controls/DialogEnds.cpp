#include "controls/DialogEnds.h"

#include "utilities/Dpi.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/intl.h>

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

int DialogHeightRoom(const wxWindow* window) {
    const int index = wxDisplay::GetFromWindow(window);
    const wxDisplay display(index == wxNOT_FOUND ? 0u : unsigned(index));
    return display.GetClientArea().height - ScaleByDpi(40);
}
