#pragma once
// Local geometry of cubic and arc segments, and their sides at a fixed distance approximated by
// cubic Bezier pieces (used by stroke outlines).

#include "geometry/PathCommands.h"

#include <2geom/point.h>

class VectorPath;

/// The local geometry of a segment at one parameter.
struct SegmentFrame {
    Geom::Point pos;      ///< the point
    Geom::Point tgt;      ///< unit tangent in the direction of travel ((0, 0) when undefined)
    double len = 0.0;     ///< speed: length of the derivative per unit of parameter
    double rad = 0.0;     ///< signed radius of curvature, -len^3 / cross(d1, d2)
};

/// The frame of the cubic that starts at s, at parameter u in 0..1. before marks the frame at
/// the end of a segment: a fallback tangent then points along the arrival direction.
SegmentFrame CubicFrameAt(double u, Geom::Point s, const PathDescrCubicTo& cubic, bool before);

/// The frame of the arc that starts at s, at parameter u in 0..1 from its start angle to its
/// end angle. Arcs with a radius at or below 0.0001 get pos = s and a zero tangent.
SegmentFrame ArcFrameAt(double u, Geom::Point s, const PathDescrArcTo& arc);

/// Appends to dest the side at distance w of the cubic from s to p with derivative tangents d0
/// and d1, as cubic pieces; halves the cubic up to level times until the middle of a piece lies
/// within sqrt(tolerance) of the true side. dest's current point is the start of the side.
void OffsetCubic(VectorPath& dest, Geom::Point s, Geom::Point p, Geom::Point d0, Geom::Point d1, double tolerance,
                 double w, int level);

/// The same for the piece u0..u1 of the arc that starts at s.
void OffsetArc(VectorPath& dest, Geom::Point s, const PathDescrArcTo& arc, double u0, double u1, double tolerance,
               double w, int level);

/// The angular extent of an arc in its direction of travel (0..2*pi), and its centre and start
/// and end angles brought into that direction.
double ArcSweep(Geom::Point s, const PathDescrArcTo& arc, double& a0, double& a1, Geom::Point& centre);
