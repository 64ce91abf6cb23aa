// Icons of one's own on canvases other than the stock 32-unit grid, with and without an overlay,
// through every vector output: each file, drawn by an outside reader (rsvg-convert for SVG and
// for XAML written as SVG, Ghostscript for PS and EPS, pdftoppm for PDF, fontTools for the font's
// glyph), covers what the composed PNG of the same size covers. And a font of a collection that
// mixes an own item with sample items (which have small icons) has every glyph, drawn to its em,
// whichever item comes first; a glyph that would be empty is named among the failures. The forms
// design tools write and a font of a 2,048-unit canvas are drawn and compared the same way.
#include "ExternalFixtures.h"
#include "GenerationFixtures.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/IconFontStep.h"
#include "svg/IconRender.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

wxString W(const fs::path& path) { return wxString::FromUTF8(path.string()); }

constexpr int kSize = 96;  // a whole multiple of the 16, 24 and 32-unit canvases, below the large ones

/// A square frame with a square hole on a canvas of `units` whose corner is at (origin, origin),
/// drawn with the canvas's numbers so that an overlay in any corner lies over it; with
/// `viewBoxOnly` the root states no size.
std::string FrameIcon(int units, bool viewBoxOnly, int origin = 0) {
    const auto at = [units, origin](double f) { return std::to_string(origin + f * units); };
    const std::string size =
        viewBoxOnly ? "" : " width=\"" + std::to_string(units) + "\" height=\"" + std::to_string(units) + "\"";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"" + size + " viewBox=\"" + std::to_string(origin) + " " +
           std::to_string(origin) + " " + std::to_string(units) + " " + std::to_string(units) +
           "\"><path fill-rule=\"evenodd\" d=\"M" + at(0.0625) + " " + at(0.0625) + "H" + at(0.9375) + "V" +
           at(0.9375) + "H" + at(0.0625) + "Z M" + at(0.375) + " " + at(0.375) + "H" + at(0.625) + "V" + at(0.625) +
           "H" + at(0.375) + "Z\"/></svg>";
}

/// Black icon and black overlay: the colours every output (the font's glyph too) can show alike.
IconCompositionSettings BlackSettings(int corner) {
    IconCompositionSettings settings;
    settings.overlayPosition = corner;
    settings.colorize = true;
    settings.colorizeColor = wxColour(0, 0, 0);
    settings.colorizeOverlay = true;
    settings.overlayColor = wxColour(0, 0, 0);
    settings.colorizeMode = 0;
    return settings;
}

/// The icon's and overlay's own colours.
IconCompositionSettings OwnColourSettings(int corner) {
    IconCompositionSettings settings;
    settings.overlayPosition = corner;
    return settings;
}

wxString StarOverlay(bool large = true) {
    return fixtures::SampleFamily() + (large ? "/Overlays/large/star.vmvi" : "/Overlays/small/star.vmvi");
}

/// "<difference> <output>" lines of output_coverage.py, by output.
std::map<std::string, double> Differences(const std::vector<std::string>& rows) {
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/generation/output_coverage.py").string(),
                                     std::to_string(kSize)};
    argv.insert(argv.end(), rows.begin(), rows.end());
    const testsupport::RunResult result = testsupport::Run(argv);
    EXPECT_EQ(result.status, 0) << result.output;
    std::map<std::string, double> differences;
    std::istringstream lines(result.output);
    double difference = 0;
    for (std::string output; lines >> difference >> output;) differences[output] = difference;
    return differences;
}

