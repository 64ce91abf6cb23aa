#include "generation/SfntTables.h"

#include "generation/OutputFiles.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace sfnt {

bool IsFontData(const std::string& font) {
    return font.size() >= 12 && (Be32(font, 0) == 0x00010000 || font.compare(0, 4, "OTTO") == 0 ||
                                 font.compare(0, 4, "true") == 0);
}

size_t TableCount(const std::string& font) {
    if (font.size() < 12) return 0;
    const size_t count = Be16(font, 4);
    return 12 + 16 * count <= font.size() ? count : 0;
}

Table TableAt(const std::string& font, size_t index) {
    Table table;
    const size_t record = 12 + 16 * index;
    if (record + 16 > font.size()) return table;
    table.tag = Be32(font, record);
    table.checksum = Be32(font, record + 4);
    table.offset = Be32(font, record + 8);
    table.length = Be32(font, record + 12);
    table.found = table.offset <= font.size() && table.length <= font.size() - table.offset;
    return table;
}

Table FindTable(const std::string& font, const char* tag) {
    for (size_t i = 0, n = TableCount(font); i < n; ++i)
        if (font.compare(12 + 16 * i, 4, tag, 4) == 0) return TableAt(font, i);
    return Table();
}

uint32_t TableChecksum(const std::string& font, const Table& table) {
    const bool head = table.tag == 0x68656164;  // "head"
    uint32_t sum = 0;
    const size_t end = std::min(table.offset + table.length, font.size());
    for (size_t at = table.offset; at < end; at += 4) {
        if (head && at - table.offset == 8) continue;  // checkSumAdjustment
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = (word << 8) | (at + k < end ? uint8_t(font[at + k]) : 0u);
        sum += word;
    }
    return sum;
}

namespace {

constexpr size_t kNone = std::string::npos;

/// The end of the CFF INDEX at `at` of the table (offsets relative to the table's start), or
/// kNone when it does not lie inside the table; its entry count in `count`.
size_t IndexEnd(std::string_view cff, size_t at, size_t* count = nullptr) {
    if (at > cff.size() || cff.size() - at < 2) return kNone;
    const size_t n = (uint8_t(cff[at]) << 8) | uint8_t(cff[at + 1]);
    if (count) *count = n;
    if (n == 0) return at + 2;
    if (cff.size() - at < 3) return kNone;
    const size_t offSize = uint8_t(cff[at + 2]);
    if (offSize < 1 || offSize > 4) return kNone;
    const size_t offsets = at + 3;
    if ((cff.size() - offsets) / offSize < n + 1) return kNone;
    const size_t data = offsets + (n + 1) * offSize - 1;  // offsets count from 1
    size_t previous = 1;
    for (size_t i = 0; i <= n; ++i) {
        size_t offset = 0;
        for (size_t k = 0; k < offSize; ++k) offset = (offset << 8) | uint8_t(cff[offsets + i * offSize + k]);
        if ((i == 0 && offset != 1) || offset < previous || offset > cff.size() - data) return kNone;
        previous = offset;
    }
    return data + previous;
}

/// The start and end of entry `index` of the INDEX at `at` (known to lie inside the table).
std::pair<size_t, size_t> IndexEntry(std::string_view cff, size_t at, size_t index) {
    const size_t n = (uint8_t(cff[at]) << 8) | uint8_t(cff[at + 1]);
    const size_t offSize = uint8_t(cff[at + 2]);
    const auto offset = [&](size_t i) {
        size_t value = 0;
        for (size_t k = 0; k < offSize; ++k) value = (value << 8) | uint8_t(cff[at + 3 + i * offSize + k]);
        return value;
    };
    const size_t data = at + 3 + (n + 1) * offSize - 1;
    return {data + offset(index), data + offset(index + 1)};
}

/// The integer operands a DICT gives its operators (real numbers count as 0); false when the
/// DICT is malformed. Operators with two bytes (12 x) are given as 1200 + x.
bool ReadDict(std::string_view dict, std::vector<std::pair<int, std::vector<long>>>& entries) {
    std::vector<long> operands;
    for (size_t at = 0; at < dict.size();) {
        const int b0 = uint8_t(dict[at]);
        const size_t left = dict.size() - at;
        if (b0 <= 21) {
            int op = b0;
            if (b0 == 12) {
                if (left < 2) return false;
                op = 1200 + uint8_t(dict[at + 1]);
                ++at;
            }
            ++at;
            entries.emplace_back(op, std::move(operands));
            operands.clear();
        } else if (b0 == 28) {
            if (left < 3) return false;
            operands.push_back(int16_t((uint8_t(dict[at + 1]) << 8) | uint8_t(dict[at + 2])));
            at += 3;
        } else if (b0 == 29) {
            if (left < 5) return false;
            operands.push_back(int32_t(uint32_t(uint8_t(dict[at + 1])) << 24 | uint32_t(uint8_t(dict[at + 2])) << 16 |
                                       uint32_t(uint8_t(dict[at + 3])) << 8 | uint8_t(dict[at + 4])));
            at += 5;
        } else if (b0 == 30) {
            // A real number: nibbles up to the one that ends it (0xf).
            bool ended = false;
            for (++at; at < dict.size() && !ended; ++at)
                ended = (uint8_t(dict[at]) & 0x0f) == 0x0f || (uint8_t(dict[at]) >> 4) == 0x0f;
            if (!ended) return false;
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            operands.push_back(b0 - 139);
            ++at;
        } else if (b0 >= 247 && b0 <= 254) {
            if (left < 2) return false;
            const int b1 = uint8_t(dict[at + 1]);
            operands.push_back(b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108);
            at += 2;
        } else {
            return false;
        }
    }
    return operands.empty();
}

/// The last operands the DICT gives the operator; empty when it gives none.
std::vector<long> Operands(const std::vector<std::pair<int, std::vector<long>>>& entries, int op) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->first == op) return it->second;
    return {};
}

