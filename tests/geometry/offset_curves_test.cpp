// Frames of cubic and arc segments and their offset sides.

#include "geometry/OffsetCurves.h"
#include "geometry/VectorPath.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = Geom::Point;

// Reinterprets command i as a cubic without any check, so the caller must know that command is a
// PathDescrCubicTo; the tests use it only on commands appended by OffsetCubic or OffsetArc.
const PathDescrCubicTo& CubicAt(const VectorPath& path, std::size_t i)
{
    return static_cast<const PathDescrCubicTo&>(*path.commands[i]);
}

TEST(OffsetCurvesTest, StraightCubicSideIsTheMovedChord)
{
    // The control tangents (3,0) and (6,0) both run along the chord from (0,0) to (10,0), so the
    // curve is a straight segment and its frame has no finite radius.
    const PathDescrCubicTo cubic(P(10, 0), P(3, 0), P(6, 0));
    const SegmentFrame frame = CubicFrameAt(0.5, P(0, 0), cubic, false);
    EXPECT_TRUE(std::isinf(frame.rad));
    EXPECT_EQ(frame.tgt, P(1, 0));

    VectorPath side;
    side.MoveTo(P(0, 2));
    // The tolerance is 0.0025·w² with w = 2, which is 0.01, the same scaling
    // SidesStayAtTheHalfWidth uses; the side is pushed 2 units along the left normal (-tgt.y,
    // tgt.x), so (0,0) moves to (0,2).
    OffsetCubic(side, P(0, 0), P(10, 0), P(3, 0), P(6, 0), 0.0025 * 4, 2, 8);
    // One MoveTo plus one cubic: a straight source needs no splitting, and its side is the chord
    // shifted to (10,2) with the tangents unchanged.
    ASSERT_EQ(side.commands.size(), 2u);  // the first candidate is accepted
    EXPECT_EQ(CubicAt(side, 1).p, P(10, 2));
    EXPECT_EQ(CubicAt(side, 1).start, P(3, 0));
    EXPECT_EQ(CubicAt(side, 1).end, P(6, 0));
}

TEST(OffsetCurvesTest, ZeroSpeedEndsTakeTheArrivalDirection)
{
    // Both control tangents are zero, so the speed vanishes at both ends and the tangent has to
    // come from the chord instead.
    const PathDescrCubicTo cubic(P(10, 0), P(0, 0), P(0, 0));
    const SegmentFrame start = CubicFrameAt(0, P(0, 0), cubic, false);
    const SegmentFrame end = CubicFrameAt(1, P(0, 0), cubic, true);
    EXPECT_EQ(start.len, 0.0);
    EXPECT_EQ(start.tgt, P(1, 0));
    EXPECT_EQ(end.len, 0.0);
    EXPECT_EQ(end.tgt, P(1, 0));
    // At t = 1 the boolean picks the direction at a zero-speed end: true gives the arrival
    // direction (1,0), false gives the opposite (-1,0).
    EXPECT_EQ(CubicFrameAt(1, P(0, 0), cubic, false).tgt, P(-1, 0));
}

TEST(OffsetCurvesTest, ArcRadiusSignAndQuarterCirclePieces)
{
    // On screen (y down) the angle grows clockwise; "clockwise" in the command means it falls.
    const struct {
        P start, end;
        bool clockwise;
        double rad, sideRadius;
    } cases[] = {
        {P(10, 0), P(0, 10), false, -10, 9},  // the side lies inside: tangents scaled by 0.9
        {P(0, 10), P(10, 0), true, 10, 11},   // the same arc backwards: outside, 1.1
    };
    for (const auto& c : cases) {
        // The arguments are end, rx, ry, rotation, large-arc flag and sweep flag; for both cases
        // the circle of radius 10 through the two points is centred at the origin.
        const PathDescrArcTo arc(c.end, 10, 10, 0, false, c.clockwise);
        const SegmentFrame frame = ArcFrameAt(0.3, c.start, arc);
        EXPECT_NEAR(frame.rad, c.rad, 1e-9);
        EXPECT_NEAR(frame.len, 10, 1e-9);
        EXPECT_NEAR(Geom::L2(frame.pos), 10, 1e-9);

        VectorPath side;
        const SegmentFrame st = ArcFrameAt(0, c.start, arc);
        // The side starts one unit along the left normal of the start tangent, matching the offset
        // of 1 passed below.
        side.MoveTo(st.pos + Geom::Point(-st.tgt.y(), st.tgt.x()));
        OffsetArc(side, c.start, arc, 0, 1, 0.0025, 1, 8);
        ASSERT_EQ(side.commands.size(), 3u) << "two cubic pieces";
        for (std::size_t i = 1; i < 3; ++i) {
            // A quarter turn is split into two eighth-circle cubics, and each tangent length
            // equals its sweep π/4 times the side radius, for example π/4·9 ≈ 7.07 inside.
            EXPECT_NEAR(Geom::L2(CubicAt(side, i).start), M_PI / 4 * c.sideRadius, 1e-9);
            EXPECT_NEAR(Geom::L2(CubicAt(side, i).p), c.sideRadius, 1e-9);
        }
    }
}

