#pragma once
// The interface font, text measuring and the two-line captions of thumbnail items.

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

#include <functional>
#include <vector>

/// Sets the interface face name; when the font refuses it, the default font family.
void SetUiFontFace(wxFont& font);

/// Width in pixels of the translated text, measured by the window with the font.
int GetTextWidth(const wxString& text, wxWindow* window, const wxFont& font);

/// The text with its lines broken at blanks where they are wider than `width` pixels in the
/// window's font (a word wider than that keeps a line of its own).
wxString WrapToWidth(const wxString& text, wxWindow* window, int width);

/// The lines of a thumbnail caption in a width, as measured by `measure`: "-" shown as a blank;
/// one line when it fits, else two, broken at the last blank that lets the first line fit (inside
/// a word only when the first word alone is too wide); a second line that does not fit is cut and
/// ends in an ellipsis ("\u2026").
std::vector<wxString> SplitItemCaption(const wxString& text, int width,
                                       const std::function<int(const wxString&)>& measure);

/// Draws the lines of SplitItemCaption centred in the rectangle, clipped to it.
void DrawItemCaption(wxDC& dc, const wxString& text, const wxRect& rect);
