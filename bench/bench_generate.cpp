// A generation run of 200 items of the sample family (icons with and without overlays, small
// versions) as PNG, ICO and ICNS at the default scales 1, 1.25, 1.5 and 2: wall time, renders per
// item and peak memory (resident set of the process). "NoReuse" keeps no render cache across
// formats, so every format renders again: the difference is what the shared caches save.
#include "generation/FormatSteps.h"
#include "generation/GenerationOptions.h"
#include "generation/ItemComposition.h"

#include "SampleFamilyNames.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using benchdata::kIcons;
using benchdata::kOverlays;

// Builds one item per pair of icon and overlay entry, so the list holds size(kIcons) ×
// size(kOverlays) items; an empty overlay entry leaves both overlay paths empty and the settings
// at their defaults.
GenerationItemList BenchItems() {
    const wxString family = QUILLORA_BINARY_DIR "/data/Stock Icons/Quill Basics";
    GenerationItemList list;
    for (const char* icon : kIcons)
        for (size_t k = 0; k < std::size(kOverlays); ++k) {
            IconCompositionSettings settings;
            wxString name = icon, large, small;
            if (*kOverlays[k]) {
                // The overlay position cycles through 1 to 4 by index: k = 5 gives 2, k = 7 gives
                // 4.
                settings.overlayPosition = int(k % 4) + 1;
                large = family + "/Overlays/large/" + kOverlays[k] + ".vmvi";
                small = family + "/Overlays/small/" + kOverlays[k] + ".vmvi";
                name += wxString("-") + kOverlays[k];
            }
            // The index suffix makes every name unique within one icon, including the entries that
            // have no overlay.
            name += wxString::Format("-%zu", k);
            list.push_back(std::make_unique<GenerationItem>(name, family + "/Line/large/" + icon + ".vmvi", large,
                                                            family + "/Line/small/" + icon + ".vmvi", small, settings));
        }
    return list;
}

void Run(benchmark::State& state, size_t budget) {
    // Static, so wx is set up once for both benchmarks; the generation globals below are
    // process-wide, so each run sets them again.
    static wxInitializer init;
    wxInitAllImageHandlers();
    gBitmapPngIcons = gBitmapIcoIcons = gBitmapIcnsIcons = true;
    gVectorSvgIcons = false;
    gBitmap100 = gBitmap125 = gBitmap150 = gBitmap200 = true;
    gBitmapCreateSubdirs = true;
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is kept in a mutable
    // string.
    std::string pattern = (fs::temp_directory_path() / "quillora-bench-generate.XXXXXX").string();
    const fs::path out = mkdtemp(pattern.data());
    size_t renders = 0, items = 0;
    for (auto _ : state) {
        GenerationItemList list = BenchItems();
        const FormatStepSet steps = MakeStandardFormatSteps();
        HeadlessGenerationObserver observer;
        // The render counter is global and only grows, so the difference is the renders of this
        // iteration alone.
        const size_t before = gCompositionRenderCount;
        const GenerationOutcome outcome =
            RunFormatSteps(list, wxString::FromUTF8(out.string()), observer, true, steps, nullptr, budget);
        if (outcome != GenerationOutcome::Completed) state.SkipWithError("run failed");
        renders += gCompositionRenderCount - before;
        items += list.size();
    }
    fs::remove_all(out);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // With Iterations(1) this is simply the list size of the single run.
    state.counters["items"] = double(items) / double(state.iterations());
    state.counters["renders_per_item"] = double(renders) / double(items);
    // On Linux ru_maxrss is in KiB; it is the peak since the process started, so it also covers
    // any benchmark that ran earlier in the same process.
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_Generate200(benchmark::State& state) { Run(state, kDefaultRenderCacheBudget); }
// A budget of 0 keeps nothing cached between formats, so every format renders again.
void BM_Generate200NoReuse(benchmark::State& state) { Run(state, 0); }

}  // namespace

BENCHMARK(BM_Generate200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Generate200NoReuse)->Unit(benchmark::kMillisecond)->Iterations(1);
