// Flattening of a path's commands into its polyline.

#include "geometry/ArcGeometry.h"
#include "geometry/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace {

enum class FlattenMode { Plain, BackData, Even };

// Applies the rotation by the unit vector r to u.
Geom::Point Rotate(Geom::Point u, Geom::Point r)
{
    return Geom::Point(r.x() * u.x() - r.y() * u.y(), r.x() * u.y() + r.y() * u.x());
}

// A cubic piece is measured by how far its tangents leave the chord: for a short chord the
// squared tangent lengths, else the distances of the tangent tips from the chord's line. A piece
// whose measures are not finite (coordinates so large that their products overflow, or not
// numbers at all) cannot be judged flat at any depth and no polygon graph holds it: it is taken
// as its chord at once instead of being cut to the deepest level.
bool Measurable(double deviation0, double deviation1)
{
    return std::isfinite(deviation0) && std::isfinite(deviation1);
}

// True when every coordinate of the cubic's end points and tangents is below 1e150 in magnitude
// (not a NaN). Halving keeps the pieces' differences within those of the whole, so every measure
// of such a cubic is finite and the subdivision need not look (Checked false); other cubics are
// checked at every level.
bool WithinMeasure(Geom::Point s, Geom::Point d0, Geom::Point e, Geom::Point d1)
{
    constexpr double kLimit = 1e150;
    for (const Geom::Point& p : {s, d0, e, d1})
        if (!(std::fabs(p.x()) < kLimit && std::fabs(p.y()) < kLimit)) return false;
    return true;
}

template <bool Checked>
void SubdivideCubic(VectorPath& path, Geom::Point s, Geom::Point d0, Geom::Point e, Geom::Point d1, double tolerance,
                    int level, double maxLength)
{
    const Geom::Point d = e - s;
    const double length = Geom::L2(d);
    if (Checked) {
        const bool shortChord = length < 0.01;
        if (!Measurable(shortChord ? Geom::L2sq(d0) : std::fabs(Cross(d0, d)) / length,
                        shortChord ? Geom::L2sq(d1) : std::fabs(Cross(d1, d)) / length))
            return;
    }
    bool flat;
    bool cut;
    if (length < 0.01) {
        flat = tolerance > Geom::L2sq(d0) && tolerance > Geom::L2sq(d1);
        cut = !flat && level >= 1;
    } else {
        flat = tolerance > std::fabs(Cross(d0, d)) / length && tolerance > std::fabs(Cross(d1, d)) / length;
        cut = flat ? (maxLength > 0 && length > maxLength && level > 0) : level >= 1;
    }
    if (!cut) return;
    const Geom::Point m = (s + e) / 2.0 + (d0 - d1) / 8.0;
    const Geom::Point dm = 0.75 * (e - s) - (d0 + d1) / 8.0;
    SubdivideCubic<Checked>(path, s, d0 / 2.0, m, dm, tolerance, level - 1, maxLength);
    path.AddPolylinePoint(m, false);
    SubdivideCubic<Checked>(path, m, dm, e, d1 / 2.0, tolerance, level - 1, maxLength);
}

template <bool Checked>
void SubdivideCubicWithBackData(VectorPath& path, Geom::Point s, Geom::Point d0, Geom::Point e, Geom::Point d1,
                                double tolerance, int level, double ts, double te, int piece)
{
    if (level < 1) return;
    const Geom::Point d = e - s;
    const double sq = Geom::L2sq(d);
    if (Checked) {
        const double length = std::sqrt(sq);
        if (!Measurable(sq < 0.0001 ? Geom::L2sq(d0) : std::fabs(Cross(d0, d)) / length,
                        sq < 0.0001 ? Geom::L2sq(d1) : std::fabs(Cross(d1, d)) / length))
            return;
    }
    bool flat;
    if (sq < 0.0001) {
        flat = tolerance > Geom::L2sq(d0) && tolerance > Geom::L2sq(d1);
    } else {
        const double length = std::sqrt(sq);
        flat = tolerance > std::fabs(Cross(d0, d)) / length && tolerance > std::fabs(Cross(d1, d)) / length;
    }
    if (flat) return;
    const double tm = (ts + te) / 2.0;
    const Geom::Point m = (s + e) / 2.0 + (d0 - d1) / 8.0;
    const Geom::Point dm = 0.75 * (e - s) - (d0 + d1) / 8.0;
    SubdivideCubicWithBackData<Checked>(path, s, d0 / 2.0, m, dm, tolerance, level - 1, ts, tm, piece);
    path.AddPolylinePoint(m, piece, tm, false);
    SubdivideCubicWithBackData<Checked>(path, m, dm, e, d1 / 2.0, tolerance, level - 1, tm, te, piece);
}

