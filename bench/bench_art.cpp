// Cost of the embedded artwork: decoding every picture once (what the main window's art requests
// add up to at start-up, in the worst case) and the four variants of one small image (one art
// request).
#include "controls/Resources.h"

#include <benchmark/benchmark.h>

static void BM_DecodeAllArtwork(benchmark::State& state) {
    const wxArrayString names = ResourceNames();
    for (auto _ : state) {
        int decoded = 0;
        for (const wxString& name : names) decoded += LoadResourceImage(name).IsOk();
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_DecodeAllArtwork)->Unit(benchmark::kMillisecond);

static void BM_DecodeOneSmallImage(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* scale : {"sm_100_", "sm_125_", "sm_150_", "sm_200_"})
            benchmark::DoNotOptimize(LoadResourceImage(wxString(scale) + "edit"));
    }
}
BENCHMARK(BM_DecodeOneSmallImage)->Unit(benchmark::kMicrosecond);
