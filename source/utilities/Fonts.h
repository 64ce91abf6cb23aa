#pragma once
// The interface font, text measuring and the two-line captions of thumbnail items.

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

/// Sets the interface face name; when the font refuses it, the default font family.
void SetUiFontFace(wxFont& font);

/// Width in pixels of the translated text, measured by the window with the font.
int GetTextWidth(const wxString& text, wxWindow* window, const wxFont& font);

/// Draws a caption of at most two lines centred in the rectangle ("-" shown as blanks); a second
/// line that does not fit ends in an ellipsis. Drawing is clipped to the rectangle.
void DrawItemCaption(wxDC& dc, const wxString& text, const wxRect& rect);
