#include "generation/SfntTables.h"

#include "generation/OutputFiles.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <algorithm>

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
