// Attribute values of the vector image parser: colours, numbers, lengths, transforms, dash arrays,
// style text and gradient definitions with their stops.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "svg/SvgAttributes.h"
#include "svg/SvgColour.h"
#include "svg/SvgMatrix.h"

namespace {

// Pairs with MakeParser's calloc: the parser is first told to Release what it holds, and then the
// block goes back through std::free, because it was never built with new.
struct ParserDeleter {
    void operator()(SvgParser* p) const {
        p->Release();
        std::free(p);
    }
};
using ParserPtr = std::unique_ptr<SvgParser, ParserDeleter>;

// The zero-filled block leaves every field not set here at 0 or null; the gradient tests rely on
// gradients starting null. A dpi of 96 gives 1in = 96 px, 12pt = 16 px and 25.4mm = 96 px. With
// the view size left at 0, stroke-width percentages come out as 0.
ParserPtr MakeParser(float viewWidth = 0, float viewHeight = 0) {
    auto* p = static_cast<SvgParser*>(std::calloc(1, sizeof(SvgParser)));
    InitSvgStyleState(p->styles[0]);
    p->dpi = 96;
    p->viewWidth = viewWidth;
    p->viewHeight = viewHeight;
    return ParserPtr(p);
}

// Packs red into the low byte and blue into bits 16 to 23, the layout the colour readers write.
// For example, Rgb(255, 0, 0) is 0x0000FF and Rgb(0, 0, 255) is 0xFF0000.
uint32_t Rgb(int r, int g, int b) { return (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16); }

}  // namespace

// Each text goes through both readers: ReadSvgColour reports readability, colour and alpha, and
// ParseSvgColour gives the colour alone. Percentages and fractions are rounded: 10% of 255 is
// 25.5, giving 26, and 30% is 76.5, giving 77. A four-digit hex has each digit doubled, so alpha 8
// becomes 0x88 = 8 × 17.
TEST(SvgColour, ValueTable) {
    const struct {
        const char* text;
        uint32_t rgb;
        // The alpha expected when the text is readable; a negative value marks a case where false
        // is expected.
        float alpha;  // negative: unreadable
    } cases[] = {
        {"#F00", Rgb(255, 0, 0), 1},
        {"#ff0000", Rgb(255, 0, 0), 1},
        {"#ff08", Rgb(255, 255, 0), 8 * 17 / 255.0f},
        {"#FF000080", Rgb(255, 0, 0), 128 / 255.0f},
        {"#ff000", kSvgColourUnreadable, -1},
        {"#zz0000", kSvgColourUnreadable, -1},
        {"#ff0000x", kSvgColourUnreadable, -1},
        {"rgb(10%, 20%, 30%)", Rgb(26, 51, 77), 1},
        {"rgb(300, 0, 0)", Rgb(255, 0, 0), 1},
        {"rgb(10.5, 0, 0)", Rgb(11, 0, 0), 1},
        {"rgb(1,2,3)", Rgb(1, 2, 3), 1},
        {"rgb( 1 , 2 , 3 )", Rgb(1, 2, 3), 1},
        {"rgb(1 2 3)", Rgb(1, 2, 3), 1},
        {"rgb(1 2 3 / 50%)", Rgb(1, 2, 3), 0.5f},
        {"RGBA(255, 0, 0, 0.25)", Rgb(255, 0, 0), 0.25f},
        {"rgba(100%, 50%, 0%, 1)", Rgb(255, 128, 0), 1},
        {"rgb(1, 2 3)", kSvgColourUnreadable, -1},
        {"rgb(1 2 3 4)", kSvgColourUnreadable, -1},
        {"rgb(1, 2)", kSvgColourUnreadable, -1},
        {"rgb(1, 2, 3) x", kSvgColourUnreadable, -1},
        {"rgba(0, 50%, 0, 0.5)", kSvgColourUnreadable, -1},  // numbers and percentages mixed
        {"rgb(0% 50 0)", kSvgColourUnreadable, -1},
        {"hsl(120, 100%, 25%)", Rgb(0, 128, 0), 1},
        {"hsl(0deg 100% 50%)", Rgb(255, 0, 0), 1},
        {"hsla(240, 100%, 50%, 0.5)", Rgb(0, 0, 255), 0.5f},
        {"hsl(-120, 100%, 50%)", Rgb(0, 0, 255), 1},
        {"hsl(0.5turn, 100%, 50%)", Rgb(0, 255, 255), 1},
        {"  blue", Rgb(0, 0, 255), 1},
        {"red ", Rgb(255, 0, 0), 1},
        {"grey", Rgb(128, 128, 128), 1},
        {"gray", Rgb(128, 128, 128), 1},
        {"lightgoldenrodyellow", Rgb(250, 250, 210), 1},
        {"yellowgreen", Rgb(154, 205, 50), 1},
        {"aliceblue", Rgb(240, 248, 255), 1},
        {"Red", Rgb(255, 0, 0), 1},
        {"DarkSlateGray", Rgb(47, 79, 79), 1},
        {"transparent", 0, 0},
        {"currentColor", kSvgColourUnreadable, -1},
        {"redx", kSvgColourUnreadable, -1},
    };
    for (const auto& c : cases) {
        uint32_t rgb = 0;
        float alpha = 0;
        // Both rgb and alpha start at 0 here, so an unreadable text must still make the reader
        // write kSvgColourUnreadable and an alpha of 1 for the next two checks to hold.
        EXPECT_EQ(ReadSvgColour(c.text, &rgb, &alpha), c.alpha >= 0) << c.text;
        EXPECT_EQ(rgb, c.rgb) << c.text;
        EXPECT_NEAR(alpha, c.alpha >= 0 ? c.alpha : 1.0f, 0.002f) << c.text;
        EXPECT_EQ(ParseSvgColour(c.text), c.rgb) << c.text;
    }
    // The keyword matches without regard to case and with surrounding spaces, but only in the
    // "currentColor" spelling.
    EXPECT_TRUE(IsSvgCurrentColour(" currentcolor "));
    EXPECT_FALSE(IsSvgCurrentColour("currentColour"));
}

