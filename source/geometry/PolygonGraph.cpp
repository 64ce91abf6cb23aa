/*
 * Keeps a planar graph as point and edge vectors, with each point's incident edges held as a
 * doubly linked list threaded through the edge records (next and previous links at the start and
 * at the end). Optional parallel arrays (point sweep data, edge geometry, sweep, walk and origin
 * records) are switched on by flags and kept at least as long as the main arrays, and every swap
 * or removal moves their records along with the edge or point. Edits set edgesNeedOrdering, and
 * OrderEdgesAroundPoints later puts each incidence list in clockwise order. Points are reordered
 * only through ExchangePoints, so edge ends always follow their points. PrepareEdgeGeometry reads
 * the grid positions that AddPoint or PrepareGridPositions write.
 */
#include "geometry/PolygonGraph.h"

#include "geometry/GraphWorkspace.h"
#include "geometry/SweepLine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

// Scales to grid units, rounds to an integer and scales back: 0.003 gives 1.536 units, rounded to
// 2, which is 0.00390625.
double RoundToGrid(double v)
{
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return std::nearbyint(v * 512.0) / 512.0;
}

PolygonGraph::PolygonGraph() = default;

PolygonGraph::~PolygonGraph()
{
    DeleteSweepStructures();
    // The record buffers serve the thread's next graph (see GraphWorkspace.h).
    graph_workspace::Release(points);
    graph_workspace::Release(edges);
    graph_workspace::Release(pointData);
    graph_workspace::Release(edgeGeometry);
    graph_workspace::Release(edgeSweep);
    graph_workspace::Release(edgeWalk);
    graph_workspace::Release(origins);
    graph_workspace::Release(changes);
}

void PolygonGraph::DeleteSweepStructures()
{
    delete sweepTree;
    sweepTree = nullptr;
    delete eventQueue;
    eventQueue = nullptr;
}

void PolygonGraph::Reset(int pointCount, int edgeCount)
{
    points.clear();
    edges.clear();
    kind = 1;
    // Capacities only grow: a Reset to fewer records keeps the earlier reservation, and
    // pointCapacity and edgeCapacity remember the largest request so far.
    if (pointCount > pointCapacity) {
        pointCapacity = pointCount;
        graph_workspace::Reserve(points, pointCapacity);
    }
    if (edgeCount > edgeCapacity) {
        edgeCapacity = edgeCount;
        graph_workspace::Reserve(edges, edgeCapacity);
    }
    // Auxiliary arrays are not cleared here; they only grow to the (now empty) main arrays, and
    // their old records are overwritten by PutRecord as records are added again.
    GrowPointArrays();
    GrowEdgeArrays();
    edgesNeedOrdering = false;
    // Forces PrepareGridPositions to recompute the rounded positions for the new points.
    pointDataReady = false;
}

void PolygonGraph::CopyFrom(PolygonGraph* other)
{
    if (!other) {
        Reset(0, 0);
        return;
    }
    if (other == this)
        return;
    // Only points and edges are copied, so auxiliary arrays are switched off and emptied rather
    // than left with records that match the old graph.
    SetPointData(false);
    SetEdgeGeometry(false);
    SetEdgeSweepData(false);
    SetEdgeWalkData(false);
    SetOrigins(false);
    DeleteSweepStructures();
    Reset(other->PointCount(), other->EdgeCount());
    kind = other->kind;
    edgesNeedOrdering = other->edgesNeedOrdering;
    // Incidence links are plain indices, so copying both vectors whole keeps every link valid in
    // the copy.
    points = other->points;
    edges = other->edges;
}

namespace {

// Makes v hold at least `count` records, with room for `capacity` (new records are
// value-initialised). Only records in use are written: room beyond them stays untouched, so a
// generous capacity costs no first touches of fresh memory.
template <class T>
void GrowRecords(std::vector<T>& v, std::size_t count, std::size_t capacity)
{
    if (v.capacity() < std::max(count, capacity))
        graph_workspace::Reserve(v, std::max(count, capacity));
    if (v.size() < count)
        v.resize(count);
}

// Stores value as record n of v, appending it when v holds n records (capacity > n).
template <class T>
void PutRecord(std::vector<T>& v, std::size_t n, const T& value, std::size_t capacity)
{
    if (n < v.size()) {
        v[n] = value;
        return;
    }
    // When n is at or past the end, GrowRecords pads with value-initialised records up to n first:
    // with 3 records and n = 5, records 3 and 4 become defaults and value lands at 5.
    GrowRecords(v, n, capacity);
    v.push_back(value);
}

} // namespace

