#pragma once
// Fonts of the information dialogs, each made once from a dialog's font and kept for the run.

#include <wx/font.h>

class wxWindow;

/// A font made from the window's font: the interface face when faceUi, the pixel height in
/// device-independent pixels and the weight (0 keeps the window font's weight).
wxFont MakeDialogFont(wxWindow* window, bool faceUi, int pixelHeight, int weight);
