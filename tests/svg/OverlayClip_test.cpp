// The geometric cut of icon shapes under an overlay's mask.
#include "XamlTestTree.h"
#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"
#include "svg/OverlayClip.h"
#include "svg/SvgShapeGraph.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using svgtest::Child;

// The area that path data encloses (non-zero rule) and its bounds.
struct Outline {
    double area = 0, minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    size_t cubics = 0;
};
Outline Measure(const wxString& d) {
    Outline o;
    VectorPath path;
    ParseSvgPathData(path, d.utf8_str());
    for (const auto& c : path.commands) o.cubics += c->Kind() == KindCubicTo;
    path.Flatten(0.05);
    for (const PathPoint& p : path.points) {
        o.minX = std::min(o.minX, p.x);
        o.maxX = std::max(o.maxX, p.x);
        o.minY = std::min(o.minY, p.y);
        o.maxY = std::max(o.maxY, p.y);
    }
    PolygonGraph edges, resolved;
    path.AddToGraph(&edges, -1, false, true, false);
    resolved.ResolveFill(&edges, FillNonZero);
    double sum = 0;
    for (int e = 0; e < resolved.EdgeCount(); ++e) {
        const GraphPoint& a = resolved.Point(resolved.Edge(e).start);
        const GraphPoint& b = resolved.Point(resolved.Edge(e).end);
        sum += a.x * b.y - b.x * a.y;
    }
    o.area = std::fabs(sum) / 2;
    return o;
}

// Cubic fitting of the cut outline may overshoot its corners by a few hundredths of a unit.

// Attributes of an element without its "d".
std::string Paint(const wxXmlNode* node) {
    std::string out;
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        if (a->GetName() == "d") continue;
        if (!out.empty()) out += ' ';
        out += a->GetName().utf8_string() + "=" + a->GetValue().utf8_string();
    }
    return out;
}

// The right half-plane x >= 0 (within the icon's range).
const char* kRightHalf = "<svg><rect x='0' y='-500' width='1000' height='1000'/></svg>";

struct Cut {
    wxXmlDocument icon, mask;
    bool result = false;
    Cut(const std::string& iconContent, const char* maskText, int dx = 0, int dy = 0) {
        EXPECT_TRUE(svgtest::Parse(icon, "<svg>" + iconContent + "</svg>"));
        if (maskText) {
            EXPECT_TRUE(svgtest::Parse(mask, maskText));
        }
        result = ClipIconByOverlayMask(&icon, &mask, 1, dx, dy, 0, 0);
    }
    wxXmlNode* Root() const { return icon.GetRoot(); }
};

TEST(OverlayClip, FilledCircleHalfInside) {
    Cut cut("<circle id='c' cx='0' cy='0' r='50' fill='#FF0000' fill-opacity='0.5'/>", kRightHalf);
    ASSERT_TRUE(cut.result);
    const wxXmlNode* path = Child(cut.Root(), 0);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->GetName(), "path");
    EXPECT_EQ(Paint(path), "fill=#FF0000 fill-opacity=0.5");
    const Outline o = Measure(path->GetAttribute("d"));
    EXPECT_NEAR(o.area, M_PI * 2500 / 2, 20);
    EXPECT_GE(o.minX, -0.01);
    EXPECT_NEAR(o.maxX, 50, 0.5);
    EXPECT_GT(o.cubics, 0u);  // the cut outline is fitted with cubic segments
    EXPECT_FALSE(Child(cut.Root(), 1));
}

