#pragma once
// Planar graph of points and directed straight edges: the unit of all area work (fill
// resolution, boolean operations) of the path geometry engine.

#include <2geom/point.h>

#include <vector>

class VectorPath;
class PolygonGraph;
struct SweepTreeNode;
class SweepTreeList;
class SweepEventQueue;

/// Result codes of the area operations.
enum GeometryResult : int {
    GeometryOk = 0,          ///< success (also for an input too small to hold an area)
    GeometryUnbalanced = 4,  ///< the result is not balanced (it was emptied)
    GeometryBadInput = 5,    ///< bad operands or an unbalanced source
};

/// Which regions of a swept graph are filled (see PolygonGraph::ResolveFill).
enum FillRule : int {
    FillOddEven = 0,
    FillNonZero = 1,
    FillPositive = 2,
    FillKeepAll = 3,
};

/// Boolean combinations of two uniquely filled graphs (see PolygonGraph::Boolean).
enum BooleanOp : int {
    BoolUnion = 0,
    BoolIntersection = 1,
    BoolDifference = 2,
    BoolXor = 3,
    BoolCut = 4,
    BoolSlice = 5,
};

/// Size of one cell of the snapping grid.
constexpr double kGridStep = 1.0 / 512.0;

/// Largest coordinate magnitude the area operations accept (the grid arithmetic stays exact).
constexpr double kMaxCoordinate = 1e8;

/// Nearest multiple of 1/512 (ties to even).
double RoundToGrid(double v);

/// Records to reserve for a sweep result made from `count` source records: every source record
/// and a margin for the points and edge pieces that crossings add.
inline int RoomWithCrossings(int count)
{
    return count + count / 4 + 64;
}

/// One point of a graph.
struct GraphPoint {
    double x = 0, y = 0;
    int incoming = 0;        ///< edges that end here
    int outgoing = 0;        ///< edges that start here
    int firstIncident = -1;  ///< head of the incidence list
    int lastIncident = -1;   ///< tail of the incidence list
    int savedDegree = -1;    ///< degree recorded at the end of a sweep
};

/// One directed edge of a graph; ends are -1 while detached.
struct GraphEdge {
    double dx = 0, dy = 0;  ///< end position minus start position
    int start = -1, end = -1;
    int nextAtStart = -1, prevAtStart = -1;
    int nextAtEnd = -1, prevAtEnd = -1;
};

/// Per-point data of the sweeps.
struct PointSweepData {
    int oldIndex = 0, newIndex = 0;
    int pending = 0;     ///< queued crossings whose lower edge end is this point; scratch index
    int nextLinked = -1; ///< next point taking its outside winding from the same edge
    PolygonGraph* windingGraph = nullptr;
    int windingEdge = -1;
    double rx = 0, ry = 0;  ///< grid-rounded position
};

/// Per-edge geometry taken from the grid-rounded end positions.
struct EdgeGeometry {
    int weight = 1;
    double rdx = 0, rdy = 0;
    double sqLength = 0, length = 0, invSqLength = 0, invLength = 0;
    double sine = 0;  ///< |sine| of the edge's angle: the steeper, the larger
};

/// Per-edge state of a graph being swept.
struct EdgeSweepData {
    SweepTreeNode* node = nullptr;
    int firstLinked = -1;
    int startPoint = -1, endPoint = -1;
    int leftmostPoint = -1, rightmostPoint = -1;
    PolygonGraph* nextChangedGraph = nullptr;
    int nextChangedEdge = -1;
    int currentPoint = -1;
    int doneTo = -1;
};

/// Per-edge state of the depth-first walks over a result graph.
struct EdgeWalkData {
    int visited = 0;
    int nextInWalk = -1, prevInWalk = -1;
    int leftWinding = 0, rightWinding = 0;
};

/// Where an edge came from: caller's path id, path command and parameters on it.
struct EdgeOrigin {
    int pathId = -1;
    int pieceId = -1;
    double tStart = 0, tEnd = 0;
};

/// One change on the sweep line, recorded while a row of result points is built.
struct SweepChange {
    int kind = 0;  ///< 0 inserted, 1 removed, 2 crossing
    int point = -1;
    PolygonGraph* graph = nullptr;
    int edge = -1;
    PolygonGraph* otherGraph = nullptr;
    int otherEdge = -1;
    PolygonGraph* leftGraph = nullptr;
    int leftEdge = -1;
    PolygonGraph* rightGraph = nullptr;
    int rightEdge = -1;
};

