// Conversion of a path's flattened polyline into the points and edges of a polygon graph.

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates count as equal when both differ by less than 1e-5.
bool Near(const PathPoint& a, const PathPoint& b)
{
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)) < 1e-5;
}

}  // namespace

void VectorPath::AddToGraph(PolygonGraph* dest, int pathId, bool justAdd, bool closeIfNeeded, bool invert) const
{
    if (!dest) return;
    const int n = static_cast<int>(points.size());
    // Unless appending with justAdd, the graph is cleared and sized for n points and n edges.
    if (!justAdd) dest->Reset(n, n);
    if (n <= 1) return;
    // Points go after those already in the graph, so every edge refers to base plus a polyline
    // index.
    const int base = dest->PointCount();
    if (backData && !dest->HasOrigins()) dest->SetOrigins(true);
    for (const PathPoint& point : points) dest->AddPoint(point.x, point.y);

    const auto P = [&](int i) -> const PathPoint& { return points[static_cast<std::size_t>(i)]; };
    const auto addEdge = [&](int from, int to) {
        // With invert every edge runs backwards, so the origins below swap their tStart and tEnd
        // as well.
        return invert ? dest->AddEdge(base + to, base + from) : dest->AddEdge(base + from, base + to);
    };
    int subStart = 0, prev = 0, lastEdge = -1;
    bool closed = false;
    const auto closeSubpath = [&]() {
        if (closed && lastEdge >= 0) {
            // The last edge already comes back to the start: end it there, no closing edge.
            if (invert)
                dest->AttachEdgeStart(base + subStart, lastEdge);
            else
                dest->AttachEdgeEnd(base + subStart, lastEdge);
            return;
        }
        // Otherwise a closing edge from the last point to the subpath's start carries the start
        // point's piece, spanning t 0 to 1.
        const int e = addEdge(prev, subStart);
        if (e >= 0 && backData) {
            EdgeOrigin& origin = dest->Origin(e);
            origin.pathId = pathId;
            origin.pieceId = P(subStart).piece;
            origin.tStart = invert ? 1.0 : 0.0;
            origin.tEnd = invert ? 0.0 : 1.0;
        }
    };

    for (int i = 1; i < n; ++i) {
        if (P(i).moveFlag == 1) {
            if (closeIfNeeded) closeSubpath();
            subStart = prev = i;
            closed = false;
            lastEdge = -1;
            continue;
        }
        if (Near(P(i), P(prev))) continue;  // stays in the graph without edges
        lastEdge = addEdge(prev, i);
        if (lastEdge >= 0 && backData) {
            EdgeOrigin& origin = dest->Origin(lastEdge);
            origin.pathId = pathId;
            origin.pieceId = P(i).piece;
            // An edge that leaves the end of an earlier piece starts at t 0 of this piece: prev at
            // piece 2, t 1 and i at piece 3, t 0.5 give t 0 to 0.5.
            const bool samePiece = P(i).piece == P(prev).piece;
            const double t0 = samePiece ? P(prev).t : 0.0, t1 = P(i).t;
            origin.tStart = invert ? t1 : t0;
            origin.tEnd = invert ? t0 : t1;
        }
        prev = i;
        // Only the subpath's last added point decides whether it came back to its start.
        closed = Near(P(i), P(subStart));
    }
    // The final subpath has no move after it, so it is closed here.
    if (closeIfNeeded) closeSubpath();
}
