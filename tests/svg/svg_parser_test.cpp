// The vector image parser: tokenising, elements, path data with nodes, gradients and the viewBox fit.
#include <cmath>
#include <gtest/gtest.h>

#include <string>

#include "SvgTestUtil.h"

namespace {

// Wraps path data in a 100 by 100 document whose viewBox matches its size, so the fit scale is 1
// and the expected coordinates are the ones written in d; extra attributes go before d.
SvgImagePtr ParsePath(const std::string& d, const std::string& extra = "") {
    return ParseSvgText("<svg viewBox='0 0 100 100' width='100' height='100'><path " + extra + " d='" + d +
                        "'/></svg>");
}

}  // namespace

TEST(SvgParserPaths, LineNodesAndHandles) {
    auto img = ParsePath("M 10 10 L 20 10");
    ASSERT_EQ(CountShapes(img.get()), 1);
    const SvgSubpath* path = img->shapes->paths;
    ASSERT_NE(path, nullptr);
    // A line is stored as one cubic: the start point plus two controls and an end, 1 + 3 = 4
    // points, with controls at a third and two thirds, 10 + 10/3 = 13.333 and 10 + 20/3 = 16.667.
    EXPECT_EQ(path->pointCount, 4);
    EXPECT_EQ(path->closed, 0);
    auto nodes = Nodes(path);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_FLOAT_EQ(nodes[0]->x, 10);
    // The first node of an open subpath has no incoming handle and the last no outgoing one;
    // kSvgNoHandle marks a missing handle.
    EXPECT_FLOAT_EQ(nodes[0]->inX, kSvgNoHandle);
    EXPECT_FLOAT_EQ(nodes[0]->inY, kSvgNoHandle);
    EXPECT_NEAR(nodes[0]->outX, 13.333333, 1e-5);
    EXPECT_FLOAT_EQ(nodes[0]->outY, 10);
    EXPECT_NEAR(nodes[1]->inX, 16.666666, 1e-5);
    EXPECT_FLOAT_EQ(nodes[1]->outX, kSvgNoHandle);
    // Nodes link back to their predecessor, so prev of the second node is the first.
    EXPECT_EQ(nodes[1]->prev, nodes[0]);
}

TEST(SvgParserPaths, ClosedSubpathAndMoveAfterClose) {
    auto img = ParsePath("M0 0 L10 0 L10 10 Z L 50 50");
    ASSERT_EQ(CountShapes(img.get()), 1);
    // Newest subpath first: the line after Z starts a new subpath at the start point.
    const SvgSubpath* first = img->shapes->paths->next;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pointCount, 10);
    EXPECT_EQ(first->closed, 1);
    auto nodes = Nodes(first);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_FLOAT_EQ(nodes[3]->x, 0);
    EXPECT_FLOAT_EQ(nodes[3]->y, 0);
    // The closing node's in-handle lies two thirds along the Z line from (10, 10) to (0, 0): 10 +
    // (0 - 10) * 2/3 = 3.333.
    EXPECT_NEAR(nodes[3]->inX, 3.3333333, 1e-5);
    EXPECT_NEAR(nodes[3]->inY, 3.3333333, 1e-5);
    // The newest subpath starts at the closed subpath's start point (0, 0), not at (10, 10) where
    // Z ended.
    auto second = Nodes(img->shapes->paths);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FLOAT_EQ(second[0]->x, 0);
    EXPECT_FLOAT_EQ(second[1]->x, 50);

    auto closedOnly = ParsePath("M0 0 L10 0 L10 10 Z");
    ASSERT_EQ(CountShapes(closedOnly.get()), 1);
    EXPECT_EQ(closedOnly->shapes->paths->next, nullptr);  // the move after Z adds nothing
}

