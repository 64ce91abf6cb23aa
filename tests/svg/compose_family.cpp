// Every large icon of the sample family with every overlay in every corner, with the overlay's
// mask kept as a clip path and with the icon cut geometrically under it:
// - SVG: each composed document passes `xmllint --noout`; rendered by rsvg-convert (all of them in
//   one contact sheet of <image> tiles) it matches the program's own raster rendering of the same
//   combination; inside the mask's hole both show the overlay alone, the icon's pixels are gone.
// - XAML: the canvas and drawing forms pass `xmllint --noout` and have the element structure of
//   their form.
#include "XamlTestTree.h"
#include "svg/IconComposition.h"
#include "svg/IconRender.h"
#include "svg/XamlComposition.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using svgtest::Child;

// Names the family folder both under the sample stock root (Combinations) and under the source
// tree's data/icons (the reference tiles in Svg).
const char* const kFamily = "Quill Basics";
// Six overlays times four corners give the 24 overlay and mask reference pairs that the Svg test
// appends after the composed tiles.
const char* const kOverlays[] = {"check", "cross", "minus", "plus", "star", "warning"};
constexpr int kSize = 64;      // pixels of a rendered tile: two pixels a nominal pixel
// Tile i sits at column i % 40 and row i / 40; tile 85, for example, is drawn at x 5 * 64 = 320, y
// 2 * 64 = 128.
constexpr int kColumns = 40;   // tiles a row of the contact sheet

struct Combination {
    wxString icon;  // file name
    std::string overlay;
    int corner = 0;
    // Corner is 1 to 4 as Combinations builds it; the overlay offset is fixed at 1 for every
    // combination.
    IconCompositionSettings Settings() const {
        IconCompositionSettings s;
        s.overlayPosition = corner;
        s.overlayOffset = 1;
        return s;
    }
    // Used only to label failure messages, as icon file name, "+", overlay and "." corner.
    std::string Name() const { return icon.utf8_string() + "+" + overlay + "." + std::to_string(corner); }
};

// Builds icons × overlays × corners, with corners innermost, so combination i gives tiles 2i and
// 2i + 1 in the Svg test.
std::vector<Combination> Combinations() {
    std::vector<wxString> icons;
    const fs::path folder = testsupport::SampleStockRoot() / kFamily / "Line" / "large";
    // With the error code, a missing folder yields an empty list instead of throwing, and SetUp's
    // count check then reports the family as not built.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Names ending in ".o.vmvi" also end in ".vmvi", so the second test is needed to leave
        // them out.
        if (name.ends_with(".vmvi") && !name.ends_with(".o.vmvi")) icons.push_back(wxString::FromUTF8(name));
    }
    // Directory order is unspecified; sorting makes the combination indices, and so the tile
    // positions, the same on every run.
    std::sort(icons.begin(), icons.end());
    std::vector<Combination> list;
    for (const wxString& icon : icons)
        for (const char* overlay : kOverlays)
            for (int corner = 1; corner <= 4; ++corner) list.push_back({icon, overlay, corner});
    return list;
}

class ComposeFamily : public ::testing::Test {
protected:
    void SetUp() override {
        gStockIconsRoot = wxString::FromUTF8(testsupport::SampleStockRoot().string());
        combinations_ = Combinations();
        // 27 icons × 6 overlays × 4 corners = 648; an ASSERT in SetUp stops the test body from
        // running with a partial family.
        ASSERT_EQ(combinations_.size(), 27u * 6 * 4) << "the sample family is not built";
    }

    // Form 0 gives the composed SVG, form 1 the XAML canvas and form 2 the XAML drawing. The
    // global cut flag is set on every call, so the order of calls does not matter; form 2 is also
    // given cut directly.
    wxString Compose(const Combination& c, bool cut, int form) {
        gApplyOverlaysWithoutMasks = cut;
        const IconCompositionSettings s = c.Settings();
        const wxString overlay = wxString::FromUTF8(c.overlay + ".vmvi");
        if (form == 0) return GetComposedIconSvg(c.icon, overlay, kFamily, "Line", true, s);
        const wxString iconPath = GetIconFilePath(c.icon, kFamily, "Line", true);
        const wxString overlayPath = GetOverlayFilePath(overlay, kFamily, c.corner, true);
        if (form == 1) return GetComposedIconXaml(c.icon, overlay, kFamily, "Line", true, s);
        return ComposeIconXamlDrawing(iconPath, overlayPath, s, cut);
    }

