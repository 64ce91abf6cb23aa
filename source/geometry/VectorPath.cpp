/*
 * Keeps a path as a list of commands and converts it to SVG path data and to and from lib2geom
 * path vectors. The SubpathOpen flag is set by a move and cleared by a close, and the line, cubic
 * and arc builders turn into moves while it is clear. Cubic commands store end tangents rather
 * than inner control points; arc angles are in degrees, and their clockwise flag is the opposite
 * of lib2geom's sweep flag. Transform takes the commands through lib2geom and back, building the
 * result in a scratch path, and only then replaces the commands.
 */
#include "geometry/VectorPath.h"

#include "geometry/PolygonGraph.h"

#include <2geom/bezier-curve.h>
#include <2geom/elliptical-arc.h>
#include <2geom/sbasis-to-bezier.h>

#include <cmath>
#include <exception>
#include <sstream>

int VectorPath::Append(std::unique_ptr<PathDescr> command)
{
    commands.push_back(std::move(command));
    return static_cast<int>(commands.size()) - 1;
}

// Sets the flag even when a subpath is already open, so a second move simply starts another
// subpath.
int VectorPath::MoveTo(Geom::Point p)
{
    flags |= SubpathOpen;
    return Append(std::make_unique<PathDescrMoveTo>(p));
}

int VectorPath::LineTo(Geom::Point p)
{
    if (!(flags & SubpathOpen)) return MoveTo(p);
    return Append(std::make_unique<PathDescrLineTo>(p));
}

int VectorPath::CubicTo(Geom::Point p, Geom::Point start, Geom::Point end)
{
    if (!(flags & SubpathOpen)) return MoveTo(p);
    return Append(std::make_unique<PathDescrCubicTo>(p, start, end));
}

int VectorPath::ArcTo(Geom::Point p, double rx, double ry, double angle, bool large, bool clockwise)
{
    if (!(flags & SubpathOpen)) return MoveTo(p);
    return Append(std::make_unique<PathDescrArcTo>(p, rx, ry, angle, large, clockwise));
}

int VectorPath::Close()
{
    if (!(flags & SubpathOpen)) return -1;
    flags &= ~SubpathOpen;
    return Append(std::make_unique<PathDescrClose>());
}

void VectorPath::Reset()
{
    commands.clear();
    flags = 0;
}

void VectorPath::SetBackData(bool on)
{
    // Setting the state it already has keeps the polyline.
    if (on == backData) return;
    backData = on;
    points.clear();
}

// Answers (0,0) when i is negative or only closes come before it.
Geom::Point VectorPath::CommandEndPoint(int i) const
{
    // A close has no point of its own: walk back to the command that has one.
    while (i >= 0) {
        const PathDescr* command = commands[static_cast<std::size_t>(i)].get();
        switch (command->Kind()) {
        case KindMoveTo: return static_cast<const PathDescrMoveTo*>(command)->p;
        case KindLineTo: return static_cast<const PathDescrLineTo*>(command)->p;
        case KindCubicTo: return static_cast<const PathDescrCubicTo*>(command)->p;
        case KindArcTo: return static_cast<const PathDescrArcTo*>(command)->p;
        default: --i; break;
        }
    }
    return Geom::Point(0, 0);
}

std::string VectorPath::ToSvgPathData(int digits) const
{
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal separator whatever the user's locale; with no
    // fixed format set, the precision counts significant digits.
    out.imbue(std::locale::classic());
    out.precision(digits);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Each command is written relative to the end of the one before it; the first sees (0,0).
        const Geom::Point previousEnd = i == 0 ? Geom::Point(0, 0) : CommandEndPoint(static_cast<int>(i) - 1);
        commands[i]->WriteSvg(out, previousEnd);
    }
    return out.str();
}