TEST(OverlayClip, FillAndStrokeBecomeTwoPaths) {
    Cut cut("<rect x='-100' y='0' width='200' height='100' fill='#00FF00' fill-rule='evenodd' fill-opacity='0.7' "
            "opacity='0.9' stroke='#0000FF' stroke-opacity='0.3' stroke-width='10'/><circle cx='600' cy='0' r='5'/>",
            kRightHalf);
    const wxXmlNode* fill = Child(cut.Root(), 0);
    const wxXmlNode* stroke = Child(cut.Root(), 1);
    ASSERT_TRUE(fill && stroke);
    EXPECT_EQ(Paint(fill), "fill=#00FF00 fill-rule=evenodd fill-opacity=0.7 opacity=0.9");
    EXPECT_EQ(Paint(stroke), "fill=#0000FF fill-opacity=0.3 opacity=0.9");
    EXPECT_NEAR(Measure(fill->GetAttribute("d")).area, 100 * 100, 5);
    // The right half of the stroke frame: 105 x 110 minus 95 x 90.
    EXPECT_NEAR(Measure(stroke->GetAttribute("d")).area, 105 * 110 - 95 * 90, 20);
    // The circle that followed is still visited: it lies inside, so it is only converted.
    const wxXmlNode* circle = Child(cut.Root(), 2);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->GetName(), "path");
    EXPECT_EQ(Paint(circle), "");
    EXPECT_FALSE(Child(cut.Root(), 3));
}

TEST(OverlayClip, ShapesKeptChangedOrRemoved) {
    Cut cut("<line x1='-50' y1='10' x2='50' y2='10' stroke='red' stroke-width='4'/>"
            "<line x1='-50' y1='20' x2='50' y2='20'/>"
            "<rect x='10' y='10' width='10' height='10'/>"
            "<g id='left'><rect x='-30' y='0' width='10' height='10' fill='red'/></g>"
            "<text x='-5'>t</text><image href='a.png'/>"
            "<rect x='-200' y='-100' width='400' height='200' fill='red' stroke='blue' stroke-width='2' "
            "transform='translate(150 0)'/>",
            "<svg><rect x='0' y='-50' width='100' height='100'/></svg>");
    const wxXmlNode* root = cut.Root();
    // A stroked line becomes the filled outline of its inside part; an unstroked line stays.
    EXPECT_EQ(Child(root, 0)->GetName(), "path");
    EXPECT_EQ(Paint(Child(root, 0)), "fill=red");
    EXPECT_NEAR(Measure(Child(root, 0)->GetAttribute("d")).area, 50 * 4, 2);
    EXPECT_EQ(svgtest::Tree(Child(root, 1)), "line{x1=-50 y1=20 x2=50 y2=20}");
    // Neither fill nor stroke: a path without fill, painted black like the shape was.
    EXPECT_EQ(Child(root, 2)->GetName(), "path");
    EXPECT_EQ(Paint(Child(root, 2)), "");
    // A group whose shapes all lie outside stays, empty.
    EXPECT_EQ(svgtest::Tree(Child(root, 3)), "g{id=left}");
    EXPECT_EQ(Child(root, 4)->GetName(), "text");
    EXPECT_EQ(Child(root, 5)->GetName(), "image");
    // The moved rectangle's frame lies outside the mask; only its fill reaches in.
    const wxXmlNode* last = Child(root, 6);
    EXPECT_EQ(Paint(last), "fill=red");
    EXPECT_NEAR(Measure(last->GetAttribute("d")).area, 100 * 100, 5);
    EXPECT_FALSE(Child(root, 7));
}

TEST(OverlayClip, MaskWithoutShapesOrRoot) {
    // A mask whose root holds only a group cuts nothing; every shape becomes its outline path.
    Cut grouped("<rect x='-10' y='0' width='20' height='10' fill='red'/>",
                "<svg><g><rect x='0' y='0' width='5' height='5'/></g></svg>");
    const wxXmlNode* path = Child(grouped.Root(), 0);
    EXPECT_EQ(path->GetName(), "path");
    EXPECT_NEAR(Measure(path->GetAttribute("d")).area, 200, 1);

    // No mask document content: converted and moved by the icon translation.
    Cut moved("<rect x='0' y='0' width='20' height='10' fill='red'/>", nullptr, 10, 0);
    ASSERT_TRUE(moved.result);
    const Outline o = Measure(Child(moved.Root(), 0)->GetAttribute("d"));
    EXPECT_NEAR(o.minX, 10, 0.1);
    EXPECT_NEAR(o.maxX, 30, 0.1);
    EXPECT_NEAR(o.area, 200, 1);
}

