// Row-by-row output of the sweep: change records, merging of coincident result points and the
// emission of result edges along every touched source edge.

#include "geometry/PolygonGraph.h"
#include "geometry/SweepLine.h"

#include <algorithm>

// Stores one change at a row point for an edge and, optionally, a second edge. It notes the
// sweep-tree neighbour left of the first edge and the neighbour right of the second edge, or right
// of the first when there is no second. It also widens each edge's span of points in this row;
// headGraph/headEdge is the head of the list of edges touched in this row.
void PolygonGraph::RecordChange(int point, int rowStartIndex, PolygonGraph*& headGraph, int& headEdge, int changeKind,
                                PolygonGraph* graph, int edge, PolygonGraph* otherGraph, int otherEdge)
{
    SweepChange ch;
    ch.kind = changeKind;
    ch.point = point;
    ch.graph = graph;
    ch.edge = edge;
    ch.otherGraph = otherGraph;
    // The second edge number is kept only together with its graph, so a change without a second
    // graph always has -1 there.
    ch.otherEdge = otherGraph ? otherEdge : -1;

    auto touch = [&](PolygonGraph* g, int e) {
        EdgeSweepData& sd = g->edgeSweep[e];
        // An index below rowStartIndex belongs to an earlier row, so the edge is untouched in this
        // row: its span restarts at point and it is pushed on the front of the touched list, which
        // lets each edge enter the list at most once per row.
        if (sd.leftmostPoint < rowStartIndex) {
            sd.leftmostPoint = point;
            sd.nextChangedGraph = headGraph;
            sd.nextChangedEdge = headEdge;
            headGraph = g;
            headEdge = e;
        } else if (points[sd.leftmostPoint].x > points[point].x) {
            sd.leftmostPoint = point;
        }
        if (sd.rightmostPoint < rowStartIndex)
            sd.rightmostPoint = point;
        else if (points[point].x > points[sd.rightmostPoint].x)
            sd.rightmostPoint = point;
    };

    SweepTreeNode* node = graph && edge >= 0 ? graph->edgeSweep[edge].node : nullptr;
    if (graph && edge >= 0) {
        if (node && node->Left()) {
            ch.leftGraph = node->Left()->graph;
            ch.leftEdge = node->Left()->edge;
        }
        touch(graph, edge);
    }
    if (otherGraph && otherEdge >= 0) {
        SweepTreeNode* other = otherGraph->edgeSweep[otherEdge].node;
        if (other && other->Right()) {
            ch.rightGraph = other->Right()->graph;
            ch.rightEdge = other->Right()->edge;
        }
        touch(otherGraph, otherEdge);
    } else if (node && node->Right()) {
        ch.rightGraph = node->Right()->graph;
        ch.rightEdge = node->Right()->edge;
    }
    changes.push_back(ch);
}

// Sorts the row points [first, end), collapses runs of equal coordinates into one slot each and
// answers the new end of the row. Afterwards pointData[i].newIndex maps each pre-sort index to its
// merged slot. Example: first=5, three points, the last two equal after sorting: they get slots 5,
// 6 and 6, and the answer is 7.
int PolygonGraph::MergeCoincidentPoints(int first, int end)
{
    if (first >= end)
        return end;
    if (end - first == 1) {
        // A row of one point (the usual case): nothing to sort or merge.
        PointSweepData& d = pointData[first];
        d.oldIndex = d.newIndex = d.pending = first;
        return end;
    }
    for (int i = first; i < end; i++)
        pointData[i].oldIndex = i;
    SortPointRange(first, end - 1);
    // After the sort, oldIndex names where the point now at i came from, so this gives each
    // pre-sort index its sorted position.
    for (int i = first; i < end; i++)
        pointData[pointData[i].oldIndex].newIndex = i;
    int next = first;
    for (int i = first; i < end; i++) {
        // A point equal to its predecessor shares the predecessor's slot; that slot keeps the
        // first winding edge found among the duplicates.
        if (i > first && points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) {
            int s = pointData[i - 1].pending;
            pointData[i].pending = s;
            if (!pointData[s].windingGraph) {
                pointData[s].windingGraph = pointData[i].windingGraph;
                pointData[s].windingEdge = pointData[i].windingEdge;
            }
            continue;
        }
        int s = next++;
        pointData[i].pending = s;
        // s never exceeds i, and copies only write below i, so the comparison with points[i-1]
        // still sees the sorted coordinates.
        if (s < i) {
            points[s].x = points[i].x;
            points[s].y = points[i].y;
            pointData[s].rx = pointData[i].rx;
            pointData[s].ry = pointData[i].ry;
            pointData[s].windingGraph = pointData[i].windingGraph;
            pointData[s].windingEdge = pointData[i].windingEdge;
        }
    }
    // Composes pre-sort to sorted position with sorted position to merged slot.
    for (int i = first; i < end; i++)
        pointData[i].newIndex = pointData[pointData[i].newIndex].pending;
    return next;
}