namespace {

bool IsFinite(const Geom::Point& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// True when every point and number of the command is finite. lib2geom refuses other curves by
// throwing after it has allocated them, and loses them, so they must not reach it.
bool IsFiniteCommand(const PathDescr* command)
{
    switch (command->Kind()) {
    case KindMoveTo: return IsFinite(static_cast<const PathDescrMoveTo*>(command)->p);
    case KindLineTo: return IsFinite(static_cast<const PathDescrLineTo*>(command)->p);
    case KindCubicTo: {
        const auto* cubic = static_cast<const PathDescrCubicTo*>(command);
        return IsFinite(cubic->p) && IsFinite(cubic->start) && IsFinite(cubic->end);
    }
    case KindArcTo: {
        const auto* arc = static_cast<const PathDescrArcTo*>(command);
        return IsFinite(arc->p) && std::isfinite(arc->rx) && std::isfinite(arc->ry) && std::isfinite(arc->angle);
    }
    default: return true;
    }
}

}  // namespace

bool VectorPath::BuildGeomPathVector(Geom::PathVector& out) const
{
    out.clear();
    // Every command is checked before building starts, so no curve at all reaches lib2geom from a
    // path with a non-finite number.
    for (const auto& command : commands)
        if (!IsFiniteCommand(command.get())) return false;
    try {
        // A line, cubic or arc before any move starts its path at (0,0), the same origin the SVG
        // output assumes.
        Geom::Point prev(0, 0);
        for (const auto& command : commands) {
            switch (command->Kind()) {
            case KindMoveTo: {
                prev = static_cast<const PathDescrMoveTo*>(command.get())->p;
                out.push_back(Geom::Path(prev));
                break;
            }
            case KindLineTo: {
                const auto* line = static_cast<const PathDescrLineTo*>(command.get());
                if (out.empty()) out.push_back(Geom::Path(prev));
                out.back().appendNew<Geom::LineSegment>(line->p);
                prev = line->p;
                break;
            }
            case KindCubicTo: {
                const auto* cubic = static_cast<const PathDescrCubicTo*>(command.get());
                if (out.empty()) out.push_back(Geom::Path(prev));
                // The inner control points are prev + start/3 and p - end/3. Example: prev (0,0)
                // and start (3,0) give a first control point of (1,0); AppendGeomCurve reverses
                // this with 3*(q1-q0).
                out.back().appendNew<Geom::CubicBezier>(prev + cubic->start / 3.0, cubic->p - cubic->end / 3.0,
                                                        cubic->p);
                prev = cubic->p;
                break;
            }
            case KindArcTo: {
                const auto* arc = static_cast<const PathDescrArcTo*>(command.get());
                if (out.empty()) out.push_back(Geom::Path(prev));
                // The angle goes from degrees to radians, and lib2geom's sweep flag is the
                // opposite of clockwise.
                out.back().appendNew<Geom::EllipticalArc>(arc->rx, arc->ry, arc->angle / 180.0 * M_PI, arc->large,
                                                          !arc->clockwise, arc->p);
                prev = arc->p;
                break;
            }
            case KindClose:
                if (!out.empty()) out.back().close(true);
                break;
            }
        }
    } catch (const std::exception&) {
        // Partial output is dropped, so a refusal always leaves out empty.
        out.clear();
        return false;
    }
    return true;
}

Geom::PathVector VectorPath::ToGeomPathVector() const
{
    Geom::PathVector result;
    // The result is ignored because a refusal already leaves result empty.
    BuildGeomPathVector(result);
    return result;
}

int VectorPath::Transform(const Geom::Affine& m)
{
    Geom::PathVector transformed;
    if (!BuildGeomPathVector(transformed)) return GeometryBadInput;
    // Rebuild into a scratch path first, so a refusal by lib2geom leaves this path untouched.
    VectorPath rebuilt;
    try {
        transformed *= m;
        for (const Geom::Path& path : transformed) rebuilt.AppendGeomPath(path);
    } catch (const std::exception&) {
        return GeometryBadInput;
    }
    // The rebuilt commands replace the ones the polyline points were numbered by, so back data is
    // turned off and the polyline emptied.
    if (backData) {
        backData = false;
        points.clear();
    }
    // Reset empties the commands before the rebuilt ones move in; flags then take the open state
    // left by the last rebuilt subpath.
    Reset();
    commands = std::move(rebuilt.commands);
    flags = rebuilt.flags;
    return GeometryOk;
}

void VectorPath::AppendGeomPath(const Geom::Path& path)
{
    if (path.empty()) return;
    MoveTo(path.initialPoint());
    const std::size_t count = path.size_default();
    for (std::size_t i = 0; i < count; ++i) AppendGeomCurve(path[i]);
    // The MoveTo above opened the subpath, so this Close appends a close command.
    if (path.closed()) Close();
}

void VectorPath::AppendGeomCurve(const Geom::Curve& curve)
{
    if (const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&curve)) {
        if (bezier->order() == 1) {
            LineTo(curve.finalPoint());
            return;
        }
        // A cubic whose inner points lie on the line through its ends becomes a line; any other
        // cubic is stored as its two end tangents.
        if (bezier->order() == 3) {
            const Geom::Point q0 = bezier->controlPoint(0), q1 = bezier->controlPoint(1);
            const Geom::Point q2 = bezier->controlPoint(2), q3 = bezier->controlPoint(3);
            if (IsStraightBezier(curve))
                LineTo(q3);
            else
                CubicTo(q3, 3.0 * (q1 - q0), 3.0 * (q3 - q2));
            return;
        }
    }
    if (const auto* arc = dynamic_cast<const Geom::EllipticalArc*>(&curve)) {
        // radians0 lies in [0, 2π) and is shifted to [-π, π) before the conversion to degrees:
        // 270° becomes -90.
        double r = arc->rotationAngle().radians0();
        if (r >= M_PI) r -= 2.0 * M_PI;
        ArcTo(arc->finalPoint(), arc->ray(Geom::X), arc->ray(Geom::Y), r * 180.0 / M_PI, arc->largeArc(),
              !arc->sweep());
        return;
    }
    // Any other curve, such as a quadratic Bezier, is approximated by path_from_sbasis within 0.1,
    // and each resulting piece goes back through this function.
    const Geom::Path converted = Geom::path_from_sbasis(curve.toSBasis(), 0.1, true);
    for (std::size_t i = 0; i < converted.size_default(); ++i) AppendGeomCurve(converted[i]);
}

bool IsStraightBezier(const Geom::Curve& curve)
{
    const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&curve);
    if (!bezier) return false;
    const unsigned order = bezier->order();
    if (order <= 1) return true;
    const Geom::Point first = bezier->controlPoint(0), last = bezier->controlPoint(order);
    const Geom::Point chord = last - first;
    const double length = Geom::L2(chord);
    // Measures each inner point's distance from the infinite line through the ends, using the
    // cross product; when the ends coincide, it measures the distance from the first point
    // instead.
    for (unsigned i = 1; i < order; ++i) {
        const Geom::Point v = bezier->controlPoint(i) - first;
        const double distance =
            length == 0.0 ? Geom::L2(v) : std::fabs(v.x() * chord.y() - v.y() * chord.x()) / length;
        // Written as a negation so that a NaN distance also counts as not straight.
        if (!(distance <= 1e-6)) return false;
    }
    return true;
}
