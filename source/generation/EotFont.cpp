/*
 * Builds an Embedded OpenType file from TrueType bytes in memory. The little-endian header takes
 * its fields from the font's OS/2 and head tables and its four names from Windows Unicode records
 * of the name table. The unchanged font follows the header. The total size is written as zero
 * first and patched once the whole buffer is known.
 */
#include "generation/EotFont.h"

#include "generation/SfntTables.h"

namespace {

using sfnt::Be16;
using sfnt::Be32;
using sfnt::FindTable;
using sfnt::Table;

// Writes the low byte first, so 0x504C becomes the bytes 0x4C, 0x50.
void Le16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
void Le32(std::string& out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

/// The name of the id as UTF-16 little-endian bytes, from the Windows Unicode record (English
/// (US) preferred); empty when the table has none.
std::string WindowsName(const std::string& font, const Table& name, uint16_t nameId) {
    // The name table begins with three 16-bit fields (format, record count, string offset) before
    // its 12-byte records.
    if (name.length < 6) return std::string();
    const size_t count = Be16(font, name.offset + 2);
    const size_t strings = name.offset + Be16(font, name.offset + 4);
    std::string best;
    for (size_t i = 0; i < count; ++i) {
        const size_t r = name.offset + 6 + 12 * i;
        if (r + 12 > name.offset + name.length) break;
        // Only platform 3, encoding 1 records with the requested name id are used.
        if (Be16(font, r) != 3 || Be16(font, r + 2) != 1 || Be16(font, r + 6) != nameId) continue;
        // Rounded down to even so the byte swap below stays in pairs: a length of 7 reads 6 bytes.
        const size_t length = Be16(font, r + 8) & ~size_t(1);
        const size_t at = strings + Be16(font, r + 10);
        // A record whose text would run past the font's end is passed over rather than read out of
        // range.
        if (at + length > font.size()) continue;
        std::string text;
        for (size_t k = 0; k < length; k += 2) {  // big-endian to little-endian
            text.push_back(font[at + k + 1]);
            text.push_back(font[at + k]);
        }
        // Language 0x409 wins at once; otherwise the first matching record seen is kept.
        if (Be16(font, r + 4) == 0x409) return text;
        if (best.empty()) best = text;
    }
    return best;
}

// An empty name still adds four zero bytes (padding and length).
void AppendName(std::string& out, const std::string& utf16le) {
    Le16(out, 0);  // padding
    Le16(out, uint32_t(utf16le.size()));
    out += utf16le;
}

}  // namespace

std::string MakeEotFromTrueType(const std::string& ttf) {
    if (!sfnt::IsFontData(ttf)) return std::string();
    const Table os2 = FindTable(ttf, "OS/2"), head = FindTable(ttf, "head"), name = FindTable(ttf, "name");
    // A length of 78 covers every OS/2 field read below except the code pages.
    if (!os2.found || !head.found || !name.found || os2.length < 78 || head.length < 12) return std::string();
    const size_t o = os2.offset;

    std::string out;
    Le32(out, 0);  // EOTSize, filled below
    Le32(out, uint32_t(ttf.size()));
    Le32(out, 0x00020001);
    Le32(out, 0);                      // flags: no subsetting, compression or obfuscation
    out.append(ttf, o + 32, 10);       // PANOSE
    out.push_back(char(1));            // DEFAULT_CHARSET
    out.push_back(char((Be16(ttf, o + 62) & 1) ? 1 : 0));  // italic from fsSelection
    Le32(out, Be16(ttf, o + 4));       // weight class
    Le16(out, Be16(ttf, o + 8));       // fsType
    Le16(out, 0x504C);                 // magic number
    for (int i = 0; i < 4; ++i) Le32(out, Be32(ttf, o + 42 + 4 * i));  // Unicode ranges
    // An OS/2 table shorter than 86 bytes has no code page fields, so zeros are written.
    for (int i = 0; i < 2; ++i) Le32(out, os2.length >= 86 ? Be32(ttf, o + 78 + 4 * i) : 0);  // code pages
    Le32(out, Be32(ttf, head.offset + 8));  // checkSumAdjustment
    for (int i = 0; i < 4; ++i) Le32(out, 0);  // reserved
    AppendName(out, WindowsName(ttf, name, 1));  // family
    AppendName(out, WindowsName(ttf, name, 2));  // style
    AppendName(out, WindowsName(ttf, name, 5));  // version
    AppendName(out, WindowsName(ttf, name, 4));  // full name
    AppendName(out, std::string());              // root string: usable from every site
    out += ttf;
    const uint32_t size = uint32_t(out.size());
    // Patches the first four bytes with the total length, little-endian, over the zero written at
    // the start.
    for (int i = 0; i < 4; ++i) out[i] = char((size >> (8 * i)) & 0xFF);
    return out;
}

bool WriteEotFile(const wxString& ttfPath, const wxString& eotPath) {
    std::string ttf;
    if (!sfnt::ReadFontFile(ttfPath, ttf)) return false;
    const std::string eot = MakeEotFromTrueType(ttf);
    // An empty conversion writes no file.
    return !eot.empty() && sfnt::WriteFontFile(eotPath, eot);
}