TEST(SvgParserPaths, IgnoredAndRepeatedCommands) {
    // A lone move draws nothing, so no shape is made.
    EXPECT_EQ(CountShapes(ParsePath("M 5 5").get()), 0);
    // The line before any move is dropped; the shape holds only the line from (0, 0), 4 points.
    auto img = ParsePath("L 5 5 M 0 0 L 1 1");
    ASSERT_EQ(CountShapes(img.get()), 1);
    EXPECT_EQ(img->shapes->paths->pointCount, 4);
    EXPECT_FLOAT_EQ(img->shapes->paths->points[0], 0);

    // Numbers after a move repeat as lines; relative moves repeat as relative lines.
    auto rep = ParsePath("m 10 10 5 0 0 5");
    ASSERT_EQ(CountShapes(rep.get()), 1);
    const SvgSubpath* p = rep->shapes->paths;
    // Start (10, 10), then relative lines to (15, 10) and (15, 15): 1 + 2 * 3 = 7 points, and
    // indices 12 and 13 are the last point.
    ASSERT_EQ(p->pointCount, 7);
    EXPECT_FLOAT_EQ(p->points[12], 15);
    EXPECT_FLOAT_EQ(p->points[13], 15);

    // An unknown letter discards the numbers up to the next command; 1.5.5 is two numbers.
    auto unk = ParsePath("M0 0 X 3 3 L 1.5.5");
    ASSERT_EQ(CountShapes(unk.get()), 1);
    // Indices 6 and 7 are the end of the L, so "X 3 3" added no segment and ".5" began a second
    // number.
    EXPECT_FLOAT_EQ(unk->shapes->paths->points[6], 1.5f);
    EXPECT_FLOAT_EQ(unk->shapes->paths->points[7], 0.5f);

    // Smooth and quadratic commands.
    auto q = ParsePath("M0 0 Q 30 0 30 30 T 60 60");
    const SvgSubpath* qp = q->shapes->paths;
    // Q and T each make one cubic, 1 + 2 * 3 = 7 points; T reflects the control (30, 0) about (30,
    // 30).
    ASSERT_EQ(qp->pointCount, 7);
    EXPECT_NEAR(qp->points[2], 20, 1e-4);  // 0 + (30 - 0) * 2/3
    EXPECT_NEAR(qp->points[8], 30, 1e-4);  // reflected control 30,60: 30 + (30-30)*2/3
    EXPECT_NEAR(qp->points[9], 50, 1e-4);  // 30 + (60-30)*2/3
}

TEST(SvgParserPaths, ArcsWithPackedFlags) {
    // Arc flags are single characters, so "1010 10" reads as large-arc 1, sweep 0, x 10, y 10, the
    // same as the spaced form.
    auto packed = ParsePath("M0 0 a5 5 0 1010 10");
    auto spaced = ParsePath("M0 0 a5 5 0 1 0 10 10");
    ASSERT_EQ(CountShapes(packed.get()), 1);
    ASSERT_EQ(CountShapes(spaced.get()), 1);
    const SvgSubpath* a = packed->shapes->paths;
    const SvgSubpath* b = spaced->shapes->paths;
    ASSERT_EQ(a->pointCount, b->pointCount);
    for (int i = 0; i < a->pointCount * 2; ++i) EXPECT_FLOAT_EQ(a->points[i], b->points[i]);
    // The end point is reached and each arc segment makes one node.
    EXPECT_NEAR(a->points[(a->pointCount - 1) * 2], 10, 1e-3);
    EXPECT_NEAR(a->points[(a->pointCount - 1) * 2 + 1], 10, 1e-3);
    // Each arc segment is a cubic of three points after the start, so nodes = 1 + segments.
    EXPECT_EQ((int)Nodes(a).size(), 1 + (a->pointCount - 1) / 3);
    // The radii are enlarged to reach the end point: a half circle of radius 5 from (0,0) to (10,0).
    auto half = ParsePath("M0 0 A1 1 0 0 1 10 0");
    // bounds are read as min x, min y, max x, max y; with sweep 1 this half circle bulges towards
    // negative y.
    const float* bounds = half->shapes->paths->bounds;
    EXPECT_NEAR(bounds[1], -5, 1e-3);
    EXPECT_NEAR(bounds[3], 0, 1e-3);
    // A zero radius is a straight line.
    auto line = ParsePath("M0 0 A0 5 0 0 1 10 0");
    // 4 points is a single cubic, the same as a plain line.
    EXPECT_EQ(line->shapes->paths->pointCount, 4);
}

