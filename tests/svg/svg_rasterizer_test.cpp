// The vector image rasteriser: coverage, fill rules, paints, strokes, dashes and the defringe pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SvgTestUtil.h"
#include "svg/SvgRasterizer.h"

namespace {

struct Raster {
    int width, height;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t)(y * width + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
    long alphaSum() const {
        long s = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) s += rgba[i];
        return s;
    }
};

Raster Render(const SvgImage* image, int w, int h, float scale = 1, float tx = 0, float ty = 0) {
    Raster r{w, h, std::vector<uint8_t>((size_t)w * h * 4, 0xAB)};
    SvgRasterizer* rast = CreateSvgRasterizer();
    RasterizeSvgImageBuffer(rast, image, tx, ty, scale, r.rgba.data(), w, h, w * 4);
    DeleteSvgRasterizer(rast);
    return r;
}

Raster RenderText(const std::string& body, int w, int h, float scale = 1, float tx = 0, float ty = 0) {
    auto img = ParseSvgText("<svg width='" + std::to_string(w) + "' height='" + std::to_string(h) + "'>" + body +
                            "</svg>");
    return Render(img.get(), w, h, scale, tx, ty);
}

}  // namespace

TEST(SvgRasterizer, EmptyImageAndRowPadding) {
    auto img = ParseSvgText("<svg width='8' height='8'/>");
    std::vector<uint8_t> buffer(8 * 40, 0xAB);
    SvgRasterizer* rast = CreateSvgRasterizer();
    RasterizeSvgImageBuffer(rast, img.get(), 0, 0, 1, buffer.data(), 8, 8, 40);
    DeleteSvgRasterizer(rast);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) EXPECT_EQ(buffer[y * 40 + x], 0);
        for (int x = 32; x < 40; ++x) EXPECT_EQ(buffer[y * 40 + x], 0xAB);  // beyond width: untouched
    }
}