// Colour texts of any length are read without writing past a buffer (run under the sanitizer
// build): hex digits of every length up to 100, and over-long names, arguments and units.
TEST(SvgColour, OverLongTextsAreRefusedSafely) {
    // Only 3, 4, 6 or 8 hex digits form a colour. With every digit 'f' the colour is white, and no
    // other count may be accepted.
    for (size_t n = 0; n <= 100; ++n) {
        const std::string text = "#" + std::string(n, 'f');
        uint32_t rgb = 0;
        float alpha = 0;
        const bool readable = n == 3 || n == 4 || n == 6 || n == 8;
        EXPECT_EQ(ReadSvgColour(text.c_str(), &rgb, &alpha), readable) << n << " digits";
        if (readable) { EXPECT_EQ(rgb, Rgb(255, 255, 255)) << n << " digits"; }
    }
    const std::string longWord(5000, 'a');
    const std::string longUnit = "rgb(1" + std::string(300, 'x') + ", 2, 3)";
    // Every text here is malformed whatever its length, so each must be refused; only its first 40
    // characters go into the failure message.
    const std::string texts[] = {
        longWord,
        "red" + longWord,
        longUnit,
        "hsl(1" + std::string(300, 'd') + ", 100%, 50%)",
        "rgba(" + std::string(2000, ',') + ")",
        "rgb(" + std::string(4000, ' ') + ")",
        "#" + longWord + "(1, 2, 3)",
        "rgb(1, 2, 3" + std::string(4000, ')'),
    };
    for (const auto& text : texts) {
        uint32_t rgb = 0;
        float alpha = 0;
        EXPECT_FALSE(ReadSvgColour(text.c_str(), &rgb, &alpha)) << text.substr(0, 40);
    }
}

