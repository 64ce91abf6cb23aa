#include "sheets/PropertySheet.h"

#include "controls/DialogEnds.h"
#include "controls/TabArt.h"
#include "utilities/Globals.h"

#include <wx/aui/dockart.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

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

namespace {

/// The sheets' notebook: its best size counts the border the docking manager draws round the
/// pages, which the notebook's own estimate leaves out (a page would get a few pixels less than
/// its controls need).
class SheetNotebook : public wxAuiNotebook {
public:
    using wxAuiNotebook::wxAuiNotebook;

protected:
    wxSize DoGetBestSize() const override {
        wxAuiDockArt* art = const_cast<wxAuiManager&>(GetAuiManager()).GetArtProvider();
        const int border = 2 * (art ? art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 1);
        return wxAuiNotebook::DoGetBestSize() + wxSize(border, border);
    }
};

}  // namespace

wxBookCtrlBase* vmPropertySheet::CreateBookCtrl() {
    auto* notebook = new SheetNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS);
    notebook->SetAutoLayout(true);
    notebook->SetFitToCurrentPage(true);
    return notebook;
}

void vmPropertySheet::AddSheetPage(wxWindow* page, const wxString& title) {
    wxAuiNotebook* notebook = GetNotebook();
    notebook->AddPage(page, title, notebook->GetPageCount() == 0);
}

namespace {

/// Forgets the best sizes the window and every window in it measured before.
void ForgetBestSizes(wxWindow* window) {
    window->InvalidateBestSize();
    for (wxWindow* child : window->GetChildren()) ForgetBestSizes(child);
}

}  // namespace

void vmPropertySheet::FinishSheet() {
    LayoutDialog(wxBOTH);
    GrowToPages();
    if (m_growsWhenShown) return;
    m_growsWhenShown = true;
    // GTK measures some controls again once they are realized, as the sheet is first shown.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) CallAfter(&vmPropertySheet::GrowToPages);
    });
}

void vmPropertySheet::GrowToPages() {
    // The notebook's estimate of the room its pages take misses a few pixels of its frame, and
    // the controls' sizes measured before they were realized may be short: each page lays its
    // controls out at their present best sizes, and the sheet grows, within the screen, until
    // every page has at least its best size.
    wxAuiNotebook* notebook = GetNotebook();
    wxSize missing(0, 0);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxWindow* page = notebook->GetPage(i);
        ForgetBestSizes(page);
        page->Layout();
        const wxSize have = page->GetSize();
        if (have.x > 0 && have.y > 0) missing.IncTo(page->GetBestSize() - have);
    }
    const wxSize size = GetSize();
    const wxSize grown(std::min(size.x + missing.x, std::max(size.x, DialogWidthRoom(this))),
                       std::min(size.y + missing.y, std::max(size.y, DialogHeightRoom(this))));
    if (grown.x <= size.x && grown.y <= size.y) return;
    SetMinSize(wxSize(std::max(grown.x, size.x), std::max(grown.y, size.y)));
    SetSize(GetMinSize());
}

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
