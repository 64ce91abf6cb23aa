#pragma once
// Web views for the program's own pages: scripts are switched off and file pages get no access to
// other files, so a page on disk can only be shown, never act.

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWebView;
class wxWindow;

namespace platform {

/// False when QUILLORA_NO_WEBVIEW is set (tests and measurements) or no web engine is available.
bool WebViewWanted();

/// A web view showing the address (may be empty), with scripts off; null when none can be made,
/// or when scripts cannot be switched off. Callers carry on without it.
/// With a valid `background`, the view is painted in that colour before and while a page loads and
/// behind pages without a background of their own (the dark theme's pages never flash white).
wxWebView* CreateSafeWebView(wxWindow* parent, const wxString& url, const wxSize& size,
                             const wxColour& background = wxNullColour);

/// Paints the web view's empty area in the colour (see CreateSafeWebView); false when the engine
/// offers no such call.
bool SetWebViewBackground(wxWebView* view, const wxColour& background);

}  // namespace platform
