/*
 * Reads SVG presentation attributes, style declarations, lengths, opacities, transforms, dash
 * arrays and gradient definitions into the parser's per-level SvgStyleState. ApplySvgAttribute is
 * the entry point for one name/value pair. ApplyAttribute changes the current level
 * (parser.Style()), and when the parser carries a resolved-value record, NoteStyleValue then
 * writes the level's new value there. ApplySvgStyleText splits a style text into declarations and
 * sends each one back through ApplySvgAttribute. ReadSvgGradientDef puts a new definition at the
 * head of parser.gradients, and ReadSvgGradientStop appends each stop to whatever definition is at
 * that head, so stops must be read after their gradient.
 */
#include "svg/SvgAttributes.h"

#include "geometry/SvgNumberLexer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "svg/SvgColour.h"
#include "svg/SvgMatrix.h"
#include "svg/SvgNumber.h"
#include "svg/SvgResolvedValues.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A character that may begin a number. ParseSvgTransform uses it to find arguments between
// separators.
bool StartsNumber(char c) { return c == '+' || c == '-' || c == '.' || IsDigit(c); }

// Copies at most max characters and writes the terminator at dest[max], so dest must hold max + 1
// bytes.
void CopyId(char* dest, const char* src, size_t max) {
    size_t n = 0;
    while (n < max && src[n]) {
        dest[n] = src[n];
        ++n;
    }
    dest[n] = 0;
}

// "url(#id)", "url('#id')" or "url(\"#id\")", with white space inside the parentheses: the id
// after the optional '#', up to the closing quote, or without quotes up to ')' or white space (at
// most 63 characters).
void ParseUrlId(char* dest, const char* value) {
    // Skips "url(". Callers check that prefix before calling.
    const char* s = value + 4;
    while (IsSpace(*s)) ++s;
    // quote holds the opening quote character, or 0 when the id is unquoted.
    const char quote = *s == '\'' || *s == '"' ? *s++ : 0;
    if (*s == '#') ++s;
    size_t n = 0;
    while (n < 63 && *s && (quote ? *s != quote : *s != ')' && !IsSpace(*s))) dest[n++] = *s++;
    // With up to 63 characters copied, dest must hold 64 bytes.
    dest[n] = 0;
}

// True when the value, without surrounding white space, is the keyword.
bool IsKeyword(const char* value, const char* keyword) {
    while (IsSpace(*value)) ++value;
    const size_t n = std::strlen(keyword);
    // The comparison is case-sensitive and needs the keyword to be followed only by white space.
    // For example, " none " matches, while "nonesuch" and "None" do not.
    if (std::strncmp(value, keyword, n) != 0) return false;
    for (value += n; IsSpace(*value); ++value) {
    }
    return *value == 0;
}

// The fields of a level that hold its fill or its stroke.
struct PaintFields {
    // References into one level's fields, so every write through a PaintFields changes that level
    // directly.
    uint8_t& state;
    uint32_t& colour;
    float& alpha;
    uint8_t& current;
    char* gradient;
    uint8_t& fallback;
};

PaintFields FillFields(SvgStyleState& st) {
    return {st.hasFill, st.fillColour, st.fillAlpha, st.fillCurrent, st.fillGradient, st.fillFallback};
}
PaintFields StrokeFields(SvgStyleState& st) {
    return {st.hasStroke, st.strokeColour, st.strokeAlpha, st.strokeCurrent, st.strokeGradient, st.strokeFallback};
}

// Reads a colour or "currentColor" into the paint's colour fields; false when it is neither.
bool ReadPaintColour(const char* text, PaintFields f) {
    if (IsSvgCurrentColour(text)) {
        // currentColor sets only the flag. The stored colour and alpha stay, so a later concrete
        // colour overwrites them.
        f.current = 1;
        return true;
    }
    uint32_t rgb = 0;
    float alpha = 1.0f;
    // On failure, no field has been written, so the paint stays exactly as it was.
    if (!ReadSvgColour(text, &rgb, &alpha)) return false;
    f.colour = rgb;
    f.alpha = alpha;
    f.current = 0;
    return true;
}

