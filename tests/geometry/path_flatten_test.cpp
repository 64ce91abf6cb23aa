// Flattening of lines, cubics, arcs and closes into polylines.

#include "geometry/VectorPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = Geom::Point;

std::vector<P> Points(const VectorPath& path)
{
    std::vector<P> out;
    for (const PathPoint& point : path.points) out.emplace_back(point.x, point.y);
    return out;
}

TEST(PathFlattenTest, MovesLinesAndCloses)
{
    VectorPath path;
    path.Flatten(0.1);
    EXPECT_TRUE(path.points.empty());

    path.MoveTo(P(2, 3));
    path.Flatten(0.1);
    ASSERT_EQ(path.points.size(), 1u);
    EXPECT_EQ(path.points[0].moveFlag, 1);
    EXPECT_FALSE(path.flags & VectorPath::SubpathOpen);

    VectorPath moves;  // two moves at one place give two subpath starts
    moves.MoveTo(P(1, 1));
    moves.MoveTo(P(1, 1));
    moves.LineTo(P(1, 1));  // a line to the current point adds nothing
    moves.Flatten(0.1);
    ASSERT_EQ(moves.points.size(), 2u);
    EXPECT_EQ(moves.points[1].moveFlag, 1);

    VectorPath closed;  // a close that is already at the start adds nothing
    closed.MoveTo(P(0, 0));
    closed.LineTo(P(5, 0));
    closed.LineTo(P(0, 0));
    closed.Close();
    closed.Flatten(0.1);
    EXPECT_EQ(closed.points.size(), 3u);
}