int PolygonGraph::CompleteRow(int newPoint, PolygonGraph* a, PolygonGraph* b, int op, bool final)
{
    int rowEnd = MergeCoincidentPoints(rowStart, newPoint);
    // Only indices inside the row just merged are remapped; newPoint, which already holds the
    // first point of the next row, and points of earlier rows keep their numbers.
    auto renumber = [&](int p) { return p >= rowStart && p < newPoint ? pointData[p].newIndex : p; };
    // Walks the touched list and empties it as it goes, renumbering each edge's span into merged
    // slots.
    for (PolygonGraph* g = touchedGraph; g;) {
        int e = touchedEdge;
        EdgeSweepData& sd = g->edgeSweep[e];
        sd.leftmostPoint = renumber(sd.leftmostPoint);
        sd.rightmostPoint = renumber(sd.rightmostPoint);
        touchedGraph = sd.nextChangedGraph;
        touchedEdge = sd.nextChangedEdge;
        g = touchedGraph;
    }
    for (SweepChange& ch : changes) {
        ch.point = renumber(ch.point);
        // Kind 2 changes, and changes without an edge, set no end point.
        if (!ch.graph || ch.edge < 0 || ch.kind == 2)
            continue;
        const GraphEdge& ed = ch.graph->edges[ch.edge];
        EdgeSweepData& sd = ch.graph->edgeSweep[ch.edge];
        // down compares the point indices of the edge's two ends. Kind 0 stores its point at the
        // end with the lower index, and every other kind stores it at the end with the higher
        // index.
        bool down = ed.start < ed.end;
        if (ch.kind == 0) {
            if (down)
                sd.startPoint = ch.point;
            else
                sd.endPoint = ch.point;
        } else {
            if (!down)
                sd.startPoint = ch.point;
            else
                sd.endPoint = ch.point;
        }
    }
    SnapPointsToEdges(rowEnd, rowStart);
    EmitChangedEdges(rowEnd, rowStart, a, b, op);
    // Each merged point with a valid winding edge is pushed on the front of that edge's
    // firstLinked list; EmitEdgePiece later hands the list on to the result edge it creates.
    for (int i = rowStart; i < rowEnd; i++) {
        PointSweepData& d = pointData[i];
        if (!d.windingGraph || d.windingEdge < 0 || d.windingEdge >= d.windingGraph->EdgeCount())
            continue;
        EdgeSweepData& sd = d.windingGraph->edgeSweep[d.windingEdge];
        d.nextLinked = sd.firstLinked;
        sd.firstLinked = i;
    }
    touchedGraph = nullptr;
    touchedEdge = -1;
    if (final) {
        points.resize(rowEnd);
        return rowEnd;
    }
    // Merging freed slots, so the waiting next-row point moves down to rowEnd and points is cut to
    // end with it. Example: row 5..8 merges to 5..6 and newPoint 9 moves to 7, giving size 8 and
    // rowStart 7.
    if (rowEnd < newPoint) {
        points[rowEnd] = points[newPoint];
        pointData[rowEnd] = pointData[newPoint];
    }
    points.resize(rowEnd + 1);
    rowStart = rowEnd;
    rowY = points[rowEnd].y;
    changes.clear();
    return rowEnd;
}

void PolygonGraph::EmitChangedEdges(int rowEnd, int rowStartIndex, PolygonGraph* a, PolygonGraph* b, int op)
{
    (void)a;
    // Every kind-0 start point is set before any emission, because the neighbour walks below can
    // reach an edge before its own change comes up.
    for (const SweepChange& ch : changes)
        if (ch.kind == 0 && ch.graph && ch.edge >= 0)
            ch.graph->edgeSweep[ch.edge].currentPoint = ch.point;
    for (const SweepChange& ch : changes) {
        if (ch.graph && ch.edge >= 0)
            EmitEdgePieces(rowEnd, rowStartIndex, ch.graph, ch.edge, b, op);
        if (ch.otherGraph && ch.otherEdge >= 0)
            EmitEdgePieces(rowEnd, rowStartIndex, ch.otherGraph, ch.otherEdge, b, op);
        // Walks outward through tree neighbours, left and then right, as long as each one was
        // touched in this row; the doneTo check in EmitEdgePieces keeps an edge reached several
        // times from emitting twice.
        for (int dir = 0; dir < 2; dir++) {
            PolygonGraph* g = dir == 0 ? ch.leftGraph : ch.rightGraph;
            int e = dir == 0 ? ch.leftEdge : ch.rightEdge;
            while (g && e >= 0) {
                const EdgeSweepData& sd = g->edgeSweep[e];
                if ((dir == 0 ? sd.leftmostPoint : sd.rightmostPoint) < rowStartIndex)
                    break;
                EmitEdgePieces(rowEnd, rowStartIndex, g, e, b, op);
                SweepTreeNode* node = g->edgeSweep[e].node;
                SweepTreeNode* next = node ? (dir == 0 ? node->Left() : node->Right()) : nullptr;
                if (!next)
                    break;
                g = next->graph;
                e = next->edge;
            }
        }
    }
}