/// The contour count of every glyph of the font from the first code point on, in order; -1 for a
/// code point without glyph. With `outside`, every glyph whose box leaves its advance or the em (a
/// glyph spilling into its neighbours), or whose left side bearing is not its box's left edge
/// (readers move such a glyph by the difference), is described there.
std::vector<int> ContourCounts(const fs::path& font, size_t count, std::string* outside = nullptr) {
    const char* script = R"PY(
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.boundsPen import BoundsPen
font = TTFont(sys.argv[1])
cmap = font.getBestCmap()
glyphs = font.getGlyphSet()
em, ascent, descent = font["head"].unitsPerEm, font["OS/2"].sTypoAscender, font["OS/2"].sTypoDescender
for code in range(0xE000, 0xE000 + int(sys.argv[2])):
    name = cmap.get(code)
    if name is None:
        print(-1, "none")
        continue
    pen = RecordingPen()
    glyphs[name].draw(pen)
    bounds = BoundsPen(glyphs)
    glyphs[name].draw(bounds)
    advance = font["hmtx"][name][0]
    slack = em / 50
    box = bounds.bounds
    inside = box is None or (box[0] >= -slack and box[2] <= advance + slack and box[1] >= descent - slack and box[3] <= ascent + slack)
    glyf = font["glyf"][name]
    placed = not hasattr(glyf, "xMin") or glyf.xMin == font["hmtx"][name][1]
    print(sum(1 for op, _ in pen.value if op == "closePath"), "in" if inside and placed else "out:%s/advance:%d/em:%d/lsb:%d" % (str(box).replace(" ", ""), advance, em, font["hmtx"][name][1]))
)PY";
    const testsupport::RunResult result =
        testsupport::Run({"/usr/bin/python3", "-c", script, font.string(), std::to_string(count)});
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<int> counts;
    std::istringstream lines(result.output);
    int contours = 0;
    for (std::string where; lines >> contours >> where;) {
        counts.push_back(contours);
        if (outside && where != "in") *outside += " glyph " + std::to_string(counts.size() - 1) + " " + where;
    }
    return counts;
}

/// The resource dictionary of the large icons written below the folder (empty when none is).
fs::path Dictionary(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == "icons.large.resource.dictionary.xaml") return entry.path();
    return {};
}

class OwnCanvasOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"rsvg-convert", "gs", "pdftoppm"}) QUILLORA_REQUIRE_PROGRAM(tool);
        QUILLORA_SKIP_OR_FAIL_UNLESS(FindInkscape(gInkscapeExePathname), "Inkscape is not installed");
        gFontForgeExePathname = FindFontForge();
        gFontForgeAvailable = !gFontForgeExePathname.empty();
        QUILLORA_SKIP_OR_FAIL_UNLESS(gFontForgeAvailable, "FontForge is not installed");
        fixtures::EnsureImageHandlers();
        fixtures::ResetOptions();
        gFontName = "Icons";
        gFontCharStartIndex = "xE000";
        gCreateCss = false;
        gUserDataFolder = W(dir / "data/");
    }
    void TearDown() override { fixtures::ResetOptions(); }

    GenerationOutcome Run(GenerationItemList& list, const fs::path& out, GenerationReport& report) {
        FormatStepSet steps = MakeStandardFormatSteps();
        AddExternalProgramSteps(steps, false);
        HeadlessGenerationObserver observer;
        return RunFormatSteps(list, W(out), observer, true, steps, &report);
    }

    testsupport::TempDir dir;
};

}  // namespace

