#pragma once
// "Icon Set Properties": the information of one icon set on a single "Properties" page: family,
// set, sizes, icon count, credit lines, author, version, release date and the set's web link.
// Read only; OK ends with 4, Cancel with the toolkit's cancel code.

#include "sheets/PropertySheet.h"
#include "utilities/IconSetInfo.h"

#include <vector>

/// One row of the page: a label (empty for the second credit line) and its value; `dimmed` values
/// are drawn in the page's secondary text colour; `gapAfter` adds 10 pixels below the row.
struct IconSetInfoRow {
    wxString label;
    wxString value;
    bool dimmed = false;
    bool gapAfter = false;
};

/// The rows shown for the set; in search mode only family, credits and author.
std::vector<IconSetInfoRow> IconSetInfoRows(const IconSetInfo& info, bool searchMode);
/// The hyperlink: false when the set has no link; the label is the link itself when it has none.
bool IconSetInfoLink(const IconSetInfo& info, wxString& label, wxString& url);
/// True for links the page may open: http and https addresses only.
bool IsOpenableLink(const wxString& url);

class IconsetInfoPropertySheet : public vmPropertySheet {
public:
    IconsetInfoPropertySheet(wxWindow* parent, int page, const IconSetInfo& info);

    const IconSetInfo& GetInfo() const { return m_info; }

private:
    wxWindow* CreatePropertiesPage(wxWindow* notebook);

    IconSetInfo m_info;
};