    // Writes the texts as files and checks them all with one xmllint run.
    void ExpectWellFormed(const std::vector<std::string>& texts, const std::string& suffix) {
        std::vector<std::string> argv = {"xmllint", "--noout"};
        for (size_t i = 0; i < texts.size(); ++i) {
            const fs::path file = dir_ / ("doc" + std::to_string(i) + suffix);
            // ASSERT inside a void helper returns only from the helper, leaving the caller's test
            // to go on.
            ASSERT_TRUE(testsupport::WriteFile(file, texts[i]));
            argv.push_back(file.string());
        }
        const testsupport::RunResult result = testsupport::Run(argv);
        // The output is cut to 2000 characters so that one broken batch does not flood the log.
        EXPECT_EQ(result.status, 0) << result.output.substr(0, 2000);
        // xmllint --noout prints nothing for a well-formed file, so any warning at all fails the
        // check.
        EXPECT_EQ(result.output, "");
    }

    std::vector<Combination> combinations_;
    testsupport::TempDir dir_;
};

// --- Raster comparison ----------------------------------------------------------------------

// A copy of an SVG text whose root is kSize pixels wide and high (the view is kept).
std::string AtTileSize(std::string text) {
    // The attributes are searched from the root element on, so a width in a prolog or comment
    // before it is not replaced. width="32" becomes width="64px" while the viewBox stays, scaling
    // the drawing by two.
    const size_t root = text.find("<svg");
    for (const char* attribute : {" width=\"", " height=\""}) {
        const size_t at = text.find(attribute, root);
        const size_t start = at + std::strlen(attribute), end = text.find('"', start);
        text.replace(start, end - start, std::to_string(kSize) + "px");
    }
    return text;
}

// Premultiplied RGBA of one pixel.
std::array<int, 4> Pixel(const wxImage& image, int x, int y) {
    // An image without alpha counts as fully opaque.
    const int a = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
    // Integer premultiplication: red 200 at alpha 128 gives 200 * 128 / 255 = 100. Fully
    // transparent pixels compare equal whatever their colour.
    return {image.GetRed(x, y) * a / 255, image.GetGreen(x, y) * a / 255, image.GetBlue(x, y) * a / 255, a};
}

// The largest difference over the four premultiplied channels, from 0 to 255.
int Difference(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by) {
    const auto p = Pixel(a, ax, ay), q = Pixel(b, bx, by);
    int d = 0;
    for (int i = 0; i < 4; ++i) d = std::max(d, std::abs(p[i] - q[i]));
    return d;
}

// Renders every text as one tile of a contact sheet with a single rsvg-convert run.
wxImage RenderSheet(const fs::path& dir, const std::vector<std::string>& svgs) {
    // Rounds up: 648 × 2 composed tiles plus 48 reference tiles make 1344, so 1344 / 40 needs 34
    // rows.
    const int rows = static_cast<int>((svgs.size() + kColumns - 1) / kColumns);
    std::string sheet = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                        std::to_string(kColumns * kSize) + "\" height=\"" + std::to_string(rows * kSize) + "\">";
    for (size_t i = 0; i < svgs.size(); ++i) {
        const std::string name = "tile" + std::to_string(i) + ".svg";
        // Each tile is its own file, referenced by a relative href from sheet.svg in the same
        // directory. A write failure returns an invalid image, which the caller's IsOk assertion
        // reports.
        if (!testsupport::WriteFile(dir / name, AtTileSize(svgs[i]))) return wxImage();
        sheet += "<image x=\"" + std::to_string(i % kColumns * kSize) + "\" y=\"" + std::to_string(i / kColumns * kSize) +
                 "\" width=\"" + std::to_string(kSize) + "\" height=\"" + std::to_string(kSize) +
                 "\" xlink:href=\"" + name + "\"/>";
    }
    sheet += "</svg>";
    if (!testsupport::WriteFile(dir / "sheet.svg", sheet)) return wxImage();
    const testsupport::RunResult r =
        testsupport::Run({"rsvg-convert", (dir / "sheet.svg").string(), "-o", (dir / "sheet.png").string()});
    // A non-fatal failure: the PNG is still loaded, and if rsvg-convert wrote none, the returned
    // image is not OK.
    if (r.status != 0) ADD_FAILURE() << r.output;
    return wxImage(wxString::FromUTF8((dir / "sheet.png").string()), wxBITMAP_TYPE_PNG);
}

