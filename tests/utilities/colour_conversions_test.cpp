// The whole-number colour conversions of the colour picker and its HTML text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "utilities/ColorSpace.h"
#include "WxPrinters.h"

namespace {

// Each case pairs an HSB triple (degrees, then percents) with an RGB triple; the first test reads
// it from HSB to RGB and the second the other way, with their own expected values.
struct HsvCase {
    HsbValues hsb;
    RgbValues rgb;
};

TEST(ColourConversions, HsvToRgbRoundsEverySector) {
    const HsvCase cases[] = {
        {{360, 100, 100}, {255, 0, 0}},  // 360 lands in sector 0, the same as 0
        {{0, 100, 100}, {255, 0, 0}},
        {{120, 100, 100}, {0, 255, 0}},
        {{240, 50, 50}, {64, 64, 128}},
        {{359, 100, 100}, {255, 0, 4}},
        {{210, 50, 78}, {99, 149, 199}},
        {{210, 88, 100}, {31, 143, 255}},
        {{210, 67, 1}, {1, 2, 3}},
        {{0, 0, 50}, {128, 128, 128}},  // grey: round(0.5 x 255) = 128, half away from zero
        {{60, 100, 100}, {255, 255, 0}},
        {{180, 100, 100}, {0, 255, 255}},
        {{300, 100, 100}, {255, 0, 255}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-60, 100, 100}, {255, 0, 255}},  // a negative hue takes the last sector's formula
    };
    for (const auto& c : cases) {
        // Worked case 240,50,50: brightness 0.5 × 255 = 127.5 rounds to 128 for the top channel,
        // and 0.5 × (1 − 0.5) × 255 = 63.75 rounds to 64 for the other two; 359,100,100 gives blue
        // 255 × (1 − 59/60) = 4.25, so 4.
        const RgbValues rgb = HsvToRgb(c.hsb.hue, c.hsb.saturation, c.hsb.brightness);
        EXPECT_EQ(rgb, c.rgb) << c.hsb.hue << "," << c.hsb.saturation << "," << c.hsb.brightness << " gave " << rgb.red
                              << "," << rgb.green << "," << rgb.blue;
    }
}

TEST(ColourConversions, RgbToHsvRoundsAndTiesTakeRed) {
    const HsvCase cases[] = {
        {{360, 100, 100}, {255, 0, 1}},  // the hue rounds up to 360
        {{210, 50, 78}, {100, 150, 200}},
        {{210, 88, 100}, {30, 144, 255}},
        {{210, 67, 1}, {1, 2, 3}},
        {{0, 0, 50}, {128, 128, 128}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 100}, {255, 255, 255}},
        {{60, 100, 100}, {255, 255, 0}},  // red and green tie: the red branch
        {{120, 100, 100}, {0, 255, 0}},
        {{240, 100, 100}, {0, 0, 255}},
        {{300, 100, 100}, {255, 0, 255}},
    };
    for (const auto& c : cases) {
        // Worked case 100,150,200: blue is highest, brightness 200/255 = 78.4 % gives 78,
        // saturation (200 − 100)/200 = 50 %, hue 60 × (4 + (100 − 150)/100) = 210; for 255,0,1 the
        // hue falls about 0.24 degrees short of a full turn, so it rounds to 360, not 0.
        const HsbValues hsb = RgbToHsv(c.rgb.red, c.rgb.green, c.rgb.blue);
        EXPECT_EQ(hsb, c.hsb) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue << " gave " << hsb.hue << ","
                              << hsb.saturation << "," << hsb.brightness;
    }
}

TEST(ColourConversions, RoundTripThroughHsbStaysClose) {
    // Whole degrees and percents lose at most a few steps per channel, never more.
    int worst = 0;
    // The steps 15, 17 and 5 all divide 255, so each channel reaches both 0 and 255: 18 × 16 × 52
    // = 14,976 colours.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 5) {
                const HsbValues hsb = RgbToHsv(r, g, b);
                const RgbValues back = HsvToRgb(hsb.hue, hsb.saturation, hsb.brightness);
                worst = std::max({worst, std::abs(back.red - r), std::abs(back.green - g), std::abs(back.blue - b)});
            }
    EXPECT_LE(worst, 3);
}

