#pragma once
// The frame every property sheet shares: a property-sheet dialog whose book is an AUI notebook
// with the program's tab art (tabs at the top, scroll buttons, no close buttons), an OK and
// Cancel row, and the theme's colours: pages on 250,250,250 and the dialog on 230,230,230 in the
// light theme, 30,30,30 and 40,40,40 in the dark one. Unhandled command events travel on to the
// sheet's parent.

#include <wx/aui/auibook.h>
#include <wx/colour.h>
#include <wx/propdlg.h>

#include <vector>

/// The page-area and dialog colours of the sheets for a theme (2 dark, anything else light).
wxColour SheetPageColour(int colorMode);
wxColour SheetDialogColour(int colorMode);

class vmPropertySheet : public wxPropertySheetDialog {
public:
    /// The notebook of the sheet.
    wxAuiNotebook* GetNotebook() const { return static_cast<wxAuiNotebook*>(GetBookCtrl()); }
    /// The titles of the pages in order (as shown on the tabs).
    wxArrayString GetPageTitles() const;

protected:
    /// Creates the dialog with its notebook, buttons, tab art and colours; `shrinkToFit` makes
    /// the dialog follow the size of the selected page. The caller then adds its pages and calls
    /// FinishSheet.
    vmPropertySheet(wxWindow* parent, const wxString& title, bool shrinkToFit = false);
    /// Adds a page; the first page added is selected.
    void AddSheetPage(wxWindow* page, const wxString& title);
    /// Lets a control of a page (a code box) give up height, down to `least` pixels, where the
    /// sheet would otherwise be higher than the screen leaves it.
    void LetGiveUpHeight(wxWindow* control, int least);
    /// Lays the dialog out and centres it; on a low screen the controls that may give up height
    /// do so, as far as the sheet needs to fit.
    void FinishSheet();

    wxBookCtrlBase* CreateBookCtrl() override;

private:
    /// Fits the dialog to the selected page (a sheet made with `shrinkToFit`).
    void FitToSelectedPage();

    struct Yielding {
        wxWindow* control;
        int least;
    };
    std::vector<Yielding> m_yielding;
};

/// "title" translated, followed by two blanks (the form of every page title).
wxString SheetPageTitle(const wxString& title);
class wxStaticBoxSizer;
/// Gives the group's box the caption font once its controls exist; the controls keep the font of
/// the box's parent (the toolkit would otherwise draw them in the caption font).
void SetGroupCaptionFont(wxStaticBoxSizer* group);

/// The bold caption font of the sheets' groups, made once from the first window that asks.
const wxFont& SheetCaptionFont(const wxWindow* window);
