// The save dialogs of a composed icon: "Save as Bitmap" with its three file types, and "Save as
// SVG".
#include "Screenshots.h"

#include <wx/filedlg.h>

#include "generation/SaveAs.h"

QUILLORA_SCREENSHOT_SETTLE(save_as_bitmap_dialog, wxSize(900, 600), 900) {
    return CreateSaveAsDialog(SaveAsKind::Bitmap, "home-add", host);
}

QUILLORA_SCREENSHOT_SETTLE(save_as_svg_dialog, wxSize(900, 600), 900) {
    return CreateSaveAsDialog(SaveAsKind::Svg, "home-add", host);
}
