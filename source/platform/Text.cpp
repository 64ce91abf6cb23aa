#include "platform/Text.h"

#include <wx/strconv.h>

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// control of the same value, as the Windows conversion does.
const wchar_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

wxString DecodeWindows1252(const char* data, size_t length) {
    wxString out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        out += wxUniChar(static_cast<wxUint32>((b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : wchar_t(b)));
    }
    return out;
}

wxString DecodeText(const char* data, size_t length) {
    if (!data || length == 0) return wxString();
    wxMBConvStrictUTF8 utf8;
    if (utf8.ToWChar(nullptr, 0, data, length) == wxCONV_FAILED) return DecodeWindows1252(data, length);
    return wxString(data, utf8, length);
}

}  // namespace platform
