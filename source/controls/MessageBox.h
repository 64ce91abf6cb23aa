#pragma once
// The program's own message box, the only one it shows: a picture, an optional heading, the
// message, an optional "don't show again" check box and a right-aligned row of buttons.

#include <wx/dialog.h>
#include <wx/string.h>

class wxCheckBox;
class wxKeyEvent;
class wxCommandEvent;
class wxWindow;

/// Extra style bits beside the toolkit's message-box flags (wxYES 2, wxOK 4, wxNO 8, wxCANCEL 16,
/// wxICON_WARNING 0x100, wxICON_ERROR 0x200, wxICON_QUESTION 0x400).
constexpr long kMessageBoxClose = 0x40;
constexpr long kMessageBoxDontShowAgain = 0x100000;
constexpr long kMessageBoxSuccessIcon = 0x200000;

/// Result codes of the message box.
enum MessageBoxResult { kMessageBoxYes = 2, kMessageBoxOk = 4, kMessageBoxNo = 8, kMessageBoxCancel = 16 };

/// Window ids of the buttons.
enum MessageBoxButtonId {
    kMessageBoxOkId = 5100,
    kMessageBoxCancelId = 5101,
    kMessageBoxYesId = 5103,
    kMessageBoxNoId = 5104,
    kMessageBoxCloseId = 5001,
    kMessageBoxCheckId = 1000,
};

/// Shows the message box modally (centred on the display of its parent; the main window is the
/// parent when none is given) and returns the code of the button that closed it: 2 Yes, 4 OK or
/// Close, 8 No, 16 Cancel. With a flag pointer, the state of the don't-show-again check box is
/// stored there (false when the box has none). An empty caption gives the product name.
int ShowMessageBox(wxString message, long style, wxString heading, wxString caption, wxWindow* parent = nullptr,
                   bool* dontShowAgain = nullptr);

/// The dialog behind ShowMessageBox. Buttons and the Y and N keys end it with their result code;
/// Escape and the close box act as the Escape button (the affirmative one when there is none).
class vmMessageBoxDialog : public wxDialog {
public:
    vmMessageBoxDialog(wxString message, wxString caption, wxString heading, long style, wxWindow* parent);

    /// The check box state recorded when a button closed the dialog (false without a check box).
    bool GetDontShowAgain() const { return m_dontShowAgain; }
    /// The message and heading shown.
    const wxString& GetMessageText() const { return m_message; }
    const wxString& GetHeadingText() const { return m_heading; }
    /// The picture resource chosen for the style ("warning", "button_cancel", ...).
    static wxString PictureName(long style);

private:
    void OnButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    /// Records the check box and ends the dialog with the code (modal or not).
    void Finish(int code);

    wxString m_message;
    wxString m_heading;
    long m_style;
    wxCheckBox* m_check = nullptr;
    bool m_dontShowAgain = false;

    wxDECLARE_EVENT_TABLE();
};
