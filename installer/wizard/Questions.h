#pragma once
// The wizard's short questions and messages. They are the toolkit's own dialogs in the wizard's
// colours, not the desktop's: the signal watch ends them like any other dialog, and Escape or the
// window's close box give the careful answer.

#include <wx/string.h>

class wxWindow;

/// Asks a Yes/No question (caption: the installer's title, buttons in the interface language); true
/// only for Yes. Escape and closing the window answer No. `icon` is wxICON_QUESTION or wxICON_WARNING.
bool AskYesNo(wxWindow* parent, const wxString& text, long icon);
/// Shows a message with an OK button (caption: the installer's title, the button in the interface
/// language).
void ShowMessage(wxWindow* parent, const wxString& text, long icon);
