/*
 * Decides what the icons pane shows, and keeps its web view on one local page. UpdateIconSetInfo
 * reads the program's shared selection state and the gIconPanel controls; these stay null until
 * assigned elsewhere and are checked before each use. ShowIntroPage records the page URL in
 * m_pageUrl before loading it. The handlers bound in SetViews compare every request against that
 * URL through DecideWebNavigation, so SetViews must run before a page loads for the filtering to
 * apply.
 */
#include "library/IconPanel.h"

#include "controls/ToggleButton.h"
#include "controls/WebPage.h"
#include "library/IconSetLists.h"
#include "library/IconSetTree.h"
#include "platform/SafeWebView.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/webview.h>

wxBoxSizer* gIconPanelSizer = nullptr;
vmToggleButton* gIconPanelBackgroundToggle = nullptr;
vmToggleButton* gIconPanelFilledToggle = nullptr;
vmToggleButton* gIconPanelDarkToggle = nullptr;
wxSlider* gIconSizeSlider = nullptr;
wxStaticText* gIconPanelDarkNote = nullptr;

namespace {

// "page.html#top" and "page.html" compare equal, and a URL without '#' stays whole.
wxString WithoutFragment(const wxString& url) { return url.BeforeFirst('#'); }

}  // namespace

wxString DarkModeIconsNote(bool darkMode, bool searchMode, bool setHasDarkColours) {
    if (!darkMode || searchMode || setHasDarkColours) return wxString();
    return _("This icon family has no dark mode colors: icons keep their own.");
}

wxString IntroPagePath(const wxString& familyFolder, bool dark) {
    if (familyFolder.empty()) return wxString();
    const wxString folder = familyFolder + "/Overlays/intro/";
    // The dark page is only a preference; without it, the dark theme also gets main.html.
    if (dark && FileExists(folder + "main-dark.html")) return folder + "main-dark.html";
    return FileExists(folder + "main.html") ? folder + "main.html" : wxString();
}

wxString FileUrl(const wxString& path) { return wxFileName::FileNameToURL(wxFileName(path)); }

WebNavigation DecideWebNavigation(const wxString& url, const wxString& pageUrl) {
    // about:blank passes even before any page is set. With no page URL, it is the only request
    // allowed, and everything else falls through to the scheme test.
    if (url == "about:blank" || (!pageUrl.empty() && WithoutFragment(url) == WithoutFragment(pageUrl)))
        return WebNavigation::kAllow;
    // The engine may spell the page's own address differently (escapes): compare the files.
    if (!pageUrl.empty() && url.Lower().StartsWith("file:") &&
        wxFileName::URLToFileName(WithoutFragment(url)).GetFullPath() ==
            wxFileName::URLToFileName(WithoutFragment(pageUrl)).GetFullPath())
        return WebNavigation::kAllow;
    const wxString lower = url.Lower();
    if (lower.StartsWith("https://") || lower.StartsWith("http://") || lower.StartsWith("mailto:"))
        return WebNavigation::kBrowser;
    return WebNavigation::kRefuse;
}

vmIconPanel::vmIconPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {}

void vmIconPanel::SetViews(wxWindow* iconsView, wxWebView* webView) {
    m_iconsView = iconsView;
    m_webView = webView;
    if (m_webView) {
        // The event types come from the web view library, which the program loads on first use.
        const wxEventTypeTag<wxWebViewEvent> navigating(platform::WebViewEventType("wxEVT_WEBVIEW_NAVIGATING"));
        const wxEventTypeTag<wxWebViewEvent> newWindow(platform::WebViewEventType("wxEVT_WEBVIEW_NEWWINDOW"));
        m_webView->Bind(navigating, &vmIconPanel::OnNavigating, this);
        m_webView->Bind(newWindow, &vmIconPanel::OnNewWindow, this);
    }
}

void vmIconPanel::UpdateIconSetInfo() {
    // Search results, or a set (no family node) with files, mean icons mode. A selected family
    // shows the web view, and a set without icons shows neither.
    const bool icons = gSearchMode || (!gFamilyNodeSelected && !gIconFiles.empty());
    if (showOverlaysPane) showOverlaysPane(icons);
    if (m_iconsView) m_iconsView->Show(icons);
    if (m_webView) m_webView->Show(!icons && gFamilyNodeSelected);
    if (gIconPanelSizer) {
        // Sizer item 0 always stays visible, and the bound keeps the loop inside a sizer with
        // fewer items.
        for (size_t i = 1; i <= 4 && i < gIconPanelSizer->GetItemCount(); ++i) gIconPanelSizer->Show(i, icons);
    }
    if (icons) {
        // The toggles are adjusted only in icons mode; outside it they keep their last state.
        if (gIconPanelFilledToggle) gIconPanelFilledToggle->Show(gCurrentIconSetInfo.HasFilledVersion);
        if (gIconPanelBackgroundToggle) gIconPanelBackgroundToggle->Show(gCurrentIconSetInfo.HasBackgroundOption);
    }
    if (gIconPanelDarkNote) {
        const wxString note =
            DarkModeIconsNote(gIconPanelDarkMode, gSearchMode, !gCurrentIconSetInfo.DarkModeFromColors.empty());
        gIconPanelDarkNote->SetLabel(note);
        gIconPanelDarkNote->SetToolTip(note);
        gIconPanelDarkNote->Show(icons && !note.empty());
    }
    Layout();
}

bool vmIconPanel::ShowIntroPage(const wxString& familyFolder) {
    if (!m_webView) return false;
    // Colour mode 2 is taken as the dark theme.
    const wxString page = IntroPagePath(familyFolder, gInterfaceColorMode == 2);
    if (page.empty()) return false;
    // The URL is stored before loading, so the navigating event for the page itself finds a match
    // and is allowed. When no page is found, the previous URL stays.
    m_pageUrl = FileUrl(page);
    m_webView->LoadURL(m_pageUrl);
    return true;
}

void vmIconPanel::OnNavigating(wxWebViewEvent& event) {
    switch (DecideWebNavigation(event.GetURL(), m_pageUrl)) {
    case WebNavigation::kAllow:
        return;
    case WebNavigation::kBrowser:
        event.Veto();
        OpenWebPage(event.GetURL(), this);
        return;
    case WebNavigation::kRefuse:
        event.Veto();
        return;
    }
}

void vmIconPanel::OnNewWindow(wxWebViewEvent& event) {
    // With an empty page URL, only web and mail links are opened, in the browser.
    if (DecideWebNavigation(event.GetURL(), wxString()) == WebNavigation::kBrowser) OpenWebPage(event.GetURL(), this);
}
