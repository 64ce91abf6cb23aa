#pragma once
// The shared end handlers of the program's own dialogs: they end the modal loop of the dialog that
// received the button event with the message-box codes 4 (OK) and 16 (Cancel); and the room a
// dialog has on a low screen.

class wxCommandEvent;
class wxWindow;

/// End codes of the program's own dialogs and sheets (the values of the message-box flags).
constexpr int kDialogEndOk = 4;
constexpr int kDialogEndCancel = 16;

void EndDialogWithOk(wxCommandEvent& event);
void EndDialogWithCancel(wxCommandEvent& event);

/// Gives the window's OK and Cancel buttons (made by the toolkit with its stock labels) the
/// program's translated labels. GTK's stock labels follow the system's locale, not the language
/// chosen for the program, so a German interface would otherwise keep "Cancel".
void LabelStandardButtons(wxWindow* window);

/// Lets a control made at a fixed size (a label, a button) grow to its best size where its text
/// needs more room than that size gives, as a longer translation does; returns the control.
void KeepWholeTextOf(wxWindow* control);
template <class Control>
Control* KeepWholeText(Control* control) {
    KeepWholeTextOf(control);
    return control;
}

/// The height a dialog may take on the window's screen: the work area less what the window
/// manager's title bar and frame take (about 40 pixels at 96 dpi).
int DialogHeightRoom(const wxWindow* window);
/// The width a dialog may take there: the work area less the window manager's frame.
int DialogWidthRoom(const wxWindow* window);
