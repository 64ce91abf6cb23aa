// Path commands, builders, the polyline append rule, SVG path data and lib2geom round trips.

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include "GeometryTestSupport.h"

#include <2geom/bezier-curve.h>
#include <2geom/elliptical-arc.h>
#include <gtest/gtest.h>

#include <cmath>

#include <clocale>
#include <sstream>

namespace {

using P = Geom::Point;

using geometrytest::Kinds;

TEST(VectorPathTest, BuildersKeepMovesFirstAndClosesSingle)
{
    VectorPath path;
    EXPECT_EQ(path.LineTo(P(3, 4)), 0);  // no open subpath: becomes a move
    EXPECT_EQ(path.commands[0]->Kind(), KindMoveTo);
    EXPECT_EQ(path.Close(), 1);
    EXPECT_EQ(path.Close(), -1);
    EXPECT_EQ(path.commands.size(), 2u);
    EXPECT_EQ(path.CubicTo(P(5, 5), P(1, 0), P(0, 1)), 2);  // after a close: a move again
    EXPECT_EQ(path.ArcTo(P(6, 6), 1, 1, 0, false, true), 3);
    EXPECT_EQ(path.MoveTo(P(7, 7)), 4);
    EXPECT_EQ(path.MoveTo(P(8, 8)), 5);  // two moves in a row are both kept
    EXPECT_EQ(Kinds(path), "MZMAMM");
    EXPECT_TRUE(path.flags & VectorPath::SubpathOpen);

    // The end point of a close is that of the command before it, not the subpath's start.
    VectorPath square;
    square.MoveTo(P(0, 0));
    square.LineTo(P(5, 0));
    square.Close();
    EXPECT_EQ(square.CommandEndPoint(2), P(5, 0));

    square.points.push_back(PathPoint{});
    square.Reset();
    EXPECT_TRUE(square.commands.empty());
    EXPECT_EQ(square.flags, 0u);
    EXPECT_EQ(square.points.size(), 1u);  // the polyline survives a reset
}

TEST(VectorPathTest, PolylineAppendRuleAndBackData)
{
    VectorPath path;
    EXPECT_EQ(path.AddPolylinePoint(P(1, 1), 4, 0.5, true), 0);
    EXPECT_EQ(path.points[0].piece, -1);  // back data off: piece and t are not kept
    EXPECT_EQ(path.points[0].t, 0.0);
    EXPECT_EQ(path.AddPolylinePoint(P(1, 1), false), -1);  // exact repeat skipped
    EXPECT_EQ(path.AddPolylinePoint(P(1, 1), true), 1);    // unless it starts a subpath
    EXPECT_EQ(path.AddPolylinePoint(P(1, 1.0000001), false), 2);

    path.SetBackData(false);  // unchanged: polyline kept
    EXPECT_EQ(path.points.size(), 3u);
    path.SetBackData(true);  // changed: polyline emptied
    EXPECT_TRUE(path.points.empty());
    path.AddPolylinePoint(P(2, 2), 7, 0.25, true);
    EXPECT_EQ(path.points[0].piece, 7);
    EXPECT_EQ(path.points[0].t, 0.25);
    EXPECT_EQ(path.points[0].moveFlag, 1);
}

TEST(VectorPathTest, NumberFormat)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},         {1.25, "1.25"},     {3.14159, "3.142"}, {123.456, "123.5"},
        {4096.25, "4096"},    {12345.5, "1.235e+04"}, {100000.5, "1e+05"}, {0.00001, "1e-05"},
        {-0.75, "-0.75"},     {2.0, "2"},         {-3.0, "-3"},       {-0.0, "0"},
        {12.0, "12"},         {1e10, "1e+10"},    {0.1, "0.1"},       {-1234.56, "-1235"},
    };
    // Output never depends on the C locale.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : cases) {
        std::ostringstream out;
        WritePathNumber(out, c.value);
        EXPECT_EQ(out.str(), c.text) << c.value;
    }
    if (old) std::setlocale(LC_NUMERIC, "C");

    EXPECT_EQ(TrimFraction("2.500"), "2.5");
    EXPECT_EQ(TrimFraction("3.000"), "3");
    EXPECT_EQ(TrimFraction("1.000e+05"), "1e+05");
    EXPECT_EQ(TrimFraction("1.230e-07"), "1.23e-07");
    EXPECT_EQ(TrimFraction("100"), "100");
    EXPECT_EQ(TrimFraction("0.05"), "0.05");
}

TEST(VectorPathTest, SvgPathData)
{
    VectorPath empty;
    EXPECT_EQ(empty.ToSvgPathData(), "");

    VectorPath path;
    path.MoveTo(P(1, 2));
    path.LineTo(P(3, 4));
    path.Close();
    EXPECT_EQ(path.ToSvgPathData(), "M 1 2 L 3 4 z ");

    VectorPath cubic;
    cubic.MoveTo(P(0, 0));
    cubic.CubicTo(P(1, 1), P(3, 0), P(0, 3));
    EXPECT_EQ(cubic.ToSvgPathData(), "M 0 0 C 1 0 1 0 1 1 ");

    VectorPath arcs;
    arcs.MoveTo(P(0, 0));
    arcs.ArcTo(P(10, 0), 5, 5, 0, false, true);
    arcs.ArcTo(P(0, 0), 5, 2.5, 30, true, false);
    EXPECT_EQ(arcs.ToSvgPathData(), "M 0 0 A 5 5 0 0 0 10 0 A 5 2.5 30 1 1 0 0 ");

    std::ostringstream debug;
    cubic.commands[1]->WriteDebug(debug);
    EXPECT_EQ(debug.str(), "  c 1 1 3 0 0 3 ");

    const auto copy = arcs.commands[2]->Clone();
    const auto& arc = static_cast<const PathDescrArcTo&>(*copy);
    EXPECT_EQ(arc.ry, 2.5);
    EXPECT_TRUE(arc.large);
    EXPECT_FALSE(arc.clockwise);
}

