// SVG shapes turned into paths and into stroke and fill areas.
#include "SvgTestXml.h"
#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"
#include "svg/SvgShapeGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// "M0,0 L10,0 C20,10 Z" with the end point of each command.
std::string Commands(const VectorPath& path) {
    std::ostringstream out;
    for (size_t i = 0; i < path.commands.size(); ++i) {
        if (i) out << ' ';
        const PathCommandKind kind = path.commands[i]->Kind();
        if (kind == KindClose) {
            out << 'Z';
            continue;
        }
        out << (kind == KindMoveTo ? 'M' : kind == KindLineTo ? 'L' : kind == KindCubicTo ? 'C' : 'A');
        const Geom::Point p = path.CommandEndPoint(static_cast<int>(i));
        out << p[Geom::X] << ',' << p[Geom::Y];
    }
    return out.str();
}

std::string Parse(const char* d) {
    VectorPath path;
    ParseSvgPathData(path, d);
    return Commands(path);
}

// Enclosed area of a resolved graph (its edges have the filled side on one side).
double Area(const PolygonGraph* graph) {
    if (!graph) return 0;
    double sum = 0;
    for (int e = 0; e < graph->EdgeCount(); ++e) {
        const GraphEdge& edge = graph->Edge(e);
        const GraphPoint& a = graph->Point(edge.start);
        const GraphPoint& b = graph->Point(edge.end);
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

struct Bounds {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
};
Bounds BoundsOf(const PolygonGraph* graph) {
    Bounds b;
    for (int i = 0; graph && i < graph->PointCount(); ++i) {
        b.minX = std::min(b.minX, graph->Point(i).x);
        b.maxX = std::max(b.maxX, graph->Point(i).x);
        b.minY = std::min(b.minY, graph->Point(i).y);
        b.maxY = std::max(b.maxY, graph->Point(i).y);
    }
    return b;
}

// Stroke and fill areas of one element.
struct Areas {
    std::unique_ptr<PolygonGraph> stroke, fill;
};
Areas Graphs(const std::string& element, int dx = 0, int dy = 0) {
    wxXmlDocument doc;
    EXPECT_TRUE(svgtest::Parse(doc, "<svg>" + element + "</svg>")) << element;
    Areas a;
    SvgElementToGraphs(svgtest::Child(doc.GetRoot(), 0), dx, dy, a.stroke, a.fill);
    return a;
}

TEST(SvgShapeGraph, PathData) {
    const struct {
        const char* d;
        const char* expected;
    } cases[] = {
        {"M0 0 L10 0 L10 10 Z", "M0,0 L10,0 L10,10 Z"},
        {"M0 0 L10 0 L10 10 z", "M0,0 L10,0 L10,10 Z"},
        {"M0 0 10 0 10 10z", "M0,0 L10,0 L10,10 Z"},
        {"M0 0 L10 0 L10 10 z m 5 5 l 1 0", "M0,0 L10,0 L10,10 Z M5,5 L6,5"},
        {"M0 0 L10 0 z l 5 5", "M0,0 L10,0 Z M0,0 L5,5"},
        {"M0 0 L10 0 Q15 5 20 0 L30 30", "M0,0 L10,0 C20,0 L30,30"},
        {"M0 0 q5 5 10 0 t10 0 T30 0", "M0,0 C10,0 C20,0 C30,0"},
        {"M1e-3 0 L2E+1 0", "M0.001,0 L20,0"},
        {"m1 1 h5 v5 H0 V0", "M1,1 L6,1 L6,6 L0,6 L0,0"},
        {"M0 0 L10 10 L20", "M0,0 L10,10"},
        {"M0 0 L5,5 z 1 1", "M0,0 L5,5 Z"},
        {"M0 0 L+5 5", "M0,0 L5,5"},
        {"M0 0 L1e5 5", "M0,0 L100000,5"},
        {"M0 0 L1.5.5 2) L9 9", "M0,0 L1.5,0.5 L9,9"},
        {"M0 0 A5 5 0 0 1 10 0 a5 5 0 1 0 10 0", "M0,0 A10,0 A20,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.d), c.expected) << c.d;
}

TEST(SvgShapeGraph, CubicTangentsAndArcs) {
    VectorPath path;
    ParseSvgPathData(path, "M0 0 L10 10 S20 0 30 10 C40 10 50 20 60 20 s10 0 10 10");
    ASSERT_EQ(path.commands.size(), 5u);
    // The smooth segment after a line starts at the current point: zero start tangent.
    const auto* s1 = static_cast<const PathDescrCubicTo*>(path.commands[2].get());
    EXPECT_EQ(s1->start, Geom::Point(0, 0));
    EXPECT_EQ(s1->end, Geom::Point(30, 30));
    // After a cubic the first control point mirrors the last one: (2*60-50, 2*20-20) = (70, 20).
    const auto* s2 = static_cast<const PathDescrCubicTo*>(path.commands[4].get());
    EXPECT_EQ(s2->start, Geom::Point(30, 0));
    EXPECT_EQ(s2->p, Geom::Point(70, 30));

    // A quadratic segment becomes the cubic with control points 2/3 of the way to its control
    // point; a smooth quadratic mirrors the previous control point: (2*20-15, 2*0-5) = (25, -5).
    VectorPath quads;
    ParseSvgPathData(quads, "M10 0 Q15 5 20 0 T30 0");
    ASSERT_EQ(quads.commands.size(), 3u);
    const auto* q1 = static_cast<const PathDescrCubicTo*>(quads.commands[1].get());
    EXPECT_NEAR(q1->start[Geom::X], 10, 1e-4);
    EXPECT_NEAR(q1->start[Geom::Y], 10, 1e-4);
    EXPECT_NEAR(q1->end[Geom::X], 10, 1e-4);
    EXPECT_NEAR(q1->end[Geom::Y], -10, 1e-4);
    const auto* q2 = static_cast<const PathDescrCubicTo*>(quads.commands[2].get());
    EXPECT_NEAR(q2->start[Geom::X], 10, 1e-4);   // 3 x 2/3 x ((25, -5) - (20, 0))
    EXPECT_NEAR(q2->start[Geom::Y], -10, 1e-4);
    EXPECT_NEAR(q2->end[Geom::Y], 10, 1e-4);

    VectorPath arcs;
    ParseSvgPathData(arcs, "M0 0 A5 6 30 1 0 10 0");
    const auto* arc = static_cast<const PathDescrArcTo*>(arcs.commands[1].get());
    EXPECT_TRUE(arc->large);
    EXPECT_TRUE(arc->clockwise);  // sweep flag 0
    EXPECT_EQ(arc->angle, 30);
}

TEST(SvgShapeGraph, EllipseAndPointLists) {
    std::unique_ptr<VectorPath> circle = EllipseToPath(0, 0, 10, 10);
    EXPECT_EQ(Commands(*circle), "M-10,0 C0,-10 C10,0 C0,10 C-10,0 Z");
    const auto* first = static_cast<const PathDescrCubicTo*>(circle->commands[1].get());
    EXPECT_NEAR(first->start[Geom::Y], -3 * 5.522848, 1e-4);

    EXPECT_EQ(ParsePointList("0,0 10,0 10,10"), (std::vector<double>{0, 0, 10, 0, 10, 10}));
    EXPECT_EQ(ParsePointList("0 0 10 0 10 10"), (std::vector<double>{0, 0, 10, 0, 10, 10}));
    EXPECT_EQ(ParsePointList("1,2 3"), (std::vector<double>{1, 2}));
    EXPECT_EQ(Commands(*PolygonToPath("0,0 10,0 10,10")), "M0,0 L10,0 L10,10 Z");
    EXPECT_EQ(Commands(*PolylineToPath("0,0 10,0")), "M0,0 L10,0");
    EXPECT_EQ(Commands(*PolygonToPath("")), "");
}

TEST(SvgShapeGraph, Matrices) {
    EXPECT_EQ(ParseSvgMatrix("matrix(2 0 0 2 5 6)"), (SvgMatrix{2, 0, 0, 2, 5, 6}));
    EXPECT_EQ(ParseSvgMatrix("matrix(2,0,0,2,5,6)"), (SvgMatrix{2, 0, 0, 2, 5, 6}));
    EXPECT_EQ(ParseSvgMatrix("translate(5, 6) scale(2)"), (SvgMatrix{2, 0, 0, 2, 5, 6}));
    EXPECT_EQ(ParseSvgMatrix("matrix(1 2)"), (SvgMatrix{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(ParseSvgMatrix("nonsense"), (SvgMatrix{1, 0, 0, 1, 0, 0}));
}

TEST(SvgShapeGraph, StrokeAndFillAreas) {
    // Fill and stroke of a rectangle with rounded corners: the outer edge of the stroke is rounded
    // by 3 + 5, the inner one comes to a corner. The arcs are flattened, which takes a little more.
    const double cut = 4 - 3.14159265;  // a square minus its quarter circles, per unit radius squared
    Areas rect = Graphs("<rect x='0' y='0' width='100' height='50' rx='3' fill='red' stroke='blue' stroke-width='10'/>");
    ASSERT_TRUE(rect.fill && rect.stroke);
    EXPECT_NEAR(Area(rect.fill.get()), 5000 - cut * 9 - 2, 2);
    EXPECT_NEAR(Area(rect.stroke.get()), 110 * 60 - cut * 64 - 90 * 40 - 4, 4);

    // The corner radii as SVG reads them.
    const struct {
        const char* attributes;
        double rx, ry;
    } radii[] = {
        {"", 0, 0}, {"rx='4'", 4, 4}, {"ry='5'", 5, 5}, {"rx='4' ry='2'", 4, 2}, {"rx='80'", 50, 25},
        {"rx='-3' ry='2'", 2, 2}, {"rx='0' ry='6'", 0, 6}, {"rx='x'", 0, 0},
    };
    for (const auto& c : radii) {
        wxXmlDocument doc;
        ASSERT_TRUE(svgtest::Parse(doc, std::string("<svg><rect ") + c.attributes + "/></svg>"));
        const wxXmlNode* r = doc.GetRoot()->GetChildren();
        double rx = -1, ry = -1;
        SvgRectRadii(r->GetAttribute("rx"), r->GetAttribute("ry"), 100, 50, rx, ry);
        EXPECT_DOUBLE_EQ(rx, c.rx) << c.attributes;
        EXPECT_DOUBLE_EQ(ry, c.ry) << c.attributes;
    }
    Areas elliptic = Graphs("<rect width='100' height='50' rx='10' ry='5' fill='red'/>");
    ASSERT_TRUE(elliptic.fill);
    EXPECT_NEAR(Area(elliptic.fill.get()), 5000 - cut * 50 - 3, 3);

    // Thin strokes are outlined 1 unit wide, with or without a width.
    for (const char* width : {"stroke-width='0.2'", ""}) {
        Areas line = Graphs(std::string("<line x1='0' y1='0' x2='100' y2='0' stroke='red' ") + width + "/>");
        EXPECT_FALSE(line.fill);
        EXPECT_NEAR(Area(line.stroke.get()), 100, 0.5) << width;
    }

    // Join keywords are compared in lower case. The miter limit is SVG's: the miter's length over
    // the stroke's width, 4 unless set; this corner's miter is 6.89 widths long.
    auto joinArea = [](const char* extra) {
        return Area(Graphs(std::string("<polyline points='0,0 100,0 0,30' fill='none' stroke='red' "
                                       "stroke-width='2' ") + extra + "/>").stroke.get());
    };
    EXPECT_NEAR(joinArea("stroke-linejoin='Round'"), joinArea("stroke-linejoin='round'"), 1e-6);
    EXPECT_NEAR(joinArea(""), joinArea("stroke-linejoin='bevel'"), 1e-6);
    EXPECT_NEAR(joinArea("stroke-miterlimit='6.8'"), joinArea("stroke-linejoin='bevel'"), 1e-6);
    EXPECT_GT(joinArea("stroke-miterlimit='7'"), joinArea("stroke-linejoin='round'") + 1);

    // Dashes, as SVG reads them: an odd list repeated, the offset moving the pattern on; "none", a
    // negative length or nothing but zeros leave the stroke solid.
    auto dashedArea = [](const char* dashes) {
        return Area(Graphs(std::string("<line x1='0' y1='0' x2='100' y2='0' stroke='red' stroke-width='2' ") + dashes +
                           "/>").stroke.get());
    };
    EXPECT_NEAR(dashedArea("stroke-dasharray='10 30'"), 60, 0.5);                           // 0-10, 40-50, 80-90
    EXPECT_NEAR(dashedArea("stroke-dasharray='10 30' stroke-dashoffset='5'"), 50, 0.5);    // 0-5, 35-45, 75-85
    EXPECT_NEAR(dashedArea("stroke-dasharray='10 30' stroke-dashoffset='-35'"), 50, 0.5);  // as offset 5
    EXPECT_NEAR(dashedArea("stroke-dasharray='10, 10 30'"), 100, 0.5);  // 10 10 30 10 10 30: 0-10 20-50 60-70
    for (const char* solid : {"stroke-dasharray='none'", "stroke-dasharray='4 -1'", "stroke-dasharray='0 0'"})
        EXPECT_NEAR(dashedArea(solid), 200, 0.5) << solid;
    // A closed outline's last dash runs on into its first, joined at the corner it passes.
    const double square = Area(Graphs("<rect width='10' height='10' fill='none' stroke='red' stroke-width='2' "
                                      "stroke-dasharray='30 5' stroke-dashoffset='5'/>").stroke.get());
    EXPECT_NEAR(square, 2 * 35, 0.3);  // ended apart there, its outer square unit would be missing: 69

    // Polygons from both point-list forms.
    EXPECT_NEAR(Area(Graphs("<polygon points='0,0 10,0 10,10'/>").fill.get()), 50, 0.01);
    EXPECT_NEAR(Area(Graphs("<polygon points='0 0 10 0 10 10'/>").fill.get()), 50, 0.01);

    // The element's matrix applies before the translation.
    Areas moved = Graphs("<rect width='10' height='10' transform='matrix(2 0 0 2 0 0)'/>", 5, 0);
    const Bounds b = BoundsOf(moved.fill.get());
    EXPECT_EQ(b.minX, 5);
    EXPECT_EQ(b.maxX, 25);
    EXPECT_EQ(b.maxY, 20);

    // A circle without a radius has no area.
    EXPECT_EQ(Area(Graphs("<circle cx='5' cy='5'/>").fill.get()), 0);
    // Even-odd fills leave the inner ring empty.
    const char* ring = "<path d='M0 0 H100 V100 H0 Z M25 25 H75 V75 H25 Z' fill-rule='evenodd'/>";
    EXPECT_NEAR(Area(Graphs(ring).fill.get()), 10000 - 2500, 0.01);
}

TEST(SvgShapeGraph, WhichAreas) {
    const struct {
        const char* element;
        bool stroke, fill;
    } cases[] = {
        {"<rect width='5' height='5'/>", false, true},                             // no paint: filled black
        {"<rect width='5' height='5' fill='none'/>", false, false},                // invisible
        {"<rect width='5' height='5' fill='red' stroke='none'/>", false, true},    // no stroke area
        {"<rect width='5' height='5' stroke='red'/>", true, true},                 // default fill is black
        {"<rect width='5' height='5' fill='none' stroke='red'/>", true, false},
        {"<rect width='5' height='5' style='fill:none;stroke:red'/>", true, false},
        {"<line x2='5' stroke='red'/>", true, false},
        {"<line x2='5'/>", false, false},
        {"<path d='' fill='red'/>", false, false},
        {"<text>a</text>", false, false},
        {"<g><rect width='5' height='5'/></g>", false, false},
        {"<circle cx='nan' cy='10' r='5' stroke='red'/>", false, false},  // not finite: no geometry
        {"<rect width='inf' height='5'/>", false, false},
        {"<circle cx='1e39' cy='10' r='5'/>", false, false},
    };
    for (const auto& c : cases) {
        Areas a = Graphs(c.element);
        EXPECT_EQ(a.stroke != nullptr, c.stroke) << c.element;
        EXPECT_EQ(a.fill != nullptr, c.fill) << c.element;
        std::unique_ptr<PolygonGraph> fill;
        std::unique_ptr<PolygonGraph> first;
        wxXmlDocument doc;
        svgtest::Parse(doc, std::string("<svg>") + c.element + "</svg>");
        first = SvgElementToGraph(svgtest::Child(doc.GetRoot(), 0), 0, 0, fill);
        EXPECT_EQ(first != nullptr, c.stroke || c.fill) << c.element;
        EXPECT_EQ(fill != nullptr, c.stroke && c.fill) << c.element;
    }
}

}  // namespace
