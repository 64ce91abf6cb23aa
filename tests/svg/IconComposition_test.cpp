// Composition of icon, overlay and mask into SVG and XAML documents, on small hand-made files.
#include "XamlTestTree.h"
#include "geometry/VectorPath.h"
#include "svg/IconComposition.h"
#include "svg/IconRender.h"
#include "svg/SvgShapeGraph.h"
#include "svg/SvgIconForm.h"
#include "svg/XamlComposition.h"
#include "utilities/Globals.h"

#include "IconFileFixture.h"
#include "packtool/PackWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

using svgtest::Child;

std::string Svg(int size, const std::string& body, bool viewBox = true) {
    const std::string s = std::to_string(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\"" +
           (viewBox ? " viewBox=\"0 0 " + s + " " + s + "\"" : std::string()) + ">" + body + "</svg>";
}

// Element names with their ids, nested: svg(defs g#main(g#icon(g#transformed_icon(rect)) g#overlay(rect))).
std::string Skeleton(const wxXmlNode* node) {
    std::string out = node->GetName().utf8_string();
    const wxString id = node->GetAttribute("id");
    if (!id.empty() && node->GetName() != "svg") out += "#" + id.utf8_string();
    std::string children;
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE) continue;
        children += (children.empty() ? "" : " ") + Skeleton(c);
    }
    return children.empty() ? out : out + "(" + children + ")";
}

// Finds the first element with this id below node.
const wxXmlNode* FindId(const wxXmlNode* node, const wxString& id) {
    if (!node) return nullptr;
    if (node->GetAttribute("id") == id) return node;
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
        if (const wxXmlNode* found = FindId(c, id)) return found;
    return nullptr;
}

class IconComposition : public IconFileFixture {
protected:
    // A 32-pixel vector icon: a stroked rectangle over the whole view.
    wxString Icon(const std::string& name = "icon.vmvi") {
        return Vmvi(name, Svg(320, "<rect x='20' y='20' width='280' height='280' fill='#FF0000' stroke='#000000' "
                                   "stroke-width='10'/>"));
    }
    // Overlays for every corner: a blue square in the corner; masks: the view without that corner.
    wxString Overlay(bool masks) {
        for (int corner = 1; corner <= 4; ++corner) {
            const std::string x = corner == 2 || corner == 4 ? "160" : "0", y = corner >= 3 ? "160" : "0";
            const std::string c = std::to_string(corner);
            Vmvi("ov." + c + ".vmvi",
                 Svg(320, "<rect x='" + x + "' y='" + y + "' width='160' height='160' fill='#0000FF'/>"));
            if (masks) {
                Vmvi("ov." + c + ".mask.vmvi",
                     Svg(320, "<path d='M0 0H320V320H0Z M" + x + " " + y +
                                  "h160v160h-160z' fill-rule='evenodd'/>"));
            }
        }
        return wxString::FromUTF8((dir_ / "ov.vmvi").string());
    }
    static IconCompositionSettings At(int position, int offset = 1) {
        IconCompositionSettings s;
        s.overlayPosition = position;
        s.overlayOffset = offset;
        return s;
    }
    std::string SvgSkeleton(const wxString& text, wxXmlDocument& doc) {
        if (!svgtest::Parse(doc, text.utf8_string())) return "<not XML>";
        return Skeleton(doc.GetRoot());
    }
};

