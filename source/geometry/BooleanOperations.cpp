// Boolean operations on uniquely filled graphs.

#include "geometry/PolygonGraph.h"
#include "geometry/SweepLine.h"

#include <cstdlib>

int PolygonGraph::Boolean(PolygonGraph* a, PolygonGraph* b, int op, int cutPathId)
{
    // An operand that is the result itself would be emptied before it is read.
    if (!a || !b || a == b || a == this || b == this)
        return GeometryBadInput;
    Reset(0, 0);
    const bool cut = op == BoolCut, slice = op == BoolSlice;
    const bool smallA = a->PointCount() <= 1 || a->EdgeCount() <= 1;
    const bool smallB = b->PointCount() <= 1 || b->EdgeCount() <= 1;
    if (smallA || smallB) {
        // An operand too small to hold an area is the empty region: union and symmetric
        // difference give the other operand, difference gives the first one.
        PolygonGraph* keep = nullptr;
        bool unionLike = op != BoolIntersection && op != BoolDifference && !cut && !slice;
        if (!smallA && (unionLike || op == BoolDifference))
            keep = a;
        else if (!smallB && unionLike)
            keep = b;
        if (keep) {
            if (keep->kind != 1)
                return GeometryBadInput;
            if (!keep->IsBalanced())
                return GeometryUnbalanced;
            points = keep->points;
            edges = keep->edges;
            edgesNeedOrdering = true;
        }
        return GeometryOk;
    }
    if (!cut && !slice && (a->kind != 1 || b->kind != 1))
        return GeometryBadInput;
    // Cut and slice read every result edge's path id: without origins there is nothing to read.
    if ((cut || slice) && !(a->hasOrigins && b->hasOrigins))
        return GeometryBadInput;
    if (!a->HasUsableCoordinates() || !b->HasUsableCoordinates())
        return GeometryBadInput;

    for (PolygonGraph* g : {a, b}) {
        g->SetPointData(true);
        g->SetEdgeGeometry(true);
        g->SetEdgeSweepData(true);
    }
    DeleteSweepStructures();
    int capacity = a->EdgeCount() + b->EdgeCount();
    // Room for every operand point and edge at once, and for the pieces crossings add: growing
    // the result's records one doubling at a time moves and first-touches them again and again,
    // which dominated large operations. Room that is not used is never touched.
    Reset(RoomWithCrossings(a->PointCount() + b->PointCount()), RoomWithCrossings(capacity));
    sweepTree = new SweepTreeList(capacity);
    eventQueue = new SweepEventQueue(capacity);
    SetPointData(true);
    SetEdgeGeometry(true);
    SetEdgeSweepData(true);
    SetEdgeWalkData(true);
    SetOrigins(a->hasOrigins && b->hasOrigins);

    a->PrepareGridPositions();
    b->PrepareGridPositions();
    a->PrepareEdgeGeometry();
    b->PrepareEdgeGeometry();
    a->SortPointsOnGrid();
    b->SortPointsOnGrid();

    Sweep(a, b, op);

    if (cut) {
        MergeDuplicateEdges(FillKeepAll);
        for (int i = EdgeCount() - 1; i >= 0; i--) {
            if (origins[i].pathId != cutPathId)
                continue;
            int c = AddEdge(edges[i].end, edges[i].start);
            if (c < 0)
                continue;
            origins[c].pathId = cutPathId;
            origins[c].pieceId = origins[i].pieceId;
            origins[c].tStart = origins[i].tEnd;
            origins[c].tEnd = origins[i].tStart;
            edgeGeometry[c].weight = edgeGeometry[i].weight;
            if (edges[i].end >= edges[i].start) {
                for (int p = edgeSweep[i].firstLinked; p >= 0; p = pointData[p].nextLinked)
                    pointData[p].windingEdge = c;
                edgeSweep[c].firstLinked = edgeSweep[i].firstLinked;
                edgeSweep[i].firstLinked = -1;
            }
        }
    } else if (!slice) {
        MergeDuplicateEdges(FillNonZero);
    }
    for (GraphPoint& p : points)
        p.savedDegree = p.incoming + p.outgoing;
    edgesNeedOrdering = true;
    if (!slice)
        ComputeWindings();

    if (cut) {
        for (int e = 0; e < EdgeCount();) {
            if (edges[e].start < 0 || edges[e].end < 0) {
                int last = EdgeCount() - 1;
                if (e != last) {
                    for (int p = edgeSweep[last].firstLinked; p >= 0; p = pointData[p].nextLinked)
                        pointData[p].windingEdge = e;
                }
                RemoveEdge(e);
                continue;
            }
            if (origins[e].pathId == cutPathId) {
                int L = edgeWalk[e].leftWinding % 2, R = edgeWalk[e].rightWinding % 2;
                if (L < R)
                    ReverseEdge(e);
            }
            e++;
        }
    } else if (slice) {
        for (int e = EdgeCount() - 1; e >= 0; e--)
            if (origins[e].pathId == cutPathId || edges[e].start < 0 || edges[e].end < 0)
                RemoveEdge(e);
    } else {
        for (int e = 0; e < EdgeCount();) {
            int L = edgeWalk[e].leftWinding, R = edgeWalk[e].rightWinding;
            if (op == BoolXor) {
                L = std::abs(L);
                R = std::abs(R);
            }
            int level = op == BoolIntersection ? 1 : 0;
            bool keep = L > level && R <= level;
            bool reverse = L <= level && R > level;
            if (KeepResolvedEdge(e, keep, reverse))
                e++;
        }
    }

    EndSweep(a, b);
    if (!IsBalanced()) {
        points.clear();
        edges.clear();
        kind = 1;
        return GeometryUnbalanced;
    }
    kind = 1;
    return GeometryOk;
}
