// Rewriting of path data, point lists, lengths and transforms at a scale.
#include "svg/SvgNumber.h"
#include "svg/SvgScale.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// One row: input text, the factor, and the exact output string expected.
struct Case {
    const char* input;
    double factor;
    const char* expected;
};

TEST(SvgScale, PathData) {
    const Case cases[] = {
        {"", 10, ""},
        {"M 10 20 L 30 40 Z", 10, "M100,200L300,400Z"},
        {"M10-20", 1, "M10,-20"},
        {"m1.5.5", 2, "m3,1"},
        {"M1e2 0", 1, "M100,0"},
        // A number longer than the scanner's 63 kept characters keeps its value.
        {"M1000000000000000000000000000000000000000000000000000000000000000000000 0", 1, "M1e+69,0"},
        {"M0000000000000000000000000000000000000000000000000000000000000000000000001e2 0", 1, "M100,0"},
        {"M0.1 0.2", 0.1, "M0.01,0.02"},
        {"M0.0005 0", 0.1, "M5e-05,0"},
        {"M1234567 0", 1, "M1.23457e+06,0"},
        // Arcs: radii and end point scaled, rotation and flags kept, also when run together.
        {"M0 0A5 5 30 1 0 10 10", 10, "M0,0A50,50,30,1,0,100,100"},
        {"a1 2 45 011 1 3 4 90 1 1 5 6", 10, "a10,20,45,0,1,10,10,30,40,90,1,1,50,60"},
        {"M0,0 h10 v-5 c1,2,3,4,5,6 s 1 1 2 2", 0.5, "M0,0h5v-2.5c0.5,1,1.5,2,2.5,3s0.5,0.5,1,1"},
    };
    // The input and factor are streamed with a failure so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(ScaleSvgPathData(c.input, c.factor), c.expected) << c.input << " x" << c.factor;
}

// Pairs may use commas or spaces in any mix. They are written back as "x,y" joined by single
// spaces. A lone number left at the end ("1,2 3") or text that is not a number ("x") ends the
// list, and trailing whitespace is dropped.
TEST(SvgScale, PointsAcceptCommasAndSpaces) {
    const Case cases[] = {
        {"", 10, ""},
        {"10,20 30,40", 10, "100,200 300,400"},
        {"0,0 10,0 10,10 ", 1, "0,0 10,0 10,10"},
        {"10 20 30 40", 1, "10,20 30,40"},
        {"10, 20 30, 40", 1, "10,20 30,40"},
        {"10,20,30,40", 1, "10,20 30,40"},
        {"10,20 x", 1, "10,20"},
        {"1,2 3", 1, "1,2"},
        {"\n 1.5,-2e1\t3,4", 2, "3,-40 6,8"},
        {"0000000000000000000000000000000000000000000000000000000000000000000000007,1e70 1,2", 1, "7,1e+70 1,2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleSvgPoints(c.input, c.factor), c.expected) << c.input << " x" << c.factor;
}

TEST(SvgScale, Lengths) {
    const Case cases[] = {
        {"", 10, "0"}, {"auto", 10, "0"}, {" 2.5", 10, "25"}, {"0.00001", 1, "1e-05"},
        {"10px", 10, "100"}, {"50%", 10, "500"}, {"+3", 1, "3"}, {"-0.25", 4, "-1"}, {"1e308", 10, "0"}, {"nan", 1, "0"},
        {"1in", 1, "96"}, {"3pt", 1, "4"}, {"2.54cm", 10, "960"}, {"1pc", 1, "16"}, {"2em", 1, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleSvgLength(c.input, c.factor), c.expected) << c.input << " x" << c.factor;
}

// Function names are expected in a fixed case (Translate becomes translate, SKEWY becomes skewY),
// with their numbers joined by single spaces. Translation offsets, a rotation's centre and a
// matrix's last two numbers are scaled. Scale factors, angles and skews are not. An empty
// translate becomes translate(0), and a matrix with only four numbers is kept as it was.
TEST(SvgScale, Transforms) {
    const Case cases[] = {
        {"", 10, ""},
        {"translate(10,20) rotate(45 5 5) scale(2)", 10, "translate(100 200) rotate(45 50 50) scale(2)"},
        {"matrix(1,0,0,1,3,4)", 0.1, "matrix(1 0 0 1 0.3 0.4)"},
        {"translate(7)", 10, "translate(70)"},
        {"translate()", 10, "translate(0)"},
        {"Translate(1 2)", 1, "translate(1 2)"},
        {"rotate(30)", 10, "rotate(30)"},
        {"skewX(30)", 10, "skewX(30)"},
        {"SKEWY(5)", 10, "skewY(5)"},
        {"matrix(1 0 0 1)", 10, "matrix(1 0 0 1)"},
        // Comma between transforms and tabs or several spaces between numbers.
        {"translate(1 2),scale(3)", 10, "translate(10 20) scale(3)"},
        {"translate(1\t2)  scale(3,\t4)", 10, "translate(10 20) scale(3 4)"},
        {"matrix(.5-1 1 .5 10-20)", 2, "matrix(0.5 -1 1 0.5 20 -40)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleSvgTransform(c.input, c.factor), c.expected) << c.input << " x" << c.factor;
}

// ReadSvgNumber keeps at most size - 1 characters in the buffer (7 here) but still returns the
// position after the whole number, so the trailing 3 is consumed.
TEST(SvgScale, Scanners) {
    char buffer[8];
    const char* text = "-12.5e+3xyz";
    const char* end = ReadSvgNumber(text, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-12.5e+");  // 7 characters kept, the rest consumed
    EXPECT_STREQ(end, "xyz");

    std::string x, y;
    const char* list = " 1,2  3 4 ";
    // Each call skips the separators before a pair and returns the position just after it.
    const char* pos = ReadSvgPointPair(list, x, y);
    EXPECT_EQ(x, "1");
    EXPECT_EQ(y, "2");
    pos = ReadSvgPointPair(pos, x, y);
    EXPECT_EQ(x, "3");
    EXPECT_EQ(y, "4");
    // The whitespace after the last pair is consumed, so the position reaches the terminator.
    EXPECT_EQ(*pos, 0);
    ReadSvgPointPair(pos, x, y);
    // Reading at the end of the text leaves both strings empty.
    EXPECT_TRUE(x.empty() && y.empty());
}

// Number reading and writing never follow the locale; under a locale with a decimal comma the
// results stay the same (when such a locale is installed).
TEST(SvgScale, IndependentOfLocale) {
    // The current locale name is copied, because a later setlocale call may overwrite the string
    // it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Either spelling of the German UTF-8 locale name is tried. If neither is installed, the
    // checks run under the original locale.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8");
    EXPECT_EQ(FormatSvgNumber(0.5), "0.5");
    EXPECT_DOUBLE_EQ(ParseSvgNumber(" 2.25px"), 2.25);
    EXPECT_EQ(ScaleSvgPathData("M1.5,2.5", 3), "M4.5,7.5");
    EXPECT_EQ(ScaleSvgTransform("translate(0.5 1.5)", 3), "translate(1.5 4.5)");
    // The original locale is restored so later tests in the process see it unchanged.
    std::setlocale(LC_ALL, previous.c_str());
    if (!german) GTEST_LOG_(INFO) << "de_DE locale not installed; checked under " << previous;
}

}  // namespace
