#include "geometry/PolygonGraph.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ring = std::vector<std::pair<double, double>>;

void AddRing(PolygonGraph& g, const Ring& ring)
{
    int base = g.PointCount();
    for (auto [x, y] : ring)
        g.AddPoint(x, y);
    int n = static_cast<int>(ring.size());
    for (int i = 0; i < n; i++)
        g.AddEdge(base + i, base + (i + 1) % n);
}

// Filled area of a graph whose filled side is left of every edge (y down).
double FilledArea(const PolygonGraph& g)
{
    double s = 0;
    for (int e = 0; e < g.EdgeCount(); e++) {
        const GraphEdge& ed = g.Edge(e);
        const GraphPoint& a = g.Point(ed.start);
        const GraphPoint& b = g.Point(ed.end);
        s += a.x * b.y - b.x * a.y;
    }
    return -s / 2;
}

Ring Square(double x, double y, double s, bool reversed = false)
{
    Ring r{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
    if (reversed)
        std::reverse(r.begin(), r.end());
    return r;
}

TEST(ResolveFill, SquareBothOrientations)
{
    for (bool rev : {false, true}) {
        PolygonGraph src, res;
        AddRing(src, Square(0, 0, 10, rev));
        EXPECT_EQ(res.ResolveFill(&src, FillNonZero, false), GeometryOk);
        EXPECT_EQ(res.EdgeCount(), 4);
        EXPECT_DOUBLE_EQ(FilledArea(res), 100);
        EXPECT_EQ(res.Kind(), 1);
        EXPECT_TRUE(res.IsBalanced());
    }
}

} // namespace
