// Conversions between vector paths and polygon graphs: a flattened polyline into points and
// edges, and the contours of a graph back into straight-line subpaths.

#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"

#include <algorithm>
#include <cmath>

// Adds one graph point per path point (move points and near-duplicates included), numbered on from
// the graph's current point count, and joins them with edges subpath by subpath. invert swaps each
// edge's ends and its recorded parameter range.
void VectorPath::AddToGraph(PolygonGraph* dest, int pathId, bool justAdd, bool closeIfNeeded, bool invert) const
{
    if (!dest)
        return;
    const int n = static_cast<int>(points.size());
    // Reset happens before the size check, so a path of zero or one point still empties the graph
    // when justAdd is false.
    if (!justAdd)
        dest->Reset(n, n);
    if (n <= 1)
        return;
    const int base = dest->PointCount();
    if (backData && !dest->HasOrigins())
        dest->SetOrigins(true);
    for (const PathPoint& p : points)
        dest->AddPoint(p.x, p.y);

    // Points count as apart when x or y differs by at least 1e-5: (0,0) and (0.000004, 0.000008)
    // are not apart, so no edge joins them.
    auto apart = [this](int i, int j) {
        return std::max(std::fabs(points[i].x - points[j].x), std::fabs(points[i].y - points[j].y)) >= 1e-5;
    };
    auto setOrigin = [&](int e, int piece, double t0, double t1) {
        if (!backData || e < 0 || !dest->HasOrigins())
            return;
        EdgeOrigin& o = dest->Origin(e);
        o.pathId = pathId;
        o.pieceId = piece;
        o.tStart = t0;
        o.tEnd = t1;
    };

    int subStart = 0, prev = 0, lastEdge = -1;
    bool closed = false;
    // Example: A(0,0), B(1,0), C(1,1), D(0,0) give edges A-B, B-C and C-D. D is not apart from A,
    // so closed is set and the end of C-D is moved onto A, which leaves D without edges. Without
    // closeIfNeeded nothing is added.
    auto closeSubpath = [&]() {
        if (!closeIfNeeded)
            return;
        if (closed && lastEdge >= 0) {
            // The last point repeats the first: end the last edge there instead of adding a
            // zero-length closing edge.
            if (invert)
                dest->AttachEdgeStart(base + subStart, lastEdge);
            else
                dest->AttachEdgeEnd(base + subStart, lastEdge);
            return;
        }
        int e = invert ? dest->AddEdge(base + subStart, base + prev) : dest->AddEdge(base + prev, base + subStart);
        setOrigin(e, points[subStart].piece, invert ? 1 : 0, invert ? 0 : 1);
    };
    // Point 0 always opens the first subpath, whatever its moveFlag is.
    for (int i = 1; i < n; i++) {
        if (points[i].moveFlag == 1) {
            closeSubpath();
            subStart = prev = i;
            closed = false;
            lastEdge = -1;
            continue;
        }
        // A point too near the previous kept one stays in the graph with no edge, and prev stays
        // on the earlier point.
        if (!apart(i, prev))
            continue;
        lastEdge = invert ? dest->AddEdge(base + i, base + prev) : dest->AddEdge(base + prev, base + i);
        // An edge that crosses into another piece starts at parameter 0 of the new piece, because
        // prev's t belongs to the old piece.
        bool samePiece = points[i].piece == points[prev].piece;
        double t0 = samePiece ? points[prev].t : 0, t1 = points[i].t;
        if (invert)
            setOrigin(lastEdge, points[i].piece, t1, t0);
        else
            setOrigin(lastEdge, points[i].piece, t0, t1);
        prev = i;
        closed = !apart(i, subStart);
    }
    closeSubpath();
}

// Rebuilds dest as straight-line subpaths that follow each edge in its own direction, using the
// order of the edges around each point. The early return leaves dest unchanged.
void PolygonGraph::ToPath(VectorPath* dest)
{
    if (!dest || PointCount() <= 1 || EdgeCount() <= 1)
        return;
    dest->Reset();
    SetEdgeWalkData(true);
    OrderEdgesAroundPoints();
    for (int e = 0; e < EdgeCount(); e++)
        edgeWalk[e] = EdgeWalkData();

    auto position = [this](int p) { return Geom::Point(points[p].x, points[p].y); };
    // First unvisited edge leaving point f, -1 when none.
    auto unvisitedStart = [this](int f) {
        for (int e = points[f].firstIncident; e >= 0; e = NextAt(f, e))
            if (edges[e].start == f && !edgeWalk[e].visited)
                return e;
        return -1;
    };

    for (int f = 0; f < PointCount(); f++) {
        // A point stays current while contours still leave it.
        for (int start = unvisitedStart(f); start >= 0; start = unvisitedStart(f)) {
            // The subpath starts at the far end of the first edge. The walk comes back to that
            // edge's start, and the Close issued at the dead end then draws the first edge.
            dest->MoveTo(position(edges[start].end));
            edgeWalk[start].visited = 1;
            int cur = start;
            bool back = false;
            for (;;) {
                int p = edges[cur].end;
                int found = -1;
                // Turns around p from cur in cyclic order and takes the first unvisited edge that
                // leaves p. It stops after a full turn or when there is no next edge.
                for (int e = cur;;) {
                    int next = CyclicNextAt(p, e);
                    if (next < 0 || next == e || next == cur)
                        break;
                    e = next;
                    if (!edgeWalk[e].visited && edges[e].start == p) {
                        found = e;
                        break;
                    }
                }
                if (found >= 0) {
                    // After backtracking, the branch found here becomes a new subpath that starts
                    // at the point where the backtrack stopped.
                    if (back) {
                        dest->MoveTo(position(p));
                        back = false;
                    }
                    edgeWalk[found].visited = 1;
                    edgeWalk[found].prevInWalk = cur;
                    edgeWalk[cur].nextInWalk = found;
                    cur = found;
                    dest->LineTo(position(edges[found].end));
                } else {
                    // Only the first dead end of a run closes the subpath. Further steps back just
                    // retreat along prevInWalk until an edge with an unused branch turns up or the
                    // walk runs past its first edge.
                    if (!back)
                        dest->Close();
                    back = true;
                    cur = edgeWalk[cur].prevInWalk;
                    if (cur < 0)
                        break;
                }
            }
        }
    }
    // The per-edge geometry and walk data are switched off once every contour has been written.
    SetEdgeGeometry(false);
    SetEdgeWalkData(false);
}
