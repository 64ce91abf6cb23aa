#pragma once
// Structures of the top-to-bottom sweep: the ordered set of edges crossing the sweep line (an
// AVL tree threaded by neighbour links, nodes from a fixed pool) and the min-heap of crossings
// that still lie ahead (events from a fixed pool).

#include <2geom/point.h>

#include <vector>

class PolygonGraph;
class SweepEventQueue;
struct IntersectionEvent;

/// Return codes of the tree operations.
enum AvlResult : int {
    AvlOk = 0,
    AvlMissingChild = 1,
    AvlNoReplacement = 2,
    AvlBadInsert = 3,
};

/// Answers of SweepTreeNode::Locate.
enum LocateAnswer : int {
    LocateExact = 1,      ///< goes right after the node found
    LocateLeftmost = 2,
    LocateRightmost = 3,
    LocateBetween = 4,
};

/// Tree part of a sweep node: AVL links plus the threaded left-to-right neighbour list.
struct AvlTreeNode {
    AvlTreeNode* leftNeighbour = nullptr;
    AvlTreeNode* rightNeighbour = nullptr;
    AvlTreeNode* leftChild = nullptr;
    AvlTreeNode* rightChild = nullptr;
    AvlTreeNode* parent = nullptr;
    int balance = 0;  ///< height(left) - height(right)

    /// Follows leftChild (side 0) or rightChild (side 1) as far as it goes.
    AvlTreeNode* OutermostChild(int side);
    int Attach(AvlTreeNode*& root, int type, AvlTreeNode* left, AvlTreeNode* right);
    int Detach(AvlTreeNode*& root, AvlTreeNode*& startNode, int& shrunkSide);
    int RebalanceAfterInsert(AvlTreeNode*& root);
    int RebalanceAfterRemove(int shrunkSide, AvlTreeNode*& root);
};

/// A source edge on the sweep line.
struct SweepTreeNode : AvlTreeNode {
    IntersectionEvent* leftEvent = nullptr;
    IntersectionEvent* rightEvent = nullptr;
    PolygonGraph* graph = nullptr;
    int edge = -1;

    SweepTreeNode* Left() const { return static_cast<SweepTreeNode*>(leftNeighbour); }
    SweepTreeNode* Right() const { return static_cast<SweepTreeNode*>(rightNeighbour); }

    /// Removes both events of the node from q.
    void DropEvents(SweepEventQueue& q);
    /// Where a new edge whose upper end is p belongs, searching from this node (the root).
    int Locate(Geom::Point p, SweepTreeNode* newNode, SweepTreeNode*& left, SweepTreeNode*& right);
    int InsertByPosition(class SweepTreeList& list, SweepEventQueue& q, PolygonGraph* result, int point);
    int InsertNextTo(class SweepTreeList& list, SweepEventQueue& q, SweepTreeNode* anchor, int fromPoint);
    int RemoveFromTree(class SweepTreeList& list, SweepEventQueue& q);
    /// Exchanges graph and edge with the right neighbour (at a crossing).
    void ExchangeWithRight();
    /// Makes the node stand for another edge; clears its event pointers.
    void Retarget(PolygonGraph* g, int e);
};

/// Pool of sweep nodes and the root of their tree.
class SweepTreeList {
public:
    explicit SweepTreeList(int capacity);
    virtual ~SweepTreeList();
    SweepTreeList(const SweepTreeList&) = delete;
    SweepTreeList& operator=(const SweepTreeList&) = delete;

    /// Takes the next free node for (graph, edge); null when the pool is full.
    SweepTreeNode* push(PolygonGraph* graph, int edge);

    int count = 0;
    int capacity = 0;
    SweepTreeNode* nodes = nullptr;  ///< storage.data()
    AvlTreeNode* root = nullptr;

private:
    std::vector<SweepTreeNode> storage;
};

/// A queued crossing of two neighbouring edges.
struct IntersectionEvent {
    SweepTreeNode* leftNode = nullptr;
    SweepTreeNode* rightNode = nullptr;
    double x = 0, y = 0;
    double tLeft = 0, tRight = 0;
    int heapIndex = -1;

    /// Unhooks the event from its nodes and lowers their pending counters.
    void Detach();
};

/// Min-heap of crossings ordered by (y, x).
class SweepEventQueue {
public:
    explicit SweepEventQueue(int capacity);
    virtual ~SweepEventQueue();
    SweepEventQueue(const SweepEventQueue&) = delete;
    SweepEventQueue& operator=(const SweepEventQueue&) = delete;

    /// Queues a crossing; null when the queue is full.
    IntersectionEvent* Add(SweepTreeNode* left, SweepTreeNode* right, Geom::Point p, double tLeft, double tRight);
    void Remove(IntersectionEvent* e);
    /// The first event, null when empty.
    IntersectionEvent* Top() { return count > 0 ? &events[heap[0]] : nullptr; }

    int count = 0;
    int capacity = 0;
    std::vector<int> heap;
    std::vector<IntersectionEvent> events;

private:
    bool Before(int slotA, int slotB) const;
    void SwapHeap(int i, int j);
    bool SiftUp(int i);
    void SiftDown(int i);
};
