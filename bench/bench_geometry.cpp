// Fill resolution and boolean operations on n-gon pairs, beside Clipper on the same inputs
// (coordinates scaled to the same 1/512 grid) when it is installed. At the end of the run a
// table gives, per operation, the growth exponent fitted over 100 to 100,000 vertices (processor
// time ~ n^k, least squares on log-log; n log n fits about 1.1) and our time over Clipper's at
// each size. Every benchmark makes one untimed operation first (both engines): the large sizes
// run once only, and a cold single run mostly measures first touches of fresh memory (a page
// fault costs tens of microseconds on a loaded virtual machine), not the operation. The
// library's warm-up time alone does not do it: it may end after that same single run.
#include "geometry/PolygonGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#ifdef QUILLORA_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace {

// Seconds per operation of every (operation, engine, n), as measured around the operation alone.
class GrowthTable {
public:
    ~GrowthTable() { Print(); }
    // Keeps the fastest of repeated runs (--benchmark_repetitions): other work on a shared
    // machine only ever slows a run down.
    void Add(const std::string& op, const std::string& engine, long n, double seconds) {
        auto& points = m_rows[op][engine];
        const auto known = points.find(n);
        if (known == points.end() || seconds < known->second)
            points[n] = seconds;
    }

private:
    static double Exponent(const std::map<long, double>& points) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        const double k = double(points.size());
        for (auto [n, t] : points) {
            const double x = std::log(double(n)), y = std::log(t);
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double d = k * sxx - sx * sx;
        return points.size() < 2 || d == 0 ? 0 : (k * sxy - sx * sy) / d;
    }
    void Print() const {
        if (m_rows.empty()) return;
        std::printf("\n%-22s %-8s %9s  %s\n", "operation", "engine", "exponent", "ms per operation (ours / Clipper)");
        for (const auto& [op, engines] : m_rows) {
            for (const auto& [engine, points] : engines) {
                std::printf("%-22s %-8s %9.2f ", op.c_str(), engine.c_str(), Exponent(points));
                const auto other = engines.find("clipper");
                for (auto [n, t] : points) {
                    std::printf(" n=%ld %.3f", n, t * 1e3);
                    if (engine == "ours" && other != engines.end() && other->second.count(n))
                        std::printf(" (%.3gx)", t / other->second.at(n));
                }
                std::printf("\n");
            }
        }
    }
    std::map<std::string, std::map<std::string, std::map<long, double>>> m_rows;
};
GrowthTable gGrowth;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Adds the processor time of one call of f to the running total (processor time, so that other
// work on a shared machine does not bend the fitted exponents).
template <class F>
void Timed(double& total, F&& f) {
    const double start = ThreadSeconds();
    f();
    total += ThreadSeconds() - start;
}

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
    {
        PolygonGraph src, res;
        AddPolygon(src, p);
        res.ResolveFill(&src, FillNonZero, false);
    }
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PolygonGraph src, res;
        AddPolygon(src, p);
        state.ResumeTiming();
        Timed(total, [&] { benchmark::DoNotOptimize(res.ResolveFill(&src, FillNonZero, false)); });
    }
    state.SetComplexityN(n);
    gGrowth.Add("ResolveFill", "ours", n, total / double(state.iterations()));
}
BENCHMARK(BM_ResolveFill)->RangeMultiplier(10)->Range(100, 100000)->MinWarmUpTime(0.1)->Complexity(benchmark::oNLogN);

void BM_Boolean(benchmark::State& state, int op)
{
    double total = 0;
    int n = static_cast<int>(state.range(0));
    PolygonGraph srcA, srcB, a, b;
    AddPolygon(srcA, NGon(n, 0, 0, 100, 1));
    AddPolygon(srcB, NGon(n, 30, 20, 100, 2));
    a.ResolveFill(&srcA, FillNonZero, false);
    b.ResolveFill(&srcB, FillNonZero, false);
    {
        PolygonGraph res;
        res.Boolean(&a, &b, op, -1);
    }
    for (auto _ : state) {
        PolygonGraph res;
        Timed(total, [&] { benchmark::DoNotOptimize(res.Boolean(&a, &b, op, -1)); });
    }
    state.SetComplexityN(n);
    gGrowth.Add(op == BoolUnion ? "Union" : "Intersection", "ours", n, total / double(state.iterations()));
}
BENCHMARK_CAPTURE(BM_Boolean, Union, BoolUnion)->RangeMultiplier(10)->Range(100, 100000)->MinWarmUpTime(0.1)->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_Boolean, Intersection, BoolIntersection)->RangeMultiplier(10)->Range(100, 100000)->MinWarmUpTime(0.1)->Complexity(benchmark::oNLogN);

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
    {
        ClipperLib::Paths out;
        ClipperLib::SimplifyPolygon(p, out, ClipperLib::pftNonZero);
    }
    double total = 0;
    for (auto _ : state) {
        ClipperLib::Paths out;
        Timed(total, [&] { ClipperLib::SimplifyPolygon(p, out, ClipperLib::pftNonZero); });
        benchmark::DoNotOptimize(out.size());
    }
    state.SetComplexityN(n);
    gGrowth.Add("ResolveFill", "clipper", n, total / double(state.iterations()));
}
BENCHMARK(BM_ClipperResolveFill)->RangeMultiplier(10)->Range(100, 100000)->MinWarmUpTime(0.1)->Complexity(benchmark::oNLogN);

void BM_ClipperBoolean(benchmark::State& state, ClipperLib::ClipType type)
{
    int n = static_cast<int>(state.range(0));
    ClipperLib::Path a = ToClipper(NGon(n, 0, 0, 100, 1));
    ClipperLib::Path b = ToClipper(NGon(n, 30, 20, 100, 2));
    auto run = [&](ClipperLib::Paths& out) {
        ClipperLib::Clipper c;
        c.AddPath(a, ClipperLib::ptSubject, true);
        c.AddPath(b, ClipperLib::ptClip, true);
        c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    };
    {
        ClipperLib::Paths out;
        run(out);
    }
    double total = 0;
    for (auto _ : state) {
        ClipperLib::Paths out;
        Timed(total, [&] { run(out); });
        benchmark::DoNotOptimize(out.size());
    }
    state.SetComplexityN(n);
    gGrowth.Add(type == ClipperLib::ctUnion ? "Union" : "Intersection", "clipper", n, total / double(state.iterations()));
}
BENCHMARK_CAPTURE(BM_ClipperBoolean, Union, ClipperLib::ctUnion)->RangeMultiplier(10)->Range(100, 100000)->MinWarmUpTime(0.1)->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_ClipperBoolean, Intersection, ClipperLib::ctIntersection)->RangeMultiplier(10)->Range(100, 100000)->MinWarmUpTime(0.1)->Complexity(benchmark::oNLogN);
#endif

} // namespace
