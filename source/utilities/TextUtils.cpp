/*
 * Locale-independent wxString helpers: delimited fields, number and bar lists, padding, short
 * colours, icon-name checks, translation, a long date through the C library, and marked HTML
 * sections. ParseIntList and SplitBarList share SplitFields, and ParseIntList reads each field
 * through ParseCInteger. Both number readers use std::from_chars, so the process locale never
 * changes how digits are read.
 */
#include "utilities/TextUtils.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// Fields split by the rules of ParseIntList and SplitBarList.
std::vector<wxString> SplitFields(const wxString& text, wxUniChar separator) {
    std::vector<wxString> fields;
    size_t start = 0;
    // The loop stops once start reaches the end, so "a;" gives only "a", ";a" gives "" and "a",
    // and an empty text gives no fields.
    while (start < text.length()) {
        size_t end = text.find(separator, start);
        if (end == wxString::npos) end = text.length();
        fields.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return fields;
}

}  // namespace

void SplitAtLastBar(const wxString& text, wxString& left, wxString& right) {
    const size_t at = text.rfind('|');
    if (at == wxString::npos) {
        right = text;
        return;
    }
    left = text.Left(at);
    right = text.Mid(at + 1);
}

void SplitAtFirst(const wxString& text, wxUniChar character, wxString& before, wxString& after) {
    const size_t at = text.find(character);
    if (at == wxString::npos) {
        before = text;
        after.clear();
        return;
    }
    before = text.Left(at);
    after = text.Mid(at + 1);
}

wxString GetDelimitedField(const wxString& text, int index, wxUniChar separator) {
    if (index < 0) return wxString();
    size_t start = 0;
    // Skips index separators: "a,b,c" with index 1 starts at 2, ends at the comma at 3 and returns
    // "b"; index 5 runs out of separators and returns empty.
    for (int i = 0; i < index; ++i) {
        const size_t at = text.find(separator, start);
        if (at == wxString::npos) return wxString();
        start = at + 1;
    }
    const size_t end = text.find(separator, start);
    return text.Mid(start, end == wxString::npos ? wxString::npos : end - start);
}

size_t CountChar(const wxString& text, wxUniChar character) {
    size_t n = 0;
    for (wxUniChar c : text)
        if (c == character) ++n;
    return n;
}

void JoinIntList(const std::vector<uint32_t>& list, wxString& text) {
    text.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += ';';
        // The cast makes the argument match %lu wherever unsigned long is wider than uint32_t.
        text += wxString::Format("%lu", static_cast<unsigned long>(list[i]));
    }
}

void ParseIntList(const wxString& text, std::vector<int32_t>& list) {
    list.clear();
    for (const wxString& field : SplitFields(text, ';')) {
        long value = 0;
        // A field without digits fails the parse and leaves value at its 0.
        ParseCInteger(field, value);
        list.push_back(int32_t(value));
    }
}

void JoinBarList(const wxArrayString& list, wxString& text) {
    text.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += '|';
        text += list[i];
    }
}

void SplitBarList(const wxString& text, wxArrayString& list) {
    list.clear();
    for (const wxString& field : SplitFields(text, '|')) list.push_back(field);
}

int CompareIntValues(const int32_t* first, const int32_t* second) {
    // Gives -1, 0 or 1 from two comparisons, avoiding the overflow a subtraction would have for
    // INT32_MIN against 1.
    return (*first > *second) - (*first < *second);
}

wxString PadWithSpaces(const wxString& text, int count) {
    if (count <= 0) return text;
    const wxString pad(' ', size_t(count));
    // Pads both sides: "x" with count 2 becomes "  x  ".
    return pad + text + pad;
}

wxString ExpandShortHexColour(const wxString& text) {
    // The digits are not checked: any four characters after "#" pass, so "#a1F" becomes "#aa11FF"
    // and "#xyz" becomes "#xxyyzz".
    if (text.length() != 4 || text[0] != '#') return text;
    wxString out = "#";
    for (size_t i = 1; i < 4; ++i) {
        out += text[i];
        out += text[i];
    }
    return out;
}

bool IsValidIconName(const wxString& name) {
    static const wxString forbidden = "*?\\/:\"<>|.";
    for (wxUniChar c : name)
        if (forbidden.find(c) != wxString::npos) return false;
    return true;
}

wxString TranslateText(const wxString& text) { return wxGetTranslation(text); }

