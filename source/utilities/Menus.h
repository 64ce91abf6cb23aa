#pragma once
// Menu items with bitmaps and colour swatches.

#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/menu.h>

/// Appends a normal item with an empty help text.
wxMenuItem* AppendMenuItem(wxMenu* menu, int id, const wxString& label);
/// The same with the item's bitmap set before it is appended.
wxMenuItem* AppendMenuItemWithBitmap(wxMenu* menu, int id, const wxString& label, const wxBitmapBundle& bitmap);
/// The same with a 30 x 14 swatch of the colour.
wxMenuItem* AppendColourMenuItem(wxMenu* menu, int id, const wxString& label, const wxColour& colour);
