/*
 * Builds and shows the program's message box. The dialog has a picture chosen from the icon flags,
 * an optional heading, the message wrapped to the screen width, an optional check box and buttons
 * chosen from the style bits. Each button and the Y and N keys end the dialog through Finish,
 * which reads the check box first so its value is still available after the modal loop.
 * ShowMessageBox picks the parent, centres the fitted dialog on that parent's screen and returns
 * the code from the modal run.
 */
#include "controls/MessageBox.h"

#include "controls/DialogEnds.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"
#include "utilities/TextUtils.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

const wxString kProductName = "Velmora Quillora";

/// The heading font, made once for every message box.
const wxFont& HeadingFont(const wxWindow* dialog) {
    // Built from the first dialog's font on first use and kept for the program's lifetime; later
    // boxes reuse it unchanged.
    static wxFont font;
    if (!font.IsOk()) {
        font = dialog->GetFont();
        SetUiFontFace(font);
        font.SetPixelSize(wxSize(0, ScaleByDpi(23)));
        font.SetNumericWeight(300);
    }
    return font;
}

struct ButtonSpec {
    long bit;
    int id;
    const char* label;
    bool focus;        ///< takes the keyboard focus
    bool affirmative;  ///< becomes the affirmative button
    bool escape;       ///< answers Escape
};

// In creation order; when several buttons claim a role the later one keeps it.
const ButtonSpec kButtons[] = {
    {wxOK, kMessageBoxOkId, wxTRANSLATE("OK"), true, true, true},
    {wxYES, kMessageBoxYesId, wxTRANSLATE("Yes"), true, true, false},
    {wxNO, kMessageBoxNoId, wxTRANSLATE("No"), false, false, true},
    {wxCANCEL, kMessageBoxCancelId, wxTRANSLATE("Cancel"), false, false, true},
    {kMessageBoxClose, kMessageBoxCloseId, wxTRANSLATE("Close"), true, true, true},
};

}  // namespace

wxBEGIN_EVENT_TABLE(vmMessageBoxDialog, wxDialog)
    EVT_BUTTON(kMessageBoxOkId, vmMessageBoxDialog::OnButton)
    EVT_BUTTON(kMessageBoxCancelId, vmMessageBoxDialog::OnButton)
    EVT_BUTTON(kMessageBoxYesId, vmMessageBoxDialog::OnButton)
    EVT_BUTTON(kMessageBoxNoId, vmMessageBoxDialog::OnButton)
    EVT_BUTTON(kMessageBoxCloseId, vmMessageBoxDialog::OnButton)
    EVT_CHAR_HOOK(vmMessageBoxDialog::OnCharHook)
wxEND_EVENT_TABLE()

wxString vmMessageBoxDialog::PictureName(long style) {
    // The order of the tests sets priority: warning over error, question, then success. With none
    // of these flags, the box shows the info picture.
    if (style & wxICON_WARNING) return "warning";
    if (style & wxICON_ERROR) return "button_cancel";
    if (style & wxICON_QUESTION) return "button_question";
    if (style & kMessageBoxSuccessIcon) return "button_ok";
    return "button_info";
}