wxString FormatLongDate(const wxString& dayMonthYear) {
    // Three decimal integers separated by blanks, nothing else: "2026-12-13" or "13.12.2026" are
    // not dates of this form, whatever a number scan would make of them. Values out of their
    // calendar range are normalised as mktime does ("32 1 2026" is February 1).
    long values[3] = {0, 0, 0};
    size_t count = 0;
    const std::wstring text = dayMonthYear.ToStdWstring();
    const auto isBlank = [&](size_t at) { return text[at] == L' ' || text[at] == L'\t'; };
    const auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= L'0' && text[at] <= L'9'; };
    size_t i = 0;
    while (i < text.size()) {
        if (isBlank(i)) {
            ++i;
            continue;
        }
        // A fourth number, as in "1 2 2026 5", rejects the whole text.
        if (count == 3) return wxString();
        const bool negative = text[i] == L'-';
        if (text[i] == L'-' || text[i] == L'+') ++i;
        if (!isDigit(i)) return wxString();
        long value = 0;
        for (; isDigit(i); ++i) {
            value = value * 10 + (text[i] - L'0');
            // The cap keeps every value well inside int for the tm fields below.
            if (value > 99999) return wxString();  // far past any date the fields can name
        }
        // A number must end at a blank or the text's end, so "12x 1 2026" is rejected.
        if (i < text.size() && !isBlank(i)) return wxString();
        values[count++] = negative ? -value : value;
    }
    if (count != 3) return wxString();
    // Starting from the current local time gives mktime a fully filled struct; only day, month and
    // year are then overwritten.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_mday = int(values[0]);
    tm.tm_mon = int(values[1]) - 1;
    tm.tm_year = int(values[2]) - 1900;
    // -1 lets mktime decide daylight saving itself for the chosen date.
    tm.tm_isdst = -1;
    // mktime normalises in place, so the year is checked after normalising: "31 12 9999" passes
    // while "32 12 9999" becomes January 1 of 10000 and is rejected.
    if (std::mktime(&tm) == std::time_t(-1) || tm.tm_year + 1900 < 1 || tm.tm_year + 1900 > 9999) return wxString();
    char out[128];
    // strftime returns 0 when the text does not fit, which leaves the result empty.
    const size_t n = std::strftime(out, sizeof out, "%B %d, %Y", &tm);
    // The interface language's time locale writes UTF-8; a time locale of the environment may not.
    const wxString date = wxString::FromUTF8(out, n);
    // FromUTF8 yields an empty string for bytes that are not valid UTF-8, so those are decoded
    // with the C library's conversion instead.
    return date.empty() ? wxString(out, wxConvLibc, n) : date;
}

wxString FilterHtmlSections(const wxString& html, const wxString& section) {
    static const wxString startTag = "<!-- START:";
    wxString result;
    size_t pos = 0;
    while (pos < html.length()) {
        const size_t start = html.find(startTag, pos);
        if (start == wxString::npos) {
            result += html.Mid(pos);
            break;
        }
        result += html.Mid(pos, start - pos);
        // The first "-->" after the start tag closes the marker; without one the rest is copied
        // unchanged.
        const size_t close = html.find("-->", start);
        if (close == wxString::npos) {
            result += html.Mid(start);
            break;
        }
        // Only trailing blanks are trimmed, so "<!-- START:intro -->" names "intro" and pairs with
        // "<!-- END:intro -->".
        wxString name = html.Mid(start + startTag.length(), close - start - startTag.length());
        name.Trim(true);
        const wxString endTag = "<!-- END:" + name + " -->";
        const size_t contentStart = close + 3;
        const size_t end = html.find(endTag, contentStart);
        // A section without its end marker is copied, marker and all, with everything after it.
        if (end == wxString::npos) {
            result += html.Mid(start);
            break;
        }
        // The content is copied as it stands, so markers nested inside a kept section stay in the
        // output.
        if (name == section) result += html.Mid(contentStart, end - contentStart);
        pos = end + endTag.length();
    }
    return result;
}

bool ParseCInteger(const wxString& text, long& value) {
    const std::string s = text.utf8_string();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    // The sign is taken here and applied after parsing, so an overflowing magnitude can clamp to
    // the correct limit.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long result = 0;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), result);
    if (end == s.data() + i) return false;
    // Clamps as strtol does: "-9223372036854775808" overflows the magnitude on a 64-bit long and
    // yields LONG_MIN.
    if (ec == std::errc::result_out_of_range) result = negative ? LONG_MIN : LONG_MAX;
    else if (negative) result = -result;
    value = result;
    return true;
}

bool ParseCDouble(const wxString& text, double& value) {
    const std::string s = text.utf8_string();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // from_chars accepts a leading '-' but not '+', so only '+' is skipped here.
    if (i < s.size() && s[i] == '+') ++i;
    double result = 0;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), result);
    // An out-of-range value, such as "1e999", is rejected rather than clamped.
    if (end == s.data() + i || ec != std::errc()) return false;
    value = result;
    return true;
}
