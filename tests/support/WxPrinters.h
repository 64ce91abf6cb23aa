#pragma once
// How toolkit values appear in test failure messages.

#include <ostream>

#include <wx/colour.h>

/// A colour as "rgb(r, g, b)" or "rgba(...)" in failure messages.
inline void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}