// Switched-on auxiliary arrays always hold at least as many records as the main arrays.
void PolygonGraph::GrowPointArrays()
{
    if (hasPointData)
        GrowRecords(pointData, points.size(), static_cast<std::size_t>(pointCapacity));
}

void PolygonGraph::GrowEdgeArrays()
{
    const std::size_t n = edges.size(), capacity = static_cast<std::size_t>(edgeCapacity);
    if (hasEdgeGeometry)
        GrowRecords(edgeGeometry, n, capacity);
    if (hasEdgeSweepData)
        GrowRecords(edgeSweep, n, capacity);
    if (hasEdgeWalkData)
        GrowRecords(edgeWalk, n, capacity);
    if (hasOrigins)
        GrowRecords(origins, n, capacity);
}

void PolygonGraph::SetPointData(bool on)
{
    if (on) {
        if (!hasPointData) {
            hasPointData = true;
            // Records added by the growth below hold default positions, so the grid positions must
            // be prepared again.
            pointDataReady = false;
            GrowPointArrays();
        }
    } else {
        hasPointData = false;
        pointDataReady = false;
        pointData.clear();
    }
}

template <class T>
void PolygonGraph::SwitchEdgeArray(bool on, bool& flag, std::vector<T>& array)
{
    // Turning an array on grows every switched-on edge array, not only this one, and keeps the
    // records already there.
    flag = on;
    if (on)
        GrowEdgeArrays();
    else
        array.clear();
}

void PolygonGraph::SetEdgeGeometry(bool on)
{
    SwitchEdgeArray(on, hasEdgeGeometry, edgeGeometry);
}

void PolygonGraph::SetEdgeSweepData(bool on)
{
    SwitchEdgeArray(on, hasEdgeSweepData, edgeSweep);
}

void PolygonGraph::SetEdgeWalkData(bool on)
{
    SwitchEdgeArray(on, hasEdgeWalkData, edgeWalk);
}

void PolygonGraph::SetOrigins(bool on)
{
    SwitchEdgeArray(on, hasOrigins, origins);
}

int PolygonGraph::AddPoint(double x, double y)
{
    int n = PointCount();
    // Doubling plus one keeps appends amortised: capacity goes 1, 3, 7, 15 as points 0, 1, 3 and 7
    // are added.
    if (n >= pointCapacity) {
        pointCapacity = 2 * n + 1;
        graph_workspace::Reserve(points, pointCapacity);
    }
    GraphPoint p;
    p.x = x;
    p.y = y;
    points.push_back(p);
    // The rounded position is stored at once, so a graph built with point data on can be sorted on
    // the grid without PrepareGridPositions.
    if (hasPointData) {
        PointSweepData d;
        d.rx = RoundToGrid(x);
        d.ry = RoundToGrid(y);
        PutRecord(pointData, n, d, pointCapacity);
    }
    return n;
}

int PolygonGraph::AddEdge(int from, int to)
{
    // A loop edge (from == to) or a negative end is refused before anything changes.
    if (from == to || from < 0 || to < 0)
        return -1;
    // Any new edge means the graph is no longer counted as uniquely filled.
    kind = 0;
    int n = EdgeCount();
    if (n >= edgeCapacity) {
        edgeCapacity = 2 * n + 1;
        graph_workspace::Reserve(edges, edgeCapacity);
    }
    GraphEdge e;
    e.dx = points[to].x - points[from].x;
    e.dy = points[to].y - points[from].y;
    edges.push_back(e);
    // Each end is appended at the tail of its point's incidence list; the list order is fixed
    // later by OrderEdgesAroundPoints.
    AttachEdgeStart(from, n);
    AttachEdgeEnd(to, n);
    const std::size_t capacity = static_cast<std::size_t>(edgeCapacity);
    if (hasEdgeGeometry) {
        EdgeGeometry g;
        // Starts from the exact difference; PrepareEdgeGeometry replaces it with the grid-rounded
        // one.
        g.rdx = e.dx;
        g.rdy = e.dy;
        PutRecord(edgeGeometry, n, g, capacity);
    }
    if (hasEdgeSweepData)
        PutRecord(edgeSweep, n, EdgeSweepData(), capacity);
    if (hasEdgeWalkData)
        PutRecord(edgeWalk, n, EdgeWalkData(), capacity);
    if (hasOrigins)
        PutRecord(origins, n, EdgeOrigin(), capacity);
    edgesNeedOrdering = true;
    return n;
}

