/*
 * Tests the sweep-line status tree and the intersection event queue. Nodes come from the fixed
 * pool in SweepTreeList and are linked both as an AVL tree and as a chain of left and right
 * neighbours. Events sit in the heap of SweepEventQueue and are tied to the pair of nodes they
 * join. The random tests keep the expected state in plain vectors and check every invariant after
 * each step through CheckTree and CheckQueue, stopping at the first fatal failure. Each graph is
 * built by MakeEdges before any node or event refers to its edges.
 */
#include "geometry/PolygonGraph.h"
#include "geometry/SweepLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A graph of n separate vertical edges (edge i from point 2i to 2i + 1, at x = i) with the
// sweep data the structures use.
void MakeEdges(PolygonGraph& g, int n)
{
    // Relies on AddPoint numbering points in the order they are added, so edge i joins points 2i
    // and 2i + 1; for n = 3 the edges are 0-1, 2-3 and 4-5.
    for (int i = 0; i < n; i++) {
        g.AddPoint(i, 0);
        g.AddPoint(i, 10);
        g.AddEdge(2 * i, 2 * i + 1);
    }
    // The data switches and both Prepare calls run once all points and edges exist, as in the
    // other geometry tests, so every edge has its sweep and geometry records.
    g.SetPointData(true);
    g.SetEdgeGeometry(true);
    g.SetEdgeSweepData(true);
    g.PrepareGridPositions();
    g.PrepareEdgeGeometry();
}

int Height(const AvlTreeNode* n)
{
    // Recomputes heights from scratch so the stored balance factors can be checked independently:
    // null is 0 and a leaf is 1, so a node with only a left leaf has height 2.
    return n ? 1 + std::max(Height(n->leftChild), Height(n->rightChild)) : 0;
}

// Checks parent links, balance factors and in-order = neighbour order = expected edges.
void CheckTree(const SweepTreeList& list, const PolygonGraph& g, const std::vector<int>& expected)
{
    // An iterative in-order walk with an explicit stack, which yields the edges left to right and
    // visits every node once.
    std::vector<int> inOrder;
    std::vector<const AvlTreeNode*> stack;
    const AvlTreeNode* n = list.root;
    if (n) {
        // Only the root may have no parent.
        ASSERT_EQ(n->parent, nullptr);
    }
    while (n || !stack.empty()) {
        while (n) {
            stack.push_back(n);
            n = n->leftChild;
        }
        n = stack.back();
        stack.pop_back();
        // Each child must point back to the node it hangs from.
        for (const AvlTreeNode* c : {n->leftChild, n->rightChild}) {
            if (c) {
                ASSERT_EQ(c->parent, n);
            }
        }
        // Balance is left height minus right height; a node with only a left leaf must store 1,
        // and anything beyond ±1 means a rotation was missed.
        int b = Height(n->leftChild) - Height(n->rightChild);
        ASSERT_EQ(n->balance, b);
        ASSERT_LE(std::abs(b), 1);
        // Every tree node must be a SweepTreeNode inside the used part of the pool, [0, count),
        // and the edge's sweep record must point back to that very node.
        const SweepTreeNode* s = static_cast<const SweepTreeNode*>(n);
        ASSERT_GE(s - list.nodes, 0);
        ASSERT_LT(s - list.nodes, list.count);
        ASSERT_EQ(g.edgeSweep[s->edge].node, s);
        inOrder.push_back(s->edge);
        n = n->rightChild;
    }
    ASSERT_EQ(inOrder, expected);
    // The count check catches nodes that sit in the pool but are missing from the tree.
    ASSERT_EQ(static_cast<int>(expected.size()), list.count);
    // Neighbour links, both ways.
    std::vector<int> threaded;
    // OutermostChild(0) gives the leftmost node; the const_cast is needed only because that method
    // is not const.
    const AvlTreeNode* first = list.root ? const_cast<AvlTreeNode*>(list.root)->OutermostChild(0) : nullptr;
    const AvlTreeNode* prev = nullptr;
    // Following rightNeighbour from the leftmost node must give the in-order sequence, with each
    // leftNeighbour equal to the node visited before it.
    for (const AvlTreeNode* t = first; t; t = t->rightNeighbour) {
        ASSERT_EQ(t->leftNeighbour, prev);
        threaded.push_back(static_cast<const SweepTreeNode*>(t)->edge);
        prev = t;
    }
    ASSERT_EQ(threaded, expected);
}

