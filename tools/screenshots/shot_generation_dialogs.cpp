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