vmMessageBoxDialog::vmMessageBoxDialog(wxString message, wxString caption, wxString heading, long style,
                                       wxWindow* parent)
    : wxDialog(parent, wxID_ANY, caption.empty() ? kProductName : caption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_message(message), m_heading(heading), m_style(style) {
    const bool hasHeading = !m_heading.empty();

    auto* left = new wxBoxSizer(wxVERTICAL);
    // With a heading, the picture moves down 5 scaled pixels to line up with the taller heading
    // row.
    if (hasHeading) left->AddSpacer(ScaleByDpi(5));
    left->AddSpacer(ScaleByDpi(15));
    auto* picture = new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmapBundle(PictureName(style), 56),
                                       wxDefaultPosition, wxSize(ScaleByDpi(56), ScaleByDpi(56)));
    left->Add(picture, 0, wxLEFT | wxRIGHT, ScaleByDpi(20));

    auto* right = new wxBoxSizer(wxVERTICAL);
    // The minimum of 360 by 100 keeps a box with a short message at an ordinary size.
    right->SetMinSize(wxSize(ScaleByDpi(360), ScaleByDpi(100)));
    if (hasHeading) {
        right->AddSpacer(ScaleByDpi(15));
        auto* title = new wxStaticText(this, wxID_ANY, wxEmptyString);
        title->SetFont(HeadingFont(this));
        title->SetForegroundColour(gColourAccent);
        title->SetLabelText(m_heading);
        right->Add(title, 0, wxRIGHT, ScaleByDpi(20));
    } else {
        right->AddSpacer(ScaleByDpi(12));
    }

    auto* text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    text->SetLabelText(m_message);  // shown as written: "&" is not a mnemonic here
    // Lines longer than the screen is wide flow onto further lines here, where the box's size is
    // still to be found: a box wider than the screen would be narrowed by the window manager and
    // its text wrapped there, past the box's end.
    const int textRoom = DialogWidthRoom(parent) - ScaleByDpi(56 + 2 * 20 + 20 + 2 * 8 + 4);
    // However narrow the screen, text is never wrapped narrower than 200 scaled pixels.
    if (text->GetBestSize().x > textRoom) text->Wrap(std::max(textRoom, ScaleByDpi(200)));
    int t = text->GetBestSize().y;
    if (style & kMessageBoxDontShowAgain) t += ScaleByDpi(30);
    // Without a heading, the text block, check box included through its 30 added pixels, is
    // centred against a 54-pixel band. Example: t = 17 gives (54 - 17) / 2 = 18. Tall text gets
    // the floor of 5.
    const int z = hasHeading ? ScaleByDpi(5) : std::max(ScaleByDpi(5), (ScaleByDpi(54) - t) / 2);
    right->AddSpacer(z);
    right->Add(text, 0, wxRIGHT, ScaleByDpi(20));
    right->AddSpacer(ScaleByDpi(15));
    if (style & kMessageBoxDontShowAgain) {
        m_check = new wxCheckBox(this, kMessageBoxCheckId, wxGetTranslation("&Don't show this message again"));
        right->Add(m_check, 0, wxRIGHT, ScaleByDpi(20));
        right->AddSpacer(ScaleByDpi(10));
    } else {
        right->AddSpacer(ScaleByDpi(5));
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    // OK is the default affirmative id; any later affirmative button in the style replaces it.
    SetAffirmativeId(kMessageBoxOkId);
    int escapeId = wxID_NONE;
    wxButton* focus = nullptr;
    // Example: wxYES | wxNO | wxCANCEL creates Yes, No and Cancel. Yes takes the focus and the
    // affirmative role, and Cancel, being later than No, answers Escape.
    for (const ButtonSpec& kind : kButtons) {
        if (!(style & kind.bit)) continue;
        auto* button = new wxButton(this, kind.id, PadWithSpaces(wxGetTranslation(kind.label), 3));
        row->Add(button, 0, wxALL, ScaleByDpi(10));
        if (kind.focus) focus = button;
        if (kind.affirmative) SetAffirmativeId(kind.id);
        if (kind.escape) escapeId = kind.id;
    }
    // Without an Escape button, Escape and the close box answer as the affirmative button.
    SetEscapeId(escapeId != wxID_NONE ? escapeId : GetAffirmativeId());
    right->Add(row, 0, wxEXPAND | wxALL, ScaleByDpi(8));

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxEXPAND | wxALL, 1);
    columns->Add(right, 0, wxEXPAND | wxALL, 1);
    // The dialog is sized to the sizer's minimum, which is what ShowMessageBox later centres.
    SetSizerAndFit(columns);
    // Focus is set after layout, once all the buttons exist.
    if (focus) focus->SetFocus();

    if (style & (wxICON_WARNING | wxICON_ERROR)) wxBell();
}

void vmMessageBoxDialog::Finish(int code) {
    // The check box is read before the dialog ends. Without one, m_check is null and
    // m_dontShowAgain keeps its initial value.
    if (m_check) m_dontShowAgain = m_check->GetValue();
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);  // shown modeless or answered by a test hook
}

void vmMessageBoxDialog::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kMessageBoxOkId: Finish(kMessageBoxOk); break;
        case kMessageBoxCancelId: Finish(kMessageBoxCancel); break;
        case kMessageBoxYesId: Finish(kMessageBoxYes); break;
        case kMessageBoxNoId: Finish(kMessageBoxNo); break;
        // Close ends with the same code as OK.
        case kMessageBoxCloseId: Finish(kMessageBoxOk); break;
        default: event.Skip();
    }
}

void vmMessageBoxDialog::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Letter key codes in this key-down hook are upper case, so y and Y both answer. They answer
    // only when the matching button exists; other keys go on to the dialog's default Escape and
    // Enter handling.
    if (key == 'Y' && (m_style & wxYES)) {
        Finish(kMessageBoxYes);
        return;
    }
    if (key == 'N' && (m_style & wxNO)) {
        Finish(kMessageBoxNo);
        return;
    }
    event.Skip();
}

int ShowMessageBox(wxString message, long style, wxString heading, wxString caption, wxWindow* parent,
                   bool* dontShowAgain) {
    // A null parent falls back to gMainWindow. If that is also null, display 0 is used.
    if (!parent) parent = gMainWindow;
    vmMessageBoxDialog dialog(message, caption, heading, style, parent);
    const int display = parent ? wxDisplay::GetFromWindow(parent) : 0;
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    const wxSize size = dialog.GetSize();
    // Centres the dialog on the work area and clamps it so it never starts above or left of the
    // area. Example: a 1920x1040 area at 0,0 with a 500x200 dialog puts it at 710,420.
    dialog.Move(area.x + std::max(0, (area.width - size.x) / 2), area.y + std::max(0, (area.height - size.y) / 2));
    const int code = dialog.ShowModal();
    // The dialog is still alive on the stack here, so the value Finish saved can be read after
    // ShowModal returns.
    if (dontShowAgain) *dontShowAgain = dialog.GetDontShowAgain();
    return code;
}
