#include "GraphTestHelpers.h"

#include "geometry/GraphWorkspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <tuple>
#include <vector>

using namespace graph_test;

namespace {

// Runs f on a new thread, whose store of spare buffers starts empty.
template <class F>
void OnFreshThread(F f)
{
    std::thread t(f);
    t.join();
}

TEST(GraphWorkspace, SpareBufferServesALargerRequestAndKeepsRecords)
{
    OnFreshThread([] {
        std::vector<int> big(10000, 7);
        const int* buffer = big.data();
        graph_workspace::Release(big);
        EXPECT_EQ(big.capacity(), 0u);

        std::vector<int> v{1, 2, 3};
        graph_workspace::Reserve(v, 5000);
        EXPECT_EQ(v.data(), buffer);
        EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));

        // A scratch array is zero-filled even over a used buffer.
        graph_workspace::Release(v);
        graph_workspace::Scratch<int> scratch(6000);
        EXPECT_EQ(scratch.records.data(), buffer);
        EXPECT_EQ(std::count(scratch.records.begin(), scratch.records.end(), 0), 6000);
    });
}

// An n-gon with a jittered radius: many vertices, a few self-crossings.
Ring JaggedGon(int n, double cx, double cy, double r)
{
    Ring ring;
    for (int i = 0; i < n; i++) {
        double a = 2 * M_PI * i / n;
        double rr = r * (1 + 0.02 * std::sin(37.0 * i));
        ring.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return ring;
}

using Snapshot = std::vector<std::tuple<double, double, double, double>>;

// Every edge of the result of resolving both rings and intersecting them, as end positions.
Snapshot IntersectGons(int n, double shift)
{
    PolygonGraph srcA, srcB, a, b, res;
    AddRing(srcA, JaggedGon(n, 0, 0, 100));
    AddRing(srcB, JaggedGon(n, shift, shift / 2, 100));
    EXPECT_EQ(a.ResolveFill(&srcA, FillNonZero), GeometryOk);
    EXPECT_EQ(b.ResolveFill(&srcB, FillNonZero), GeometryOk);
    EXPECT_EQ(res.Boolean(&a, &b, BoolIntersection), GeometryOk);
    Snapshot s;
    for (int e = 0; e < res.EdgeCount(); e++) {
        const GraphPoint& p = res.Point(res.Edge(e).start);
        const GraphPoint& q = res.Point(res.Edge(e).end);
        s.emplace_back(p.x, p.y, q.x, q.y);
    }
    return s;
}

TEST(GraphWorkspace, ReusedBuffersLeaveResultsUnchanged)
{
    Snapshot fresh;
    OnFreshThread([&] { fresh = IntersectGons(3000, 30); });
    ASSERT_GT(fresh.size(), 100u);
    OnFreshThread([&] {
        // Larger and different operations first leave their stale records in the spare buffers.
        for (int n : {8000, 5000})
            EXPECT_FALSE(IntersectGons(n, 17).empty());
        EXPECT_EQ(IntersectGons(3000, 30), fresh);
        EXPECT_EQ(IntersectGons(3000, 30), fresh);
    });
}

} // namespace