TEST(SvgNumbers, ScannerAndParserAreLocaleIndependent) {
    // In this locale the decimal separator is a comma, so a locale-following conversion would stop
    // at the '.'. The checks only mean something if the locale is installed; otherwise the test
    // runs under the C locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    double value = 0;
    bool found = false;
    const char* text = "1.5.5";
    // The second dot ends the first number, so "1.5.5" gives 1.5 and leaves ".5" to be scanned as
    // 0.5.
    const char* next = ScanSvgNumber(text, &value);
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_STREQ(next, ".5");
    ScanSvgNumber(next, &value);
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_STREQ(ScanSvgNumber("2em", &value), "em");
    EXPECT_DOUBLE_EQ(value, 2.0);
    EXPECT_STREQ(ScanSvgNumber("-1e3x", &value), "x");
    EXPECT_DOUBLE_EQ(value, -1000.0);
    // A sign with no digits after it is stepped over: found stays false, the value is 0, and the
    // returned pointer is past the sign.
    EXPECT_STREQ(ScanSvgNumber("-x", &value, &found), "x");  // a lone sign is passed over
    EXPECT_FALSE(found);
    EXPECT_DOUBLE_EQ(value, 0.0);
    // A number is read whole however long it is: 100 sevens, and 70 zeros before "1e2".
    std::string longNumber(100, '7');
    next = ScanSvgNumber(longNumber.c_str(), &value, &found);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(value, 7.777777777777777e99);
    EXPECT_EQ(*next, '\0');
    const std::string zeros = std::string(70, '0') + "1e2";
    EXPECT_STREQ(ScanSvgNumber((zeros + "px").c_str(), &value), "px");
    EXPECT_DOUBLE_EQ(value, 100.0);

    // Text that is not a number gives 0, and an exponent marker with no digits, as in "7e", is
    // ignored, giving 7.
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("-12.25"), -12.25);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("2.5E-1"), 0.25);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("7e"), 7.0);
    // Every check above is an EXPECT, so this reset is always reached and later tests run under
    // the C locale.
    std::setlocale(LC_NUMERIC, "C");
}

// Numbers longer than any buffer keep their value in every attribute reader: 70 zeros before the
// digits would leave only zeros if a reader looked at a copy of the first 63 characters.
TEST(SvgNumbers, LongNumbersKeepTheirValueEverywhere) {
    const std::string z = std::string(70, '0');
    auto p = MakeParser(100, 100);
    SvgLength length;
    EXPECT_TRUE(ReadSvgLength((z + "1e2px").c_str(), &length));
    EXPECT_FLOAT_EQ(length.value, 100.0f);
    EXPECT_EQ(length.unit, SvgUnitPx);
    EXPECT_FLOAT_EQ(ParseSvgOpacity((z + "0.5").c_str()), 0.5f);
    // "0." followed by 70 zeros and a 5 is 5e-71. Multiplied by 1e72 that is 50, and the percent
    // sign turns it into 0.5.
    EXPECT_FLOAT_EQ(ParseSvgOpacity(("0." + z + "5e72%").c_str()), 0.5f);
    float m[6];
    // The x is 7 and the y is 1e1 = 10, which land in the translation entries m[4] and m[5].
    ParseSvgTransform(m, ("translate(" + z + "7 " + z + "1e1)").c_str());
    EXPECT_FLOAT_EQ(m[4], 7.0f);
    EXPECT_FLOAT_EQ(m[5], 10.0f);
    float d[8];
    ASSERT_EQ(ParseSvgDashArray(*p, (z + "4 " + z + "2e1").c_str(), d), 2);
    EXPECT_FLOAT_EQ(d[0], 4.0f);
    EXPECT_FLOAT_EQ(d[1], 20.0f);
    uint32_t rgb = 0;
    float alpha = 0;
    // The colour channels are all numbers and only the alpha is a percentage, which is allowed.
    // The result is red 255, blue 1e2 = 100 and alpha 50% = 0.5.
    EXPECT_TRUE(ReadSvgColour(("rgba(" + z + "255, 0, " + z + "1e2, " + z + "50%)").c_str(), &rgb, &alpha));
    EXPECT_EQ(rgb, Rgb(255, 0, 100));
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke-width", (z + "3").c_str()));
    EXPECT_FLOAT_EQ(p->Style().strokeWidth, 3.0f);
}

