#pragma once
// The about box: the application picture, the product name, the version, the maker's rights
// notice with the current year, and links to the maker's site and the licence agreement.

#include <wx/dialog.h>

/// The program's version as shown ("2.10").
wxString ProgramVersionText();

/// The maker's web site and the pages the program opens in the browser.
inline constexpr const char* kMakerSiteUrl = "https://www.velmora.com/";
inline constexpr const char* kMakerSiteHost = "www.velmora.com";
inline constexpr const char* kLicenceUrl = "https://www.velmora.com/quillora/license";
inline constexpr const char* kOnlineHelpUrl = "https://www.velmora.com/quillora/help";
inline constexpr const char* kSuggestUrl = "https://www.velmora.com/quillora/suggest";
inline constexpr const char* kStelvaneUrl = "https://www.velmora.com/stelvane";

class vmAboutDialog : public wxDialog {
public:
    explicit vmAboutDialog(wxWindow* parent);
};
