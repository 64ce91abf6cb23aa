/*
 * Checks that every PolygonGraph change keeps each point's doubly linked list of incident edges
 * (firstIncident, lastIncident, NextAt, PrevAt) in step with its incoming and outgoing counts,
 * walking those lists with ExpectConsistent after each step. Edges are added, removed, reversed,
 * exchanged and sorted around points, and whole graphs are copied and reset.
 * VectorPath::AddToGraph is also covered: polylines written straight into path.points, with or
 * without back data, become points, edges and edge origins.
 */
#include "geometry/PolygonGraph.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Walks point p's incidence list and checks every link against the point's counts.
void ExpectConsistent(const PolygonGraph& g)
{
    for (int p = 0; p < g.PointCount(); p++) {
        const GraphPoint& pt = g.Point(p);
        int in = 0, out = 0, prev = -1;
        // The walk ends when NextAt gives a negative number; prev trails one edge behind, so
        // PrevAt of each edge must name the edge visited just before it, and -1 for the first.
        for (int e = pt.firstIncident; e >= 0; e = g.NextAt(p, e)) {
            EXPECT_EQ(g.PrevAt(p, e), prev) << "point " << p << " edge " << e;
            if (g.Edge(e).start == p)
                out++;
            if (g.Edge(e).end == p)
                in++;
            prev = e;
            // A list that loops back on itself would never end; the growing counts stop the walk
            // here instead of hanging the test.
            ASSERT_LE(in + out, g.EdgeCount() * 2);
        }
        // After the walk prev is the last edge reached, or -1 for a point without edges, and
        // lastIncident must agree.
        EXPECT_EQ(pt.lastIncident, prev);
        EXPECT_EQ(pt.incoming, in) << "point " << p;
        EXPECT_EQ(pt.outgoing, out) << "point " << p;
    }
}

// Five edges between point 0 and points 1..5 (alternately out and in), and two opposite edges
// between points 1 and 2.
void AddFanAndOppositeEdges(PolygonGraph& g)
{
    g.AddPoint(0, 0);
    // Point i + 1 lands at x = i, with y alternating between 1 and 2.
    for (int i = 0; i < 5; i++)
        g.AddPoint(i, 1 + (i % 2));
    for (int i = 1; i <= 5; i++)
        g.AddEdge(i % 2 ? 0 : i, i % 2 ? i : 0);
    g.AddEdge(1, 2);
    g.AddEdge(2, 1);
}

TEST(PolygonGraph, RoundToGridTiesToEven)
{
    // Halfway values go to the even grid step: half a step gives 0 and one and a half steps give 2
    // steps.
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
    // A self-loop and a negative end are both refused with -1 and leave Kind at 1; only the first
    // accepted edge turns it to 0 and asks for ordering.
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
    // Edges are 0:0→1, 1:1→3, 2:3→2 and 3:2→0; removing edge 1 moves the last one, 2→0, into slot
    // 1.
    g.RemoveEdge(1);
    ASSERT_EQ(g.EdgeCount(), 3);
    EXPECT_EQ(g.Edge(1).start, 2);
    EXPECT_EQ(g.Edge(1).end, 0);
    ExpectConsistent(g);
    // An edge number past the end is ignored.
    g.RemoveEdge(7);
    EXPECT_EQ(g.EdgeCount(), 3);
}

TEST(PolygonGraph, RemoveEdgeKeepsEveryIncidenceOrder)
{
    // The fan, the opposite edges and one more edge into point 1: removing any edge
    // leaves every point's list as it was without that edge, the last edge under its number.
    auto build = [](PolygonGraph& g) {
        AddFanAndOppositeEdges(g);
        g.AddEdge(3, 1);
    };
    auto lists = [](const PolygonGraph& g) {
        std::vector<std::vector<int>> out(g.PointCount());
        for (int p = 0; p < g.PointCount(); p++)
            for (int e = g.Point(p).firstIncident; e >= 0; e = g.NextAt(p, e))
                out[p].push_back(e);
        return out;
    };
    PolygonGraph probe;
    build(probe);
    const int count = probe.EdgeCount();
    for (int removed = 0; removed < count; removed++) {
        PolygonGraph g;
        build(g);
        auto expected = lists(g);
        // Expected lists: the removed edge vanishes, and the last edge keeps its place but takes
        // the removed number; when the last edge itself is removed, erase has already dropped it
        // and replace finds nothing.
        for (auto& list : expected) {
            list.erase(std::remove(list.begin(), list.end(), removed), list.end());
            std::replace(list.begin(), list.end(), count - 1, removed);
        }
        g.RemoveEdge(removed);
        EXPECT_EQ(lists(g), expected) << "edge " << removed;
        ExpectConsistent(g);
    }
}