TEST(OverlayClip, TranslationMovesIconNotMask) {
    Cut cut("<rect x='-20' y='0' width='20' height='10' fill='red'/>", kRightHalf, 10, 0);
    const Outline o = Measure(Child(cut.Root(), 0)->GetAttribute("d"));
    EXPECT_NEAR(o.minX, 0, 0.1);
    EXPECT_NEAR(o.maxX, 10, 0.1);
    EXPECT_NEAR(o.area, 100, 1);
}

TEST(OverlayClip, EvenOddMaskKeepsTheOutsideOfItsHole) {
    // The stock masks: the whole view with a round hole where the overlay sits.
    Cut cut("<rect x='0' y='0' width='320' height='320' fill='blue'/>",
            "<svg><path d='M0 0 H320 V320 H0 Z M335 70 C335 116.9 296.9 155 250 155 C203.1 155 165 116.9 165 70 "
            "C165 23.1 203.1 -15 250 -15 C296.9 -15 335 23.1 335 70 Z' fill-rule='evenodd'/></svg>");
    const Outline o = Measure(Child(cut.Root(), 0)->GetAttribute("d"));
    EXPECT_LT(o.area, 320 * 320 - 15000);
    EXPECT_GT(o.area, 320 * 320 - 25000);
}

TEST(OverlayClip, NullDocumentsAndOperations) {
    wxXmlDocument doc;
    EXPECT_FALSE(ClipIconByOverlayMask(nullptr, &doc, 1, 0, 0, 0, 0));
    EXPECT_FALSE(ClipIconByOverlayMask(&doc, nullptr, 1, 0, 0, 0, 0));
    EXPECT_FALSE(ClipIconByOverlayMask(&doc, &doc, 1, 0, 0, 0, 0));  // the icon has no root
    EXPECT_EQ(GraphToSvgPathData(nullptr, 0.25, 1), "");

    // Type 2 keeps the part outside the mask.
    wxXmlDocument icon, mask;
    ASSERT_TRUE(svgtest::Parse(icon, "<svg><rect x='-20' y='0' width='40' height='10'/></svg>"));
    ASSERT_TRUE(svgtest::Parse(mask, kRightHalf));
    ASSERT_TRUE(ClipIconByOverlayMask(&icon, &mask, 2, 0, 0, 0, 0));
    const Outline o = Measure(Child(icon.GetRoot(), 0)->GetAttribute("d"));
    EXPECT_NEAR(o.maxX, 0, 0.1);
    EXPECT_NEAR(o.area, 200, 1);
}

}  // namespace

// A shape whose group strokes it is cut as its stroke outline, which the group's stroke must not
// widen again.
TEST(OverlayClip, PaintHandedDownByGroups) {
    Cut cut("<g fill='none' stroke='#000' stroke-width='20'><rect x='100' y='-100' width='200' height='200'/></g>",
            kRightHalf);
    ASSERT_TRUE(cut.result);
    const wxXmlNode* path = Child(Child(cut.Root(), 0), 0);
    ASSERT_TRUE(path);
    EXPECT_EQ(Paint(path), "fill=#000 stroke=none");
    EXPECT_NEAR(Measure(path->GetAttribute("d")).area, 220 * 220 - 180 * 180, 200);
}

