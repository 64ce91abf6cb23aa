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

struct ParserDeleter {
    void operator()(SvgParser* p) const {
        p->Release();
        std::free(p);
    }
};
using ParserPtr = std::unique_ptr<SvgParser, ParserDeleter>;

ParserPtr MakeParser(float viewWidth = 0, float viewHeight = 0) {
    auto* p = static_cast<SvgParser*>(std::calloc(1, sizeof(SvgParser)));
    InitSvgStyleState(p->styles[0]);
    p->dpi = 96;
    p->viewWidth = viewWidth;
    p->viewHeight = viewHeight;
    return ParserPtr(p);
}

uint32_t Rgb(int r, int g, int b) { return (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16); }

}  // namespace

TEST(SvgColour, ValueTable) {
    const struct {
        const char* text;
        uint32_t rgb;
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
        EXPECT_EQ(ReadSvgColour(c.text, &rgb, &alpha), c.alpha >= 0) << c.text;
        EXPECT_EQ(rgb, c.rgb) << c.text;
        EXPECT_NEAR(alpha, c.alpha >= 0 ? c.alpha : 1.0f, 0.002f) << c.text;
        EXPECT_EQ(ParseSvgColour(c.text), c.rgb) << c.text;
    }
    EXPECT_TRUE(IsSvgCurrentColour(" currentcolor "));
    EXPECT_FALSE(IsSvgCurrentColour("currentColour"));
}

// Colour texts of any length are read without writing past a buffer (run under the sanitizer
// build): hex digits of every length up to 100, and over-long names, arguments and units.
TEST(SvgColour, OverLongTextsAreRefusedSafely) {
    for (size_t n = 0; n <= 100; ++n) {
        const std::string text = "#" + std::string(n, 'f');
        uint32_t rgb = 0;
        float alpha = 0;
        const bool readable = n == 3 || n == 4 || n == 6 || n == 8;
        EXPECT_EQ(ReadSvgColour(text.c_str(), &rgb, &alpha), readable) << n << " digits";
        if (readable) EXPECT_EQ(rgb, Rgb(255, 255, 255)) << n << " digits";
    }
    const std::string longWord(5000, 'a');
    const std::string longUnit = "rgb(1" + std::string(300, 'x') + ", 2, 3)";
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
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    char buffer[64];
    const char* text = "1.5.5";
    const char* next = ScanSvgNumber(text, buffer);
    EXPECT_STREQ(buffer, "1.5");
    ScanSvgNumber(next, buffer);
    EXPECT_STREQ(buffer, ".5");
    ScanSvgNumber("2em", buffer);
    EXPECT_STREQ(buffer, "2");
    ScanSvgNumber("-1e3x", buffer);
    EXPECT_STREQ(buffer, "-1e3");
    std::string longNumber(100, '7');
    next = ScanSvgNumber(longNumber.c_str(), buffer);
    EXPECT_EQ(std::strlen(buffer), 63u);
    EXPECT_EQ(*next, '\0');

    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("-12.25"), -12.25);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("2.5E-1"), 0.25);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseSvgImageNumber("7e"), 7.0);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(SvgLengths, UnitsAndConversions) {
    auto p = MakeParser();
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("1in"), 0, 0), 96.0f);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("12pt"), 0, 0), 16.0f);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("2em"), 0, 0), 0.0f);
    EXPECT_EQ(ParseSvgLength("3pxx").unit, SvgUnitPx);
    EXPECT_EQ(ParseSvgLength("3 px").unit, SvgUnitUser);
    EXPECT_EQ(ParseSvgLength("4ex").unit, SvgUnitEx);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("25.4mm"), 0, 0), 96.0f);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("50%"), 10, 200), 110.0f);
    ApplySvgAttribute(*p, "font-size", "10");
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("2em"), 0, 0), 20.0f);
    EXPECT_FLOAT_EQ(SvgLengthToPixels(*p, ParseSvgLength("1ex"), 0, 0), 5.2f);

    // stroke-width percentages are a share of the viewBox diagonal; without a viewBox they are 0.
    ApplySvgAttribute(*p, "stroke-width", "10%");
    EXPECT_FLOAT_EQ(p->Style().strokeWidth, 0.0f);
    auto q = MakeParser(300, 400);
    ApplySvgAttribute(*q, "stroke-width", "10%");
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
    ApplySvgAttribute(*r, "stroke-width", "0.25in");
    ApplySvgAttribute(*r, "stroke-width", "3 garbage");
    EXPECT_FLOAT_EQ(r->Style().strokeWidth, 24.0f);
    EXPECT_FLOAT_EQ(ParseSvgOpacity("40%"), 0.4f);
    EXPECT_FLOAT_EQ(ParseSvgOpacity("150%"), 1.0f);
    EXPECT_FLOAT_EQ(ParseSvgOpacity("0.5"), 0.5f);
}

TEST(SvgTransforms, ListsAndFunctions) {
    auto map = [](const char* text, float x, float y, float* ox, float* oy) {
        float m[6];
        ParseSvgTransform(m, text);
        SvgXformPoint(ox, oy, x, y, m);
    };
    float x, y;
    map("translate(10) scale(2)", 1, 1, &x, &y);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 2);
    map("rotate(90 10 10)", 20, 10, &x, &y);
    EXPECT_NEAR(x, 10, 1e-4);
    EXPECT_NEAR(y, 20, 1e-4);
    map("matrix(1,0,0,1,5,6,7)", 1, 1, &x, &y);  // seven numbers: dropped
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
    map("matrix(2 0 0 3 1 1)", 1, 1, &x, &y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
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
    SvgXformPoint(&x, &y, 1, 1, p->Style().xform);
    EXPECT_FLOAT_EQ(x, 12);
    EXPECT_FLOAT_EQ(y, 2);
}