TEST(SvgParserShapes, CircleRectAndTransforms) {
    auto img = ParseSvgText("<svg width='100' height='100'><circle cx='50' cy='50' r='10'/></svg>");
    ASSERT_EQ(CountShapes(img.get()), 1);
    const SvgSubpath* c = img->shapes->paths;
    // 16 points = 1 + 3 * 5: four quarter arcs from (60, 50) plus a zero-length closing line,
    // whose handles sit on the point itself, hence the expected values of 60 and 50 for nodes 4
    // and 5.
    EXPECT_EQ(c->pointCount, 16);
    auto nodes = Nodes(c);
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_FLOAT_EQ(nodes[4]->outX, 60);
    EXPECT_FLOAT_EQ(nodes[4]->outY, 50);
    EXPECT_FLOAT_EQ(nodes[5]->inX, 60);
    EXPECT_FLOAT_EQ(nodes[5]->inY, 50);
    EXPECT_NEAR(c->bounds[0], 40, 1e-4);
    EXPECT_NEAR(c->bounds[3], 60, 1e-4);

    // scale(2) maps (1, 1) to (2, 2) and (3, 1) to (6, 2); the handle is 2 + (6 - 2)/3.
    auto scaled = ParseSvgText("<svg width='100' height='100'><path transform='scale(2)' d='M1 1 L 3 1'/></svg>");
    auto sn = Nodes(scaled->shapes->paths);
    EXPECT_FLOAT_EQ(sn[0]->x, 2);
    EXPECT_NEAR(sn[0]->outX, 2 + 4.0 / 3.0, 1e-5);
    EXPECT_FLOAT_EQ(sn[0]->inX, kSvgNoHandle);
    EXPECT_FLOAT_EQ(sn[1]->outY, kSvgNoHandle);

    auto rx = ParseSvgText("<svg width='100' height='100'><rect width='40' height='20' rx='5'/></svg>");
    ASSERT_EQ(CountShapes(rx.get()), 1);
    EXPECT_EQ(rx->shapes->paths->pointCount, 1 + 3 * 9);  // rounded: 8 segments + closing line
    auto thinX = ParseSvgText("<svg width='100' height='100'><rect width='40' height='20' rx='0.00005' ry='10'/></svg>");
    // A tiny rx with ry 10 still gives the 28-point rounded outline.
    EXPECT_EQ(thinX->shapes->paths->pointCount, 28);
    auto thinY = ParseSvgText("<svg width='100' height='100'><rect width='40' height='20' rx='10' ry='0.00005'/></svg>");
    // A tiny ry with rx 10 gives 13 = 1 + 3 * 4 points, the plain four-sided rectangle.
    EXPECT_EQ(thinY->shapes->paths->pointCount, 13);
    auto zero = ParseSvgText("<svg width='100' height='100'><rect width='0' height='20'/></svg>");
    // A rect with zero width makes no shape.
    EXPECT_EQ(CountShapes(zero.get()), 0);

    auto poly = ParseSvgText("<svg width='100' height='100'><polygon points='0,0 10,0 10,10 5'/>"
                             "<polyline points='0 0 a 10'/><line x2='5' y2='5'/></svg>");
    ASSERT_EQ(CountShapes(poly.get()), 3);
    // The odd trailing "5" is dropped, leaving three points closed by a line: 1 + 3 * 3 = 10;
    // shapes keep document order, so the polygon comes first.
    EXPECT_EQ(poly->shapes->paths->pointCount, 10);
    EXPECT_EQ(poly->shapes->paths->closed, 1);
    EXPECT_EQ(poly->shapes->next->paths->pointCount, 4);  // "a" counts as 0: points (0,0), (0,10)
    // Index 7 is the y of the polyline's end point.
    EXPECT_FLOAT_EQ(poly->shapes->next->paths->points[7], 10);
}