void PolygonGraph::DropLastEdge()
{
    // Only the edge array shrinks; auxiliary arrays may stay longer, and the next AddEdge
    // overwrites their slot through PutRecord.
    edges.pop_back();
}

void PolygonGraph::RemoveEdge(int e)
{
    if (e < 0 || e >= EdgeCount())
        return;
    kind = 0;
    // Both ends are unlinked first, so e holds no links and no other record names it before the
    // last edge takes its number.
    DetachEdgeStart(e);
    DetachEdgeEnd(e);
    int last = EdgeCount() - 1;
    // With 5 edges, removing edge 1 moves edge 4 into slot 1 and leaves 4 edges; removing edge 4
    // just drops it.
    if (e < last)
        MoveIntoDetachedEdge(last, e);
    DropLastEdge();
    edgesNeedOrdering = true;
}

// ExchangeEdges for a detached edge `to`: only the references to `from` change.
void PolygonGraph::MoveIntoDetachedEdge(int from, int to)
{
    const GraphEdge& ed = edges[from];
    const int links[4] = {ed.nextAtStart, ed.prevAtStart, ed.nextAtEnd, ed.prevAtEnd};
    const int at[4] = {ed.start, ed.start, ed.end, ed.end};
    for (int i = 0; i < 4; i++) {
        if (links[i] < 0)
            continue;
        // The neighbour after `from` links back to it as its previous one, and the other way.
        GraphEdge& n = edges[links[i]];
        // Even entries are `from`'s next links; that neighbour refers back to `from` through its
        // previous link at the shared point.
        const bool after = i % 2 == 0;
        // The shared point decides which end of the neighbour holds the link to rewrite.
        if (n.start == at[i])
            (after ? n.prevAtStart : n.nextAtStart) = to;
        else if (n.end == at[i])
            (after ? n.prevAtEnd : n.nextAtEnd) = to;
    }
    for (int p : {ed.start, ed.end}) {
        if (p < 0)
            continue;
        if (points[p].firstIncident == from)
            points[p].firstIncident = to;
        if (points[p].lastIncident == from)
            points[p].lastIncident = to;
    }
    // The swap puts `from`'s data at `to` and the detached record at the end, where DropLastEdge
    // discards it.
    SwapEdgeRecords(from, to);
}

namespace {

// Sets the link of edge e at point p that leads towards next (next = true) or previous.
void SetLinkAt(std::vector<GraphEdge>& edges, int e, int p, bool next, int value)
{
    GraphEdge& ed = edges[e];
    if (ed.start == p) {
        (next ? ed.nextAtStart : ed.prevAtStart) = value;
    } else if (ed.end == p) {
        (next ? ed.nextAtEnd : ed.prevAtEnd) = value;
    }
}

} // namespace

void PolygonGraph::AttachEnd(int p, int e, bool atStart)
{
    // Detaching first lets this move an already attached end to another point without leaving it
    // in two lists.
    DetachEnd(e, atStart);
    GraphEdge& ed = edges[e];
    GraphPoint& pt = points[p];
    (atStart ? ed.start : ed.end) = p;
    (atStart ? pt.outgoing : pt.incoming)++;
    (atStart ? ed.nextAtStart : ed.nextAtEnd) = -1;
    (atStart ? ed.prevAtStart : ed.prevAtEnd) = pt.lastIncident;
    if (pt.lastIncident >= 0)
        SetLinkAt(edges, pt.lastIncident, p, true, e);
    pt.lastIncident = e;
    if (pt.firstIncident < 0)
        pt.firstIncident = e;
}