// Canvases of 16, 24, 32, 960 and 2048 units and one stating only its viewBox, each without
// overlay and with the star in every corner, and drawings with values the picture resolves, in
// one run of every vector format. PostScript and EPS sit on their page as the PDF does.
TEST_F(OwnCanvasOutputs, EveryVectorOutputCoversWhatTheComposedPngCovers) {
    const struct {
        const char* name;
        int units;
        bool viewBoxOnly;
        int origin;
    } canvases[] = {{"c16", 16, false, 0},    {"c24", 24, false, 0},   {"c32", 32, false, 0},
                    {"c960", 960, false, 0},  {"c2048", 2048, false, 0}, {"vb24", 24, true, 0},
                    {"at10", 24, false, 10}};  // a canvas whose corner is not at the origin
    for (int corner = 1; corner <= 4; ++corner)
        ASSERT_TRUE(fs::exists(fixtures::SampleFamily().utf8_string() + "/Overlays/large/star." + std::to_string(corner) +
                               ".vmvi"));
    GenerationItemList list;
    std::vector<std::pair<wxString, wxString>> sources;  // icon, overlay of each item
    // Drawings whose values the picture resolves: radii taken by their absolute value, gradient
    // stops whose offsets carry a unit (a length against 1: 0.005in is 0.48), an overlay painted
    // by gradients in its user space; black and white, so that coverage tells the stops apart.
    // Only the black ones have a glyph to compare.
    const struct {
        const char* name;
        const char* svg;
        const char* overlay;  // an own overlay drawn over the 32-unit frame, or none
        int corner;
        bool glyph;
    } drawings[] = {
        {"negative-radii",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><circle cx="6" cy="6" r="-4"/>)svg"
         R"svg(<ellipse cx="17" cy="7" rx="-4" ry="-3"/><rect x="3" y="13" width="18" height="8" rx="-3"/></svg>)svg",
         nullptr, 0, true},
        {"unit-offsets",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><defs>)svg"
         R"svg(<linearGradient id="box" x2="1" y2="0"><stop offset="0.005in" stop-color="#000"/>)svg"
         R"svg(<stop offset="0.005in" stop-color="#fff"/></linearGradient>)svg"
         R"svg(<linearGradient id="user" gradientUnits="userSpaceOnUse" x1="2" y1="0" x2="22" y2="0">)svg"
         R"svg(<stop offset="0.45pt" stop-color="#000"/><stop offset="0.45pt" stop-color="#fff"/></linearGradient></defs>)svg"
         R"svg(<rect x="2" y="2" width="20" height="9" fill="url(#box)"/><rect x="2" y="13" width="20" height="9" fill="url(#user)"/></svg>)svg",
         nullptr, 0, false},
        {"user-space-overlay", nullptr,
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><defs>)svg"
         R"svg(<linearGradient id="across" gradientUnits="userSpaceOnUse" x1="12" y1="0" x2="32" y2="0">)svg"
         R"svg(<stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient>)svg"
         R"svg(<radialGradient id="round" gradientUnits="userSpaceOnUse" cx="6" cy="26" r="5">)svg"
         R"svg(<stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/></radialGradient></defs>)svg"
         R"svg(<rect x="12" y="12" width="20" height="20" fill="url(#across)"/><circle cx="6" cy="26" r="5" fill="url(#round)"/></svg>)svg",
         4, false},
    };
    std::vector<bool> glyphs;  // per item: its glyph is compared
    for (const auto& drawing : drawings) {
        const fs::path icon = dir / "own" / (std::string(drawing.name) + ".svg");
        const fs::path overlay = dir / "own" / (std::string(drawing.name) + "-overlay.svg");
        fs::create_directories(icon.parent_path());
        ASSERT_TRUE(testsupport::WriteFile(icon, drawing.svg ? drawing.svg : FrameIcon(32, false)));
        if (drawing.overlay) ASSERT_TRUE(testsupport::WriteFile(overlay, drawing.overlay));
        const wxString overlayPath = drawing.overlay ? W(overlay) : wxString();
        list.push_back(std::make_unique<GenerationItem>(drawing.name, W(icon), overlayPath, "", "",
                                                        OwnColourSettings(drawing.corner)));
        sources.emplace_back(W(icon), overlayPath);
        glyphs.push_back(drawing.glyph);
    }
    for (const auto& canvas : canvases) {
        const fs::path icon = dir / "own" / (std::string(canvas.name) + ".svg");
        fs::create_directories(icon.parent_path());
        ASSERT_TRUE(testsupport::WriteFile(icon, FrameIcon(canvas.units, canvas.viewBoxOnly, canvas.origin)));
        for (int corner = 0; corner <= 4; ++corner) {
            const wxString overlay = corner == 0 ? wxString() : StarOverlay();
            list.push_back(std::make_unique<GenerationItem>(wxString::Format("%s-%d", canvas.name, corner), W(icon),
                                                            overlay, "", "", BlackSettings(corner)));
            sources.emplace_back(W(icon), overlay);
            glyphs.push_back(true);
        }
    }
    gVectorSvgIcons = gVectorXamlIcons = gVectorPsIcons = gVectorEpsIcons = gVectorPdfIcons = gVectorFontIcons = true;
    const fs::path out = dir / "out";
    GenerationReport report;
    ASSERT_EQ(Run(list, out, report), GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();

    std::vector<std::string> rows;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = list[i]->name.utf8_string();
        const wxImage composed = RenderIconImage(sources[i].first, sources[i].second, kSize, list[i]->settings);
        ASSERT_TRUE(composed.IsOk()) << name;
        const fs::path reference = dir / ("ref-" + name + ".png");
        ASSERT_TRUE(composed.SaveFile(W(reference), wxBITMAP_TYPE_PNG));
        for (const char* kind : {"svg", "xaml", "ps", "eps", "pdf"})
            rows.insert(rows.end(), {kind, (out / kind / (name + "." + kind)).string(), reference.string()});
        if (glyphs[i])
            rows.insert(rows.end(), {"glyph:" + (out / "font/Icons.ttf").string() + ":" + std::to_string(0xE000 + i),
                                     "glyph-" + name, reference.string()});
    }
    const std::map<std::string, double> differences = Differences(rows);
    ASSERT_EQ(differences.size(), rows.size() / 3);
    for (size_t n = 0; n < rows.size(); n += 3) {
        std::printf("%.4f %s %s\n", differences.at(rows[n + 1]), rows[n].substr(0, 5).c_str(),
                    fs::path(rows[n + 1]).filename().string().c_str());
        EXPECT_LT(differences.at(rows[n + 1]), 0.06) << rows[n] << " " << rows[n + 1];
    }
}