TEST(SweepTree, RandomInsertRemoveKeepsInvariants)
{
    const int n = 200;
    PolygonGraph g;
    MakeEdges(g, n);
    SweepTreeList list(n);
    SweepEventQueue queue(n);
    // A fixed seed makes any failing step reproducible.
    std::mt19937 rng(42);
    std::vector<int> order;  // edges on the line, left to right
    std::vector<int> free;
    for (int i = 0; i < n; i++)
        free.push_back(i);
    for (int step = 0; step < 3000; step++) {
        // Inserts about 55% of the time, always when the line is empty and never when every edge
        // is already on it.
        bool insert = !free.empty() && (order.empty() || rng() % 100 < 55);
        if (insert) {
            int k = rng() % free.size();
            int e = free[k];
            free.erase(free.begin() + k);
            SweepTreeNode* node = list.push(&g, e);
            ASSERT_NE(node, nullptr);
            g.edgeSweep[e].node = node;
            // A random slot from 0 to size. The nodes on either side of it in the expected order
            // become the neighbours that Attach is given.
            int pos = order.empty() ? 0 : static_cast<int>(rng() % (order.size() + 1));
            SweepTreeNode* left = pos > 0 ? g.edgeSweep[order[pos - 1]].node : nullptr;
            SweepTreeNode* right = pos < static_cast<int>(order.size()) ? g.edgeSweep[order[pos]].node : nullptr;
            // With order {4, 9} and pos 2, left is edge 9's node and right is null, so the type is
            // LocateRightmost. An empty line uses type 0 with no neighbours.
            int type = order.empty() ? 0 : (!left ? LocateLeftmost : (!right ? LocateRightmost : LocateBetween));
            if (left && right && rng() % 2)
                type = LocateExact;  // exact answer: goes right after left
            ASSERT_EQ(node->Attach(list.root, type, left, right), AvlOk);
            order.insert(order.begin() + pos, e);
        } else {
            int k = rng() % order.size();
            int e = order[k];
            SweepTreeNode* node = g.edgeSweep[e].node;
            // The pointer is cleared first because removal can move the pool's last node into the
            // freed slot and update that node's edge, as RemovingMovesLastNodeIntoFreedSlot shows.
            g.edgeSweep[e].node = nullptr;
            ASSERT_EQ(node->RemoveFromTree(list, queue), AvlOk);
            order.erase(order.begin() + k);
            free.push_back(e);
        }
        CheckTree(list, g, order);
        // ASSERT inside CheckTree only leaves the helper, so the test checks for a fatal failure
        // itself, reports the step and stops.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "step " << step;
            return;
        }
    }
}

TEST(SweepTree, FullPoolAnswersNull)
{
    PolygonGraph g;
    MakeEdges(g, 2);
    SweepTreeList list(2);
    EXPECT_NE(list.push(&g, 0), nullptr);
    EXPECT_NE(list.push(&g, 1), nullptr);
    // With a pool of 2, a third push gives null even for an edge already pushed.
    EXPECT_EQ(list.push(&g, 1), nullptr);
}

TEST(SweepTree, InsertIntoEmptyLineMakesRoot)
{
    PolygonGraph g;
    MakeEdges(g, 1);
    PolygonGraph result;
    result.AddPoint(0, 0);
    SweepTreeList list(1);
    SweepEventQueue queue(1);
    SweepTreeNode* node = list.push(&g, 0);
    // InsertByPosition on an empty line makes the node the root with no neighbours; the result
    // graph only needs point 0 to exist.
    EXPECT_EQ(node->InsertByPosition(list, queue, &result, 0), AvlOk);
    EXPECT_EQ(list.root, node);
    EXPECT_EQ(node->leftNeighbour, nullptr);
    EXPECT_EQ(node->rightNeighbour, nullptr);
}