TEST_F(ComposeFamily, Svg) {
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    QUILLORA_REQUIRE_PROGRAM("rsvg-convert");
    const fs::path overlays = testsupport::SourceDir() / "data" / "icons" / kFamily / "Overlays" / "large";

    // Tiles: per combination the clip-path and the cut composition, then per overlay corner the
    // overlay alone and its mask (from the family's sources).
    std::vector<std::string> svgs;
    // The clip-path composition goes to tile 2i and the cut one to 2i + 1.
    for (const Combination& c : combinations_) {
        for (bool cut : {false, true}) {
            const wxString text = Compose(c, cut, 0);
            ASSERT_FALSE(text.empty()) << c.Name();
            svgs.push_back(text.utf8_string());
        }
    }
    // Only the composed documents are checked here, before the family's own overlay files are
    // appended.
    ExpectWellFormed(svgs, ".svg");
    std::map<std::string, size_t> references;  // "plus.1" -> tile of the overlay; the mask follows
    for (const char* overlay : kOverlays) {
        for (int corner = 1; corner <= 4; ++corner) {
            const std::string name = std::string(overlay) + "." + std::to_string(corner);
            // The overlay's tile index; its mask is appended next, at index + 1.
            references[name] = svgs.size();
            svgs.push_back(testsupport::ReadFile(overlays / (name + ".svg")));
            svgs.push_back(testsupport::ReadFile(overlays / (name + ".mask.svg")));
        }
    }
    const wxImage sheet = RenderSheet(dir_.path(), svgs);
    ASSERT_TRUE(sheet.IsOk());
    auto tileX = [](size_t tile) { return static_cast<int>(tile % kColumns) * kSize; };
    auto tileY = [](size_t tile) { return static_cast<int>(tile / kColumns) * kSize; };

    double worstMean = 0;
    int worstFar = 0;
    size_t hidden = 0;  // hole pixels in which the icon alone would be visible
    for (size_t i = 0; i < combinations_.size(); ++i) {
        const Combination& c = combinations_[i];
        const IconCompositionSettings s = c.Settings();
        const wxString iconPath = GetIconFilePath(c.icon, kFamily, "Line", true);
        const wxString overlayPath = GetOverlayFilePath(wxString::FromUTF8(c.overlay + ".vmvi"), kFamily, c.corner, true);
        // The program's raster of the same combination at tile size is the reference for both SVG
        // tiles.
        const wxImage raster = RenderIconImage(iconPath, overlayPath, kSize, s);
        ASSERT_TRUE(raster.IsOk()) << c.Name();
        IconCompositionSettings alone;
        // The icon with no overlay and default settings, used to count the icon pixels the mask's
        // hole removes.
        const wxImage icon = RenderIconImage(iconPath, wxString(), kSize, alone);
        // Every combination's overlay and corner come from the same lists as the keys, so the
        // lookup finds an existing entry.
        const size_t reference = references[c.overlay + "." + std::to_string(c.corner)];

        for (int cut = 0; cut < 2; ++cut) {
            const size_t tile = 2 * i + cut;
            long sum = 0;
            int far = 0;
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const int d = Difference(sheet, tileX(tile) + x, tileY(tile) + y, raster, x, y);
                    sum += d;
                    // Counts pixels differing by more than 96 of 255, which catches local errors
                    // that a small mean would hide.
                    far += d > 96;
                }
            }
            // Mean over 64 × 64 = 4096 pixels; the limit of 4.0 below means a summed difference
            // under 16384.
            const double mean = static_cast<double>(sum) / (kSize * kSize);
            worstMean = std::max(worstMean, mean);
            worstFar = std::max(worstFar, far);
            EXPECT_LT(mean, 4.0) << c.Name() << (cut ? " cut" : " clip path");
            EXPECT_LT(far, 40) << c.Name() << (cut ? " cut" : " clip path");

            // Inside the mask's hole (away from its anti-aliased edge) only the overlay shows.
            int shown = 0, rasterShown = 0;
            // The outer ring is skipped so that the 3×3 neighbourhood read below stays inside the
            // tile.
            for (int y = 1; y + 1 < kSize; ++y) {
                for (int x = 1; x + 1 < kSize; ++x) {
                    bool hole = true;
                    // A pixel counts as hole only if all nine mask pixels around it are fully
                    // transparent, which leaves out the mask's anti-aliased edge.
                    for (int v = -1; v <= 1 && hole; ++v)
                        for (int u = -1; u <= 1 && hole; ++u)
                            hole = sheet.GetAlpha(tileX(reference + 1) + x + u, tileY(reference + 1) + y + v) == 0;
                    if (!hole) continue;
                    const int ox = tileX(reference) + x, oy = tileY(reference) + y;
                    // Any difference above 8 from the overlay alone counts as an icon pixel
                    // showing in the hole.
                    shown += Difference(sheet, tileX(tile) + x, tileY(tile) + y, sheet, ox, oy) > 8;
                    // The raster and the hidden count do not depend on cut, so they are taken once
                    // per combination.
                    if (cut == 0) {
                        hidden += icon.GetAlpha(x, y) > 0;
                        rasterShown += Difference(raster, x, y, sheet, ox, oy) > 24;
                    }
                }
            }
            EXPECT_EQ(shown, 0) << c.Name() << (cut ? " cut" : " clip path") << ": icon pixels in the mask's hole";
            EXPECT_EQ(rasterShown, 0) << c.Name() << " raster: icon pixels in the mask's hole";
        }
    }
    // Totalled over all 648 combinations; a low count would mean the hole checks above tested
    // almost nothing.
    EXPECT_GT(hidden, 10000u);  // the masks do hide parts of the icons
    std::printf("rsvg-convert against the raster rendering: worst mean difference %.2f, worst count of pixels "
                "differing by more than 96: %d; icon pixels hidden by masks: %zu\n",
                worstMean, worstFar, hidden);
}

