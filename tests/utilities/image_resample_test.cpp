// The alpha-aware resampler: working sizes and crops, the box and bilinear paths, colour of
// faint pixels, large shrink ratios, and agreement with a slow reference resampler kept beside the fast one.
#include "utilities/ImageResample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

wxImage Make(int w, int h, auto pixel) {
    wxImage image(w, h, false);
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::array<int, 4> p = pixel(x, y);
            image.SetRGB(x, y, p[0], p[1], p[2]);
            image.SetAlpha(x, y, static_cast<unsigned char>(p[3]));
        }
    return image;
}

std::array<int, 4> At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), image.GetAlpha(x, y)};
}

// A slow reference resampler (whole windows, no shortcuts) that the fast one must match byte for byte.
wxImage ReferenceResample(const wxImage& image, int wn, int hn) {
    const int W = image.GetWidth(), H = image.GetHeight();
    const int kx = wn / W, ky = hn / H;
    const int ex = kx >= 2 ? kx - 1 : 0, ey = ky >= 2 ? ky - 1 : 0;
    const int Wd = wn + ex, Hd = hn + ey;
    const double sx = double(W) / Wd, sy = double(H) / Hd;
    std::vector<std::array<int, 4>> P(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) P[size_t(y) * W + x] = At(image, x, y);
    std::vector<std::array<int, 4>> D(size_t(Wd) * Hd, {0, 0, 0, 0});
    if (W > Wd && H > Hd) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                auto& p = P[size_t(y) * W + x];
                if (p[3] >= 8) continue;
                long long s[3] = {0, 0, 0}, n = 0;
                for (int yy = std::max(0, y - 8); yy < std::min(y + 8, H - 1); ++yy)
                    for (int xx = std::max(0, x - 8); xx < std::min(x + 8, W - 1); ++xx) {
                        const auto& q = P[size_t(yy) * W + xx];
                        if (q[3] < 8) continue;
                        for (int c = 0; c < 3; ++c) s[c] += q[c];
                        ++n;
                    }
                for (int c = 0; c < 3; ++c) p[c] = n ? int(s[c] / n) : 0;
            }
        // Each destination pixel is divided by its own area: the thousandths its columns and its
        // rows gather, multiplied, over 1000; rounded.
        auto shares = [](int n, int nd, double sl) {
            std::vector<long long> total(size_t(nd) + 3, 0);
            double b = sl - 1;
            int k = 0;
            for (int i = 0; i < n && k <= nd; ++i) {
                if (i < b) { total[size_t(k)] += 1000; continue; }
                const int f = int((i - b) * 1000);
                total[size_t(k)] += 1000 - f;
                total[size_t(k) + 1] += f;
                ++k;
                b += sl;
            }
            return total;
        };
        const std::vector<long long> colShares = shares(W, Wd, sx), rowShares = shares(H, Hd, sy);
        auto quotient = [&](long long sum, int k, int r) {
            const long long area = colShares[size_t(k)] * rowShares[size_t(r)];
            return int(std::min<long long>(255, (sum * 1000 + area / 2) / area));
        };
        std::vector<std::array<long long, 4>> cur(Wd + 1), nxt(Wd + 1);
        int r = 0;
        double yb = sy - 1;
        for (int y = 0; y < H; ++y) {
            double xb = sx - 1;
            int k = 0;
            const bool straddle = !(y < yb);
            const int fy = straddle ? int((y - yb) * 1000) : 0;
            for (int x = 0; x < W; ++x) {
                const auto& p = P[size_t(y) * W + x];
                for (int c = 0; c < 4; ++c) {
                    if (x < xb) {
                        if (!straddle) cur[k][c] += 1000LL * p[c];
                        else { cur[k][c] += (1000LL - fy) * p[c]; nxt[k][c] += (long long)fy * p[c]; }
                        continue;
                    }
                    const int fx = int((x - xb) * 1000);
                    if (!straddle) {
                        cur[k][c] += (1000LL - fx) * p[c];
                        cur[k + 1][c] += (long long)fx * p[c];
                    } else {
                        cur[k][c] += (long long)p[c] * (1000 - fx) * (1000 - fy) / 1000;
                        D[size_t(r) * Wd + k][c] = quotient(cur[k][c], k, r);
                        nxt[k][c] += (long long)p[c] * (1000 - fx) * fy / 1000;
                        cur[k + 1][c] += (long long)p[c] * (1000 - fy) * fx / 1000;
                        nxt[k + 1][c] = (long long)p[c] * fy * fx / 1000;
                    }
                }
                if (!(x < xb)) { ++k; xb += sx; }
            }
            if (straddle) {
                if (k < Wd)
                    for (int c = 0; c < 4; ++c) D[size_t(r) * Wd + k][c] = quotient(cur[k][c], k, r);
                std::swap(cur, nxt);
                nxt[0] = {0, 0, 0, 0};
                ++r;
                yb += sy;
            }
        }
        if (r < Hd)
            for (int k = 0; k < Wd; ++k)
                for (int c = 0; c < 4; ++c) D[size_t(r) * Wd + k][c] = quotient(cur[k][c], k, r);
    } else {
        for (int v = 0; v < Hd; ++v)
            for (int u = 0; u < Wd; ++u) {
                const double yr = v * sy, xr = u * sx;
                const int y0 = int(yr), y1 = std::min(y0 + 1, H - 1), x0 = int(xr), x1 = std::min(x0 + 1, W - 1);
                const double fy = yr - y0, fx = xr - x0;
                std::array<int, 4> n[4] = {P[size_t(y0) * W + x0], P[size_t(y0) * W + x1], P[size_t(y1) * W + x0], P[size_t(y1) * W + x1]};
                for (int i = 0; i < 4; ++i)
                    if (n[i][3] > 8) {
                        const auto fill = n[i];
                        for (auto& q : n)
                            if (q[3] < 8) { q[0] = fill[0]; q[1] = fill[1]; q[2] = fill[2]; }
                        break;
                    }
                for (int c = 0; c < 4; ++c)
                    D[size_t(v) * Wd + u][c] = int((n[1][c] * (1 - fy) + n[3][c] * fy) * fx + (1 - fx) * (n[0][c] * (1 - fy) + n[2][c] * fy));
            }
    }
    return Make(wn, hn, [&](int x, int y) { return D[size_t(y + ey) * Wd + x]; });
}

