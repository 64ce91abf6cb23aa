#pragma once
// Embedded OpenType (EOT) files made from a TrueType font: the EOT header of version 0x00020001
// (metrics from the font's OS/2 and head tables, names from its name table) followed by the
// uncompressed, unchanged TrueType data.

#include <wx/string.h>

#include <cstdint>
#include <string>

/// The EOT form of the TrueType font data; empty when the data is not a TrueType/OpenType font
/// with OS/2, head and name tables.
std::string MakeEotFromTrueType(const std::string& ttf);

/// Reads the TrueType file and writes its EOT form (whole or not at all). False when the font
/// cannot be read or converted or the file cannot be written.
bool WriteEotFile(const wxString& ttfPath, const wxString& eotPath);