// A paint value: "none", a colour, "currentColor", or "url(#id)" with an optional fallback ("none"
// or a colour). A value that is none of these leaves the paint as it was (inherited or initial).
void ApplyPaint(const char* value, PaintFields f) {
    while (IsSpace(*value)) ++value;
    if (IsKeyword(value, "none")) {
        // "none" clears only the state. The colour fields stay for a later "inherit" or fallback.
        f.state = 0;
    } else if (std::strncmp(value, "url(", 4) == 0) {
        const char* close = std::strchr(value, ')');
        // The fallback text starts after the first ')'. Without a ')', there is no fallback.
        const char* rest = close ? close + 1 : "";
        while (IsSpace(*rest)) ++rest;
        // Saved because ReadPaintColour writes the fields. A url with no colour fallback must keep
        // the previous colour.
        const uint8_t current = f.current;
        const uint32_t colour = f.colour;
        const float alpha = f.alpha;
        bool fallback = false;
        if (*rest && !IsKeyword(rest, "none")) {
            // An unreadable fallback drops the whole value, so the paint keeps its previous state
            // and gradient.
            if (!ReadPaintColour(rest, f)) return;
            fallback = true;
        }
        if (!fallback) {
            f.current = current;
            f.colour = colour;
            f.alpha = alpha;
        }
        // State 2 marks a gradient reference. fallback is 1 only for a colour fallback; a "none"
        // fallback gives 0. For example, "url(#g) red" gives state 2, fallback 1, the colour red
        // and the gradient id "g".
        f.state = 2;
        f.fallback = fallback ? 1 : 0;
        ParseUrlId(f.gradient, value);
    } else if (ReadPaintColour(value, f)) {
        // A value that is not a readable colour leaves the state unchanged.
        f.state = 1;
    }
}

// "inherit": the property takes the parent level's value. False for names without one.
bool InheritProperty(SvgStyleState& st, const SvgStyleState& parent, const char* name) {
    // Each branch copies every field the property owns, the gradient id included, from the parent
    // level. For a name not listed, the false return lets ApplyAttribute parse the text "inherit"
    // as an ordinary value.
    if (std::strcmp(name, "fill") == 0) {
        st.hasFill = parent.hasFill;
        st.fillColour = parent.fillColour;
        st.fillAlpha = parent.fillAlpha;
        st.fillCurrent = parent.fillCurrent;
        st.fillFallback = parent.fillFallback;
        std::memcpy(st.fillGradient, parent.fillGradient, sizeof(st.fillGradient));
    } else if (std::strcmp(name, "stroke") == 0) {
        st.hasStroke = parent.hasStroke;
        st.strokeColour = parent.strokeColour;
        st.strokeAlpha = parent.strokeAlpha;
        st.strokeCurrent = parent.strokeCurrent;
        st.strokeFallback = parent.strokeFallback;
        std::memcpy(st.strokeGradient, parent.strokeGradient, sizeof(st.strokeGradient));
    } else if (std::strcmp(name, "stop-color") == 0) {
        st.stopColour = parent.stopColour;
        st.stopAlpha = parent.stopAlpha;
        st.stopCurrent = parent.stopCurrent;
    } else if (std::strcmp(name, "color") == 0) {
        st.colour = parent.colour;
        st.colourAlpha = parent.colourAlpha;
    } else if (std::strcmp(name, "stroke-dasharray") == 0) {
        std::memcpy(st.strokeDashArray, parent.strokeDashArray, sizeof(st.strokeDashArray));
        st.strokeDashCount = parent.strokeDashCount;
    } else if (std::strcmp(name, "opacity") == 0) {
        st.opacity = parent.opacity;
    } else if (std::strcmp(name, "fill-opacity") == 0) {
        st.fillOpacity = parent.fillOpacity;
    } else if (std::strcmp(name, "stroke-opacity") == 0) {
        st.strokeOpacity = parent.strokeOpacity;
    } else if (std::strcmp(name, "stop-opacity") == 0) {
        st.stopOpacity = parent.stopOpacity;
    } else if (std::strcmp(name, "stroke-width") == 0) {
        st.strokeWidth = parent.strokeWidth;
    } else if (std::strcmp(name, "stroke-dashoffset") == 0) {
        st.strokeDashOffset = parent.strokeDashOffset;
    } else if (std::strcmp(name, "stroke-linecap") == 0) {
        st.strokeLineCap = parent.strokeLineCap;
    } else if (std::strcmp(name, "stroke-linejoin") == 0) {
        st.strokeLineJoin = parent.strokeLineJoin;
    } else if (std::strcmp(name, "stroke-miterlimit") == 0) {
        st.miterLimit = parent.miterLimit;
    } else if (std::strcmp(name, "fill-rule") == 0) {
        st.fillRule = parent.fillRule;
    } else if (std::strcmp(name, "font-size") == 0) {
        st.fontSize = parent.fontSize;
    } else {
        return false;
    }
    return true;
}

