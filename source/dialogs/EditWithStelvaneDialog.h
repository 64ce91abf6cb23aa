#pragma once
// The recommendation of the maker's icon editor, shown when the user asks to edit with it and it
// is not installed. Ends with 1000 after "Download Velmora Stelvane..." (the caller opens the
// product page) and with 5100 after "Close", Escape or the close box.

#include <wx/dialog.h>

/// The end code of the download button.
constexpr int kEditWithDownloadCode = 1000;

class vmEditWithStelvaneDialog : public wxDialog {
public:
    explicit vmEditWithStelvaneDialog(wxWindow* parent);
};