// Emits result edges for one source edge, running from its currentPoint through the row points of
// its span lo..hi.
void PolygonGraph::EmitEdgePieces(int rowEnd, int rowStartIndex, PolygonGraph* source, int edge, PolygonGraph* b, int op)
{
    EdgeSweepData& sd = source->edgeSweep[edge];
    // An edge already emitted in this row, or not touched in it, is only marked done.
    if (sd.doneTo >= rowStartIndex || sd.leftmostPoint < rowStartIndex || sd.rightmostPoint < rowStartIndex) {
        sd.doneTo = rowEnd - 1;
        return;
    }
    int lo = sd.leftmostPoint, hi = sd.rightmostPoint, cur = sd.currentPoint;
    const double g = kGridStep;
    // Edges of b are emitted reversed for difference and xor.
    bool direct = !(source == b && (op == BoolDifference || op == BoolXor));
    // guard: cur lies exactly one grid step above this row.
    bool guard = cur >= 0 && cur < PointCount() && points[cur].y + g == points[rowStartIndex].y;
    double vx = source->edgeGeometry[edge].rdx, vy = source->edgeGeometry[edge].rdy;
    bool loToHi, forward;
    // The span is walked along the edge oriented with y increasing (the reversed vector when rdy <
    // 0), from lo to hi when that orientation points toward larger x. forward tells whether it
    // matches rdx, rdy. Horizontal edges go from lo to hi and are forward when rdx >= 0.
    if (vy == 0) {
        loToHi = true;
        forward = vx >= 0;
        guard = false;
    } else if (vy > 0) {
        loToHi = vx >= 0;
        forward = true;
    } else {
        loToHi = vx < 0;
        forward = false;
    }
    if (loToHi) {
        for (int p = lo; p <= hi; p++) {
            // Example with cur at x=10 on the row above: when lo is at x=10+g and lo-1 at x=10
            // lies in this row, the pieces run from cur to lo-1 to lo instead of straight from cur
            // to lo.
            if (p == lo && guard && points[lo].x == points[cur].x + g && lo - 1 >= rowStartIndex &&
                points[lo - 1].x == points[cur].x)
                EmitEdgePiece(source, edge, lo - 1, direct, forward);
            EmitEdgePiece(source, edge, p, direct, forward);
        }
    } else {
        for (int p = hi; p >= lo; p--) {
            if (p == hi && guard && points[hi].x == points[cur].x - g && hi + 1 < rowEnd &&
                points[hi + 1].x == points[cur].x)
                EmitEdgePiece(source, edge, hi + 1, direct, forward);
            EmitEdgePiece(source, edge, p, direct, forward);
        }
    }
    sd.doneTo = rowEnd - 1;
}

// Adds a result edge between the source edge's currentPoint and to, running from cur to to when
// forward equals direct and reversed otherwise. currentPoint moves to to even when AddEdge answers
// negative.
void PolygonGraph::EmitEdgePiece(PolygonGraph* source, int edge, int to, bool direct, bool forward)
{
    EdgeSweepData& sd = source->edgeSweep[edge];
    int cur = sd.currentPoint;
    int ne = forward == direct ? AddEdge(cur, to) : AddEdge(to, cur);
    if (ne >= 0 && hasOrigins && source->hasOrigins) {
        const EdgeOrigin& so = source->origins[edge];
        EdgeOrigin& o = origins[ne];
        o.pathId = so.pathId;
        o.pieceId = so.pieceId;
        const EdgeGeometry& geo = source->edgeGeometry[edge];
        // For a near-zero length, both ends take tStart instead of dividing by the length.
        if (geo.sqLength < 1e-5) {
            o.tStart = o.tEnd = so.tStart;
        } else {
            const PointSweepData& p0 = source->pointData[source->edges[edge].start];
            // Projects a point onto the source edge from its start (rx, ry): 0 at the start and 1
            // at the end. Example: rd=(10,0), invSqLength=0.01 and a point 5 right of the start
            // give q=0.5, so t lies halfway between tStart and tEnd.
            auto q = [&](int p) {
                return ((points[p].x - p0.rx) * geo.rdx + (points[p].y - p0.ry) * geo.rdy) * geo.invSqLength;
            };
            double qs = q(edges[ne].start), qe = q(edges[ne].end);
            o.tStart = (1 - qs) * so.tStart + qs * so.tEnd;
            o.tEnd = (1 - qe) * so.tStart + qe * so.tEnd;
        }
    }
    sd.currentPoint = to;
    // The first result edge created takes over the source edge's linked points, and they now name
    // it as their winding edge; the source list empties, so later pieces get none.
    if (ne >= 0) {
        edgeSweep[ne].firstLinked = sd.firstLinked;
        for (int p = sd.firstLinked; p >= 0; p = pointData[p].nextLinked) {
            pointData[p].windingGraph = this;
            pointData[p].windingEdge = ne;
        }
        sd.firstLinked = -1;
    }
}
