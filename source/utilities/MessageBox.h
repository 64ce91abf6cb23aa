#pragma once
// The program's own message box, the only one it shows (implemented with the UI kit).

#include <wx/string.h>

class wxWindow;

/// Extra style bits beside the toolkit's message-box flags (wxYES 2, wxOK 4, wxNO 8, wxCANCEL 16,
/// wxICON_WARNING 0x100, wxICON_ERROR 0x200, wxICON_QUESTION 0x400, Close 0x40).
constexpr long kMessageBoxSuccessIcon = 0x200000;
constexpr long kMessageBoxDontShowAgain = 0x100000;

/// Shows the message box modally (centred on the screen; the main window is the parent when none
/// is given) and returns the code of the button that closed it: 2 Yes, 4 OK or Close, 8 No,
/// 16 Cancel. With a flag pointer, the state of the don't-show-again check box is stored there.
int ShowMessageBox(const wxString& message, long style, const wxString& heading, const wxString& caption,
                   wxWindow* parent = nullptr, bool* dontShowAgain = nullptr);