TEST(SvgRasterizer, SquareOnPixelBoundaries) {
    Raster r = RenderText("<rect x='5' y='5' width='10' height='10' fill='#3366cc'/>", 20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            ASSERT_EQ(r.alpha(x, y), inside ? 255 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(r.at(7, 7)[0], 0x33);
    EXPECT_EQ(r.at(7, 7)[1], 0x66);
    EXPECT_EQ(r.at(7, 7)[2], 0xcc);
    // Transparent pixels next to the square take its colour (defringe), alpha staying 0.
    EXPECT_EQ(r.at(4, 7)[2], 0xcc);
    EXPECT_EQ(r.at(4, 7)[3], 0);
    EXPECT_EQ(r.at(0, 0)[2], 0);
}

TEST(SvgRasterizer, DefringeAtTheBorder) {
    Raster r = RenderText("<rect x='1' y='0' width='1' height='4' fill='red'/>", 4, 4);
    EXPECT_EQ(r.at(0, 1)[0], 255);  // first column, right neighbour opaque
    EXPECT_EQ(r.at(0, 1)[3], 0);
    EXPECT_EQ(r.at(2, 1)[0], 255);  // left neighbour opaque
    EXPECT_EQ(r.at(3, 1)[0], 0);
}

TEST(SvgRasterizer, HiddenThinAndClippedShapes) {
    EXPECT_EQ(RenderText("<g display='none'><rect width='10' height='10' stroke='red'/></g>", 10, 10).alphaSum(), 0);
    Raster thin = RenderText("<path d='M0 5 L10 5' stroke='red' stroke-width='0.01'/>", 10, 10);
    EXPECT_EQ(thin.alphaSum(), 0);
    // A span starting left of the buffer is clipped at column 0; a horizontal line adds nothing.
    Raster left = RenderText("<rect x='-50' y='0' width='53' height='4'/>", 8, 4);
    EXPECT_EQ(left.alpha(0, 1), 255);
    EXPECT_EQ(left.alpha(2, 1), 255);
    EXPECT_EQ(left.alpha(3, 1), 0);
    EXPECT_EQ(RenderText("<path d='M0 2 L8 2'/>", 8, 4).alphaSum(), 0);
}

TEST(SvgRasterizer, FillRules) {
    const std::string squares = "d='M0 0 L10 0 L10 10 L0 10 Z M5 5 L15 5 L15 15 L5 15 Z'";
    Raster nonzero = RenderText("<path " + squares + "/>", 20, 20);
    Raster evenodd = RenderText("<path fill-rule='evenodd' " + squares + "/>", 20, 20);
    EXPECT_EQ(nonzero.alpha(7, 7), 255);
    EXPECT_EQ(evenodd.alpha(7, 7), 0);
    EXPECT_EQ(evenodd.alpha(2, 2), 255);
    EXPECT_EQ(evenodd.alpha(12, 12), 255);
}

TEST(SvgRasterizer, GradientPaints) {
    Raster one = RenderText("<linearGradient id='g'><stop offset='0.5' stop-color='#00ff00'/></linearGradient>"
                            "<rect width='20' height='4' fill='url(#g)'/>",
                            20, 4);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(one.at(x, 1)[1], 255);
        EXPECT_EQ(one.at(x, 1)[0], 0);
    }
    Raster two = RenderText("<linearGradient id='g'><stop offset='0.2' stop-color='#ff0000'/>"
                            "<stop offset='0.8' stop-color='#0000ff'/></linearGradient>"
                            "<rect width='100' height='4' fill='url(#g)'/>",
                            100, 4);
    EXPECT_EQ(two.at(5, 1)[0], 255);
    EXPECT_EQ(two.at(19, 1)[0], 255);
    EXPECT_EQ(two.at(95, 1)[2], 255);
    EXPECT_EQ(two.at(95, 1)[0], 0);
    EXPECT_NEAR(two.at(50, 1)[0], 128, 6);
    Raster radial = RenderText("<radialGradient id='g'><stop offset='0' stop-color='#ffffff'/>"
                               "<stop offset='1' stop-color='#000000'/></radialGradient>"
                               "<rect width='40' height='40' fill='url(#g)'/>",
                               40, 40);
    EXPECT_GT(radial.at(20, 20)[0], 240);
    EXPECT_LT(radial.at(39, 20)[0], 20);
    EXPECT_LT(radial.at(1, 1)[0], 5);  // beyond the radius: the last colour
}

TEST(SvgRasterizer, DashesStartAtTheStartPoint) {
    const std::string circle = "<circle cx='20' cy='20' r='15' fill='none' stroke='#000' stroke-width='2' ";
    Raster dashed = RenderText(circle + "stroke-dasharray='5 5'/>", 40, 40);
    Raster solid = RenderText(circle + "/>", 40, 40);
    Raster offset = RenderText(circle + "stroke-dasharray='5 5' stroke-dashoffset='10'/>", 40, 40);
    // The circle starts at (35, 20) heading down: the first dash covers y 20..25 there.
    EXPECT_GT(dashed.alpha(34, 22), 200);
    EXPECT_LT(dashed.alphaSum(), solid.alphaSum() * 6 / 10);
    EXPECT_GT(dashed.alphaSum(), solid.alphaSum() * 4 / 10);
    EXPECT_EQ(dashed.rgba, offset.rgba);
}

TEST(SvgRasterizer, TheDashThroughAClosedPathsStartIsOneDash) {
    // The square's outline is 64 long and starts at its top left corner (4, 4).
    const std::string square = "<path d='M4 4 H20 V20 H4 Z' fill='none' stroke='#000' stroke-width='4' ";
    const Raster solid = RenderText(square + "/>", 24, 24);
    // Dashes over 0..28 and 36..64 meet at the start: joined there, the corner is whole as in the
    // undashed outline, where two butt caps would leave its outer square empty.
    const Raster through = RenderText(square + "stroke-dasharray='28 8'/>", 24, 24);
    EXPECT_GT(through.alpha(2, 2), 200);
    EXPECT_EQ(through.alpha(2, 2), solid.alpha(2, 2));
    EXPECT_LT(through.alpha(21, 21), 50);  // the gap at the opposite corner
    // A path that ends in a gap still draws its first dash, once.
    const Raster gapAtEnd = RenderText(square + "stroke-dasharray='20 44'/>", 24, 24);
    EXPECT_GT(gapAtEnd.alpha(10, 3), 200);
    EXPECT_GT(gapAtEnd.alpha(21, 6), 200);
    EXPECT_LT(gapAtEnd.alpha(3, 10), 50);
    EXPECT_LT(gapAtEnd.alpha(2, 2), 50);
    // A dash longer than the outline leaves it whole, its start joined as in the undashed outline.
    const Raster whole = RenderText(square + "stroke-dasharray='100 10'/>", 24, 24);
    EXPECT_EQ(whole.rgba, solid.rgba);
}

TEST(SvgRasterizer, JoinsAndCaps) {
    // A sharp corner (about 11 degrees) with miter limit 4 is bevelled; with limit 20 it reaches far.
    const std::string corner = "d='M2 10 L40 17 L2 24' fill='none' stroke='#000' stroke-width='4'";
    Raster bevelled = RenderText("<path " + corner + " stroke-miterlimit='4'/>", 64, 34);
    Raster mitred = RenderText("<path " + corner + " stroke-miterlimit='20'/>", 64, 34);
    EXPECT_EQ(bevelled.alpha(45, 16), 0);
    EXPECT_GT(mitred.alpha(45, 16), 200);
    // Caps: butt stops at the end, square and round reach half the width beyond.
    const std::string line = "d='M5 10 L15 10' stroke='#000' stroke-width='6'";
    EXPECT_EQ(RenderText("<path " + line + "/>", 30, 20).alpha(16, 10), 0);
    EXPECT_EQ(RenderText("<path " + line + " stroke-linecap='square'/>", 30, 20).alpha(16, 10), 255);
    EXPECT_EQ(RenderText("<path " + line + " stroke-linecap='round'/>", 30, 20).alpha(16, 10), 255);
    EXPECT_EQ(RenderText("<path " + line + " stroke-linecap='round'/>", 30, 20).alpha(17, 13), 0);
}

TEST(SvgRasterizer, HostileGeometryIsBounded) {
    Raster huge = RenderText("<path d='M-1e30 -1e30 L1e30 5 L5 1e30 Z' stroke='#000' stroke-width='1e20' "
                             "stroke-linejoin='round' stroke-linecap='round'/>",
                             16, 16);
    EXPECT_EQ(huge.rgba.size(), 16u * 16u * 4u);
    Raster tinyDashes = RenderText("<path d='M0 0 L16 16' stroke='#000' stroke-dasharray='0.000001 0.000001'/>",
                                   16, 16, 1);
    EXPECT_EQ(tinyDashes.rgba.size(), 16u * 16u * 4u);
    Raster big = RenderText("<rect width='10' height='10'/>", 4, 4, 1e30f);
    EXPECT_EQ(big.alpha(1, 1), 255);
    // Round-capped dashes of 1 unit along 2e18 units, 400 wide: only those near the picture are
    // built, and the picture is covered whole.
    Raster long_dashes = RenderText("<path d='M0 0 L0 2e18' stroke='#000' stroke-width='400' stroke-dasharray='1' "
                                    "stroke-linecap='round'/>", 48, 48);
    for (int y = 0; y < 48; y += 47)
        for (int x = 0; x < 48; x += 47) EXPECT_EQ(long_dashes.alpha(x, y), 255) << x << "," << y;
}

TEST(SvgRasterizer, ZeroLengthPiecesAreDotsWithRoundOrSquareCaps) {
    // A closed lone point, a zero-length segment and zero-length dashes, 6 wide: round and square
    // caps make a dot at (10, 10), butt caps nothing.
    struct Case {
        const char* shape;
        const char* cap;
        bool dot;
    };
    const Case cases[] = {
        {"d='M10 10 z'", "round", true},   {"d='M10 10 z'", "square", true},   {"d='M10 10 z'", "butt", false},
        {"d='M10 10 L10 10'", "round", true}, {"d='M10 10 l0 0'", "butt", false},
        {"d='M10 10 L40 10' stroke-dasharray='0 12'", "round", true},
        {"d='M10 10 L40 10' stroke-dasharray='0 12'", "square", true},
        {"d='M10 10 L40 10' stroke-dasharray='0 12'", "butt", false},
    };
    for (const Case& c : cases) {
        const Raster r = RenderText(std::string("<path ") + c.shape + " fill='none' stroke='#000' stroke-width='6' "
                                    "stroke-linecap='" + c.cap + "'/>", 48, 20);
        EXPECT_EQ(r.alpha(10, 10), c.dot ? 255 : 0) << c.shape << " " << c.cap;
        if (std::string(c.shape).find("dasharray") != std::string::npos) {
            EXPECT_EQ(r.alpha(22, 10), c.dot ? 255 : 0) << c.shape << " " << c.cap;  // the next dot
            EXPECT_EQ(r.alpha(16, 10), 0) << c.shape << " " << c.cap;               // the gap between
        }
    }
    // A square dot turns with the path: on a diagonal it is a diamond around (20, 20).
    const Raster diamond = RenderText("<path d='M20 20 L60 60' stroke='#000' stroke-width='10' "
                                      "stroke-dasharray='0 100' stroke-linecap='square'/>", 40, 40);
    EXPECT_EQ(diamond.alpha(19, 19), 255);
    EXPECT_EQ(diamond.alpha(24, 24), 0);  // inside an upright square, outside the diamond
    EXPECT_GT(diamond.alpha(26, 20), 128);
    // A dash just left of the picture still reaches in with its round cap.
    const Raster edge = RenderText("<path d='M-10 10 L-3 10' stroke='#000' stroke-width='8' stroke-dasharray='7 100' "
                                   "stroke-linecap='round'/>", 20, 20);
    EXPECT_GT(edge.alpha(0, 10), 128);
}

TEST(SvgRasterizer, PlanesEqualTheBufferAtEverySize) {
    // The planes are painted band by band in a ring of rows; images of one solid colour are
    // painted as coverage alone, their colours following from it.
    // Every byte must equal the straight painting into one buffer, at sizes in one band or many,
    // widths off any alignment, and after a rendering of another size.
    const char* const images[] = {
        // Colours, translucency and a gradient: every pixel painted in full.
        "<path d='M12 1a11 11 0 1 0 0 22a11 11 0 1 0 0-22zm0 4a7 7 0 1 1 0 14a7 7 0 1 1 0-14z' fill='#1f6feb'/>"
        "<rect x='-3' y='14' width='30' height='12' fill='#d73a49' fill-opacity='0.6'/>"
        "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#ff0080'/>"
        "<stop offset='1' stop-color='#00c0ff' stop-opacity='0.5'/></linearGradient></defs>"
        "<path d='M2 22L12 2L22 22' stroke='url(#g)' stroke-width='1.5' fill='none' stroke-dasharray='3 1'/>",
        // Black shapes over each other, translucent ones among them, reaching past every edge.
        "<path d='M12 1a11 11 0 1 0 0 22a11 11 0 1 0 0-22zm0 4a7 7 0 1 1 0 14a7 7 0 1 1 0-14z'/>"
        "<rect x='-3' y='14' width='30' height='12' fill-opacity='0.6'/>"
        "<path d='M2 26L12 -2L22 26' stroke='#000' stroke-width='1.5' fill='none' stroke-opacity='0.3'/>"
        "<circle cx='12' cy='12' r='3' fill-rule='evenodd' opacity='0.5'/>",
        // White and red shapes: channels of 255 follow the alpha, transparent neighbours take the colour.
        "<path d='M3 3h8v8H3zM13 13l8 8M6 20a3 3 0 1 0 .1 0' fill='#fff' stroke='#ffffff' stroke-width='0.7'/>"
        "<rect x='10.3' y='2.6' width='11.1' height='5.2' fill='white' fill-opacity='0.45'/>",
        "<path d='M0 0L24 9L9 24z' fill='#f00' fill-opacity='0.8'/><path d='M24 0L0 24' stroke='red'/>",
        // One colour with a channel between, translucent in part: painted as coverage.
        "<path d='M3 3h8v8H3z' fill='#333'/><path d='M13 13l8 8' stroke='#333'/>",
    };
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{13, 7}, {300, 700}, {1031, 777}, {64, 64}, {1024, 1024}, {257, 40}};
    SvgRasterizer* rast = CreateSvgRasterizer();
    for (const char* body : images) {
        auto img = ParseSvgText(std::string("<svg width='24' height='24'>") + body + "</svg>");
        ASSERT_TRUE(img) << body;
        for (const Size& s : sizes) {
            const float scale = (float)s.width / 24.0f;
            const size_t n = (size_t)s.width * s.height;
            std::vector<uint8_t> rgba(n * 4, 0xAB), rgb(n * 3, 0xAB), alpha(n, 0xAB);
            RasterizeSvgImageBuffer(rast, img.get(), 0, 0, scale, rgba.data(), s.width, s.height, s.width * 4);
            ASSERT_TRUE(
                RasterizeSvgImagePlanes(rast, img.get(), 0, 0, scale, rgb.data(), alpha.data(), s.width, s.height));
            long painted = 0;
            for (size_t i = 0; i < n; ++i) {
                painted += rgba[i * 4 + 3] != 0;
                ASSERT_TRUE(std::memcmp(&rgb[i * 3], &rgba[i * 4], 3) == 0 && alpha[i] == rgba[i * 4 + 3])
                    << s.width << "x" << s.height << " pixel " << i % s.width << "," << i / s.width << " of " << body;
            }
            EXPECT_GT(painted, 0) << s.width << "x" << s.height;
        }
    }
    DeleteSvgRasterizer(rast);
}

