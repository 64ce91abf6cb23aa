#include "GraphTestHelpers.h"

#include <gtest/gtest.h>

using namespace graph_test;

namespace {

struct FillCase {
    const char* name;
    std::vector<Ring> rings;
    int rule;
    bool invert;
    int edges;    // expected result edges
    double area;  // expected filled area
};

// Figure eight: a left and a right triangle meeting at (5, 5), with opposite windings.
const Ring kEight{{0, 0}, {10, 10}, {10, 0}, {0, 10}};

TEST(ResolveFill, RuleTable)
{
    const Ring outer = Square(0, 0, 10);
    const Ring holeOpposite = Square(3, 3, 4, true);
    const Ring holeSame = Square(3, 3, 4);
    const std::vector<FillCase> cases = {
        {"square nonzero", {outer}, FillNonZero, false, 4, 100},
        {"square reversed nonzero", {Square(0, 0, 10, true)}, FillNonZero, false, 4, 100},
        {"square twice nonzero", {outer, outer}, FillNonZero, false, 4, 100},
        {"square twice odd-even", {outer, outer}, FillOddEven, false, 0, 0},
        {"square and reverse nonzero", {outer, Square(0, 0, 10, true)}, FillNonZero, false, 0, 0},
        {"figure eight nonzero", {kEight}, FillNonZero, false, 6, 50},
        {"figure eight odd-even", {kEight}, FillOddEven, false, 6, 50},
        {"figure eight positive", {kEight}, FillPositive, false, 3, 25},
        {"figure eight positive inverted", {kEight}, FillPositive, true, 3, 25},
        {"opposite hole nonzero", {outer, holeOpposite}, FillNonZero, false, 8, 84},
        {"opposite hole odd-even", {outer, holeOpposite}, FillOddEven, false, 8, 84},
        {"same-direction hole nonzero", {outer, holeSame}, FillNonZero, false, 4, 100},
        {"same-direction hole odd-even", {outer, holeSame}, FillOddEven, false, 8, 84},
        // Winding -1 of a reversed square in y-down terms: gone under positive, kept inverted.
        {"positive drops winding -1", {outer}, FillPositive, false, 0, 0},
        {"positive inverted keeps winding -1", {outer}, FillPositive, true, 4, 100},
        {"positive keeps winding +1", {Square(0, 0, 10, true)}, FillPositive, false, 4, 100},
        // Touching contours: two squares sharing a corner.
        {"corner contact", {outer, Square(10, 10, 5)}, FillNonZero, false, 8, 125},
        // Coincident partial sides: squares sharing part of a side, same orientation.
        {"shared side part", {outer, Square(10, 4, 3)}, FillNonZero, false, 8, 109},
        // Zero-area sliver: a spike out and back along the same line.
        {"sliver spike", {{{0, 0}, {10, 0}, {10, 5}, {20, 5}, {10, 5}, {10, 10}, {0, 10}}}, FillNonZero, false, 5, 100},
        // A zero-area spike leaving the topmost point first: the rest of the part is still
        // reached from that point.
        {"spike at the top point", {{{-6, -6}, {6, -6}, {-8, -8}, {-6, -8}, {-8, -8}}}, FillOddEven, false, 3, 12},
        // Collinear points on the sides.
        {"collinear points", {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}}, FillNonZero, false, 6, 100},
        // Points that round to the same grid position merge; the short edge vanishes.
        {"sub-grid edge", {{{0, 0}, {10, 0}, {10.0001, 0.0001}, {10, 10}}}, FillNonZero, false, 3, 50},
        // Self-intersecting star: nonzero fills the centre, odd-even leaves it empty.
        {"pentagram nonzero", {{{50, 0}, {79.39, 90.45}, {2.45, 34.55}, {97.55, 34.55}, {20.61, 90.45}}},
         FillNonZero, false, 10, -1},
        {"pentagram odd-even", {{{50, 0}, {79.39, 90.45}, {2.45, 34.55}, {97.55, 34.55}, {20.61, 90.45}}},
         FillOddEven, false, 15, -1},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonGraph src, res;
        for (const Ring& r : c.rings)
            AddRing(src, r);
        ASSERT_EQ(res.ResolveFill(&src, c.rule, c.invert), GeometryOk);
        EXPECT_EQ(res.Kind(), 1);
        EXPECT_TRUE(res.IsBalanced());
        EXPECT_EQ(res.EdgeCount(), c.edges);
        if (c.area >= 0) {
            EXPECT_NEAR(FilledArea(res), c.area, 1e-2);
        }
        for (int p = 0; p < res.PointCount(); p++) {
            EXPECT_EQ(res.Point(p).savedDegree >= res.Point(p).incoming + res.Point(p).outgoing, true);
            EXPECT_EQ(RoundToGrid(res.Point(p).x), res.Point(p).x);
            EXPECT_EQ(RoundToGrid(res.Point(p).y), res.Point(p).y);
        }
    }
}

