#include "controls/DialogEnds.h"

#include <wx/dialog.h>
#include <wx/event.h>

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
