// Simplification of polylines into lines and cubic pieces.

#include "geometry/VectorPath.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = Geom::Point;

using geometrytest::Kinds;

// A path whose polyline holds the given runs of points.
void SetPolyline(VectorPath& path, const std::vector<std::vector<P>>& runs)
{
    path.points.clear();
    for (const auto& run : runs)
        for (std::size_t i = 0; i < run.size(); ++i) {
            PathPoint point;
            point.moveFlag = i == 0 ? 1 : 0;
            point.x = run[i].x();
            point.y = run[i].y();
            path.points.push_back(point);
        }
}

const PathDescrCubicTo& Cubic(const VectorPath& path, std::size_t i)
{
    return static_cast<const PathDescrCubicTo&>(*path.commands[i]);
}

TEST(PathSimplifyTest, ShortRuns)
{
    const struct {
        std::vector<std::vector<P>> runs;
        const char* kinds;
    } cases[] = {
        {{}, "L"},                                  // no points: commands unchanged
        {{{P(1, 1)}}, "L"},                         // one point: unchanged
        {{{P(1, 1)}, {P(2, 2), P(3, 3)}}, "ML"},    // a run of one point emits nothing
        {{{P(1, 1), P(1, 1.000005)}}, "MLZ"},       // a run back at its start is closed
        {{{P(0, 0), P(1, 0), P(1, 1)}}, "MC"},
        {{{P(0, 0), P(1, 0), P(1, 1), P(0, 0)}, {P(5, 5), P(6, 6)}}, "MCZML"},
    };
    for (const auto& c : cases) {
        VectorPath path;
        path.MoveTo(P(9, 9));
        path.LineTo(P(8, 8));
        path.commands.erase(path.commands.begin());  // a lone line marks "unchanged"
        SetPolyline(path, c.runs);
        const std::size_t points = path.points.size();
        path.Simplify(1);
        EXPECT_EQ(Kinds(path), c.kinds);
        EXPECT_EQ(path.points.size(), points);  // the polyline stays
    }

    // Three points: a cubic with the three-point tangents, whatever the threshold.
    VectorPath three;
    SetPolyline(three, {{P(0, 0), P(2, 0), P(2, 3)}});
    three.Simplify(0);
    ASSERT_EQ(Kinds(three), "MC");
    EXPECT_EQ(Cubic(three, 1).start, P(2, 0));
    EXPECT_EQ(Cubic(three, 1).end, P(0, 3));

    // A tiny stretch of several points becomes a cubic with zero tangents.
    VectorPath tiny;
    SetPolyline(tiny, {{P(0, 0), P(0.00002, 0), P(0.00002, 0.00002), P(0.00004, 0.00002)}});
    tiny.Simplify(1);
    ASSERT_EQ(Kinds(tiny), "MC");
    EXPECT_EQ(Cubic(tiny, 1).start, P(0, 0));
    EXPECT_EQ(Cubic(tiny, 1).end, P(0, 0));
}

TEST(PathSimplifyTest, StraightRunsAndZeroThreshold)
{
    for (const int n : {4, 7, 30, 300}) {
        std::vector<P> line;
        for (int i = 0; i < n; ++i) line.emplace_back(3.0 * i, 2.0 * i);
        VectorPath path;
        SetPolyline(path, {line});
        path.Simplify(1);
        ASSERT_EQ(Kinds(path), "MC") << n;
        const P chord = line.back() - line.front();
        EXPECT_NEAR(Geom::L2(Cubic(path, 1).start - chord), 0, 1e-9 * Geom::L2(chord)) << n;
        EXPECT_NEAR(Geom::L2(Cubic(path, 1).end - chord), 0, 1e-9 * Geom::L2(chord)) << n;
    }

    // Threshold 0 accepts no fit: every piece is a three-point cubic (or a last line).
    std::vector<P> arc;
    for (int i = 0; i < 11; ++i) arc.emplace_back(std::cos(i * 0.1) * 10, std::sin(i * 0.1) * 10);
    VectorPath path;
    SetPolyline(path, {arc});
    path.Simplify(0);
    EXPECT_EQ(Kinds(path), "MCCCCC");
    for (std::size_t i = 1; i < path.commands.size(); ++i) EXPECT_EQ(path.CommandEndPoint(static_cast<int>(i)), arc[2 * i]);
}

// Every input point stays within the threshold of the fitted path.
TEST(PathSimplifyTest, FitStaysWithinThreshold)
{
    struct Case {
        const char* name;
        std::vector<P> points;
        double threshold;
        std::size_t maxCubics;
    };
    std::vector<Case> cases;
    {
        Case circle{"circle of 10000 points", {}, 0.05, 12};
        for (int i = 0; i <= 10000; ++i)
            circle.points.emplace_back(50 * std::cos(i * 2 * M_PI / 10000), 50 * std::sin(i * 2 * M_PI / 10000));
        cases.push_back(circle);
    }
    {
        // A rounded star from an evenly flattened path, as overlay clipping produces them.
        VectorPath star;
        for (int k = 0; k < 10; ++k) {
            const double r = k % 2 ? 8 : 20, a = k * M_PI / 5;
            star.LineTo(P(r * std::cos(a), r * std::sin(a)));
        }
        star.Close();
        star.FlattenEvenly(0.1);
        Case stars{"star", {}, 0.1, 20};
        for (const PathPoint& q : star.points) stars.points.emplace_back(q.x, q.y);
        cases.push_back(stars);
    }
    {
        Case spiral{"spiral", {}, 0.02, 60};
        for (int i = 0; i < 3000; ++i) {
            const double a = i * 0.01;
            spiral.points.emplace_back((5 + a) * std::cos(a), (5 + a) * std::sin(a));
        }
        cases.push_back(spiral);
    }
    {
        // A long, nearly straight run, as arcs with huge coordinates flatten: several pieces that
        // meet where one ends.
        Case run{"nearly straight run of 20000 points", {}, 0.5, 25};
        for (int i = 0; i < 20000; ++i) run.points.emplace_back(i * 0.1, 0.3 * std::sin(i * 0.0005));
        cases.push_back(run);
    }
    for (const Case& c : cases) {
        VectorPath path;
        SetPolyline(path, {c.points});
        path.Simplify(c.threshold);
        std::size_t cubics = 0;
        for (const auto& command : path.commands) cubics += command->Kind() == KindCubicTo;
        EXPECT_LE(cubics, c.maxCubics) << c.name;

        VectorPath fitted;
        for (const auto& command : path.commands) fitted.commands.push_back(command->Clone());
        fitted.Flatten(1e-5);
        double worst = 0;
        for (const P& q : c.points) worst = std::max(worst, geometrytest::PolylineDistance(q, fitted.points));
        EXPECT_LE(worst, c.threshold) << c.name << " with " << path.commands.size() << " commands";
    }
}

}  // namespace
