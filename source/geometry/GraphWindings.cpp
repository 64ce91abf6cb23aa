// Merging of duplicate result edges and the winding numbers of the regions beside every edge.

#include "geometry/PolygonGraph.h"

#include <tuple>

// Folds edge removed into kept. Weights add when both edges share a start and subtract when they
// run opposite ways: kept A→B with weight 1 and removed B→A with weight 1 leave kept at 0.
void PolygonGraph::RemoveInFavourOf(int removed, int kept)
{
    EdgeGeometry& gk = edgeGeometry[kept];
    EdgeGeometry& gr = edgeGeometry[removed];
    if (edges[kept].start == edges[removed].start)
        gk.weight += gr.weight;
    else
        gk.weight -= gr.weight;
    gr.weight = 0;

    // The points that read their outside winding from the removed edge move to the kept one.
    int chain = edgeSweep[removed].firstLinked;
    if (chain >= 0) {
        int tail = -1;
        for (int p = chain; p >= 0; p = pointData[p].nextLinked) {
            pointData[p].windingGraph = this;
            pointData[p].windingEdge = kept;
            tail = p;
        }
        int& head = edgeSweep[kept].firstLinked;
        if (head < 0) {
            head = chain;
        } else {
            int p = head;
            while (pointData[p].nextLinked >= 0)
                p = pointData[p].nextLinked;
            pointData[p].nextLinked = chain;
        }
        (void)tail;
        edgeSweep[removed].firstLinked = -1;
    }

    DetachEdgeStart(removed);
    DetachEdgeEnd(removed);
    // The last edge is swapped into removed's slot before the drop, so the points linked to it are
    // renumbered first. Afterwards, any index that held the last edge refers to removed.
    int last = EdgeCount() - 1;
    if (EdgeCount() > 1 && last != removed) {
        for (int p = edgeSweep[last].firstLinked; p >= 0; p = pointData[p].nextLinked)
            pointData[p].windingEdge = removed;
        ExchangeEdges(removed, last);
    }
    DropLastEdge();
}

// Merges edges that join the same two points, examining the incident edges of each point in turn.
// It then reverses edges whose merged weight is negative.
void PolygonGraph::MergeDuplicateEdges(int rule)
{
    // With byKey, the edge with the smaller (pathId, pieceId, tStart) survives. The other edge's
    // weight is zeroed before the merge, so it adds nothing. Otherwise the weights are combined.
    const bool byKey = rule == FillKeepAll && hasOrigins;
    auto keyGreater = [this](int a, int b) {
        const EdgeOrigin& oa = origins[a];
        const EdgeOrigin& ob = origins[b];
        return std::tie(oa.pathId, oa.pieceId, oa.tStart) > std::tie(ob.pathId, ob.pieceId, ob.tStart);
    };
    for (int p = 0; p < PointCount(); p++) {
        // A point with exactly two incident edges needs only one check: whether its first and last
        // incident edges lead to the same other point.
        if (points[p].incoming + points[p].outgoing == 2) {
            int a = points[p].firstIncident, b = points[p].lastIncident;
            if (a < 0 || b < 0 || a == b || OtherEnd(a, p) != OtherEnd(b, p))
                continue;
            if (byKey) {
                if (keyGreater(a, b)) {
                    edgeGeometry[a].weight = 0;
                    RemoveInFavourOf(a, b);
                } else {
                    edgeGeometry[b].weight = 0;
                    RemoveInFavourOf(b, a);
                }
            } else {
                RemoveInFavourOf(b, a);
            }
            continue;
        }
        for (int a = points[p].firstIncident; a >= 0;) {
            for (int c = points[p].firstIncident; c >= 0;) {
                int next = NextAt(p, c);
                // When byKey holds and a's key is greater, c is skipped here. It is merged later,
                // when c is the outer edge and a the inner one. With equal keys c is removed.
                if (c != a && OtherEnd(c, p) == OtherEnd(a, p) && !(byKey && keyGreater(a, c))) {
                    if (byKey)
                        edgeGeometry[c].weight = 0;
                    int last = EdgeCount() - 1;
                    RemoveInFavourOf(c, a);
                    // RemoveInFavourOf moved the former last edge into slot c, so an index that
                    // held it now reads c.
                    if (a == last)
                        a = c;
                    if (next == last)
                        next = c;
                }
                c = next;
            }
            a = NextAt(p, a);
        }
    }
    for (int e = 0; e < EdgeCount(); e++)
        if (edgeGeometry[e].weight < 0)
            ReverseEdge(e);
}

