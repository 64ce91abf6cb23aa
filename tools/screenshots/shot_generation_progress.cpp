// The progress dialog of a generation run while Inkscape converts a step's files: made as the
// run makes it, then showing the step with how far the outside program's runs are.
#include "Screenshots.h"

#include <wx/intl.h>
#include <wx/progdlg.h>

QUILLORA_SCREENSHOT(generation_progress, wxDefaultSize) {
    const wxString base = wxGetTranslation("Icon Generation In Progress, Please Wait...\n");
    auto* dialog = new wxProgressDialog(wxGetTranslation("Icon generation"), base + wxGetTranslation("Inititalizing..."),
                                        1000, host,
                                        wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME |
                                            wxPD_REMAINING_TIME | wxPD_SMOOTH);
    dialog->Update(420, base + wxGetTranslation("PDF Icons...") + " " +
                            wxString::Format(wxGetTranslation("(%s: %zu of %zu runs ended)"), "Inkscape", size_t(3),
                                             size_t(8)));
    return dialog;
}