TEST(SvgRasterizer, DotsAndCirclesKeepTheirAreaAtIconSizes) {
    // Shapes of a 24-unit icon drawn at 12 to 32 pixels, where a 2-unit stroke is 1 to 2.7 pixels
    // wide: the painted coverage against the exact area. Round-capped dots (zero-length pieces and
    // the 0.01-long ones icon sets draw) must keep 0.95 of a disc's area, circles 0.98 of theirs.
    constexpr double kPi = 3.14159265358979323846;
    struct Case {
        const char* shape;
        double area;  // in square units
        double least;
    };
    const Case cases[] = {
        {"<path d='M12 12h0' stroke='#000' stroke-width='2' stroke-linecap='round'/>", kPi, 0.95},
        {"<path d='M7 17h.01' stroke='#000' stroke-width='2' stroke-linecap='round'/>", kPi, 0.95},
        {"<path d='M9 5v0' stroke='#000' stroke-width='3' stroke-linecap='round'/>", kPi * 2.25, 0.95},
        {"<circle cx='12' cy='12' r='2'/>", kPi * 4, 0.98},
        {"<circle cx='7' cy='8' r='1.5'/>", kPi * 2.25, 0.98},
        {"<circle cx='15' cy='10' r='4'/>", kPi * 16, 0.98},
        // A ring: the stroke of a circle, 2 units wide.
        {"<circle cx='12' cy='12' r='3' fill='none' stroke='#000' stroke-width='2'/>", kPi * (16 - 4), 0.98},
    };
    SvgRasterizer* rast = CreateSvgRasterizer();
    for (const Case& c : cases) {
        auto img = ParseSvgText(std::string("<svg width='24' height='24'>") + c.shape + "</svg>");
        ASSERT_TRUE(img) << c.shape;
        for (int size = 12; size <= 32; ++size) {
            const float scale = (float)size / 24.0f;
            std::vector<uint8_t> rgba((size_t)size * size * 4, 0xAB);
            RasterizeSvgImageBuffer(rast, img.get(), 0, 0, scale, rgba.data(), size, size, size * 4);
            double covered = 0;
            for (size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] / 255.0;
            const double ratio = covered / (c.area * scale * scale);
            EXPECT_GE(ratio, c.least) << c.shape << " at " << size << " px";
            EXPECT_LE(ratio, 1.03) << c.shape << " at " << size << " px";
        }
    }
    DeleteSvgRasterizer(rast);
}

