#pragma once
// The two dialogs that show a page of the product in a web view: the command-line usage
// ("usage.html" of the program folder) and what's new ("whatsnew.html" of the user data folder,
// reduced to the section of the interface language). In the dark theme the pages' style sheets
// are recoloured by fixed replacements.

#include <wx/dialog.h>

class wxWebView;

/// The usage page's dark-theme recolouring (every occurrence, exact matches, in table order).
wxString DarkUsagePage(wxString html);
/// The what's-new page's dark-theme recolouring.
wxString DarkWhatsNewPage(wxString html);
/// The what's-new page as shown: recoloured when dark, then only the section of the language
/// (e.g. "FR", "EN") kept.
wxString PrepareWhatsNewPage(const wxString& html, bool dark, const wxString& section);

/// "Velmora Quillora - Command Line Usage".
class vmCmdLineUsageDialog : public wxDialog {
public:
    explicit vmCmdLineUsageDialog(wxWindow* parent);
    /// The page's web view; null when none could be made.
    wxWebView* GetWebView() const { return m_webView; }

private:
    wxWebView* m_webView = nullptr;
};

/// "Velmora Quillora - What's New?".
class vmWhatsNewDialog : public wxDialog {
public:
    explicit vmWhatsNewDialog(wxWindow* parent);
    wxWebView* GetWebView() const { return m_webView; }
    /// The text given to the web view (empty when the page could not be read).
    const wxString& GetShownText() const { return m_shownText; }

private:
    wxWebView* m_webView = nullptr;
    wxString m_shownText;
};
