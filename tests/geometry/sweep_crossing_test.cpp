#include "geometry/PolygonGraph.h"
#include "geometry/SweepLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Seg {
    double x0, y0, x1, y1;
};

// A graph of separate segments (segment i from point 2i to 2i + 1) ready for the sweep tests.
void MakeSegments(PolygonGraph& g, const std::vector<Seg>& segs)
{
    for (const Seg& s : segs) {
        int a = g.AddPoint(s.x0, s.y0);
        int b = g.AddPoint(s.x1, s.y1);
        g.AddEdge(a, b);
    }
    g.SetPointData(true);
    g.SetEdgeGeometry(true);
    g.SetEdgeSweepData(true);
    g.PrepareGridPositions();
    g.PrepareEdgeGeometry();
}

SweepTreeNode Node(PolygonGraph& g, int edge)
{
    SweepTreeNode n;
    n.graph = &g;
    n.edge = edge;
    return n;
}

TEST(IntersectEdges, SharedEnds)
{
    // Two edges leaving point 0 in the wrong order (the left one goes right).
    PolygonGraph g;
    g.AddPoint(0, 0);
    g.AddPoint(10, 10);
    g.AddPoint(-10, 10);
    g.AddEdge(0, 1);
    g.AddEdge(0, 2);
    // Two edges ending at the same point.
    g.AddPoint(-10, 20);
    g.AddPoint(10, 20);
    g.AddPoint(0, 30);
    g.AddEdge(3, 5);
    g.AddEdge(4, 5);
    g.SetPointData(true);
    g.SetEdgeGeometry(true);
    g.SetEdgeSweepData(true);
    g.PrepareGridPositions();
    g.PrepareEdgeGeometry();
    SweepTreeNode l = Node(g, 0), r = Node(g, 1);
    Geom::Point p;
    double tl = 0, tr = 0;
    ASSERT_TRUE(IntersectEdges(&l, &r, false, p, tl, tr));
    EXPECT_EQ(p, Geom::Point(0, 0));
    EXPECT_EQ(tl, -1);
    EXPECT_EQ(tr, -1);
    SweepTreeNode l2 = Node(g, 2), r2 = Node(g, 3);
    EXPECT_FALSE(IntersectEdges(&l2, &r2, false, p, tl, tr));
}