TEST_F(IconComposition, SvgWithoutOverlay) {
    const wxString icon =
        Vmvi("g.vmvi", Svg(320, "<linearGradient id='a' x1='0' x2='320' gradientUnits='userSpaceOnUse'>"
                                "<stop offset='0' stop-color='#FFFFFF'/></linearGradient>"
                                "<rect width='320' height='320' fill='url(#a)'/>"));
    wxXmlDocument doc;
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(icon, "", IconCompositionSettings(), true), doc),
              "svg(defs(linearGradient#a(stop)) g#icon(rect))");
    const wxXmlNode* root = doc.GetRoot();
    EXPECT_EQ(root->GetAttribute("viewBox"), "0 0 32 32");
    EXPECT_EQ(root->GetAttribute("width"), "32px");
    EXPECT_EQ(root->GetAttribute("height"), "32px");
    EXPECT_EQ(root->GetAttribute("id"), "Layer_1");
    EXPECT_EQ(Child(Child(root, 1), 0)->GetAttribute("width"), "32");

    // Without a viewBox the view is the canvas the picture is drawn on, its stated size (100 units
    // of a vector icon file, 10 at output scale); without gradients there is no defs. One stating
    // no size either is drawn on its shapes' bounds; one without shapes keeps 32 x 32.
    const wxString bare = Vmvi("bare.vmvi", Svg(100, "<rect width='10' height='10'/>", false));
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(bare, "", IconCompositionSettings(), true), doc), "svg(g#icon(rect))");
    EXPECT_EQ(doc.GetRoot()->GetAttribute("viewBox"), "0 0 10 10");
    const wxString unsized = Vmvi("unsized.vmvi", "<svg xmlns='http://www.w3.org/2000/svg'><rect x='20' width='60' height='40'/></svg>");
    ASSERT_FALSE(ComposeIconSvg(unsized, "", IconCompositionSettings(), true).empty());
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(unsized, "", IconCompositionSettings(), true), doc), "svg(g#icon(rect))");
    EXPECT_EQ(doc.GetRoot()->GetAttribute("viewBox"), "2 0 6 4");
    const wxString empty = Vmvi("empty.vmvi", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(empty, "", IconCompositionSettings(), true), doc), "svg(g#icon)");
    EXPECT_EQ(doc.GetRoot()->GetAttribute("viewBox"), "0 0 32 32");

    // The text is a complete SVG 1.1 document.
    const std::string text = ComposeIconSvg(bare, "", IconCompositionSettings(), true).utf8_string();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""), std::string::npos);
}

TEST_F(IconComposition, SvgShiftsAwayFromTheOverlay) {
    const wxString icon = Icon();
    const wxString overlay = Overlay(false);
    const struct {
        int position, offset;
        const char* translate;
    } cases[] = {{4, 1, "translate(-1 -1)"}, {2, 1, "translate(-1 1)"}, {1, 1, "translate(1 1)"},
                 {3, 1, "translate(1 -1)"},  {2, 0, "translate(0 0)"}};
    for (const auto& c : cases) {
        wxXmlDocument doc;
        EXPECT_EQ(SvgSkeleton(ComposeIconSvg(icon, overlay, At(c.position, c.offset), true), doc),
                  "svg(g#main(g#icon(g#transformed_icon(rect)) g#overlay(rect)))");
        EXPECT_EQ(FindId(doc.GetRoot(), "transformed_icon")->GetAttribute("transform"), c.translate) << c.position;
    }
}

TEST_F(IconComposition, SvgOverlayVariant) {
    Icon();
    const wxString variant = Vmvi("icon.o.vmvi", Svg(320, "<circle cx='100' cy='100' r='50'/>"));
    const wxString overlay = Overlay(false);
    wxXmlDocument doc;
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(Icon(), overlay, At(3, 2), true), doc),
              "svg(g#main(g#icon(g#transformed_icon(circle)) g#overlay(rect)))");
    EXPECT_EQ(FindId(doc.GetRoot(), "transformed_icon")->GetAttribute("transform"), "translate(2 0)");
    SvgSkeleton(ComposeIconSvg(Icon(), overlay, At(4, 2), true), doc);
    EXPECT_EQ(FindId(doc.GetRoot(), "transformed_icon")->GetAttribute("transform"), "translate(0 0)");
    // Without an overlay the icon itself is composed.
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(Icon(), "", At(0), true), doc), "svg(g#icon(rect))");
}

