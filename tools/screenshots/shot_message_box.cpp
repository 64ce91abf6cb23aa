// The message box in its main forms.
#include "Screenshots.h"

#include "controls/MessageBox.h"

#include <wx/intl.h>

// Each form with texts the program shows in it, in the interface language.
QUILLORA_SCREENSHOT(message_box_info, wxDefaultSize) {
    return new vmMessageBoxDialog(wxGetTranslation("This custom image size already exists."), "", "", wxOK, host);
}

QUILLORA_SCREENSHOT(message_box_question, wxDefaultSize) {
    return new vmMessageBoxDialog(
        wxString::Format(wxGetTranslation("Do you want to save the changes to \"%s\"?"),
                         wxString::Format(wxGetTranslation("Collection %d"), 1)), "", "",
        wxYES | wxNO | wxCANCEL | wxICON_QUESTION, host);
}

// With a heading, as before a run whose formats need a missing program.
QUILLORA_SCREENSHOT(message_box_warning, wxDefaultSize) {
    const wxString message =
        wxGetTranslation("Inkscape must be installed on your computer to generate PS, EPS and PDF icons") + "\n(" +
        wxGetTranslation("free download from ") + "https://inkscape.org" +
        wxGetTranslation("). These formats won't be generated.") + "\n\n" +
        wxGetTranslation("Continue with the other selected formats?");
    return new vmMessageBoxDialog(message, "", wxGetTranslation("Inkscape not found"),
                                  wxOK | wxCANCEL | wxICON_WARNING | kMessageBoxDontShowAgain, host);
}

QUILLORA_SCREENSHOT(message_box_error, wxDefaultSize) {
    return new vmMessageBoxDialog(
        wxString::Format(wxGetTranslation("Cannot create file \"%s\"."),
                         "/home/user/Icons/" + wxString::Format(wxGetTranslation("Collection %d"), 1) + ".vmicp"), "",
        "", kMessageBoxClose | wxICON_ERROR, host);
}

QUILLORA_SCREENSHOT(message_box_success, wxDefaultSize) {
    return new vmMessageBoxDialog(wxGetTranslation("Quillora and all icon sets are up to date. "), "", "",
                                  wxOK | kMessageBoxSuccessIcon, host);
}

// The update check's error in the interface language: two paragraphs, the first long enough to
// wrap on a small screen.
QUILLORA_SCREENSHOT(message_box_update_error, wxDefaultSize) {
    return new vmMessageBoxDialog(
        wxGetTranslation("Can't access application information file on server. Please check your Internet connection "
                         "and try again.\nIf you access Internet via a Proxy server, please check settings in the "
                         "Preferences window (press F2)."),
        "", "", wxOK | wxICON_ERROR, host);
}