TEST(SvgRasterizer, RoundCapsAndJoinsOfThinStrokesStayRound) {
    // A 2-unit stroke at 13 pixels is 1.08 pixels wide. Its round caps add two half discs where
    // square caps add two half squares (pi / 4 of theirs); its round joins fill a quarter disc of
    // each outer corner where a miter fills the square and a bevel half of it.
    constexpr double kPi = 3.14159265358979323846;
    auto covered = [](const std::string& path) {
        auto img = ParseSvgText("<svg width='24' height='24'><path fill='none' stroke='#000' stroke-width='2' " + path +
                                "/></svg>");
        return (double)Render(img.get(), 13, 13, 13.0f / 24.0f).alphaSum();
    };
    const std::string line = "d='M6 12H18' stroke-linecap=";
    const double butt = covered(line + "'butt'");
    EXPECT_NEAR((covered(line + "'round'") - butt) / (covered(line + "'square'") - butt), kPi / 4, 0.05);
    // A staircase of twelve right-angled corners.
    const std::string stairs = "d='M3 3H6V6H9V9H12V12H15V15H18V18H21V21' stroke-linejoin=";
    const double bevel = covered(stairs + "'bevel'");
    EXPECT_NEAR((covered(stairs + "'round'") - bevel) / (covered(stairs + "'miter'") - bevel), (kPi / 4 - 0.5) / 0.5,
                0.1);
}

