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

/// The whole file (at most 64 MiB); false when it cannot be read or is empty.
bool ReadFontFile(const wxString& path, std::string& data);

/// Writes the data as the file, whole or not at all.
bool WriteFontFile(const wxString& path, const std::string& data);

}  // namespace sfnt