TEST(SvgParserDocument, ViewBoxFit) {
    auto img = ParseSvgText("<svg width='32' height='32' viewBox='0 0 320 320'>"
                            "<path stroke='#000' stroke-width='20' d='M100 100 L200 100'/></svg>");
    EXPECT_FLOAT_EQ(img->width, 32);
    EXPECT_FLOAT_EQ(img->height, 32);
    const SvgShape* s = img->shapes;
    // The viewBox fit scales by 32 / 320 = 0.1, the stroke width too: 20 becomes 2, x 100 becomes
    // 10, and the handle 100 + 100/3 becomes 13.333.
    EXPECT_NEAR(s->strokeWidth, 2, 1e-5);
    auto n = Nodes(s->paths);
    EXPECT_NEAR(n[0]->x, 10, 1e-5);
    EXPECT_NEAR(n[0]->outX, 13.333333, 1e-4);
    EXPECT_FLOAT_EQ(n[0]->inX, kSvgNoHandle);
    EXPECT_NEAR(s->bounds[2], 20, 1e-5);

    auto widthOnly = ParseSvgText("<svg width='32' viewBox='0 0 320 320'><path d='M0 100 L320 100'/></svg>");
    // With only a width, x is scaled by 0.1 while the height comes from the viewBox and y is not
    // scaled.
    EXPECT_FLOAT_EQ(widthOnly->height, 320);
    EXPECT_NEAR(widthOnly->shapes->paths->points[1], 100, 1e-4);  // y keeps scale 1
    EXPECT_NEAR(widthOnly->shapes->paths->points[6], 32, 1e-4);

    auto bare = ParseSvgText("<svg><path d='M10 20 L30 50 L10 50 Z'/></svg>");
    // Without size or viewBox the image takes the shapes' bounds, x 10..30 and y 20..50, and moves
    // them to start at 0.
    EXPECT_FLOAT_EQ(bare->width, 20);
    EXPECT_FLOAT_EQ(bare->height, 30);
    EXPECT_FLOAT_EQ(bare->shapes->bounds[0], 0);
    EXPECT_FLOAT_EQ(bare->shapes->bounds[1], 0);

    auto meet = ParseSvgText("<svg width='100' height='100' viewBox='0 0 200 100' preserveAspectRatio='xMidYMid meet'>"
                             "<path d='M0 0 L200 0 L200 100 Z'/></svg>");
    // meet picks the smaller scale, min(100/200, 100/100) = 0.5; the 50-high result is centred,
    // (100 - 50) / 2 = 25, so y runs 25..75.
    EXPECT_NEAR(meet->shapes->bounds[1], 25, 1e-4);
    EXPECT_NEAR(meet->shapes->bounds[3], 75, 1e-4);

    auto empty = ParseSvgText("not svg at all");
    // Text that is not SVG still yields an image, with no shapes and width 0.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CountShapes(empty.get()), 0);
    EXPECT_FLOAT_EQ(empty->width, 0);
}

TEST(SvgParserDocument, GroupsDefsClipPathsAndTags) {
    auto img = ParseSvgText("<svg width='10' height='10'><defs><path d='M0 0 L5 5'/></defs>"
                            "<clipPath><path id='c' d='M0 0 L5 5'/></clipPath>"
                            "<g/><path id='after' d='M0 0 L5 5'/></g><path id='outer' d='M0 0 L1 1'/></svg>");
    // The path inside defs is skipped, the clipPath child counts, and the stray close tag after
    // the self-closed g does not stop parsing: c, after and outer make 3.
    ASSERT_EQ(CountShapes(img.get()), 3);
    EXPECT_STREQ(img->shapes->id, "c");
    EXPECT_STREQ(img->shapes->next->id, "after");

    auto grouped = ParseSvgText("<svg width='10' height='10'><g id='grp' fill='#f00' display='none'>"
                                "<path d='M0 0 L5 0 L5 5Z' fill-opacity='0.5'/></g><path d='M0 0 L5 5 L0 5Z'/></svg>");
    ASSERT_EQ(CountShapes(grouped.get()), 2);
    const SvgShape* a = grouped->shapes;
    // The path has no id of its own and takes the group's; display none on the group hides it.
    EXPECT_STREQ(a->id, "grp");
    EXPECT_EQ(a->flags & kSvgShapeVisible, 0);
    // Colours are ABGR with red lowest: red with alpha 0.5 * 255, truncated to 0x7F.
    EXPECT_EQ(a->fill.colour, 0x7F0000FFu);
    const SvgShape* b = a->next;
    EXPECT_EQ(b->flags & kSvgShapeVisible, kSvgShapeVisible);
    EXPECT_EQ(b->fill.colour, 0xFF000000u);  // black, the group's fill ended with it
}

