// The message box in its main forms.
#include "Screenshots.h"

#include "controls/MessageBox.h"

#include <wx/intl.h>

QUILLORA_SCREENSHOT(message_box_info, wxDefaultSize) {
    return new vmMessageBoxDialog("The icon files were written.", "", "", wxOK, host);
}

QUILLORA_SCREENSHOT(message_box_question, wxDefaultSize) {
    return new vmMessageBoxDialog("Do you want to save the changes to \"Collection 1\"?",
                                  "", "Save changes", wxYES | wxNO | wxCANCEL | wxICON_QUESTION, host);
}

QUILLORA_SCREENSHOT(message_box_warning, wxDefaultSize) {
    return new vmMessageBoxDialog("Inkscape was not found.\nPDF, PS and EPS files need it.", "Generation", "",
                                  wxOK | wxCANCEL | wxICON_WARNING | kMessageBoxDontShowAgain, host);
}

QUILLORA_SCREENSHOT(message_box_error, wxDefaultSize) {
    return new vmMessageBoxDialog("The collection file cannot be read.", "", "Open failed",
                                  kMessageBoxClose | wxICON_ERROR, host);
}

QUILLORA_SCREENSHOT(message_box_success, wxDefaultSize) {
    return new vmMessageBoxDialog("All 24 icon sets are up to date.", "", "", wxOK | kMessageBoxSuccessIcon, host);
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