/// Planar graph of points and directed edges. Coordinates have y growing downwards; a uniquely
/// filled graph (kind 1) has its filled region on the left of every edge as seen on screen.
///
/// Build one with AddPoint/AddEdge (or VectorPath::AddToGraph), resolve it with ResolveFill,
/// combine resolved graphs with Boolean and turn the result back into a path with ToPath.
/// Failures are reported as GeometryResult codes; nothing throws.
class PolygonGraph {
public:
    PolygonGraph();
    ~PolygonGraph();
    PolygonGraph(const PolygonGraph&) = delete;
    PolygonGraph& operator=(const PolygonGraph&) = delete;

    /// Empties points and edges (kind 1) and reserves room for the given counts.
    void Reset(int pointCount = 0, int edgeCount = 0);
    /// Copies the points and edges of other (no auxiliary data); null other empties the graph.
    void CopyFrom(PolygonGraph* other);

    // --- Elementary edits --------------------------------------------------------------
    /// Appends a point and answers its number.
    int AddPoint(double x, double y);
    /// Appends an edge from point `from` to point `to`; answers its number, or -1 when refused
    /// (equal or negative ends).
    int AddEdge(int from, int to);
    /// Removes edge e; the former last edge takes its number. Out-of-range e is ignored.
    void RemoveEdge(int e);
    void AttachEdgeStart(int p, int e);
    void AttachEdgeEnd(int p, int e);
    void DetachEdgeStart(int e);
    void DetachEdgeEnd(int e);
    /// Swaps two edge records with every reference to them.
    void ExchangeEdges(int a, int b);
    /// Swaps two point records (and their point data) and renumbers the edge ends.
    void ExchangePoints(int a, int b);
    /// Turns edge e around (windings, weight and origin parameters follow).
    void ReverseEdge(int e);
    /// The last step of fill resolution and booleans for edge e: kept with weight 1 (turned
    /// around first when `reverse`, so the filled side is on its left) when `keep` or `reverse`,
    /// else removed. True when the edge was kept (the caller moves on to e + 1).
    bool KeepResolvedEdge(int e, bool keep, bool reverse);
    /// True when every point has as many incoming as outgoing edges.
    bool IsBalanced() const;
    /// True when every coordinate is finite and within kMaxCoordinate of the origin.
    bool HasUsableCoordinates() const;

    // --- Ordering and sorting -----------------------------------------------------------
    /// Puts every incidence list into clockwise order (on screen) starting from straight up.
    void OrderEdgesAroundPoints();
    /// Sorts all points by grid-rounded position (y, then x).
    void SortPointsOnGrid();
    /// Sorts points first..last by y, x, then oldIndex.
    void SortPointRange(int first, int last);
    void PrepareGridPositions();
    void PrepareEdgeGeometry();

    // --- Area operations ----------------------------------------------------------------
    /// Replaces this graph by the uniquely filled resolution of source under rule.
    int ResolveFill(PolygonGraph* source, int rule, bool invert = false);
    /// Replaces this graph by the combination of the resolved graphs a and b.
    int Boolean(PolygonGraph* a, PolygonGraph* b, int op, int cutPathId = -1);
    /// Writes the graph's contours into dest as closed straight-line subpaths.
    void ToPath(VectorPath* dest);

    // --- Read access --------------------------------------------------------------------
    int PointCount() const { return static_cast<int>(points.size()); }
    int EdgeCount() const { return static_cast<int>(edges.size()); }
    const GraphPoint& Point(int i) const { return points[i]; }
    const GraphEdge& Edge(int i) const { return edges[i]; }
    int Kind() const { return kind; }
    bool HasOrigins() const { return hasOrigins; }
    bool NeedsOrdering() const { return edgesNeedOrdering; }
    const EdgeOrigin& Origin(int e) const { return origins[e]; }
    EdgeOrigin& Origin(int e) { return origins[e]; }
    /// Weight of edge e while edge geometry is on (else 1).
    int Weight(int e) const { return hasEdgeGeometry ? edgeGeometry[e].weight : 1; }

    // --- Auxiliary arrays -----------------------------------------------------------------
    void SetPointData(bool on);
    void SetEdgeGeometry(bool on);
    void SetEdgeSweepData(bool on);
    void SetEdgeWalkData(bool on);
    void SetOrigins(bool on);

