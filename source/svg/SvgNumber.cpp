/*
 * Reads and writes SVG attribute numbers through std::to_chars and std::from_chars, which never
 * consult the locale. FormatSvgNumber widens what AppendSvgNumber writes. The terminated-text
 * ParseSvgNumber passes its text on to the begin/end overload.
 */
#include "svg/SvgNumber.h"

#include "utilities/TextUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

void AppendSvgNumber(std::string& out, double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // to_chars formats infinities and NaN without error, so the isfinite test is what keeps them
    // out.
    if (result.ec != std::errc() || !std::isfinite(value)) {  // no "inf" or "nan" in a document
        out += '0';
        return;
    }
    out.append(buffer, result.ptr);
}

wxString FormatSvgNumber(double value) {
    std::string text;
    AppendSvgNumber(text, value);
    // Widened here: the text is a few ASCII characters, and the toolkit's conversion costs more
    // than the formatting.
    wchar_t wide[64];
    // The widened copy is cut at 64 characters to fit the buffer.
    const size_t length = std::min(text.size(), sizeof wide / sizeof wide[0]);
    for (size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    return wxString(wide, length);
}

double ParseSvgNumber(const char* text) {
    if (!text) return 0.0;
    return ParseSvgNumber(text, text + std::strlen(text));
}

double ParseSvgNumber(const char* text, const char* end) {
    if (!text) return 0.0;
    while (text < end && (*text == ' ' || (*text >= '\t' && *text <= '\r'))) ++text;
    // The '+' is dropped only before a digit or '.', so a text such as "+-1" still fails and gives
    // 0.
    if (end - text >= 2 && *text == '+' && (text[1] == '.' || (text[1] >= '0' && text[1] <= '9'))) ++text;
    double value = 0.0;
    auto result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec != std::errc()) return 0.0;
    return value;
}

double ParseSvgNumber(const wxString& text) {
    double value = 0.0;
    return ParseCDouble(text, value) ? value : 0.0;
}

std::vector<double> ParseSvgNumberList(const wxString& text, size_t maxCount) {
    const std::string source = text.utf8_string();
    const char* pos = source.c_str();
    const char* end = pos + source.size();
    std::vector<double> values;
    while (values.size() < maxCount) {
        while (pos < end && (*pos == ',' || *pos == ' ' || (*pos >= '\t' && *pos <= '\r'))) ++pos;
        if (pos < end && *pos == '+') ++pos;
        double value = 0.0;
        auto result = std::from_chars(pos, end, value, std::chars_format::general);
        // A failed read leaves pos where it was, so the loop stops instead of spinning.
        if (result.ec != std::errc() || result.ptr == pos) break;
        values.push_back(value);
        pos = result.ptr;
    }
    return values;
}