// Sample items (small icons in "small" folders) beside an own 24-unit item with the star, in
// both orders: every glyph of the large and the small font has its outline inside its advance and
// the em; an own icon that draws nothing is named as a failure, never a blank glyph.
TEST_F(OwnCanvasOutputs, MixedCollectionFontHasEveryGlyphInBothOrders) {
    const fs::path own = dir / "own/bell.svg", blank = dir / "own/blank.svg";
    fs::create_directories(own.parent_path());
    ASSERT_TRUE(testsupport::WriteFile(own, FrameIcon(24, false)));
    ASSERT_TRUE(testsupport::WriteFile(blank, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"/>)"));
    gVectorFontIcons = true;
    for (const bool ownFirst : {true, false}) {
        SCOPED_TRACE(ownFirst ? "own item first" : "sample items first");
        GenerationItemList list = fixtures::SampleItems(6, true);
        auto ownItem = std::make_unique<GenerationItem>("bell-star", W(own), StarOverlay(), "", "", BlackSettings(2));
        list.insert(ownFirst ? list.begin() : list.end(), std::move(ownItem));
        const fs::path out = dir / (ownFirst ? "own-first" : "sample-first");
        GenerationReport report;
        ASSERT_EQ(Run(list, out, report), GenerationOutcome::Completed);
        EXPECT_TRUE(report.failures.empty()) << report.failures.front();
        // The sample items' small icons give the font a large and a small form, not one font.
        EXPECT_FALSE(fs::exists(out / "font/Icons.ttf"));
        for (const char* size : {"", "large", "small"}) {
            const fs::path font = out / "font" / size / "Icons.ttf";
            if (!fs::exists(font)) {
                if (*size) ADD_FAILURE() << "no " << size << " font";
                continue;
            }
            std::string outside;
            const std::vector<int> counts = ContourCounts(font, list.size(), &outside);
            std::string listing;
            for (size_t i = 0; i < counts.size(); ++i)
                listing += " " + list[i]->name.utf8_string() + ":" + std::to_string(counts[i]);
            std::printf("%s, font/%s, contours:%s\n", ownFirst ? "own first" : "sample first", size, listing.c_str());
            ASSERT_EQ(counts.size(), list.size()) << size;
            for (size_t i = 0; i < counts.size(); ++i) EXPECT_GT(counts[i], 0) << size << listing;
            EXPECT_TRUE(outside.empty()) << size << outside;
        }
    }

    GenerationItemList list = fixtures::SampleItems(2, true);
    list.push_back(std::make_unique<GenerationItem>("blank", W(blank), "", "", "", BlackSettings(0)));
    GenerationReport report;
    Run(list, dir / "blank", report);
    ASSERT_FALSE(report.failures.empty());
    bool named = false;
    for (const wxString& failure : report.failures) named = named || failure.Contains("\"blank\"");
    EXPECT_TRUE(named) << report.failures.front();
}

