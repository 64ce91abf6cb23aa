#include "geometry/PolygonGraph.h"

#include <gtest/gtest.h>

namespace {

// Walks point p's incidence list and checks every link against the point's counts.
void ExpectConsistent(const PolygonGraph& g)
{
    for (int p = 0; p < g.PointCount(); p++) {
        const GraphPoint& pt = g.Point(p);
        int in = 0, out = 0, prev = -1;
        for (int e = pt.firstIncident; e >= 0; e = g.NextAt(p, e)) {
            EXPECT_EQ(g.PrevAt(p, e), prev) << "point " << p << " edge " << e;
            if (g.Edge(e).start == p)
                out++;
            if (g.Edge(e).end == p)
                in++;
            prev = e;
            ASSERT_LE(in + out, g.EdgeCount() * 2);
        }
        EXPECT_EQ(pt.lastIncident, prev);
        EXPECT_EQ(pt.incoming, in) << "point " << p;
        EXPECT_EQ(pt.outgoing, out) << "point " << p;
    }
}

TEST(PolygonGraph, RoundToGridTiesToEven)
{
    EXPECT_EQ(RoundToGrid(0.5 / 512), 0.0);
    EXPECT_EQ(RoundToGrid(1.5 / 512), 2.0 / 512);
    EXPECT_EQ(RoundToGrid(-0.5 / 512), 0.0);
    EXPECT_EQ(RoundToGrid(0.7 / 512), 1.0 / 512);
}

TEST(PolygonGraph, AddEdgeRefusesDegenerateEnds)
{
    PolygonGraph g;
    for (int i = 0; i < 4; i++)
        g.AddPoint(i, 0);
    EXPECT_EQ(g.Kind(), 1);
    EXPECT_EQ(g.AddEdge(3, 3), -1);
    EXPECT_EQ(g.AddEdge(-1, 2), -1);
    EXPECT_EQ(g.Kind(), 1);
    EXPECT_EQ(g.AddEdge(0, 1), 0);
    EXPECT_EQ(g.Kind(), 0);
    EXPECT_TRUE(g.NeedsOrdering());
}

TEST(PolygonGraph, RemoveEdgeGivesLastEdgeTheRemovedNumber)
{
    PolygonGraph g;
    for (int i = 0; i < 4; i++)
        g.AddPoint(i % 2, i / 2);
    g.AddEdge(0, 1);
    g.AddEdge(1, 3);
    g.AddEdge(3, 2);
    g.AddEdge(2, 0);
    g.RemoveEdge(1);
    ASSERT_EQ(g.EdgeCount(), 3);
    EXPECT_EQ(g.Edge(1).start, 2);
    EXPECT_EQ(g.Edge(1).end, 0);
    ExpectConsistent(g);
    g.RemoveEdge(7);
    EXPECT_EQ(g.EdgeCount(), 3);
}

TEST(PolygonGraph, ReverseTwiceRestores)
{
    PolygonGraph g;
    g.AddPoint(0, 0);
    g.AddPoint(1, 2);
    g.AddPoint(3, 1);
    g.SetOrigins(true);
    g.SetEdgeGeometry(true);
    g.SetEdgeWalkData(true);
    g.AddEdge(0, 1);
    int e = g.AddEdge(1, 2);
    g.Origin(e).tStart = 0.25;
    g.Origin(e).tEnd = 0.75;
    g.edgeWalk[e].leftWinding = 3;
    g.ReverseEdge(e);
    EXPECT_EQ(g.Edge(e).start, 2);
    EXPECT_EQ(g.Edge(e).dx, -2);
    EXPECT_EQ(g.Weight(e), -1);
    EXPECT_EQ(g.Origin(e).tStart, 0.75);
    EXPECT_EQ(g.edgeWalk[e].rightWinding, 3);
    ExpectConsistent(g);
    g.ReverseEdge(e);
    EXPECT_EQ(g.Edge(e).start, 1);
    EXPECT_EQ(g.Edge(e).dx, 2);
    EXPECT_EQ(g.Weight(e), 1);
    EXPECT_EQ(g.Origin(e).tStart, 0.25);
    EXPECT_EQ(g.edgeWalk[e].leftWinding, 3);
    ExpectConsistent(g);
}

TEST(PolygonGraph, ExchangeEdgesAndPointsKeepLinks)
{
    // A fan around point 0 plus a triangle; exchange every pair and check the lists.
    PolygonGraph g;
    g.AddPoint(0, 0);
    for (int i = 0; i < 5; i++)
        g.AddPoint(i, 1 + (i % 2));
    for (int i = 1; i <= 5; i++)
        g.AddEdge(i % 2 ? 0 : i, i % 2 ? i : 0);
    g.AddEdge(1, 2);
    g.AddEdge(2, 1);
    for (int a = 0; a < g.EdgeCount(); a++)
        for (int b = 0; b < g.EdgeCount(); b++) {
            int sa = g.Edge(a).start, ea = g.Edge(a).end;
            g.ExchangeEdges(a, b);
            EXPECT_EQ(g.Edge(b).start, sa);
            EXPECT_EQ(g.Edge(b).end, ea);
            ExpectConsistent(g);
        }
    for (int a = 0; a < g.PointCount(); a++)
        for (int b = 0; b < g.PointCount(); b++) {
            double xa = g.Point(a).x, ya = g.Point(a).y;
            g.ExchangePoints(a, b);
            EXPECT_EQ(g.Point(b).x, xa);
            EXPECT_EQ(g.Point(b).y, ya);
            ExpectConsistent(g);
            for (int e = 0; e < g.EdgeCount(); e++) {
                const GraphEdge& ed = g.Edge(e);
                EXPECT_DOUBLE_EQ(g.Point(ed.end).x - g.Point(ed.start).x, ed.dx);
            }
        }
}

TEST(PolygonGraph, OrdersEdgesClockwiseFromUp)
{
    PolygonGraph g;
    int c = g.AddPoint(0, 0);
    int left = g.AddPoint(-1, 0), up = g.AddPoint(0, -1), right = g.AddPoint(1, 0), down = g.AddPoint(0, 1);
    int far = g.AddPoint(2, 0);
    int eDown = g.AddEdge(c, down);
    int eLeft = g.AddEdge(left, c);
    int eUp = g.AddEdge(c, up);
    int eRightOut = g.AddEdge(c, far);
    int eRightIn = g.AddEdge(right, c);
    g.OrderEdgesAroundPoints();
    EXPECT_FALSE(g.NeedsOrdering());
    std::vector<int> order;
    for (int e = g.Point(c).firstIncident; e >= 0; e = g.NextAt(c, e))
        order.push_back(e);
    // Incoming before outgoing in the same direction.
    EXPECT_EQ(order, (std::vector<int>{eUp, eRightIn, eRightOut, eDown, eLeft}));
    ExpectConsistent(g);
}

} // namespace