// Where texts are cut on purpose they are cut at their bound and never written past it: ids at 63
// characters, gradient references at 62, gradient ids in paints at 63, style names and values at
// 511.
TEST(SvgAttributes, OverLongTextsAreCutAtTheirBounds) {
    const std::string a100(100, 'a');
    auto p = MakeParser();
    EXPECT_TRUE(ApplySvgAttribute(*p, "id", a100.c_str()));
    EXPECT_EQ(std::string(p->Style().id), a100.substr(0, 63));
    // A paint reference is stored without its "url(#" and ")" wrapper.
    EXPECT_TRUE(ApplySvgAttribute(*p, "fill", ("url(#" + a100 + ")").c_str()));
    EXPECT_EQ(std::string(p->Style().fillGradient), a100.substr(0, 63));
    // With neither '#' nor a closing parenthesis, the text after "url(" is still taken as the
    // reference and cut at 63.
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke", ("url(" + a100).c_str()));  // unterminated
    EXPECT_EQ(std::string(p->Style().strokeGradient), a100.substr(0, 63));

    const std::string href = "#" + a100;
    // Attributes come as name and value pairs, ended by a pair of nulls.
    const char* attributes[] = {"id", a100.c_str(), "xlink:href", href.c_str(), nullptr, nullptr};
    ReadSvgGradientDef(*p, attributes, SvgPaintLinearGradient);
    ASSERT_NE(p->gradients, nullptr);
    EXPECT_EQ(std::string(p->gradients->id), a100.substr(0, 63));
    // The '#' is dropped from the href before it is cut at 62 characters.
    EXPECT_EQ(std::string(p->gradients->href), a100.substr(0, 62));

    // A style value of 600 characters is cut to 511: the id it sets has its first 63; a name that
    // only matches after the cut is not one of the table.
    auto q = MakeParser();
    ApplySvgStyleText(*q, ("id:" + std::string(600, 'b')).c_str());
    EXPECT_EQ(std::string(q->Style().id), std::string(63, 'b'));
    // Spaces around the name and the value do not count toward the 511 bound: with 600 leading and
    // 5000 inner spaces the fill still becomes blue.
    ApplySvgStyleText(*q, (std::string(600, ' ') + "fill:" + std::string(5000, ' ') + "#00f").c_str());
    EXPECT_EQ(q->Style().fillColour, Rgb(0, 0, 255));
    // The value "0." followed by 509 zeros and a 5 is 512 characters long, so the cut at 511 drops
    // the 5 and leaves an opacity of 0.
    ApplySvgStyleText(*q, ("opacity:0." + std::string(509, '0') + "5").c_str());  // 512 characters
    EXPECT_FLOAT_EQ(q->Style().opacity, 0.0f);
}

TEST(SvgLengths, UnitsAndConversions) {
    auto p = MakeParser();
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("1in"), 0, 0), 96.0f);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("12pt"), 0, 0), 16.0f);
    // Before any font-size is set, an em length converts to 0 pixels.
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("2em"), 0, 0), 0.0f);
    // ParseSvgLength takes the unit from the leading letters even when junk follows, and treats a
    // unit after a space as no unit. ReadSvgLength refuses both texts, as the table below shows.
    EXPECT_EQ(ParseSvgLength("3pxx").unit, SvgUnitPx);
    EXPECT_EQ(ParseSvgLength("3 px").unit, SvgUnitUser);
    EXPECT_EQ(ParseSvgLength("4ex").unit, SvgUnitEx);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("25.4mm"), 0, 0), 96.0f);
    // A percentage is taken of the extent (200) and added to the origin (10): 10 + 100 = 110.
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("50%"), 10, 200), 110.0f);
    ApplySvgAttribute(*p, "font-size", "10");
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("2em"), 0, 0), 20.0f);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("1ex"), 0, 0), 5.0f);  // half the font size

    // stroke-width percentages are a share of the viewBox diagonal; without a viewBox they are 0.
    ApplySvgAttribute(*p, "stroke-width", "10%");
    EXPECT_FLOAT_EQ(p->Style().strokeWidth, 0.0f);
    auto q = MakeParser(300, 400);
    ApplySvgAttribute(*q, "stroke-width", "10%");
    // For 300 by 400 the diagonal is 500, and 500 / √2 ≈ 353.55, so 10% is about 35.36.
    EXPECT_NEAR(q->Style().strokeWidth, 500.0f / 1.4142135f / 10.0f, 1e-3);

    // Only a number with a known unit (or none) and white space is a length; anything else leaves
    // the inherited value.
    const struct {
        const char* text;
        bool valid;
    } lengths[] = {{"2", true}, {" 2px ", true}, {"1e1mm", true}, {"2pxx", false}, {"3 px", false},
                   {"2;", false}, {"px", false}, {"", false}, {"-.5em", true}};
    for (const auto& c : lengths) {
        SvgLength length;
        EXPECT_EQ(ReadSvgLength(c.text, &length), c.valid) << c.text;
    }
    auto r = MakeParser();
    // 0.25in at 96 dpi is 24 px. The unreadable "3 garbage" that follows leaves those 24 px in
    // place.
    ApplySvgAttribute(*r, "stroke-width", "0.25in");
    ApplySvgAttribute(*r, "stroke-width", "3 garbage");
    EXPECT_FLOAT_EQ(r->Style().strokeWidth, 24.0f);
    EXPECT_FLOAT_EQ(ParseSvgOpacity("40%"), 0.4f);
    // Percentage opacities are fractions clamped to 1, so 150% gives 1.
    EXPECT_FLOAT_EQ(ParseSvgOpacity("150%"), 1.0f);
    EXPECT_FLOAT_EQ(ParseSvgOpacity("0.5"), 0.5f);
}