TEST(ResolveFill, FigureEightLobesShareTheCrossing)
{
    PolygonGraph src, res;
    AddRing(src, kEight);
    ASSERT_EQ(res.ResolveFill(&src, FillNonZero, false), GeometryOk);
    int crossing = -1;
    for (int p = 0; p < res.PointCount(); p++)
        if (res.Point(p).x == 5 && res.Point(p).y == 5)
            crossing = p;
    ASSERT_GE(crossing, 0);
    EXPECT_EQ(res.Point(crossing).incoming, 2);
    EXPECT_EQ(res.Point(crossing).outgoing, 2);
    // Uniquely filled: winding 1 inside both lobes, 0 outside.
    EXPECT_EQ(WindingAt(res, 2, 5), 1);
    EXPECT_EQ(WindingAt(res, 8, 5), 1);
    EXPECT_EQ(WindingAt(res, 5, 2), 0);

    PolygonGraph src2, pos;
    AddRing(src2, kEight);
    ASSERT_EQ(pos.ResolveFill(&src2, FillPositive, false), GeometryOk);
    PolygonGraph src3, neg;
    AddRing(src3, kEight);
    ASSERT_EQ(neg.ResolveFill(&src3, FillPositive, true), GeometryOk);
    // The two positive results are the two different lobes.
    EXPECT_NE(WindingAt(pos, 2, 5), WindingAt(neg, 2, 5));
    EXPECT_EQ(WindingAt(pos, 2, 5) + WindingAt(neg, 2, 5), 1);
    EXPECT_EQ(WindingAt(pos, 8, 5) + WindingAt(neg, 8, 5), 1);
}

TEST(ResolveFill, UnbalancedSource)
{
    // Two crossing open segments.
    PolygonGraph src, res;
    AddPolyline(src, {{0, 0}, {10, 10}});
    AddPolyline(src, {{0, 10}, {10, 0}});
    int pointsBefore = src.PointCount();
    double firstX = src.Point(1).x;
    for (int rule : {FillOddEven, FillNonZero, FillPositive}) {
        EXPECT_EQ(res.ResolveFill(&src, rule, false), GeometryBadInput);
        EXPECT_EQ(res.EdgeCount(), 0);
        // The check comes before any preparation: the source is untouched.
        EXPECT_EQ(src.PointCount(), pointsBefore);
        EXPECT_EQ(src.Point(1).x, firstX);
    }
    ASSERT_EQ(res.ResolveFill(&src, FillKeepAll, false), GeometryOk);
    EXPECT_EQ(res.EdgeCount(), 4);
    EXPECT_EQ(res.PointCount(), 5);
    EXPECT_TRUE(HasEdge(res, 0, 0, 5, 5));
    EXPECT_TRUE(HasEdge(res, 5, 5, 10, 10));
}

TEST(ResolveFill, DegenerateSourcesGiveEmptyResults)
{
    PolygonGraph empty, one, res;
    EXPECT_EQ(res.ResolveFill(&empty, FillNonZero, false), GeometryOk);
    EXPECT_EQ(res.EdgeCount(), 0);
    one.AddPoint(0, 0);
    one.AddPoint(1, 1);
    one.AddEdge(0, 1);
    EXPECT_EQ(res.ResolveFill(&one, FillNonZero, false), GeometryOk);
    EXPECT_EQ(res.EdgeCount(), 0);
    EXPECT_EQ(res.ResolveFill(nullptr, FillNonZero, false), GeometryBadInput);
    EXPECT_EQ(res.ResolveFill(&res, FillNonZero, false), GeometryBadInput);
}

