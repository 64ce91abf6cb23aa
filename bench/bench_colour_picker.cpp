// The colour picker's gradients (made once, then drawn from their caches) and its conversions.
#include "DisplayBenchMain.h"

#include <wx/dcmemory.h>

#include "dialogs/ColourPickerViews.h"
#include "utilities/ColorSpace.h"

namespace {

/// The square made again for every hue: what dragging the hue strip costs.
void BM_SatValSquareNewHue(benchmark::State& state) {
    wxBitmap target(285, 285, 24);
    wxMemoryDC dc(target);
    int hue = 0;
    for (auto _ : state) {
        MakeSatValBitmap(dc, wxRect(0, 0, 285, 285), hue, 2);
        hue = (hue + 1) % 360;
    }
}
BENCHMARK(BM_SatValSquareNewHue);

/// The square drawn from its cache: what every other repaint costs.
void BM_SatValSquareCached(benchmark::State& state) {
    wxBitmap target(285, 285, 24);
    wxMemoryDC dc(target);
    MakeSatValBitmap(dc, wxRect(0, 0, 285, 285), 210, 2);
    for (auto _ : state) benchmark::DoNotOptimize(MakeSatValBitmap(dc, wxRect(0, 0, 285, 285), 210, 2));
}
BENCHMARK(BM_SatValSquareCached);

void BM_RgbHsbRoundTrip(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        const HsbValues hsb = RgbToHsv(value & 255, (value >> 8) & 255, (value >> 16) & 255);
        benchmark::DoNotOptimize(HsvToRgb(hsb.hue, hsb.saturation, hsb.brightness));
        value = (value + 7919) & 0xFFFFFF;
    }
}
BENCHMARK(BM_RgbHsbRoundTrip);

}  // namespace

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, "bench_colour_picker"); }