TEST(SvgRasterizer, OneColourKeepsItsColourAlongEdges) {
    // An icon in one colour with channels between 0 and 255, translucent shapes among its own:
    // every pixel that is not transparent, and every transparent one beside such, has exactly the
    // colour, whichever output the picture goes to; others are transparent black.
    const std::string body = "<circle cx='12' cy='12' r='7.3' fill='#336699'/>"
                             "<path d='M3 20L21 4' fill='none' stroke='#336699' stroke-width='1.3' stroke-opacity='0.5'/>"
                             "<rect x='2.2' y='2.6' width='5' height='4.1' fill='#336699' fill-opacity='0.7'/>";
    auto img = ParseSvgText("<svg width='24' height='24'>" + body + "</svg>");
    ASSERT_TRUE(img);
    SvgRasterizer* rast = CreateSvgRasterizer();
    for (int size : {16, 37, 256}) {
        const size_t n = (size_t)size * size;
        std::vector<uint8_t> rgba(n * 4, 0xAB), rgb(n * 3, 0xAB), alpha(n, 0xAB);
        RasterizeSvgImageBuffer(rast, img.get(), 0, 0, size / 24.0f, rgba.data(), size, size, size * 4);
        ASSERT_TRUE(RasterizeSvgImagePlanes(rast, img.get(), 0, 0, size / 24.0f, rgb.data(), alpha.data(), size, size));
        long edges = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                auto painted = [&](int px, int py) {
                    return px >= 0 && py >= 0 && px < size && py < size && rgba[((size_t)py * size + px) * 4 + 3] != 0;
                };
                const bool near = painted(x, y) || painted(x - 1, y) || painted(x + 1, y) || painted(x, y - 1) ||
                                  painted(x, y + 1);
                const size_t i = (size_t)y * size + x;
                const uint8_t a = rgba[i * 4 + 3];
                edges += a != 0 && a != 255;
                const uint8_t expected[3] = {(uint8_t)(near ? 0x33 : 0), (uint8_t)(near ? 0x66 : 0),
                                             (uint8_t)(near ? 0x99 : 0)};
                ASSERT_TRUE(std::memcmp(&rgba[i * 4], expected, 3) == 0)
                    << size << " px, buffer pixel " << x << "," << y << " alpha " << (int)a << ": "
                    << (int)rgba[i * 4] << " " << (int)rgba[i * 4 + 1] << " " << (int)rgba[i * 4 + 2];
                ASSERT_TRUE(std::memcmp(&rgb[i * 3], expected, 3) == 0 && alpha[i] == a)
                    << size << " px, planes pixel " << x << "," << y;
            }
        }
        EXPECT_GT(edges, size) << size << " px";  // there are translucent pixels to check
    }
    DeleteSvgRasterizer(rast);
}