// A number of arc steps as a whole number: none for a non-number (end points that coincide), at
// most a million for a tolerance far below the precision of the radius.
int StepCount(double steps)
{
    constexpr double kMaxSteps = 1000000;
    if (std::isnan(steps)) return 0;
    if (steps >= kMaxSteps) return static_cast<int>(kMaxSteps);
    return steps > 0 ? static_cast<int>(steps) : 0;
}

// Angles of an arc brought into its direction of travel; false when the arc has no inner points.
bool ArcAngles(Geom::Point s, const PathDescrArcTo& arc, double tolerance, double& a0, double& a1, Geom::Point& c)
{
    if (arc.rx <= 0.0001 || arc.ry <= 0.0001 || tolerance <= 1e-8) return false;
    const double theta = arc.angle * M_PI / 180.0;
    ArcCenterAndAngles(s, arc.p, arc.rx, arc.ry, theta, arc.large, arc.clockwise, a0, a1, c);
    if (arc.clockwise) {
        if (a0 < a1) a0 += 2.0 * M_PI;
    } else {
        if (a0 > a1) a0 -= 2.0 * M_PI;
    }
    return true;
}

// The arc flatteners add at most budget inner points: an arc that needs more takes fewer, longer
// steps over its whole sweep.
void FlattenArc(VectorPath& path, Geom::Point s, const PathDescrArcTo& arc, double tolerance, int budget)
{
    double a0, a1;
    Geom::Point c;
    if (!ArcAngles(s, arc, tolerance, a0, a1, c)) return;
    const double theta = arc.angle * M_PI / 180.0;
    double step = 2.0 * std::acos(1.0 - tolerance / std::max(arc.rx, arc.ry));
    if (!(step <= M_PI / 2)) step = M_PI / 2;  // also when undefined (NaN)
    const double sweep = a1 - a0;
    const int n = std::max(1, std::min(StepCount(std::fabs(sweep) / step + 1.0), budget + 1));
    const double incr = sweep / n;
    Geom::Point u = Geom::Point::polar(a0);
    const Geom::Point r = Geom::Point::polar(incr);
    const Geom::Point w = Geom::Point::polar(theta);
    // The loop is bounded by the step count as well, so rounding never adds a point on the end.
    double b = a0 + incr;
    for (int k = 1; k < n && (arc.clockwise ? b > a1 : b < a1); ++k, b += incr) {
        u = Rotate(u, r);
        path.AddPolylinePoint(c + Rotate(Geom::Point(arc.rx * u.x(), arc.ry * u.y()), w), false);
    }
}

void AddArcPointsWithBackData(VectorPath& path, Geom::Point s, const PathDescrArcTo& arc, double tolerance,
                              int piece, int budget)
{
    double a0, a1;
    Geom::Point c;
    if (!ArcAngles(s, arc, tolerance, a0, a1, c)) return;
    const double theta = arc.angle / 180.0 * M_PI;
    double step = 2.0 * std::acos(1.0 - tolerance / std::max(arc.rx, arc.ry));
    if (std::isnan(step)) return;
    if (step > M_PI / 2) step = M_PI / 2;
    const int n = std::min(StepCount(std::ceil(std::fabs(a1 - a0) / step)), budget + 1);
    if (n <= 1) return;
    const double dA = (a1 - a0) / n;
    const double dt = 1.0 / n;
    Geom::Point u = Geom::Point::polar(a0);
    const Geom::Point r = Geom::Point::polar(dA);
    const Geom::Point w = Geom::Point::polar(theta);
    double t = 0.0;
    for (int k = 1; k < n; ++k) {
        u = Rotate(u, r);
        t += dt;
        path.AddPolylinePoint(c + Rotate(Geom::Point(arc.rx * u.x(), arc.ry * u.y()), w), piece, t, false);
    }
}

// Even flattening cuts one straight stretch into at most kMaxEvenPieces pieces and a whole path's
// stretches into VectorPath::MaxEvenPoints points in all; icons need a few thousand.
constexpr int kMaxEvenPieces = 1 << 16;

// Appends the points that cut a straight stretch into pieces of length step, taking them from the
// budget: longer pieces where the stretch would need more than its share, none for an infinite or
// undefined length.
void CutEvenly(VectorPath& path, Geom::Point cur, Geom::Point target, double step, int& budget)
{
    const double length = Geom::L2(target - cur);
    if (!(length > step && step > 0) || !std::isfinite(length)) return;
    const int wanted = StepCount(std::ceil(length / step));
    const int n = std::min({wanted, kMaxEvenPieces, budget + 1});
    if (n <= 1) return;
    budget -= n - 1;
    if (n == wanted) {
        for (double d = step; d < length; d += step) path.AddPolylinePoint((d * target + (length - d) * cur) / length, false);
        return;
    }
    for (int k = 1; k < n; ++k) {
        const double d = length * k / n;
        path.AddPolylinePoint((d * target + (length - d) * cur) / length, false);
    }
}

