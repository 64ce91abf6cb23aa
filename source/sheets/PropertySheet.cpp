#include "sheets/PropertySheet.h"

#include "controls/DialogEnds.h"
#include "controls/TabArt.h"
#include "utilities/Globals.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

wxColour SheetPageColour(int colorMode) {
    return colorMode == 2 ? wxColour(30, 30, 30) : wxColour(250, 250, 250);
}

wxColour SheetDialogColour(int colorMode) {
    return colorMode == 2 ? wxColour(40, 40, 40) : wxColour(230, 230, 230);
}

vmPropertySheet::vmPropertySheet(wxWindow* parent, const wxString& title, bool shrinkToFit) {
    // No extra style: command events the sheet leaves alone reach its parent.
    SetExtraStyle(0);
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog");
    CreateButtons(wxOK | wxCANCEL);
    LabelStandardButtons(this);
    if (shrinkToFit) SetSheetStyle(wxPROPSHEET_SHRINKTOFIT);
    GetNotebook()->SetArtProvider(new vmCustomTabArt());
    GetNotebook()->SetBackgroundColour(SheetPageColour(gInterfaceColorMode));
    SetBackgroundColour(SheetDialogColour(gInterfaceColorMode));
}

wxBookCtrlBase* vmPropertySheet::CreateBookCtrl() {
    auto* notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS);
    notebook->SetAutoLayout(true);
    notebook->SetFitToCurrentPage(true);
    return notebook;
}

void vmPropertySheet::AddSheetPage(wxWindow* page, const wxString& title) {
    wxAuiNotebook* notebook = GetNotebook();
    notebook->AddPage(page, title, notebook->GetPageCount() == 0);
}

void vmPropertySheet::FinishSheet() { LayoutDialog(wxBOTH); }

wxArrayString vmPropertySheet::GetPageTitles() const {
    wxArrayString titles;
    for (size_t i = 0; i < GetNotebook()->GetPageCount(); ++i) titles.push_back(GetNotebook()->GetPageText(i));
    return titles;
}

wxString SheetPageTitle(const wxString& title) { return wxGetTranslation(title) + "  "; }

const wxFont& SheetCaptionFont(const wxWindow* window) {
    static wxFont font;
    if (!font.IsOk() && window) {
        font = window->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    return font;
}

void SetGroupCaptionFont(wxStaticBoxSizer* group) {
    wxWindow* box = group->GetStaticBox();
    box->SetFont(SheetCaptionFont(box->GetParent()));
    for (wxWindow* child : box->GetChildren()) child->SetFont(box->GetParent()->GetFont());
}