// --- XAML structure -----------------------------------------------------------------------------

TEST_F(ComposeFamily, XamlCanvas) {
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    std::vector<std::string> texts;
    for (const Combination& c : combinations_) {
        for (bool cut : {false, true}) {
            const std::string text = Compose(c, cut, 1).utf8_string();
            texts.push_back(text);
            wxXmlDocument doc;
            ASSERT_TRUE(svgtest::Parse(doc, text)) << c.Name();
            const wxXmlNode* viewbox = doc.GetRoot();
            ASSERT_EQ(viewbox->GetName(), "Viewbox");
            const wxXmlNode* canvas = Child(viewbox, 0);
            // The outer canvas is the 32-unit square at the origin, clipped to its own bounds.
            ASSERT_EQ(svgtest::Attributes(canvas), "Width=32 Height=32 Canvas.Left=0 Canvas.Top=0 Clip=M0,0H32V32H0Z")
                << c.Name();
            const wxXmlNode* icon = Child(canvas, 0);
            const wxXmlNode* overlay = Child(canvas, 1);
            ASSERT_TRUE(icon && overlay && !Child(canvas, 2)) << c.Name();
            // Only the clip-path form clips the icon; the cut form carries the already cut
            // geometry.
            EXPECT_EQ(icon->HasAttribute("Clip"), !cut) << c.Name();
            if (!cut) {
                EXPECT_TRUE(icon->GetAttribute("Clip").StartsWith("M0,0H32V32H0Z")) << c.Name();
                const wxXmlNode* inner = Child(icon, 0);
                ASSERT_EQ(inner->GetName(), "Canvas");
                // The transform sits three levels under the inner canvas; the assertion also
                // catches null links in the chain.
                const wxXmlNode* translate = Child(Child(Child(inner, 0), 0), 0);
                ASSERT_TRUE(translate && translate->GetName() == "TranslateTransform") << c.Name();
                EXPECT_EQ(Child(inner, 1) != nullptr, true) << c.Name();
            } else {
                // In the cut form the icon is a flat list of Path elements, and the next line
                // requires at least one of them.
                for (int k = 0; Child(icon, k); ++k) EXPECT_EQ(Child(icon, k)->GetName(), "Path") << c.Name();
                EXPECT_TRUE(Child(icon, 0)) << c.Name();
            }
            EXPECT_TRUE(Child(overlay, 0)) << c.Name();
        }
    }
    ExpectWellFormed(texts, ".xaml");
}

TEST_F(ComposeFamily, XamlDrawing) {
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    std::vector<std::string> texts;
    for (const Combination& c : combinations_) {
        for (bool cut : {false, true}) {
            const std::string text = Compose(c, cut, 2).utf8_string();
            texts.push_back(text);
            wxXmlDocument doc;
            ASSERT_TRUE(svgtest::Parse(doc, text)) << c.Name();
            ASSERT_EQ(doc.GetRoot()->GetName(), "DrawingImage");
            const wxXmlNode* outer = Child(Child(doc.GetRoot(), 0), 0);
            ASSERT_EQ(outer->GetName(), "DrawingGroup");
            // The first group is a transparent 32 by 32 rectangle, which fixes the drawing's
            // bounds.
            EXPECT_EQ(svgtest::Tree(Child(outer, 0)),
                      "DrawingGroup(GeometryDrawing{Brush=#00FFFFFF}(GeometryDrawing.Geometry(GeometryGroup("
                      "RectangleGeometry{Rect=0,0,32,32}))))");
            const wxXmlNode* icon = Child(outer, 1);
            const wxXmlNode* overlay = Child(outer, 2);
            ASSERT_TRUE(icon && overlay && !Child(outer, 3)) << c.Name();
            const wxXmlNode* first = Child(icon, 0);
            // The clip-path form starts with the ClipGeometry element and puts the icon group
            // second; in the cut form the group comes first.
            EXPECT_EQ(first->GetName() == "DrawingGroup.ClipGeometry", !cut) << c.Name();
            const wxXmlNode* inner = cut ? first : Child(icon, 1);
            ASSERT_TRUE(inner && inner->GetName() == "DrawingGroup") << c.Name();
            // Only the clipped icon group carries a transform.
            EXPECT_EQ(Child(inner, 0)->GetName() == "DrawingGroup.Transform", !cut) << c.Name();
            EXPECT_TRUE(Child(overlay, 0)) << c.Name();
        }
    }
    ExpectWellFormed(texts, ".xaml");
}

}  // namespace