    // --- Incidence-list walking -----------------------------------------------------------
    /// Next (previous) edge after e in point p's incidence list, -1 at the end.
    int NextAt(int p, int e) const
    {
        const GraphEdge& ed = edges[e];
        return ed.start == p ? ed.nextAtStart : ed.end == p ? ed.nextAtEnd : -1;
    }
    int PrevAt(int p, int e) const
    {
        const GraphEdge& ed = edges[e];
        return ed.start == p ? ed.prevAtStart : ed.end == p ? ed.prevAtEnd : -1;
    }
    /// The same, wrapping around at the ends of the list.
    int CyclicNextAt(int p, int e) const
    {
        const GraphEdge& ed = edges[e];
        if (ed.start != p && ed.end != p)
            return -1;
        const int next = ed.start == p ? ed.nextAtStart : ed.nextAtEnd;
        return next >= 0 ? next : points[p].firstIncident;
    }
    int CyclicPrevAt(int p, int e) const
    {
        const GraphEdge& ed = edges[e];
        if (ed.start != p && ed.end != p)
            return -1;
        const int prev = ed.start == p ? ed.prevAtStart : ed.prevAtEnd;
        return prev >= 0 ? prev : points[p].lastIncident;
    }
    /// The end of edge e that is not p.
    int OtherEnd(int e, int p) const { return edges[e].start == p ? edges[e].end : edges[e].start; }

    // --- Sweep internals (used by the sweeps over this graph as result) --------------------
    void QueueNeighbourIntersection(SweepTreeNode* node, int side, bool onlyDifferentGraphs);
    void SnapPointsToEdges(int rowEnd, int rowStart);
    void RecordChange(int point, int rowStart, PolygonGraph*& headGraph, int& headEdge, int kind,
                      PolygonGraph* graph, int edge, PolygonGraph* otherGraph, int otherEdge);
    int MergeCoincidentPoints(int first, int end);
    /// Completes the current row; answers the new number of point newPoint.
    int CompleteRow(int newPoint, PolygonGraph* a, PolygonGraph* b, int op, bool final);
    void EmitChangedEdges(int rowEnd, int rowStart, PolygonGraph* a, PolygonGraph* b, int op);
    void EmitEdgePieces(int rowEnd, int rowStart, PolygonGraph* source, int edge, PolygonGraph* b, int op);
    void EmitEdgePiece(PolygonGraph* source, int edge, int to, bool direct, bool forward);
    void MergeDuplicateEdges(int rule);
    void ComputeWindings();

    // Records and auxiliary arrays, in the order the sweeps use them.
    std::vector<EdgeOrigin> origins;
    std::vector<SweepChange> changes;
    SweepTreeList* sweepTree = nullptr;
    SweepEventQueue* eventQueue = nullptr;
    int pointCapacity = 0, edgeCapacity = 0;
    int kind = 1;
    bool edgesNeedOrdering = false;
    bool hasPointData = false, pointDataReady = false;
    bool hasEdgeGeometry = false, hasEdgeSweepData = false, hasEdgeWalkData = false, hasOrigins = false;
    std::vector<GraphPoint> points;
    std::vector<GraphEdge> edges;
    std::vector<EdgeGeometry> edgeGeometry;
    std::vector<EdgeSweepData> edgeSweep;
    std::vector<EdgeWalkData> edgeWalk;
    std::vector<PointSweepData> pointData;

    // Sweep bookkeeping: head of the touched-edge list, first point of the current row and its y.
    PolygonGraph* touchedGraph = nullptr;
    int touchedEdge = -1;
    int rowStart = 0;
    double rowY = 0;

private:
    template <class T>
    void SwitchEdgeArray(bool on, bool& flag, std::vector<T>& array);
    void AttachEnd(int p, int e, bool atStart);
    void DetachEnd(int e, bool atStart);
    void EndSweep(PolygonGraph* a, PolygonGraph* b);
    void InsertedOnLine(SweepTreeNode* node, PolygonGraph* source, int edge, int k, bool onlyDifferentGraphs);
    void GrowPointArrays();
    void GrowEdgeArrays();
    void DropLastEdge();
    void MoveIntoDetachedEdge(int from, int to);
    /// Swaps the records of edges a and b in the edge array and every parallel array in use; the
    /// links that name them are the caller's to renumber.
    void SwapEdgeRecords(int a, int b);
    void RemoveInFavourOf(int removed, int kept);
    void DeleteSweepStructures();
    int Sweep(PolygonGraph* a, PolygonGraph* b, int op);
    void HandleSourcePoint(PolygonGraph* source, int n, int k, bool onlyDifferentGraphs);
    void AnswerWindingRequest(int k, SweepTreeNode* node, bool& open);
};

/// Whether the edge of left, immediately left of right's edge on the sweep line, meets it at or
/// below the line; answers the meeting point and the parameters on both edges.
bool IntersectEdges(SweepTreeNode* left, SweepTreeNode* right, bool onlyDifferentGraphs,
                    Geom::Point& point, double& tLeft, double& tRight);

/// Whether result point resultPoint at p lies on source edge `edge` within the snapping tolerance.
bool PointTouchesEdge(PolygonGraph* source, int edge, Geom::Point p, int resultPoint);
