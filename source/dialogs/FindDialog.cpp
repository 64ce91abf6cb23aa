/*
 * Implements the find dialog and its stored history. ShowFindDialog reads the "|"-joined history
 * from the config and shows the modal dialog seeded with it. Only after OK does it write the
 * updated history back and flush. OnOK normalises the combo text, ends with the Cancel code when
 * it is empty, and otherwise moves it to the front of the history through AddToFindHistory.
 */
#include "dialogs/FindDialog.h"

#include "controls/DialogEnds.h"
#include "controls/Resources.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"
#include "utilities/TextUtils.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

constexpr int kComboId = 1001;
constexpr const char* kHistoryKey = "Options/FindHistory";

}  // namespace

wxString NormalizeFindText(const wxString& text) {
    wxString result = text;
    // Trim(true) strips trailing blanks and Trim(false) leading ones, so "  Arrow " becomes
    // "arrow".
    result.Trim(true).Trim(false);
    return result.Lower();
}

void AddToFindHistory(wxArrayString& history, const wxString& text) {
    // Removing an equal entry first moves a repeated search to the front instead of listing it
    // twice.
    for (size_t i = 0; i < history.size(); ++i) {
        if (history[i] == text) {
            history.RemoveAt(i);
            break;
        }
    }
    history.Insert(text, 0);
    // At most one entry is added per call. A history of 30 plus a new text becomes 31 and loses
    // its oldest entry. A repeated text keeps the size, so nothing is dropped.
    if (history.size() > kFindHistoryLimit) history.RemoveAt(history.size() - 1);
}

vmFindDialog::vmFindDialog(wxWindow* parent, const wxArrayString& history)
    : wxDialog(parent, wxID_ANY, _("Find Icons"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_history(history) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmapBundle("find", 72), wxDefaultPosition,
                                 wxSize(ScaleByDpi(72), ScaleByDpi(72))),
              0, wxLEFT | wxRIGHT | wxTOP, ScaleByDpi(20));
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->SetMinSize(ScaleByDpi(400), ScaleByDpi(120));
    right->AddSpacer(ScaleByDpi(15));
    right->Add(new wxStaticText(this, wxID_ANY, _("Find icons in all sets of the current family:")), 0, wxLEFT,
               ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(10));
    m_comboBox = new wxComboBox(this, kComboId, wxString(), wxDefaultPosition, wxSize(ScaleByDpi(350), ScaleByDpi(30)),
                                m_history, wxTE_PROCESS_ENTER);
    right->Add(m_comboBox, 0, wxLEFT, ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(25));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddSpacer(ScaleByDpi(180));
    auto* ok = new wxButton(this, wxID_OK, PadWithSpaces(_("OK"), 3));
    buttons->Add(ok, 0, wxALL, ScaleByDpi(5));
    buttons->AddSpacer(ScaleByDpi(20));
    buttons->Add(new wxButton(this, wxID_CANCEL, PadWithSpaces(_("Cancel"), 3)), 0, wxALL, ScaleByDpi(5));
    right->Add(buttons, 0, wxEXPAND | wxALL, ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(5));
    row->Add(left, 0, wxEXPAND | wxALL, 1);
    row->Add(right, 0, wxEXPAND | wxALL, 1);
    // Preselecting entry 0 offers the most recent search ready to reuse or overwrite.
    if (!m_history.empty()) m_comboBox->SetSelection(0);
    m_comboBox->SetFocus();
    SetSizerAndFit(row);
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(wxID_OK);
    ok->SetDefault();

    Bind(wxEVT_INIT_DIALOG, &vmFindDialog::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &vmFindDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &EndDialogWithCancel, wxID_CANCEL);
    // Enter in the combo box, made possible by wxTE_PROCESS_ENTER, takes the same path as the OK
    // button.
    Bind(wxEVT_TEXT_ENTER, &vmFindDialog::OnOK, this, kComboId);
    // The close box ends with the Cancel code as well.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (IsModal())
            EndModal(kDialogEndCancel);
        else
            event.Skip();
    });
}

void vmFindDialog::OnInitDialog(wxInitDialogEvent& event) {
    // The static font is built on the first dialog's init and reused by every later dialog, so its
    // DPI scaling is the one in effect at that first time.
    static wxFont font;
    if (!font.IsOk()) {
        font = GetFont();
        SetUiFontFace(font);
        font.SetPixelSize(wxSize(0, ScaleByDpi(14)));
        font.SetWeight(wxFONTWEIGHT_LIGHT);
    }
    m_comboBox->SetFont(font);
    event.Skip();
}

void vmFindDialog::OnOK(wxCommandEvent&) {
    m_searchText = NormalizeFindText(m_comboBox->GetValue());
    if (m_searchText.empty()) {
        // An empty text ends like Cancel, so ShowFindDialog returns false and stores nothing.
        EndModal(kDialogEndCancel);
        return;
    }
    AddToFindHistory(m_history, m_searchText);
    EndModal(kDialogEndOk);
}

bool ShowFindDialog(wxWindow* parent, wxString& text) {
    wxString stored;
    // Without a config object the history starts empty and nothing is written back.
    if (gConfig) gConfig->Read(kHistoryKey, &stored);
    wxArrayString history;
    SplitBarList(stored, history);
    vmFindDialog dialog(parent ? parent : gMainWindow, history);
    dialog.Centre(wxBOTH);
    // Any other end code, whether Cancel, the close box or an empty text, leaves text and the
    // store unchanged.
    if (dialog.ShowModal() != kDialogEndOk) return false;
    text = dialog.GetSearchText();
    wxString joined;
    JoinBarList(dialog.GetHistory(), joined);
    if (gConfig) {
        gConfig->Write(kHistoryKey, joined);
        // Flush writes the history to the config's store now rather than at a later save.
        gConfig->Flush();
    }
    return true;
}
