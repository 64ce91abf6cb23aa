#pragma once
// Reading the table directory of TrueType/OpenType font data, and reading and writing whole font
// files; shared by the EOT and WOFF forms made from the TrueType font.

#include <wx/string.h>

#include <cstdint>
#include <string>

namespace sfnt {

inline uint16_t Be16(const std::string& d, size_t at) {
    return uint16_t((uint8_t(d[at]) << 8) | uint8_t(d[at + 1]));
}
inline uint32_t Be32(const std::string& d, size_t at) {
    return (uint32_t(Be16(d, at)) << 16) | Be16(d, at + 2);
}

/// One entry of the table directory; found is false for a missing table or one that does not
/// lie inside the data.
struct Table {
    uint32_t tag = 0, checksum = 0;
    size_t offset = 0, length = 0;
    bool found = false;
};

/// True when the data starts like a TrueType or OpenType font.
bool IsFontData(const std::string& font);

/// The number of entries of the table directory; 0 when the data is too short for the whole
/// directory.
size_t TableCount(const std::string& font);

/// The directory entry at index (0 <= index < TableCount).
Table TableAt(const std::string& font, size_t index);

/// The entry of the table with the four-letter tag.
Table FindTable(const std::string& font, const char* tag);

/// The table's checksum as the directory states it: the sum of its big-endian 32-bit words (the
/// last one padded with zeros); for "head", with its checkSumAdjustment counted as zero.
uint32_t TableChecksum(const std::string& font, const Table& table);

/// True when the data holds a whole TrueType or OpenType font: every table of the directory lies
/// inside the data and has the checksum the directory states, a CFF table's INDEX structures
/// (names, top dictionary, strings, global and local subroutines, one charstring per glyph) and
/// private dictionary lie inside it, and the glyph locations lead inside the glyf table. A font whose writer was cut off (a full disk, a file-size
/// limit) fails, even when its directory was made from what got written.
bool IsWholeFont(const std::string& font);

/// The whole file (at most 64 MiB); false when it cannot be read or is empty.
bool ReadFontFile(const wxString& path, std::string& data);

/// Writes the data as the file, whole or not at all.
bool WriteFontFile(const wxString& path, const std::string& data);

}  // namespace sfnt
