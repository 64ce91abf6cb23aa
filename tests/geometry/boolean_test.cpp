/*
 * Tests the boolean operations of PolygonGraph and its conversion back to a VectorPath. Operands
 * are built as rings and resolved under the nonzero rule by Resolved before Boolean combines them.
 * Results are judged by their code, Kind 1, balance, edge count, FilledArea and winding at chosen
 * points. Further cases cover rejected operands, cut and slice (which need edge origins), and
 * ToPath output whose flattened form resolves back to the same area.
 */
#include "GraphTestHelpers.h"

#include "geometry/PathCommands.h"
#include "geometry/VectorPath.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graph_test;

namespace {

// A resolved graph of the given rings (nonzero), optionally with origins of path id pathId.
std::unique_ptr<PolygonGraph> Resolved(const std::vector<Ring>& rings, int pathId = -2)
{
    PolygonGraph src;
    // Origins are switched on before any edge is added, so AddRing can fill in each edge's pathId,
    // pieceId and t range; with the default -2 the graph has no origins.
    if (pathId != -2)
        src.SetOrigins(true);
    for (const Ring& r : rings)
        AddRing(src, r, pathId);
    auto res = std::make_unique<PolygonGraph>();
    // EXPECT rather than ASSERT, because ASSERT cannot return from a function with a value; a
    // failed resolution still hands back the graph.
    EXPECT_EQ(res->ResolveFill(&src, FillNonZero, false), GeometryOk);
    return res;
}

// One row of the operation table: two operand ring sets, the operation code, and the expected edge
// count and filled area.
struct BoolCase {
    const char* name;
    std::vector<Ring> a, b;
    int op;
    int edges;
    double area;
};

TEST(Boolean, OperationTable)
{
    const Ring sq = Square(0, 0, 10);
    const Ring moved = Square(5.5, 5.5, 10);
    // Crossing off the grid: the rounded crossing points move the area a little.
    const Ring offGrid = Square(3.3, 3.3, 10);
    // The squares at 0 and 5.5 overlap in a 4.5 by 4.5 square of area 20.25. Union is 200 - 20.25
    // = 179.75 with 8 edges, intersection is 20.25 with 4, each difference is an L of 79.75 with
    // 6, and xor is two such Ls, 12 edges.
    const std::vector<BoolCase> cases = {
        {"union", {sq}, {moved}, BoolUnion, 8, 200 - 4.5 * 4.5},
        {"intersection", {sq}, {moved}, BoolIntersection, 4, 4.5 * 4.5},
        {"difference", {sq}, {moved}, BoolDifference, 6, 100 - 4.5 * 4.5},
        {"reverse difference", {moved}, {sq}, BoolDifference, 6, 100 - 4.5 * 4.5},
        {"xor", {sq}, {moved}, BoolXor, 12, 200 - 2 * 4.5 * 4.5},
        {"unknown code acts as union", {sq}, {moved}, 9, 8, 200 - 4.5 * 4.5},
        {"union off grid", {sq}, {offGrid}, BoolUnion, 8, 200 - 6.7 * 6.7},
        {"disjoint intersection", {sq}, {Square(20, 0, 5)}, BoolIntersection, 0, 0},
        {"disjoint union", {sq}, {Square(20, 0, 5)}, BoolUnion, 8, 125},
        {"shared side union", {sq}, {Square(10, 0, 10)}, BoolUnion, 6, 200},
        {"shared side intersection", {sq}, {Square(10, 0, 10)}, BoolIntersection, 0, 0},
        {"identical union", {sq}, {sq}, BoolUnion, 4, 100},
        {"identical intersection", {sq}, {sq}, BoolIntersection, 4, 100},
        {"identical difference", {sq}, {sq}, BoolDifference, 0, 0},
        {"identical xor", {sq}, {sq}, BoolXor, 0, 0},
        {"contained difference makes a hole", {sq}, {Square(2, 2, 6)}, BoolDifference, 8, 64},
        {"corner contact union", {sq}, {Square(10, 10, 5)}, BoolUnion, 8, 125},
        {"hole filled by union", {sq, Square(2, 2, 6, true)}, {Square(1, 1, 8)}, BoolUnion, 4, 100},
    };
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = Resolved(c.a);
        auto b = Resolved(c.b);
        PolygonGraph res;
        // Every table case passes -1 as the fourth argument.
        ASSERT_EQ(res.Boolean(a.get(), b.get(), c.op, -1), GeometryOk);
        EXPECT_EQ(res.Kind(), 1);
        EXPECT_TRUE(res.IsBalanced());
        EXPECT_EQ(res.EdgeCount(), c.edges);
        // The 0.05 tolerance covers the off-grid case, where the crossings at 3.3 + 10 are
        // rounded.
        EXPECT_NEAR(FilledArea(res), c.area, 0.05);
    }
}