float ToPixels(const SvgParser& parser, const char* value, float reference) {
    // Text that is not a complete length still converts whatever number it begins with, and 0 when
    // it has none.
    return SvgLengthToPixels(parser, ParseSvgLength(value), 0.0f, reference);
}

// A length attribute of the style: left as inherited when the text is no length.
void SetLength(const SvgParser& parser, const char* value, float reference, float& target) {
    SvgLength length;
    // Only a complete length (number, optional unit, white space) replaces target. Anything else
    // keeps the inherited or initial value.
    if (ReadSvgLength(value, &length)) target = SvgLengthToPixels(parser, length, 0.0f, reference);
}

}  // namespace

float SvgViewDiagonal(const SvgParser& parser) {
    float w = parser.viewWidth, h = parser.viewHeight;
    // The normalised diagonal, which is the reference for percentages of lengths with no
    // direction. For example, a 30 by 40 view gives 50 / 1.414, about 35.36. A square view gives
    // its side.
    return std::sqrt(w * w + h * h) / 1.4142135f;
}

const char* ScanSvgNumber(const char* s, double* value, bool* found) {
    *value = 0.0;
    const char* end = LexSvgNumber(s, value);
    // found is false when no number was lexed. value is then 0.
    if (found) *found = end != s;
    // A lone sign or dot is stepped over, so loops that call this always advance.
    if (end == s && (*s == '+' || *s == '-' || *s == '.')) ++end;  // no number: still move on
    return end;
}

double ParseSvgImageNumber(const char* s) {
    double value = 0.0;
    // The leading number, or 0 when the text does not start with one. Anything after it is
    // ignored.
    LexSvgNumber(s, &value);
    return value;
}

SvgLength ParseSvgLength(const char* text) {
    SvgLength length;
    // The validity result is dropped. For example, "12px junk" still gives 12 px.
    ReadSvgLength(text, &length);
    return length;
}

bool ReadSvgLength(const char* text, SvgLength* result) {
    while (IsSpace(*text)) ++text;
    double value = 0.0;
    bool digits = false;
    const char* s = ScanSvgNumber(text, &value, &digits);
    // The number is kept as a float and taken as user units until a unit suffix matches.
    SvgLength length{(float)value, SvgUnitUser};
    static const struct {
        const char* name;
        uint8_t unit;
    } kUnits[] = {{"px", SvgUnitPx}, {"pt", SvgUnitPt}, {"pc", SvgUnitPc}, {"mm", SvgUnitMm}, {"cm", SvgUnitCm},
                  {"in", SvgUnitIn}, {"%", SvgUnitPercent}, {"em", SvgUnitEm}, {"ex", SvgUnitEx}};
    for (const auto& u : kUnits) {
        // Unit names are compared as prefixes, in table order. "50%" gives 50 percent and "3em"
        // gives 3 em.
        if (std::strncmp(s, u.name, std::strlen(u.name)) == 0) {
            length.unit = u.unit;
            s += std::strlen(u.name);
            break;
        }
    }
    *result = length;
    while (IsSpace(*s)) ++s;
    // True only for a number followed by at most one known unit and white space. For "5q", the
    // result is still 5 user units, but the return is false.
    return digits && *s == 0;
}

float SvgLengthToPixels(const SvgParser& parser, SvgLength length, float origin, float reference) {
    float v = length.value;
    switch (length.unit) {
        // Absolute units go through inches at parser.dpi. For example, 12pt at 96 dpi gives 16.
        case SvgUnitPt: return v / 72.0f * parser.dpi;
        case SvgUnitPc: return v / 6.0f * parser.dpi;
        case SvgUnitMm: return v / 25.4f * parser.dpi;
        case SvgUnitCm: return v / 2.54f * parser.dpi;
        case SvgUnitIn: return v * parser.dpi;
        // Percentages are taken of reference and offset by origin. With origin 0 and reference
        // 200, 25% gives 50.
        case SvgUnitPercent: return origin + v / 100.0f * reference;
        // em uses the font size of the current level, and ex is taken as half of it. User units
        // and px fall to the default and stay as written.
        case SvgUnitEm: return v * parser.styles[parser.level].fontSize;
        case SvgUnitEx: return v * parser.styles[parser.level].fontSize * 0.5f;
        default: return v;
    }
}