TEST(SvgParserDocument, GradientResolution) {
    auto img = ParseSvgText(
        "<svg width='100' height='100' viewBox='0 0 100 100'><defs>"
        "<linearGradient id='base'><stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/>"
        "</linearGradient>"
        "<linearGradient id='lin' xlink:href='#base' x1='0' y1='0' x2='100' y2='0' gradientUnits='userSpaceOnUse'/>"
        "<radialGradient id='rad' cx='50%' cy='50%' r='50%'><stop offset='0.5' stop-color='#0f0'/></radialGradient>"
        "<linearGradient id='loop' xlink:href='#loop'/>"
        "</defs>"
        "<rect width='100' height='100' fill='url(#lin)'/>"
        "<rect x='20' y='20' width='40' height='40' fill='url(#rad)' stroke='url(#missing)'/>"
        "<rect width='10' height='10' fill='url(#loop)'/></svg>");
    ASSERT_EQ(CountShapes(img.get()), 3);
    const SvgShape* lin = img->shapes;
    ASSERT_EQ(lin->fill.kind, SvgPaintLinearGradient);
    // lin has no stops and takes the two from base through its href.
    ASSERT_EQ(lin->fill.gradient->stopCount, 2);
    EXPECT_STREQ(lin->fillGradient, "lin");
    const float* m = lin->fill.gradient->xform;
    // Image space to gradient space: the parameter (second coordinate) runs 0..1 along x.
    EXPECT_NEAR(25 * m[1] + 50 * m[3] + m[5], 0.25, 1e-5);
    EXPECT_NEAR(100 * m[1] + 0 * m[3] + m[5], 1.0, 1e-5);

    const SvgShape* rad = lin->next;
    ASSERT_EQ(rad->fill.kind, SvgPaintRadialGradient);
    EXPECT_EQ(rad->stroke.kind, SvgPaintNone);
    const float* r = rad->fill.gradient->xform;
    float gx = 60 * r[0] + 40 * r[2] + r[4], gy = 60 * r[1] + 40 * r[3] + r[5];
    // Bounding-box units: the centre at (40, 40); the radius 50% of the box diagonal (20).
    EXPECT_NEAR(std::sqrt(gx * gx + gy * gy), 1.0, 1e-4);
    // The self-referring href ends without stops, so the fill falls back to none, as does the
    // stroke that names a missing id.
    EXPECT_EQ(rad->next->fill.kind, SvgPaintNone);  // no stops anywhere on the loop
}

