/*
 * Rewrites SVG attribute text (path data, point lists, single lengths, dash lists and transform
 * lists) with its coordinates multiplied by a factor. Each entry point converts the wxString to
 * UTF-8, walks it with a character pointer or index, and appends numbers through AppendSvgNumber
 * or FormatSvgNumber. ReadSvgNumber is the shared scanner that passes over one number's sign,
 * digits, fraction and exponent. ReadSvgPointPair splits point lists into pairs.
 */
#include "svg/SvgScale.h"

#include "svg/SvgAttributes.h"
#include "svg/SvgNumber.h"

#include <cstring>
#include <wx/tokenzr.h>
#include <vector>

namespace {

// The range '\t'..'\r' takes in tab, line feed, vertical tab, form feed and carriage return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsNumber(char c) { return c == '+' || c == '-' || c == '.' || IsDigit(c); }

const char* SkipSeparators(const char* pos) {
    while (*pos && (IsSpace(*pos) || *pos == ',')) ++pos;
    return pos;
}

const char* SkipSpaces(const char* pos) {
    while (*pos && IsSpace(*pos)) ++pos;
    return pos;
}

// Reads one number into text (as ReadSvgNumber does, however long it is); empty when none starts
// at pos.
const char* ReadNumberText(const char* pos, std::string& text) {
    const char* start = pos;
    if (StartsNumber(*pos)) pos = ReadSvgNumber(pos, nullptr, 0);
    text.assign(start, pos);
    bool hasDigit = false;
    for (char c : text) hasDigit = hasDigit || IsDigit(c);
    // A bare sign or dot such as "-" or "." holds no digit and counts as no number, so callers
    // stop there.
    if (!hasDigit) text.clear();
    return pos;
}

wxString FromAscii(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

const char* ReadSvgNumber(const char* pos, char* buffer, std::size_t size) {
    std::size_t kept = 0;
    auto copy = [&](char c) {
        // One slot is always kept for the terminator. With size 0 the test never passes, so a null
        // buffer is never written.
        if (kept + 1 < size) buffer[kept++] = c;
    };
    if (*pos == '+' || *pos == '-') copy(*pos++);
    while (IsDigit(*pos)) copy(*pos++);
    if (*pos == '.') {
        copy(*pos++);
        while (IsDigit(*pos)) copy(*pos++);
    }
    if (*pos == 'e' || *pos == 'E') {
        copy(*pos++);
        if (*pos == '+' || *pos == '-') copy(*pos++);
        while (IsDigit(*pos)) copy(*pos++);
    }
    // Example: "12.5e3x" with size 4 stores "12." and returns the position of 'x'.
    if (size > 0) buffer[kept] = 0;
    return pos;
}

wxString ScaleSvgPathData(const wxString& text, double factor) {
    const std::string source = text.utf8_string();
    const char* pos = source.c_str();
    std::string out;
    out.reserve(source.size() + 16);
    bool lastWasNumber = false;
    char command = 0;
    int argument = 0;  // index of the next argument of the current command
    while (true) {
        pos = SkipSeparators(pos);
        if (!*pos) break;
        const bool inArc = command == 'A' || command == 'a';
        // Arc arguments come in groups of seven: rx, ry, rotation, large-arc flag, sweep flag, x
        // and y. Slot 2 keeps its value, and slots 3 and 4 are copied as they are.
        const int arcSlot = inArc ? argument % 7 : -1;
        if (StartsNumber(*pos) || *pos == 'e' || *pos == 'E') {
            if (lastWasNumber) out += ',';
            // Example: "A5,5,30,0110,20" reads the flags '0' and '1', then 10 as x and 20 as y.
            // With a factor of 2 the values become 10, 10, 30, 0, 1, 20, 40.
            if ((arcSlot == 3 || arcSlot == 4) && (*pos == '0' || *pos == '1')) {
                // Arc flags are single digits and may be written without separators ('011').
                out += *pos++;
            } else if (*pos == 'e' || *pos == 'E') {
                // A lone exponent letter is written as 0. Only the letter is consumed, so digits
                // after it are read as the next argument.
                ++pos;
                out += '0';
            } else {
                // The value comes from the whole number, however many characters it has.
                const char* start = pos;
                pos = ReadSvgNumber(pos, nullptr, 0);
                const double value = ParseSvgNumber(start, pos);
                AppendSvgNumber(out, arcSlot == 2 ? value : value * factor);
            }
            lastWasNumber = true;
            ++argument;
        } else {
            // Any other character is taken as a command and restarts the count. Repeated implicit
            // arcs keep counting, so argument % 7 stays aligned.
            command = *pos;
            argument = 0;
            out += *pos++;
            lastWasNumber = false;
        }
    }
    return FromAscii(out);
}

const char* ReadSvgPointPair(const char* pos, std::string& x, std::string& y) {
    x.clear();
    y.clear();
    const char* start = SkipSpaces(pos);
    std::string first, second;
    const char* next = ReadNumberText(start, first);
    // On failure the original position is returned. A lone trailing number fails at the second
    // read and is dropped.
    if (first.empty()) return pos;
    next = SkipSpaces(next);
    if (*next == ',') next = SkipSpaces(next + 1);
    next = ReadNumberText(next, second);
    if (second.empty()) return pos;
    x = first;
    y = second;
    next = SkipSpaces(next);
    if (*next == ',') next = SkipSpaces(next + 1);
    return next;
}

wxString ScaleSvgPoints(const wxString& text, double factor) {
    const std::string source = text.utf8_string();
    const char* pos = source.c_str();
    std::string out, x, y;
    while (true) {
        pos = ReadSvgPointPair(pos, x, y);
        // Scaling stops at the first text that is not a pair, and anything after it is left out.
        if (x.empty() || y.empty()) break;
        if (!out.empty()) out += ' ';
        AppendSvgNumber(out, ParseSvgNumber(x.c_str()) * factor);
        out += ',';
        AppendSvgNumber(out, ParseSvgNumber(y.c_str()) * factor);
    }
    return FromAscii(out);
}

wxString ScaleSvgLength(const wxString& text, double factor) {
    static const struct {
        const char* name;
        double pixels;
    } kUnits[] = {{"px", 1.0}, {"pt", 96.0 / 72.0}, {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54}, {"in", 96.0}};
    const std::string source = text.utf8_string();
    const char* s = source.c_str();
    while (IsSpace(*s)) ++s;
    double leading = 0.0;
    // Only the returned position is used here, as the start of the unit. The value comes from
    // ParseSvgNumber on the whole text.
    const char* unit = ScanSvgNumber(s, &leading);
    double value = ParseSvgNumber(text);
    for (const auto& u : kUnits) {
        // Only the first two unit characters are compared. Example: "12pt" at factor 1 gives 12 ×
        // 96 / 72 = 16. Any other unit leaves the number unconverted.
        if (std::strncmp(unit, u.name, 2) == 0) {
            value *= u.pixels;
            break;
        }
    }
    return FormatSvgNumber(value * factor);
}

wxString ScaleSvgDashArray(const wxString& text, double factor) {
    if (text.Strip(wxString::both) == wxS("none")) return wxS("none");
    wxString scaled;
    // wxTOKEN_STRTOK skips empty tokens, so runs of commas or blanks add no zero lengths.
    wxStringTokenizer lengths(text, ", \t\r\n", wxTOKEN_STRTOK);
    while (lengths.HasMoreTokens()) scaled += (scaled.empty() ? "" : " ") + ScaleSvgLength(lengths.GetNextToken(), factor);
    return scaled;
}

wxString ScaleSvgTransform(const wxString& text, double factor) {
    const std::string source = text.utf8_string();
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = source.find('(', pos);
        const std::size_t close = source.find(')', pos);
        // Scanning stops at the first ')' that comes before its '(' or at a missing bracket, and
        // the rest is dropped.
        if (open == std::string::npos || close == std::string::npos || close < open) break;
        // The name: what lies between the previous ')' and '(' without white space or the comma
        // that may separate two transforms.
        std::string name;
        for (std::size_t i = pos; i < open; ++i) {
            const char c = source[i];
            if (IsSpace(c) || c == ',') continue;
            // The name is lowercased so matching ignores case. skewX and skewY get their mixed
            // case back below.
            name += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
        // At most six numbers are read. An empty list is written as a single 0.
        std::vector<double> values = ParseSvgNumberList(wxString::FromUTF8(source.substr(open + 1, close - open - 1)), 6);
        if (values.empty()) values.push_back(0.0);
        std::size_t scaledFrom = values.size(), scaledTo = 0;
        // A range of scaledFrom = size and scaledTo = 0 scales nothing, which covers scale and
        // skew. Matrix scales e and f. Example: "rotate(45 10 20)" at factor 2 gives rotate(45 20
        // 40).
        if (name == "matrix") scaledFrom = 4, scaledTo = 6;
        else if (name == "rotate") scaledFrom = 1, scaledTo = 3;
        else if (name == "translate") scaledFrom = 0, scaledTo = 2;
        if (name == "skewx") name = "skewX";
        else if (name == "skewy") name = "skewY";
        out += name;
        out += '(';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) out += ' ';
            const bool scaled = i >= scaledFrom && i < scaledTo;
            AppendSvgNumber(out, scaled ? values[i] * factor : values[i]);
        }
        out += ") ";
        pos = close + 1;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return FromAscii(out);
}
