/*
 * Turns TrueType data into WOFF by reading every directory entry, sorting the entries by tag, and
 * then, for each table, filling its 20-byte WOFF directory entry and appending either
 * zlib-compressed bytes or the raw table, padded to four bytes. The header is filled after the
 * loop, once the total length and the uncompressed size are known. Any table entry that does not
 * lie inside the data makes the result empty.
 */
#include "generation/WoffFont.h"

#include "generation/SfntTables.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

void Put16(std::string& out, size_t at, uint32_t v) {
    out[at] = char((v >> 8) & 0xFF);
    out[at + 1] = char(v & 0xFF);
}
void Put32(std::string& out, size_t at, uint32_t v) {
    Put16(out, at, v >> 16);
    Put16(out, at + 2, v & 0xFFFF);
}

// Rounds up to a multiple of four: 5 gives 8, 8 stays 8.
size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

constexpr size_t kHeaderSize = 44;
constexpr size_t kEntrySize = 20;

}  // namespace

std::string MakeWoffFromTrueType(const std::string& ttf) {
    if (!sfnt::IsFontData(ttf)) return std::string();
    const size_t count = sfnt::TableCount(ttf);
    if (count == 0) return std::string();
    std::vector<sfnt::Table> tables;
    for (size_t i = 0; i < count; ++i) {
        const sfnt::Table table = sfnt::TableAt(ttf, i);
        if (!table.found) return std::string();
        tables.push_back(table);
    }
    // The directory goes in ascending tag order, as in the font itself.
    std::sort(tables.begin(), tables.end(), [](const sfnt::Table& a, const sfnt::Table& b) { return a.tag < b.tag; });

    std::string out(kHeaderSize + kEntrySize * count, '\0');
    // The size of the uncompressed font: a 12-byte header and 16 bytes per directory entry, then
    // each table padded. For 10 tables it starts at 172.
    size_t sfntSize = 12 + 16 * count;
    std::vector<Bytef> packed;
    for (size_t i = 0; i < count; ++i) {
        const sfnt::Table& table = tables[i];
        const auto* source = reinterpret_cast<const Bytef*>(ttf.data() + table.offset);
        uLongf packedLength = compressBound(uLong(table.length));
        packed.resize(packedLength);
        // Compressed bytes are kept only when zlib succeeds and they are strictly shorter;
        // otherwise the stored length equals the original length, which marks the table as stored
        // raw.
        const bool smaller = compress2(packed.data(), &packedLength, source, uLong(table.length), Z_BEST_COMPRESSION) == Z_OK &&
                             packedLength < table.length;
        const size_t entry = kHeaderSize + kEntrySize * i;
        Put32(out, entry, table.tag);
        // The table's offset is the current end of the output, always a multiple of four: 44 and
        // 20 are, and each table is padded after it.
        Put32(out, entry + 4, uint32_t(out.size()));
        Put32(out, entry + 8, uint32_t(smaller ? packedLength : table.length));
        Put32(out, entry + 12, uint32_t(table.length));
        Put32(out, entry + 16, table.checksum);
        if (smaller) out.append(reinterpret_cast<const char*>(packed.data()), packedLength);
        else out.append(ttf, table.offset, table.length);
        out.resize(Padded(out.size()), '\0');
        sfntSize += Padded(table.length);
    }
    out.replace(0, 4, "wOFF");
    Put32(out, 4, sfnt::Be32(ttf, 0));  // flavor: the font's own version tag
    // The total length is known only now, after every table and its padding.
    Put32(out, 8, uint32_t(out.size()));
    Put16(out, 12, uint32_t(count));
    Put32(out, 16, uint32_t(sfntSize));
    // The font's revision from head (a 16.16 number) as the WOFF version; 1.0 without it.
    const sfnt::Table head = sfnt::FindTable(ttf, "head");
    // The revision is read at byte 4 of head, so head must hold at least eight bytes.
    const uint32_t revision = head.found && head.length >= 8 ? sfnt::Be32(ttf, head.offset + 4) : 0x00010000;
    Put16(out, 20, revision >> 16);
    Put16(out, 22, revision & 0xFFFF);
    return out;  // no metadata or private block: their offsets and lengths stay 0
}

bool WriteWoffFile(const wxString& ttfPath, const wxString& woffPath) {
    std::string ttf;
    if (!sfnt::ReadFontFile(ttfPath, ttf)) return false;
    const std::string woff = MakeWoffFromTrueType(ttf);
    return !woff.empty() && sfnt::WriteFontFile(woffPath, woff);
}