TEST_F(IconComposition, SvgMaskAsClipPathOrCut) {
    const wxString icon = Icon();
    const wxString overlay = Overlay(true);
    wxXmlDocument doc;
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(icon, overlay, At(4), false), doc),
              "svg(g#main(clipPath#clip_mask(path) g#icon(g#transformed_icon(rect)) g#overlay(rect)))");
    EXPECT_EQ(FindId(doc.GetRoot(), "icon")->GetAttribute("clip-path"), "url(#clip_mask)");
    const wxXmlNode* maskPath = Child(FindId(doc.GetRoot(), "clip_mask"), 0);
    EXPECT_EQ(maskPath->GetAttribute("clip-rule"), "evenodd");

    // Cut: the fill and the stroke outline directly in the icon group; the shift is in the
    // geometry, so the cut fill ends 10 units (1 output unit) further left and up: at 29.
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(icon, overlay, At(4), true), doc),
              "svg(g#main(g#icon(path path) g#overlay(rect)))");
    const wxXmlNode* fill = Child(FindId(doc.GetRoot(), "icon"), 0);
    EXPECT_EQ(fill->GetAttribute("fill"), "#FF0000");
    EXPECT_NE(fill->GetAttribute("d").Find("29"), wxNOT_FOUND) << fill->GetAttribute("d");
    EXPECT_EQ(Child(FindId(doc.GetRoot(), "icon"), 1)->GetAttribute("fill"), "#000000");

    // Forced clipping without an overlay converts every shape into outline paths.
    IconCompositionSettings force;
    force.forceClipping = true;
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(icon, "", force, false), doc), "svg(g#icon(path path))");
}