void PolygonGraph::DetachEnd(int e, bool atStart)
{
    GraphEdge& ed = edges[e];
    int p = atStart ? ed.start : ed.end;
    // An already detached end is left alone, so detaching twice does not change the counters
    // again.
    if (p < 0)
        return;
    (atStart ? points[p].outgoing : points[p].incoming)--;
    int& next = atStart ? ed.nextAtStart : ed.nextAtEnd;
    int& prev = atStart ? ed.prevAtStart : ed.prevAtEnd;
    // Splices e out: with no previous edge, its next becomes the list head; with no next edge, its
    // previous becomes the tail.
    if (prev >= 0)
        SetLinkAt(edges, prev, p, true, next);
    else
        points[p].firstIncident = next;
    if (next >= 0)
        SetLinkAt(edges, next, p, false, prev);
    else
        points[p].lastIncident = prev;
    next = prev = -1;
    (atStart ? ed.start : ed.end) = -1;
}

void PolygonGraph::AttachEdgeStart(int p, int e)
{
    AttachEnd(p, e, true);
}

void PolygonGraph::AttachEdgeEnd(int p, int e)
{
    AttachEnd(p, e, false);
}

void PolygonGraph::DetachEdgeStart(int e)
{
    DetachEnd(e, true);
}

void PolygonGraph::DetachEdgeEnd(int e)
{
    DetachEnd(e, false);
}

void PolygonGraph::ExchangeEdges(int a, int b)
{
    if (a == b)
        return;
    auto swapRef = [&](int& ref) {
        if (ref == a)
            ref = b;
        else if (ref == b)
            ref = a;
    };
    // 1. Links of other edges that point at a or b: collect first, then flip, so that no link
    //    is flipped twice. Each of the eight links adds at most four slots, so a fixed array
    //    holds them (no allocation: this runs for every removed edge).
    int* slotArray[32];
    int slotCount = 0;
    const auto known = [&](int* l) { return std::find(slotArray, slotArray + slotCount, l) != slotArray + slotCount; };
    for (int e : {a, b}) {
        GraphEdge& ed = edges[e];
        const int links[4] = {ed.nextAtStart, ed.prevAtStart, ed.nextAtEnd, ed.prevAtEnd};
        const int at[4] = {ed.start, ed.start, ed.end, ed.end};
        for (int i = 0; i < 4; i++) {
            int n = links[i];
            // Links between a and b themselves are left to step 3, where both are swapped in one
            // pass.
            if (n < 0 || n == a || n == b)
                continue;
            GraphEdge& ne = edges[n];
            int p = at[i];
            // Only the slot at the shared point that holds e is taken; an edge with both ends next
            // to e can contribute two different slots.
            for (int* l : {&ne.nextAtStart, &ne.prevAtStart})
                if (ne.start == p && *l == e && !known(l) && slotCount < 32)
                    slotArray[slotCount++] = l;
            for (int* l : {&ne.nextAtEnd, &ne.prevAtEnd})
                if (ne.end == p && *l == e && !known(l) && slotCount < 32)
                    slotArray[slotCount++] = l;
        }
    }
    for (int i = 0; i < slotCount; i++)
        swapRef(*slotArray[i]);
    // 2. First and last incident edges of the points involved (each point once).
    int pts[4] = {edges[a].start, edges[a].end, edges[b].start, edges[b].end};
    for (int i = 0; i < 4; i++) {
        int p = pts[i];
        // A point shared by a and b appears twice; swapping its references twice would restore
        // them, so repeats are skipped.
        if (p < 0 || std::find(pts, pts + i, p) != pts + i)
            continue;
        swapRef(points[p].firstIncident);
        swapRef(points[p].lastIncident);
    }
    // 3. Links of a and b to each other.
    for (int e : {a, b}) {
        GraphEdge& ed = edges[e];
        swapRef(ed.nextAtStart);
        swapRef(ed.prevAtStart);
        swapRef(ed.nextAtEnd);
        swapRef(ed.prevAtEnd);
    }
    // Records swap last, so each one carries its already renumbered links to its new number.
    SwapEdgeRecords(a, b);
}

void PolygonGraph::SwapEdgeRecords(int a, int b)
{
    std::swap(edges[a], edges[b]);
    if (hasEdgeGeometry)
        std::swap(edgeGeometry[a], edgeGeometry[b]);
    if (hasEdgeSweepData)
        std::swap(edgeSweep[a], edgeSweep[b]);
    if (hasEdgeWalkData)
        std::swap(edgeWalk[a], edgeWalk[b]);
    if (hasOrigins)
        std::swap(origins[a], origins[b]);
}

