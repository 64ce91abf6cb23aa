#pragma once
// "Application Language": the list of installed interface languages; the choice takes effect at
// the next start. Ends with 4 after "OK" (also a double click, Return or keypad Enter in the
// list) and 16 after "Cancel", Escape or the close box.

#include <wx/dialog.h>

#include <vector>

class wxListBox;
class wxKeyEvent;

class vmSelectLanguageDialog : public wxDialog {
public:
    explicit vmSelectLanguageDialog(wxWindow* parent);

    /// The code of the item selected when the dialog was confirmed; 0 when none was.
    int GetChosenCode() const { return m_chosenCode; }
    wxListBox* GetList() const { return m_list; }

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnListKeyDown(wxKeyEvent& event);
    void Confirm();
    /// Ends the dialog with the code (modal or not).
    void Finish(int code);

    wxListBox* m_list = nullptr;
    std::vector<int> m_codes;
    int m_chosenCode = 0;
};
