#pragma once
// Web pages of the maker and of icon sets, opened in the user's browser.

#include <wx/string.h>

class wxWindow;

/// Opens the address in the user's browser. When no browser can be started (none installed, the
/// opener fails), a message box tells the user so and shows the address, so it can be copied into
/// a browser by hand. The message belongs to `parent` while it lives, else to the main window.
void OpenWebPage(const wxString& url, wxWindow* parent = nullptr);
