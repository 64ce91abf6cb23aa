#pragma once
// The style sheet (font name + "-stylesheet.css") and the demo page (font name + "-demo.html")
// written beside an icon font for web use. Each glyph's icon name is its glyph file's name
// without folder and extension; its code point is the first code plus its position in the list.
// Names are escaped for CSS and HTML; blanks in an icon name become "-" in its class name.

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// The class-name part of an icon ("fi-" + this): the name with white space replaced by "-".
wxString IconClassName(const wxString& iconName);

/// Writes the style sheet. False when the file cannot be written.
bool WriteFontStylesheet(const wxString& path, const wxString& fontName, const std::vector<wxString>& glyphs,
                         uint32_t firstCode);

/// Writes the demo page; the chart shows the codes in hexadecimal when hexadecimalCodes is set
/// (the first code was given as "x..."), else in decimal. False when the file cannot be written.
bool WriteFontDemoPage(const wxString& path, const wxString& fontName, const std::vector<wxString>& glyphs,
                       uint32_t firstCode, bool hexadecimalCodes);