TEST(SvgDashArrays, Values) {
    auto p = MakeParser();
    float d[8];
    ASSERT_EQ(ParseSvgDashArray(*p, "5,-5", d), 2);
    EXPECT_FLOAT_EQ(d[0], 5);
    EXPECT_FLOAT_EQ(d[1], 5);
    EXPECT_EQ(ParseSvgDashArray(*p, "0 0", d), 0);
    EXPECT_EQ(ParseSvgDashArray(*p, "none", d), 0);
    ASSERT_EQ(ParseSvgDashArray(*p, "1 2 3 4 5 6 7 8 9", d), 8);
    EXPECT_FLOAT_EQ(d[7], 8);
}

TEST(SvgStyleText, DeclarationsAndTable) {
    auto p = MakeParser();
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
    EXPECT_EQ(p->Style().hasFill, 2);
    EXPECT_STREQ(p->Style().fillGradient, "grad1");
    EXPECT_TRUE(ApplySvgAttribute(*p, "fill-opacity", "50%"));
    EXPECT_FLOAT_EQ(p->Style().fillOpacity, 0.5f);
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke-miterlimit", "-3"));
    EXPECT_FLOAT_EQ(p->Style().miterLimit, 0.0f);
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke-linejoin", "bevel"));
    EXPECT_EQ(p->Style().strokeLineJoin, SvgJoinBevel);
    EXPECT_TRUE(ApplySvgAttribute(*p, "stroke-linecap", "square"));
    EXPECT_EQ(p->Style().strokeLineCap, SvgCapSquare);
    EXPECT_TRUE(ApplySvgAttribute(*p, "display", "inline"));
    EXPECT_EQ(p->Style().visible, 1);
    EXPECT_TRUE(ApplySvgAttribute(*p, "display", "none"));
    EXPECT_EQ(p->Style().visible, 0);
    EXPECT_FALSE(ApplySvgAttribute(*p, "Fill", "red"));
    EXPECT_FALSE(ApplySvgAttribute(*p, "d", "M0 0"));
    EXPECT_TRUE(ApplySvgAttribute(*p, "fill", "red "));  // surrounding spaces do not matter
    EXPECT_EQ(p->Style().fillColour, Rgb(255, 0, 0));
}

TEST(SvgGradientDefs, DefaultsSlotsAndStops) {
    auto p = MakeParser();
    const char* early[] = {"offset", "0.1", nullptr, nullptr};
    ReadSvgGradientStop(*p, early);  // before any gradient: dropped
    EXPECT_EQ(p->gradients, nullptr);

    const char* linear[] = {"id", "g1", "x2", "50%", "gradientUnits", "userSpaceOnUse", "spreadMethod", "reflect",
                            "xlink:href", "#base", "gradientTransform", "translate(3)", nullptr, nullptr};
    ReadSvgGradientDef(*p, linear, SvgPaintLinearGradient);
    SvgGradientDef* def = p->gradients;
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->id, "g1");
    EXPECT_STREQ(def->href, "base");
    EXPECT_EQ(def->units, 0);
    EXPECT_EQ(def->spread, SvgSpreadReflect);
    EXPECT_FLOAT_EQ(def->coords[2].value, 50);
    EXPECT_EQ(def->coords[0].unit, SvgUnitPercent);
    EXPECT_FLOAT_EQ(def->xform[4], 3);

    const char* offsets[] = {"0.5", "0.2", "0.5"};
    const char* colours[] = {"#ff0000", "#00ff00", "#0000ff"};
    for (int i = 0; i < 3; ++i) {
        const char* stop[] = {"offset", offsets[i], "style", "stop-color:", nullptr, nullptr, nullptr, nullptr};
        std::string style = std::string("stop-color:") + colours[i] + ";stop-opacity:0.5";
        stop[3] = style.c_str();
        ReadSvgGradientStop(*p, stop);
    }
    // Stops keep document order; a smaller offset is raised to the one before it.
    ASSERT_EQ(def->stopCount, 3);
    EXPECT_FLOAT_EQ(def->stops[0].offset, 0.5f);
    EXPECT_FLOAT_EQ(def->stops[1].offset, 0.5f);
    EXPECT_FLOAT_EQ(def->stops[2].offset, 0.5f);
    EXPECT_EQ(def->stops[0].colour & 0xFFFFFF, Rgb(255, 0, 0));
    EXPECT_EQ(def->stops[1].colour & 0xFFFFFF, Rgb(0, 255, 0));
    EXPECT_EQ(def->stops[2].colour & 0xFFFFFF, Rgb(0, 0, 255));
    EXPECT_EQ(def->stops[0].colour >> 24, 127u);

    const char* radial[] = {"x1", "1", "x2", "7", "fy", "3", nullptr, nullptr};
    ReadSvgGradientDef(*p, radial, SvgPaintRadialGradient);
    SvgGradientDef* r = p->gradients;
    ASSERT_NE(r, def);
    EXPECT_FLOAT_EQ(r->coords[0].value, 1);  // x1 writes cx
    EXPECT_FLOAT_EQ(r->coords[2].value, 7);  // x2 writes r
    EXPECT_FLOAT_EQ(r->coords[4].value, 3);
    EXPECT_FLOAT_EQ(r->coords[1].value, 50);
    EXPECT_EQ(r->units, 1);
}