TEST(SvgTransforms, ListsAndFunctions) {
    // Parses the transform into a fresh matrix and maps one point through it.
    auto map = [](const char* text, float x, float y, float* ox, float* oy) {
        float m[6];
        ParseSvgTransform(m, text);
        SvgXformPoint(ox, oy, x, y, m);
    };
    float x, y;
    // The list applies to the point from right to left: (1,1) is scaled to (2,2), then moved to
    // (12,2).
    map("translate(10) scale(2)", 1, 1, &x, &y);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 2);
    // A turn of 90 degrees about (10,10) carries (20,10) to (10,20).
    map("rotate(90 10 10)", 20, 10, &x, &y);
    EXPECT_NEAR(x, 10, 1e-4);
    EXPECT_NEAR(y, 20, 1e-4);
    // A matrix with seven numbers is dropped as a whole, leaving the point where it was.
    map("matrix(1,0,0,1,5,6,7)", 1, 1, &x, &y);  // seven numbers: dropped
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
    map("matrix(2 0 0 3 1 1)", 1, 1, &x, &y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
    // No space is needed between functions: (0,0) is translated to (1,1) and then scaled to (2,3).
    map("scale(2,3)translate(1,1)", 0, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 3);
    map("skewX(45)", 0, 1, &x, &y);
    EXPECT_NEAR(x, 1, 1e-5);
    map("translate(5", 1, 1, &x, &y);  // unterminated: changes nothing
    EXPECT_FLOAT_EQ(x, 1);
    map("matrix(1 2)", 1, 1, &x, &y);  // too few numbers: changes nothing
    EXPECT_FLOAT_EQ(x, 1);

    // An element's transform applies first, then the inherited one.
    auto p = MakeParser();
    ApplySvgAttribute(*p, "transform", "translate(10 0)");
    ApplySvgAttribute(*p, "style", "transform: scale(2)");
    // The point (1,1) is first scaled by the style's scale(2) to (2,2), then moved by the
    // attribute's translate to (12,2).
    SvgXformPoint(&x, &y, 1, 1, p->Style().xform);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 2);
}

TEST(SvgDashArrays, Values) {
    auto p = MakeParser();
    float d[8];
    // The return value is the number of dashes kept.
    ASSERT_EQ(ParseSvgDashArray(*p, "5,2.5", d), 2);
    EXPECT_FLOAT_EQ(d[0], 5);
    EXPECT_FLOAT_EQ(d[1], 2.5);
    // A negative entry makes the whole array invalid (-1), even when it comes after the eighth
    // entry, which is not kept.
    EXPECT_EQ(ParseSvgDashArray(*p, "5,-5", d), -1);  // a negative dash: invalid
    EXPECT_EQ(ParseSvgDashArray(*p, "1 2 3 4 5 6 7 8 -9", d), -1);  // also past the eighth
    // An all-zero array counts as no dashing, the same as "none".
    EXPECT_EQ(ParseSvgDashArray(*p, "0 0", d), 0);
    EXPECT_EQ(ParseSvgDashArray(*p, "none", d), 0);
    // Only the first eight entries are stored, so the count is 8 and d[7] holds 8.
    ASSERT_EQ(ParseSvgDashArray(*p, "1 2 3 4 5 6 7 8 9", d), 8);
    EXPECT_FLOAT_EQ(d[7], 8);
}