TEST(Boolean, SharedSideLeavesNoEdgeBetween)
{
    auto a = Resolved({Square(0, 0, 10)});
    auto b = Resolved({Square(10, 0, 10)});
    PolygonGraph res;
    ASSERT_EQ(res.Boolean(a.get(), b.get(), BoolUnion, -1), GeometryOk);
    // The shared side at x = 10 cancels out, so neither direction of it survives and both sides of
    // it have winding 1.
    EXPECT_FALSE(HasEdge(res, 10, 0, 10, 10, true));
    EXPECT_EQ(WindingAt(res, 10.5, 5), 1);
    EXPECT_EQ(WindingAt(res, 9.5, 5), 1);
}

TEST(Boolean, XorDifferencesTouchAtCrossings)
{
    auto a = Resolved({Square(0, 0, 10)});
    auto b = Resolved({Square(5.5, 5.5, 10)});
    PolygonGraph res;
    ASSERT_EQ(res.Boolean(a.get(), b.get(), BoolXor, -1), GeometryOk);
    // These are the two crossings of the squares' sides. Each must carry four edge ends, two from
    // each L-shaped piece of the xor.
    for (auto [x, y] : {std::pair{10.0, 5.5}, std::pair{5.5, 10.0}}) {
        int found = -1;
        for (int p = 0; p < res.PointCount(); p++)
            if (res.Point(p).x == x && res.Point(p).y == y)
                found = p;
        ASSERT_GE(found, 0);
        EXPECT_EQ(res.Point(found).incoming + res.Point(found).outgoing, 4);
    }
    // The overlap at (8, 8) is left empty, while a point inside each square's own part has winding
    // 1.
    EXPECT_EQ(WindingAt(res, 8, 8), 0);
    EXPECT_EQ(WindingAt(res, 2, 2), 1);
    EXPECT_EQ(WindingAt(res, 14, 14), 1);
}

TEST(Boolean, ResultCodes)
{
    auto a = Resolved({Square(0, 0, 10)});
    auto b = Resolved({Square(5, 5, 10)});
    PolygonGraph res;
    // Missing operand or the same graph twice: 5, result untouched.
    res.AddPoint(1, 1);
    EXPECT_EQ(res.Boolean(nullptr, b.get(), BoolUnion), GeometryBadInput);
    EXPECT_EQ(res.Boolean(a.get(), nullptr, BoolUnion), GeometryBadInput);
    EXPECT_EQ(res.Boolean(a.get(), a.get(), BoolUnion), GeometryBadInput);
    // The rejected calls leave the point added above in place.
    EXPECT_EQ(res.PointCount(), 1);
    // The result cannot be one of its operands.
    EXPECT_EQ(a->Boolean(a.get(), b.get(), BoolUnion), GeometryBadInput);
    // a keeps its four edges after it is refused as both the result and an operand.
    EXPECT_EQ(a->EdgeCount(), 4);

    // An operand edited since its resolution (kind 0).
    PolygonGraph edited;
    // Adding an edge and then removing it gives back b's edges, yet Kind drops to 0, so only the
    // edit marks the graph as unresolved.
    edited.CopyFrom(b.get());
    int extra = edited.AddPoint(50, 50);
    edited.AddEdge(0, extra);
    edited.RemoveEdge(edited.EdgeCount() - 1);
    ASSERT_EQ(edited.Kind(), 0);
    for (int op : {BoolUnion, BoolIntersection, BoolDifference, BoolXor})
        EXPECT_EQ(res.Boolean(a.get(), &edited, op), GeometryBadInput) << op;

    // An empty operand is the empty region.
    PolygonGraph empty;
    // The empty graph acts as no region. Union, xor and a minus empty give the square's area of
    // 100, while empty minus a and a intersected with empty leave no edges.
    ASSERT_EQ(res.Boolean(a.get(), &empty, BoolUnion), GeometryOk);
    EXPECT_NEAR(FilledArea(res), 100, 1e-9);
    ASSERT_EQ(res.Boolean(&empty, a.get(), BoolXor), GeometryOk);
    EXPECT_NEAR(FilledArea(res), 100, 1e-9);
    ASSERT_EQ(res.Boolean(a.get(), &empty, BoolDifference), GeometryOk);
    EXPECT_NEAR(FilledArea(res), 100, 1e-9);
    ASSERT_EQ(res.Boolean(&empty, a.get(), BoolDifference), GeometryOk);
    EXPECT_EQ(res.EdgeCount(), 0);
    ASSERT_EQ(res.Boolean(a.get(), &empty, BoolIntersection), GeometryOk);
    EXPECT_EQ(res.EdgeCount(), 0);
}

TEST(Boolean, CutAndSliceNeedOrigins)
{
    auto a = Resolved({Square(0, 0, 10)});
    PolygonGraph line;
    AddPolyline(line, {{-5, 5}, {5, 5}, {15, 5}});
    PolygonGraph res;
    res.AddPoint(3, 3);
    // Neither operand here was built with origins, so both calls fail with GeometryBadInput.
    EXPECT_EQ(res.Boolean(a.get(), &line, BoolCut, 1), GeometryBadInput);
    EXPECT_EQ(res.Boolean(a.get(), &line, BoolSlice, 1), GeometryBadInput);
}

