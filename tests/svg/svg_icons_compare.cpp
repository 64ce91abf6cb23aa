// Pixel agreement of our parser and rasteriser with librsvg on open icon sets we did not draw
// (installed from npm by scripts/test-icons.sh), and deliberately broken inputs that must fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RenderCompare.h"
#include "RsvgReference.h"
#include "SvgTestUtil.h"
#include "TestSupport.h"
#include "svg/SvgImageHelpers.h"
#include "svg/SvgRasterizer.h"

#include <wx/string.h>

namespace fs = std::filesystem;

namespace {

// Differences of alpha coverage between two renderings of one icon: the share of the icon's
// coverage that differs (sum |a - b| / sum max(a, b)), the measure the tolerances hold.
// Five sub-scanlines per pixel against exact area coverage: thin strokes and small dots differ most
// at small sizes.
double IconTolerance(int size) { return size <= 32 ? 0.25 : 0.05; }  // worst single icon
double MeanTolerance(int size) { return size <= 32 ? 0.04 : 0.01; }  // mean over all icons of a size
double SetMeanTolerance(int size) { return size <= 32 ? 0.009 : 0.004; }  // mean over one icon set

// The icon file as the engine loads it (document passes, then the vector image parser).
std::vector<uint8_t> RenderLoaded(const fs::path& path, int size) {
    SvgImagePtr image(LoadSvgImage(wxString::FromUTF8(path.string())));
    return RenderImage(image.get(), size);
}

std::vector<fs::path> SampleIcons(const fs::path& root) {
    const char* folders[] = {"bootstrap-icons/icons", "@mdi/svg/svg", "@tabler/icons/icons/outline",
                             "@tabler/icons/icons/filled"};
    std::vector<fs::path> sample;
    for (const char* folder : folders) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / folder, ec))
            if (entry.path().extension() == ".svg") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        size_t step = std::max<size_t>(1, files.size() / 160);
        for (size_t i = 0; i < files.size() && i / step < 160; i += step) sample.push_back(files[i]);
    }
    return sample;
}

// Icons draw in "currentColor", which both renderers take as black (no colour is inherited).
std::string LoadIcon(const fs::path& path) { return testsupport::ReadFile(path); }

// Paint may differ only along edges, where coverage differences already count.
constexpr double kPaintTolerance = 0.05;

}  // namespace

TEST(SvgIcons, AgreeWithLibrsvg) {
    fs::path root = testsupport::TestIconsDir();
    QUILLORA_SKIP_OR_FAIL_UNLESS(!root.empty(), "icon sets not installed (scripts/test-icons.sh)");
    std::vector<fs::path> icons = SampleIcons(root);
    ASSERT_GE(icons.size(), 500u);
    for (int size : {32, 256}) {
        double sum = 0, worst = 0, worstPaint = 0;
        std::string worstName;
        int count = 0;
        // Per icon set (folder): the sum of differences and the number of icons.
        std::map<std::string, std::pair<double, int>> sets;
        for (const fs::path& path : icons) {
            std::string svg = LoadIcon(path);
            std::vector<uint8_t> reference = RenderWithRsvg(svg, size);
            if (reference.empty()) continue;
            const std::string name = path.parent_path().filename().string() + "/" + path.filename().string();
            std::vector<uint8_t> direct = RenderOurs(svg, size);
            std::vector<uint8_t> loaded = RenderLoaded(path, size);
            double d = CoverageDifference(direct, reference);
            double loadedCoverage = CoverageDifference(loaded, reference);
            double paint = std::max(PaintDifference(direct, reference), PaintDifference(loaded, reference));
            sum += d;
            ++count;
            auto& set = sets[path.parent_path().string()];
            set.first += d;
            ++set.second;
            if (d > worst) {
                worst = d;
                worstName = name;
            }
            worstPaint = std::max(worstPaint, paint);
            EXPECT_LT(d, IconTolerance(size)) << name << " at " << size << " px";
            EXPECT_LT(loadedCoverage, IconTolerance(size)) << name << " loaded, at " << size << " px";
            EXPECT_LT(paint, kPaintTolerance) << name << " paint at " << size << " px";
        }
        double mean = sum / std::max(count, 1);
        std::printf("icons at %d px: %d icons, mean coverage difference %.4f, worst %.4f (%s), worst paint %.4f\n",
                    size, count, mean, worst, worstName.c_str(), worstPaint);
        EXPECT_LT(mean, MeanTolerance(size)) << size << " px";
        // Stroked sets (outlines) agree as closely as filled ones: thin strokes, round caps and
        // joins and small dots are drawn as librsvg draws them.
        for (const auto& [folder, set] : sets) {
            const double setMean = set.first / std::max(set.second, 1);
            std::printf("  %s: %d icons, mean %.4f\n", folder.substr(root.string().size()).c_str(), set.second, setMean);
            EXPECT_LT(setMean, SetMeanTolerance(size)) << folder << " at " << size << " px";
        }
    }
}

