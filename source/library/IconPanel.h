#pragma once
// The icon panel of the main window's icons pane: the icons view or, in its place, a web view
// with an icon-set family's introduction page, and a bar with the display options of the icons
// view (background, filled and dark-mode switches, the thumbnail size slider). The main window
// builds the children; the panel decides which of them are visible for the shown set. The web
// view only shows local introduction pages: links open in the user's browser and navigation away
// from the page is refused.

#include <wx/panel.h>
#include <wx/string.h>

#include <functional>

class vmToggleButton;
class wxBoxSizer;
class wxSlider;
class wxStaticText;
class wxWebView;
class wxWebViewEvent;

extern wxBoxSizer* gIconPanelSizer;
extern vmToggleButton* gIconPanelBackgroundToggle;
extern vmToggleButton* gIconPanelFilledToggle;
extern vmToggleButton* gIconPanelDarkToggle;
extern wxSlider* gIconSizeSlider;
/// The note of the option bar that dark mode leaves the shown set's icons as they are.
extern wxStaticText* gIconPanelDarkNote;

/// The note for Dark Mode Icons on a set whose information gives no dark-mode colours (a family of
/// one's own): its icons are drawn in their own colours on the dark cells. Empty while dark mode is
/// off, for search results and for sets with colours.
wxString DarkModeIconsNote(bool darkMode, bool searchMode, bool setHasDarkColours);

class vmIconPanel : public wxPanel {
public:
    vmIconPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString& name = "panel");

    /// The children the panel switches between; the web view may be null.
    void SetViews(wxWindow* iconsView, wxWebView* webView);
    /// Shows or hides the main window's overlays pane.
    std::function<void(bool show)> showOverlaysPane;

    /// Icons mode (search results, or a set with icons): the icons view and the option bar, the
    /// "Filled" and "Background" switches only for sets that have those variants, the overlays
    /// pane, and the dark-mode note (DarkModeIconsNote) where it applies. Otherwise the web view
    /// for a selected family, nothing for a set without icons.
    void UpdateIconSetInfo();

    /// Loads a family's introduction page (".../Overlays/intro/main.html", or "main-dark.html" in
    /// the dark theme when it exists) into the web view; false when there is no page or no view.
    bool ShowIntroPage(const wxString& familyFolder);

private:
    void OnNavigating(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);

    wxWindow* m_iconsView = nullptr;
    wxWebView* m_webView = nullptr;
    wxString m_pageUrl;  ///< the page the web view may show
};

/// The introduction page of a family folder for the theme; empty when the file does not exist.
wxString IntroPagePath(const wxString& familyFolder, bool dark);
/// A local file's path as a "file://" URL with every character that needs it escaped.
wxString FileUrl(const wxString& path);

/// What the web view does with a navigation request while `pageUrl` is shown.
enum class WebNavigation {
    kAllow,    ///< the page itself (also with another fragment) or the blank page
    kBrowser,  ///< a web or mail link: refused here, opened in the user's browser
    kRefuse,   ///< anything else (other local files, scripts, unknown schemes)
};
WebNavigation DecideWebNavigation(const wxString& url, const wxString& pageUrl);
