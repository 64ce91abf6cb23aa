/*
 * Turns SVG/CSS colour text into a packed RGB value and a separate alpha in [0, 1]. The accepted
 * forms are hex, rgb()/rgba(), hsl()/hsla(), colour keywords and "transparent". ReadSvgColour
 * trims the text and picks the reader from its first character or from an opening parenthesis. For
 * a colour function, ReadColourArguments splits the text between the parentheses into numbers read
 * with ScanSvgNumber, and ReadColourFunction converts them. Keywords come from a table sorted by
 * name and searched by binary search, and every channel passes through Rgb, which clamps it and
 * packs it with red in the low byte.
 */
#include "svg/SvgColour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "svg/SvgAttributes.h"

namespace {

// One keyword entry; its hex value is in 0xRRGGBB order, so the lookup has to reorder it for Rgb.
struct NamedColour {
    const char* name;
    uint32_t hex;  // 0xRRGGBB
};

// The SVG 1.1 colour keywords, sorted by name for binary search.
constexpr NamedColour kNamedColours[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC}, {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B}, {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1}, {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969}, {"dimgrey", 0x696969}, {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF}, {"gold", 0xFFD700}, {"goldenrod", 0xDAA520},
    {"gray", 0x808080}, {"green", 0x008000}, {"greenyellow", 0xADFF2F}, {"grey", 0x808080},
    {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C}, {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF}, {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA}, {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899}, {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00}, {"limegreen", 0x32CD32}, {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3}, {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD}, {"navy", 0x000080},
    {"oldlace", 0xFDF5E6}, {"olive", 0x808000}, {"olivedrab", 0x6B8E23}, {"orange", 0xFFA500},
    {"orangered", 0xFF4500}, {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB}, {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6}, {"purple", 0x800080}, {"red", 0xFF0000}, {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD}, {"slategray", 0x708090}, {"slategrey", 0x708090},
    {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4}, {"tan", 0xD2B48C},
    {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3}, {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32},
};

// Packs the channels with red in bits 0-7, green in 8-15 and blue in 16-23, so a table value of
// 0xFF8000 comes out as 0x0080FF. Each channel is clamped to 255 first, so overflowing inputs
// never spill into the next byte.
uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
    r = std::min(r, 255u);
    g = std::min(g, 255u);
    b = std::min(b, 255u);
    return r | (g << 8) | (b << 16);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Returns -1 for any character that is not a hex digit, so callers can reject the whole colour.
