// Pixel operations: exact integer results worked out by hand on small images, and the
// invariants of fully transparent and fully opaque images.
#include "utilities/ColorSpace.h"
#include "utilities/ImageOperations.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <array>
#include <cmath>
#include <random>

namespace {

using Pixel = std::array<int, 4>;  // R, G, B, A (A is -1 for an image without alpha)

// Builds a w by h image filled with the colour of p; a negative p[3] leaves the image without an
// alpha channel, otherwise every pixel gets alpha p[3].
wxImage Solid(int w, int h, Pixel p) {
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), p[0], p[1], p[2]);
    // SetRGB only writes colour, so alpha has to be created and filled pixel by pixel here.
    if (p[3] >= 0) {
        image.InitAlpha();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.SetAlpha(x, y, static_cast<unsigned char>(p[3]));
    }
    return image;
}

// Reports alpha as -1 when the image has none, so a missing alpha channel and an alpha of 0
// compare as different pixels.
Pixel At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
            image.HasAlpha() ? image.GetAlpha(x, y) : -1};
}

// Fills the interleaved RGB bytes (w * h * 3) and then the separate alpha plane (w * h) with the
// low byte of each generator output; the same seed always gives the same image.
wxImage Noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    wxImage image(w, h, false);
    image.InitAlpha();
    for (int i = 0; i < w * h * 3; ++i) image.GetData()[i] = static_cast<unsigned char>(rng());
    for (int i = 0; i < w * h; ++i) image.GetAlpha()[i] = static_cast<unsigned char>(rng());
    return image;
}

}  // namespace