TEST(SvgStyleText, DeclarationsAndTable) {
    auto p = MakeParser();
    // Spaces around names and values and the empty declaration between ";;" are both ignored.
    ApplySvgStyleText(*p, " fill : red ; stroke:#00f;stroke-width: 3 ;;opacity:0.5;fill-rule:evenodd");
    const SvgStyleState& st = p->Style();
    EXPECT_EQ(st.hasFill, 1);
    EXPECT_EQ(st.fillColour, Rgb(255, 0, 0));
    EXPECT_EQ(st.hasStroke, 1);
    EXPECT_EQ(st.strokeColour, Rgb(0, 0, 255));
    EXPECT_FLOAT_EQ(st.strokeWidth, 3);
    EXPECT_FLOAT_EQ(st.opacity, 0.5f);
    EXPECT_EQ(st.fillRule, SvgFillEvenOdd);

    EXPECT_TRUE(ApplySvgAttribute(*p, "fill", "url(#grad1)"));
    // hasFill is 2 for a gradient paint, where a plain colour gives 1.
    EXPECT_EQ(p->Style().hasFill, 2);
    EXPECT_STREQ(p->Style().fillGradient, "grad1");
    EXPECT_TRUE(ApplySvgAttribute(*p, "fill-opacity", "50%"));
    EXPECT_FLOAT_EQ(p->Style().fillOpacity, 0.5f);
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke-miterlimit", "-3"));
    // A negative miter limit is clamped to 0.
    EXPECT_FLOAT_EQ(p->Style().miterLimit, 0.0f);
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke-linejoin", "bevel"));
    EXPECT_EQ(p->Style().strokeLineJoin, SvgJoinBevel);
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke-linecap", "square"));
    EXPECT_EQ(p->Style().strokeLineCap, SvgCapSquare);
    EXPECT_TRUE(ApplySvgAttribute(*p, "display", "inline"));
    EXPECT_EQ(p->Style().visible, 1);
    EXPECT_TRUE(ApplySvgAttribute(*p, "display", "none"));
    EXPECT_EQ(p->Style().visible, 0);
    // Attribute names are matched with case, so "Fill" is refused. Names that are not style
    // attributes, such as "d", also return false.
    EXPECT_FALSE(ApplySvgAttribute(*p, "Fill", "red"));
    EXPECT_FALSE(ApplySvgAttribute(*p, "d", "M0 0"));
    EXPECT_TRUE(ApplySvgAttribute(*p, "fill", "red "));  // surrounding spaces do not matter
    EXPECT_EQ(p->Style().fillColour, Rgb(255, 0, 0));
}

