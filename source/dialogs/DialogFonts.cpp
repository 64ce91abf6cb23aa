/*
 * Derives a dialog font from a window's font, with an optional interface face, a DPI-scaled pixel
 * height and an optional numeric weight.
 */
#include "DialogFonts.h"

#include "utilities/Dpi.h"
#include "utilities/Fonts.h"

#include <wx/window.h>

wxFont MakeDialogFont(wxWindow* window, bool faceUi, int pixelHeight, int weight) {
    wxFont font = window->GetFont();
    if (faceUi) SetUiFontFace(font);
    font.SetPixelSize(wxSize(0, ScaleByDpi(pixelHeight)));
    if (weight > 0) font.SetNumericWeight(weight);
    return font;
}