// The forms design tools write (paint on the root or a group, shapes in a clip-path group, shapes
// beyond the canvas, opacities on groups, hidden layers, dashes, strokes under a scaled group, a
// moved clip-path group, sharp miter joins), without overlay and with the
// star, through every vector format (XAML as a canvas and as a drawing) and the font; the font's
// glyphs stay inside their advance. And a font whose first item has a 2,048-unit canvas: its em
// would be ten times that, beyond what FontForge takes, yet it is made and its glyphs cover their
// PNGs.
TEST_F(OwnCanvasOutputs, DesignToolFormsAndLargeCanvasFontsCoverWhatThePngCovers) {
    // Each drawing without overlay and with the star; a glyph, which has no opacity, is compared
    // where it can show the picture.
    const struct {
        const char* name;
        std::vector<int> corners;
        bool glyph;
        bool ownColours = false;  // drawn in its own colours (its glyph, black, is not compared)
    } drawings[] = {{"bell-stroked-in-clip-group", {0, 2}, true},
                    {"gear-filled-in-clip-group", {0, 2}, true},
                    {"group-stroke-own-fill", {0, 2}, true},
                    {"group-stroke", {0, 2}, true},
                    {"root-stroke", {0, 2}, true},
                    {"shapes-beyond-canvas", {0, 2}, true},
                    {"shapes-beyond-canvas-clipped", {0, 2}, true},
                    {"group-opacity", {0, 2}, false},  // opacity, fill and stroke opacity on groups
                    {"hidden-layer", {0, 2}, true},    // display="none" on a group and in a style
                    {"dashes", {0, 2}, true},
                    {"stroke-scaled-group", {0, 2}, true},   // stroke widths under a scaled group
                    {"clip-group-transform", {0, 2}, true},  // a clip-path group moved by a transform
                    {"sharp-miter", {0, 2}, true},           // joins beyond the miter limit
                    // Canvases stated by a size alone: the canvas is the stated width.
                    {"no-viewbox-16", {0, 2}, true},
                    {"no-viewbox-24", {0, 2}, true},
                    {"no-viewbox-48px", {0, 2}, true},  // in px, a shape beyond the canvas
                    // Values the picture resolves (without overlay: the canvas is the stock one):
                    // negative rectangle sizes, percentages of the viewBox (its diagonal for radius
                    // and stroke width), em lengths, "auto" radii.
                    {"negative-size", {0}, true},
                    {"negative-height", {0}, true},
                    {"percent-radius", {0}, true},
                    {"percent-rect", {0}, true},
                    {"percent-stroke-width", {0}, true},
                    {"em-lengths", {0}, true},
                    {"rx-auto", {0}, true},
                    {"gradient-user-space-percent", {0}, false, true},
                    {"fill-transparent", {0}, false, true},
                    // Elements the picture reads through: a symbol's content drawn where it
                    // stands, a nested svg element's canvas taken as the root's.
                    {"symbol-use", {0}, true},
                    {"nested-svg", {0, 2}, true}};
    const fs::path fixtures = testsupport::SourceDir() / "tests/generation/design-tool-svgs";
    const fs::path large = dir / "own/c2048.svg";
    fs::create_directories(large.parent_path());
    ASSERT_TRUE(testsupport::WriteFile(large, FrameIcon(2048, false)));
    struct Batch {
        const char* folder;
        std::vector<const char*> kinds;
        bool font;
        bool drawingForm;  // XAML as a drawing, not as a canvas
        GenerationItemList list;
        std::vector<std::pair<wxString, wxString>> sources;  // icon, overlay of each item
        std::vector<bool> glyphs;                            // per item: its glyph is compared
    } batches[3] = {{"drawn", {"svg", "xaml", "ps", "eps", "pdf"}, true, false, {}, {}, {}},
                    {"drawing-form", {"xaml"}, false, true, {}, {}, {}},
                    {"large-font", {}, true, false, {}, {}, {}}};
    const auto add = [](Batch& run, const std::string& name, const fs::path& icon, int corner, bool glyph = true,
                        bool ownColours = false) {
        const wxString overlay = corner == 0 ? wxString() : StarOverlay();
        run.list.push_back(std::make_unique<GenerationItem>(
            name, W(icon), overlay, "", "", ownColours ? OwnColourSettings(corner) : BlackSettings(corner)));
        run.sources.emplace_back(W(icon), overlay);
        run.glyphs.push_back(glyph);
    };
    for (Batch* run : {&batches[0], &batches[1]})
        for (const auto& drawing : drawings)
            for (const int corner : drawing.corners)
                add(*run, std::string(drawing.name) + "-" + std::to_string(corner),
                    fixtures / (std::string(drawing.name) + ".svg"), corner, drawing.glyph, drawing.ownColours);
    add(batches[2], "c2048-0", large, 0);
    add(batches[2], "c2048-3", large, 3);
    add(batches[2], "bell-0", fixtures / "bell-stroked-in-clip-group.svg", 0);

    for (Batch& run : batches) {
        SCOPED_TRACE(run.folder);
        const auto wanted = [&run](const char* kind) {
            return std::any_of(run.kinds.begin(), run.kinds.end(), [kind](const char* k) { return !strcmp(k, kind); });
        };
        gVectorSvgIcons = wanted("svg");
        gVectorXamlIcons = wanted("xaml");
        gVectorXamlDictionary = gVectorXamlGeometry = run.drawingForm;  // drawings are written in a dictionary
        gVectorPsIcons = wanted("ps");
        gVectorEpsIcons = wanted("eps");
        gVectorPdfIcons = wanted("pdf");
        gVectorFontIcons = run.font;
        const fs::path out = dir / run.folder;
        GenerationReport report;
        ASSERT_EQ(Run(run.list, out, report), GenerationOutcome::Completed);
        EXPECT_TRUE(report.failures.empty()) << report.failures.front();
        const fs::path font = out / "font/Icons.ttf";
        ASSERT_EQ(fs::exists(font), run.font);
        if (run.font) {
            std::string outside;
            ContourCounts(font, run.list.size(), &outside);
            EXPECT_TRUE(outside.empty()) << outside;
        }

        std::vector<std::string> rows;
        for (size_t i = 0; i < run.list.size(); ++i) {
            const std::string name = run.list[i]->name.utf8_string();
            const wxImage composed =
                RenderIconImage(run.sources[i].first, run.sources[i].second, kSize, run.list[i]->settings);
            ASSERT_TRUE(composed.IsOk()) << name;
            const fs::path reference = dir / (std::string(run.folder) + "-ref-" + name + ".png");
            ASSERT_TRUE(composed.SaveFile(W(reference), wxBITMAP_TYPE_PNG));
            for (const char* kind : run.kinds)
                rows.insert(rows.end(), {kind,
                                         run.drawingForm ? Dictionary(out).string() + "#" + name
                                                         : (out / kind / (name + "." + kind)).string(),
                                         reference.string()});
            if (run.font && run.glyphs[i])
                rows.insert(rows.end(), {"glyph:" + font.string() + ":" + std::to_string(0xE000 + i),
                                         std::string(run.folder) + "-glyph-" + name, reference.string()});
        }
        const std::map<std::string, double> differences = Differences(rows);
        ASSERT_EQ(differences.size(), rows.size() / 3);
        // The gear's canvas is 16 units in a font of a 24-unit first item: its glyph is outlined on
        // the font's 240-unit grid as the others are, and holds to the same tolerance.
        for (size_t n = 0; n < rows.size(); n += 3) {
            std::printf("%.4f %s/%s\n", differences.at(rows[n + 1]), run.folder,
                        fs::path(rows[n + 1]).filename().string().c_str());
            EXPECT_LT(differences.at(rows[n + 1]), 0.06) << rows[n] << " " << rows[n + 1];
        }
    }
}