TEST_F(IconComposition, AnEditableCopyComposesWithEveryIdUsedOnce) {
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    // An editable copy of a stock icon holds an "icon" group of its own; an icon of one's own may
    // use any id, here those of the composition's groups.
    const wxString copy = wxString::FromUTF8((dir_ / "copy.svg").string());
    ASSERT_TRUE(ImportSvgIcon(Icon("stock.vmvi"), copy));
    const wxString own = Plain("own.svg", Svg(32, "<g id='main'><rect id='Layer_1' width='8' height='8'/>"
                                                  "<rect id='overlay' width='8' height='8'/>"
                                                  "<rect id='overlay_2' x='9' width='8' height='8'/></g>"));
    const wxString overlay = Overlay(true);
    const struct {
        const char* what;
        wxString icon, overlay;
        const char* skeleton;
    } cases[] = {
        {"copy alone", copy, "", "svg(g#icon(g#icon_2(rect)))"},
        {"copy with a masked overlay", copy, overlay,
         "svg(g#main(clipPath#clip_mask(path) g#icon(g#transformed_icon(g#icon_2(rect))) g#overlay(rect)))"},
        {"own ids with an overlay", own, overlay,
         "svg(g#main(clipPath#clip_mask(path) g#icon(g#transformed_icon(g#main_2(rect#Layer_1_2 rect#overlay_3 rect#overlay_2))) "
         "g#overlay(rect)))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString text = ComposeIconSvg(c.icon, c.overlay, At(4), false);
        wxXmlDocument doc;
        EXPECT_EQ(SvgSkeleton(text, doc), c.skeleton);
        // An outside reader lists every id of the written file: none twice.
        const fs::path file = dir_ / "composed.svg";
        ASSERT_TRUE(testsupport::WriteFile(file, text.utf8_string()));
        const testsupport::RunResult ids = testsupport::Run({"xmllint", "--nonet", "--xpath", "//@id", file.string()});
        ASSERT_EQ(ids.status, 0) << ids.output;
        std::vector<std::string> list;
        for (size_t at = ids.output.find("id=\""); at != std::string::npos; at = ids.output.find("id=\"", at + 1))
            list.push_back(ids.output.substr(at + 4, ids.output.find('"', at + 4) - at - 4));
        EXPECT_GE(list.size(), 3u) << ids.output;
        std::vector<std::string> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << ids.output;
    }
}

// The cut along the mask leaves every curve it does not cross where it was, within 0.5 px at 512
// px, whatever the canvas: a ring (a stroked circle) of one's own with the overlay in the lower
// right corner, on canvases of 16, 32 and 2,048 units. Every point of the cut outline lies on one
// of the ring's two edges or on the mask's edge.
TEST_F(IconComposition, CutKeepsCurvesItDoesNotCross) {
    const wxString overlay = Overlay(true);
    for (const int units : {16, 32, 2048}) {
        SCOPED_TRACE(units);
        const double w = units, centre = w / 2, radius = w * 0.3, half = w / 32;
        const auto text = [](double v) { return std::to_string(v); };
        const wxString icon = Plain("ring" + std::to_string(units) + ".svg",
                                    Svg(units, "<circle cx='" + text(centre) + "' cy='" + text(centre) + "' r='" +
                                                   text(radius) + "' fill='none' stroke='#000' stroke-width='" +
                                                   text(2 * half) + "'/>"));
        wxXmlDocument doc;
        ASSERT_EQ(SvgSkeleton(ComposeIconSvg(icon, overlay, At(4, 0), true), doc),
                  "svg(g#main(g#icon(path) g#overlay(rect)))");
        VectorPath path;
        ParseSvgPathData(path, Child(FindId(doc.GetRoot(), "icon"), 0)->GetAttribute("d").utf8_str());
        path.Flatten(w * 1e-5);
        ASSERT_FALSE(path.points.empty());
        const double allowed = w * 0.5 / 512, onMask = w * 1e-3;
        double worst = 0;
        for (const PathPoint& p : path.points) {
            const bool maskEdge = (std::fabs(p.x - centre) < onMask && p.y > centre - onMask) ||
                                  (std::fabs(p.y - centre) < onMask && p.x > centre - onMask);
            if (maskEdge) continue;
            const double r = std::hypot(p.x - centre, p.y - centre);
            worst = std::max(worst, std::min(std::fabs(r - radius - half), std::fabs(r - radius + half)));
        }
        std::printf("%d-unit canvas: the cut ring is off its circle by up to %.3f px at 512 px\n", units,
                    worst / w * 512);
        EXPECT_LE(worst, allowed);
    }
}

// The same, as drawn: the cut ring's inner and outer edges, measured along rays from the coverage
// of the composed SVG drawn by rsvg-convert and of the composed picture, both at 512 px, lie within
// 0.5 px of their circles wherever the overlay's corner is not near, on every canvas. Three forms of
// ring: a filled one of two half-circle arcs (as open icon sets draw it), the same drawn on 16
// units in a group that scales it to the canvas, and a stroked circle; without an overlay nothing
// is cut, which shows what the drawing and the measure alone are off.
TEST_F(IconComposition, CutRingEdgesStayOnTheirCirclesWhenDrawn) {
    QUILLORA_REQUIRE_PROGRAM("rsvg-convert");
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const wxString overlay = Overlay(true);
    const auto text = [](double v) { return std::to_string(v); };
    // Each drawing with its ring's centre and radii in its pixels, and the corner where the overlay
    // starts (0 for none); measured together by tests/svg/ring_edges.py.
    struct Drawing {
        std::string what;
        double pixel;  // the drawing's pixel, in pixels at 512 px
    };
    std::vector<Drawing> drawings;
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/svg/ring_edges.py").string()};
    for (const int units : {16, 24, 32, 2048}) {
        const double u = units, s = u / 16;
        const struct {
            const char* form;
            std::string body;
            double centre, inner, outer;  // in units
        } rings[] = {
            {"arcs", "<path d='M" + text(8 * s) + " " + text(15 * s) + "A" + text(7 * s) + " " + text(7 * s) +
                         " 0 1 1 " + text(8 * s) + " " + text(s) + "a" + text(7 * s) + " " + text(7 * s) +
                         " 0 0 1 0 " + text(14 * s) + "m0 " + text(s) + "A" + text(8 * s) + " " + text(8 * s) +
                         " 0 1 0 " + text(8 * s) + " 0a" + text(8 * s) + " " + text(8 * s) + " 0 0 0 0 " +
                         text(16 * s) + "'/>",
             u / 2, 7 * s, 8 * s},
            // The same ring drawn on 16 units and scaled to the canvas by its group.
            {"group", "<g transform='scale(" + text(s) + ")'><path d='M8 15A7 7 0 1 1 8 1a7 7 0 0 1 0 14m0 1A8 8 0 1 0 "
                      "8 0a8 8 0 0 0 0 16'/></g>",
             u / 2, 7 * s, 8 * s},
            {"stroke", "<circle cx='" + text(u / 2) + "' cy='" + text(u / 2) + "' r='" + text(0.3 * u) +
                           "' fill='none' stroke='#000' stroke-width='" + text(u / 16) + "'/>",
             u / 2, 0.3 * u - u / 32, 0.3 * u + u / 32},
        };
        for (const auto& ring : rings) {
            const std::string name = std::string(ring.form) + std::to_string(units);
            const wxString icon = Plain(name + ".svg", Svg(units, ring.body));
            for (const bool withOverlay : {true, false}) {
                const std::string what = std::to_string(units) + " " + ring.form + (withOverlay ? " overlay" : " alone");
                const std::string file = name + (withOverlay ? "-overlay" : "");
                const wxString over = withOverlay ? overlay : wxString();
                const auto add = [&](const fs::path& png, const char* by, double origin, double k, double pixel) {
                    drawings.push_back({what + " " + by, pixel});
                    argv.insert(argv.end(), {png.string(), text(origin + ring.centre * k), text(ring.inner * k),
                                             text(ring.outer * k), text(withOverlay ? origin + u / 2 * k : 0)});
                };
                // The composed SVG, drawn by an outside reader over the whole 512 px.
                const fs::path svg = dir_ / (file + ".svg"), drawn = dir_ / (file + ".rsvg.png");
                ASSERT_TRUE(testsupport::WriteFile(svg, ComposeIconSvg(icon, over, At(4, 0), true).utf8_string()));
                const testsupport::RunResult run =
                    testsupport::Run({"rsvg-convert", "-w", "512", "-h", "512", svg.string(), "-o", drawn.string()});
                ASSERT_EQ(run.status, 0) << run.output;
                add(drawn, "rsvg-convert", 0, 512 / u, 1);
                // The composed picture: the icon at a whole multiple of its canvas, centred (and
                // moved by `at`, nothing here).
                wxSize size;
                wxPoint at;
                const wxImage picture = RenderIconImage(icon, over, 512, At(4, 0), &size, &at);
                ASSERT_TRUE(picture.IsOk());
                const fs::path png = dir_ / (file + ".png");
                ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
                add(png, "picture", (512 - size.GetWidth()) / 2 + at.x, size.GetWidth() / u,
                    512.0 / size.GetWidth());
            }
        }
    }
    const testsupport::RunResult run = testsupport::Run(argv);
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    std::printf("canvas form   overlay drawn by      worst and mean offset at 512 px: inner edge  outer edge\n");
    for (const Drawing& drawing : drawings) {
        SCOPED_TRACE(drawing.what);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << run.output;
        int rays = 0;
        double worstInner = 99, meanInner = 0, worstOuter = 99, meanOuter = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "rays %d inner %lf %lf outer %lf %lf", &rays, &worstInner, &meanInner,
                              &worstOuter, &meanOuter),
                  5)
            << line;
        EXPECT_GT(rays, 1000);
        const double p = drawing.pixel;
        std::printf("%-36s %8.3f %7.3f %8.3f %7.3f\n", drawing.what.c_str(), worstInner * p, meanInner * p,
                    worstOuter * p, meanOuter * p);
        EXPECT_LE(std::max(worstInner, worstOuter) * p, 0.5);
    }
}