float ParseSvgOpacity(const char* text) {
    while (IsSpace(*text)) ++text;
    double v = 0.0;
    const char* end = ScanSvgNumber(text, &v);
    // A percent sign right after the number divides by 100, so "50%" gives 0.5.
    if (*end == '%') v /= 100.0;
    // Zero, negative values, text with no number and NaN all give 0. Values above 1 are clamped to
    // 1.
    if (!(v > 0.0)) return 0.0f;
    return v > 1.0 ? 1.0f : (float)v;
}

// The table gives each function's name and the most arguments it accepts.
void ParseSvgTransform(float* result, const char* text) {
    static const struct {
        const char* name;
        int maxArgs;
    } kFunctions[] = {{"matrix", 6}, {"translate", 2}, {"scale", 2}, {"rotate", 3}, {"skewX", 1}, {"skewY", 1}};
    // Valid functions are composed into result in the order they appear. Text that starts no
    // function is skipped one character at a time.
    SvgXformIdentity(result);
    const char* s = text;
    while (*s) {
        int fn = -1;
        for (int i = 0; i < 6; ++i) {
            if (std::strncmp(s, kFunctions[i].name, std::strlen(kFunctions[i].name)) == 0) {
                fn = i;
                break;
            }
        }
        // The argument list runs from the next '(' to the first ')' after it. Without both, the
        // scan moves on by one character.
        const char* open = fn >= 0 ? std::strchr(s, '(') : nullptr;
        const char* close = open ? std::strchr(open, ')') : nullptr;
        if (!close) {
            ++s;
            continue;
        }
        // Seven slots, so an argument count beyond six is still counted for the check below.
        float args[7] = {0, 0, 0, 0, 0, 0, 0};
        int count = 0;
        const char* p = open + 1;
        while (p < close) {
            if (StartsNumber(*p)) {
                double value = 0.0;
                p = ScanSvgNumber(p, &value);
                if (count < 7) args[count] = (float)value;
                ++count;
            } else {
                ++p;
            }
        }
        // A function with too many arguments is dropped entirely. The scan steps one character
        // into its name and skips the rest as unknown text.
        if (count > kFunctions[fn].maxArgs) {
            ++s;
            continue;
        }
        // The next function is looked for after the closing parenthesis.
        s = close;
        float t[6];
        SvgXformIdentity(t);
        bool valid = true;
        switch (fn) {
            case 0:
                // matrix needs exactly six numbers: fewer is invalid, and more was rejected above.
                if (count < 6) valid = false;
                else std::memcpy(t, args, sizeof(t));
                break;
            case 1:
                if (count < 1) valid = false;
                t[4] = args[0];
                // translate with one argument moves along x only.
                t[5] = count > 1 ? args[1] : 0.0f;
                break;
            case 2:
                if (count < 1) valid = false;
                t[0] = args[0];
                // scale with one argument scales both axes alike.
                t[3] = count > 1 ? args[1] : args[0];
                break;
            case 3: {
                if (count < 1) {
                    valid = false;
                    break;
                }
                // Degrees to radians. For example, rotate(90) gives c ≈ 0 and sn = 1.
                float a = args[0] / 180.0f * 3.1415927f;
                float c = std::cos(a), sn = std::sin(a);
                float rot[6] = {c, sn, -sn, c, 0, 0};
                if (count > 1) {
                    // rotate(a, cx, cy): move the centre to the origin, rotate, then move back.
                    // With only two arguments, cy is 0.
                    float cx = args[1], cy = args[2];
                    float m[6] = {1, 0, 0, 1, -cx, -cy};
                    float back[6] = {1, 0, 0, 1, cx, cy};
                    SvgXformMultiply(m, rot);
                    SvgXformMultiply(m, back);
                    std::memcpy(t, m, sizeof(t));
                } else {
                    std::memcpy(t, rot, sizeof(t));
                }
                break;
            }
            case 4:
                if (count < 1) valid = false;
                // skewX(a) puts tan(a) into the x-from-y term, and skewY(a) puts it into the
                // y-from-x term.
                t[2] = std::tan(args[0] / 180.0f * 3.1415927f);
                break;
            case 5:
                if (count < 1) valid = false;
                t[1] = std::tan(args[0] / 180.0f * 3.1415927f);
                break;
        }
        // A function with too few arguments adds nothing, while the others in the list still
        // apply.
        if (valid) SvgXformPremultiply(result, t);
    }
}