/// True when the CFF table's structures lie inside it: header, name, top DICT, string and global
/// subroutine INDEXes one after the other, then for each font of the top DICT its charstrings
/// (one per glyph of the font), its private DICT and its local subroutines.
bool IsWholeCff(std::string_view cff, size_t glyphs) {
    if (cff.size() < 4 || uint8_t(cff[0]) != 1) return false;
    const size_t names = uint8_t(cff[2]);
    size_t fonts = 0;
    const size_t topDicts = IndexEnd(cff, names, &fonts);
    if (topDicts == kNone || fonts == 0) return false;
    size_t topCount = 0;
    const size_t strings = IndexEnd(cff, topDicts, &topCount);
    if (strings == kNone || topCount != fonts) return false;
    const size_t globalSubrs = IndexEnd(cff, strings);
    if (globalSubrs == kNone || IndexEnd(cff, globalSubrs) == kNone) return false;
    for (size_t f = 0; f < fonts; ++f) {
        const auto [from, to] = IndexEntry(cff, topDicts, f);
        std::vector<std::pair<int, std::vector<long>>> top;
        if (!ReadDict(cff.substr(from, to - from), top)) return false;
        if (!Operands(top, 1230).empty()) continue;  // a CID font: its font DICTs are not followed
        const std::vector<long> charStrings = Operands(top, 17);
        size_t count = 0;
        if (charStrings.size() != 1 || charStrings[0] < 0 || IndexEnd(cff, size_t(charStrings[0]), &count) == kNone ||
            (glyphs != 0 && count != glyphs))
            return false;
        const std::vector<long> privateDict = Operands(top, 18);  // size, offset
        if (privateDict.empty()) continue;
        if (privateDict.size() != 2 || privateDict[0] < 0 || privateDict[1] < 0 ||
            size_t(privateDict[1]) > cff.size() || size_t(privateDict[0]) > cff.size() - size_t(privateDict[1]))
            return false;
        std::vector<std::pair<int, std::vector<long>>> priv;
        if (!ReadDict(cff.substr(size_t(privateDict[1]), size_t(privateDict[0])), priv)) return false;
        const std::vector<long> subrs = Operands(priv, 19);  // from the private DICT's start
        if (!subrs.empty() && (subrs.size() != 1 || subrs[0] < 0 ||
                               IndexEnd(cff, size_t(privateDict[1]) + size_t(subrs[0])) == kNone))
            return false;
    }
    return true;
}

/// True when the TrueType glyph locations (loca) lead to the glyph outlines inside the glyf table,
/// one after the other.
bool IsWholeGlyf(const std::string& font, const Table& glyf, size_t glyphs) {
    const Table loca = FindTable(font, "loca");
    const Table head = FindTable(font, "head");
    if (!loca.found || !head.found || head.length < 54) return false;
    const bool longOffsets = Be16(font, head.offset + 50) != 0;  // indexToLocFormat
    const size_t entry = longOffsets ? 4 : 2;
    if (glyphs == 0) glyphs = loca.length / entry - 1;
    if (loca.length / entry < glyphs + 1) return false;
    size_t previous = 0;
    for (size_t i = 0; i <= glyphs; ++i) {
        const size_t at = loca.offset + i * entry;
        const size_t offset = longOffsets ? Be32(font, at) : size_t(Be16(font, at)) * 2;
        if (offset < previous || offset > glyf.length) return false;
        previous = offset;
    }
    return true;
}

}  // namespace

bool IsWholeFont(const std::string& font) {
    const size_t count = TableCount(font);
    if (!IsFontData(font) || count == 0) return false;
    for (size_t i = 0; i < count; ++i) {
        const Table table = TableAt(font, i);
        if (!table.found || TableChecksum(font, table) != table.checksum) return false;
    }
    const Table maxp = FindTable(font, "maxp");
    const size_t glyphs = maxp.found && maxp.length >= 6 ? Be16(font, maxp.offset + 4) : 0;
    const Table cff = FindTable(font, "CFF ");
    if (cff.found && !IsWholeCff(std::string_view(font).substr(cff.offset, cff.length), glyphs)) return false;
    const Table glyf = FindTable(font, "glyf");
    return !glyf.found || IsWholeGlyf(font, glyf, glyphs);
}

bool ReadFontFile(const wxString& path, std::string& data) {
    wxLogNull quiet;
    wxFFile in(path, "rb");
    if (!in.IsOpened()) return false;
    const wxFileOffset length = in.Length();
    if (length <= 0 || length > (wxFileOffset(64) << 20)) return false;
    data.assign(size_t(length), '\0');
    return in.Read(data.data(), data.size()) == data.size();
}

bool WriteFontFile(const wxString& path, const std::string& data) {
    WholeFile file(path);
    return file.IsOk() && file.Write(data.data(), data.size()) && file.Commit();
}

}  // namespace sfnt