int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Case-insensitive comparison of a text with a lower-case word.
bool EqualsLower(const char* text, size_t length, const char* word) {
    // A length mismatch fails at once, which also keeps the loop from reading past the end of
    // word.
    if (std::strlen(word) != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (Lower(text[i]) != word[i]) return false;
    return true;
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (digits only, already trimmed).
bool ReadHexColour(const char* s, size_t length, uint32_t* rgb, float* alpha) {
    // Only the four CSS lengths are valid; "#12345" (5 digits) fails.
    if (length != 3 && length != 4 && length != 6 && length != 8) return false;
    int digits[8];
    for (size_t i = 0; i < length; ++i)
        if ((digits[i] = HexDigit(s[i])) < 0) return false;
    // Alpha defaults to 255, so forms without an alpha digit give an alpha of 1.
    int channels[4] = {0, 0, 0, 255};
    if (length <= 4) {
        // A short digit is doubled by multiplying by 17: 'a' gives 10 x 17 = 170, the same as
        // 0xAA.
        for (size_t i = 0; i < length; ++i) channels[i] = digits[i] * 17;
    } else {
        for (size_t i = 0; i < length / 2; ++i) channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    *rgb = Rgb(channels[0], channels[1], channels[2]);
    *alpha = channels[3] / 255.0f;
    return true;
}

// One argument of a colour function: a number with an optional '%' or unit (letters).
struct ColourArgument {
    // The number as ScanSvgNumber read it, without scaling for the percent sign or the unit.
    double value;
    bool percent;
    // Up to seven lower-case letters, empty when the number has no unit.
    char unit[8];
};

// Reads the arguments between the parentheses: separated by commas, or by spaces with the last one
// after '/'. At most four.
int ReadColourArguments(const char* s, const char* end, ColourArgument* args) {
    int count = 0;
    bool commas = false, slash = false;
    while (true) {
        while (s < end && IsSpace(*s)) ++s;
        if (s == end) break;
        if (count > 0) {
            if (*s == ',') {
                // The separator after the first argument fixes the style: once it is a comma,
                // every later argument also needs one.
                if (count == 1) commas = true;
                else if (!commas) return -1;
                ++s;
            } else if (*s == '/') {
                // '/' is allowed only in the space-separated style, once, and only before the
                // fourth argument.
                if (commas || count != 3 || slash) return -1;
                slash = true;
                ++s;
            } else if (commas) {
                // In comma style, two arguments separated only by spaces are an error.
                return -1;
            }
            while (s < end && IsSpace(*s)) ++s;
        }
        // A separator with nothing after it ends up here, as does an attempted fifth argument.
        if (count == 4 || s == end) return -1;
        double value = 0.0;
        bool found = false;
        const char* after = ScanSvgNumber(s, &value, &found);
        if (!found) return -1;
        ColourArgument& a = args[count++];
        a.value = value;
        a.percent = false;
        a.unit[0] = 0;
        s = after;
        if (s < end && *s == '%') {
            a.percent = true;
            ++s;
        } else {
            size_t n = 0;
            while (s < end && ((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z'))) {
                // The check keeps room for the terminating zero in unit.
                if (n + 1 >= sizeof a.unit) return -1;
                a.unit[n++] = Lower(*s++);
            }
            a.unit[n] = 0;
        }
    }
    // Four arguments separated by spaces alone, as in "0 0 0 1", are rejected; the alpha needs '/'
    // or commas.
    if (count == 4 && !commas && !slash) return -1;
    return count;
}

double Clamp01(double v) { return v <= 0.0 ? 0.0 : v >= 1.0 ? 1.0 : v; }

// Percent alpha is scaled by 1/100 before clamping: 50% gives 0.5, and 150% gives 1.
float AlphaOf(const ColourArgument& a) { return (float)Clamp01(a.percent ? a.value / 100.0 : a.value); }

// Clamps to [0, 255] and rounds to the nearest integer, so 127.5 becomes 128.
unsigned Channel(double v) { return (unsigned)std::lround(v <= 0.0 ? 0.0 : v >= 255.0 ? 255.0 : v); }

double HueToRgb(double p, double q, double t) {
    // t is wrapped once into [0, 1], which is enough because the callers pass a hue in [0, 1)
    // shifted by at most a third.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// rgb(), rgba(), hsl(), hsla() with the text between the parentheses.
bool ReadColourFunction(bool hsl, const char* s, const char* end, uint32_t* rgb, float* alpha) {
    ColourArgument args[4];
    // Both 3 and 4 arguments are accepted for either function name, so "rgb(...)" may carry an
    // alpha and "rgba(...)" may omit it.
    const int count = ReadColourArguments(s, end, args);
    if (count != 3 && count != 4) return false;
    *alpha = count == 4 ? AlphaOf(args[3]) : 1.0f;
    if (!hsl) {
        unsigned c[3];
        for (int i = 0; i < 3; ++i) {
            // All three numbers or all three percentages.
            if (args[i].unit[0] || args[i].percent != args[0].percent) return false;
            // Percentages are scaled to 0-255: "50%" becomes 127.5, and Channel rounds that to
            // 128.
            c[i] = Channel(args[i].percent ? args[i].value * 255.0 / 100.0 : args[i].value);
        }
        *rgb = Rgb(c[0], c[1], c[2]);
        return true;
    }
    double hue = args[0].value;
    if (args[0].percent) return false;
    // The hue is converted to degrees, with 1 turn = 360 and 1 grad = 0.9; a bare number counts as
    // degrees.
    if (std::strcmp(args[0].unit, "rad") == 0) hue = hue * 180.0 / 3.14159265358979;
    else if (std::strcmp(args[0].unit, "turn") == 0) hue *= 360.0;
    else if (std::strcmp(args[0].unit, "grad") == 0) hue *= 0.9;
    else if (args[0].unit[0] && std::strcmp(args[0].unit, "deg") != 0) return false;
    // Infinite or NaN hues are rejected before fmod, which would give NaN for them.
    if (!std::isfinite(hue)) return false;
    hue = std::fmod(hue, 360.0);
    // fmod keeps the sign of its input, so -90 becomes 270 here.
    if (hue < 0) hue += 360.0;
    if (args[1].unit[0] || args[2].unit[0]) return false;
    // Saturation and lightness are divided by 100 whether or not they carry '%', then clamped to
    // [0, 1].
    const double sat = Clamp01(args[1].value / 100.0), light = Clamp01(args[2].value / 100.0);
    const double h = hue / 360.0;
    const double q = light < 0.5 ? light * (1 + sat) : light + sat - light * sat;
    const double p = 2 * light - q;
    *rgb = Rgb(Channel(HueToRgb(p, q, h + 1.0 / 3) * 255.0), Channel(HueToRgb(p, q, h) * 255.0),
               Channel(HueToRgb(p, q, h - 1.0 / 3) * 255.0));
    return true;
}

}  // namespace

bool LookupSvgColourKeyword(const char* name, uint32_t* rgb) {
    // Names of 31 or more characters cannot be keywords and are rejected before any overflow.
    char lower[32];
    size_t n = 0;
    for (; name[n]; ++n) {
        if (n + 1 >= sizeof lower) return false;
        lower[n] = Lower(name[n]);
    }
    lower[n] = 0;
    auto end = std::end(kNamedColours);
    // lower_bound with strcmp relies on kNamedColours staying sorted in strcmp order; an entry out
    // of order can make other names fail to match.
    auto it = std::lower_bound(std::begin(kNamedColours), end, lower,
                               [](const NamedColour& c, const char* n) { return std::strcmp(c.name, n) < 0; });
    if (it == end || std::strcmp(it->name, lower) != 0) return false;
    *rgb = Rgb((it->hex >> 16) & 255, (it->hex >> 8) & 255, it->hex & 255);
    return true;
}

bool IsSvgCurrentColour(const char* text) {
    while (IsSpace(*text)) ++text;
    // Leading and trailing white space is ignored and the comparison is case-insensitive, so "
    // CurrentColor " matches.
    size_t length = std::strlen(text);
    while (length > 0 && IsSpace(text[length - 1])) --length;
    return EqualsLower(text, length, "currentcolor");
}

bool ReadSvgColour(const char* text, uint32_t* rgb, float* alpha) {
    *rgb = kSvgColourUnreadable;
    *alpha = 1.0f;
    while (IsSpace(*text)) ++text;
    const char* end = text + std::strlen(text);
    while (end > text && IsSpace(end[-1])) --end;
    const size_t length = (size_t)(end - text);
    uint32_t colour = 0;
    float a = 1.0f;
    bool ok = false;
    if (length > 0 && *text == '#') {
        ok = ReadHexColour(text + 1, length - 1, &colour, &a);
    } else if (const char* open = (const char*)std::memchr(text, '(', length)) {
        const size_t nameLength = (size_t)(open - text);
        const bool isRgb = EqualsLower(text, nameLength, "rgb") || EqualsLower(text, nameLength, "rgba");
        const bool isHsl = EqualsLower(text, nameLength, "hsl") || EqualsLower(text, nameLength, "hsla");
        ok = (isRgb || isHsl) && end[-1] == ')' && ReadColourFunction(isHsl, open + 1, end - 1, &colour, &a);
    } else if (EqualsLower(text, length, "transparent")) {
        colour = 0;
        a = 0.0f;
        ok = true;
    } else if (length < 32) {
        char name[32];
        std::memcpy(name, text, length);
        name[length] = 0;
        ok = LookupSvgColourKeyword(name, &colour);
    }
    if (!ok) return false;
    *rgb = colour;
    *alpha = a;
    return true;
}

// The alpha is dropped. Unreadable text gives kSvgColourUnreadable, because ReadSvgColour writes
// it before parsing.
uint32_t ParseSvgColour(const char* text) {
    uint32_t rgb = 0;
    float alpha = 1.0f;
    ReadSvgColour(text, &rgb, &alpha);
    return rgb;
}