int ParseSvgDashArray(const SvgParser& parser, const char* s, float* dashes) {
    // Any text starting with 'n' is taken as "none": no dashes.
    if (*s == 'n') return 0;
    int count = 0;
    float sum = 0.0f;
    bool negative = false;
    float diagonal = SvgViewDiagonal(parser);
    // Items are separated by white space or commas. Percentages are taken of the view diagonal.
    while (*s) {
        while (*s && (IsSpace(*s) || *s == ',')) ++s;
        if (!*s) break;
        // The whole item, so a long number keeps its value.
        const char* start = s;
        while (*s && !IsSpace(*s) && *s != ',') ++s;
        const std::string item(start, s);
        const float dash = ToPixels(parser, item.c_str(), diagonal);
        if (dash < 0.0f) negative = true;
        // At most eight dashes are stored. Later items are still checked for a negative value.
        if (count < 8) {
            dashes[count++] = dash;
            sum += dash;
        }
    }
    // A negative dash makes the value invalid; a pattern of no length draws a solid stroke.
    if (negative) return -1;
    // For example, "4 2" gives 2, "0 0" gives 0 (a solid stroke), and "4 -1" gives -1.
    return sum > 1e-6f ? count : 0;
}

namespace {

// Notes, for a parse with a record attached, the number the level now holds for a presentation
// attribute the table resolved (a length, an opacity, a dash list); other names note nothing.
void NoteStyleValue(SvgParser& parser, const char* name) {
    // Called after the attribute has been applied, so it reads the level's resolved value, which
    // may be inherited or clamped.
    const SvgStyleState& st = parser.Style();
    const auto is = [name](const char* other) { return std::strcmp(name, other) == 0; };
    if (is("stroke-width")) parser.Resolved(name, st.strokeWidth);
    else if (is("stroke-dashoffset")) parser.Resolved(name, st.strokeDashOffset);
    else if (is("stroke-miterlimit")) parser.Resolved(name, st.miterLimit);
    else if (is("opacity")) parser.Resolved(name, st.opacity);
    else if (is("fill-opacity")) parser.Resolved(name, st.fillOpacity);
    else if (is("stroke-opacity")) parser.Resolved(name, st.strokeOpacity);
    else if (is("stop-opacity")) parser.Resolved(name, st.stopOpacity);
    else if (is("offset")) parser.Resolved(name, st.stopOffset);
    else if (is("fill") || is("stroke")) {
        // A colour that is wholly transparent paints nothing: written so for readers that do not
        // know the keyword "transparent" or colours with alpha.
        const bool fill = is("fill");
        // Only a plain colour (state 1, not currentColor) with alpha 0 is rewritten as "none".
        // Gradients and currentColor keep their text.
        if ((fill ? st.hasFill : st.hasStroke) == 1 && !(fill ? st.fillCurrent : st.strokeCurrent) &&
            (fill ? st.fillAlpha : st.strokeAlpha) <= 0.0f)
            parser.resolved->SetText(name, "none");
    } else if (is("stroke-dasharray")) {
        std::string list;
        // The dash count is written back as numbers separated by spaces. An empty list, from
        // "none" or a zero-length pattern, becomes "none".
        for (int i = 0; i < st.strokeDashCount && i < 8; ++i) {
            if (i > 0) list += ' ';
            AppendSvgNumber(list, st.strokeDashArray[i]);
        }
        parser.resolved->SetText(name, list.empty() ? std::string("none") : list);
    }
}

bool ApplyAttribute(SvgParser& parser, const char* name, const char* value);

}  // namespace

bool ApplySvgAttribute(SvgParser& parser, const char* name, const char* value) {
    // False for names this file does not handle, so callers such as ReadSvgGradientDef can treat
    // those names themselves.
    if (!ApplyAttribute(parser, name, value)) return false;
    if (parser.resolved) NoteStyleValue(parser, name);
    return true;
}