// The deepest cubic subdivision level whose inner points (2^level - 1) fit into the budget.
int LevelWithin(int budget)
{
    int level = 8;
    while (level > 0 && (1 << level) - 1 > budget) --level;
    return level;
}

void FlattenCommands(VectorPath& path, double tolerance, FlattenMode mode)
{
    path.flags &= ~VectorPath::SubpathOpen;
    path.SetBackData(mode == FlattenMode::BackData);
    path.points.clear();
    if (path.commands.empty()) return;
    const bool back = mode == FlattenMode::BackData;
    const bool even = mode == FlattenMode::Even;
    int budget = VectorPath::MaxEvenPoints;
    int curveBudget = VectorPath::MaxCurvePoints;

    std::size_t i = 0;
    Geom::Point cur(0, 0);
    if (path.commands[0]->Kind() == KindMoveTo) {
        cur = static_cast<const PathDescrMoveTo*>(path.commands[0].get())->p;
        i = 1;
    }
    path.AddPolylinePoint(cur, 0, 0.0, true);
    std::size_t subpathStart = 0;

    for (; i < path.commands.size(); ++i) {
        const PathDescr* command = path.commands[i].get();
        const int piece = static_cast<int>(i);
        Geom::Point end = cur;
        switch (command->Kind()) {
        case KindMoveTo:
            end = static_cast<const PathDescrMoveTo*>(command)->p;
            subpathStart = static_cast<std::size_t>(path.AddPolylinePoint(end, piece, 0.0, true));
            break;
        case KindLineTo:
            end = static_cast<const PathDescrLineTo*>(command)->p;
            if (even) CutEvenly(path, cur, end, tolerance, budget);
            path.AddPolylinePoint(end, piece, 1.0, false);
            break;
        case KindCubicTo: {
            const auto* cubic = static_cast<const PathDescrCubicTo*>(command);
            end = cubic->p;
            const std::size_t before = path.points.size();
            const int level = LevelWithin(curveBudget);
            const bool plain = WithinMeasure(cur, cubic->start, end, cubic->end);
            const double maxLength = even ? 4.0 * tolerance : -1.0;
            if (back && plain)
                SubdivideCubicWithBackData<false>(path, cur, cubic->start, end, cubic->end, tolerance, level, 0.0, 1.0,
                                                  piece);
            else if (back)
                SubdivideCubicWithBackData<true>(path, cur, cubic->start, end, cubic->end, tolerance, level, 0.0, 1.0,
                                                 piece);
            else if (plain)
                SubdivideCubic<false>(path, cur, cubic->start, end, cubic->end, tolerance, level, maxLength);
            else
                SubdivideCubic<true>(path, cur, cubic->start, end, cubic->end, tolerance, level, maxLength);
            curveBudget -= static_cast<int>(path.points.size() - before);
            path.AddPolylinePoint(end, piece, 1.0, false);
            break;
        }
        case KindArcTo: {
            const auto* arc = static_cast<const PathDescrArcTo*>(command);
            end = arc->p;
            const std::size_t before = path.points.size();
            if (back)
                AddArcPointsWithBackData(path, cur, *arc, tolerance, piece, curveBudget);
            else
                FlattenArc(path, cur, *arc, tolerance, curveBudget);
            curveBudget -= static_cast<int>(path.points.size() - before);
            path.AddPolylinePoint(end, piece, 1.0, false);
            break;
        }
        case KindClose: {
            const PathPoint& first = path.points[subpathStart];
            end = Geom::Point(first.x, first.y);
            if (even) CutEvenly(path, cur, end, tolerance, budget);
            path.AddPolylinePoint(end, piece, 1.0, false);
            break;
        }
        }
        if (!even || std::fabs(end.x() - cur.x()) > 0.00001 || std::fabs(end.y() - cur.y()) > 0.00001) cur = end;
    }
}

}  // namespace

void VectorPath::Flatten(double tolerance) { FlattenCommands(*this, tolerance, FlattenMode::Plain); }

void VectorPath::FlattenWithBackData(double tolerance) { FlattenCommands(*this, tolerance, FlattenMode::BackData); }

void VectorPath::FlattenEvenly(double step) { FlattenCommands(*this, step, FlattenMode::Even); }