TEST(ResolveFill, SourcePointAtCrossing)
{
    // A third contour, turning the other way, has a vertex exactly where the two diagonals of
    // the figure eight cross: it cuts a hole into the right lobe.
    PolygonGraph src, res;
    AddRing(src, kEight);
    AddRing(src, {{5, 5}, {8, 4}, {8, 6}});
    ASSERT_EQ(res.ResolveFill(&src, FillNonZero, false), GeometryOk);
    EXPECT_TRUE(res.IsBalanced());
    EXPECT_NEAR(FilledArea(res), 47, 1e-2);
    EXPECT_EQ(WindingAt(res, 2, 5), 1);
    EXPECT_EQ(WindingAt(res, 7.5, 5), 0);
    EXPECT_EQ(WindingAt(res, 9, 5), 1);
}

TEST(ResolveFill, OriginsFollowTheEdges)
{
    PolygonGraph src, res;
    src.SetOrigins(true);
    AddRing(src, kEight, 7);
    ASSERT_EQ(res.ResolveFill(&src, FillNonZero, false), GeometryOk);
    ASSERT_TRUE(res.HasOrigins());
    for (int e = 0; e < res.EdgeCount(); e++) {
        const EdgeOrigin& o = res.Origin(e);
        EXPECT_EQ(o.pathId, 7);
        // The pieces of the diagonals end at their middle.
        EXPECT_TRUE(o.tStart == 0 || o.tStart == 0.5 || o.tStart == 1) << o.tStart;
        EXPECT_TRUE(o.tEnd == 0 || o.tEnd == 0.5 || o.tEnd == 1) << o.tEnd;
        EXPECT_NE(o.tStart, o.tEnd);
    }
    PolygonGraph plain, res2;
    AddRing(plain, kEight);
    ASSERT_EQ(res2.ResolveFill(&plain, FillNonZero, false), GeometryOk);
    EXPECT_FALSE(res2.HasOrigins());
}

} // namespace

namespace {

TEST(ResolveFill, DistinctPointsAtOneGridPosition)
{
    // Found by fuzzing: a spike out of and back into two distinct points at the same position,
    // crossed by a self-intersecting ring.
    const std::vector<Ring> rings = {
        {{-763, -1000}, {-68.6, -762.508}, {-763, -762.508}, {-223, -306}, {-763, -762.508}, {-722, -376.12}},
        {{-486, 699}, {-279, -986}, {-732, -369}, {-267, -1000}},
    };
    for (int rule : {FillOddEven, FillNonZero, FillPositive}) {
        SCOPED_TRACE(rule);
        PolygonGraph src, res;
        for (const Ring& r : rings)
            AddRing(src, r);
        ASSERT_EQ(res.ResolveFill(&src, rule, false), GeometryOk);
        EXPECT_TRUE(res.IsBalanced());
        // Uniquely filled: winding 0 or 1 wherever we look.
        for (double y = -999.3; y < 699; y += 37.1)
            for (double x = -999.7; x < 0; x += 23.3) {
                int w = WindingAt(res, x, y);
                EXPECT_TRUE(w == 0 || w == 1) << x << " " << y << " " << w;
            }
    }
}

TEST(ResolveFill, CrossingOnAHorizontalEdgeKeepsItsRow)
{
    // Found by fuzzing: a crossing on the horizontal edge y = -222.793, interpolated a hair above
    // that row, went before the row's points to its left; the edges stayed out of order and
    // their crossings were found rows later. Areas from shapely (faces of the rings' union,
    // filled by the winding of a point inside).
    const std::vector<Ring> rings = {
        {{-995.137, -222.793}, {927.546, -222.793}, {401.521, 302.542}, {-595.471, -614.819}},
        {{-790.822, 33.448}, {944.676, -246.638}, {-78.869, 650.997}, {-222.793, -222.793}, {14.654, -222.793}},
    };
    const struct {
        int rule;
        double area;
    } cases[] = {{FillOddEven, 493162.74}, {FillNonZero, 698285.22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        PolygonGraph src, res;
        for (const Ring& r : rings)
            AddRing(src, r);
        ASSERT_EQ(res.ResolveFill(&src, c.rule, false), GeometryOk);
        EXPECT_TRUE(res.IsBalanced());
        EXPECT_NEAR(FilledArea(res), c.area, c.area * 1e-4);
        for (double y = -600.3; y < 650; y += 31.7)
            for (double x = -990.1; x < 940; x += 29.3) {
                const int w = WindingAt(res, x, y);
                EXPECT_TRUE(w == 0 || w == 1) << x << " " << y << " " << w;
            }
    }
}

} // namespace