// Icons that draw nothing (an empty one, ones drawn only through "use", which the picture does not
// draw, a radius in em without a font size) beside icons that draw, in every vector format, the
// font and PNG: each is named once among the failures, no file of it is written or counted, and
// the others are written whole, the font's glyphs following one another without a blank.
TEST_F(OwnCanvasOutputs, IconsThatDrawNothingAreNamedOnceAndNotWritten) {
    const fs::path forms = testsupport::SourceDir() / "tests/generation/design-tool-svgs";
    const fs::path blank = dir / "own/blank.svg";
    fs::create_directories(blank.parent_path());
    ASSERT_TRUE(testsupport::WriteFile(blank, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"/>)"));
    const std::vector<std::pair<std::string, fs::path>> empty = {{"blank", blank},
                                                                 {"use-href", forms / "use-href.svg"},
                                                                 {"use-xlink", forms / "use-xlink.svg"},
                                                                 {"em-radius", forms / "em-radius.svg"}};
    GenerationItemList list;
    const std::vector<std::string> drawn = {"percent-rect", "symbol-use", "nested-svg"};
    for (size_t i = 0; i < std::max(drawn.size(), empty.size()); ++i) {
        if (i < drawn.size())
            list.push_back(std::make_unique<GenerationItem>(drawn[i], W(forms / (drawn[i] + ".svg")), "", "", "",
                                                            BlackSettings(0)));
        if (i < empty.size())
            list.push_back(std::make_unique<GenerationItem>(empty[i].first, W(empty[i].second), "", "", "",
                                                            BlackSettings(0)));
    }
    gVectorSvgIcons = gVectorXamlIcons = gVectorPsIcons = gVectorEpsIcons = gVectorPdfIcons = gVectorFontIcons = true;
    gBitmapPngIcons = gBitmap100 = true;
    const fs::path out = dir / "out";
    GenerationReport report;
    ASSERT_EQ(Run(list, out, report), GenerationOutcome::Completed);
    ASSERT_EQ(list.size(), drawn.size() + empty.size());  // the run's list is whole again

    std::string failures;
    for (const wxString& failure : report.failures) failures += "\n" + failure.utf8_string();
    for (const auto& [name, path] : empty) {
        size_t named = 0;
        for (const wxString& failure : report.failures)
            named += failure.Contains("\"" + name + "\"") || failure.Contains(path.filename().string());
        EXPECT_EQ(named, 1u) << name << failures;
    }
    EXPECT_EQ(report.failures.size(), empty.size()) << failures;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        for (const auto& [name, path] : empty) EXPECT_NE(entry.path().stem().string(), name) << entry.path();
    }
    EXPECT_EQ(report.filesWritten, files);
    for (const std::string& name : drawn)
        for (const char* kind : {"svg", "xaml", "ps", "eps", "pdf"})
            EXPECT_TRUE(fs::exists(out / kind / (name + "." + kind))) << name << " " << kind;
    const std::vector<int> counts = ContourCounts(out / "font/Icons.ttf", drawn.size() + 1);
    ASSERT_EQ(counts.size(), drawn.size() + 1);
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_GT(counts[i], 0) << drawn[i];
    EXPECT_EQ(counts.back(), -1);
}
