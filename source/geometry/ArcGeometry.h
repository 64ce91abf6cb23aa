#pragma once
// Centre and angles of an elliptical arc given in SVG end-point form.

#include <2geom/point.h>

/// Converts the arc from s to e (radii rx, ry, x axis rotated by theta radians) into its centre
/// and the start and end angles on the ellipse. End points farther apart than the ellipse
/// allows give the centre at the middle of the chord.
void ArcCenterAndAngles(Geom::Point s, Geom::Point e, double rx, double ry, double theta, bool large,
                        bool clockwise, double& startAngle, double& endAngle, Geom::Point& center);

/// The angle in [0, 2*pi) of the unit vector whose x is c and whose y has the sign of y
/// (pi for c <= -1, 0 for c >= 1).
double AngleOfCosine(double c, double y);

/// The 2D cross product a.x * b.y - a.y * b.x.
inline double Cross(Geom::Point a, Geom::Point b) { return a.x() * b.y() - a.y() * b.x(); }
