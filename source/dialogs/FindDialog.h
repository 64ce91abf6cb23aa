#pragma once
// The find dialog: asks for the text the icon search looks for in the icon names of the current
// family, offering the earlier searches (most recent first, at most 30) in an editable combo box.
// The history is kept under "Options/FindHistory" as the entries joined by "|".

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxComboBox;

/// The most searches the history keeps.
constexpr size_t kFindHistoryLimit = 30;

/// The text as searched: blanks removed at both ends, lower case.
wxString NormalizeFindText(const wxString& text);
/// Puts a search (already normalised, not empty) at the front of the history: the first equal
/// entry is removed, and the last entry is dropped when more than kFindHistoryLimit remain.
void AddToFindHistory(wxArrayString& history, const wxString& text);

class vmFindDialog : public wxDialog {
public:
    vmFindDialog(wxWindow* parent, const wxArrayString& history);

    const wxString& GetSearchText() const { return m_searchText; }
    const wxArrayString& GetHistory() const { return m_history; }
    wxComboBox* GetComboBox() const { return m_comboBox; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);

    wxString m_searchText;
    wxArrayString m_history;
    wxComboBox* m_comboBox = nullptr;
};

/// Shows the dialog (parent null: the main window) with the stored history. True when the user
/// confirmed a non-empty text, which is then in `text` (trimmed and lower-cased) and at the front
/// of the stored history; false leaves `text` and the store unchanged.
bool ShowFindDialog(wxWindow* parent, wxString& text);
