// Stroke outlines: sides, joins, caps and their edge cases. Areas are checked against an
// outside geometry library by the oracle test (stroke_oracle.py).

#include "geometry/VectorPath.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = Geom::Point;

std::string Stroke(const std::vector<P>& points, bool closed, double w, JoinType join, CapType cap, double miter)
{
    VectorPath path, outline;
    for (const P& p : points) path.LineTo(p);
    if (closed) path.Close();
    path.StrokeOutline(&outline, w, join, cap, miter);
    return outline.ToSvgPathData();
}

TEST(StrokeOutlineTest, NothingToStroke)
{
    VectorPath one, outline;
    outline.MoveTo(P(1, 1));
    one.MoveTo(P(0, 0));
    one.StrokeOutline(&outline, 1, JoinBevel, CapButt, 4);
    EXPECT_EQ(outline.ToSvgPathData(), "M 1 1 ");  // untouched
    one.StrokeOutline(nullptr, 1, JoinBevel, CapButt, 4);
    EXPECT_FALSE(one.flags & VectorPath::SubpathOpen);

    VectorPath lone;  // a lone move and a move with a close write nothing
    lone.MoveTo(P(0, 0));
    lone.MoveTo(P(5, 5));
    lone.Close();
    lone.StrokeOutline(&outline, 1, JoinBevel, CapButt, 4);
    EXPECT_EQ(outline.ToSvgPathData(), "");

    // Only zero-length lines in a longer subpath: no side and no caps either.
    EXPECT_EQ(Stroke({P(2, 2), P(2, 2), P(2, 2)}, false, 1, JoinRound, CapRound, 4), "");
}

TEST(StrokeOutlineTest, OpenLineCapsAndCorners)
{
    const struct {
        std::vector<P> points;
        JoinType join;
        CapType cap;
        double miter;
        const char* outline;
    } cases[] = {
        {{P(0, 0), P(10, 0)}, JoinBevel, CapButt, 4, "M 10 -1 L 0 -1 L 0 1 L 10 1 L 10 -1 z "},
        {{P(0, 0), P(10, 0)}, JoinBevel, CapSquare, 4,
         "M 10 -1 L 0 -1 L -1 -1 L -1 1 L 0 1 L 10 1 L 11 1 L 11 -1 L 10 -1 z "},
        {{P(0, 0), P(10, 0)}, JoinBevel, CapRound, 4,
         "M 10 -1 L 0 -1 A 1 1 0 0 0 -1 0 A 1 1 0 0 0 0 1 L 10 1 A 1 1 0 0 0 11 0 A 1 1 0 0 0 10 -1 z "},
        // Outer corner: the side lines meet at the miter tip; on the inner side a right angle
        // gets a line to the next side's start.
        {{P(0, 0), P(10, 0), P(10, 10)}, JoinMiter, CapButt, 10,
         "M 11 10 L 11 -1 L 0 -1 L 0 1 L 10 1 L 9 0 L 9 10 L 11 10 z "},
        // A miter longer than allowed becomes a bevel.
        {{P(0, 0), P(10, 0), P(10, 10)}, JoinMiter, CapButt, 1,
         "M 11 10 L 11 0 L 10 -1 L 0 -1 L 0 1 L 10 1 L 9 0 L 9 10 L 11 10 z "},
        {{P(0, 0), P(10, 0), P(10, 10)}, JoinRound, CapButt, 1,
         "M 11 10 L 11 0 A 1 1 0 0 0 10 -1 L 0 -1 L 0 1 L 10 1 L 9 0 L 9 10 L 11 10 z "},
        // A gentle inner turn: the two inner side lines are cut where they cross.
        {{P(0, 0), P(10, 0), P(20, 1)}, JoinBevel, CapButt, 4, nullptr},
        // A zero-length line inside a longer path is skipped; a straight joint writes nothing.
        {{P(0, 0), P(10, 0), P(10, 0), P(20, 0)}, JoinMiter, CapButt, 4,
         "M 20 -1 L 10 -1 L 0 -1 L 0 1 L 10 1 L 20 1 L 20 -1 z "},
    };
    for (const auto& c : cases) {
        const std::string outline = Stroke(c.points, false, 1, c.join, c.cap, c.miter);
        if (c.outline) {
            // The round join's radius is 1.0001, written as 1.
            EXPECT_EQ(outline, c.outline);
        } else {
            VectorPath path, out;
            for (const P& p : c.points) path.LineTo(p);
            path.StrokeOutline(&out, 1, c.join, c.cap, c.miter);
            // The forward side's line before the corner ends where both inner lines cross.
            const auto& inner = static_cast<const PathDescrLineTo&>(*out.commands[out.commands.size() - 4]);
            const P crossing = inner.p;
            EXPECT_NEAR(crossing.y(), 1, 1e-12);
            EXPECT_NEAR(geometrytest::SegmentDistance(crossing, P(10, 0), P(20, 1)), 1, 1e-12);
        }
    }
}

TEST(StrokeOutlineTest, ClosedPathsGiveTwoContours)
{
    const std::string outline =
        Stroke({P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, true, 1, JoinMiter, CapRound, 4);
    // Reverse side first (outside of this square, mitred, the first move moved to the last
    // tip), then the forward side (inside, with the small loops of right-angle inner corners).
    EXPECT_EQ(outline, "M -1 11 L 11 11 L 11 -1 L -1 -1 L -1 11 z "
                       "M 0 1 L 10 1 L 9 0 L 9 10 L 10 9 L 0 9 L 1 10 L 1 0 L 0 1 z ");
}

TEST(StrokeOutlineTest, DotsBecomeCapShapes)
{
    const struct {
        CapType cap;
        double area;
        double tolerance;
    } cases[] = {
        {CapRound, M_PI * 4, 0.05},
        {CapSquare, 16, 1e-9},
        {CapButt, 0, 1e-9},
    };
    for (const auto& c : cases) {
        VectorPath dot, outline;
        dot.MoveTo(P(5, 5));
        dot.LineTo(P(5, 5));
        dot.StrokeOutline(&outline, 2, JoinRound, c.cap, 8);
        outline.Flatten(0.001);
        const std::vector<double> areas = geometrytest::SubpathAreas(outline.points);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_NEAR(std::fabs(areas[0]), c.area, c.tolerance) << c.cap;
        for (const PathPoint& q : outline.points) EXPECT_LE(std::hypot(q.x - 5, q.y - 5), 2 * std::sqrt(2) + 1e-9);
    }
}

// The join state starts afresh with every outline: a path that turns back on itself gives the
// same outline whatever was stroked before.
TEST(StrokeOutlineTest, SameInputSameOutline)
{
    const std::vector<P> back = {P(0, 0), P(10, 0), P(0, 0), P(0, 0), P(10, 0)};
    const std::string first = Stroke(back, false, 1, JoinRound, CapRound, 4);
    Stroke({P(10, 0), P(0, 0), P(10, 0)}, true, 1, JoinRound, CapButt, 4);
    Stroke({P(0, 0), P(10, 0)}, false, 1, JoinMiter, CapSquare, 4);
    EXPECT_EQ(Stroke(back, false, 1, JoinRound, CapRound, 4), first);
}

}  // namespace