TEST(Boolean, CutAndSlice)
{
    // A square (path 0) and an open line through it (path 1, not resolved: kind 0 is accepted).
    auto a = Resolved({Square(0, 0, 10)}, 0);
    PolygonGraph line;
    line.SetOrigins(true);
    // Pieces 0 and 1 run from x = -5 to 5 and from 5 to 15. They cross the square's sides at x = 0
    // and x = 10 and split at the vertex (5, 5).
    AddPolyline(line, {{-5, 5}, {5, 5}, {15, 5}}, 1);
    ASSERT_EQ(line.Kind(), 0);

    PolygonGraph cut;
    ASSERT_EQ(cut.Boolean(a.get(), &line, BoolCut, 1), GeometryOk);
    EXPECT_TRUE(cut.IsBalanced());
    ASSERT_TRUE(cut.HasOrigins());
    // Inside the square the cut line runs both ways, so the square falls into two halves.
    EXPECT_TRUE(HasEdge(cut, 0, 5, 5, 5) && HasEdge(cut, 5, 5, 0, 5));
    EXPECT_TRUE(HasEdge(cut, 5, 5, 10, 5) && HasEdge(cut, 10, 5, 5, 5));
    VectorPath halves;
    cut.ToPath(&halves);
    int moves = 0;
    for (const auto& c : halves.commands)
        moves += c->Kind() == KindMoveTo;
    EXPECT_GE(moves, 2);

    // Slicing away the square's outline leaves the open line: unbalanced, emptied, code 4.
    PolygonGraph slice;
    // As the comments below show, the fourth argument picks the path id whose edges are sliced
    // away: 0 is the square and 1 is the line.
    EXPECT_EQ(slice.Boolean(a.get(), &line, BoolSlice, 0), GeometryUnbalanced);
    EXPECT_EQ(slice.EdgeCount(), 0);
    EXPECT_EQ(slice.PointCount(), 0);
    // Slicing away the line leaves the square's outline, split where the line crossed it.
    ASSERT_EQ(slice.Boolean(a.get(), &line, BoolSlice, 1), GeometryOk);
    // The line splits the left and right sides at (0, 5) and (10, 5), so the square's 4 sides
    // become 6 edges with the area still 100.
    EXPECT_EQ(slice.EdgeCount(), 6);
    EXPECT_NEAR(FilledArea(slice), 100, 1e-9);
}

// Counts of the commands of a path by kind.
struct CommandCounts {
    int moves = 0, lines = 0, closes = 0, other = 0;
};

// Anything other than a move, line or close is counted as other; the contour tests expect that
// count to be zero.
CommandCounts Count(const VectorPath& path)
{
    CommandCounts c;
    for (const auto& cmd : path.commands) {
        if (cmd->Kind() == KindMoveTo)
            c.moves++;
        else if (cmd->Kind() == KindLineTo)
            c.lines++;
        else if (cmd->Kind() == KindClose)
            c.closes++;
        else
            c.other++;
    }
    return c;
}

TEST(GraphToPath, ContoursAreClosed)
{
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        int moves, lines;
    };
    const std::vector<Case> cases = {
        {"square", {Square(0, 0, 10)}, 1, 3},
        {"two squares", {Square(0, 0, 10), Square(20, 0, 10)}, 2, 6},
        {"square with hole", {Square(0, 0, 10), Square(3, 3, 4, true)}, 2, 6},
        // The second contour starts where the walk backed up to, so all its edges are lines.
        {"corner contact", {Square(0, 0, 10), Square(10, 10, 5)}, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = Resolved(c.rings);
        VectorPath path;
        g->ToPath(&path);
        CommandCounts n = Count(path);
        EXPECT_EQ(n.moves, c.moves);
        // Each contour is closed, so there is one close per move.
        EXPECT_EQ(n.closes, c.moves);
        EXPECT_EQ(n.lines, c.lines);
        EXPECT_EQ(n.other, 0);
        // Back through the graph: the same area.
        path.Flatten(0.1);
        PolygonGraph again, resolved;
        path.AddToGraph(&again, -1, false, true, false);
        ASSERT_EQ(resolved.ResolveFill(&again, FillNonZero, false), GeometryOk);
        EXPECT_NEAR(FilledArea(resolved), FilledArea(*g), 1e-9);
    }
}

TEST(GraphToPath, TinyGraphLeavesPathAlone)
{
    PolygonGraph g;
    g.AddPoint(0, 0);
    g.AddPoint(1, 0);
    g.AddEdge(0, 1);
    VectorPath path;
    path.MoveTo(Geom::Point(5, 5));
    g.ToPath(&path);
    // A graph with one open edge writes nothing, and the path keeps the move that was already in
    // it.
    EXPECT_EQ(path.commands.size(), 1u);
    // With a null path the call must return normally for the test to pass.
    g.ToPath(nullptr);
}

} // namespace