namespace {

// The coverage of an icon at size x size as exactly as both renderers can give it: each draws it
// eight times as large, every pixel takes the mean of its 8 x 8 samples, and the two results
// are averaged (they agree within a few tenths of a per cent). Empty when librsvg can't read it.
std::vector<double> ExactCoverage(const std::string& svg, int size) {
    constexpr int kFactor = 8;
    const int large = size * kFactor;
    const std::vector<uint8_t> ours = RenderOurs(svg, large), reference = RenderWithRsvg(svg, large);
    if (reference.empty()) return {};
    std::vector<double> exact((size_t)size * size, 0.0);
    for (int y = 0; y < large; ++y)
        for (int x = 0; x < large; ++x) {
            const size_t i = ((size_t)y * large + x) * 4 + 3;
            exact[(size_t)(y / kFactor) * size + x / kFactor] += ours[i] + reference[i];
        }
    for (double& v : exact) v /= 2.0 * kFactor * kFactor;
    return exact;
}

// CoverageDifference of a rendering from exact coverage.
double DifferenceFromExact(const std::vector<uint8_t>& rendering, const std::vector<double>& exact) {
    double diff = 0, total = 0;
    for (size_t i = 0; i < exact.size(); ++i) {
        const double a = rendering[i * 4 + 3];
        diff += std::fabs(a - exact[i]);
        total += std::max(a, exact[i]);
    }
    return total > 0 ? diff / total : 0.0;
}

}  // namespace

// At the sizes icons are shown, both renderers depart from the exact coverage of the shapes
// (sampling, flattened curves), and the difference between them is partly that of each from the
// exact picture. Ours must stay clearly closer to it than librsvg's, set by set.
TEST(SvgIcons, AsCloseToExactCoverageAsLibrsvg) {
    const fs::path root = testsupport::TestIconsDir();
    QUILLORA_SKIP_OR_FAIL_UNLESS(!root.empty(), "icon sets not installed (scripts/test-icons.sh)");
    const std::vector<fs::path> icons = SampleIcons(root);
    constexpr int kSize = 32;
    // Per icon set (folder): ours and librsvg's summed differences from the exact coverage, icons.
    struct Set {
        double ours = 0, reference = 0;
        int count = 0;
    };
    std::map<std::string, Set> sets;
    for (size_t i = 0; i < icons.size(); i += 2) {  // every other icon of the sample
        const std::string svg = LoadIcon(icons[i]);
        const std::vector<double> exact = ExactCoverage(svg, kSize);
        if (exact.empty()) continue;
        Set& set = sets[icons[i].parent_path().string()];
        set.ours += DifferenceFromExact(RenderOurs(svg, kSize), exact);
        set.reference += DifferenceFromExact(RenderWithRsvg(svg, kSize), exact);
        ++set.count;
    }
    ASSERT_EQ(sets.size(), 4u);
    for (const auto& [folder, set] : sets) {
        const double ours = set.ours / set.count, reference = set.reference / set.count;
        std::printf("  %s: %d icons at %d px, from exact coverage: ours %.4f, librsvg %.4f\n",
                    folder.substr(root.string().size()).c_str(), set.count, kSize, ours, reference);
        EXPECT_LT(ours, 0.8 * reference) << folder;
    }
}