void ExpectSame(const wxImage& a, const wxImage& b, const char* what) {
    ASSERT_EQ(a.GetWidth(), b.GetWidth()) << what;
    ASSERT_EQ(a.GetHeight(), b.GetHeight()) << what;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) ASSERT_EQ(At(a, x, y), At(b, x, y)) << what << " at " << x << "," << y;
}

}  // namespace

TEST(Resample, SizesAndUnchangedCases) {
    const wxImage src = Make(16, 16, [](int x, int y) { return std::array<int, 4>{x * 16, y * 16, 0, 255}; });
    // Enlarging 3 times works at 50 x 50 and keeps columns 0..47 and rows 2..49.
    wxImage up = ResampleImage(src, 48, 48);
    ASSERT_EQ(up.GetWidth(), 48);
    ASSERT_EQ(up.GetHeight(), 48);
    ASSERT_TRUE(up.HasAlpha());
    // working pixel (u, v) samples source (u * 0.32, v * 0.32); result row 0 is working row 2
    // x: 5 * 0.32 = 1.6 between source columns 1 and 2; y: 2 * 0.32 = 0.64 between rows 0 and 1
    EXPECT_EQ(up.GetRed(5, 0), 25);    // 32 * 0.6 + 16 * 0.4 = 25.6
    EXPECT_EQ(up.GetGreen(5, 0), 10);  // 16 * 0.64 = 10.24

    EXPECT_EQ(ResampleImage(src, 0, 10).GetWidth(), 16);
    EXPECT_EQ(ResampleImage(src, 16, 16).GetWidth(), 16);
    // Without alpha the toolkit's rescale answers.
    wxImage plain(10, 10, true);
    wxImage scaled = ResampleImage(plain, 5, 7);
    EXPECT_EQ(scaled.GetWidth(), 5);
    EXPECT_EQ(scaled.GetHeight(), 7);
    EXPECT_FALSE(scaled.HasAlpha());
}