TEST(SvgRasterizer, LongSlantedEdgesKeepTheirPlace) {
    // Edges that slant by 2.5 pixels over the picture's height, so that their step from one
    // sub-scanline to the next is a fraction of a pixel that fixed point must not round away: near
    // the bottom each edge's pixel is still covered by the part of it the edge leaves.
    struct Case {
        int side;  // of the picture; up to 64 pixels are sampled more finely
        float left;
    };
    const Case cases[] = {{1024, 100.0f}, {512, 40.0f}, {64, 10.0f}, {48, 7.3f}};
    SvgRasterizer* rast = CreateSvgRasterizer();
    for (const Case& c : cases) {
        const float right = c.left + 10.0f, h = (float)c.side;
        char d[160];
        std::snprintf(d, sizeof d, "M%.2f 0L%.2f 0L%.2f %.0fL%.2f %.0fZ", c.left, right, right + 2.5f, h, c.left + 2.5f, h);
        auto img = ParseSvgText("<svg width='" + std::to_string(c.side) + "' height='" + std::to_string(c.side) +
                                "'><path d='" + d + "'/></svg>");
        ASSERT_TRUE(img) << d;
        Raster r{c.side, c.side, std::vector<uint8_t>((size_t)c.side * c.side * 4)};
        RasterizeSvgImageBuffer(rast, img.get(), 0, 0, 1, r.rgba.data(), c.side, c.side, c.side * 4);
        for (int y : {c.side / 2, c.side - 3}) {
            const double shift = 2.5 * (y + 0.5) / h;
            for (const double edge : {c.left + shift, right + shift}) {
                const int x = (int)edge;
                const double covered = edge == c.left + shift ? 1.0 - (edge - x) : edge - x;
                EXPECT_NEAR(r.alpha(x, y), 255.0 * covered, 8.0) << c.side << " px, row " << y << ", edge at " << edge;
            }
        }
    }
    DeleteSvgRasterizer(rast);
}
