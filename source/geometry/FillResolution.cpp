// The top-to-bottom sweep shared by fill resolution and boolean operations, and the fill
// resolution itself.

#include "geometry/PolygonGraph.h"
#include "geometry/SweepLine.h"

#include <algorithm>
#include <cstdlib>

// The first edge inserted at result point k answers the point's winding query: it takes its left
// neighbour on the sweep line (graph and edge), or -1 when nothing lies left of it. Clearing open
// keeps later insertions at the same point from overwriting the answer.
void PolygonGraph::AnswerWindingRequest(int k, SweepTreeNode* node, bool& open)
{
    if (!open)
        return;
    SweepTreeNode* left = node ? node->Left() : nullptr;
    if (left) {
        pointData[k].windingGraph = left->graph;
        pointData[k].windingEdge = left->edge;
    } else {
        pointData[k].windingEdge = -1;
    }
    open = false;
}

// A source edge has just taken its place on the sweep line at result point k: queue its
// crossings with both neighbours and record the insertion.
void PolygonGraph::InsertedOnLine(SweepTreeNode* node, PolygonGraph* source, int edge, int k, bool onlyDifferentGraphs)
{
    // A new neighbour pair forms on each side, and either may cross below the current row.
    QueueNeighbourIntersection(node, 1, onlyDifferentGraphs);
    QueueNeighbourIntersection(node, 0, onlyDifferentGraphs);
    // The edge now continues from result point k.
    source->edgeSweep[edge].currentPoint = k;
    RecordChange(k, rowStart, touchedGraph, touchedEdge, 0, source, edge, nullptr, -1);
}

// Frees the tree and queue and drops the edge geometry and sweep data of the result and of each
// operand given; point data stays set. b may be null, as in fill resolution.
void PolygonGraph::EndSweep(PolygonGraph* a, PolygonGraph* b)
{
    DeleteSweepStructures();
    SetEdgeGeometry(false);
    SetEdgeSweepData(false);
    SetEdgeWalkData(false);
    for (PolygonGraph* g : {a, b}) {
        if (g) {
            g->SetEdgeGeometry(false);
            g->SetEdgeSweepData(false);
        }
    }
}

// Source points are indexed in sweep order, so an edge whose larger end index is n arrives from
// above and any other leaves below. Arriving edges leave the line; if one of them is still on it
// and something departs, its node is handed to a departing edge so that place on the line is kept,
// and the other departures go beside it.
void PolygonGraph::HandleSourcePoint(PolygonGraph* source, int n, int k, bool onlyDifferentGraphs)
{
    SweepTreeList& list = *sweepTree;
    SweepEventQueue& queue = *eventQueue;
    int arrivals = 0, departures = 0, up = -1, down = -1;
    for (int e = source->points[n].firstIncident; e >= 0; e = source->NextAt(n, e)) {
        const GraphEdge& ed = source->edges[e];
        if (std::max(ed.start, ed.end) == n) {
            arrivals++;
            up = e;
        } else {
            departures++;
            down = e;
        }
    }
    // An arrival is carried over only when something departs and it still has a node on the line.
    if (departures == 0 || (up >= 0 && !source->edgeSweep[up].node))
        up = -1;

    if (arrivals > 0) {
        for (int e = source->points[n].firstIncident; e >= 0; e = source->NextAt(n, e)) {
            const GraphEdge& ed = source->edges[e];
            // The carried-over arrival is handled below, not removed here.
            if (std::max(ed.start, ed.end) != n || e == up)
                continue;
            SweepTreeNode* node = source->edgeSweep[e].node;
            if (!node)
                continue;
            RecordChange(k, rowStart, touchedGraph, touchedEdge, 1, node->graph, node->edge, nullptr, -1);
            source->edgeSweep[e].node = nullptr;
            // Neighbours are read before the removal, since afterwards they become adjacent.
            SweepTreeNode* ln = node->Left();
            SweepTreeNode* rn = node->Right();
            PolygonGraph* lg = ln ? ln->graph : nullptr;
            int le = ln ? ln->edge : -1;
            PolygonGraph* rg = rn ? rn->graph : nullptr;
            int re = rn ? rn->edge : -1;
            node->RemoveFromTree(list, queue);
            if (ln && rn) {
                auto endsHere = [&](PolygonGraph* g, int edge) {
                    return g == source && (g->edges[edge].start == n || g->edges[edge].end == n);
                };
                // Their new crossing is queued unless either is a source edge with an end at n,
                // whose neighbours change again at this point.
                if (!endsHere(lg, le) && !endsHere(rg, re)) {
                    SweepTreeNode* l = lg->edgeSweep[le].node;
                    if (l)
                        QueueNeighbourIntersection(l, 1, onlyDifferentGraphs);
                }
            }
        }
    }

    bool open = true;
    SweepTreeNode* anchor = nullptr;
    // The reused node keeps its slot; its queued events belonged to the arriving edge and are
    // dropped. open stays set, so any further departure answers the winding request.
    if (down >= 0 && up >= 0) {
        SweepTreeNode* node = source->edgeSweep[up].node;
        RecordChange(k, rowStart, touchedGraph, touchedEdge, 1, node->graph, node->edge, nullptr, -1);
        source->edgeSweep[up].node = nullptr;
        node->DropEvents(queue);
        node->Retarget(source, down);
        source->edgeSweep[down].node = node;
        InsertedOnLine(node, source, down, k, onlyDifferentGraphs);
        anchor = node;
    } else if (down >= 0) {
        SweepTreeNode* node = list.push(source, down);
        if (!node)
            return;
        source->edgeSweep[down].node = node;
        node->InsertByPosition(list, queue, this, k);
        AnswerWindingRequest(k, node, open);
        InsertedOnLine(node, source, down, k, onlyDifferentGraphs);
        anchor = node;
    }
    // Any departure sets down, so anchor is set here unless a push failed; the other departures
    // start at the same point and are placed next to it rather than by position.
    if (departures > 1) {
        for (int e = source->points[n].firstIncident; e >= 0; e = source->NextAt(n, e)) {
            const GraphEdge& ed = source->edges[e];
            if (std::max(ed.start, ed.end) == n || e == down)
                continue;
            SweepTreeNode* node = list.push(source, e);
            if (!node)
                return;
            source->edgeSweep[e].node = node;
            node->InsertNextTo(list, queue, anchor, n);
            AnswerWindingRequest(k, node, open);
            InsertedOnLine(node, source, e, k, onlyDifferentGraphs);
        }
    }
}