TEST(Resample, BoxPathAveragesBlocksBilinearPathSamples) {
    std::mt19937 rng(7);
    const wxImage src = Make(16, 16, [&](int, int) {
        return std::array<int, 4>{int(rng() % 256), int(rng() % 256), int(rng() % 256), 255};
    });
    // 16 -> 8: exact 2 x 2 means, rounded.
    wxImage box = ResampleImage(src, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c) {
                auto ch = [&](int xx, int yy) { return c == 0 ? src.GetRed(xx, yy) : c == 1 ? src.GetGreen(xx, yy) : src.GetBlue(xx, yy); };
                const int sum = ch(2 * x, 2 * y) + ch(2 * x + 1, 2 * y) + ch(2 * x, 2 * y + 1) + ch(2 * x + 1, 2 * y + 1);
                ASSERT_EQ(At(box, x, y)[c], (sum + 2) / 4) << x << "," << y;
            }
    // 16 -> 24 x 8: bilinear; rows are sampled at 0, 2, 4, ... exactly.
    wxImage bil = ResampleImage(src, 24, 8);
    ASSERT_EQ(bil.GetWidth(), 24);
    for (int v = 0; v < 8; ++v) EXPECT_EQ(At(bil, 0, v), At(src, 0, 2 * v));
}

TEST(Resample, FaintPixelsTakeNeighbourColour) {
    // Opaque red on the left half, transparent green on the right.
    const wxImage src = Make(32, 32, [](int x, int) {
        return x < 16 ? std::array<int, 4>{255, 0, 0, 255} : std::array<int, 4>{0, 255, 0, 0};
    });
    wxImage box = ResampleImage(src, 16, 16);
    EXPECT_EQ(At(box, 7, 5), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(box, 9, 5), (std::array<int, 4>{255, 0, 0, 0}));   // within reach of red
    EXPECT_EQ(At(box, 13, 5), (std::array<int, 4>{0, 0, 0, 0}));    // too far: black
    wxImage bil = ResampleImage(src, 64, 32);
    const auto edge = At(bil, 31, 10);  // between the last red and the first transparent pixel
    EXPECT_EQ(edge[0], 255);
    EXPECT_EQ(edge[1], 0);
}

TEST(Resample, TransparentAndOpaqueInvariants) {
    const int sizes[][4] = {{16, 16, 8, 8}, {37, 23, 10, 7}, {10, 10, 3, 3}, {100, 60, 33, 17}, {16, 16, 48, 48}, {7, 9, 40, 13}, {30, 10, 12, 25}};
    std::mt19937 rng(3);
    for (const auto& s : sizes) {
        const wxImage opaque = Make(s[0], s[1], [&](int, int) { return std::array<int, 4>{int(rng() % 256), 255, 0, 255}; });
        const wxImage clear = Make(s[0], s[1], [&](int, int) { return std::array<int, 4>{int(rng() % 256), 7, 9, 0}; });
        const wxImage o = ResampleImage(opaque, s[2], s[3]);
        const wxImage t = ResampleImage(clear, s[2], s[3]);
        ASSERT_EQ(o.GetWidth(), s[2]);
        ASSERT_EQ(o.GetHeight(), s[3]);
        for (int y = 0; y < s[3]; ++y)
            for (int x = 0; x < s[2]; ++x) {
                // The box sums truncate in thousandths: a fraction of a level can be lost at
                // boundaries that fall inside a source pixel, never more.
                const int floor = (s[0] % s[2] == 0 && s[1] % s[3] == 0) || s[2] > s[0] ? 255 : 254;
                ASSERT_GE(o.GetAlpha(x, y), floor) << s[0] << "x" << s[1] << "->" << s[2] << "x" << s[3] << " at " << x << "," << y;
                ASSERT_GE(o.GetGreen(x, y), floor);
                ASSERT_EQ(t.GetAlpha(x, y), 0);
            }
    }
}

