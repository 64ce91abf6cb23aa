/*
 * Implements the two structures a top-to-bottom sweep works on: an AVL tree of SweepTreeNode edges
 * kept in left-to-right order and threaded by neighbour links, and a binary min-heap of
 * IntersectionEvent crossings between neighbouring nodes. Nodes and events live in dense pools
 * (SweepTreeList, SweepEventQueue); removing one moves the last record into the freed slot and
 * repoints every link to it, so pointers to the moved record change. Each node holds at most one
 * event per side, and each queued event raises the pending counter of both edges' higher-numbered
 * end, lowered again by Detach. Inserting a node removes the event between the two neighbours it
 * separates; tree operations report AvlResult codes.
 */
#include "geometry/SweepLine.h"

#include "geometry/GraphWorkspace.h"
#include "geometry/PolygonGraph.h"

#include <cmath>
#include <utility>

namespace {

// Replaces child `from` of from's parent (or the root) by `to`.
void ReplaceInParent(AvlTreeNode* from, AvlTreeNode* to, AvlTreeNode*& root)
{
    AvlTreeNode* p = from->parent;
    if (!p)
        root = to;
    else if (p->leftChild == from)
        p->leftChild = to;
    else
        p->rightChild = to;
    // to is null when Detach removes a node with no children.
    if (to)
        to->parent = p;
}

// Lifts x's right child y into x's place, makes x y's left child and hands y's former left subtree
// to x as its right; x must have a right child. Balance factors are left untouched: each caller
// sets them for its case.
void RotateLeft(AvlTreeNode* x, AvlTreeNode*& root)
{
    AvlTreeNode* y = x->rightChild;
    x->rightChild = y->leftChild;
    if (y->leftChild)
        y->leftChild->parent = x;
    ReplaceInParent(x, y, root);
    y->leftChild = x;
    x->parent = y;
}

// Mirror of RotateLeft: x's left child takes x's place and x becomes its right child.
void RotateRight(AvlTreeNode* x, AvlTreeNode*& root)
{
    AvlTreeNode* y = x->leftChild;
    x->leftChild = y->rightChild;
    if (y->rightChild)
        y->rightChild->parent = x;
    ReplaceInParent(x, y, root);
    y->rightChild = x;
    x->parent = y;
}

// Balances after a double rotation whose new subtree root is g, with `left` the node that went
// to g's left and `right` the one that went to g's right.
void DoubleRotationBalances(AvlTreeNode* g, AvlTreeNode* left, AvlTreeNode* right)
{
    // g's left subtree ends under `left` and its right subtree under `right`. Example: g was +1,
    // so its right subtree was the shorter one and now sits on `right`'s left side, giving `right`
    // -1 while `left` is even.
    if (g->balance > 0) {
        left->balance = 0;
        right->balance = -1;
    } else if (g->balance < 0) {
        left->balance = 1;
        right->balance = 0;
    } else {
        left->balance = 0;
        right->balance = 0;
    }
    g->balance = 0;
}

// Downward vector of an edge: from its smaller point number to its larger one.
Geom::Point DownwardRounded(PolygonGraph* g, int e)
{
    const GraphEdge& ed = g->edges[e];
    const EdgeGeometry& geo = g->edgeGeometry[e];
    // The rounded direction is flipped when start > end, so it always points toward the
    // higher-numbered end.
    return ed.start > ed.end ? Geom::Point(-geo.rdx, -geo.rdy) : Geom::Point(geo.rdx, geo.rdy);
}

Geom::Point DownwardExact(PolygonGraph* g, int e)
{
    const GraphEdge& ed = g->edges[e];
    // Same orientation as DownwardRounded, but built from the unrounded dx, dy.
    return ed.start > ed.end ? Geom::Point(-ed.dx, -ed.dy) : Geom::Point(ed.dx, ed.dy);
}

int& PendingOfLowerEnd(SweepTreeNode* n)
{
    const GraphEdge& ed = n->graph->edges[n->edge];
    // The counter of the higher-numbered end: Add raises it and IntersectionEvent::Detach lowers
    // it, once for each event the node takes part in.
    return n->graph->pointData[std::max(ed.start, ed.end)].pending;
}

// Whether the edge of node touches position f: an edge of graph g touches through point
// fromPoint, any edge (of g too: distinct points may share a grid position) when one of its
// rounded ends equals f exactly.
bool TouchesPoint(SweepTreeNode* node, PolygonGraph* g, int fromPoint, Geom::Point f)
{
    const GraphEdge& ed = node->graph->edges[node->edge];
    if (node->graph == g && (ed.start == fromPoint || ed.end == fromPoint))
        return true;
    for (int p : {ed.start, ed.end}) {
        const PointSweepData& d = node->graph->pointData[p];
        // Exact comparison of rounded coordinates, with no tolerance.
        if (d.rx == f.x() && d.ry == f.y())
            return true;
    }
    return false;
}

void RemoveEventBetween(SweepEventQueue& q, SweepTreeNode* left, SweepTreeNode* right)
{
    // When one event joins left and right, removing it through right clears left->rightEvent via
    // Detach, so it is not removed twice; any other event on either side is dropped as well.
    if (right && right->leftEvent)
        q.Remove(right->leftEvent);
    if (left && left->rightEvent)
        q.Remove(left->rightEvent);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// AVL tree

AvlTreeNode* AvlTreeNode::OutermostChild(int side)
{
    AvlTreeNode* n = this;
    for (;;) {
        AvlTreeNode* c = side == 0 ? n->leftChild : n->rightChild;
        if (!c)
            return n;
        n = c;
    }
}

int AvlTreeNode::Attach(AvlTreeNode*& root, int type, AvlTreeNode* left, AvlTreeNode* right)
{
    // Empty tree: the node becomes the root whatever type, left and right say.
    if (!root) {
        root = this;
        parent = leftChild = rightChild = nullptr;
        leftNeighbour = rightNeighbour = nullptr;
        balance = 0;
        return AvlOk;
    }
    // Threads the node into the neighbour list between l and r; either may be null at an end of
    // the line.
    auto linkBetween = [this](AvlTreeNode* l, AvlTreeNode* r) {
        leftNeighbour = l;
        rightNeighbour = r;
        if (l)
            l->rightNeighbour = this;
        if (r)
            r->leftNeighbour = this;
    };
    switch (type) {
    case LocateExact: {
        if (!left)
            return AvlBadInsert;
        // The node must follow left in order. With a right subtree, left's successor m is that
        // subtree's leftmost node, whose left slot is free; otherwise the node becomes left's
        // right child.
        if (left->rightChild) {
            AvlTreeNode* m = left->rightChild->OutermostChild(0);
            if (m->leftChild)
                return AvlBadInsert;
            m->leftChild = this;
            parent = m;
            linkBetween(m->leftNeighbour, m);
        } else {
            left->rightChild = this;
            parent = left;
            linkBetween(left, left->rightNeighbour);
        }
        break;
    }
    case LocateLeftmost:
        if (!right || right->leftChild)
            return AvlBadInsert;
        right->leftChild = this;
        parent = right;
        linkBetween(right->leftNeighbour, right);
        break;
    case LocateRightmost:
        if (!left || left->rightChild)
            return AvlBadInsert;
        left->rightChild = this;
        parent = left;
        linkBetween(left, left->rightNeighbour);
        break;
    case LocateBetween:
        if (!left || !right)
            return AvlBadInsert;
        // For two nodes adjacent in order one of these slots is always free: either right is the
        // leftmost node of left's right subtree or left has no right child.
        if (!right->leftChild) {
            right->leftChild = this;
            parent = right;
        } else if (!left->rightChild) {
            left->rightChild = this;
            parent = left;
        } else {
            return AvlBadInsert;
        }
        linkBetween(left, right);
        break;
    default:
        return AvlBadInsert;
    }
    // The new node is a leaf; walking up from it restores the AVL bounds.
    leftChild = rightChild = nullptr;
    balance = 0;
    return RebalanceAfterInsert(root);
}

int AvlTreeNode::RebalanceAfterInsert(AvlTreeNode*& root)
{
    AvlTreeNode* node = this;
    while (node->parent) {
        AvlTreeNode* p = node->parent;
        bool grewLeft = p->leftChild == node;
        // An even parent now leans toward the grown side and is itself one level taller, so the
        // walk goes on upward.
        if (p->balance == 0) {
            p->balance = grewLeft ? 1 : -1;
            node = p;
            continue;
        }
        // The parent leaned the other way: it becomes even, its height is unchanged and nothing
        // above needs work.
        if ((p->balance > 0) != grewLeft) {
            p->balance = 0;
            return AvlOk;
        }
        // The parent now leans two levels toward node: a single rotation when node leans the same
        // way, a double one through g otherwise. Either gives back the subtree's height from
        // before the insert, so the walk stops.
        if (grewLeft) {
            if (node->balance > 0) {
                RotateRight(p, root);
                p->balance = 0;
                node->balance = 0;
            } else {
                AvlTreeNode* g = node->rightChild;
                if (!g)
                    return AvlMissingChild;
                RotateLeft(node, root);
                RotateRight(p, root);
                DoubleRotationBalances(g, node, p);
            }
        } else {
            if (node->balance < 0) {
                RotateLeft(p, root);
                p->balance = 0;
                node->balance = 0;
            } else {
                AvlTreeNode* g = node->leftChild;
                if (!g)
                    return AvlMissingChild;
                RotateRight(node, root);
                RotateLeft(p, root);
                DoubleRotationBalances(g, p, node);
            }
        }
        return AvlOk;
    }
    return AvlOk;
}

int AvlTreeNode::Detach(AvlTreeNode*& root, AvlTreeNode*& startNode, int& shrunkSide)
{
    // Unthreads the node first, joining its two neighbours directly.
    if (leftNeighbour)
        leftNeighbour->rightNeighbour = rightNeighbour;
    if (rightNeighbour)
        rightNeighbour->leftNeighbour = leftNeighbour;
    leftNeighbour = rightNeighbour = nullptr;
    startNode = nullptr;
    shrunkSide = 0;
    // With two children, the in-order predecessor rep (rightmost node of the left subtree) takes
    // the node's place and balance.
    if (leftChild && rightChild) {
        AvlTreeNode* rep = leftChild->OutermostChild(1);
        if (!rep || rep->rightChild)
            return AvlNoReplacement;
        // rep is the left child itself: it keeps its own left subtree, so the height loss shows on
        // rep's left and rebalancing starts at rep with side 0.
        if (rep == leftChild) {
            rep->rightChild = rightChild;
            rightChild->parent = rep;
            ReplaceInParent(this, rep, root);
            startNode = rep;
            shrunkSide = 0;
        } else {
            // Otherwise rep is cut from its parent rp, whose right slot takes rep's left subtree;
            // rp lost height on its right, hence side 1.
            AvlTreeNode* rp = rep->parent;
            rp->rightChild = rep->leftChild;
            if (rep->leftChild)
                rep->leftChild->parent = rp;
            rep->leftChild = leftChild;
            leftChild->parent = rep;
            rep->rightChild = rightChild;
            rightChild->parent = rep;
            ReplaceInParent(this, rep, root);
            startNode = rp;
            shrunkSide = 1;
        }
        rep->balance = balance;
    } else {
        // Zero or one child: that child (or null) takes the node's place and the parent lost
        // height on the node's side; for a root, startNode stays null and no rebalancing follows.
        AvlTreeNode* child = leftChild ? leftChild : rightChild;
        AvlTreeNode* p = parent;
        if (p)
            shrunkSide = p->leftChild == this ? 0 : 1;
        ReplaceInParent(this, child, root);
        startNode = p;
    }
    // Detach does not rebalance; the caller runs RebalanceAfterRemove from startNode with
    // shrunkSide.
    leftChild = rightChild = parent = nullptr;
    balance = 0;
    return AvlOk;
}

int AvlTreeNode::RebalanceAfterRemove(int side, AvlTreeNode*& root)
{
    // side names the child of n whose subtree just lost one level (0 left, 1 right).
    AvlTreeNode* n = this;
    while (n) {
        AvlTreeNode* sub = nullptr;
        if (side == 0) {
            // An even node now leans away from the shrunk side with its height unchanged, so the
            // walk stops.
            if (n->balance == 0) {
                n->balance = -1;
                return AvlOk;
            }
            // It leaned toward the shrunk side: now even and one level shorter, so the loss
            // carries on above n.
            if (n->balance > 0) {
                n->balance = 0;
                sub = n;
            } else {
                AvlTreeNode* r = n->rightChild;
                if (!r)
                    return AvlMissingChild;
                // The node leans two levels away, so it rotates toward the shrunk side. An even
                // sibling r gives a single rotation that keeps the height, ending the walk.
                if (r->balance == 0) {
                    RotateLeft(n, root);
                    n->balance = -1;
                    r->balance = 1;
                    return AvlOk;
                }
                // r leaning away from n: single rotation, both even, subtree one level shorter,
                // walk continues above r. r leaning toward n: double rotation through g, the new
                // and shorter subtree root.
                if (r->balance < 0) {
                    RotateLeft(n, root);
                    n->balance = 0;
                    r->balance = 0;
                    sub = r;
                } else {
                    AvlTreeNode* g = r->leftChild;
                    if (!g)
                        return AvlMissingChild;
                    RotateRight(r, root);
                    RotateLeft(n, root);
                    DoubleRotationBalances(g, n, r);
                    sub = g;
                }
            }
        } else {
            if (n->balance == 0) {
                n->balance = 1;
                return AvlOk;
            }
            if (n->balance < 0) {
                n->balance = 0;
                sub = n;
            } else {
                // Mirror of the left-side case, using the left child l.
                AvlTreeNode* l = n->leftChild;
                if (!l)
                    return AvlMissingChild;
                if (l->balance == 0) {
                    RotateRight(n, root);
                    n->balance = 1;
                    l->balance = -1;
                    return AvlOk;
                }
                if (l->balance > 0) {
                    RotateRight(n, root);
                    n->balance = 0;
                    l->balance = 0;
                    sub = l;
                } else {
                    AvlTreeNode* g = l->rightChild;
                    if (!g)
                        return AvlMissingChild;
                    RotateLeft(l, root);
                    RotateRight(n, root);
                    DoubleRotationBalances(g, l, n);
                    sub = g;
                }
            }
        }
        // Continue at the parent of the rebuilt subtree's root, with side set to which child that
        // root is.
        AvlTreeNode* p = sub->parent;
        if (!p)
            return AvlOk;
        side = p->leftChild == sub ? 0 : 1;
        n = p;
    }
    return AvlOk;
}

// ---------------------------------------------------------------------------------------------
// Sweep nodes

SweepTreeList::SweepTreeList(int cap) : capacity(cap > 0 ? cap : 0)
{
    // Room for every edge at once, so that nodes never move; records are made as the line
    // first holds that many edges (usually a small part of the room).
    graph_workspace::Reserve(storage, static_cast<size_t>(capacity > 0 ? capacity : 1));
    nodes = storage.data();
}

SweepTreeList::~SweepTreeList()
{
    graph_workspace::Release(storage);
}

SweepTreeNode* SweepTreeList::push(PolygonGraph* graph, int edge)
{
    // Full pool: null, and no node is made.
    if (count >= capacity)
        return nullptr;
    // A record is appended only when every earlier one is live; records freed by RemoveFromTree
    // are reused and reset.
    if (static_cast<size_t>(count) == storage.size())
        storage.emplace_back();
    SweepTreeNode* n = &nodes[count++];
    *n = SweepTreeNode();
    n->graph = graph;
    n->edge = edge;
    return n;
}

void SweepTreeNode::DropEvents(SweepEventQueue& q)
{
    if (leftEvent)
        q.Remove(leftEvent);
    if (rightEvent)
        q.Remove(rightEvent);
    leftEvent = rightEvent = nullptr;
}

int SweepTreeNode::Locate(Geom::Point p, SweepTreeNode* newNode, SweepTreeNode*& left, SweepTreeNode*& right)
{
    SweepTreeNode* node = this;
    for (;;) {
        const GraphEdge& ed = node->graph->edges[node->edge];
        // o is the edge's start; any point of the edge line serves for the side test.
        const PointSweepData& o = node->graph->pointData[ed.start];
        Geom::Point b = DownwardRounded(node->graph, node->edge);
        // s is the cross product of (p - o) with the edge direction; negative sends the search
        // left. Example: o = (0, 0), b = (0, 1), p = (2, 5) gives s = 2·1 - 5·0 = 2, so the search
        // goes right.
        double s = (p.x() - o.rx) * b.y() - (p.y() - o.ry) * b.x();
        // p lies on the node's line within 1e-6, so the directions decide instead: first their
        // cross product, then, if they are parallel, their dot product.
        if (std::fabs(s) < 1e-6) {
            Geom::Point n = DownwardRounded(newNode->graph, newNode->edge);
            s = b.x() * n.y() - b.y() * n.x();
            if (s == 0)
                s = b.x() * n.x() + b.y() * n.y();
            // Still zero, no order can be told; the new node goes right after this one.
            if (s == 0) {
                left = node;
                right = node->Right();
                return LocateExact;
            }
        }
        if (s < 0) {
            if (node->leftChild) {
                node = static_cast<SweepTreeNode*>(node->leftChild);
                continue;
            }
            // No left child on the way down means the new node falls just before node; its
            // predecessor comes from the thread.
            right = node;
            left = node->Left();
            return left ? LocateBetween : LocateLeftmost;
        }
        if (node->rightChild) {
            node = static_cast<SweepTreeNode*>(node->rightChild);
            continue;
        }
        left = node;
        right = node->Right();
        return right ? LocateBetween : LocateRightmost;
    }
}

int SweepTreeNode::InsertByPosition(SweepTreeList& list, SweepEventQueue& q, PolygonGraph* result, int point)
{
    if (!list.root)
        return Attach(list.root, 0, nullptr, nullptr);
    const GraphPoint& pt = result->points[point];
    SweepTreeNode* left = nullptr;
    SweepTreeNode* right = nullptr;
    int type = static_cast<SweepTreeNode*>(list.root)->Locate(Geom::Point(pt.x, pt.y), this, left, right);
    // left and right stop being neighbours once the node sits between them, so their event goes;
    // Leftmost and Rightmost have a single neighbour.
    if (type == LocateExact || type == LocateBetween)
        RemoveEventBetween(q, left, right);
    return Attach(list.root, type, left, right);
}

int SweepTreeNode::InsertNextTo(SweepTreeList& list, SweepEventQueue& q, SweepTreeNode* anchor, int fromPoint)
{
    // With a non-empty tree but no anchor, Attach gets type 0 and returns AvlBadInsert.
    if (!list.root || !anchor)
        return Attach(list.root, 0, nullptr, nullptr);
    // Orders by exact directions rather than a position search, for an edge leaving the same point
    // as anchor.
    Geom::Point n = DownwardExact(graph, edge);
    const PointSweepData& fd = graph->pointData[fromPoint];
    Geom::Point f(fd.rx, fd.ry);
    // side(other) is the cross product of other's direction with the new edge's; its sign picks
    // the direction of the walk below.
    auto side = [&](SweepTreeNode* other) {
        Geom::Point b = DownwardExact(other->graph, other->edge);
        return b.x() * n.y() - b.y() * n.x();
    };
    double a = side(anchor);
    // The default place is right after the anchor, kept when a is zero.
    SweepTreeNode* left = anchor;
    SweepTreeNode* right = anchor->Right();
    // Positive: step left past each node that touches the point and has positive side, so the new
    // node ends before all of them. Negative: step right past touching nodes with side ≤ 0. Each
    // walk stops at the first node failing either test.
    if (a > 0) {
        while (left && TouchesPoint(left, graph, fromPoint, f) && side(left) > 0) {
            right = left;
            left = left->Left();
        }
    } else if (a < 0) {
        while (right && TouchesPoint(right, graph, fromPoint, f) && side(right) <= 0) {
            left = right;
            right = right->Right();
        }
    }
    // At least one of left and right is always a node, so one of these three answers fits.
    int type = !right ? LocateRightmost : (!left ? LocateLeftmost : LocateBetween);
    if (type == LocateBetween)
        RemoveEventBetween(q, left, right);
    return Attach(list.root, type, left, right);
}

int SweepTreeNode::RemoveFromTree(SweepTreeList& list, SweepEventQueue& q)
{
    // Events are removed first so that no queued event still points at this node.
    DropEvents(q);
    AvlTreeNode* start = nullptr;
    int shrunk = 0;
    int code = Detach(list.root, start, shrunk);
    // Rebalancing runs only when Detach succeeded and left a node to start from.
    if (code == AvlOk && start)
        start->RebalanceAfterRemove(shrunk, list.root);
    leftEvent = rightEvent = nullptr;
    leftNeighbour = rightNeighbour = nullptr;

    // Last node: the pool and the tree become empty.
    if (list.count <= 1) {
        list.count = 0;
        list.root = nullptr;
        return code;
    }
    // The last pool record moves into this slot so live nodes stay in nodes[0..count). Example:
    // count 5, removing nodes[1] copies nodes[4] there and repoints its neighbours, parent,
    // children, events and edgeSweep entry.
    SweepTreeNode* last = &list.nodes[list.count - 1];
    // A root has no parent to repoint, so it is redirected here, before the copy.
    if (list.root == last)
        list.root = this;
    list.count--;
    if (last != this) {
        *this = *last;
        if (leftNeighbour)
            leftNeighbour->rightNeighbour = this;
        if (rightNeighbour)
            rightNeighbour->leftNeighbour = this;
        if (parent) {
            if (parent->leftChild == last)
                parent->leftChild = this;
            else if (parent->rightChild == last)
                parent->rightChild = this;
        }
        if (leftChild)
            leftChild->parent = this;
        if (rightChild)
            rightChild->parent = this;
        if (leftEvent)
            leftEvent->rightNode = this;
        if (rightEvent)
            rightEvent->leftNode = this;
        // The edgeSweep back-pointer exists only when the graph keeps per-edge sweep data.
        if (graph && edge >= 0 && graph->hasEdgeSweepData)
            graph->edgeSweep[edge].node = this;
    }
    return code;
}

void SweepTreeNode::ExchangeWithRight()
{
    SweepTreeNode* r = Right();
    if (!r)
        return;
    // Only the edge identities swap; tree position, neighbour links and events stay with the
    // nodes, and each graph's edgeSweep entry is repointed to the node now holding its edge.
    std::swap(graph, r->graph);
    std::swap(edge, r->edge);
    graph->edgeSweep[edge].node = this;
    r->graph->edgeSweep[r->edge].node = r;
}

void SweepTreeNode::Retarget(PolygonGraph* g, int e)
{
    graph = g;
    edge = e;
    leftEvent = rightEvent = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Event queue

void IntersectionEvent::Detach()
{
    // Each side lowers the pending counter Add raised for that node and clears that node's pointer
    // to this event.
    if (leftNode) {
        PendingOfLowerEnd(leftNode)--;
        leftNode->rightEvent = nullptr;
        leftNode = nullptr;
    }
    if (rightNode) {
        PendingOfLowerEnd(rightNode)--;
        rightNode->leftEvent = nullptr;
        rightNode = nullptr;
    }
}

SweepEventQueue::SweepEventQueue(int cap) : capacity(cap > 0 ? cap : 0)
{
    // As the sweep nodes: events never move, records are made as the queue first grows.
    graph_workspace::Reserve(heap, static_cast<size_t>(capacity));
    graph_workspace::Reserve(events, static_cast<size_t>(capacity));
}

SweepEventQueue::~SweepEventQueue()
{
    graph_workspace::Release(heap);
    graph_workspace::Release(events);
}

// Smaller y first; equal y falls back to smaller x. Example: (x 3, y 1) comes before (x 0, y 2).
bool SweepEventQueue::Before(int slotA, int slotB) const
{
    const IntersectionEvent& a = events[slotA];
    const IntersectionEvent& b = events[slotB];
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// heap holds event slots; each event's heapIndex is kept equal to its position in heap.
void SweepEventQueue::SwapHeap(int i, int j)
{
    std::swap(heap[i], heap[j]);
    events[heap[i]].heapIndex = i;
    events[heap[j]].heapIndex = j;
}

// Reports whether the entry moved, so Remove knows whether to sift down instead.
bool SweepEventQueue::SiftUp(int i)
{
    bool moved = false;
    while (i > 0) {
        int p = (i - 1) / 2;
        if (!Before(heap[i], heap[p]))
            break;
        SwapHeap(i, p);
        i = p;
        moved = true;
    }
    return moved;
}

void SweepEventQueue::SiftDown(int i)
{
    for (;;) {
        int c1 = 2 * i + 1, c2 = 2 * i + 2;
        if (c1 >= count)
            return;
        if (c2 < count) {
            // Swap with the earlier child; when neither child is before the other, c2 is taken.
            if (Before(heap[c1], heap[i])) {
                int to = Before(heap[c1], heap[c2]) ? c1 : c2;
                SwapHeap(i, to);
                i = to;
            } else if (Before(heap[c2], heap[i])) {
                SwapHeap(i, c2);
                i = c2;
            } else {
                return;
            }
        } else {
            // A lone child is the last entry and has no children, so at most one swap ends the
            // sift.
            if (Before(heap[c1], heap[i]))
                SwapHeap(i, c1);
            return;
        }
    }
}

IntersectionEvent* SweepEventQueue::Add(SweepTreeNode* left, SweepTreeNode* right, Geom::Point p,
                                        double tLeft, double tRight)
{
    // Full queue or a missing node: nothing is queued.
    if (count >= capacity || !left || !right)
        return nullptr;
    // A node takes part in at most one event on each side.
    if (left->rightEvent)
        Remove(left->rightEvent);
    if (right->leftEvent)
        Remove(right->leftEvent);
    if (count >= capacity)
        return nullptr;
    // Events stay packed in events[0..count); a record is appended only when every existing one is
    // live.
    if (static_cast<size_t>(count) == events.size()) {
        events.emplace_back();
        heap.push_back(0);
    }
    int slot = count;
    IntersectionEvent& e = events[slot];
    e.leftNode = left;
    e.rightNode = right;
    e.x = p.x();
    e.y = p.y();
    e.tLeft = tLeft;
    e.tRight = tRight;
    // The new event takes the last slot and heap position, then moves up into heap order.
    e.heapIndex = count;
    left->rightEvent = &e;
    right->leftEvent = &e;
    PendingOfLowerEnd(left)++;
    PendingOfLowerEnd(right)++;
    heap[count] = slot;
    count++;
    SiftUp(count - 1);
    return &e;
}

void SweepEventQueue::Remove(IntersectionEvent* e)
{
    if (!e)
        return;
    // Only one event: detaching it empties the queue and no heap fix is needed.
    if (count <= 1) {
        e->Detach();
        count = 0;
        return;
    }
    // Position and slot are read before the record can be overwritten by the move below.
    int pos = e->heapIndex;
    int slot = static_cast<int>(e - events.data());
    e->Detach();
    count--;
    // The last record fills the freed slot; its nodes and its heap entry are repointed to the new
    // slot.
    if (slot != count) {
        IntersectionEvent& moved = events[slot];
        moved = events[count];
        if (moved.leftNode)
            moved.leftNode->rightEvent = &moved;
        if (moved.rightNode)
            moved.rightNode->leftEvent = &moved;
        heap[moved.heapIndex] = slot;
    }
    // The removed entry held the last heap position: nothing to refill.
    if (pos == count)
        return;
    // The last heap entry fills the hole, already repointed if its record was the one moved, then
    // goes up or, failing that, down. Example: count 3 to 2 removing position 0: heap[2] moves to
    // 0 and sifts down.
    heap[pos] = heap[count];
    events[heap[pos]].heapIndex = pos;
    if (SiftUp(pos))
        return;
    SiftDown(pos);
}