TEST(SvgIcons, BrokenRenderingsFail) {
    struct Case {
        const char* what;
        std::string reference;  // what librsvg draws
        std::string ours;       // our input with the fault
        bool colour;            // compare paint, not only coverage
    };
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>";
    const std::string ring = "d='M2 2h20v20H2z M6 6h12v12H6z'";
    const std::string bar = "<path d='M4 10h16v4H4z'/>";
    const std::string grad = "<linearGradient id='g' x1='0' y1='0' x2='1' y2='0'>"
                             "<stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/></linearGradient>";
    const std::string swapped = "<linearGradient id='g' x1='0' y1='0' x2='1' y2='0'>"
                                "<stop offset='0' stop-color='#00f'/><stop offset='1' stop-color='#f00'/></linearGradient>";
    const std::string rect = "<rect width='24' height='24' fill='url(#g)'/></svg>";
    const Case cases[] = {
        {"fill rule", head + "<path fill-rule='evenodd' " + ring + "/></svg>", head + "<path " + ring + "/></svg>",
         false},
        {"lost transform", head + "<g transform='rotate(30 12 12)'>" + bar + "</g></svg>", head + "<g>" + bar + "</g></svg>",
         false},
        {"wrong gradient", head + grad + rect, head + swapped + rect, true},
    };
    for (const Case& c : cases) {
        for (int size : {32, 256}) {
            std::vector<uint8_t> reference = RenderWithRsvg(c.reference, size);
            ASSERT_FALSE(reference.empty());
            auto measure = [&](const std::string& svg) {
                std::vector<uint8_t> ours = RenderOurs(svg, size);
                return c.colour ? ColourDifference(ours, reference) : CoverageDifference(ours, reference);
            };
            double right = measure(c.reference), wrong = measure(c.ours);
            std::printf("%s at %d px: correct %.4f, broken %.4f\n", c.what, size, right, wrong);
            EXPECT_LT(right, c.colour ? 0.02 : IconTolerance(size)) << c.what;
            EXPECT_GT(wrong, c.colour ? 0.1 : IconTolerance(size)) << c.what;
        }
    }

    // A transform lost on real icons: the same icons shifted by a tenth of their size fail.
    fs::path root = testsupport::TestIconsDir();
    if (root.empty()) return;
    std::vector<fs::path> icons = SampleIcons(root);
    int failing = 0, tried = 0;
    for (size_t i = 0; i < icons.size() && tried < 40; i += 13, ++tried) {
        std::string svg = LoadIcon(icons[i]);
        auto image = ParseSvgText(svg);
        if (!image || !(image->width > 0)) continue;
        std::vector<uint8_t> reference = RenderWithRsvg(svg, 32);
        std::vector<uint8_t> shifted(32 * 32 * 4, 0);
        SvgRasterizer* r = CreateSvgRasterizer();
        RasterizeSvgImageBuffer(r, image.get(), 3.2f, 0, 32.0f / image->width, shifted.data(), 32, 32, 32 * 4);
        DeleteSvgRasterizer(r);
        if (CoverageDifference(shifted, reference) > IconTolerance(32)) ++failing;
    }
    EXPECT_GE(failing, tried * 9 / 10);
}