namespace {

bool ApplyAttribute(SvgParser& parser, const char* name, const char* value) {
    // Most attributes of an icon (sizes, coordinates, namespaces) are none of the names below:
    // they are passed over by their first letter, which must stay that of one of the names.
    switch (name[0]) {
        // The first letters of every handled name: c for color, d for display, f for fill and its
        // kin, i for id, o for opacity and offset, s for style, stroke and stop, t for transform.
        // A new name with another first letter needs a case here.
        case 'c': case 'd': case 'f': case 'i': case 'o': case 's': case 't': break;
        default: return false;
    }
    SvgStyleState& st = parser.Style();
    // The only names that take "inherit" are those InheritProperty copies. Any other name parses
    // the text "inherit" as its value.
    if (IsKeyword(value, "inherit") && InheritProperty(st, parser.ParentStyle(), name)) return true;
    if (std::strcmp(name, "style") == 0) {
        // Each declaration comes back through ApplySvgAttribute, so style values go through the
        // same parsing and noting as attributes.
        ApplySvgStyleText(parser, value);
    } else if (std::strcmp(name, "display") == 0) {
        // Only the exact text "none" hides the element. No value makes a hidden level visible
        // again.
        if (std::strcmp(value, "none") == 0) st.visible = 0;
    } else if (std::strcmp(name, "fill") == 0) {
        ApplyPaint(value, FillFields(st));
    } else if (std::strcmp(name, "opacity") == 0) {
        st.opacity = ParseSvgOpacity(value);
    } else if (std::strcmp(name, "fill-opacity") == 0) {
        st.fillOpacity = ParseSvgOpacity(value);
    } else if (std::strcmp(name, "stroke") == 0) {
        ApplyPaint(value, StrokeFields(st));
    } else if (std::strcmp(name, "stroke-width") == 0) {
        // Percentages are of the view diagonal. A value that is not a length keeps the inherited
        // width.
        SetLength(parser, value, SvgViewDiagonal(parser), st.strokeWidth);
    } else if (std::strcmp(name, "stroke-dasharray") == 0) {
        // An invalid dash array leaves the inherited one.
        float dashes[8];
        const int count = ParseSvgDashArray(parser, value, dashes);
        // A count of 0 stores an empty pattern, which draws a solid stroke.
        if (count >= 0) {
            std::memcpy(st.strokeDashArray, dashes, sizeof(dashes));
            st.strokeDashCount = count;
        }
    } else if (std::strcmp(name, "stroke-dashoffset") == 0) {
        SetLength(parser, value, SvgViewDiagonal(parser), st.strokeDashOffset);
    } else if (std::strcmp(name, "stroke-opacity") == 0) {
        st.strokeOpacity = ParseSvgOpacity(value);
    } else if (std::strcmp(name, "stroke-linecap") == 0) {
        // Any value other than "round" or "square" gives butt. Likewise, line joins default to
        // miter and fill rules to nonzero.
        st.strokeLineCap = std::strcmp(value, "round") == 0    ? SvgCapRound
                           : std::strcmp(value, "square") == 0 ? SvgCapSquare
                                                               : SvgCapButt;
    } else if (std::strcmp(name, "stroke-linejoin") == 0) {
        st.strokeLineJoin = std::strcmp(value, "round") == 0   ? SvgJoinRound
                            : std::strcmp(value, "bevel") == 0 ? SvgJoinBevel
                                                               : SvgJoinMiter;
    } else if (std::strcmp(name, "stroke-miterlimit") == 0) {
        // A plain number; one with a unit or percent sign is no limit and leaves the inherited one.
        SvgLength limit;
        if (ReadSvgLength(value, &limit) && limit.unit == SvgUnitUser)
            st.miterLimit = limit.value < 0.0f ? 0.0f : limit.value;
    } else if (std::strcmp(name, "fill-rule") == 0) {
        st.fillRule = std::strcmp(value, "evenodd") == 0 ? SvgFillEvenOdd : SvgFillNonZero;
    } else if (std::strcmp(name, "font-size") == 0) {
        // A font-size percentage is taken of the view diagonal, not of the parent's font size.
        SetLength(parser, value, SvgViewDiagonal(parser), st.fontSize);
    } else if (std::strcmp(name, "transform") == 0) {
        float m[6];
        ParseSvgTransform(m, value);
        // Composed with the transform the level already holds, which it inherited from its parent.
        SvgXformPremultiply(st.xform, m);
    } else if (std::strcmp(name, "color") == 0) {
        // "currentColor" keeps the inherited colour; an unreadable colour is ignored.
        uint32_t rgb = 0;
        float alpha = 1.0f;
        if (ReadSvgColour(value, &rgb, &alpha)) {
            st.colour = rgb;
            st.colourAlpha = alpha;
        }
    } else if (std::strcmp(name, "stop-color") == 0) {
        // An unreadable colour leaves the stop's initial or inherited colour.
        if (IsSvgCurrentColour(value)) {
            st.stopCurrent = 1;
        } else {
            uint32_t rgb = 0;
            float alpha = 1.0f;
            if (ReadSvgColour(value, &rgb, &alpha)) {
                st.stopColour = rgb;
                st.stopAlpha = alpha;
                st.stopCurrent = 0;
            }
        }
    } else if (std::strcmp(name, "stop-opacity") == 0) {
        st.stopOpacity = ParseSvgOpacity(value);
    } else if (std::strcmp(name, "offset") == 0) {
        // A length against 1: a percentage gives a fraction, a unit converts as any length does
        // (the stop clamps the result); text that is no length reads as 0.
        SvgLength offset;
        // For example, "50%" gives 0.5 and "0.3" gives 0.3.
        st.stopOffset = ReadSvgLength(value, &offset) ? SvgLengthToPixels(parser, offset, 0.0f, 1.0f) : 0.0f;
    } else if (std::strcmp(name, "id") == 0) {
        // Keeps at most 63 characters.
        CopyId(st.id, value, 63);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Declarations are split at ';' and trimmed. The name runs to the first ':', and the value starts
// after any run of ':' and white space. For example, "fill: red ; stroke:blue" applies ("fill",
// "red") and then ("stroke", "blue"). Text with no colon becomes a name with an empty value.
void ApplySvgStyleText(SvgParser& parser, const char* text) {
    const char* s = text;
    while (*s) {
        const char* start = s;
        while (*s && *s != ';') ++s;
        const char* end = s;
        if (*s == ';') ++s;
        while (start < end && IsSpace(*start)) ++start;
        while (end > start && (IsSpace(end[-1]) || end[-1] == ';')) --end;
        if (start == end) continue;
        const char* colon = start;
        while (colon < end && *colon != ':') ++colon;
        const char* nameEnd = colon;
        while (nameEnd > start && IsSpace(nameEnd[-1])) --nameEnd;
        const char* value = colon;
        while (value < end && (*value == ':' || IsSpace(*value))) ++value;
        char name[512], val[512];
        // Names and values longer than 511 characters are truncated to fit the fixed buffers.
        size_t nameLen = std::min<size_t>(nameEnd - start, 511);
        size_t valLen = std::min<size_t>(end - value, 511);
        std::memcpy(name, start, nameLen);
        name[nameLen] = 0;
        std::memcpy(val, value, valLen);
        val[valLen] = 0;
        ApplySvgAttribute(parser, name, val);
    }
}

void ReadSvgGradientDef(SvgParser& parser, const char** attributes, int kind) {
    // calloc zeroes every field not set below, including given, the stops and the fx/fy slots.
    auto* def = static_cast<SvgGradientDef*>(std::calloc(1, sizeof(SvgGradientDef)));
    // If allocation fails, the gradient is dropped and its stops will then go to the previous
    // definition.
    if (!def) return;
    def->kind = kind;
    // Units default to 1, meaning objectBoundingBox. The linear defaults are x1 = 0%, y1 = 0%, x2
    // = 100%, y2 = 0%; the radial defaults put cx, cy and r at 50%.
    def->units = 1;
    SvgXformIdentity(def->xform);
    def->spread = SvgSpreadPad;
    if (kind == SvgPaintLinearGradient) {
        def->coords[0] = {0.0f, SvgUnitPercent};
        def->coords[1] = {0.0f, SvgUnitPercent};
        def->coords[2] = {100.0f, SvgUnitPercent};
        def->coords[3] = {0.0f, SvgUnitPercent};
    } else {
        def->coords[0] = {50.0f, SvgUnitPercent};
        def->coords[1] = {50.0f, SvgUnitPercent};
        def->coords[2] = {50.0f, SvgUnitPercent};
    }
    static const struct {
        const char* name;
        int slot;
    } kSlots[] = {{"cx", 0}, {"cy", 1}, {"r", 2}, {"fx", 3}, {"fy", 4}, {"x1", 0}, {"y1", 1}, {"x2", 2}, {"y2", 3}};
    // attributes holds alternating names and values and ends with a null name.
    for (int i = 0; attributes[i]; i += 2) {
        const char* name = attributes[i];
        const char* value = attributes[i + 1];
        // Checked first because ApplySvgAttribute also handles "id" and would store it on the
        // level instead of the definition.
        if (std::strcmp(name, "id") == 0) {
            CopyId(def->id, value, 63);
            continue;
        }
        // Presentation attributes on the gradient change the current level and are consumed here,
        // so they never reach the branches below.
        if (ApplySvgAttribute(parser, name, value)) continue;
        if (std::strcmp(name, "gradientUnits") == 0) {
            // Any other text, not only "userSpaceOnUse", gives user-space units.
            def->units = std::strcmp(value, "objectBoundingBox") == 0 ? 1 : 0;
            def->given |= kSvgGradientHasUnits;
        } else if (std::strcmp(name, "gradientTransform") == 0) {
            ParseSvgTransform(def->xform, value);
            def->given |= kSvgGradientHasTransform;
        } else if (std::strcmp(name, "spreadMethod") == 0) {
            if (std::strcmp(value, "pad") == 0) def->spread = SvgSpreadPad;
            else if (std::strcmp(value, "reflect") == 0) def->spread = SvgSpreadReflect;
            else if (std::strcmp(value, "repeat") == 0) def->spread = SvgSpreadRepeat;
            else continue;
            def->given |= kSvgGradientHasSpread;
        } else if (std::strcmp(name, "xlink:href") == 0) {
            // The first character (the '#' of "#id") is skipped, and at most 62 characters follow.
            if (*value) CopyId(def->href, value + 1, 62);
        } else {
            for (const auto& slot : kSlots) {
                // Linear and radial names share slots (cx with x1, cy with y1, r with x2, fx with
                // y2). The given bit records which slots the element set.
                if (std::strcmp(name, slot.name) == 0) {
                    def->coords[slot.slot] = ParseSvgLength(value);
                    def->given |= SvgGradientHasCoord(slot.slot);
                    break;
                }
            }
        }
    }
    // Newest first: the head of parser.gradients is the definition that following stops join.
    def->next = parser.gradients;
    parser.gradients = def;
}

void ReadSvgGradientStop(SvgParser& parser, const char** attributes) {
    // The stop's own level, so that "inherit" reaches the gradient's values and the stop's
    // attributes stay with the stop.
    const int outer = parser.level;
    // The stop gets a level of its own, with its stop fields reset, so a stop never takes another
    // stop's values except through "inherit".
    parser.Push();
    SvgStyleState& st = parser.Style();
    st.stopOffset = 0.0f;
    st.stopColour = 0;
    st.stopOpacity = 1.0f;
    st.stopAlpha = 1.0f;
    st.stopCurrent = 0;
    for (int i = 0; attributes[i]; i += 2) ApplySvgAttribute(parser, attributes[i], attributes[i + 1]);
    const SvgStyleState now = parser.Style();
    // Pops only when Push raised the level.
    if (parser.level > outer) parser.Pop();
    SvgGradientDef* def = parser.gradients;
    // A stop read before any gradient definition is discarded.
    if (!def) return;
    auto* stops = static_cast<SvgPaintStop*>(std::realloc(def->stops, sizeof(SvgPaintStop) * (def->stopCount + 1)));
    // If realloc fails, the old array stays valid and only this stop is lost.
    if (!stops) return;
    def->stops = stops;
    // Stops stay in document order: an offset is clamped to [0, 1] and to at least the offset of
    // the stop before it.
    const int at = def->stopCount;
    // A NaN offset (unequal to itself) becomes 0. For example, offsets 0.5 and then 0.3 store 0.5
    // twice.
    float offset = now.stopOffset == now.stopOffset ? std::max(0.0f, std::min(1.0f, now.stopOffset)) : 0.0f;
    if (at > 0) offset = std::max(offset, stops[at - 1].offset);
    // A currentColor stop takes the level's color value and that colour's alpha.
    const uint32_t rgb = now.stopCurrent ? now.colour : now.stopColour;
    const float alpha = now.stopOpacity * (now.stopCurrent ? now.colourAlpha : now.stopAlpha);
    // The alpha is truncated into the top byte. For example, stop-opacity 0.5 with an opaque
    // colour gives 127.5, stored as 127 (0x7F).
    stops[at].colour = rgb | ((uint32_t)(int)(alpha * 255.0f) << 24);
    stops[at].offset = offset;
    ++def->stopCount;
}