TEST_F(IconComposition, PlainSvgIconAndLineStroke) {
    const wxString plain = Plain("plain.svg", Svg(32, "<path d='M2 2H30' stroke='#000000' stroke-width='3'/>"));
    const wxString vector = Vmvi("vector.vmvi", Svg(320, "<path d='M20 20H300' stroke='#000000' stroke-width='30'/>"));
    const wxString overlay = Overlay(false);
    IconCompositionSettings s = At(4);
    s.lineStroke = 1.5;
    for (const wxString& icon : {plain, vector}) {
        wxXmlDocument doc;
        ASSERT_EQ(SvgSkeleton(ComposeIconSvg(icon, overlay, s, true), doc),
                  "svg(g#main(g#icon(g#transformed_icon(path)) g#overlay(rect)))");
        const wxXmlNode* shifted = FindId(doc.GetRoot(), "transformed_icon");
        EXPECT_EQ(shifted->GetAttribute("transform"), icon == plain ? "translate(0 0)" : "translate(-1 -1)");
        EXPECT_EQ(Child(shifted, 0)->GetAttribute("stroke-width"), "1.5");
        EXPECT_EQ(Child(shifted, 0)->GetAttribute("d"), "M2,2H30");
        EXPECT_EQ(doc.GetRoot()->GetAttribute("viewBox"), "0 0 32 32");
    }
}