struct CmykCase {
    RgbValues rgb;
    CmykValues cmyk;
    RgbValues back;
};

TEST(ColourConversions, CmykBothWays) {
    const CmykCase cases[] = {
        {{0, 0, 0}, {0, 0, 0, 100}, {0, 0, 0}},
        {{255, 255, 255}, {0, 0, 0, 0}, {255, 255, 255}},
        {{100, 150, 200}, {50, 25, 0, 22}, {99, 149, 199}},
        {{30, 144, 255}, {88, 44, 0, 0}, {31, 143, 255}},
        {{255, 0, 0}, {0, 100, 100, 0}, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RgbToCmyk(c.rgb.red, c.rgb.green, c.rgb.blue), c.cmyk) << c.rgb.red << "," << c.rgb.green;
        // Each case also checks the way back: 100,150,200 gives black 1 − 200/255 ≈ 22 % and cyan
        // (200 − 100)/200 = 50 %, and back 255 × 0.5 × 0.78 = 99.45, so 99, not the 100 it started
        // from.
        EXPECT_EQ(CmykToRgb(c.cmyk.cyan, c.cmyk.magenta, c.cmyk.yellow, c.cmyk.black), c.back) << c.rgb.red;
    }
    // The ink covers what the black leaves: 60 % of the remaining 20 %.
    EXPECT_EQ(CmykToRgb(100, 60, 0, 80), (RgbValues{0, 20, 51}));
}

TEST(ColourConversions, HtmlTextValidity) {
    const struct {
        const char* text;
        bool valid;
        const char* normalised;
    } cases[] = {
        {"abc", true, "AABBCC"},
        {"#ABC", true, "AABBCC"},
        {"  #a1B2c3 ", true, "A1B2C3"},
        {"\t1e90ff\n", true, "1E90FF"},
        {"#ab", false, ""},
        {"abcd", false, ""},
        {"##abc", false, ""},
        {"ggg", false, ""},
        {"", false, ""},
        {"12345", false, ""},
        {"# abc", false, ""},
        {"\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93", false, ""},  // full-width digits are not hexadecimal
    };
    for (const auto& c : cases) {
        const wxString text = wxString::FromUTF8(c.text);
        // A valid text loses surrounding whitespace and one leading '#', has three digits doubled
        // and letters made upper case; an invalid text normalises to an empty string.
        EXPECT_EQ(IsValidHtmlColour(text), c.valid) << c.text;
        EXPECT_EQ(NormaliseHtmlColour(text), c.normalised) << c.text;
    }
}

TEST(ColourConversions, HtmlTextToColourAndBack) {
    // Three digits double up, so 1, a, F read as 0x11, 0xAA, 0xFF = 17, 170, 255; a parsed colour
    // is opaque, and text that fails validation gives a colour whose IsOk is false.
    EXPECT_EQ(ParseHtmlColour("#1aF"), wxColour(17, 170, 255));
    EXPECT_EQ(ParseHtmlColour("1E90FF"), wxColour(30, 144, 255));
    EXPECT_EQ(ParseHtmlColour("0f0"), wxColour(0, 255, 0));
    EXPECT_EQ(ParseHtmlColour("#000000").Alpha(), 255);
    EXPECT_FALSE(ParseHtmlColour("12345").IsOk());
    EXPECT_FALSE(ParseHtmlColour("").IsOk());
    // Formatting gives six lower-case digits without '#', unlike the upper-case form of
    // NormaliseHtmlColour.
    EXPECT_EQ(FormatHtmlColour(30, 144, 255), "1e90ff");
    EXPECT_EQ(FormatHtmlColour(0, 0, 0), "000000");
    EXPECT_EQ(FormatHtmlColour(255, 255, 255), "ffffff");
}

}  // namespace