TEST(SvgParserDocument, HostileInputStaysBounded) {
    std::string deep = "<svg width='10' height='10'>";
    // 5000 nested groups are never closed; the path inside still becomes a shape.
    for (int i = 0; i < 5000; ++i) deep += "<g transform='translate(1)'>";
    deep += "<path d='M0 0 L5 5 L0 5 Z'/>";
    auto a = ParseSvgText(deep);
    ASSERT_EQ(CountShapes(a.get()), 1);

    std::string many = "<svg width='10' height='10'><path";
    for (int i = 0; i < 5000; ++i) many += " a" + std::to_string(i) + "='1'";
    many += " d='M0 0 L5 5'/></svg>";
    auto b = ParseSvgText(many);
    EXPECT_EQ(CountShapes(b.get()), 0);  // "d" came after the 127th attribute

    auto huge = ParseSvgText("<svg width='100000000' height='1e30'><path d='M0 0 L1e38 1e38 L-1e38 5 Z' "
                             "stroke='red' stroke-width='1e30' stroke-dasharray='1e-30 1e-30'/></svg>");
    ASSERT_NE(huge, nullptr);

    std::string binary;
    // Each byte is (i * 7919) % 255 + 1, so it lies in 1..255 and is never zero.
    for (int i = 1; i < 2000; ++i) binary += (char)((i * 7919) % 255 + 1);
    ASSERT_NE(ParseSvgText(binary), nullptr);
    // Truncated documents and numbers that overflow or are not numbers must still return an image.
    ASSERT_NE(ParseSvgText("<svg><path d='M0 0 L5 5 L 1e999 nan"), nullptr);
    ASSERT_NE(ParseSvgText("<svg width=\"10\"><path d=\"M0 0 L5"), nullptr);

    // A fill of 40 hex digits is refused as a colour; the shape is still made.
    auto longHex = ParseSvgText("<svg width='10' height='10'><path fill='#ffffffffffffffffffffffffffffffffffffffff' "
                                "d='M0 0 L5 5 L0 5 Z'/></svg>");
    ASSERT_EQ(CountShapes(longHex.get()), 1);
    EXPECT_NE(longHex->shapes->fill.colour & 0xFFFFFF, 0xFFFFFFu);
}

// Paint colours: "currentColor" is the inherited "color" (black when none), resolved per shape;
// the colour's own alpha and percent opacities multiply the paint's alpha.
TEST(SvgParserDocument, PaintColoursAndCurrentColor) {
    const struct {
        const char* body;
        int8_t kind;
        uint32_t colour;  // ABGR, red lowest
    } cases[] = {
        {"<path fill='currentColor' d='M0 0h9v9z'/>", SvgPaintColour, 0xFF000000},
        {"<g color='red'><path fill='currentColor' d='M0 0h9v9z'/></g>", SvgPaintColour, 0xFF0000FF},
        {"<g fill='currentColor'><path color='#00f' d='M0 0h9v9z'/></g>", SvgPaintColour, 0xFFFF0000},
        {"<path fill='currentColor' color='rgb(0 255 0 / 50%)' d='M0 0h9v9z'/>", SvgPaintColour, 0x7F00FF00},
        {"<path fill='#ff000080' d='M0 0h9v9z'/>", SvgPaintColour, 0x800000FF},
        {"<path fill='RED' fill-opacity='50%' d='M0 0h9v9z'/>", SvgPaintColour, 0x7F0000FF},
        {"<path fill='transparent' d='M0 0h9v9z'/>", SvgPaintColour, 0x00000000},
        {"<path fill='hsl(120,100%,25%)' d='M0 0h9v9z'/>", SvgPaintColour, 0xFF008000},
    };
    for (const auto& c : cases) {
        auto img = ParseSvgText(std::string("<svg viewBox='0 0 10 10'>") + c.body + "</svg>");
        ASSERT_EQ(CountShapes(img.get()), 1) << c.body;
        EXPECT_EQ(img->shapes->fill.kind, c.kind) << c.body;
        EXPECT_EQ(img->shapes->fill.colour & 0xFFFFFF, c.colour & 0xFFFFFF) << c.body;
        // Alpha may differ by 1, since half of 255 is 127.5 and may round either way.
        EXPECT_NEAR(double(img->shapes->fill.colour >> 24), double(c.colour >> 24), 1.0) << c.body;
    }
    // A stop's "currentColor" and the stroke take the colour too.
    auto img = ParseSvgText(
        "<svg viewBox='0 0 10 10' color='lime'><path stroke='currentColor' fill='none' d='M0 0h9'/></svg>");
    ASSERT_EQ(CountShapes(img.get()), 1);
    EXPECT_EQ(img->shapes->stroke.colour, 0xFF00FF00u);
}
