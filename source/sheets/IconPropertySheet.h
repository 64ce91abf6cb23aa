#pragma once
// "Generated Icon Properties": one combination of a base icon, an overlay and a composition as the
// generation panel shows it. A General page with the names and a zoomed preview, and an image
// page for the large and, when the icon has one, the small image with the copy and save commands.
// Changes nothing; OK ends with 4, Cancel with the toolkit's cancel code.

#include "sheets/CopySaveCommands.h"
#include "sheets/PropertySheet.h"
#include "svg/IconCompositionSettings.h"

class IconPropertySheet : public vmPropertySheet {
public:
    IconPropertySheet(wxWindow* parent, const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                      const wxString& set, const IconCompositionSettings& settings);

    int GetLargeSize() const { return m_largeSize; }
    int GetSmallSize() const { return m_smallSize; }
    bool HasSmallImage() const { return m_hasSmall; }
    /// What the copy and save commands of the large or small page work on.
    IconImageSource GetImageSource(bool large) const;

private:
    wxWindow* CreateGeneralPage(wxWindow* notebook);
    void OnCopySave(wxCommandEvent& event);

    wxString m_iconFile;
    wxString m_overlayFile;
    wxString m_family;
    wxString m_set;
    IconCompositionSettings m_settings;
    int m_largeSize = 0;
    int m_smallSize = 0;
    bool m_hasSmall = false;
    wxString m_largeSvg, m_largeXaml, m_smallSvg, m_smallXaml;
};