TEST(Resample, LargeShrinkRatioStaysCorrect) {
    // 2048 -> 16 gathers 128 x 128 source pixels per result pixel: the sums exceed 32 bits.
    const wxImage white = Make(2048, 2048, [](int, int) { return std::array<int, 4>{255, 255, 255, 255}; });
    const wxImage small = ResampleImage(white, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(At(small, x, y), (std::array<int, 4>{255, 255, 255, 255})) << x << "," << y;
    // A vertical ramp keeps the mean of each block of rows.
    const wxImage ramp = Make(2048, 2048, [](int, int y) { return std::array<int, 4>{y / 8, 0, 255 - y / 8, 255}; });
    const wxImage r = ResampleImage(ramp, 16, 16);
    for (int y = 0; y < 16; ++y) {
        double mean = 0;
        for (int yy = y * 128; yy < (y + 1) * 128; ++yy) mean += yy / 8;
        mean /= 128;
        EXPECT_NEAR(r.GetRed(3, y), mean, 1.0) << y;
    }
}

TEST(Resample, MatchesReferenceResampler) {
    std::mt19937 rng(11);
    const int sizes[][4] = {{16, 16, 8, 8}, {37, 23, 10, 7}, {50, 50, 16, 16}, {64, 48, 20, 15}, {33, 65, 9, 14},
                            {16, 16, 48, 48}, {7, 9, 40, 13}, {30, 10, 12, 25}, {16, 16, 24, 8}, {90, 70, 23, 31},
                            {24, 24, 16, 16}, {36, 36, 24, 24}, {48, 24, 32, 16}, {3, 3, 2, 2}, {30, 9, 20, 6}};
    for (const auto& s : sizes) {
        // Sparse alpha: many faint pixels next to opaque ones, as at the edges of icons.
        const wxImage src = Make(s[0], s[1], [&](int, int) {
            const int a = (rng() % 3 == 0) ? int(rng() % 8) : int(rng() % 256);
            return std::array<int, 4>{int(rng() % 256), int(rng() % 256), int(rng() % 256), a};
        });
        ExpectSame(ResampleImage(src, s[2], s[3]), ReferenceResample(src, s[2], s[3]), "random");
    }
}

TEST(Resample, IconLikeImagesMatchLiteralRules) {
    // Antialiased discs as rendered icons are, at the ratios generation uses (render caches of
    // 160 and 1024 pixels down to fixed sizes). Black art is resampled through its alpha alone;
    // a faint tinted pixel must not change that, a tinted one at alpha 8 must leave that path.
    auto disc = [](int side, std::array<int, 3> ink, int tintAlpha) {
        return Make(side, side, [=](int x, int y) {
            const double dx = x - side * 0.45, dy = y - side * 0.55, r = side * 0.3;
            const double d = std::sqrt(dx * dx + dy * dy);
            const int a = d <= r - 1 ? 255 : (d >= r + 1 ? 0 : int((r + 1 - d) * 127.5));
            if (x == side / 7 && y == side / 5) return std::array<int, 4>{200, 30, 90, tintAlpha};
            return std::array<int, 4>{ink[0], ink[1], ink[2], a};
        });
    };
    const struct {
        int side, to;
        std::array<int, 3> ink;
        int tintAlpha;
    } cases[] = {{160, 16, {0, 0, 0}, 0},    {160, 24, {0, 0, 0}, 7},   {160, 48, {0, 0, 0}, 8},
                 {160, 128, {0, 0, 0}, 255}, {512, 128, {0, 0, 0}, 3},  {512, 128, {30, 144, 255}, 0},
                 {100, 33, {255, 255, 255}, 5}, {160, 64, {90, 20, 20}, 8}, {24, 16, {0, 0, 0}, 0},
                 {36, 24, {0, 0, 0}, 2},   {24, 16, {30, 144, 255}, 0}, {36, 24, {90, 20, 20}, 8}};
    for (const auto& c : cases) {
        const wxImage src = disc(c.side, c.ink, c.tintAlpha);
        ExpectSame(ResampleImage(src, c.to, c.to), ReferenceResample(src, c.to, c.to), "disc");
    }
}

TEST(Resample, OneColourImagesMatchLiteralRules) {
    // Recoloured icons: every pixel opaque enough to lend its colour has one colour, faint pixels
    // carry any colour (the fill replaces it), and islands far apart leave faint pixels with no
    // lender in reach (black). Shrunk as one colour, they must give the reference's very bytes; one
    // lender of another colour takes the general path. Lenders in the last column and row alone
    // lend to no one (the windows stop short of them).
    std::mt19937 rng(43);
    const struct {
        int w, h, to;
        std::array<int, 3> ink;
        bool stray;  // one lender of another colour
        bool edges = false;  // lenders in the last column and row only
    } cases[] = {{24, 24, 16, {0x33, 0x66, 0x99}, false}, {36, 36, 24, {0x25, 0x63, 0xEB}, false},
                 {48, 48, 16, {200, 200, 10}, false},    {100, 70, 33, {255, 255, 255}, false},
                 {512, 512, 128, {1, 2, 3}, false},      {61, 40, 17, {0x33, 0x66, 0x99}, true},
                 {2, 40, 1, {90, 20, 20}, false},        {24, 24, 16, {0x33, 0x66, 0x99}, false, true},
                 {64, 30, 20, {10, 200, 30}, false, true}, {100, 90, 30, {10, 200, 30}, false, true},
                 {96, 48, 64, {0xC0, 0x40, 0x10}, false}, {96, 48, 64, {0xC0, 0x40, 0x10}, false, true},
                 {24, 24, 16, {0, 0, 0}, false},          {90, 60, 40, {0, 0, 0}, false}};
    for (const auto& c : cases) {
        const wxImage src = Make(c.w, c.h, [&](int x, int y) {
            // Two small islands in opposite corners and faint noise everywhere.
            const bool island = c.edges ? (x == c.w - 1 || y == c.h - 1)
                                        : (x < c.w / 5 && y < c.h / 4) || (x > c.w * 4 / 5 && y > c.h * 3 / 4);
            const int a = island ? int(rng() % 256) : (rng() % 4 == 0 ? int(rng() % 8) : 0);
            if (a >= 8) {
                if (c.stray && x == 0 && y == 0) return std::array<int, 4>{9, 9, 9, 255};
                return std::array<int, 4>{c.ink[0], c.ink[1], c.ink[2], a};
            }
            return std::array<int, 4>{int(rng() % 256), int(rng() % 256), int(rng() % 256), a};
        });
        const int to = std::max(1, c.to * c.h / c.w);
        const wxImage expected = ReferenceResample(src, c.to, to);
        ExpectSame(ResampleImage(src, c.to, to), expected, "one colour");
        if (c.stray || c.to >= c.w) continue;
        // From the alpha plane alone, as an icon known to be of one colour is shrunk.
        const uint8_t ink[3] = {uint8_t(c.ink[0]), uint8_t(c.ink[1]), uint8_t(c.ink[2])};
        ExpectSame(ShrinkOneColourImage(src.GetAlpha(), c.w, c.h, ink, c.to, to), expected, "one colour's alpha");
    }
    // No pixel opaque enough to lend its colour: black, whatever the colour given.
    const wxImage faint = Make(36, 36, [](int x, int y) { return std::array<int, 4>{0x33, 0x66, 0x99, x * y % 8}; });
    const uint8_t blue[3] = {0x33, 0x66, 0x99};
    ExpectSame(ShrinkOneColourImage(faint.GetAlpha(), 36, 36, blue, 24, 24), ReferenceResample(faint, 24, 24),
               "no lender");
    // Not a shrink both ways: no image.
    const uint8_t alpha[4] = {255, 0, 0, 255}, ink[3] = {1, 2, 3};
    EXPECT_FALSE(ShrinkOneColourImage(alpha, 2, 2, ink, 2, 1).IsOk());
}

TEST(Resample, FullyCoveredPixelsKeepTheirExactColourAtEveryRatio) {
    // The render caches of 16- to 48-unit icons (160 to 480 pixels) and of large canvases (1024)
    // shrunk to every fixed size, whole ratios or not: a pixel inside a filled area has the very
    // colour and opacity of the area (#2E5EAA at 48 pixels once came out as 45, 93, 169, 254). An
    // icon of one colour takes the one-colour path, one of two colours the general one.
    const std::array<int, 4> ink{0x2E, 0x5E, 0xAA, 255}, other{200, 40, 40, 255};
    for (const int side : {160, 240, 320, 480, 1024}) {
        const wxImage one = Make(side, side, [&](int, int) { return ink; });
        const wxImage two = Make(side, side, [&](int x, int) { return x < side / 2 ? ink : other; });
        for (const int to : {16, 20, 24, 32, 40, 48, 60, 64, 80, 96, 128}) {
            if (to >= side) continue;
            const wxImage a = ResampleImage(one, to, to), b = ResampleImage(two, to, to);
            for (int y = 0; y < to; ++y) {
                for (int x = 0; x < to; ++x) ASSERT_EQ(At(a, x, y), ink) << side << " to " << to << " at " << x << "," << y;
                ASSERT_EQ(At(b, 0, y), ink) << side << " to " << to << " (two colours) row " << y;
                ASSERT_EQ(At(b, to - 1, y), other) << side << " to " << to << " (two colours) row " << y;
            }
        }
    }
}
