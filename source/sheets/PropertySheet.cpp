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
    // The toolkit's own way of following the page (wxPROPSHEET_SHRINKTOFIT) fits the dialog anew,
    // least size dropped, in the first idle time after it is shown, while a window manager may be
    // mapping it: now and then the window came out 1 px wide (3 px with its frame) and stayed so.
    // The sheet follows the page when the page changes instead.
    if (shrinkToFit)
        GetNotebook()->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& event) {
            event.Skip();
            FitToSelectedPage();
        });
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

void vmPropertySheet::LetGiveUpHeight(wxWindow* control, int least) {
    if (control) m_yielding.push_back({control, least});
}

void vmPropertySheet::FinishSheet() {
    LayoutDialog(wxBOTH);
    const int over = GetSize().y - DialogHeightRoom(this);
    if (over <= 0 || m_yielding.empty()) return;
    // Each page that is too high shares what it must give up among its yielding controls.
    wxAuiNotebook* notebook = GetNotebook();
    bool changed = false;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        wxWindow* page = notebook->GetPage(i);
        std::vector<Yielding*> mine;
        for (Yielding& yielding : m_yielding)
            for (wxWindow* w = yielding.control; w; w = w->GetParent())
                if (w == page) {
                    mine.push_back(&yielding);
                    break;
                }
        if (mine.empty() || !page->GetSizer()) continue;
        // The page's own excess: the sheet's, less the room the page leaves free in the book.
        const int pageOver = over - std::max(0, page->GetSize().y - page->GetSizer()->GetMinSize().y);
        if (pageOver <= 0) continue;
        const int share = (pageOver + int(mine.size()) - 1) / int(mine.size());
        for (Yielding* yielding : mine) {
            wxSize size = yielding->control->GetMinSize();
            const int height = std::max(yielding->least, size.y - share);
            if (height == size.y) continue;
            size.y = height;
            yielding->control->SetMinSize(size);
            changed = true;
        }
        page->GetSizer()->SetSizeHints(page);
    }
    if (!changed) return;
    notebook->InvalidateBestSize();
    SetMinSize(wxDefaultSize);
    LayoutDialog(wxBOTH);
}

void vmPropertySheet::FitToSelectedPage() {
    GetNotebook()->InvalidateBestSize();
    InvalidateBestSize();
    SetMinSize(wxDefaultSize);
    LayoutDialog(0);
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