TEST(PolygonGraph, ReverseTwiceRestores)
{
    PolygonGraph g;
    g.AddPoint(0, 0);
    g.AddPoint(1, 2);
    g.AddPoint(3, 1);
    // The origin, geometry and walk arrays are switched on before edges are added, so edge e has
    // the records used below.
    g.SetOrigins(true);
    g.SetEdgeGeometry(true);
    g.SetEdgeWalkData(true);
    g.AddEdge(0, 1);
    int e = g.AddEdge(1, 2);
    g.Origin(e).tStart = 0.25;
    g.Origin(e).tEnd = 0.75;
    g.edgeWalk[e].leftWinding = 3;
    // Edge 1→2 runs from x 1 to x 3, so dx goes from 2 to -2; weight flips sign, tStart and tEnd
    // swap, and the left winding moves to the right side.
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
    AddFanAndOppositeEdges(g);
    // Exchanges pile up on the same graph, including a == b, so the ends of edge a are read fresh
    // before each one.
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
            // After points swap numbers, every edge must still join the same coordinates, so its
            // stored dx still matches end minus start.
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
    // y grows downward here, so up is (0, -1); right and far both lie along +x from c, giving one
    // incoming and one outgoing edge in the same direction.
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

    // A point with two edges (ordered without sorting) gets them in the same order as among
    // all five, whichever was added first.
    const std::pair<int, int> ends[] = {{c, up}, {right, c}, {c, far}, {c, down}, {left, c}};
    // The ends are listed in the full order found above, so for any two of them the lower index
    // must come first around c.
    for (int i = 0; i < 5; i++)
        for (int j = 0; j < 5; j++) {
            if (i == j)
                continue;
            PolygonGraph two;
            for (int p = 0; p < g.PointCount(); p++)
                two.AddPoint(g.Point(p).x, g.Point(p).y);
            int ei = two.AddEdge(ends[i].first, ends[i].second);
            int ej = two.AddEdge(ends[j].first, ends[j].second);
            two.OrderEdgesAroundPoints();
            std::vector<int> pair;
            for (int e = two.Point(c).firstIncident; e >= 0; e = two.NextAt(c, e))
                pair.push_back(e);
            EXPECT_EQ(pair, i < j ? (std::vector<int>{ei, ej}) : (std::vector<int>{ej, ei})) << i << " " << j;
            ExpectConsistent(two);
        }
    // Two edges leaving in one direction keep the order they were added in, as in a stable sort.
    PolygonGraph same;
    for (int p = 0; p < g.PointCount(); p++)
        same.AddPoint(g.Point(p).x, g.Point(p).y);
    // Both edges leave c along +x; toFar was added first and stays first.
    int toFar = same.AddEdge(c, far), toRight = same.AddEdge(c, right);
    same.OrderEdgesAroundPoints();
    EXPECT_EQ(same.Point(c).firstIncident, toFar);
    EXPECT_EQ(same.Point(c).lastIncident, toRight);
}

} // namespace

#include "geometry/VectorPath.h"

