/*
 * Opens an address through the platform's opener, whose failure callback shows a warning with the
 * address. A weak reference to the parent means that, if the parent is destroyed first, the box
 * gets a null parent instead.
 */
#include "controls/WebPage.h"

#include "controls/MessageBox.h"
#include "platform/Process.h"

#include <wx/intl.h>
#include <wx/weakref.h>
#include <wx/window.h>

void OpenWebPage(const wxString& url, wxWindow* parent) {
    wxWeakRef<wxWindow> owner(parent);
    platform::OpenInBrowser(url, [url, owner]() {
        const wxString message =
            wxString::Format(_("The web page could not be opened: no web browser could be started.\n\n"
                               "Please open this address in a browser:\n%s"),
                             url);
        ShowMessageBox(message, wxOK | wxICON_WARNING, wxString(), wxString(), owner.get());
    });
}