TEST(IntersectEdges, Table)
{
    struct Case {
        const char* name;
        Seg left, right;
        bool differentGraphs;
        bool onlyDifferent;
        bool crosses;
        Geom::Point point;
    };
    const std::vector<Case> cases = {
        {"proper crossing", {0, 0, 10, 10}, {10, 0, 0, 10}, false, false, true, {5, 5}},
        {"proper crossing, other graph", {0, 0, 10, 10}, {10, 0, 0, 10}, true, true, true, {5, 5}},
        {"same graph with only different graphs", {0, 0, 10, 10}, {10, 0, 0, 10}, false, true, false, {}},
        {"diverging", {0, 0, -10, 10}, {1, 0, 11, 10}, false, false, false, {}},
        {"parallel", {0, 0, 10, 10}, {1, 0, 11, 10}, false, false, false, {}},
        {"no horizontal overlap", {0, 0, 1, 10}, {5, 0, 3, 10}, false, false, false, {}},
        {"upper end on the other's line", {0, 0, 0, 10}, {0, 5, -5, 10}, true, false, true, {0, 5}},
        {"lower end on the other's line", {0, 0, 0, 10}, {5, 0, 0, 5}, true, false, false, {}},
        {"upper end of the left on the right's line", {0, 5, 5, 10}, {0, 0, 0, 10}, true, false, true, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonGraph g1, g2;
        if (c.differentGraphs) {
            MakeSegments(g1, {c.left});
            MakeSegments(g2, {c.right});
        } else {
            MakeSegments(g1, {c.left, c.right});
        }
        SweepTreeNode l = Node(g1, 0);
        SweepTreeNode r = c.differentGraphs ? Node(g2, 0) : Node(g1, 1);
        Geom::Point p;
        double tl = 0, tr = 0;
        bool crosses = IntersectEdges(&l, &r, c.onlyDifferent, p, tl, tr);
        EXPECT_EQ(crosses, c.crosses);
        if (crosses && c.crosses) {
            EXPECT_NEAR(p.x(), c.point.x(), 1e-12);
            EXPECT_NEAR(p.y(), c.point.y(), 1e-12);
        }
    }
}

TEST(PointTouchesEdge, SquareAroundThePoint)
{
    PolygonGraph g;
    MakeSegments(g, {{0, 0, 10, 10}});
    g.edgeSweep[0].startPoint = 7;
    g.edgeSweep[0].endPoint = 8;
    const double c = 1.0 / 512;
    EXPECT_TRUE(PointTouchesEdge(&g, 0, Geom::Point(5, 5), 1));
    EXPECT_TRUE(PointTouchesEdge(&g, 0, Geom::Point(5, 5 + 0.5 * c), 1));
    EXPECT_FALSE(PointTouchesEdge(&g, 0, Geom::Point(5, 5 + 2 * c), 1));
    EXPECT_FALSE(PointTouchesEdge(&g, 0, Geom::Point(5, 5 + 10 * c), 1));
    EXPECT_FALSE(PointTouchesEdge(&g, 0, Geom::Point(11, 11), 1));
    EXPECT_FALSE(PointTouchesEdge(&g, 0, Geom::Point(-1, -1), 1));
    // The edge's own end result points never touch it.
    EXPECT_FALSE(PointTouchesEdge(&g, 0, Geom::Point(5, 5), 7));
    EXPECT_FALSE(PointTouchesEdge(&g, 0, Geom::Point(5, 5), 8));
}

TEST(SweepRows, MergeCoincidentPoints)
{
    PolygonGraph other;
    MakeSegments(other, {{0, 0, 0, 1}, {1, 0, 1, 1}});
    PolygonGraph r;
    r.SetPointData(true);
    for (double x : {3.0, 1.0, 3.0, 3.0, 2.0})
        r.AddPoint(x, 0);
    // The second and third points at x = 3 carry winding edges; the first does not.
    r.pointData[2].windingGraph = &other;
    r.pointData[2].windingEdge = 0;
    r.pointData[3].windingGraph = &other;
    r.pointData[3].windingEdge = 1;
    EXPECT_EQ(r.MergeCoincidentPoints(0, 5), 3);
    EXPECT_EQ(r.Point(0).x, 1);
    EXPECT_EQ(r.Point(1).x, 2);
    EXPECT_EQ(r.Point(2).x, 3);
    // Old numbers map to merged ones.
    const int expected[5] = {2, 0, 2, 2, 1};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(r.pointData[i].newIndex, expected[i]) << i;
    EXPECT_EQ(r.pointData[2].windingGraph, &other);
    EXPECT_EQ(r.pointData[2].windingEdge, 0);

    // Distinct points keep their numbering apart from the sort by x.
    PolygonGraph d;
    d.SetPointData(true);
    for (double x : {1.0, 2.0, 3.0})
        d.AddPoint(x, 0);
    EXPECT_EQ(d.MergeCoincidentPoints(0, 3), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(d.pointData[i].newIndex, i);
}

// A result-like graph with the auxiliary data that the duplicate merge uses.
void PrepareResult(PolygonGraph& g, bool origins)
{
    g.SetPointData(true);
    g.SetEdgeGeometry(true);
    g.SetEdgeSweepData(true);
    g.SetEdgeWalkData(true);
    if (origins)
        g.SetOrigins(true);
    g.AddPoint(0, 0);
    g.AddPoint(10, 0);
}

TEST(DuplicateEdges, MergeTable)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> edges;
        int weight;  // of the single remaining edge, which runs from 0 to 1 unless reversed
        bool reversed;
    };
    const std::vector<Case> cases = {
        {"same direction", {{0, 1}, {0, 1}}, 2, false},
        {"opposite directions", {{0, 1}, {1, 0}}, 0, false},
        {"three to the same neighbour", {{0, 1}, {0, 1}, {0, 1}}, 3, false},
        {"negative sum turned around", {{0, 1}, {1, 0}, {1, 0}}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonGraph g;
        PrepareResult(g, false);
        for (auto [a, b] : c.edges)
            g.AddEdge(a, b);
        g.MergeDuplicateEdges(FillNonZero);
        ASSERT_EQ(g.EdgeCount(), 1);
        EXPECT_EQ(g.edgeGeometry[0].weight, c.weight);
        EXPECT_EQ(g.Edge(0).start, c.reversed ? 1 : 0);
        EXPECT_EQ(g.Point(0).incoming + g.Point(0).outgoing, 1);
    }
}

TEST(DuplicateEdges, KeepAllKeepsSmallestKey)
{
    PolygonGraph g;
    PrepareResult(g, true);
    int a = g.AddEdge(0, 1);
    int b = g.AddEdge(0, 1);
    g.Origin(a) = {2, 0, 0.5, 1};
    g.Origin(b) = {1, 3, 0.0, 1};
    g.edgeGeometry[b].weight = 5;
    g.MergeDuplicateEdges(FillKeepAll);
    ASSERT_EQ(g.EdgeCount(), 1);
    EXPECT_EQ(g.Origin(0).pathId, 1);
    EXPECT_EQ(g.edgeGeometry[0].weight, 5);
}

TEST(Windings, NestedPartReadsOutsideWinding)
{
    // Outer square and an inner square of the same orientation, resolved under keep-all rules
    // via the public operation: the inner part's outside winding comes from the outer square.
    PolygonGraph src, res;
    auto ring = [&](double x, double y, double s) {
        int b = src.PointCount();
        src.AddPoint(x, y);
        src.AddPoint(x + s, y);
        src.AddPoint(x + s, y + s);
        src.AddPoint(x, y + s);
        for (int i = 0; i < 4; i++)
            src.AddEdge(b + i, b + (i + 1) % 4);
    };
    ring(0, 0, 10);
    ring(3, 3, 4);
    // Positive with invert keeps winding < 0 regions: the inner square has winding -2 and the
    // ring between them -1, so everything stays, as the outer outline only.
    ASSERT_EQ(res.ResolveFill(&src, FillPositive, true), GeometryOk);
    EXPECT_EQ(res.EdgeCount(), 4);
    // Odd-even keeps the ring between the squares.
    PolygonGraph src2, res2;
    for (int i = 0; i < src.PointCount(); i++)
        src2.AddPoint(src.Point(i).x, src.Point(i).y);
    for (int e = 0; e < src.EdgeCount(); e++)
        src2.AddEdge(src.Edge(e).start, src.Edge(e).end);
    ASSERT_EQ(res2.ResolveFill(&src2, FillOddEven, false), GeometryOk);
    EXPECT_EQ(res2.EdgeCount(), 8);
}

} // namespace