// Merges the sorted points of a and b by y, then x, with queued crossings, adds each as a result
// point, and completes a row whenever y grows. With b given, crossing checks pass
// onlyDifferentGraphs as true.
int PolygonGraph::Sweep(PolygonGraph* a, PolygonGraph* b, int op)
{
    const bool onlyDifferent = b != nullptr;
    changes.clear();
    touchedGraph = nullptr;
    touchedEdge = -1;
    rowStart = 0;
    // After SortPointsOnGrid index 0 is the topmost point, so the first point always opens a row;
    // a must have at least one point.
    double firstY = a->pointData[0].ry;
    if (b)
        firstY = std::min(firstY, b->pointData[0].ry);
    rowY = firstY - 1;

    // Every event swaps two neighbours; a sound sweep needs at most one per pair of edges.
    // The bound only guards against a loop that rounding might cause.
    long long edgesTotal = a->EdgeCount() + (b ? b->EdgeCount() : 0);
    // For 10 edges in all, the budget is 10 * 10 * 4 + 1024 = 1424 events.
    long long eventBudget = edgesTotal * edgesTotal * 4 + 1024;

    int nextA = 0, nextB = 0;
    for (;;) {
        bool haveA = nextA < a->PointCount();
        bool haveB = b && nextB < b->PointCount();
        IntersectionEvent* event = eventQueue->Top();
        if (!haveA && !haveB && !event)
            break;
        PolygonGraph* cg = nullptr;
        int cn = -1;
        if (haveA && haveB) {
            const PointSweepData& pa = a->pointData[nextA];
            const PointSweepData& pb = b->pointData[nextB];
            bool aFirst = pa.ry < pb.ry || (pa.ry == pb.ry && pa.rx < pb.rx);
            cg = aFirst ? a : b;
            cn = aFirst ? nextA : nextB;
        } else if (haveA) {
            cg = a;
            cn = nextA;
        } else if (haveB) {
            cg = b;
            cn = nextB;
        }
        bool takeEvent = false;
        if (event) {
            if (!cg) {
                takeEvent = true;
            } else {
                const PointSweepData& d = cg->pointData[cn];
                // The crossing goes first when the next point still has pending events, or lies
                // lower, or on the same row further right; an exact tie goes to the point.
                takeEvent = d.pending > 0 || d.ry > event->y || (d.ry == event->y && d.rx > event->x);
            }
            if (takeEvent && --eventBudget < 0) {
                // Give up on the remaining crossings rather than loop.
                while (IntersectionEvent* e = eventQueue->Top())
                    eventQueue->Remove(e);
                // With the queue emptied, the loop goes on with the remaining points only.
                continue;
            }
        }
        if (takeEvent) {
            SweepTreeNode* l = event->leftNode;
            SweepTreeNode* r = event->rightNode;
            double px = RoundToGrid(event->x), py = RoundToGrid(event->y);
            // A crossing found late (rounding) belongs to the current row: a result point above
            // it could coincide with a point of a finished row.
            py = std::max(py, rowY);
            eventQueue->Remove(event);
            int k = AddPoint(px, py);
            if (py > rowY)
                k = CompleteRow(k, a, b, op, false);
            // A stale event still leaves its point in the result, but no swap happens when a node
            // is gone or the two are no longer adjacent.
            if (!l || !r || l->Right() != r)
                continue;
            // The pair's outer events involve neighbours that change with the swap; the two calls
            // below queue the new ones.
            if (l->leftEvent)
                eventQueue->Remove(l->leftEvent);
            if (r->rightEvent)
                eventQueue->Remove(r->rightEvent);
            RecordChange(k, rowStart, touchedGraph, touchedEdge, 2, l->graph, l->edge, r->graph, r->edge);
            l->ExchangeWithRight();
            QueueNeighbourIntersection(l, 0, onlyDifferent);
            QueueNeighbourIntersection(r, 1, onlyDifferent);
            continue;
        }
        if (cg == a)
            nextA++;
        else
            nextB++;
        // A point without edges adds nothing to the result.
        if (cg->points[cn].incoming == 0 && cg->points[cn].outgoing == 0)
            continue;
        const PointSweepData& d = cg->pointData[cn];
        int k = AddPoint(d.rx, d.ry);
        if (d.ry > rowY)
            k = CompleteRow(k, a, b, op, false);
        HandleSourcePoint(cg, cn, k, onlyDifferent);
    }
    // The last row is completed with the final flag set.
    CompleteRow(PointCount(), a, b, op, true);
    changes.clear();
    return GeometryOk;
}

