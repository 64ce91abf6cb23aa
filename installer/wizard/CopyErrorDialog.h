#pragma once
// The file-copy error dialog: a file of the installation cannot be written. Its name and folder are
// the values of the copy-file macros. Ends with 4 (Retry), 2 (Abort), 5 (Ignore), 6 (Ignore All).

#include <wx/dialog.h>

class CopyErrorDialog : public wxDialog {
public:
    explicit CopyErrorDialog(wxWindow* parent);
};
