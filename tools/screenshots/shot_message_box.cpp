// The message box in its main forms.
#include "Screenshots.h"

#include "controls/MessageBox.h"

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