void PolygonGraph::ExchangePoints(int a, int b)
{
    if (a == b)
        return;
    // Renumber edge ends: walk both lists before swapping.
    for (int e = points[a].firstIncident; e >= 0;) {
        // The next edge is read before the ends change, because NextAt finds the link by comparing
        // the end with a.
        int next = NextAt(a, e);
        GraphEdge& ed = edges[e];
        if (ed.start == a)
            ed.start = -3;
        if (ed.end == a)
            ed.end = -3;
        e = next;
    }
    for (int e = points[b].firstIncident; e >= 0;) {
        int next = NextAt(b, e);
        GraphEdge& ed = edges[e];
        if (ed.start == b)
            ed.start = a;
        if (ed.end == b)
            ed.end = a;
        e = next;
    }
    for (int e = points[a].firstIncident; e >= 0;) {
        GraphEdge& ed = edges[e];
        // NextAt cannot match the marked ends, so the link is chosen by which end holds the
        // marker.
        int next = ed.start == -3 ? ed.nextAtStart : ed.nextAtEnd;
        if (ed.start == -3)
            ed.start = b;
        if (ed.end == -3)
            ed.end = b;
        e = next;
    }
    // The records swap after the renumbering so the incidence list heads move with their points.
    std::swap(points[a], points[b]);
    if (hasPointData)
        std::swap(pointData[a], pointData[b]);
}

bool PolygonGraph::KeepResolvedEdge(int e, bool keep, bool reverse)
{
    if (keep || reverse) {
        if (reverse)
            ReverseEdge(e);
        // Set after ReverseEdge, which negates the weight, so a kept edge always ends with weight
        // 1.
        edgeGeometry[e].weight = 1;
        return true;
    }
    edgeGeometry[e].weight = 0;
    // The former last edge now has number e, which is why the caller stays at e when false is
    // answered.
    RemoveEdge(e);
    return false;
}

void PolygonGraph::ReverseEdge(int e)
{
    if (e < 0 || e >= EdgeCount())
        return;
    GraphEdge& ed = edges[e];
    // Ends and their links swap together, so the edge keeps its place in both incidence lists.
    std::swap(ed.start, ed.end);
    std::swap(ed.nextAtStart, ed.nextAtEnd);
    std::swap(ed.prevAtStart, ed.prevAtEnd);
    ed.dx = -ed.dx;
    ed.dy = -ed.dy;
    if (ed.start >= 0) {
        // The new start was an end: it gains an outgoing edge and loses an incoming one, and the
        // new end the reverse.
        points[ed.start].outgoing++;
        points[ed.start].incoming--;
    }
    if (ed.end >= 0) {
        points[ed.end].outgoing--;
        points[ed.end].incoming++;
    }
    if (hasEdgeGeometry)
        edgeGeometry[e].weight = -edgeGeometry[e].weight;
    if (hasEdgeWalkData)
        std::swap(edgeWalk[e].leftWinding, edgeWalk[e].rightWinding);
    if (hasOrigins)
        std::swap(origins[e].tStart, origins[e].tEnd);
}

bool PolygonGraph::IsBalanced() const
{
    for (const GraphPoint& p : points)
        if (p.incoming != p.outgoing)
            return false;
    return true;
}

bool PolygonGraph::HasUsableCoordinates() const
{
    for (const GraphPoint& p : points)
        if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate))
            return false;
    return true;
}