// Makes this graph the outline of what source fills under rule: the sweep splits edges at
// crossings, duplicates merge, windings are computed, and each edge is kept, reversed or removed
// by its two windings so every kept edge has the filled side on its left. FillKeepAll keeps every
// edge with weight 0 instead.
int PolygonGraph::ResolveFill(PolygonGraph* source, int rule, bool invert)
{
    if (!source || source == this)
        return GeometryBadInput;
    Reset(0, 0);
    // Too few points or edges to bound an area gives an empty result, not an error.
    if (source->PointCount() <= 1 || source->EdgeCount() <= 1)
        return GeometryOk;
    // Only the winding-based rules require a balanced source.
    if (rule != FillKeepAll && !source->IsBalanced())
        return GeometryBadInput;
    // Infinite, NaN or huge coordinates would break the ordering of the sweep.
    if (!source->HasUsableCoordinates())
        return GeometryBadInput;

    source->SetPointData(true);
    source->SetEdgeGeometry(true);
    source->SetEdgeSweepData(true);
    DeleteSweepStructures();
    // Room for every source point and edge at once (see Boolean).
    Reset(RoomWithCrossings(source->PointCount()), RoomWithCrossings(source->EdgeCount()));
    sweepTree = new SweepTreeList(source->EdgeCount());
    eventQueue = new SweepEventQueue(source->EdgeCount());
    SetPointData(true);
    SetEdgeGeometry(true);
    SetEdgeSweepData(true);
    SetEdgeWalkData(true);
    SetOrigins(source->hasOrigins);

    source->PrepareGridPositions();
    source->PrepareEdgeGeometry();
    source->SortPointsOnGrid();

    Sweep(source, nullptr, 0);
    MergeDuplicateEdges(rule);
    for (GraphPoint& p : points)
        p.savedDegree = p.incoming + p.outgoing;
    edgesNeedOrdering = true;

    if (rule == FillKeepAll) {
        OrderEdgesAroundPoints();
        // RemoveEdge moves another edge into slot e, so the index advances only past a kept edge.
        for (int e = 0; e < EdgeCount();) {
            if (edges[e].start < 0 || edges[e].end < 0) {
                RemoveEdge(e);
                continue;
            }
            edgeGeometry[e].weight = 0;
            e++;
        }
    } else {
        ComputeWindings();
        for (int e = 0; e < EdgeCount();) {
            int L = edgeWalk[e].leftWinding, R = edgeWalk[e].rightWinding;
            bool keep = false, reverse = false;
            if (rule == FillOddEven) {
                // The modulus keeps the sign, hence abs: L = -3 gives 1, an odd winding.
                L = std::abs(L % 2);
                R = std::abs(R % 2);
                keep = L == 1 && R == 0;
                reverse = L == 0 && R == 1;
            } else if (rule == FillNonZero) {
                keep = R == 0 && L != 0;
                reverse = L == 0 && R != 0;
            } else if (!invert) {
                keep = L > 0 && R <= 0;
                reverse = L <= 0 && R > 0;
            } else {
                keep = L < 0 && R >= 0;
                reverse = L >= 0 && R < 0;
            }
            // KeepResolvedEdge returns false when it removed e, leaving the index on the edge
            // moved there.
            if (KeepResolvedEdge(e, keep, reverse))
                e++;
        }
    }

    EndSweep(source, nullptr);
    // Boolean accepts only operands of kind 1, so the resolved graph can feed it.
    kind = 1;
    return GeometryOk;
}
