// The preferences sheet, one picture for each of its pages.
#include "Screenshots.h"

#include "PreferencesSheet.h"

#include <wx/bookctrl.h>

namespace {

// Builds the sheet on the host and turns its book control to the given page, counted from 0; the
// entries below name pages by index, so they must follow the order in which the sheet adds them.
wxWindow* PreferencesOn(wxFrame* host, size_t page) {
    auto* sheet = new PreferencesPropertySheet(host);
    sheet->GetBookCtrl()->SetSelection(page);
    return sheet;
}

}  // namespace

// Index 0, the first page.
QUILLORA_SCREENSHOT(preferences, wxDefaultSize) { return PreferencesOn(host, 0); }
QUILLORA_SCREENSHOT(preferences_editors, wxDefaultSize) { return PreferencesOn(host, 1); }
QUILLORA_SCREENSHOT(preferences_overlays, wxDefaultSize) { return PreferencesOn(host, 2); }
QUILLORA_SCREENSHOT(preferences_auto_update, wxDefaultSize) { return PreferencesOn(host, 3); }
QUILLORA_SCREENSHOT(preferences_internet, wxDefaultSize) { return PreferencesOn(host, 4); }
QUILLORA_SCREENSHOT(preferences_cache_files, wxDefaultSize) { return PreferencesOn(host, 5); }
