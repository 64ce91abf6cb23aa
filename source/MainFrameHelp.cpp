// The main window's commands that inform or configure: about, online help and the Help tool's
// menu, command-line usage, what's new, suggestions, the interface language and the preferences.
#include "MainFrame.h"
#include "Startup.h"

#include "HelpCommands.h"
#include "Preferences.h"
#include "PreferencesSheet.h"
#include "controls/MessageBox.h"
#include "controls/ThemeColours.h"
#include "controls/WebPage.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/InfoPageDialogs.h"
#include "dialogs/LanguageDialog.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/Menus.h"

#include <wx/aui/auibar.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace {

/// Shows a dialog made on the stack the way every command shows one: centred on the screen.
template <typename Dialog>
int ShowCentred(Dialog& dialog) {
    // Centred on the screen rather than over the parent; the modal result comes back unchanged so
    // that callers can test it.
    dialog.Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    return dialog.ShowModal();
}

// Both restart notices pass this value to ShowMessageBox, so the language and preferences commands
// show the same kind of box.
constexpr long kInformationOk = 0x804;

}  // namespace

void MainFrame::BindHelpCommands() {
    BindCommand(cmd::kAbout, &MainFrame::OnAbout);
    BindCommand(cmd::kHelp, &MainFrame::OnHelp);
    BindCommand(cmd::kCommandLineUsage, &MainFrame::OnCommandLineUsage);
    BindCommand(cmd::kWhatsNew, &MainFrame::OnWhatsNew);
    BindCommand(cmd::kSuggest, &MainFrame::OnSuggest);
    BindCommand(cmd::kChangeLanguage, &MainFrame::OnChangeLanguage);
    BindCommand(cmd::kPreferences, &MainFrame::OnPreferences);
    // The drop-down event is bound only to the help tool's id, so this one handler serves both the
    // tool's arrow and its body.
    Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &MainFrame::OnHelpToolDropDown, this, cmd::kHelp);
}

void MainFrame::OnAbout(wxCommandEvent&) {
    vmAboutDialog dialog(this);
    ShowCentred(dialog);
}

void MainFrame::OnHelp(wxCommandEvent&) { OpenWebPage(kOnlineHelpUrl, this); }

void MainFrame::OnHelpToolDropDown(wxAuiToolBarEvent& event) {
    auto* toolbar = dynamic_cast<wxAuiToolBar*>(event.GetEventObject());
    // A click on the tool body, or an event that does not come from an AUI toolbar, falls back to
    // opening the online help.
    if (!event.IsDropDownClicked() || !toolbar) {
        OpenWebPage(kOnlineHelpUrl, this);
        return;
    }
    // The tool stays drawn as pressed while the menu is open; PopupMenu returns only once the menu
    // is dismissed, so the flag is cleared right after.
    toolbar->SetToolSticky(cmd::kHelp, true);
    wxMenu menu;
    AppendMenuItemWithBitmap(&menu, cmd::kHelp, _("Help\tF1"), gBmpHelp);
    AppendMenuItemWithBitmap(&menu, cmd::kCommandLineUsage, _("Command Line Usage..."), gBmpCommandLine);
    AppendMenuItemWithBitmap(&menu, cmd::kWhatsNew, _("What's New..."), gBmpInformation);
    const wxRect rect = toolbar->GetToolRect(cmd::kHelp);
    // The menu's corner sits just under the tool. It is taken from toolbar coordinates to screen
    // coordinates and then to this frame's client coordinates, because PopupMenu is called on the
    // frame.
    const wxPoint at = ScreenToClient(toolbar->ClientToScreen(wxPoint(rect.x, rect.GetBottom() - 1)));
    PopupMenu(&menu, at);
    toolbar->SetToolSticky(cmd::kHelp, false);
}

void MainFrame::OnCommandLineUsage(wxCommandEvent&) {
    vmCmdLineUsageDialog dialog(this);
    ShowCentred(dialog);
}

void MainFrame::OnWhatsNew(wxCommandEvent&) {
    vmWhatsNewDialog dialog(this);
    ShowCentred(dialog);
    // The flag is cleared each time the page is shown, whether the user opened it or it was opened
    // in some other way.
    gWhatsNewAfterUpdate = false;
}

void MainFrame::OnSuggest(wxCommandEvent&) { OpenWebPage(kSuggestUrl, this); }

void MainFrame::OnChangeLanguage(wxCommandEvent&) { RunLanguageCommand(this); }

void MainFrame::OnPreferences(wxCommandEvent&) { RunPreferencesCommand(this); }

void RunLanguageCommand(wxWindow* parent) {
    vmSelectLanguageDialog dialog(parent);
    // Any result other than 4 leaves the stored language as it is.
    if (ShowCentred(dialog) != 4) return;
    const int code = dialog.GetChosenCode();
    // A code of 0 counts as no choice, and the current language is kept.
    if (code == 0) return;
    // The restart notice appears only when the choice differs from the current language, but the
    // new code is stored in either case.
    if (code != gApplicationLanguage)
        ShowMessageBox(_("To apply the language settings, please restart the application."), kInformationOk,
                       wxString(), wxString());
    gApplicationLanguage = code;
}

void RunPreferencesCommand(wxWindow* parent) {
    PreferencesPropertySheet sheet(parent);
    if (ShowCentred(sheet) != 4) return;
    // Options are written only when a configuration object exists; the restart notice below is
    // decided from the sheet either way.
    if (gConfig) WritePreferenceOptions(*gConfig);
    // One message says what a restart applies; two boxes in a row for one OK would only annoy.
    wxString message;
    if (sheet.m_languageChanged && sheet.m_themeChanged)
        message = _("Please restart the application to apply the language and interface settings.");
    else if (sheet.m_languageChanged)
        message = _("Please restart the application to apply the language settings.");
    else if (sheet.m_themeChanged)
        message = _("Please restart the application to apply the interface settings.");
    if (!message.empty()) ShowMessageBox(message, kInformationOk, wxString(), wxString());
}
