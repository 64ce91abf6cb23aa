/*
 * Converts an SVG end-point arc to centre form: the chord is rotated into the ellipse's axes and
 * scaled to a unit circle, the centre is offset along the chord's normal, and each end's angle is
 * read back with AngleOfCosine.
 */
#include "geometry/ArcGeometry.h"

#include <cmath>
#include <utility>

double AngleOfCosine(double c, double y)
{
    // acos is defined only on [-1, 1]; rounding can push c just past either end, so those cases
    // return the limit angles directly.
    if (c <= -1.0) return M_PI;
    if (c >= 1.0) return 0.0;
    const double a = std::acos(c);
    return y < 0 ? 2.0 * M_PI - a : a;
}

void ArcCenterAndAngles(Geom::Point s, Geom::Point e, double rx, double ry, double theta, bool large,
                        bool clockwise, double& startAngle, double& endAngle, Geom::Point& center)
{
    const double dx = e.x() - s.x(), dy = e.y() - s.y();
    const double ct = std::cos(theta), st = std::sin(theta);
    const double a = (ct * dx + st * dy) / rx;
    const double b = (ct * dy - st * dx) / ry;
    const double l = a * a + b * b;
    // A scaled chord of length 2 or more (l >= 4) cannot fit the unit circle, so k is 0; for l =
    // 1, k = sqrt(0.75).
    const double k = l >= 4.0 ? 0.0 : std::sqrt(1.0 / l - 0.25);
    const double vx = k * b, vy = -k * a;

    const double sx = -vx - a / 2, sy = -vy - b / 2;
    const double ex = a / 2 - vx, ey = b / 2 - vy;
    startAngle = AngleOfCosine(sx, sy);
    endAngle = AngleOfCosine(ex, ey);
    Geom::Point offset(ct * vx * rx - st * vy * ry, st * vx * rx + ct * vy * ry);
    // Mirroring the centre to the other side of the chord makes the start vector the negated end
    // vector, hence the swap, the pi shift and the wrap below 2*pi.
    if (large == clockwise) {
        offset = -offset;
        std::swap(startAngle, endAngle);
        startAngle += M_PI;
        endAngle += M_PI;
        if (startAngle >= 2.0 * M_PI) startAngle -= 2.0 * M_PI;
        if (endAngle >= 2.0 * M_PI) endAngle -= 2.0 * M_PI;
    }
    center = offset + (s + e) / 2.0;
}