TEST(SweepTree, LocateTieBreakOnTheEdgeLine)
{
    // Existing vertical edge at x = 0 from (0, 0) to (0, 10); new edges start at (0, 5).
    PolygonGraph g;
    g.AddPoint(0, 0);
    g.AddPoint(0, 10);
    g.AddPoint(0, 5);
    g.AddPoint(-3, 9);  // down-left
    g.AddPoint(3, 9);   // down-right
    g.AddEdge(0, 1);
    int downLeft = g.AddEdge(2, 3);
    int downRight = g.AddEdge(2, 4);
    g.SetPointData(true);
    g.SetEdgeGeometry(true);
    g.SetEdgeSweepData(true);
    g.PrepareGridPositions();
    g.PrepareEdgeGeometry();
    SweepTreeList list(3);
    SweepTreeNode* base = list.push(&g, 0);
    // Type 0 with no neighbours attaches base as the root of the empty tree.
    base->Attach(list.root, 0, nullptr, nullptr);
    SweepTreeNode* left = nullptr;
    SweepTreeNode* right = nullptr;
    // b = (0, 10); n = (-3, 4): bx*ny - by*nx = 30 >= 0: goes right of the edge.
    SweepTreeNode probe;
    probe.graph = &g;
    probe.edge = downLeft;
    // Locate also fills the left or right out-parameter with the node the new edge would sit next
    // to.
    EXPECT_EQ(base->Locate(Geom::Point(0, 5), &probe, left, right), LocateRightmost);
    EXPECT_EQ(left, base);
    probe.edge = downRight;  // -30 < 0: goes left
    EXPECT_EQ(base->Locate(Geom::Point(0, 5), &probe, left, right), LocateLeftmost);
    EXPECT_EQ(right, base);
    // Off the line: plain side test.
    EXPECT_EQ(base->Locate(Geom::Point(1, 5), &probe, left, right), LocateRightmost);
    EXPECT_EQ(base->Locate(Geom::Point(-1, 5), &probe, left, right), LocateLeftmost);
}

// Checks heap order, heap indices, node links and pending counters.
void CheckQueue(const SweepEventQueue& q, const PolygonGraph& g, int nodes, const SweepTreeList& list)
{
    // heap holds event indices. Each event's heapIndex must equal its slot, and no event may come
    // before its parent at (i - 1) / 2 by y, then x.
    for (int i = 0; i < q.count; i++) {
        const IntersectionEvent& e = q.events[q.heap[i]];
        ASSERT_EQ(e.heapIndex, i);
        if (i > 0) {
            const IntersectionEvent& p = q.events[q.heap[(i - 1) / 2]];
            ASSERT_FALSE(e.y < p.y || (e.y == p.y && e.x < p.x)) << "heap order at " << i;
        }
        // Each queued event must be the right event of its left node and the left event of its
        // right node.
        ASSERT_EQ(e.leftNode->rightEvent, &e);
        ASSERT_EQ(e.rightNode->leftEvent, &e);
    }
    // Recounts pending: each event adds one at the higher-numbered end point of each of its two
    // edges, so an event between edges 3 and 4 adds one to points 7 and 9.
    std::vector<int> pending(g.PointCount(), 0);
    for (int i = 0; i < q.count; i++)
        for (const SweepTreeNode* n : {q.events[i].leftNode, q.events[i].rightNode})
            pending[std::max(g.Edge(n->edge).start, g.Edge(n->edge).end)]++;
    for (int p = 0; p < g.PointCount(); p++)
        ASSERT_EQ(g.pointData[p].pending, pending[p]) << "point " << p;
    // Checks the links from the other side: every node's events must point back to it.
    for (int i = 0; i < nodes; i++) {
        const SweepTreeNode& n = list.nodes[i];
        if (n.leftEvent) {
            ASSERT_EQ(n.leftEvent->rightNode, &n);
        }
        if (n.rightEvent) {
            ASSERT_EQ(n.rightEvent->leftNode, &n);
        }
    }
}