// The mask lies on the canvas: shapes in transformed groups are cut where the groups draw them, at
// the width they draw their strokes, and come back in their groups' own units.
TEST(OverlayClip, ShapesInTransformedGroupsCutWhereTheyAreDrawn) {
    Cut cut("<g transform='translate(-100 0) scale(2)'><rect width='100' height='10'/>"
            "<line x1='0' y1='20' x2='100' y2='20' stroke='#000' stroke-width='4'/></g>",
            kRightHalf);
    ASSERT_TRUE(cut.result);
    const wxXmlNode* group = Child(cut.Root(), 0);
    ASSERT_TRUE(Child(group, 0) && Child(group, 1));
    const Outline fill = Measure(Child(group, 0)->GetAttribute("d"));
    EXPECT_NEAR(fill.minX, 50, 0.1);
    EXPECT_NEAR(fill.maxX, 100, 0.1);
    EXPECT_NEAR(fill.area, 500, 2);
    const Outline stroke = Measure(Child(group, 1)->GetAttribute("d"));
    EXPECT_NEAR(stroke.minX, 50, 0.1);
    EXPECT_NEAR(stroke.minY, 18, 0.1);
    EXPECT_NEAR(stroke.maxY, 22, 0.1);
    EXPECT_NEAR(stroke.area, 200, 2);
}

// A glyph is one outline: dark areas added, white ones cut out, invisible shapes left out.
TEST(OverlayClip, GlyphOutline) {
    const struct {
        const char* what;
        const char* content;
        double area;  // 0: no path at all
    } cases[] = {
        {"invisible frame adds nothing",
         "<path stroke='none' fill='none' d='M0 0h24v24H0z'/><path d='M2 2h4v4H2z' stroke='#000' fill='none'/>", 16},
        {"white detail becomes a hole", "<rect width='20' height='20' fill='#000'/><rect x='5' y='5' width='10' "
                                        "height='10' fill='#FFFFFF'/>", 300},
        {"white below comes back when drawn over", "<rect x='5' y='5' width='10' height='10' fill='white'/>"
                                                   "<rect width='20' height='20'/>", 400},
        {"dark over the hole fills it again", "<rect width='20' height='20'/><rect x='5' y='5' width='10' height='10' "
                                              "fill='#fff'/><rect x='8' y='8' width='4' height='4' fill='red'/>", 316},
        {"group transform and stroke scale",
         "<g transform='scale(2)'><rect width='5' height='5'/><g transform='translate(5 0)'><path d='M0 2h4' "
         "stroke='#000' stroke-width='1'/></g></g>", 100 + 16},
        {"zero opacity and display none", "<rect width='5' height='5' opacity='0'/><rect width='5' height='5' "
                                          "display='none'/><rect width='5' height='5' fill-opacity='0'/>", 0},
        {"only white", "<rect width='5' height='5' fill='#fff'/>", 0},
        // Paint a group hands down, as design tools write it (a clip-path group included).
        {"stroke handed down by a group", "<g fill='none' stroke='#000' stroke-width='2'><path d='M4 4h16v16H4z'/></g>",
         324 - 196},
        {"no fill handed down through a clip-path group", "<g fill='none' clip-path='url(#c)'><path d='M4 4h16v16H4z' "
                                                          "stroke='#000' stroke-width='2'/></g>", 324 - 196},
        {"fill opacity handed down", "<g fill-opacity='0'><rect width='5' height='5'/></g>", 0},
        {"nothing beyond the canvas", "<rect x='-10' y='-10' width='44' height='44'/>", 576},
    };
    for (const auto& c : cases) {
        wxXmlDocument doc;
        ASSERT_TRUE(svgtest::Parse(doc, std::string("<svg viewBox='0 0 24 24'>") + c.content + "</svg>")) << c.what;
        FlattenGlyphShapes(doc.GetRoot());
        const wxXmlNode* path = doc.GetRoot()->GetChildren();
        if (c.area == 0) {
            EXPECT_EQ(path, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(path, nullptr) << c.what;
        EXPECT_EQ(path->GetNext(), nullptr) << c.what;
        EXPECT_EQ(Paint(path), "fill=#000000") << c.what;
        EXPECT_NEAR(Measure(path->GetAttribute("d")).area, c.area, c.area * 0.02) << c.what;
    }
}