TEST_F(IconComposition, PlainSvgGradientsKeepTheirPlace) {
    // User-space gradients of a plain SVG icon grow with its shapes to the working scale and come
    // back with them: the output holds the icon's own numbers.
    const wxString plain = Plain("grad.svg", Svg(32, "<linearGradient id='g' x1='2' x2='30' gradientUnits='userSpaceOnUse'>"
                                                     "<stop offset='0' stop-color='#000000'/></linearGradient>"
                                                     "<rect width='32' height='32' fill='url(#g)'/>"));
    wxXmlDocument doc;
    ASSERT_EQ(SvgSkeleton(ComposeIconSvg(plain, "", At(0), true), doc), "svg(defs(linearGradient#g(stop)) g#icon(rect))");
    const wxXmlNode* gradient = Child(Child(doc.GetRoot(), 0), 0);
    EXPECT_EQ(gradient->GetAttribute("x1"), "2");
    EXPECT_EQ(gradient->GetAttribute("x2"), "30");
    EXPECT_EQ(Child(Child(doc.GetRoot(), 1), 0)->GetAttribute("width"), "32");
}

TEST_F(IconComposition, MarkupInNamesAndValuesIsEscaped) {
    const wxString icon = Vmvi("esc.vmvi", Svg(320, "<path id='a&lt;b&quot;&amp;' d='M0 0H10V10Z' fill='red&lt;&amp;'/>"));
    wxXmlDocument doc;
    ASSERT_EQ(SvgSkeleton(ComposeIconSvg(icon, "", At(0), true), doc), "svg(g#icon(path#a<b\"&))");
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlCanvas(icon, "", At(0), true).utf8_string()));
    EXPECT_EQ(Child(Child(Child(doc.GetRoot(), 0), 0), 0)->GetAttribute("Fill"), "red<&");
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlDrawing(icon, "", At(0), true).utf8_string()));
}

TEST_F(IconComposition, SetColorizationIsUsedButNoBackgroundPass) {
    fs::create_directories(dir_ / "set");
    ASSERT_TRUE(packtool::WriteIconSetFile(dir_ / "set" / "_iconset",
                                           "<IconSet><Name>set</Name><Family>f</Family><Size>32</Size>"
                                           "<Colorization>3</Colorization></IconSet>"));
    const wxString icon = Vmvi("set/i.vmvi", Svg(320, "<rect id='b' width='320' height='320' fill='#FFFFFF'/>"
                                                      "<rect x='10' width='20' height='20' fill='#FF0000'/>"));
    IconCompositionSettings s;
    s.colorizeMode = -1;
    s.colorize = true;
    s.colorizeColor = wxColour(0, 0, 255);
    s.backgroundShow = false;
    wxXmlDocument doc;
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(icon, "", s, true), doc), "svg(g#icon(rect#b rect))");
    EXPECT_EQ(Child(FindId(doc.GetRoot(), "icon"), 1)->GetAttribute("fill"), "#0000FF");
    // Mode 3 stored in the settings runs the background pass, which drops the background.
    s.colorizeMode = 3;
    EXPECT_EQ(SvgSkeleton(ComposeIconSvg(icon, "", s, true), doc), "svg(g#icon(rect))");
}