namespace {

// Numbers directions clockwise on screen (y down) starting from straight up; a zero vector gets -1
// and so sorts before every other direction.
int Sector(double x, double y)
{
    if (x == 0 && y < 0)
        return 0;
    if (x > 0 && y < 0)
        return 1;
    if (x > 0 && y == 0)
        return 2;
    if (x > 0 && y > 0)
        return 3;
    if (x == 0 && y > 0)
        return 4;
    if (x < 0 && y > 0)
        return 5;
    if (x < 0 && y == 0)
        return 6;
    if (x < 0 && y < 0)
        return 7;
    return -1;
}

struct Direction {
    double x, y;
    bool outgoing;
    int edge;
};

// Positive when a comes before b in clockwise order from straight up.
int CompareDirections(const Direction& a, const Direction& b)
{
    int sa = Sector(a.x, a.y), sb = Sector(b.x, b.y);
    if (sa != sb)
        return sa < sb ? 1 : -1;
    // Within one sector a positive cross product means b lies clockwise from a: a = (1, -2), b =
    // (2, -1) give 1·(-1) - (-2)·2 = 3, so the steeper a comes first.
    double c = a.x * b.y - a.y * b.x;
    if (c > 1e-6)
        return 1;
    if (c < -1e-6)
        return -1;
    // Nearly parallel directions within the absolute 1e-6 tolerance put the incoming edge before
    // the outgoing one.
    if (a.outgoing != b.outgoing)
        return a.outgoing ? -1 : 1;
    return 0;
}

// Rewrites point p's incidence list to hold the edges of dirs[0..n) in that order.
void LinkInOrder(std::vector<GraphEdge>& edges, GraphPoint& pt, int p, const Direction* dirs, int n)
{
    for (int i = 0; i < n; i++) {
        int e = dirs[i].edge;
        int prev = i > 0 ? dirs[i - 1].edge : -1;
        int next = i + 1 < n ? dirs[i + 1].edge : -1;
        GraphEdge& ed = edges[e];
        if (ed.start == p) {
            ed.prevAtStart = prev;
            ed.nextAtStart = next;
        } else {
            ed.prevAtEnd = prev;
            ed.nextAtEnd = next;
        }
    }
    // dirs must hold at least one entry: head and tail come from its first and last records.
    pt.firstIncident = dirs[0].edge;
    pt.lastIncident = dirs[n - 1].edge;
}

} // namespace

void PolygonGraph::OrderEdgesAroundPoints()
{
    if (!edgesNeedOrdering)
        return;
    edgesNeedOrdering = false;
    std::vector<Direction> dirs;
    for (int p = 0; p < PointCount(); p++) {
        GraphPoint& pt = points[p];
        // A point with fewer than two edges has nothing to order.
        if (pt.incoming + pt.outgoing < 2)
            continue;
        auto direction = [&](int e) {
            const GraphEdge& ed = edges[e];
            return ed.start == p ? Direction{ed.dx, ed.dy, true, e} : Direction{-ed.dx, -ed.dy, false, e};
        };
        if (pt.incoming + pt.outgoing == 2) {
            // Most points join two edges: one comparison, as the stable sort would make it.
            int first = pt.firstIncident, second = NextAt(p, first);
            // The fast path needs the list to hold exactly two edges; otherwise the general sort
            // handles it.
            if (second >= 0 && NextAt(p, second) < 0) {
                Direction d0 = direction(first), d1 = direction(second);
                // Swaps only when d1 strictly comes first, so equal directions keep their list
                // order as the stable sort would.
                const bool turn = CompareDirections(d1, d0) > 0;
                const Direction two[2] = {turn ? d1 : d0, turn ? d0 : d1};
                LinkInOrder(edges, pt, p, two, 2);
                continue;
            }
        }
        dirs.clear();
        // Directions are collected in list order, so stable_sort keeps that order among equal
        // directions.
        for (int e = pt.firstIncident; e >= 0; e = NextAt(p, e))
            dirs.push_back(direction(e));
        std::stable_sort(dirs.begin(), dirs.end(), [](const Direction& a, const Direction& b) {
            return CompareDirections(a, b) > 0;
        });
        LinkInOrder(edges, pt, p, dirs.data(), static_cast<int>(dirs.size()));
    }
}

namespace {

// An index array of n entries: on the stack for the short rows of a sweep, from the thread's
// store for whole graphs.
class IndexBuffer {
public:
    explicit IndexBuffer(int n)
        : m_data(n <= kLocal ? m_local : (m_scratch.emplace(static_cast<std::size_t>(n)), m_scratch->records.data()))
    {
    }
    int* data() { return m_data; }

private:
    static constexpr int kLocal = 32;
    int m_local[kLocal];
    std::optional<graph_workspace::Scratch<int>> m_scratch;
    int* m_data;
};

// Applies a permutation (order[i] = old number of the point that goes to position first + i)
// through point exchanges, so that edge ends follow their points.
template <class Exchange>
void ApplyOrder(const int* order, int n, int first, Exchange exchange)
{
    // where[old] = current position of the point that was at old; at[pos] = its old number.
    IndexBuffer whereBuffer(n), atBuffer(n);
    int* where = whereBuffer.data();
    int* at = atBuffer.data();
    for (int i = 0; i < n; i++) {
        where[i] = i;
        at[i] = i;
    }
    // Each exchange places one point for good: order {2, 0, 1} with first 0 exchanges positions 0
    // and 2, then 1 and 2, and finds position 2 already right.
    for (int i = 0; i < n; i++) {
        int want = order[i] - first;  // old number wanted at position i
        int pos = where[want];
        if (pos != i) {
            exchange(first + i, first + pos);
            int oi = at[i];
            at[pos] = oi;
            where[oi] = pos;
            at[i] = want;
            where[want] = i;
        }
    }
}

// Puts points first..first+n-1 into the order of `before` (a strict order on point numbers:
// ties are broken by a unique key, so any sorting method gives the same order). Points that are
// in order already are left alone.
template <class Before>
void SortPoints(PolygonGraph& g, int first, int n, Before before)
{
    // Checking order first costs n - 1 comparisons and needs no buffer when nothing has to move.
    bool sorted = true;
    for (int i = first + 1; i < first + n && sorted; i++)
        sorted = before(i - 1, i);
    if (sorted)
        return;
    IndexBuffer orderBuffer(n);
    int* order = orderBuffer.data();
    for (int i = 0; i < n; i++)
        order[i] = first + i;
    // The numbers are sorted, not the points; ApplyOrder then moves the records by exchanges.
    std::sort(order, order + n, before);
    ApplyOrder(order, n, first, [&g](int a, int b) { g.ExchangePoints(a, b); });
}

} // namespace

