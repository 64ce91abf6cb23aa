#pragma once
// The commands a vector path is made of (move, line, cubic Bezier, elliptical arc, close) and the
// number form used when paths are written as SVG path data.

#include <2geom/point.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

/// The kind of a path command, kept in the low four bits of its flags word.
enum PathCommandKind : int {
    KindMoveTo = 0,
    KindLineTo = 1,
    KindCubicTo = 2,
    KindArcTo = 4,
    KindClose = 5,
};

/// Base of the path commands. Every command is a separate heap object owned by its path.
class PathDescr {
public:
    explicit PathDescr(PathCommandKind kind) : flags(static_cast<std::uint32_t>(kind)) {}
    virtual ~PathDescr() = default;
    /// Writes the command as SVG path data; previousEnd is where the command starts.
    virtual std::ostream& WriteSvg(std::ostream& out, Geom::Point previousEnd) const;
    /// A new command of the same class with equal fields.
    virtual std::unique_ptr<PathDescr> Clone() const = 0;
    /// A one-line text form for debugging.
    virtual std::ostream& WriteDebug(std::ostream& out) const;

    PathCommandKind Kind() const { return static_cast<PathCommandKind>(flags & 0xF); }

    std::uint32_t flags;
};

/// Starts a new subpath at p.
class PathDescrMoveTo : public PathDescr {
public:
    explicit PathDescrMoveTo(Geom::Point p_) : PathDescr(KindMoveTo), p(p_) {}
    std::ostream& WriteSvg(std::ostream& out, Geom::Point previousEnd) const override;
    std::unique_ptr<PathDescr> Clone() const override;
    std::ostream& WriteDebug(std::ostream& out) const override;
    Geom::Point p;
};

/// A straight line to p.
class PathDescrLineTo : public PathDescr {
public:
    explicit PathDescrLineTo(Geom::Point p_) : PathDescr(KindLineTo), p(p_) {}
    std::ostream& WriteSvg(std::ostream& out, Geom::Point previousEnd) const override;
    std::unique_ptr<PathDescr> Clone() const override;
    std::ostream& WriteDebug(std::ostream& out) const override;
    Geom::Point p;
};

/// A cubic Bezier segment to p. start and end are derivative vectors: from the segment's start
/// point s the control points are s + start/3 and p - end/3.
class PathDescrCubicTo : public PathDescr {
public:
    PathDescrCubicTo(Geom::Point p_, Geom::Point start_, Geom::Point end_)
        : PathDescr(KindCubicTo), p(p_), start(start_), end(end_) {}
    std::ostream& WriteSvg(std::ostream& out, Geom::Point previousEnd) const override;
    std::unique_ptr<PathDescr> Clone() const override;
    std::ostream& WriteDebug(std::ostream& out) const override;
    Geom::Point p, start, end;
};

/// An elliptical arc to p in SVG end-point form. angle is in degrees; clockwise means the angle
/// on the ellipse decreases from start to end (the SVG sweep flag is its negation).
class PathDescrArcTo : public PathDescr {
public:
    PathDescrArcTo(Geom::Point p_, double rx_, double ry_, double angle_, bool large_, bool clockwise_)
        : PathDescr(KindArcTo), p(p_), rx(rx_), ry(ry_), angle(angle_), large(large_), clockwise(clockwise_) {}
    std::ostream& WriteSvg(std::ostream& out, Geom::Point previousEnd) const override;
    std::unique_ptr<PathDescr> Clone() const override;
    std::ostream& WriteDebug(std::ostream& out) const override;
    Geom::Point p;
    double rx, ry, angle;
    bool large, clockwise;
};

/// Closes the current subpath.
class PathDescrClose : public PathDescr {
public:
    PathDescrClose() : PathDescr(KindClose) {}
    std::ostream& WriteSvg(std::ostream& out, Geom::Point previousEnd) const override;
    std::unique_ptr<PathDescr> Clone() const override;
};

/// Writes one number of path data: whole numbers as integers, others with `digits` significant
/// digits and trailing fraction zeros removed (four: "3.142", "1.235e+04"). Independent of the
/// locale. The commands' WriteSvg write with the stream's precision as `digits`.
void WritePathNumber(std::ostream& out, double x, int digits = 4);

/// Removes the trailing zeros of a number's fraction (and a point left alone), keeping any
/// exponent: "2.500" gives "2.5", "1.000e+05" gives "1e+05".
std::string TrimFraction(const std::string& text);