namespace {

// A polyline with back data: point i on piece piece[i] at parameter t[i].
struct Pt {
    double x, y;
    int move = 0;
    int piece = 0;
    double t = 0;
};

// Fills path.points directly; without back data every point gets piece -1, and move goes into
// moveFlag.
void SetPolyline(VectorPath& path, const std::vector<Pt>& pts, bool backData)
{
    path.SetBackData(backData);
    path.points.clear();
    for (const Pt& p : pts) {
        PathPoint q;
        q.moveFlag = p.move;
        q.x = p.x;
        q.y = p.y;
        q.piece = backData ? p.piece : -1;
        q.t = p.t;
        path.points.push_back(q);
    }
}

TEST(AddToGraph, ClosingAndRepeatedPoints)
{
    struct Case {
        const char* name;
        std::vector<Pt> pts;
        bool close;
        int points, edges;
    };
    // In the repeated-point case the fifth point lies within 1e-5 of the first, so the fourth edge
    // ends at point 0 and the fifth point keeps no edges. In the near-points case (10, 0.000005)
    // is still added as a point but gets no edge from (10, 0), so the four points get the edges
    // 0→1, 2→3 and the closing 3→0. The single-point subpaths at (0, 0) and (5, 5) add points but
    // no edges; only the triangle from (10, 0) gets edges.
    const std::vector<Case> cases = {
        {"single point", {{0, 0, 1}}, true, 0, 0},
        {"square with repeated first point", {{0, 0, 1}, {10, 0}, {10, 10}, {0, 10}, {0.000001, 0}}, true, 5, 4},
        {"square without repeated point", {{0, 0, 1}, {10, 0}, {10, 10}, {0, 10}}, true, 4, 4},
        {"open square", {{0, 0, 1}, {10, 0}, {10, 10}, {0, 10}}, false, 4, 3},
        {"points closer than 1e-5", {{0, 0, 1}, {10, 0}, {10, 0.000005}, {10, 10}}, true, 4, 3},
        {"single-point subpath", {{0, 0, 1}, {5, 5, 1}, {10, 0, 1}, {20, 0}, {20, 10}}, true, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorPath path;
        SetPolyline(path, c.pts, false);
        PolygonGraph g;
        path.AddToGraph(&g, -1, false, c.close, false);
        EXPECT_EQ(g.PointCount(), c.points);
        EXPECT_EQ(g.EdgeCount(), c.edges);
        // Closed subpaths give every point as many incoming as outgoing edges.
        if (c.close) {
            EXPECT_TRUE(g.IsBalanced());
        }
    }
}

TEST(AddToGraph, InvertAndOrigins)
{
    // Points 0 to 2 lie on piece 0 at t 0, 0.5 and 1; point 3 lies on piece 1 at t 1.
    const std::vector<Pt> pts = {{0, 0, 1, 0, 0}, {10, 0, 0, 0, 0.5}, {10, 10, 0, 0, 1}, {0, 10, 0, 1, 1}};
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        VectorPath path;
        SetPolyline(path, pts, true);
        PolygonGraph g;
        path.AddToGraph(&g, 3, false, true, invert);
        ASSERT_EQ(g.EdgeCount(), 4);
        ASSERT_TRUE(g.HasOrigins());
        // Edge 1 joins points 1 and 2 on piece 0, from t 0.5 to 1.
        const GraphEdge& e1 = g.Edge(1);
        EXPECT_EQ(e1.start, invert ? 2 : 1);
        EXPECT_EQ(e1.end, invert ? 1 : 2);
        EXPECT_EQ(g.Origin(1).pathId, 3);
        EXPECT_EQ(g.Origin(1).pieceId, 0);
        EXPECT_EQ(g.Origin(1).tStart, invert ? 1.0 : 0.5);
        EXPECT_EQ(g.Origin(1).tEnd, invert ? 0.5 : 1.0);
        // Edge 2 reaches piece 1: it starts at parameter 0.
        EXPECT_EQ(g.Origin(2).pieceId, 1);
        EXPECT_EQ(g.Origin(2).tStart, invert ? 1.0 : 0.0);
        // The closing edge carries the first point's piece, 0 to 1.
        EXPECT_EQ(g.Origin(3).pieceId, 0);
        EXPECT_EQ(g.Origin(3).tStart, invert ? 1.0 : 0.0);
        EXPECT_EQ(g.Origin(3).tEnd, invert ? 0.0 : 1.0);
    }
}

TEST(AddToGraph, JustAddAppends)
{
    VectorPath path;
    SetPolyline(path, {{0, 0, 1}, {10, 0}, {10, 10}}, false);
    PolygonGraph g;
    // The first call gives 3 points and 3 edges; justAdd appends a second copy, giving 6 and 6.
    path.AddToGraph(&g, -1, false, true, false);
    path.AddToGraph(&g, -1, true, true, false);
    EXPECT_EQ(g.PointCount(), 6);
    EXPECT_EQ(g.EdgeCount(), 6);
    // Without justAdd the graph is cleared first, so only the path's own 3 points remain.
    path.AddToGraph(&g, -1, false, true, false);
    EXPECT_EQ(g.PointCount(), 3);
    path.AddToGraph(nullptr, -1, false, true, false);
}

} // namespace

namespace {

TEST(PolygonGraph, CopyFromAndReset)
{
    PolygonGraph a;
    for (int i = 0; i < 3; i++)
        a.AddPoint(i, i * i);
    a.AddEdge(0, 1);
    a.AddEdge(1, 2);
    PolygonGraph b;
    b.SetPointData(true);
    b.SetOrigins(true);
    // b switched on point data and origins, but after copying both are off again; points and edges
    // come from a.
    b.CopyFrom(&a);
    EXPECT_EQ(b.PointCount(), 3);
    EXPECT_EQ(b.EdgeCount(), 2);
    EXPECT_EQ(b.Kind(), 0);
    EXPECT_FALSE(b.HasOrigins());  // auxiliary data is never copied
    EXPECT_FALSE(b.hasPointData);
    // Point 2 was added at (2, 2 * 2).
    EXPECT_EQ(b.Point(2).y, 4);
    // Copying from nullptr empties b and puts Kind back to 1, as in a graph with no edges.
    b.CopyFrom(nullptr);
    EXPECT_EQ(b.PointCount(), 0);
    EXPECT_EQ(b.Kind(), 1);

    // Reset raises capacities; switched-on arrays have room for them and hold a record for
    // every point added later.
    PolygonGraph c;
    c.SetPointData(true);
    c.Reset(10, 20);
    EXPECT_GE(c.pointCapacity, 10);
    EXPECT_GE(c.edgeCapacity, 20);
    EXPECT_GE(c.pointData.capacity(), 10u);
    // Forty points outgrow the ten asked of Reset, so pointData must grow with the points.
    for (int i = 0; i < 40; i++)
        c.AddPoint(i * 0.3 / 512, 0);
    EXPECT_GE(c.pointData.size(), 40u);
    // rx holds the point's x snapped to the grid with RoundToGrid.
    EXPECT_EQ(c.pointData[1].rx, RoundToGrid(0.3 / 512));
}

} // namespace