void PolygonGraph::SortPointsOnGrid()
{
    int n = PointCount();
    // The grid positions in pointData must be current, which AddPoint or PrepareGridPositions
    // provide.
    if (n == 0 || !hasPointData)
        return;
    SortPoints(*this, 0, n, [this](int a, int b) {
        const PointSweepData& pa = pointData[a];
        const PointSweepData& pb = pointData[b];
        if (pa.ry != pb.ry)
            return pa.ry < pb.ry;
        if (pa.rx != pb.rx)
            return pa.rx < pb.rx;
        // Ties on both rounded coordinates fall back to the point number, which keeps the order
        // strict.
        return a < b;
    });
}

void PolygonGraph::SortPointRange(int first, int last)
{
    if (first >= last || !hasPointData)
        return;
    // last is inclusive: first 3 and last 5 sort three points.
    SortPoints(*this, first, last - first + 1, [this](int a, int b) {
        if (points[a].y != points[b].y)
            return points[a].y < points[b].y;
        if (points[a].x != points[b].x)
            return points[a].x < points[b].x;
        return pointData[a].oldIndex < pointData[b].oldIndex;
    });
}

void PolygonGraph::PrepareGridPositions()
{
    // Runs once until Reset or a change of point data clears pointDataReady.
    if (pointDataReady || !hasPointData)
        return;
    for (int i = 0; i < PointCount(); i++) {
        PointSweepData& d = pointData[i];
        // The sweep fields are cleared along with the rounded positions, so each sweep starts from
        // defaults.
        d.pending = 0;
        d.nextLinked = -1;
        d.rx = RoundToGrid(points[i].x);
        d.ry = RoundToGrid(points[i].y);
    }
    pointDataReady = true;
}

void PolygonGraph::PrepareEdgeGeometry()
{
    for (int i = 0; i < EdgeCount(); i++) {
        const GraphEdge& ed = edges[i];
        if (hasEdgeGeometry) {
            EdgeGeometry& g = edgeGeometry[i];
            // A detached end leaves the edge with zero geometry.
            if (ed.start >= 0 && ed.end >= 0 && hasPointData) {
                g.rdx = pointData[ed.end].rx - pointData[ed.start].rx;
                g.rdy = pointData[ed.end].ry - pointData[ed.start].ry;
            } else {
                g.rdx = g.rdy = 0;
            }
            g.sqLength = g.rdx * g.rdx + g.rdy * g.rdy;
            g.length = std::sqrt(g.sqLength);
            // The inverses are guarded, so zero-length edges get 0: rdx 3, rdy -4 give sqLength
            // 25, length 5, invSqLength 0.04, invLength 0.2 and sine 0.8.
            g.invSqLength = g.sqLength > 0 ? 1.0 / g.sqLength : 0;
            g.invLength = g.length > 0 ? 1.0 / g.length : 0;
            g.sine = g.length > 0 ? std::fabs(g.rdy / g.length) : 0;
        }
        // Sweep records are reset for every edge and leave weight and the other arrays untouched.
        if (hasEdgeSweepData)
            edgeSweep[i] = EdgeSweepData();
    }
}
