#pragma once
// WOFF 1.0 files made from a TrueType font: every table of the font, each compressed with zlib
// where that makes it smaller, behind the WOFF header and table directory. The outlines are the
// TrueType font's own, so the WOFF maps the same glyphs to the same code points.

#include <wx/string.h>

#include <string>

/// The WOFF form of the TrueType/OpenType font data; empty when the data is not such a font or a
/// table lies outside it.
std::string MakeWoffFromTrueType(const std::string& ttf);

/// Reads the TrueType file and writes its WOFF form (whole or not at all). False when the font
/// cannot be read or converted or the file cannot be written.
bool WriteWoffFile(const wxString& ttfPath, const wxString& woffPath);