TEST(SvgGradientDefs, DefaultsSlotsAndStops) {
    auto p = MakeParser();
    const char* early[] = {"offset", "0.1", nullptr, nullptr};
    // A stop can only join the most recent gradient, so with none defined it is dropped.
    ReadSvgGradientStop(*p, early);  // before any gradient: dropped
    EXPECT_EQ(p->gradients, nullptr);

    const char* linear[] = {"id", "g1", "x2", "50%", "gradientUnits", "userSpaceOnUse", "spreadMethod", "reflect",
                            "xlink:href", "#base", "gradientTransform", "translate(3)", nullptr, nullptr};
    ReadSvgGradientDef(*p, linear, SvgPaintLinearGradient);
    SvgGradientDef* def = p->gradients;
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->id, "g1");
    EXPECT_STREQ(def->href, "base");
    // userSpaceOnUse sets units to 0. The radial gradient below, with no gradientUnits, gets 1.
    EXPECT_EQ(def->units, 0);
    EXPECT_EQ(def->spread, SvgSpreadReflect);
    EXPECT_FLOAT_EQ(def->coords[2].value, 50);
    // x1 was never given, yet it already has the percentage unit, so the def starts with
    // percentage defaults.
    EXPECT_EQ(def->coords[0].unit, SvgUnitPercent);
    EXPECT_FLOAT_EQ(def->xform[4], 3);

    const char* offsets[] = {"0.5", "0.2", "0.5"};
    const char* colours[] = {"#ff0000", "#00ff00", "#0000ff"};
    for (int i = 0; i < 3; ++i) {
        // Leaves room for four pairs and a null end. The style text is put in at index 3 from a
        // string that stays alive until the stop has been read.
        const char* stop[] = {"offset", offsets[i], "style", "stop-color:", nullptr, nullptr, nullptr, nullptr};
        std::string style = std::string("stop-color:") + colours[i] + ";stop-opacity:0.5";
        stop[3] = style.c_str();
        ReadSvgGradientStop(*p, stop);
    }
    // Stops keep document order; a smaller offset is raised to the one before it.
    ASSERT_EQ(def->stopCount, 3);
    // The second stop's 0.2 is raised to 0.5. Each stop-opacity of 0.5 becomes 127 in the top byte
    // of the packed colour.
    EXPECT_FLOAT_EQ(def->stops[0].offset, 0.5f);
    EXPECT_FLOAT_EQ(def->stops[1].offset, 0.5f);
    EXPECT_FLOAT_EQ(def->stops[2].offset, 0.5f);
    EXPECT_EQ(def->stops[0].colour & 0xFFFFFF, Rgb(255, 0, 0));
    EXPECT_EQ(def->stops[1].colour & 0xFFFFFF, Rgb(0, 255, 0));
    EXPECT_EQ(def->stops[2].colour & 0xFFFFFF, Rgb(0, 0, 255));
    EXPECT_EQ(def->stops[0].colour >> 24, 127u);

    const char* radial[] = {"x1", "1", "x2", "7", "fy", "3", nullptr, nullptr};
    // The new def goes to the head of the list, so p->gradients now points at it rather than at
    // g1.
    ReadSvgGradientDef(*p, radial, SvgPaintRadialGradient);
    SvgGradientDef* r = p->gradients;
    ASSERT_NE(r, def);
    EXPECT_FLOAT_EQ(r->coords[0].value, 1);  // x1 writes cx
    EXPECT_FLOAT_EQ(r->coords[2].value, 7);  // x2 writes r
    EXPECT_FLOAT_EQ(r->coords[4].value, 3);
    // cy was not given and takes its default of 50.
    EXPECT_FLOAT_EQ(r->coords[1].value, 50);
    EXPECT_EQ(r->units, 1);
}

// A stop's offset is a length against 1 (origin 0): percentages give fractions and units convert
// as for any length; the stop clamps the value to [0, 1] afterwards.
TEST(SvgGradientDefs, StopOffsetsAreLengthsAgainstOne) {
    // Lengths use 96 dpi, so 5mm is 5 / 25.4 × 96 ≈ 18.8976 and 3pt is 4. A percentage is taken of
    // 1, not of the 24 by 24 view. Unreadable texts still return true but give an offset of 0.
    const struct {
        const char* text;
        float offset;
    } cases[] = {{"0.25", 0.25f}, {"40%", 0.4f},  {"1.5", 1.5f}, {"-0.5", -0.5f},   {"5mm", 18.897638f},
                 {"0.1px", 0.1f}, {"1in", 96.0f}, {"3pt", 4.0f}, {"garbage", 0.0f}, {"2 px", 0.0f}};
    for (const auto& c : cases) {
        auto p = MakeParser(24, 24);
        EXPECT_TRUE(ApplySvgAttribute(*p, "offset", c.text)) << c.text;
        EXPECT_NEAR(p->Style().stopOffset, c.offset, 1e-4) << c.text;
    }
    auto p = MakeParser();
    const char* linear[] = {"id", "g", nullptr, nullptr};
    ReadSvgGradientDef(*p, linear, SvgPaintLinearGradient);
    // Both offsets go through the stop reader, which clamps them: 0.1px stays 0.1, while 5mm (≈
    // 18.9) becomes 1.
    for (const char* offset : {"0.1px", "5mm"}) {
        const char* stop[] = {"offset", offset, nullptr, nullptr};
        ReadSvgGradientStop(*p, stop);
    }
    ASSERT_EQ(p->gradients->stopCount, 2);
    EXPECT_FLOAT_EQ(p->gradients->stops[0].offset, 0.1f);
    EXPECT_FLOAT_EQ(p->gradients->stops[1].offset, 1.0f);
}