// Strokes and gradients where our rasteriser once drew something else than SVG asks: each must
// agree with librsvg in coverage and paint.
TEST(SvgIcons, StrokeAndGradientCasesAgreeWithLibrsvg) {
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>";
    const std::string rect = "<rect width='24' height='24' fill='url(#g)'/></svg>";
    auto linear = [&](const std::string& attributes, const std::string& stops) {
        return head + "<linearGradient id='g' x1='0.25' y1='0' x2='0.5' y2='0' " + attributes + ">" + stops +
               "</linearGradient>" + rect;
    };
    const std::string redBlue = "<stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/>";
    const struct {
        const char* what;
        std::string svg;
        bool small = true;  // compared at 32 px too (librsvg leaves a lone square cap out there)
    } cases[] = {
        {"round-capped dots", head + "<path d='M6 6h0M12 12v0' stroke='#000' stroke-width='4' "
                                     "stroke-linecap='round'/></svg>"},
        {"square-capped dot", head + "<path d='M12 12h0' stroke='#000' stroke-width='6' stroke-linecap='square'/></svg>",
         false},
        {"butt-capped dot draws nothing", head + "<path d='M12 12h0' stroke='#000' stroke-width='6'/><rect width='2' "
                                                 "height='2'/></svg>"},
        {"dash offset inside a gap", head + "<path d='M0 12h24' stroke='#000' stroke-width='4' stroke-dasharray='4 2' "
                                            "stroke-dashoffset='5'/></svg>"},
        {"odd dash list", head + "<path d='M0 12h24' stroke='#000' stroke-width='4' stroke-dasharray='3 1 2' "
                                 "stroke-dashoffset='4'/></svg>"},
        {"reflected gradient", linear("spreadMethod='reflect'", redBlue)},
        {"repeated gradient", linear("spreadMethod='repeat'", redBlue)},
        {"decreasing stop offsets", linear("", "<stop offset='0.6' stop-color='#f00'/><stop offset='0.2' "
                                               "stop-color='#0f0'/><stop offset='1' stop-color='#00f'/>")},
        {"missing and equal offsets", linear("", "<stop stop-color='#f00'/><stop offset='0.5' stop-color='#0f0'/>"
                                                 "<stop offset='0.5' stop-color='#00f'/><stop offset='1' "
                                                 "stop-color='#000'/>")},
    };
    for (const auto& c : cases) {
        for (int size : {32, 256}) {
            if (size == 32 && !c.small) continue;
            std::vector<uint8_t> reference = RenderWithRsvg(c.svg, size);
            ASSERT_FALSE(reference.empty()) << c.what;
            std::vector<uint8_t> ours = RenderOurs(c.svg, size);
            // Gradients are sampled at other points within a pixel: a few per cent of colour.
            EXPECT_LT(CoverageDifference(ours, reference), IconTolerance(size)) << c.what << " at " << size;
            EXPECT_LT(ColourDifference(ours, reference), 0.05) << c.what << " at " << size;
        }
    }
}

