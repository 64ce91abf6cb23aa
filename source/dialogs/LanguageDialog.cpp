/*
 * Shows a picture beside a framed list of language names filled by GetAvailableLanguages, with the
 * current gApplicationLanguage preselected. The names and m_codes are parallel, so a list index
 * picks its code. Every confirming path (OK, double click, Return) goes through Confirm, which
 * records the code and ends with 4. Cancel, Escape and the close box all end with 16 through
 * Finish.
 */
#include "LanguageDialog.h"

#include "controls/Resources.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"
#include "utilities/TextUtils.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {
// The list's id, needed only to bind the double click to OnOK.
constexpr int kListId = 1001;
}

vmSelectLanguageDialog::vmSelectLanguageDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Application Language"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    const int pictureSize = ScaleByDpi(72);
    left->Add(new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmapBundle("language_icon", 72), wxDefaultPosition,
                                 wxSize(pictureSize, pictureSize)),
              0, wxLEFT | wxRIGHT | wxTOP, ScaleByDpi(20));

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->SetMinSize(wxSize(ScaleByDpi(300), ScaleByDpi(120)));
    right->AddSpacer(ScaleByDpi(15));
    right->Add(new wxStaticText(this, wxID_ANY, _("Please select the application language:")));
    right->AddSpacer(ScaleByDpi(10));
    right->AddSpacer(ScaleByDpi(5));
    // The list itself has no border; the simply bordered panel around it draws the frame, with 5
    // pixels of padding inside.
    auto* frame = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxSIMPLE_BORDER);
    m_list = new wxListBox(frame, kListId, wxDefaultPosition, wxSize(ScaleByDpi(270), ScaleByDpi(100)), 0, nullptr,
                           wxLB_SINGLE | wxBORDER_NONE);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    frame->SetSizer(frameSizer);
    right->Add(frame);
    right->AddSpacer(ScaleByDpi(10));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddSpacer(ScaleByDpi(90));
    buttons->Add(new wxButton(this, wxID_OK, PadWithSpaces(_("OK"), 3)), 0, wxALL, ScaleByDpi(5));
    buttons->AddSpacer(ScaleByDpi(10));
    buttons->Add(new wxButton(this, wxID_CANCEL, PadWithSpaces(_("Cancel"), 3)), 0, wxALL, ScaleByDpi(5));
    buttons->AddSpacer(ScaleByDpi(10));
    right->Add(buttons, 0, wxEXPAND | wxALL, ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(5));

    std::vector<wxString> names;
    GetAvailableLanguages(names, m_codes);
    for (const wxString& name : names) m_list->Append(name);
    // When no code equals gApplicationLanguage nothing is selected, and confirming then leaves the
    // chosen code at 0.
    for (size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == gApplicationLanguage) {
            m_list->SetSelection(int(i));
            break;
        }

    row->Add(left, 0, wxEXPAND | wxALL, 1);
    row->Add(right, 0, wxEXPAND | wxALL, 1);
    SetSizerAndFit(row);
    m_list->SetFocus();
    // Escape presses the Cancel button, so it ends through OnCancel with 16.
    SetEscapeId(wxID_CANCEL);

    // These handlers do not skip their events, so the toolkit's own OK and Cancel handling, which
    // would end with wxID_OK or wxID_CANCEL, never runs.
    Bind(wxEVT_BUTTON, &vmSelectLanguageDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &vmSelectLanguageDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_LISTBOX_DCLICK, &vmSelectLanguageDialog::OnOK, this, kListId);
    // The close event is not skipped, so the close box goes only through Finish(16).
    Bind(wxEVT_CLOSE_WINDOW, &vmSelectLanguageDialog::OnClose, this);
    m_list->Bind(wxEVT_KEY_DOWN, &vmSelectLanguageDialog::OnListKeyDown, this);
}

void vmSelectLanguageDialog::Confirm() {
    const int selection = m_list->GetSelection();
    // wxNOT_FOUND (-1), or an index past the end of m_codes, keeps the previous code.
    if (selection >= 0 && size_t(selection) < m_codes.size()) m_chosenCode = m_codes[selection];
    Finish(4);
}

void vmSelectLanguageDialog::Finish(int code) {
    // A modeless dialog stores the code for GetReturnCode and is only hidden.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void vmSelectLanguageDialog::OnOK(wxCommandEvent&) { Confirm(); }

void vmSelectLanguageDialog::OnCancel(wxCommandEvent&) { Finish(16); }

void vmSelectLanguageDialog::OnClose(wxCloseEvent&) { Finish(16); }

void vmSelectLanguageDialog::OnListKeyDown(wxKeyEvent& event) {
    // Return and keypad Enter confirm like OK; other keys are skipped so the list can still be
    // navigated.
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
        Confirm();
    else
        event.Skip();
}
