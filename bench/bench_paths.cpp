// Flattening, stroking and simplification of paths with growing numbers of segments.

#include "geometry/VectorPath.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using P = Geom::Point;

// A wavy open path of n segments, cycling through lines, cubics and arcs.
void BuildWave(VectorPath& path, int n)
{
    path.Reset();
    path.MoveTo(P(0, 0));
    for (int i = 1; i <= n; ++i) {
        const P end(i * 10.0, (i % 2) ? 8.0 : -8.0);
        switch (i % 3) {
        case 0: path.LineTo(end); break;
        case 1: path.CubicTo(end, P(12, 20), P(12, -20)); break;
        default: path.ArcTo(end, 9, 7, 15, false, i % 4 == 0); break;
        }
    }
}

void BM_Flatten(benchmark::State& state)
{
    VectorPath path;
    BuildWave(path, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        path.FlattenWithBackData(0.25);
        benchmark::DoNotOptimize(path.points.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Flatten)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

void BM_StrokeOutline(benchmark::State& state)
{
    VectorPath path, outline;
    BuildWave(path, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        path.StrokeOutline(&outline, 2.5, JoinRound, CapRound, 10);
        benchmark::DoNotOptimize(outline.commands.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StrokeOutline)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

void BM_Simplify(benchmark::State& state)
{
    // A wobbly closed curve of n points, as even flattening produces them.
    const int n = static_cast<int>(state.range(0));
    VectorPath path;
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * M_PI / n, r = 100 + 10 * std::sin(7 * a);
        path.AddPolylinePoint(P(r * std::cos(a), r * std::sin(a)), i == 0);
    }
    for (auto _ : state) {
        path.Simplify(0.1);
        benchmark::DoNotOptimize(path.commands.data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Simplify)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

}  // namespace
