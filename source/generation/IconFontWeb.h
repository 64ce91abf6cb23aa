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

/// The fonts a page can link, by extension, in the order of their font face: every one written.
inline const std::vector<wxString> kWebFonts = {".eot", ".woff2", ".woff", ".ttf", ".svg"};

/// True when the fonts written (their extensions) hold one a page can link.
bool HasWebFont(const std::vector<wxString>& fonts);

/// Writes the style sheet; its font face links the fonts written (their extensions). False when
/// the file cannot be written, or none of the fonts is one a page can link.
bool WriteFontStylesheet(const wxString& path, const wxString& fontName, const std::vector<wxString>& glyphs,
                         uint32_t firstCode, const std::vector<wxString>& fonts = kWebFonts);

/// Writes the demo page the same way; the chart shows the codes in hexadecimal when
/// hexadecimalCodes is set (the first code was given as "x..."), else in decimal.
bool WriteFontDemoPage(const wxString& path, const wxString& fontName, const std::vector<wxString>& glyphs,
                       uint32_t firstCode, bool hexadecimalCodes, const std::vector<wxString>& fonts = kWebFonts);
