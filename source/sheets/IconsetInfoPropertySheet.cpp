#include "sheets/IconsetInfoPropertySheet.h"

#include "controls/DialogEnds.h"
#include "controls/WebPage.h"
#include "library/IconSetLists.h"
#include "utilities/Dpi.h"
#include "utilities/TextUtils.h"

#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uri.h>
#include <wx/utils.h>

#include <algorithm>

std::vector<IconSetInfoRow> IconSetInfoRows(const IconSetInfo& info, bool searchMode) {
    std::vector<IconSetInfoRow> rows;
    rows.push_back({_("Family:"), info.Family, true, false});
    if (!searchMode) {
        rows.push_back({_("Icon Set:"), info.Name, true, false});
        // This gives "32x32 (large) - 16x16 (small)" when the set has a small size, and just
        // "32x32" when it does not.
        const wxString size = info.SizeSmall != 0
                                  ? wxString::Format(_("%dx%d (large) - %dx%d (small)"), info.Size, info.Size,
                                                     info.SizeSmall, info.SizeSmall)
                                  : wxString::Format("%dx%d", info.Size, info.Size);
        rows.push_back({_("Size:"), size, true, false});
        rows.push_back({_("Icons in Set:"), wxString::Format(wxPLURAL("%d icon", "%d icons", unsigned(info.IconCount)), info.IconCount), true, false});
    }
    rows.back().gapAfter = true;
    rows.push_back({_("Copyright:"), wxString::Format(L"\u00A9 %s", info.Copyright), true, false});
    if (!info.Copyright2.empty())
        rows.push_back({wxString(), wxString::Format(L"\u00A9 %s", info.Copyright2), true, false});
    rows.push_back({_("Author:"), info.Author, false, true});
    if (!searchMode) {
        rows.push_back({_("Version:"), wxString::Format("%d.%d", info.Version, info.Subversion), false, false});
        // A date not in the information file's form is shown as it stands, never made up.
        const wxString date = FormatLongDate(info.Date);
        rows.push_back({_("Release Date:"), date.empty() ? info.Date : date, false, true});
    }
    return rows;
}

bool IconSetInfoLink(const IconSetInfo& info, wxString& label, wxString& url) {
    if (info.UrlLink.empty()) return false;
    url = info.UrlLink;
    // Without a label, the address itself is shown as the link text.
    label = info.UrlLabel.empty() ? info.UrlLink : info.UrlLabel;
    return true;
}

bool IsOpenableLink(const wxString& url) {
    const wxString scheme = wxURI(url).GetScheme().Lower();
    // Only http or https addresses that name a server pass; "file" and "mailto" addresses, or an
    // address without a scheme, are refused.
    return (scheme == "http" || scheme == "https") && wxURI(url).HasServer();
}

IconsetInfoPropertySheet::IconsetInfoPropertySheet(wxWindow* parent, int page, const IconSetInfo& info)
    : vmPropertySheet(parent, _("Icon Set Properties")), m_info(info) {
    wxWindow* properties = CreatePropertiesPage(GetNotebook());
    // The page is selected only when the caller asks for page 0.
    GetNotebook()->AddPage(properties, SheetPageTitle(wxTRANSLATE("Properties")), page == 0);
    FinishSheet();
    Bind(wxEVT_BUTTON, &EndDialogWithOk, wxID_OK);
}

wxWindow* IconsetInfoPropertySheet::CreatePropertiesPage(wxWindow* notebook) {
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    // Being static, the font is taken from the first sheet built and is reused by every later one.
    static wxFont valueFont;
    if (!valueFont.IsOk()) valueFont = GetFont();
    // Colour mode 2 dims values to light grey; any other mode dims them to dark grey.
    const wxColour dimmed = gInterfaceColorMode == 2 ? wxColour(200, 200, 200) : wxColour(80, 80, 80);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    const std::vector<IconSetInfoRow> rows = IconSetInfoRows(m_info, gSearchMode);
    // The label column: 130 wide, or as wide as the language's longest label and a gap.
    wxSize labelSize(ScaleByDpi(130), ScaleByDpi(20));
    // The widest translated label plus a 10-pixel gap sets one width for all labels, never less
    // than 130.
    for (const IconSetInfoRow& row : rows)
        labelSize.x = std::max(labelSize.x, GetTextExtent(row.label).x + ScaleByDpi(10));
    for (const IconSetInfoRow& row : rows) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(KeepWholeText(new wxStaticText(page, wxID_ANY, row.label, wxDefaultPosition, labelSize)));
        auto* value = new wxStaticText(page, wxID_ANY, row.value, wxDefaultPosition,
                                       wxSize(ScaleByDpi(200), ScaleByDpi(20)), wxST_ELLIPSIZE_END);
        value->SetFont(valueFont);
        if (row.dimmed) value->SetForegroundColour(dimmed);
        line->Add(value, 1);
        inner->Add(line, 0, wxEXPAND);
        if (row.gapAfter) inner->Add(0, ScaleByDpi(10));
    }
    wxString label, url;
    if (IconSetInfoLink(m_info, label, url)) {
        auto* link = new wxHyperlinkCtrl(page, wxID_ANY, label, url, wxDefaultPosition, wxDefaultSize,
                                         wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxNO_BORDER);
        // Only web addresses are opened; a set's information file cannot start other programs.
        link->Bind(wxEVT_HYPERLINK, [link](wxHyperlinkEvent& event) {
            if (IsOpenableLink(event.GetURL())) OpenWebPage(event.GetURL(), link);
        });
        inner->Add(link, 0);
    }
    inner->Add(0, ScaleByDpi(5));
    outer->Add(inner, 1, wxEXPAND | wxALL, ScaleByDpi(15));
    outer->SetMinSize(ScaleByDpi(450), ScaleByDpi(300));
    page->SetSizerAndFit(outer);
    return page;
}