TEST(SweepEventQueue, RandomAddRemoveKeepsInvariants)
{
    const int n = 64;
    PolygonGraph g;
    MakeEdges(g, n);
    SweepTreeList list(n);
    for (int i = 0; i < n; i++)
        g.edgeSweep[i].node = list.push(&g, i);
    SweepEventQueue q(n);
    std::mt19937 rng(7);
    for (int step = 0; step < 4000; step++) {
        int action = rng() % 10;
        if (action < 5) {
            // i stays below n - 1 so that node i + 1 exists; events always join pool neighbours.
            int i = rng() % (n - 1);
            // Coarse coordinates give many equal y values and equal positions.
            Geom::Point p(rng() % 4, rng() % 8);
            ASSERT_NE(q.Add(list.nodes + i, list.nodes + i + 1, p, 0.5, 0.5), nullptr);
        } else if (q.count > 0) {
            int which = rng() % 3;
            // Removes the top, the last heap slot or a random one, so both the upward and the
            // downward repair paths are exercised.
            int pos = which == 0 ? 0 : (which == 1 ? q.count - 1 : static_cast<int>(rng() % q.count));
            q.Remove(&q.events[q.heap[pos]]);
        }
        CheckQueue(q, g, n, list);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "step " << step;
            return;
        }
    }
    // Taking events off the top gives them by increasing y, then x.
    double lastY = -1, lastX = -1;
    // Draining through Top must give y ascending, then x, and must leave every pending counter at
    // zero.
    while (IntersectionEvent* e = q.Top()) {
        EXPECT_TRUE(e->y > lastY || (e->y == lastY && e->x >= lastX));
        lastY = e->y;
        lastX = e->x;
        q.Remove(e);
    }
    for (int p = 0; p < g.PointCount(); p++)
        EXPECT_EQ(g.pointData[p].pending, 0);
}

TEST(SweepEventQueue, FullQueueAnswersNull)
{
    PolygonGraph g;
    MakeEdges(g, 4);
    SweepTreeList list(4);
    for (int i = 0; i < 4; i++)
        list.push(&g, i);
    // A queue with room for one event gives null on the second Add and keeps its count at 1.
    SweepEventQueue q(1);
    EXPECT_NE(q.Add(list.nodes, list.nodes + 1, Geom::Point(0, 1), 0, 0), nullptr);
    EXPECT_EQ(q.Add(list.nodes + 2, list.nodes + 3, Geom::Point(0, 1), 0, 0), nullptr);
    EXPECT_EQ(q.count, 1);
}

TEST(SweepTree, RemovingMovesLastNodeIntoFreedSlot)
{
    PolygonGraph g;
    MakeEdges(g, 3);
    SweepTreeList list(3);
    SweepEventQueue queue(3);
    SweepTreeNode* nodes[3];
    for (int i = 0; i < 3; i++) {
        nodes[i] = list.push(&g, i);
        g.edgeSweep[i].node = nodes[i];
    }
    nodes[0]->Attach(list.root, 0, nullptr, nullptr);
    nodes[1]->Attach(list.root, LocateRightmost, nodes[0], nullptr);
    nodes[2]->Attach(list.root, LocateRightmost, nodes[1], nullptr);
    // Events between 0-1 and 1-2 move with the nodes.
    queue.Add(nodes[0], nodes[1], Geom::Point(0, 5), 0, 0);
    queue.Add(nodes[1], nodes[2], Geom::Point(0, 6), 0, 0);
    g.edgeSweep[0].node = nullptr;
    // Removing slot 0 moves the last node, edge 2, into slot 0. The expectations below check that
    // its neighbour and event links and its edge's pointer follow it.
    nodes[0]->RemoveFromTree(list, queue);
    EXPECT_EQ(list.count, 2);
    // Edge 2's node now lives in slot 0, with its links.
    EXPECT_EQ(g.edgeSweep[2].node, &list.nodes[0]);
    EXPECT_EQ(list.nodes[0].edge, 2);
    EXPECT_EQ(list.nodes[0].leftNeighbour, &list.nodes[1]);
    EXPECT_EQ(list.nodes[1].rightNeighbour, &list.nodes[0]);
    // The event between 0 and 1 goes with the removed node; only the 1-2 event remains.
    ASSERT_EQ(queue.count, 1);
    EXPECT_EQ(queue.events[0].rightNode, &list.nodes[0]);
    EXPECT_EQ(list.nodes[0].leftEvent, &queue.events[0]);
    CheckTree(list, g, {1, 2});
}

} // namespace
