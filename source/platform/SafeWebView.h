#pragma once
// Web views for pages from disk (the program's own, icon families' introductions): scripts are
// switched off and file pages get no access to other files, so a page on disk can only be shown,
// never act.

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWebView;
class wxWindow;

namespace platform {

/// False when QUILLORA_NO_WEBVIEW is set (tests and measurements) or no web engine is available.
bool WebViewWanted();

/// The web view's event type of that name ("wxEVT_WEBVIEW_NAVIGATING"), from the library loaded
/// on first use; wxEVT_NULL when it cannot be loaded.
wxEventType WebViewEventType(const char* name);

/// A web view showing the address (may be empty), with scripts off; null when none can be made,
/// or when scripts cannot be switched off. Callers carry on without it. The web view library is
/// loaded on first use, not at start: it brings the web engine and a hundred libraries under it,
/// which take longer to load than a command-line run takes to write its files.
/// With a valid `background`, the view is painted in that colour before and while a page loads and
/// behind pages without a background of their own (the dark theme's pages never flash white).
/// `style` is the window style (wxBORDER_NONE for a view that fills a pane).
/// Every web view that shows a page from disk is made here: the dialogs' pages and the icon
/// families' introduction pages, which come with the icon sets.
wxWebView* CreateSafeWebView(wxWindow* parent, const wxString& url, const wxSize& size,
                             const wxColour& background = wxNullColour, long style = 0);

/// Paints the web view's empty area in the colour (see CreateSafeWebView); false when the engine
/// offers no such call.
bool SetWebViewBackground(wxWebView* view, const wxColour& background);

}  // namespace platform
