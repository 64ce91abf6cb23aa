/*
 * Computes the position, unit tangent, speed and signed radius of curvature of cubic and
 * elliptical-arc segments, and from these builds the side curve at distance w along the left
 * normal. OffsetCubic and OffsetArc each fit one cubic between the side points at a piece's ends,
 * with tangents scaled by the side's speed. They test that cubic's middle against the true side
 * point and, if it misses, split the piece in two and recurse. Pieces are appended in order, each
 * starting where the last ended.
 */
#include "geometry/OffsetCurves.h"

#include "geometry/ArcGeometry.h"
#include "geometry/VectorPath.h"

#include <cmath>

namespace {

// The tangent turned a quarter turn counterclockwise: (1, 0) gives (0, 1).
Geom::Point Normal(Geom::Point t) { return Geom::Point(-t.y(), t.x()); }

Geom::Point RotateBy(double theta, double x, double y)
{
    const double c = std::cos(theta), s = std::sin(theta);
    return Geom::Point(c * x - s * y, s * x + c * y);
}

// How much longer the side's tangent is than the segment's, for a radius of curvature.
double SideScale(double rad, double w) { return std::fabs(rad) > 0.01 ? 1.0 + w / rad : 1.0; }

// The middle point of the cubic from s with derivative tangents d0 and d1 to e.
Geom::Point CubicMiddle(Geom::Point s, Geom::Point d0, Geom::Point e, Geom::Point d1)
{
    // With control points s + d0/3 and e - d1/3, the Bezier at 1/2 is (4s + 4e + d0 - d1)/8, which
    // is this expression.
    return (s + e) / 2.0 + (d0 - d1) / 8.0;
}

}  // namespace

SegmentFrame CubicFrameAt(double u, Geom::Point s, const PathDescrCubicTo& cubic, bool before)
{
    const Geom::Point d0 = cubic.start, d1 = cubic.end, p = cubic.p;
    // The cubic is written as a polynomial in v = u - 0.5, so c0 is its middle. At v = 0.5 the
    // terms sum to p and the first derivative to d1; at v = -0.5 they give s and d0.
    const double v = u - 0.5;
    const Geom::Point c0 = (s + p) / 2.0 + (d0 - d1) / 8.0;
    const Geom::Point c1 = 1.5 * (p - s) - (d0 + d1) / 4.0;
    const Geom::Point c2 = (d1 - d0) / 2.0;
    const Geom::Point c3 = 2.0 * (s - p) + d0 + d1;
    SegmentFrame frame;
    frame.pos = c0 + c1 * v + c2 * (v * v) + c3 * (v * v * v);
    const Geom::Point first = c1 + 2.0 * v * c2 + 3.0 * v * v * c3;
    const Geom::Point second = 2.0 * c2 + 6.0 * v * c3;
    const Geom::Point third = 6.0 * c3;
    const double speed = Geom::L2(first);
    if (speed > 0.0001) {
        frame.len = speed;
        frame.tgt = first / speed;
        frame.rad = -speed * speed * speed / Cross(first, second);
        return frame;
    }
    // At a stationary point the direction comes from the second derivative, then the third. Only
    // this fallback is flipped by before. A third-derivative direction gets a radius of 1e8, so
    // SideScale stays about 1.
    frame.len = 0.0;
    const double bend = Geom::L2(second), jerk = Geom::L2(third);
    if (bend > 0.0001) {
        frame.tgt = second / bend;
        frame.rad = -bend * bend * bend / Cross(second, third);
    } else if (jerk > 0.0001) {
        frame.tgt = third / jerk;
        frame.rad = 100000000;
    } else {
        frame.tgt = Geom::Point(0, 0);
        frame.rad = 0.0;
    }
    if (before) frame.tgt = -frame.tgt;
    return frame;
}

double ArcSweep(Geom::Point s, const PathDescrArcTo& arc, double& a0, double& a1, Geom::Point& centre)
{
    ArcCenterAndAngles(s, arc.p, arc.rx, arc.ry, arc.angle * M_PI / 180.0, arc.large, arc.clockwise, a0, a1, centre);
    // a0 is moved by a full turn so that the angle runs down from a0 to a1 for clockwise arcs and
    // up otherwise. Example: counterclockwise a0 = 5.5 and a1 = 0.5 become a0 ≈ -0.78, a sweep of
    // about 1.28.
    if (arc.clockwise) {
        if (a1 > a0) a0 += 2.0 * M_PI;
    } else {
        if (a0 > a1) a0 -= 2.0 * M_PI;
    }
    return std::fabs(a1 - a0);
}

