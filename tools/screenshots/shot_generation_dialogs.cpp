// The export dialog before a generation run and the dialog that ends a successful run.
#include "Screenshots.h"

#include "dialogs/EndOfGenerationDialog.h"
#include "dialogs/ExportDialog.h"
#include "generation/GenerationOptions.h"

#include <wx/stdpaths.h>

QUILLORA_SCREENSHOT(export_dialog, wxDefaultSize) {
    ResetGenerationOptions();
    gVectorXamlIcons = gVectorFontIcons = true;
    gBitmapIcoIcons = gBitmapCustom = true;
    gBitmapCustomSizes = {36, 72, 100};
    gSaveAsMonochromeIcons = true;
    gColourMonochromeIcons = wxColour(30, 111, 217);
    return new vmDlgExportTo(host, CollectionExportTitle("Sample", 6), wxGetHomeDir());
}

QUILLORA_SCREENSHOT(end_of_generation_dialog, wxDefaultSize) { return new vmInfoEndOfGenerationDialog(host); }

QUILLORA_SCREENSHOT(end_of_generation_notes, wxDefaultSize) {
    // A run that left sizes out: the same notes the command line prints.
    return new vmInfoEndOfGenerationDialog(
        host, {wxString::Format(wxGetTranslation("ICO files hold sizes up to %d pixels: %s pixels left out"), 256, "320"),
               wxString::Format(wxGetTranslation("ICNS files hold sizes 16, 32, 48, 64, 128, 256, 512 and 1024 "
                                                 "pixels: %s pixels left out"),
                                "40")});
}