TEST_F(IconComposition, FailuresGiveEmptyText) {
    const wxString icon = Icon();
    EXPECT_EQ(ComposeIconSvg(wxString::FromUTF8((dir_ / "missing.vmvi").string()), "", At(0), true), "");
    Vmvi("broken.2.vmvi", "<svg><g></svg>");
    EXPECT_EQ(ComposeIconSvg(icon, wxString::FromUTF8((dir_ / "broken.vmvi").string()), At(2), true), "");
    EXPECT_EQ(ComposeIconXamlCanvas(icon, wxString::FromUTF8((dir_ / "broken.vmvi").string()), At(2), true), "");
    EXPECT_EQ(ComposeIconXamlDrawing(icon, wxString::FromUTF8((dir_ / "broken.vmvi").string()), At(2), true), "");
    // A missing overlay file is no failure.
    EXPECT_NE(ComposeIconSvg(icon, wxString::FromUTF8((dir_ / "nothere.vmvi").string()), At(2), true), "");
    // Nothing found in the icon sets.
    EXPECT_EQ(GetComposedIconSvg("nothere.vmvi", "", "nofamily", "noset", true, At(0)), "");
    EXPECT_EQ(GetComposedIconXaml("nothere.vmvi", "", "nofamily", "noset", true, At(0)), "");
}

TEST_F(IconComposition, XamlCanvasForm) {
    const wxString icon = Icon();
    const wxString plainOverlay = Overlay(false);
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlCanvas(icon, "", At(0), true).utf8_string()));
    EXPECT_EQ(svgtest::Tree(doc.GetRoot()),
              "Viewbox{xmlns=http://schemas.microsoft.com/winfx/2006/xaml/presentation Stretch=Uniform}("
              "Canvas{Width=32 Height=32 Canvas.Left=0 Canvas.Top=0 Clip=M0,0H32V32H0Z}(Canvas(Rectangle{Canvas.Left=1.5 Canvas.Top=1.5 "
              "Width=29 Height=29 Fill=#FF0000 Stroke=#000000 StrokeThickness=1})))");

    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlCanvas(icon, plainOverlay, At(1), true).utf8_string()));
    const wxXmlNode* sized = Child(doc.GetRoot(), 0);
    const wxXmlNode* inner = Child(Child(sized, 0), 0);
    EXPECT_EQ(svgtest::Tree(Child(inner, 0)),
              "Canvas.RenderTransform(TransformGroup(TranslateTransform{X=1 Y=1}))");
    EXPECT_EQ(Child(inner, 1)->GetName(), "Rectangle");
    EXPECT_EQ(svgtest::Tree(Child(sized, 1)),
              "Canvas(Rectangle{Canvas.Left=0 Canvas.Top=0 Width=16 Height=16 Fill=#0000FF})");
    EXPECT_FALSE(Child(sized, 0)->HasAttribute("Clip"));

    // With a mask: the clip data of the mask's first path (after a polygon) at output scale.
    Overlay(true);
    Vmvi("ov.4.mask.vmvi", Svg(320, "<polygon points='0,0 1,0 1,1'/><path d='M0 0H320V320H0Z M160 160"
                                    "h160v160h-160z' fill-rule='evenodd'/>"));
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlCanvas(icon, plainOverlay, At(4), false).utf8_string()));
    EXPECT_EQ(Child(Child(doc.GetRoot(), 0), 0)->GetAttribute("Clip"), "M0,0H32V32H0ZM16,16h16v16h-16z");
    // Cut: no clip and no transform; the icon canvas holds the cut paths.
    Overlay(true);
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlCanvas(icon, plainOverlay, At(4), true).utf8_string()));
    const wxXmlNode* cut = Child(Child(doc.GetRoot(), 0), 0);
    EXPECT_FALSE(cut->HasAttribute("Clip"));
    EXPECT_EQ(Child(cut, 0)->GetName(), "Path");
    EXPECT_EQ(Child(cut, 1)->GetName(), "Path");
    EXPECT_FALSE(Child(cut, 2));

    // An icon without a viewBox gets the size of the canvas it is drawn on, the size it states.
    const wxString bare = Vmvi("bare.vmvi", Svg(100, "<rect width='10' height='10'/>", false));
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlCanvas(bare, "", At(0), true).utf8_string()));
    EXPECT_EQ(Child(doc.GetRoot(), 0)->GetAttribute("Width"), "10");
}