// Gives each edge the winding numbers of the regions on its left and right. Each connected part is
// walked from its lowest-numbered unvisited point, and windings pass from edge to edge around
// shared points. On every visited edge, leftWinding minus rightWinding equals the edge's weight.
void PolygonGraph::ComputeWindings()
{
    for (int e = 0; e < EdgeCount(); e++) {
        edgeWalk[e].visited = 0;
        edgeWalk[e].nextInWalk = edgeWalk[e].prevInWalk = -1;
    }
    OrderEdgesAroundPoints();
    auto weight = [this](int e) { return edgeGeometry[e].weight; };
    int s = 0;
    while (s < PointCount()) {
        int f = -1;
        // s only moves forward, so each point opens a walk at most once. A point whose first
        // incident edge an earlier walk reached is skipped.
        for (int i = s; i < PointCount(); i++) {
            int fi = points[i].firstIncident;
            if (fi >= 0 && !edgeWalk[fi].visited) {
                f = i;
                break;
            }
        }
        if (f < 0)
            break;
        s = f + 1;

        // Point 0 starts at winding 0. Any other point takes the winding from the edge it is
        // linked to, when that edge is in this graph, reading the left or right side by the order
        // of that edge's endpoint indices.
        int w = 0;
        if (f != 0) {
            int e = pointData[f].windingEdge;
            if (pointData[f].windingGraph == this && e >= 0 && e < EdgeCount())
                w = edges[e].start < edges[e].end ? edgeWalk[e].leftWinding : edgeWalk[e].rightWinding;
        }
        // A lone edge that arrives at f is turned to leave f if it has no weight. Otherwise f's
        // link is handed to the edge's other end.
        if (points[f].incoming + points[f].outgoing == 1) {
            int e = points[f].firstIncident;
            if (edges[e].end == f) {
                if (weight(e) == 0) {
                    ReverseEdge(e);
                } else {
                    int st = edges[e].start;
                    pointData[st].windingGraph = pointData[f].windingGraph;
                    pointData[st].windingEdge = pointData[f].windingEdge;
                }
            }
        }
        int start = points[f].firstIncident;
        // Example: w = 0 and a start edge of weight 1 leaving f give left 0 and right -1. The same
        // edge arriving at f gives left 1 and right 0.
        if (edges[start].end == f)
            w += weight(start);
        edgeWalk[start].visited = 1;
        edgeWalk[start].leftWinding = w;
        edgeWalk[start].rightWinding = w - weight(start);

        int cur = start;
        bool forward = true;
        bool turnedAtStart = false;
        for (;;) {
            int p = forward ? edges[cur].end : edges[cur].start;
            int e = cur;
            int ww = 0;
            bool found = false;
            for (;;) {
                // ww is the winding on the side of e that faces the next edge of the turn, the
                // region the two edges share.
                ww = edges[e].end == p ? edgeWalk[e].rightWinding : edgeWalk[e].leftWinding;
                int prev = CyclicPrevAt(p, e);
                if (prev < 0 || prev == e || prev == cur)
                    break;
                e = prev;
                if (!edgeWalk[e].visited) {
                    found = true;
                    break;
                }
            }
            if (found) {
                EdgeWalkData& wd = edgeWalk[e];
                wd.visited = 1;
                // The region between e and the edge before it in the turn has winding ww. It lies
                // on e's right when e leaves p and on its left when e arrives, and the other side
                // differs by e's weight.
                if (edges[e].start == p) {
                    wd.rightWinding = ww;
                    wd.leftWinding = ww + weight(e);
                } else {
                    wd.leftWinding = ww;
                    wd.rightWinding = ww - weight(e);
                }
                wd.prevInWalk = cur;
                edgeWalk[cur].nextInWalk = e;
                cur = e;
                // forward is true when the walk runs along e's direction, so next time p is the
                // far end of e.
                forward = edges[e].end != p;
            } else {
                if (cur == start && !turnedAtStart) {
                    // Back at the first edge: the part may go on around f itself (when the
                    // first edge leads to a dead end), so turn around f once.
                    turnedAtStart = true;
                    // Setting forward so that p becomes f makes the next turn go round f, starting
                    // from the first edge.
                    forward = edges[cur].end == f;
                    continue;
                }
                // q is the point cur was entered from. After stepping back to prevInWalk, the walk
                // resumes its turn around q.
                int q = forward ? edges[cur].start : edges[cur].end;
                cur = edgeWalk[cur].prevInWalk;
                if (cur < 0)
                    break;
                forward = q == edges[cur].end;
            }
        }
    }
}
