#pragma once
// Small builders and checks shared by the polygon graph tests.

#include "geometry/PolygonGraph.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace graph_test {

using Ring = std::vector<std::pair<double, double>>;

/// Adds a closed ring as points and edges (edge i from point i to point i + 1).
inline void AddRing(PolygonGraph& g, const Ring& ring, int pathId = -2)
{
    int base = g.PointCount();
    for (auto [x, y] : ring)
        g.AddPoint(x, y);
    int n = static_cast<int>(ring.size());
    for (int i = 0; i < n; i++) {
        int e = g.AddEdge(base + i, base + (i + 1) % n);
        if (pathId != -2 && e >= 0 && g.HasOrigins()) {
            g.Origin(e).pathId = pathId;
            g.Origin(e).pieceId = i;
            g.Origin(e).tStart = 0;
            g.Origin(e).tEnd = 1;
        }
    }
}

/// Adds an open polyline.
inline void AddPolyline(PolygonGraph& g, const Ring& line, int pathId = -2)
{
    int base = g.PointCount();
    for (auto [x, y] : line)
        g.AddPoint(x, y);
    for (int i = 0; i + 1 < static_cast<int>(line.size()); i++) {
        int e = g.AddEdge(base + i, base + i + 1);
        if (pathId != -2 && e >= 0 && g.HasOrigins()) {
            g.Origin(e).pathId = pathId;
            g.Origin(e).pieceId = i;
            g.Origin(e).tStart = 0;
            g.Origin(e).tEnd = 1;
        }
    }
}

/// The square with corners (x, y) and (x + s, y + s); its filled side is on the right of its
/// edges as drawn (y down), unless reversed.
inline Ring Square(double x, double y, double s, bool reversed = false)
{
    Ring r{{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
    if (reversed)
        std::reverse(r.begin(), r.end());
    return r;
}

/// Filled area of a graph whose filled side is left of every edge (y down).
inline double FilledArea(const PolygonGraph& g)
{
    double s = 0;
    for (int e = 0; e < g.EdgeCount(); e++) {
        const GraphEdge& ed = g.Edge(e);
        const GraphPoint& a = g.Point(ed.start);
        const GraphPoint& b = g.Point(ed.end);
        s += a.x * b.y - b.x * a.y;
    }
    return -s / 2;
}

/// Winding of the graph's edges around (x, y), counted +1 for a region left of its edges.
inline int WindingAt(const PolygonGraph& g, double x, double y)
{
    int w = 0;
    for (int e = 0; e < g.EdgeCount(); e++) {
        const GraphEdge& ed = g.Edge(e);
        const GraphPoint& a = g.Point(ed.start);
        const GraphPoint& b = g.Point(ed.end);
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
            double t = (y - a.y) / (b.y - a.y);
            if (a.x + t * (b.x - a.x) > x)
                w += b.y > a.y ? -1 : 1;
        }
    }
    return w;
}

/// Whether some edge joins the two positions (in either direction when anyDirection).
inline bool HasEdge(const PolygonGraph& g, double x0, double y0, double x1, double y1, bool anyDirection = false)
{
    for (int e = 0; e < g.EdgeCount(); e++) {
        const GraphPoint& a = g.Point(g.Edge(e).start);
        const GraphPoint& b = g.Point(g.Edge(e).end);
        if (a.x == x0 && a.y == y0 && b.x == x1 && b.y == y1)
            return true;
        if (anyDirection && b.x == x0 && b.y == y0 && a.x == x1 && a.y == y1)
            return true;
    }
    return false;
}

} // namespace graph_test
