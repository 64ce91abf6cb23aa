// Composed SVG of every large icon of the sample family with every overlay in every corner
// (GetComposedIconSvg), with the overlay's mask kept as a clip path and with the icon cut
// geometrically under it. The cut runs also report where its time goes per composition, in
// milliseconds: stroke outlines, fill resolution, boolean operations with the mask areas,
// flattening (shape polylines, graph to path, the even re-flattening before fitting) and cubic
// fitting with the writing of path data.
#include "svg/ClipProfile.h"
#include "svg/IconComposition.h"
#include "utilities/Globals.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kFamily = "Quill Basics";
const char* const kOverlays[] = {"check.vmvi", "cross.vmvi", "minus.vmvi", "plus.vmvi", "star.vmvi", "warning.vmvi"};

// The family's large icons, without the overlay variants.
std::vector<wxString> Icons() {
    std::vector<wxString> icons;
    const fs::path folder = fs::path(QUILLORA_BINARY_DIR) / "data" / "Stock Icons" / kFamily / "Line" / "large";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 5 && name.ends_with(".vmvi") && !name.ends_with(".o.vmvi"))
            icons.push_back(wxString::FromUTF8(name));
    }
    std::sort(icons.begin(), icons.end());
    return icons;
}

void BM_ComposeFamilySvg(benchmark::State& state) {
    wxInitializer init;
    gStockIconsRoot = wxString::FromUTF8((fs::path(QUILLORA_BINARY_DIR) / "data" / "Stock Icons").string());
    gApplyOverlaysWithoutMasks = state.range(0) != 0;
    const std::vector<wxString> icons = Icons();
    if (icons.empty()) {
        state.SkipWithError("the sample family is not built");
        return;
    }
    ClipProfile profile;
    SetClipProfile(&profile);
    size_t compositions = 0, bytes = 0;
    for (auto _ : state) {
        for (const wxString& icon : icons) {
            for (const char* overlay : kOverlays) {
                for (int corner = 1; corner <= 4; ++corner) {
                    IconCompositionSettings settings;
                    settings.overlayPosition = corner;
                    settings.overlayOffset = 1;
                    const wxString svg = GetComposedIconSvg(icon, overlay, kFamily, "Line", true, settings);
                    bytes += svg.length();
                    ++compositions;
                }
            }
        }
    }
    SetClipProfile(nullptr);
    const double per = compositions ? 1000.0 / compositions : 0;
    state.counters["compositions"] = benchmark::Counter(static_cast<double>(compositions), benchmark::Counter::kIsRate);
    state.counters["chars"] = static_cast<double>(bytes) / std::max<size_t>(compositions, 1);
    if (state.range(0)) {
        state.counters["stroke_ms"] = profile.stroke * per;
        state.counters["resolve_ms"] = profile.resolve * per;
        state.counters["boolean_ms"] = profile.boolean * per;
        state.counters["flatten_ms"] = profile.flatten * per;
        state.counters["simplify_ms"] = profile.simplify * per;
    }
}
BENCHMARK(BM_ComposeFamilySvg)->ArgName("cut")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
