// The one reader of SVG numbers and path data that the renderer and the geometric cut share.
#include "geometry/SvgNumberLexer.h"
#include "geometry/SvgPathReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace {

// The segments of path data as "M x,y" "L x,y" "C x1,y1 x2,y2 x,y" "Q x1,y1 x,y" "A rx,ry,rot,large,sweep x,y"
// and "Z x,y" (the point the close returns to), separated by blanks.
std::string Segments(const char* d) {
    std::ostringstream out;
    ReadSvgPathData(d, [&out](const SvgPathSegment& s) {
        if (out.tellp() > 0) out << ' ';
        switch (s.kind) {
            case SvgPathSegment::kMove: out << 'M'; break;
            case SvgPathSegment::kLine: out << 'L'; break;
            case SvgPathSegment::kCubic: out << "C" << s.x1 << ',' << s.y1 << ' ' << s.x2 << ',' << s.y2 << ' '; break;
            case SvgPathSegment::kQuad: out << "Q" << s.x1 << ',' << s.y1 << ' '; break;
            case SvgPathSegment::kArc:
                out << "A" << s.rx << ',' << s.ry << ',' << s.rotation << ',' << s.largeArc << ',' << s.sweep << ' ';
                break;
            case SvgPathSegment::kClose: out << 'Z'; break;
        }
        out << s.x << ',' << s.y;
    });
    return out.str();
}

}  // namespace

TEST(SvgNumberLexer, ReadsTheSvgGrammar) {
    const struct {
        const char* text;
        int length;  // characters read; 0: no number
        double value;
    } cases[] = {
        {"12", 2, 12},         {"-1.5", 4, -1.5},     {"+.5", 3, 0.5},        {"1.", 2, 1},
        {".5.5", 2, 0.5},      {"1e3", 3, 1000},      {"1E+2x", 4, 100},      {"2e-1", 4, 0.2},
        {"2em", 1, 2},         {"3ex", 1, 3},         {"4e", 1, 4},           {"5e+", 1, 5},
        {"-", 0, 0},           {"+.", 0, 0},          {".", 0, 0},            {"e5", 0, 0},
        {" 1", 0, 0},          {"1e999", 5, INFINITY}, {"-1e-999", 7, -0.0},
    };
    for (const auto& c : cases) {
        double value = -7;
        const char* end = LexSvgNumber(c.text, &value);
        EXPECT_EQ(end - c.text, c.length) << c.text;
        EXPECT_EQ(value, c.length ? c.value : -7) << c.text;
    }
    EXPECT_EQ(LexSvgNumber(nullptr, nullptr), nullptr);
}

// Short numbers take a quicker conversion than long ones; both must give the correctly rounded
// double, bit for bit what the standard conversion gives, around every limit of the quick one.
TEST(SvgNumberLexer, ValuesAreCorrectlyRounded) {
    std::mt19937 random(22);
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + random() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const int whole = static_cast<int>(random() % 18), fraction = static_cast<int>(random() % 20);
        std::string text = digits(whole);
        if (fraction > 0 || whole == 0) text += '.' + digits(std::max(1, fraction));
        if (random() % 4 == 0) text += (random() % 2 ? "e-" : "e") + std::to_string(random() % 30);
        double expected = 0.0, value = -7;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const char* end = LexSvgNumber(text.c_str(), &value);
        ASSERT_EQ(end - text.c_str(), static_cast<long>(text.size())) << text;
        ASSERT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text;
    }
    for (const char* text : {"9007199254740993", "9007199254740992.5", "0.1e23", "123456789012345678e-40", "-0.0"}) {
        double expected = 0.0, value = -7;
        const bool negative = text[0] == '-';
        std::from_chars(text + negative, text + std::strlen(text), expected);
        LexSvgNumber(text, &value);
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(negative ? -expected : expected)) << text;
    }
}

TEST(SvgPathReader, SegmentsInAbsoluteCoordinates) {
    const struct {
        const char* d;
        const char* expected;
    } cases[] = {
        {"M1 2 l3 4 h1 v-1 H0 V0 z", "M1,2 L4,6 L5,6 L5,5 L0,5 L0,0 Z1,2"},
        {"m1 1 2 0 0 2", "M1,1 L3,1 L3,3"},  // numbers after a move repeat as lines
        {"M0 0 C1 1 2 1 3 0 S5 -1 6 0", "M0,0 C1,1 2,1 3,0 C4,-1 5,-1 6,0"},
        // A smooth curve after a curve of the other kind starts at the current point.
        {"M0 0 Q1 1 2 0 S4 1 5 0", "M0,0 Q1,1 2,0 C2,0 4,1 5,0"},
        {"M0 0 C1 1 2 1 3 0 T5 0", "M0,0 C1,1 2,1 3,0 Q3,0 5,0"},
        {"M0 0 q1 1 2 0 t2 0", "M0,0 Q1,1 2,0 Q3,-1 4,0"},
        // Arc flags with and without separators; a relative end point.
        {"M0 0 a5 5 30 1010 10", "M0,0 A5,5,30,1,0 10,10"},
        {"M0 0 A5 5 0 0 1 10 0", "M0,0 A5,5,0,0,1 10,0"},
        // After a close, drawing goes on from the start of the closed subpath; a second close and
        // numbers after a close do nothing.
        {"M1 1 L5 1 Z l1 1", "M1,1 L5,1 Z1,1 M1,1 L2,2"},
        {"M1 1 L5 1 z Z 3 3", "M1,1 L5,1 Z1,1"},
        {"M2 3z", "M2,3 Z2,3"},
        // Errors are passed over: leading commands, unknown letters with their numbers, commands
        // whose numbers run out.
        {"L5 5 M0 0 L1 1", "M0,0 L1,1"},
        {"M0 0 X 3 3 L 1.5.5", "M0,0 L1.5,0.5"},
        {"M0 0 L10 10 L20", "M0,0 L10,10"},
        {"M0 0 L- 5 5", "M0,0 L5,5"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Segments(c.d), c.expected) << c.d;
    ReadSvgPathData(nullptr, [](const SvgPathSegment&) { ADD_FAILURE(); });
}