TEST(VectorPathTest, TransformRebuildsThroughLibGeom)
{
    const Geom::Affine identity = Geom::identity();
    {
        // An open-ended closed subpath gets its line back to the start before the close.
        VectorPath path;
        path.MoveTo(P(0, 0));
        path.LineTo(P(10, 0));
        path.LineTo(P(10, 10));
        path.Close();
        EXPECT_EQ(path.Transform(identity), GeometryOk);
        EXPECT_EQ(path.ToSvgPathData(), "M 0 0 L 10 0 L 10 10 L 0 0 z ");
    }
    {
        VectorPath path;  // a lone move disappears
        path.MoveTo(P(3, 3));
        path.SetBackData(true);
        path.AddPolylinePoint(P(3, 3), 0, 0, true);
        EXPECT_EQ(path.Transform(identity), GeometryOk);
        EXPECT_TRUE(path.commands.empty());
        EXPECT_FALSE(path.backData);
        EXPECT_TRUE(path.points.empty());
    }
    {
        // Points that are not finite are refused before they reach lib2geom (which loses the curves
        // it refuses): the path stays as it was.
        const double bad = std::nan("");
        for (int which = 0; which < 3; ++which) {
            VectorPath path;
            path.MoveTo(P(0, 0));
            path.LineTo(P(10, 0));
            if (which == 0) path.LineTo(P(bad, 5));
            if (which == 1) path.CubicTo(P(5, 5), P(HUGE_VAL, 0), P(0, 1));
            if (which == 2) path.ArcTo(P(5, 5), bad, 3, 0, false, true);
            const std::string before = path.ToSvgPathData();
            EXPECT_EQ(path.Transform(identity), GeometryBadInput) << which;
            EXPECT_EQ(path.ToSvgPathData(), before) << which;
        }
    }
    {
        VectorPath path;  // a cubic whose tangents lie on its chord becomes a line
        path.MoveTo(P(0, 0));
        path.CubicTo(P(9, 0), P(3, 0), P(6, 0));
        path.Transform(identity);
        EXPECT_EQ(path.ToSvgPathData(), "M 0 0 L 9 0 ");
    }
    {
        // SVG matrix order (a b c d e f); arcs keep their shape with the angle in [-180, 180).
        VectorPath path;
        path.MoveTo(P(1, 1));
        path.CubicTo(P(4, 1), P(3, 3), P(3, -3));
        path.ArcTo(P(8, 1), 1, 3, 270, false, true);
        EXPECT_EQ(path.Transform(Geom::Affine(2, 0, 0, 3, 10, 20)), GeometryOk);
        ASSERT_EQ(Kinds(path), "MCA");
        EXPECT_EQ(path.CommandEndPoint(0), P(12, 23));
        const auto& cubic = static_cast<const PathDescrCubicTo&>(*path.commands[1]);
        EXPECT_EQ(cubic.p, P(18, 23));
        EXPECT_NEAR(cubic.start.x(), 6, 1e-9);
        EXPECT_NEAR(cubic.start.y(), 9, 1e-9);
        const auto& arc = static_cast<const PathDescrArcTo&>(*path.commands[2]);
        EXPECT_NEAR(arc.p.x(), 26, 1e-9);
        EXPECT_NEAR(arc.p.y(), 23, 1e-9);
        EXPECT_GE(arc.angle, -180.0);
        EXPECT_LT(arc.angle, 180.0);
        EXPECT_TRUE(arc.clockwise);
    }
}

TEST(VectorPathTest, StraightBezierTest)
{
    EXPECT_TRUE(IsStraightBezier(Geom::LineSegment(P(0, 0), P(5, 5))));
    EXPECT_TRUE(IsStraightBezier(Geom::CubicBezier(P(0, 0), P(1, 1 + 5e-7), P(2, 2), P(3, 3))));
    EXPECT_FALSE(IsStraightBezier(Geom::CubicBezier(P(0, 0), P(1, 1.001), P(2, 2), P(3, 3))));
    // Both ends at one point: distance from that point.
    EXPECT_TRUE(IsStraightBezier(Geom::CubicBezier(P(1, 1), P(1, 1), P(1, 1), P(1, 1))));
    EXPECT_FALSE(IsStraightBezier(Geom::CubicBezier(P(1, 1), P(2, 1), P(2, 2), P(1, 1))));
    EXPECT_FALSE(IsStraightBezier(Geom::EllipticalArc(P(0, 0), 1, 1, 0, false, true, P(2, 0))));
}

}  // namespace