// Strokes wider than the pieces they turn between: the inside of a sharp turn is covered as far
// as the stroke's width reaches (a small square stroked 4 units wide is a solid square, not a
// frame), and a curve that turns back on itself (a cusp) is stroked round there, not with a spike.
TEST(SvgIcons, SharpTurnsOfWideStrokesAgreeWithLibrsvg) {
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24' "
                             "fill='none' stroke='#000'>";
    const std::string square = "d='M10 10h1v1h-1z' stroke-width='4'";
    const struct {
        const char* what;
        std::string shape;
    } cases[] = {
        {"square, miter joins", "<path " + square + "/>"},
        {"square, round joins", "<path " + square + " stroke-linejoin='round'/>"},
        {"square, bevel joins", "<path " + square + " stroke-linejoin='bevel'/>"},
        {"open zigzag of short pieces", "<path d='M6 14l1 -2l1 2l1 -2l1 2' stroke-width='5' stroke-linejoin='round'/>"},
        {"curve with a cusp", "<path d='M17 3v1c-.01 3.352 -1.68 6.023 -5.008 8.014c-3.328 1.99 3.336 -2 .008 -.014"
                              "c-3.328 1.99 -5 4.662 -5.008 8.014v1' stroke-width='2' stroke-linejoin='round'/>"},
        {"cubic turning back", "<path d='M4 18C20 6 4 6 20 18' stroke-width='3'/>"},
    };
    for (const auto& c : cases) {
        const std::string svg = head + c.shape + "</svg>";
        // At 32 px against librsvg's drawing at 8 times the size, averaged down: at the small size
        // librsvg flattens the turning curve coarsely (3% off its own larger drawing).
        constexpr int kFactor = 8;
        const std::vector<uint8_t> large = RenderWithRsvg(svg, 32 * kFactor);
        ASSERT_FALSE(large.empty()) << c.what;
        std::vector<double> exact(32 * 32, 0.0);
        for (int y = 0; y < 32 * kFactor; ++y)
            for (int x = 0; x < 32 * kFactor; ++x)
                exact[(size_t)(y / kFactor) * 32 + x / kFactor] +=
                    large[((size_t)y * 32 * kFactor + x) * 4 + 3] / (double)(kFactor * kFactor);
        EXPECT_LT(DifferenceFromExact(RenderOurs(svg, 32), exact), 0.03) << c.what << " at 32 px";
        const std::vector<uint8_t> reference = RenderWithRsvg(svg, 256);
        EXPECT_LT(CoverageDifference(RenderOurs(svg, 256), reference), 0.03) << c.what << " at 256 px";
    }
}

// Curved strokes of a 24-unit icon at 16 to 32 pixels keep their place: flattened into chords
// that lie inside the curve, both sides of a stroke move inward, which on a 2-unit ring at these
// sizes came to 3-5% of its coverage off. Against librsvg's drawing at 8 times the size, averaged
// down.
TEST(SvgIcons, CurvedStrokesKeepTheirPlaceAtIconSizes) {
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24' "
                             "fill='none' stroke='#000' stroke-width='2' stroke-linecap='round'>";
    const char* const shapes[] = {
        "<circle cx='12' cy='12' r='9'/>",
        "<circle cx='12.3' cy='11.6' r='7'/>",
        "<path d='M5 14a7 7 0 0 1 14 0'/>",
        "<path d='M21 12c-2.4 4 -5.4 6 -9 6c-3.6 0 -6.6 -2 -9 -6c2.4 -4 5.4 -6 9 -6c3.6 0 6.6 2 9 6'/>",
    };
    for (const char* shape : shapes) {
        const std::string svg = head + shape + "</svg>";
        double sum = 0, librsvg = 0;
        int count = 0;
        for (int size = 16; size <= 32; size += 2, ++count) {
            constexpr int kFactor = 8;
            const int large = size * kFactor;
            const std::vector<uint8_t> reference = RenderWithRsvg(svg, large);
            ASSERT_FALSE(reference.empty()) << shape;
            std::vector<double> exact((size_t)size * size, 0.0);
            for (int y = 0; y < large; ++y)
                for (int x = 0; x < large; ++x)
                    exact[(size_t)(y / kFactor) * size + x / kFactor] +=
                        reference[((size_t)y * large + x) * 4 + 3] / (double)(kFactor * kFactor);
            sum += DifferenceFromExact(RenderOurs(svg, size), exact);
            librsvg += DifferenceFromExact(RenderWithRsvg(svg, size), exact);
        }
        std::printf("  %s: mean difference from exact coverage at 16-32 px: ours %.4f, librsvg %.4f\n", shape,
                    sum / count, librsvg / count);
        EXPECT_LT(sum / count, 0.028) << shape;
    }
}