TEST(PathFlattenTest, BackDataRecordsCommandAndParameter)
{
    VectorPath path;
    path.MoveTo(P(0, 0));
    path.LineTo(P(10, 0));
    path.Close();
    path.FlattenWithBackData(0.5);
    ASSERT_EQ(path.points.size(), 3u);
    const struct {
        double x;
        int piece;
        double t;
    } expected[] = {{0, 0, 0}, {10, 1, 1}, {0, 2, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(path.points[i].x, expected[i].x);
        EXPECT_EQ(path.points[i].piece, expected[i].piece);
        EXPECT_EQ(path.points[i].t, expected[i].t);
    }
    path.Flatten(0.5);  // the plain variant switches back data off again
    EXPECT_FALSE(path.backData);
    EXPECT_EQ(path.points[1].piece, -1);
}

TEST(PathFlattenTest, CubicSubdivision)
{
    const struct {
        P start, end;
        double tolerance;
        size_t points;
    } cases[] = {
        {P(0, 0), P(0, 0), 0.01, 2},     // zero tangents: flat
        {P(3, 0), P(6, 0), 0.01, 2},     // tangents along the chord: flat
        {P(3, 0), P(6, 0), 0.0, 257},    // tolerance 0: every level cut, 255 inner points
        {P(0, 30), P(0, -30), 0.0, 257},
    };
    for (const auto& c : cases) {
        VectorPath path;
        path.MoveTo(P(0, 0));
        path.CubicTo(P(10, 0), c.start, c.end);
        path.Flatten(c.tolerance);
        EXPECT_EQ(path.points.size(), c.points);
        path.FlattenWithBackData(c.tolerance);
        EXPECT_EQ(path.points.size(), c.points);
    }

    // A bent cubic: inner points lie on the curve, with increasing parameters.
    VectorPath path;
    path.MoveTo(P(0, 0));
    path.CubicTo(P(10, 0), P(0, 30), P(0, -30));
    path.FlattenWithBackData(0.05);
    ASSERT_GT(path.points.size(), 4u);
    double last = 0;
    for (size_t i = 1; i + 1 < path.points.size(); ++i) {
        const PathPoint& q = path.points[i];
        EXPECT_EQ(q.piece, 1);
        EXPECT_GT(q.t, last);
        last = q.t;
        const double t = q.t, s = 1 - t;
        // Control points (0,0), (0,10), (10,10), (10,0).
        EXPECT_NEAR(q.x, 3 * t * t * s * 10 + t * t * t * 10, 1e-9);
        EXPECT_NEAR(q.y, 3 * t * s * s * 10 + 3 * t * t * s * 10, 1e-9);
    }
}

TEST(PathFlattenTest, ArcStepping)
{
    // Half circle of radius 10 at tolerance 0.25: eight steps of 2*acos(0.975).
    VectorPath path;
    path.MoveTo(P(0, 0));
    path.ArcTo(P(20, 0), 10, 10, 0, false, false);
    path.FlattenWithBackData(0.25);
    ASSERT_EQ(path.points.size(), 9u);
    for (int k = 1; k < 8; ++k) {
        EXPECT_NEAR(path.points[k].t, k / 8.0, 1e-12);
        EXPECT_NEAR(std::hypot(path.points[k].x - 10, path.points[k].y), 10, 1e-9);
        EXPECT_LT(path.points[k].y, 0);  // sweep flag 1: clockwise on screen, over the top
    }
    path.Flatten(0.25);
    EXPECT_EQ(path.points.size(), 9u);

    // Degenerate arcs add no inner points.
    const struct {
        P end;
        double rx;
        double tolerance;
        size_t plain, back;
    } cases[] = {
        {P(20, 0), 0, 0.25, 2, 2},      // zero radius
        {P(20, 0), -5, 0.25, 2, 2},     // negative radius
        {P(0, 0), 10, 0.25, 1, 1},      // end equals start
        {P(20, 0), 10, 1e-9, 2, 2},     // tolerance at or below 1e-8
        {P(20, 0), 10, 25, 4, 2},       // tolerance over twice the radius: quarter turns vs. none
    };
    for (const auto& c : cases) {
        VectorPath arc;
        arc.MoveTo(P(0, 0));
        arc.ArcTo(c.end, c.rx, c.rx, 0, false, true);
        arc.Flatten(c.tolerance);
        EXPECT_EQ(arc.points.size(), c.plain) << c.rx << " " << c.tolerance;
        arc.FlattenWithBackData(c.tolerance);
        EXPECT_EQ(arc.points.size(), c.back) << c.rx << " " << c.tolerance;
    }

    // A clockwise small arc and a counter-clockwise large arc between the same points use the
    // same number of steps per radian; every point lies on one of the two circles.
    VectorPath small, large;
    small.MoveTo(P(0, 0));
    small.ArcTo(P(10, 0), 10, 10, 0, false, true);
    large.MoveTo(P(0, 0));
    large.ArcTo(P(10, 0), 10, 10, 0, true, false);
    small.FlattenWithBackData(0.01);
    large.FlattenWithBackData(0.01);
    const double smallSweep = M_PI / 3, largeSweep = 2 * M_PI - M_PI / 3;
    EXPECT_NEAR((small.points.size() - 1) / smallSweep, (large.points.size() - 1) / largeSweep, 0.5);
    for (const VectorPath* arc : {&small, &large}) {
        for (const PathPoint& q : arc->points) {
            const double r1 = std::hypot(q.x - 5, q.y + std::sqrt(75.0)), r2 = std::hypot(q.x - 5, q.y - std::sqrt(75.0));
            EXPECT_NEAR(std::min(std::fabs(r1 - 10), std::fabs(r2 - 10)), 0, 1e-9);
        }
    }
}

TEST(PathFlattenTest, EvenSpacing)
{
    VectorPath path;
    path.MoveTo(P(0, 0));
    path.LineTo(P(0.35, 0));
    path.FlattenEvenly(0.1);
    const std::vector<P> points = Points(path);
    ASSERT_EQ(points.size(), 5u);
    const double expected[] = {0, 0.1, 0.2, 0.3, 0.35};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(points[i].x(), expected[i], 1e-12);

    // The closing line is cut too, and a cubic gets no piece longer than four steps.
    VectorPath shape;
    shape.MoveTo(P(0, 0));
    shape.CubicTo(P(10, 0), P(3, 0), P(6, 0));
    shape.Close();
    shape.FlattenEvenly(0.1);
    for (size_t i = 1; i < shape.points.size(); ++i) {
        const double gap = std::hypot(shape.points[i].x - shape.points[i - 1].x, shape.points[i].y - shape.points[i - 1].y);
        EXPECT_LE(gap, 0.4 + 1e-9);
    }
    EXPECT_GT(shape.points.size(), 120u);

    // Stretches too long to cut at the step are cut into a bounded number of pieces (huge), or
    // not at all (infinite or undefined), instead of filling memory forever.
    const double ends[] = {1e300, 1e7, HUGE_VAL, NAN};
    for (double end : ends) {
        VectorPath line;
        line.MoveTo(P(0, 0));
        line.LineTo(P(end, 0));
        line.FlattenEvenly(0.1);
        EXPECT_LE(line.points.size(), 65537u) << end;
        if (end == 1e7) { EXPECT_EQ(line.points.size(), 65537u); }  // evenly spread
        if (!std::isfinite(end)) { EXPECT_EQ(line.points.size(), 2u); }
    }
}

TEST(PathFlattenTest, CurvesBeyondMeasureAreChords)
{
    // Cubics whose bend cannot be measured in doubles (products past the largest double, or not
    // numbers) are their chords in every flattening; a huge cubic that can be measured is still
    // cut to the deepest level.
    const struct {
        const char* what;
        P end, start, finish;
        size_t points;
    } cases[] = {
        {"bent at 1e300", P(1e300, 0), P(3e299, 1e300), P(3e299, -1e300), 2},
        {"tangent not a number", P(10, 0), P(NAN, 1), P(1, 1), 2},
        {"infinite end", P(HUGE_VAL, 0), P(1, 1), P(1, 1), 2},
        {"bent at 1e100", P(1e100, 0), P(3e99, 1e100), P(3e99, -1e100), 257},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VectorPath path;
        path.MoveTo(P(0, 0));
        path.CubicTo(c.end, c.start, c.finish);
        path.Flatten(0.25);
        EXPECT_EQ(path.points.size(), c.points);
        path.FlattenWithBackData(0.25);
        EXPECT_EQ(path.points.size(), c.points);
        path.FlattenEvenly(0.5);
        EXPECT_EQ(path.points.size(), c.points);
    }

    // A stretch at 1e300 cut evenly, simplified and flattened again: the fitted pieces are
    // chords, not 255 points each.
    VectorPath path;
    path.MoveTo(P(-1e300, 1e300));
    path.LineTo(P(1e300, -3e299));
    path.FlattenEvenly(0.5);
    ASSERT_GT(path.points.size(), 10000u);
    path.Simplify(0.25);
    path.FlattenWithBackData(0.5);
    EXPECT_LE(path.points.size(), path.commands.size() + 1);
}

TEST(PathFlattenTest, CurvePointBudget)
{
    // Cubics are cut to the deepest level until the budget is spent, the next ones less finely,
    // then they and arcs are chords: the curves add exactly the budget.
    constexpr int kCubics = 4200;  // 255 inner points each would pass the budget
    VectorPath path;
    path.MoveTo(P(0, 0));
    for (int i = 1; i <= kCubics; ++i) path.CubicTo(P(10.0 * i, 0), P(0, 30), P(0, -30));
    const int arc = path.ArcTo(P(10.0 * kCubics + 20, 0), 10, 10, 0, false, false);
    path.FlattenWithBackData(1e-6);
    ASSERT_EQ(path.points.size(), size_t(1 + kCubics + 1 + VectorPath::MaxCurvePoints));
    const PathPoint& last = path.points[path.points.size() - 2];
    EXPECT_EQ(last.x, 10.0 * kCubics);
    EXPECT_EQ(last.piece, kCubics);
    EXPECT_EQ(path.points.back().piece, arc);
}

}  // namespace
