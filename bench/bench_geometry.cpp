// Fill resolution and boolean operations on n-gon pairs, beside Clipper on the same inputs
// (coordinates scaled to the same 1/512 grid) when it is installed.
#include "geometry/PolygonGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#ifdef QUILLORA_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

using Polygon = std::vector<std::pair<double, double>>;

// An n-gon around (cx, cy) with its radius jittered by a hundredth of a percent.
Polygon NGon(int n, double cx, double cy, double r, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(0.9999, 1.0);
    Polygon p;
    for (int i = 0; i < n; i++) {
        double a = 2 * M_PI * i / n;
        double rr = r * jitter(rng);
        p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return p;
}

void AddPolygon(PolygonGraph& g, const Polygon& p)
{
    int base = g.PointCount();
    for (auto [x, y] : p)
        g.AddPoint(x, y);
    int n = static_cast<int>(p.size());
    for (int i = 0; i < n; i++)
        g.AddEdge(base + i, base + (i + 1) % n);
}

void BM_ResolveFill(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    Polygon p = NGon(n, 0, 0, 100, 1);
    for (auto _ : state) {
        state.PauseTiming();
        PolygonGraph src, res;
        AddPolygon(src, p);
        state.ResumeTiming();
        benchmark::DoNotOptimize(res.ResolveFill(&src, FillNonZero, false));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ResolveFill)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);

void BM_Boolean(benchmark::State& state, int op)
{
    int n = static_cast<int>(state.range(0));
    PolygonGraph srcA, srcB, a, b;
    AddPolygon(srcA, NGon(n, 0, 0, 100, 1));
    AddPolygon(srcB, NGon(n, 30, 20, 100, 2));
    a.ResolveFill(&srcA, FillNonZero, false);
    b.ResolveFill(&srcB, FillNonZero, false);
    for (auto _ : state) {
        PolygonGraph res;
        benchmark::DoNotOptimize(res.Boolean(&a, &b, op, -1));
    }
    state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_Boolean, Union, BoolUnion)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_Boolean, Intersection, BoolIntersection)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);

#ifdef QUILLORA_HAVE_CLIPPER
ClipperLib::Path ToClipper(const Polygon& p)
{
    ClipperLib::Path path;
    for (auto [x, y] : p)
        path.push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(std::llround(x * 512)),
                                            static_cast<ClipperLib::cInt>(std::llround(y * 512))));
    return path;
}

void BM_ClipperResolveFill(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    ClipperLib::Path p = ToClipper(NGon(n, 0, 0, 100, 1));
    for (auto _ : state) {
        ClipperLib::Paths out;
        ClipperLib::SimplifyPolygon(p, out, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ClipperResolveFill)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);

void BM_ClipperBoolean(benchmark::State& state, ClipperLib::ClipType type)
{
    int n = static_cast<int>(state.range(0));
    ClipperLib::Path a = ToClipper(NGon(n, 0, 0, 100, 1));
    ClipperLib::Path b = ToClipper(NGon(n, 30, 20, 100, 2));
    for (auto _ : state) {
        ClipperLib::Clipper c;
        c.AddPath(a, ClipperLib::ptSubject, true);
        c.AddPath(b, ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(BM_ClipperBoolean, Union, ClipperLib::ctUnion)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_ClipperBoolean, Intersection, ClipperLib::ctIntersection)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);
#endif

} // namespace