SegmentFrame ArcFrameAt(double u, Geom::Point s, const PathDescrArcTo& arc)
{
    SegmentFrame frame;
    if (arc.rx <= 0.0001 || arc.ry <= 0.0001) {
        frame.pos = s;
        frame.tgt = Geom::Point(0, 0);
        return frame;
    }
    double a0, a1;
    Geom::Point centre;
    ArcSweep(s, arc, a0, a1, centre);
    const double theta = arc.angle * M_PI / 180.0;
    const double phi = (1.0 - u) * a0 + u * a1;
    // The position is the ellipse point at phi, rotated by the arc's angle and moved to the
    // centre.
    frame.pos = centre + RotateBy(theta, arc.rx * std::cos(phi), arc.ry * std::sin(phi));
    const Geom::Point e = RotateBy(theta, -arc.rx * std::sin(phi), arc.ry * std::cos(phi));
    // e is the derivative per radian of phi, and clockwise arcs travel against it. The second
    // derivative keeps its sign, since reversing twice cancels. len is therefore a speed per
    // radian, not per unit of u.
    const Geom::Point first = arc.clockwise ? -e : e;
    const Geom::Point second = RotateBy(theta, -arc.rx * std::cos(phi), -arc.ry * std::sin(phi));
    frame.len = Geom::L2(e);
    frame.tgt = first / frame.len;
    frame.rad = -frame.len * frame.len * frame.len / Cross(first, second);
    return frame;
}

void OffsetCubic(VectorPath& dest, Geom::Point s, Geom::Point p, Geom::Point d0, Geom::Point d1, double tolerance,
                 double w, int level)
{
    const PathDescrCubicTo cubic(p, d0, d1);
    const SegmentFrame st = CubicFrameAt(0.0, s, cubic, false);
    const SegmentFrame mid = CubicFrameAt(0.5, s, cubic, false);
    const SegmentFrame en = CubicFrameAt(1.0, s, cubic, true);
    // fs and fe are the side's speeds at the ends: the curve's speed times 1 + w/rad.
    const double fs = SideScale(st.rad, w) * st.len;
    const double fe = SideScale(en.rad, w) * en.len;
    const Geom::Point from = st.pos + w * Normal(st.tgt), to = en.pos + w * Normal(en.tgt);
    const Geom::Point startTangent = fs * st.tgt, endTangent = fe * en.tgt;
    // The fitted cubic's middle is compared with the true side point there, and level 0 accepts
    // the fit anyway. Only to and the tangents are appended, because the piece starts at dest's
    // current point.
    if (level <= 0 ||
        Geom::L2sq(CubicMiddle(from, startTangent, to, endTangent) - (mid.pos + w * Normal(mid.tgt))) <= tolerance) {
        dest.CubicTo(to, startTangent, endTangent);
        return;
    }
    // Each half of the cubic has half the derivative per unit of its own parameter, hence len / 2
    // at the split point.
    OffsetCubic(dest, s, mid.pos, st.tgt * (st.len / 2.0), mid.tgt * (mid.len / 2.0), tolerance, w, level - 1);
    OffsetCubic(dest, mid.pos, p, mid.tgt * (mid.len / 2.0), en.tgt * (en.len / 2.0), tolerance, w, level - 1);
}

void OffsetArc(VectorPath& dest, Geom::Point s, const PathDescrArcTo& arc, double u0, double u1, double tolerance,
               double w, int level)
{
    const double um = (u0 + u1) / 2.0;
    const SegmentFrame st = ArcFrameAt(u0, s, arc);
    const SegmentFrame mid = ArcFrameAt(um, s, arc);
    const SegmentFrame en = ArcFrameAt(u1, s, arc);
    double a0, a1;
    Geom::Point centre;
    // The frames give derivatives per radian. Multiplying by this piece's sweep (the whole sweep
    // times u1 - u0) turns them into derivatives per unit of the piece's own parameter. A whole
    // quarter circle of radius 10 thus gets tangents of length about 15.7 before the side scale.
    const double scale = ArcSweep(s, arc, a0, a1, centre) * (u1 - u0);
    const double fs = SideScale(st.rad, w) * st.len;
    const double fe = SideScale(en.rad, w) * en.len;
    const Geom::Point from = st.pos + w * Normal(st.tgt), to = en.pos + w * Normal(en.tgt);
    const Geom::Point startTangent = scale * fs * st.tgt, endTangent = scale * fe * en.tgt;
    if (level <= 0 ||
        Geom::L2sq(CubicMiddle(from, startTangent, to, endTangent) - (mid.pos + w * Normal(mid.tgt))) <= tolerance) {
        dest.CubicTo(to, startTangent, endTangent);
        return;
    }
    // The arc is split by parameter, not recomputed: both halves still use the whole arc that
    // starts at s.
    OffsetArc(dest, s, arc, u0, um, tolerance, w, level - 1);
    OffsetArc(dest, s, arc, um, u1, tolerance, w, level - 1);
}