// Shapes whose edges pass one another in bulk between two sub-scanlines (a fan of diameters
// through one point: the order of its edges reverses at once) or start on the same one (a comb of
// teeth with tops on one line), under both fill rules: a wrong order of the edges after the
// crossing shows as holes or streaks.
TEST(SvgIcons, EdgesCrossingOrJoiningInBulkAgreeWithLibrsvg) {
    const double kPi = 3.14159265358979323846;
    std::string fan = "M";
    for (int i = 0; i < 48; ++i) {
        const double a = kPi * i / 48, dx = 11 * std::cos(a), dy = 11 * std::sin(a);
        // Diameter i, then along the circle to the next one's end on this side.
        const double sign = i % 2 ? -1 : 1;
        char step[96];
        std::snprintf(step, sizeof step, "%s%.4f %.4f L%.4f %.4f", i ? " L" : "", 12.13 + sign * dx,
                      11.87 + sign * dy, 12.13 - sign * dx, 11.87 - sign * dy);
        fan += step;
    }
    fan += " Z";
    std::string comb = "M0.5 22";
    for (int i = 0; i < 46; ++i) {
        char step[64];
        std::snprintf(step, sizeof step, " L%.2f 3.3 L%.2f %d", 0.5 + i * 0.5, 0.75 + i * 0.5, 10 + i % 11);
        comb += step;
    }
    comb += " L23.5 22 Z";
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>";
    for (const std::string& d : {fan, comb}) {
        for (const char* rule : {"nonzero", "evenodd"}) {
            const std::string svg = head + "<path fill-rule='" + rule + "' d='" + d + "'/></svg>";
            for (int size : {256, 1024}) {
                std::vector<uint8_t> reference = RenderWithRsvg(svg, size);
                ASSERT_FALSE(reference.empty());
                EXPECT_LT(CoverageDifference(RenderOurs(svg, size), reference), IconTolerance(size))
                    << (d == fan ? "fan" : "comb") << ", " << rule << " at " << size;
            }
        }
    }
}

// Dots and circles of a 24-unit icon at 12 to 32 pixels, where a 2-unit stroke is 1 to 2.7
// pixels wide: the same coverage as librsvg's, in total and pixel by pixel.
TEST(SvgIcons, SmallDotsAndCirclesAgreeWithLibrsvg) {
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>";
    const char* const shapes[] = {
        "<path d='M12 12h0M7 17h.01' stroke='#000' stroke-width='2' stroke-linecap='round'/>",
        "<path d='M9 5v0' stroke='#000' stroke-width='3' stroke-linecap='round'/>",
        "<circle cx='12' cy='12' r='2'/><circle cx='7' cy='8' r='1.5'/>",
        "<circle cx='12' cy='12' r='3' fill='none' stroke='#000' stroke-width='2'/>",
        "<path d='M6 12H18' stroke='#000' stroke-width='2' stroke-linecap='round'/>",
        "<path d='M3 3H6V6H9V9H12V12H15V15H18V18' fill='none' stroke='#000' stroke-width='2' "
        "stroke-linejoin='round'/>",
    };
    for (const char* shape : shapes) {
        const std::string svg = head + shape + "</svg>";
        for (int size = 12; size <= 32; size += 2) {
            std::vector<uint8_t> reference = RenderWithRsvg(svg, size);
            ASSERT_FALSE(reference.empty()) << shape;
            std::vector<uint8_t> ours = RenderOurs(svg, size);
            double oursSum = 0, referenceSum = 0;
            for (size_t i = 3; i < ours.size(); i += 4) {
                oursSum += ours[i];
                referenceSum += reference[i];
            }
            // librsvg draws the smallest dots as polygons of a few corners, a few per cent smaller
            // than ours; at 12 pixels a 2-unit stroke is one pixel wide, its sides on pixel middles.
            EXPECT_NEAR(oursSum / referenceSum, 1.0, 0.08) << shape << " at " << size << " px";
            EXPECT_LT(CoverageDifference(ours, reference), size <= 12 ? 0.13 : 0.08) << shape << " at " << size << " px";
        }
    }
}
