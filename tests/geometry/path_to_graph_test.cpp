// Flattened paths entering polygon graphs, and stroke outlines resolved into areas.

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = Geom::Point;

void SetPolyline(VectorPath& path, const std::vector<std::pair<P, bool>>& points)
{
    path.points.clear();
    for (const auto& [p, move] : points) path.AddPolylinePoint(p, move);
}

int EdgesAt(const PolygonGraph& graph, int point)
{
    return graph.Point(point).incoming + graph.Point(point).outgoing;
}

TEST(PathToGraphTest, PolylineEdges)
{
    const struct {
        const char* name;
        std::vector<std::pair<P, bool>> points;
        bool closeIfNeeded;
        int edges;
        int bare;  // points left without edges
    } cases[] = {
        {"one point", {{P(1, 1), true}}, true, 0, 0},
        {"square back at its start", {{P(0, 0), true}, {P(4, 0), false}, {P(4, 4), false}, {P(0, 4), false}, {P(0, 0.000001), false}}, true, 4, 1},
        {"square with closing edge", {{P(0, 0), true}, {P(4, 0), false}, {P(4, 4), false}, {P(0, 4), false}}, true, 4, 0},
        {"open square", {{P(0, 0), true}, {P(4, 0), false}, {P(4, 4), false}, {P(0, 4), false}}, false, 3, 0},
        {"near points", {{P(0, 0), true}, {P(0.000001, 0.000002), false}, {P(4, 0), false}}, false, 1, 1},
        // Two single points, then a line closed by the edge back.
        {"single-point subpaths", {{P(0, 0), true}, {P(1, 1), true}, {P(2, 2), true}, {P(3, 2), false}}, true, 2, 2},
    };
    for (const auto& c : cases) {
        VectorPath path;
        SetPolyline(path, c.points);
        PolygonGraph graph;
        graph.AddPoint(9, 9);  // reset away unless justAdd
        path.AddToGraph(&graph, 0, false, c.closeIfNeeded, false);
        EXPECT_EQ(graph.PointCount(), c.points.size() > 1 ? static_cast<int>(c.points.size()) : 0) << c.name;
        EXPECT_EQ(graph.EdgeCount(), c.edges) << c.name;
        int bare = 0;
        for (int i = 0; i < graph.PointCount(); ++i) bare += EdgesAt(graph, i) == 0;
        EXPECT_EQ(bare, c.bare) << c.name;
        if (c.closeIfNeeded && c.edges >= 3) {
            EXPECT_TRUE(graph.IsBalanced()) << c.name;
        }
    }

    VectorPath path;  // justAdd appends after what the graph holds
    SetPolyline(path, {{P(0, 0), true}, {P(4, 0), false}});
    PolygonGraph graph;
    graph.AddPoint(9, 9);
    path.AddToGraph(&graph, 0, true, false, false);
    ASSERT_EQ(graph.EdgeCount(), 1);
    EXPECT_EQ(graph.Edge(0).start, 1);
    path.AddToGraph(nullptr, 0, false, true, false);  // no graph: nothing happens
}

TEST(PathToGraphTest, OriginsAndInversion)
{
    VectorPath path;
    path.MoveTo(P(0, 0));
    path.LineTo(P(10, 0));
    path.CubicTo(P(10, 10), P(5, 0), P(0, 5));
    path.Close();
    path.FlattenWithBackData(0.01);
    for (const bool invert : {false, true}) {
        PolygonGraph graph;
        path.AddToGraph(&graph, 7, false, true, invert);
        ASSERT_TRUE(graph.HasOrigins());
        ASSERT_EQ(graph.EdgeCount(), static_cast<int>(path.points.size()) - 1);
        for (int e = 0; e < graph.EdgeCount(); ++e) {
            const GraphEdge& edge = graph.Edge(e);
            const EdgeOrigin& origin = graph.Origin(e);
            EXPECT_EQ(origin.pathId, 7);
            // Edge e runs from polyline point e to e + 1 (the other way round when inverted); the
            // last point repeats the first, so the last edge is attached to the first point.
            const int next = e + 1 == graph.EdgeCount() ? 0 : e + 1;
            EXPECT_EQ(edge.start, invert ? next : e);
            EXPECT_EQ(edge.end, invert ? e : next);
            const PathPoint& to = path.points[e + 1];
            EXPECT_EQ(origin.pieceId, to.piece);
            const double tTo = to.t, tFrom = path.points[e].piece == to.piece ? path.points[e].t : 0.0;
            EXPECT_EQ(invert ? origin.tStart : origin.tEnd, tTo);
            EXPECT_EQ(invert ? origin.tEnd : origin.tStart, tFrom);
        }
    }
}

// The stroke road of the icon engine: outline, flattening with back data at tolerance 1, graph,
// positive fill. The resolved area is the stroke's area.
TEST(PathToGraphTest, ResolvedStrokeArea)
{
    const struct {
        const char* name;
        std::vector<P> points;
        bool closed;
        CapType cap;
        double area;
    } cases[] = {
        {"line", {P(0, 0), P(100, 0)}, false, CapButt, 100 * 16},
        {"line, square caps", {P(0, 0), P(100, 0)}, false, CapSquare, 116 * 16},
        {"square ring", {P(0, 0), P(100, 0), P(100, 100), P(0, 100)}, true, CapButt, 116 * 116 - 84 * 84},
        {"turn back", {P(0, 0), P(100, 0), P(50, 0)}, false, CapButt, 100 * 16},
    };
    for (const auto& c : cases) {
        VectorPath path, outline;
        for (const P& p : c.points) path.LineTo(p);
        if (c.closed) path.Close();
        path.StrokeOutline(&outline, 8, JoinMiter, c.cap, 64);
        outline.FlattenWithBackData(1.0);
        PolygonGraph source, result;
        outline.AddToGraph(&source, 0, false, true, false);
        ASSERT_EQ(result.ResolveFill(&source, FillPositive), GeometryOk) << c.name;
        // The area enclosed by a balanced set of edges: the sum of their shoelace terms.
        double area = 0;
        for (int e = 0; e < result.EdgeCount(); ++e) {
            const GraphPoint& a = result.Point(result.Edge(e).start);
            const GraphPoint& b = result.Point(result.Edge(e).end);
            area += (a.x * b.y - b.x * a.y) / 2;
        }
        EXPECT_TRUE(result.IsBalanced()) << c.name;
        EXPECT_NEAR(std::fabs(area), c.area, 1e-6) << c.name;
    }
}

}  // namespace
