#pragma once
// Measures shared by the geometry tests: polyline distances and areas of flattened paths.

#include "geometry/VectorPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace geometrytest {

/// The kinds of a path's commands as letters: M, L, C, A and Z.
inline std::string Kinds(const VectorPath& path)
{
    std::string out;
    for (const auto& command : path.commands) out += "MLC?AZ"[command->Kind()];
    return out;
}

/// Distance from q to the segment a-b.
inline double SegmentDistance(Geom::Point q, Geom::Point a, Geom::Point b)
{
    const Geom::Point d = b - a;
    const double sq = Geom::L2sq(d);
    const double t = sq > 0 ? std::clamp(Geom::dot(q - a, d) / sq, 0.0, 1.0) : 0.0;
    return Geom::L2(q - (a + t * d));
}

/// Distance from q to the polyline of a flattened path (subpath starts are not joined).
inline double PolylineDistance(Geom::Point q, const std::vector<PathPoint>& points)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Geom::Point b(points[i].x, points[i].y);
        if (i == 0 || points[i].moveFlag) {
            best = std::min(best, Geom::L2(q - b));
            continue;
        }
        best = std::min(best, SegmentDistance(q, Geom::Point(points[i - 1].x, points[i - 1].y), b));
    }
    return best;
}

/// The signed area (shoelace) of every subpath of a flattened path, each taken as closed.
inline std::vector<double> SubpathAreas(const std::vector<PathPoint>& points)
{
    std::vector<double> areas;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= points.size(); ++i) {
        if (i < points.size() && !points[i].moveFlag) continue;
        double sum = 0;
        for (std::size_t k = start; k < i; ++k) {
            const PathPoint& a = points[k];
            const PathPoint& b = points[k + 1 < i ? k + 1 : start];
            sum += a.x * b.y - b.x * a.y;
        }
        areas.push_back(sum / 2);
        start = i;
    }
    return areas;
}

}  // namespace geometrytest
