// The about box, the language dialog, the edit-with recommendation and the two page dialogs.
#include "Screenshots.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/EditWithStelvaneDialog.h"
#include "dialogs/InfoPageDialogs.h"
#include "dialogs/LanguageDialog.h"
#include "utilities/Globals.h"

QUILLORA_SCREENSHOT(about_dialog, wxDefaultSize) { return new vmAboutDialog(host); }

QUILLORA_SCREENSHOT(language_dialog, wxDefaultSize) { return new vmSelectLanguageDialog(host); }

QUILLORA_SCREENSHOT(edit_with_dialog, wxDefaultSize) { return new vmEditWithStelvaneDialog(host); }

// The pages are photographed once loaded, as the user sees them.
QUILLORA_SCREENSHOT_SETTLE(usage_dialog, wxDefaultSize, 800) {
    auto* dialog = new vmCmdLineUsageDialog(host);
    shots::ReadyWhenLoaded(dialog->GetWebView());
    return dialog;
}

QUILLORA_SCREENSHOT_SETTLE(whats_new_dialog, wxDefaultSize, 800) {
    // The page the build keeps beside the program stands in for the installed one.
    const wxString saved = gUserDataFolder;
    gUserDataFolder = gProgramFolder;
    auto* dialog = new vmWhatsNewDialog(host);
    gUserDataFolder = saved;
    shots::ReadyWhenLoaded(dialog->GetWebView());
    return dialog;
}