TEST_F(IconComposition, XamlMaskWithoutPath) {
    const wxString icon = Icon();
    const wxString overlay = Overlay(false);
    Vmvi("ov.2.mask.vmvi", Svg(320, "<rect width='160' height='320'/>"));
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlCanvas(icon, overlay, At(2), false).utf8_string()));
    const wxXmlNode* iconCanvas = Child(Child(doc.GetRoot(), 0), 0);
    ASSERT_TRUE(iconCanvas->HasAttribute("Clip"));
    EXPECT_EQ(iconCanvas->GetAttribute("Clip"), "");
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlDrawing(icon, overlay, At(2), false).utf8_string()));
    const wxXmlNode* iconGroup = Child(Child(Child(doc.GetRoot(), 0), 0), 1);
    EXPECT_EQ(Child(iconGroup, 0)->GetName(), "DrawingGroup");  // no clip geometry
}

TEST_F(IconComposition, XamlDrawingForm) {
    const wxString icon = Icon();
    const wxString overlay = Overlay(true);
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlDrawing(icon, overlay, At(4), false).utf8_string()));
    const wxXmlNode* root = doc.GetRoot();
    EXPECT_EQ(root->GetName(), "DrawingImage");
    EXPECT_EQ(root->GetAttribute("x:Key"), "icon");
    const wxXmlNode* outer = Child(Child(root, 0), 0);
    // The drawing is cut to its canvas: its bounds are the canvas, whatever lies beyond.
    EXPECT_EQ(outer->GetAttribute("ClipGeometry"), "M0,0H32V32H0Z");
    EXPECT_EQ(svgtest::Tree(Child(outer, 0)),
              "DrawingGroup(GeometryDrawing{Brush=#00FFFFFF}(GeometryDrawing.Geometry(GeometryGroup("
              "RectangleGeometry{Rect=0,0,32,32}))))");
    const wxXmlNode* iconGroup = Child(outer, 1);
    EXPECT_EQ(svgtest::Tree(Child(iconGroup, 0)),
              "DrawingGroup.ClipGeometry(PathGeometry{Figures=M0,0H32V32H0ZM16,16h16v16h-16z})");
    const wxXmlNode* inner = Child(iconGroup, 1);
    EXPECT_EQ(svgtest::Tree(Child(inner, 0)), "DrawingGroup.Transform(TranslateTransform{X=-1 Y=-1})");
    EXPECT_EQ(Child(inner, 1)->GetName(), "GeometryDrawing");
    EXPECT_EQ(Child(Child(outer, 2), 0)->GetAttribute("Brush"), "#0000FF");
    EXPECT_FALSE(Child(outer, 3));

    // Without overlay: bounds, then one group.
    ASSERT_TRUE(svgtest::Parse(doc, ComposeIconXamlDrawing(icon, "", At(0), true).utf8_string()));
    outer = Child(Child(doc.GetRoot(), 0), 0);
    EXPECT_EQ(Child(Child(outer, 1), 0)->GetName(), "GeometryDrawing");
    EXPECT_FALSE(Child(outer, 2));
}

TEST_F(IconComposition, StockSetsThroughTheEntryPoints) {
    gStockIconsRoot = wxString::FromUTF8(testsupport::SampleStockRoot().string());
    gApplyOverlaysWithoutMasks = false;
    wxXmlDocument doc;
    EXPECT_EQ(SvgSkeleton(GetComposedIconSvg("home.vmvi", "plus.vmvi", "Quill Basics", "Line", true, At(1)), doc),
              "svg(g#main(clipPath#clip_mask(path) g#icon(g#transformed_icon(path path rect)) g#overlay(path)))");
    gApplyOverlaysWithoutMasks = true;
    SvgSkeleton(GetComposedIconSvg("home.vmvi", "plus.vmvi", "Quill Basics", "Line", true, At(1)), doc);
    EXPECT_FALSE(FindId(doc.GetRoot(), "clip_mask"));
    ASSERT_TRUE(svgtest::Parse(doc, GetComposedIconXaml("home.vmvi", "plus.vmvi", "Quill Basics", "Line", false, At(2))
                                        .utf8_string()));
    EXPECT_EQ(doc.GetRoot()->GetName(), "Viewbox");
    EXPECT_EQ(Child(doc.GetRoot(), 0)->GetAttribute("Width"), "16");
}

}  // namespace
