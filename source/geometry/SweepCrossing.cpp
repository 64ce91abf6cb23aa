// Crossing and contact tests of the sweep, on grid-rounded coordinates.

#include "geometry/PolygonGraph.h"
#include "geometry/SweepLine.h"

#include <algorithm>
#include <cmath>

namespace {

// Positive when b lies counterclockwise from a.
double Cross(Geom::Point a, Geom::Point b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The grid-rounded position of point p, on which every test here works.
Geom::Point Rounded(PolygonGraph* g, int p)
{
    return Geom::Point(g->pointData[p].rx, g->pointData[p].ry);
}

// The edge's direction running from its end with the smaller point index to the larger one,
// whichever way the edge is stored.
Geom::Point Downward(PolygonGraph* g, int e)
{
    const GraphEdge& ed = g->edges[e];
    const EdgeGeometry& geo = g->edgeGeometry[e];
    return ed.start > ed.end ? Geom::Point(-geo.rdx, -geo.rdy) : Geom::Point(geo.rdx, geo.rdy);
}

} // namespace

// left and right are neighbours on the sweep line in that order. Returns true with the meeting
// point and, for each edge, the fraction along it from its stored start, or -1 for both at a
// shared top position.
bool IntersectEdges(SweepTreeNode* left, SweepTreeNode* right, bool onlyDifferentGraphs,
                    Geom::Point& point, double& tLeft, double& tRight)
{
    if (!left || !right)
        return false;
    PolygonGraph* gl = left->graph;
    PolygonGraph* gr = right->graph;
    const GraphEdge& L = gl->edges[left->edge];
    const GraphEdge& R = gr->edges[right->edge];
    // An edge with an unset end never meets anything.
    if (L.start < 0 || L.end < 0 || R.start < 0 || R.end < 0)
        return false;
    Geom::Point psl = Rounded(gl, L.start), pel = Rounded(gl, L.end);
    Geom::Point psr = Rounded(gr, R.start), per = Rounded(gr, R.end);

    // 1. Horizontal overlap.
    double lMin = std::min(psl.x(), pel.x()), lMax = std::max(psl.x(), pel.x());
    double rMin = std::min(psr.x(), per.x()), rMax = std::max(psr.x(), per.x());
    // Edges with disjoint x ranges cannot meet.
    if (lMin > rMax || lMax < rMin)
        return false;
    // 2. Convergence below the line.
    Geom::Point dL = Downward(gl, left->edge), dR = Downward(gr, right->edge);
    // The edges must converge: dL (1,1) with dR (-1,1) gives 2 and goes on, while parallel edges
    // give 0 and stop.
    if (Cross(dL, dR) <= 0)
        return false;
    // 3. Shared ends. Distinct points at the same grid position count as one end: edges that
    //    leave such a position in the wrong order are exchanged there at once, instead of when
    //    they next meet as neighbours, which may be rows later.
    {
        int lTop = std::min(L.start, L.end), lBottom = std::max(L.start, L.end);
        int rTop = std::min(R.start, R.end), rBottom = std::max(R.start, R.end);
        // Edges sharing a bottom position meet there as ordinary ends, so no crossing is reported.
        if (Rounded(gl, lBottom) == Rounded(gr, rBottom))
            return false;
        // Converging from a shared top position means they are already out of order there.
        if (Rounded(gl, lTop) == Rounded(gr, rTop)) {
            point = Rounded(gl, lTop);
            tLeft = tRight = -1;
            return true;
        }
    }
    // 4.
    if (gl == gr && onlyDifferentGraphs)
        return false;
    // 5. Side values.
    double sr = Cross(dR, psl - psr), er = Cross(dR, pel - psr);
    double sl = Cross(dL, psr - psl), el = Cross(dL, per - psl);
    tLeft = sr != er ? sr / (sr - er) : 0;
    tRight = sl != el ? sl / (sl - el) : 0;
    // 6. L does not strictly cross R's line.
    if ((sr >= 0 && er >= 0) || (sr <= 0 && er <= 0)) {
        // L's start on R's line counts only when it is L's top end.
        if (sr == 0) {
            if (L.start < L.end) {
                point = psl;
                tLeft = 0;
                return true;
            }
            return false;
        }
        if (er == 0) {
            if (L.start > L.end) {
                point = pel;
                tLeft = 1;
                return true;
            }
            return false;
        }
        // With both ends strictly to one side, the end nearer R's line is reported when it is also
        // L's top end, and only for this orientation of R.
        if (sr > 0 && er > 0 && R.end < R.start) {
            if (sr < er && L.start < L.end) {
                point = psl;
                tLeft = 0;
                return true;
            }
            if (sr >= er && L.end < L.start) {
                point = pel;
                tLeft = 1;
                return true;
            }
        }
        if (sr < 0 && er < 0 && R.start < R.end) {
            if (sr > er && L.start < L.end) {
                point = psl;
                tLeft = 0;
                return true;
            }
            if (sr <= er && L.end < L.start) {
                point = pel;
                tLeft = 1;
                return true;
            }
        }
        return false;
    }
    // 7. R does not strictly cross L's line.
    if ((sl >= 0 && el >= 0) || (sl <= 0 && el <= 0)) {
        // The same tests with the roles of L and R exchanged.
        if (sl == 0) {
            if (R.start < R.end) {
                point = psr;
                tRight = 0;
                return true;
            }
            return false;
        }
        if (el == 0) {
            if (R.end < R.start) {
                point = per;
                tRight = 1;
                return true;
            }
            return false;
        }
        if (sl > 0 && el > 0 && L.start < L.end) {
            if (sl < el && R.start < R.end) {
                point = psr;
                tRight = 0;
                return true;
            }
            if (sl >= el && R.end < R.start) {
                point = per;
                tRight = 1;
                return true;
            }
        }
        if (sl < 0 && el < 0 && L.end < L.start) {
            if (sl > el && R.start < R.end) {
                point = psr;
                tRight = 0;
                return true;
            }
            if (sl <= el && R.end < R.start) {
                point = per;
                tRight = 1;
                return true;
            }
        }
        return false;
    }
    // 8. A proper crossing, interpolated along the flatter edge. The crossing lies inside both
    //    edges' bounding boxes; the interpolation's rounding can take it just outside, and a
    //    crossing on a horizontal edge a hair above its row would then be handled before the
    //    row's points to its left, leaving the edges out of order until rows later.
    if (gl->edgeGeometry[left->edge].sine > gr->edgeGeometry[right->edge].sine)
        point = (sl * per - el * psr) / (sl - el);
    else
        point = (sr * pel - er * psl) / (sr - er);
    const double xLow = std::max(lMin, rMin), xHigh = std::min(lMax, rMax);
    const double yLow = std::max(std::min(psl.y(), pel.y()), std::min(psr.y(), per.y()));
    const double yHigh = std::min(std::max(psl.y(), pel.y()), std::max(psr.y(), per.y()));
    // Each clamp applies only when the two boxes overlap on that axis.
    if (xLow <= xHigh)
        point[Geom::X] = std::clamp(point.x(), xLow, xHigh);
    if (yLow <= yHigh)
        point[Geom::Y] = std::clamp(point.y(), yLow, yHigh);
    return true;
}

// Side 0 pairs node with its left neighbour, any other side with its right, always passed in sweep
// order; without an event queue nothing is tested.
void PolygonGraph::QueueNeighbourIntersection(SweepTreeNode* node, int side, bool onlyDifferentGraphs)
{
    if (!node || !eventQueue)
        return;
    SweepTreeNode* other = side == 0 ? node->Left() : node->Right();
    if (!other)
        return;
    SweepTreeNode* l = side == 0 ? other : node;
    SweepTreeNode* r = side == 0 ? node : other;
    Geom::Point p;
    double tl = 0, tr = 0;
    if (IntersectEdges(l, r, onlyDifferentGraphs, p, tl, tr))
        eventQueue->Add(l, r, p, tl, tr);
}

// Whether point p lies on the inside of the edge, within a half cell of the grid; the edge's own
// start and end result points never count.
bool PointTouchesEdge(PolygonGraph* source, int edge, Geom::Point p, int resultPoint)
{
    const EdgeSweepData& sd = source->edgeSweep[edge];
    if (resultPoint == sd.startPoint || resultPoint == sd.endPoint)
        return false;
    const GraphEdge& ed = source->edges[edge];
    if (ed.start < 0 || ed.end < 0)
        return false;
    const EdgeGeometry& geo = source->edgeGeometry[edge];
    Geom::Point d = p - Rounded(source, ed.start);
    double vx = geo.rdx, vy = geo.rdy;
    // Distance of p from the edge's line in steps of 1/512; three or more steps away is no
    // contact, and a NaN fails too.
    double s = 512.0 * (d.y() * vx - d.x() * vy) * geo.invLength;
    if (!(s > -3 && s < 3))
        return false;
    const double r = 0.501 / 512.0;
    // The edge's line must pass between opposite corners of a square of half side r around p:
    // first one diagonal, then the other.
    double c1 = (d.y() - r) * vx - vy * (d.x() - r);
    double c2 = (d.y() + r) * vx - vy * (d.x() + r);
    if (!((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0))) {
        c1 = (d.y() - r) * vx - vy * (d.x() + r);
        c2 = (d.y() + r) * vx - vy * (d.x() - r);
        if (!((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)))
            return false;
    }
    // The projection of p along the edge must fall strictly between its ends.
    double t = d.x() * vx + d.y() * vy;
    return t > 0 && t < geo.sqLength;
}

// For each change in the row of points rowStart up to rowEnd, widens the leftmost and rightmost
// point of the edges involved to the row points they touch, then walks outward over neighbouring
// edges on the sweep line.
void PolygonGraph::SnapPointsToEdges(int rowEnd, int rowStart)
{
    auto touches = [this](PolygonGraph* g, int e, int n) {
        return PointTouchesEdge(g, e, Geom::Point(points[n].x, points[n].y), n);
    };
    // A range left from an earlier row is replaced by n; a range in this row is widened.
    auto extend = [rowStart](EdgeSweepData& sd, int n) {
        if (sd.leftmostPoint < rowStart) {
            sd.leftmostPoint = sd.rightmostPoint = n;
        } else {
            sd.leftmostPoint = std::min(sd.leftmostPoint, n);
            sd.rightmostPoint = std::max(sd.rightmostPoint, n);
        }
    };
    struct Untouched {
        PolygonGraph* graph = nullptr;
        int edge = -1, lo = 0, hi = -1;
    };
    Untouched untouched[2];
    for (const SweepChange& ch : changes) {
        int lo = ch.point, hi = ch.point;
        // 1 and 2: the change's own edges.
        for (int which = 0; which < 2; which++) {
            PolygonGraph* g = which == 0 ? ch.graph : ch.otherGraph;
            int e = which == 0 ? ch.edge : ch.otherEdge;
            if (!g || e < 0)
                continue;
            EdgeSweepData& sd = g->edgeSweep[e];
            int a = sd.leftmostPoint, b = sd.rightmostPoint;
            // An edge with no point in this row yet is skipped.
            if (a < rowStart)
                continue;
            lo = std::min(lo, a);
            hi = std::max(hi, b);
            // Grows only over consecutive touching points, stopping at the first miss.
            for (int n = a - 1; n >= rowStart && touches(g, e, n); n--)
                sd.leftmostPoint = n;
            for (int n = b + 1; n < rowEnd && touches(g, e, n); n++)
                sd.rightmostPoint = n;
        }
        // 3 and 4: neighbours towards the left, then towards the right.
        for (int dir = 0; dir < 2; dir++) {
            PolygonGraph* g = dir == 0 ? ch.leftGraph : ch.rightGraph;
            int e = dir == 0 ? ch.leftEdge : ch.rightEdge;
            // A neighbour that already has a point in this row is skipped.
            if (!g || e < 0 || g->edgeSweep[e].leftmostPoint >= rowStart)
                continue;
            // Changes at one point share their neighbours: a scan that found no contact and
            // changed nothing would find none again.
            Untouched& last = untouched[dir];
            if (last.graph == g && last.edge == e && last.lo == lo && last.hi == hi)
                continue;
            last = {g, e, lo, hi};
            // Moves outward one neighbour at a time for as long as each edge gains a point.
            while (g && e >= 0) {
                EdgeSweepData& sd = g->edgeSweep[e];
                bool any = false;
                if (dir == 0) {
                    for (int n = hi; n >= lo; n--)
                        if (touches(g, e, n)) {
                            extend(sd, n);
                            any = true;
                        }
                    for (int n = lo - 1; n >= rowStart && touches(g, e, n); n--) {
                        extend(sd, n);
                        any = true;
                    }
                } else {
                    for (int n = lo; n <= hi; n++)
                        if (touches(g, e, n)) {
                            extend(sd, n);
                            any = true;
                        }
                    for (int n = hi + 1; n < rowEnd && touches(g, e, n); n++) {
                        extend(sd, n);
                        any = true;
                    }
                }
                if (!any)
                    break;
                // After a contact the record is cleared, so the next change scans this neighbour
                // again.
                last.graph = nullptr;
                SweepTreeNode* node = sd.node;
                SweepTreeNode* next = node ? (dir == 0 ? node->Left() : node->Right()) : nullptr;
                if (!next)
                    break;
                g = next->graph;
                e = next->edge;
                // Stops at an edge that already has a point in this row.
                if (g->edgeSweep[e].leftmostPoint >= rowStart)
                    break;
            }
        }
    }
}
