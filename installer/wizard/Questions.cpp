#include "wizard/Questions.h"

#include "controls/Theme.h"
#include "core/StringTable.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

bool AskYesNo(wxWindow* parent, const wxString& text, long icon)
{
    wxGenericMessageDialog question(parent, text, wxString::FromUTF8(LoadResourceText(57344)),
                                    wxYES_NO | wxNO_DEFAULT | icon);
    // Without a Cancel button the toolkit takes Escape and the close box as the affirmative answer.
    question.SetEscapeId(wxID_NO);
    // The interface language's words, as the questions name them ("Mit Nein bleiben sie erhalten"):
    // the toolkit's stock labels follow the desktop's language, or none.
    question.SetYesNoLabels(wxString::FromUTF8(LoadResourceText(8019)), wxString::FromUTF8(LoadResourceText(8020)));
    ApplyPageColours(&question);
    return question.ShowModal() == wxID_YES;
}

void ShowMessage(wxWindow* parent, const wxString& text, long icon)
{
    wxGenericMessageDialog box(parent, text, wxString::FromUTF8(LoadResourceText(57344)), wxOK | icon);
    box.SetOKLabel(wxString::FromUTF8(LoadResourceText(8021)));
    ApplyPageColours(&box);
    box.ShowModal();
}