// Every point of the flattened side lies at distance |w| from the source, within the promised
// 0.05 |w| (plus the flattening tolerance).
TEST(OffsetCurvesTest, SidesStayAtTheHalfWidth)
{
    const double w = 1.5;
    // With w = 1.5 the tolerance is 0.0025·2.25 = 0.005625, so it grows with the square of the
    // half width.
    const double tolerance = 0.0025 * w * w;
    struct Segment {
        bool arc;
        P s, p, d0, d1;
        double rx, ry, angle;
        bool large, clockwise;
    };
    const Segment segments[] = {
        {false, P(0, 0), P(30, 0), P(0, 60), P(0, -60), 0, 0, 0, false, false},   // an arch
        {false, P(0, 0), P(30, 10), P(60, 40), P(60, 40), 0, 0, 0, false, false}, // an S
        {false, P(0, 0), P(20, 0), P(0, 0), P(0, 0), 0, 0, 0, false, false},      // zero-speed ends
        {true, P(0, 0), P(20, 5), P(), P(), 15, 8, 30, true, false},
        {true, P(0, 0), P(20, 5), P(), P(), 15, 8, 30, false, true},
    };
    for (const Segment& seg : segments) {
        // Each segment is offset to both sides, +w and −w, so that arcs and bends are checked on
        // their inner side and on their outer side.
        for (const double side : {w, -w}) {
            VectorPath source, outline;
            source.MoveTo(seg.s);
            SegmentFrame st;
            if (seg.arc) {
                const PathDescrArcTo arc(seg.p, seg.rx, seg.ry, seg.angle, seg.large, seg.clockwise);
                source.ArcTo(seg.p, seg.rx, seg.ry, seg.angle, seg.large, seg.clockwise);
                st = ArcFrameAt(0, seg.s, arc);
                // The outline starts at the frame point moved by side times the left normal
                // (-tgt.y, tgt.x), the same point the offset routine continues from.
                outline.MoveTo(st.pos + side * Geom::Point(-st.tgt.y(), st.tgt.x()));
                OffsetArc(outline, seg.s, arc, 0, 1, tolerance, side, 8);
            } else {
                const PathDescrCubicTo cubic(seg.p, seg.d0, seg.d1);
                source.CubicTo(seg.p, seg.d0, seg.d1);
                st = CubicFrameAt(0, seg.s, cubic, false);
                outline.MoveTo(st.pos + side * Geom::Point(-st.tgt.y(), st.tgt.x()));
                OffsetCubic(outline, seg.s, seg.p, seg.d0, seg.d1, tolerance, side, 8);
            }
            // The source is flattened ten times finer than the outline, so that the distance
            // measurement is dominated by the error of the offset and not by the polyline.
            source.Flatten(1e-5);
            outline.Flatten(1e-4);
            double worst = 0;
            for (const PathPoint& q : outline.points)
                worst = std::max(worst, std::fabs(geometrytest::PolylineDistance(P(q.x, q.y), source.points) - w));
            // With w = 1.5 the bound is 0.05·1.5 + 0.01 = 0.085.
            EXPECT_LT(worst, 0.05 * w + 0.01) << (seg.arc ? "arc" : "cubic") << " side " << side;
        }
    }
}

}  // namespace