// The first case follows the formula in the last case's comment: w = (127 * 255 + 127) / 255 =
// 127, a = 128 + 127 = 255, R = (255 * 128 + 127) / 255 = 128, B = (255 * 127 + 127) / 255 = 127.
TEST(ImageBlend, HandWorkedCasesPerPixel) {
    struct Case {
        Pixel dst, src, expected;
    };
    const Case cases[] = {
        {{0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},  // half red over opaque blue
        {{10, 20, 30, 0}, {40, 50, 60, 0}, {255, 255, 255, 0}},    // both transparent: white
        {{10, 20, 30, 0}, {40, 50, 60, 90}, {40, 50, 60, 90}},     // empty destination takes source
        {{10, 20, 30, 77}, {40, 50, 60, 0}, {10, 20, 30, 77}},     // transparent source: unchanged
        {{10, 20, 30, 255}, {40, 50, 60, 255}, {40, 50, 60, 255}}, // opaque source replaces
        // w = (155 * 100 + 127) / 255 = 61, a = 161; R = (200*100 + 0*61 + 80) / 161 = 124
        {{0, 100, 200, 100}, {200, 100, 0, 100}, {124, 100, 76, 161}},
    };
    // Each case blends onto a fresh 1 x 1 destination; ASSERT stops the test if a blend reports
    // failure, since the pixel check would then be meaningless.
    for (const Case& c : cases) {
        wxImage dst = Solid(1, 1, c.dst);
        ASSERT_TRUE(BlendImageOver(dst, Solid(1, 1, c.src)));
        EXPECT_EQ(At(dst, 0, 0), c.expected);
    }
}

TEST(ImageBlend, SizesAndMissingAlpha) {
    wxImage small = Solid(2, 2, {1, 2, 3, 255});
    wxImage big = Solid(3, 2, {9, 9, 9, 255});
    // The source is wider than the destination, so the blend is refused and the destination must
    // keep its pixels.
    EXPECT_FALSE(BlendImageOver(small, big));
    EXPECT_EQ(At(small, 0, 0), (Pixel{1, 2, 3, 255}));
    // A smaller source covers only the top-left corner.
    ASSERT_TRUE(BlendImageOver(big, small));
    // With a 2 x 2 source over a 3 x 2 destination, column 2 lies outside the source and keeps its
    // own colour.
    EXPECT_EQ(At(big, 1, 1), (Pixel{1, 2, 3, 255}));
    EXPECT_EQ(At(big, 2, 0), (Pixel{9, 9, 9, 255}));
    // A destination without alpha is made opaque first; a source without alpha is opaque.
    wxImage noAlpha = Solid(1, 1, {0, 0, 255, -1});
    ASSERT_TRUE(BlendImageOver(noAlpha, Solid(1, 1, {255, 0, 0, 128})));
    // The same numbers as the first hand-worked case, and alpha now reads 255 rather than -1, so
    // the destination has gained an alpha channel.
    EXPECT_EQ(At(noAlpha, 0, 0), (Pixel{128, 0, 127, 255}));
    wxImage dst = Solid(1, 1, {0, 0, 0, 255});
    ASSERT_TRUE(BlendImageOver(dst, Solid(1, 1, {7, 8, 9, -1})));
    EXPECT_EQ(At(dst, 0, 0), (Pixel{7, 8, 9, 255}));
}

TEST(ImageBlend, TransparentAndOpaqueInvariants) {
    // Blending a fully transparent image changes nothing where the destination has alpha.
    wxImage noise = Noise(9, 7, 1);
    // Forces every destination alpha to at least 1, because a transparent destination under a
    // transparent source becomes white and would break the byte comparison below; 63 is 9 * 7.
    for (int i = 0; i < 63; ++i) noise.GetAlpha()[i] |= 1;
    wxImage dst = noise.Copy();
    ASSERT_TRUE(BlendImageOver(dst, Solid(9, 7, {1, 2, 3, 0})));
    EXPECT_EQ(0, memcmp(dst.GetData(), noise.GetData(), 9 * 7 * 3));
    EXPECT_EQ(0, memcmp(dst.GetAlpha(), noise.GetAlpha(), 9 * 7));
    // Blending over anything with alpha gives an opaque source's own pixels.
    wxImage opaque = Noise(9, 7, 2);
    // Makes every source pixel fully opaque while keeping its random colour.
    memset(opaque.GetAlpha(), 255, 63);
    // The random destination includes pixels of alpha 0 and partial alpha; an opaque source must
    // replace all of them.
    dst = Noise(9, 7, 3);
    ASSERT_TRUE(BlendImageOver(dst, opaque));
    EXPECT_EQ(0, memcmp(dst.GetData(), opaque.GetData(), 9 * 7 * 3));
    EXPECT_EQ(0, memcmp(dst.GetAlpha(), opaque.GetAlpha(), 9 * 7));
}

TEST(ImageMask, OpaqueClearAndPartialMasks) {
    const wxImage original = Noise(4, 4, 4);
    wxImage image = original.Copy();
    // A mask of alpha 255 everywhere must leave colour and alpha byte-identical.
    ASSERT_TRUE(ApplyAlphaMask(image, Solid(4, 4, {0, 0, 0, 255})));
    EXPECT_EQ(0, memcmp(image.GetData(), original.GetData(), 48));
    EXPECT_EQ(0, memcmp(image.GetAlpha(), original.GetAlpha(), 16));

    ASSERT_TRUE(ApplyAlphaMask(image, Solid(4, 4, {0, 0, 0, 0})));
    // A mask of alpha 0 resets colour as well: every pixel becomes white and transparent.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(At(image, i % 4, i / 4), (Pixel{255, 255, 255, 0}));

    wxImage one = Solid(1, 1, {5, 6, 7, 200});
    ASSERT_TRUE(ApplyAlphaMask(one, Solid(1, 1, {0, 0, 0, 100})));
    // The expected alpha uses truncating integer division: 20000 / 255 = 78.
    EXPECT_EQ(At(one, 0, 0), (Pixel{5, 6, 7, 200 * 100 / 255}));

    // An image without alpha is given one; sizes must match.
    wxImage noAlpha = Solid(2, 1, {1, 1, 1, -1});
    wxImage mask = Solid(2, 1, {0, 0, 0, 255});
    mask.SetAlpha(1, 0, 0);
    // Pixel 0 of the mask is opaque and pixel 1 transparent, so the image gains alpha 255 at 0 and
    // turns white and transparent at 1.
    ASSERT_TRUE(ApplyAlphaMask(noAlpha, mask));
    EXPECT_EQ(At(noAlpha, 0, 0), (Pixel{1, 1, 1, 255}));
    EXPECT_EQ(At(noAlpha, 1, 0), (Pixel{255, 255, 255, 0}));
    wxImage other = Solid(2, 2, {1, 1, 1, 255});
    // A 2 x 2 image against a 2 x 1 mask fails and leaves the image untouched.
    EXPECT_FALSE(ApplyAlphaMask(other, mask));
    EXPECT_EQ(At(other, 1, 0), (Pixel{1, 1, 1, 255}));
}

TEST(ImageTone, LevelsContrastGreyLighten) {
    // Runs op on a 1 x 1 grey pixel of alpha 33, checks the alpha is kept, and returns the red
    // channel.
    auto channel = [](auto op, int value) {
        wxImage image = Solid(1, 1, {value, value, value, 33});
        op(image);
        EXPECT_EQ(image.GetAlpha(0, 0), 33) << "alpha must stay";
        return static_cast<int>(image.GetRed(0, 0));
    };
    auto levels = [](int lo, int hi) { return [=](wxImage& i) { return StretchLevels(i, lo, hi); }; };
    EXPECT_EQ(channel(levels(50, 230), 50), 0);
    // (140 - 50) / (230 - 50) * 255 = 127.5, expected as 128.
    EXPECT_EQ(channel(levels(50, 230), 140), 128);  // 127.5 rounds away from zero
    EXPECT_EQ(channel(levels(50, 230), 230), 255);
    EXPECT_EQ(channel(levels(50, 230), 250), 255);
    EXPECT_EQ(channel(levels(50, 230), 10), 0);
    // Bounds of -20 and 300 become 0 and 255, an identity stretch, so 128 stays.
    EXPECT_EQ(channel(levels(-20, 300), 128), 128);  // clamped to 0..255 first
    // With equal bounds, values at or below the bound go to 0 and values above it go to 255.
    EXPECT_EQ(channel(levels(100, 100), 100), 0);    // equal bounds: a threshold
    EXPECT_EQ(channel(levels(100, 100), 101), 255);

    auto contrast = [](int p) { return [=](wxImage& i) { return AdjustContrast(i, p); }; };
    // Black and white must stay fixed at every percent tried.
    for (int p : {-50, 0, 30, 100}) {
        EXPECT_EQ(channel(contrast(p), 0), 0) << p;
        EXPECT_EQ(channel(contrast(p), 255), 255) << p;
    }
    // percent 50: k = 2; i = 64: x = 0.25098, f = 0.25196, y = 0.12598 -> 32
    EXPECT_EQ(channel(contrast(50), 64), 32);
    // percent 100 makes a step at the middle
    EXPECT_EQ(channel(contrast(100), 120), 0);
    EXPECT_EQ(channel(contrast(100), 136), 254);  // y = 0.99992, truncated
    // percent -100: k = 0, every value becomes 127 (f = 1)
    EXPECT_EQ(channel(contrast(-100), 10), 127);
    EXPECT_EQ(channel(contrast(-100), 250), 127);

    wxImage grey = Solid(1, 1, {200, 100, 50, 255});
    ASSERT_TRUE(MakeGreyscale(grey));
    // Integer weights in thousandths, truncated: (59800 + 58700 + 5700) / 1000 = 124.
    const int luma = (299 * 200 + 587 * 100 + 114 * 50) / 1000;
    EXPECT_EQ(At(grey, 0, 0), (Pixel{luma, luma, luma, 255}));

    // The expected values show percent 0 leaving a channel unchanged, 100 taking 0 to white, and
    // 255 staying 255.
    auto lighten = [](int p) { return [=](wxImage& i) { return LightenImage(i, p); }; };
    EXPECT_EQ(channel(lighten(42), 0), 107);  // 0.42 * 255 = 107.1
    EXPECT_EQ(channel(lighten(42), 255), 255);
    EXPECT_EQ(channel(lighten(0), 77), 77);
    EXPECT_EQ(channel(lighten(100), 0), 255);
}

TEST(ImageTone, Presets) {
    wxImage hot = Solid(1, 1, {50, 140, 240, 200});
    ASSERT_TRUE(MakeHotImage(hot));
    EXPECT_EQ(At(hot, 0, 0), (Pixel{0, 128, 255, 200}));
    wxImage hotDark = Solid(1, 1, {0, 100, 210, 200});
    ASSERT_TRUE(MakeHotImageDark(hotDark));
    EXPECT_EQ(At(hotDark, 0, 0), (Pixel{0, 128, 255, 200}));  // 100 / 200 * 255 = 127.5
    // Pure red gives grey 299 * 255 / 1000 = 76, the luma rule above; all four presets keep the
    // alpha of 200 or 9.
    wxImage disabled = Solid(1, 1, {255, 0, 0, 9});
    ASSERT_TRUE(MakeDisabledImage(disabled));
    // grey 76, then 76 * 0.58 + 107.1 = 151.18
    EXPECT_EQ(At(disabled, 0, 0), (Pixel{151, 151, 151, 9}));
    // Yellow gives grey (299 + 587) * 255 / 1000 = 225.
    wxImage disabledDark = Solid(1, 1, {255, 255, 0, 9});
    ASSERT_TRUE(MakeDisabledImageDark(disabledDark));
    // grey 225: (225 - 140) / 115 * 255 = 188.48
    EXPECT_EQ(At(disabledDark, 0, 0), (Pixel{188, 188, 188, 9}));
}

TEST(ImageTone, TransparencyTable) {
    wxImage image = Solid(3, 1, {1, 2, 3, 255});
    image.SetAlpha(1, 0, 10);
    image.SetAlpha(2, 0, 0);
    // At -70, alpha 255 becomes 77 and 10 becomes 3, each about 30 percent of its value; 0 stays
    // 0.
    ASSERT_TRUE(ChangeImageTransparency(image, -70));
    EXPECT_EQ(image.GetAlpha(0, 0), 77);
    EXPECT_EQ(image.GetAlpha(1, 0), 3);
    EXPECT_EQ(image.GetAlpha(2, 0), 0);
    // Only alpha changes; the colour bytes stay.
    EXPECT_EQ(At(image, 0, 0)[0], 1);
    wxImage more = Solid(1, 1, {1, 2, 3, 200});
    ASSERT_TRUE(ChangeImageTransparency(more, 50));
    // 200 raised by 50 percent goes past 255 and is clamped there.
    EXPECT_EQ(more.GetAlpha(0, 0), 255);

    // Keeps any wx log output from the failing call below quiet while this object is in scope.
    wxLogNull quiet;
    wxImage noAlpha = Solid(1, 1, {1, 2, 3, -1});
    EXPECT_FALSE(ChangeImageTransparency(noAlpha, 10));
}

TEST(ImageTone, ColourConversions) {
    double h = 0, s = 0, l = 0;
    RgbToHsl(1, 0, 0, h, s, l);
    // Hue is on a 0 to 1 scale, and pure red comes out as 1.0, not 0.
    EXPECT_DOUBLE_EQ(h, 1.0);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    double r, g, b;
    HslToRgb(h, s, l, r, g, b);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
    EXPECT_DOUBLE_EQ(b, 0.0);

    // Black writes only the lightness; greys write s = 0 and leave h.
    h = 0.3, s = 0.7;
    // h and s are preset so the test can see which outputs the conversion leaves unwritten.
    RgbToHsl(0, 0, 0, h, s, l);
    EXPECT_DOUBLE_EQ(h, 0.3);
    EXPECT_DOUBLE_EQ(s, 0.7);
    EXPECT_DOUBLE_EQ(l, 0.0);
    RgbToHsl(0.5, 0.5, 0.5, h, s, l);
    EXPECT_DOUBLE_EQ(h, 0.3);
    EXPECT_DOUBLE_EQ(s, 0.0);

    // Round trips through every sextant.
    const double colours[][3] = {{1, 0.5, 0}, {0.5, 1, 0}, {0, 1, 0.5}, {0, 0.5, 1}, {0.5, 0, 1}, {1, 0, 0.5}, {0.2, 0.4, 0.6}};
    for (const auto& c : colours) {
        // Resets h and s so that no round trip depends on values left by the previous colour.
        h = s = 0;
        RgbToHsl(c[0], c[1], c[2], h, s, l);
        HslToRgb(h, s, l, r, g, b);
        EXPECT_NEAR(r, c[0], 1e-12);
        EXPECT_NEAR(g, c[1], 1e-12);
        EXPECT_NEAR(b, c[2], 1e-12);
    }
    HslToRgb(0.5, 1, 0, r, g, b);
    // Lightness 0 gives exact black, whatever the hue and saturation.
    EXPECT_EQ(r + g + b, 0.0);
}

TEST(ImageTone, InvertLightness) {
    wxImage image = Solid(3, 1, {0, 0, 0, 255});
    image.SetRGB(1, 0, 255, 255, 255);
    image.SetRGB(2, 0, 255, 0, 0);
    ASSERT_TRUE(InvertLightness(image));
    EXPECT_EQ(At(image, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(image, 1, 0), (Pixel{0, 0, 0, 255}));
    // Red at 255/256: l = 0.498, stays a red of nearly the same lightness.
    const Pixel red = At(image, 2, 0);
    // The red keeps its lightness, so it must stay strong with green and blue equal and near 0.
    EXPECT_GE(red[0], 250);
    EXPECT_EQ(red[1], red[2]);
    EXPECT_LE(red[1], 3);
}

TEST(ImageFlatten, MatteAndThreshold) {
    wxImage image = Solid(3, 1, {200, 100, 0, 255});
    image.SetAlpha(1, 0, 128);
    image.SetAlpha(2, 0, 0);
    wxImage copy = image.Copy();
    // The opaque pixel keeps its colour, the half-transparent one is mixed with the blue matte,
    // and the transparent one becomes the matte; the alpha channel is then removed.
    ASSERT_TRUE(FlattenAlpha(image, wxColour(0, 0, 255)));
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(At(image, 0, 0), (Pixel{200, 100, 0, -1}));
    // (200*128 + 127*0)/255 = 100, (100*128)/255 = 50, (127*255)/255 = 127
    EXPECT_EQ(At(image, 1, 0), (Pixel{100, 50, 127, -1}));
    EXPECT_EQ(At(image, 2, 0), (Pixel{0, 0, 255, -1}));
    // Called on an image that no longer has alpha, it still succeeds and changes nothing.
    ASSERT_TRUE(FlattenAlpha(image, wxColour(1, 2, 3)));  // no alpha: unchanged
    EXPECT_EQ(At(image, 2, 0), (Pixel{0, 0, 255, -1}));

    // Pixels at alpha 128 and at 0 both take the first colour with no blending, and the opaque
    // pixel keeps its own colour.
    ASSERT_TRUE(FlattenAlphaWithThreshold(copy, wxColour(255, 0, 255), wxColour(0, 0, 255), 128));
    EXPECT_FALSE(copy.HasAlpha());
    EXPECT_EQ(At(copy, 0, 0), (Pixel{200, 100, 0, -1}));
    EXPECT_EQ(At(copy, 1, 0), (Pixel{255, 0, 255, -1}));  // alpha 128 is not above 128
    EXPECT_EQ(At(copy, 2, 0), (Pixel{255, 0, 255, -1}));
}

TEST(ImageGeometry, OffsetAndPaste) {
    wxImage image = Noise(6, 8, 5);
    const wxImage original = image.Copy();
    // A zero offset must leave the image unchanged.
    OffsetImage(image, 0, 0);
    EXPECT_EQ(0, memcmp(image.GetAlpha(), original.GetAlpha(), 48));
    // Shifting down by 5: rows 0 to 4 become transparent black and row y holds original row y - 5.
    OffsetImage(image, 0, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(image, x, y), (y < 5 ? Pixel{0, 0, 0, 0} : At(original, x, y - 5))) << x << "," << y;
    // Restores the original, because each offset moves the current pixels.
    image = original.Copy();
    // A negative offset moves the content up and left, and the vacated bottom-right corner becomes
    // transparent black.
    OffsetImage(image, -2, -3);
    EXPECT_EQ(At(image, 0, 0), At(original, 2, 3));
    EXPECT_EQ(At(image, 5, 7), (Pixel{0, 0, 0, 0}));

    // The 2 x 2 image goes at column 3 and row -1, so only its right column is clipped off and
    // only its bottom row lands on canvas row 0; an image without alpha is placed as opaque.
    wxImage canvas = PlaceOnCanvas(Solid(2, 2, {9, 8, 7, -1}), 4, 4, 3, -1);
    EXPECT_EQ(At(canvas, 3, 0), (Pixel{9, 8, 7, 255}));
    EXPECT_EQ(At(canvas, 2, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(At(canvas, 3, 1), (Pixel{0, 0, 0, 0}));
}

TEST(ImageGeometry, TrimToSquare) {
    // The opaque red block covers columns 5 to 14 and rows 10 to 13, giving bounds of 10 x 4.
    wxImage image = Solid(32, 32, {0, 0, 0, 0});
    for (int y = 10; y < 14; ++y)
        for (int x = 5; x < 15; ++x) {
            image.SetRGB(x, y, 255, 0, 0);
            image.SetAlpha(x, y, 255);
        }
    // The box starts with other values, so the test can check it is overwritten.
    wxRect box(1, 2, 3, 4);
    // When a box pointer is passed, the bounds are stored there and the result keeps the width of
    // 32.
    wxImage same = TrimToSquare(image, 0, &box);
    EXPECT_EQ(box, wxRect(5, 10, 10, 4));
    EXPECT_EQ(same.GetWidth(), 32);

    wxImage square = TrimToSquare(image, 0);
    ASSERT_EQ(square.GetWidth(), 10);
    ASSERT_EQ(square.GetHeight(), 10);
    for (int y = 0; y < 10; ++y) {
        // The 10 x 4 box is padded to 10 x 10 with (10 - 4) / 2 = 3 empty rows above, so the block
        // sits in rows 3 to 6.
        const bool block = y >= 3 && y <= 6;
        EXPECT_EQ(square.GetAlpha(0, y), block ? 255 : 0) << y;
        EXPECT_EQ(square.GetAlpha(9, y), block ? 255 : 0) << y;
    }
    // A tall box pads sideways; the threshold excludes faint pixels.
    image.SetAlpha(20, 2, 30);
    // Alpha 30 at a threshold of 30 does not count, so a pixel must exceed the threshold to be
    // kept.
    EXPECT_EQ(TrimToSquare(image, 30).GetWidth(), 10);
    wxImage tall = TrimToSquare(image, 29);
    EXPECT_EQ(tall.GetWidth(), 16);  // box 5..20 x 2..13: 16 x 12 -> 16 x 16

    // Nothing counts, or no alpha: unchanged, box is the whole image.
    wxImage empty = Solid(7, 5, {0, 0, 0, 0});
    // With no pixel above the threshold, the image stays 7 x 5 and the box covers all of it.
    EXPECT_EQ(TrimToSquare(empty, 0, &box).GetWidth(), 7);
    EXPECT_EQ(box, wxRect(0, 0, 7, 5));
    EXPECT_EQ(TrimToSquare(Solid(7, 5, {1, 1, 1, -1}), 0).GetHeight(), 5);
}
