// Flattening, stroking and simplification of paths with growing numbers of segments, and the
// glyph outlines of the icon-font step (FlattenGlyphShapes: shape areas, their union, the outline
// flattened evenly and refitted) over open icons, with the share of each stage.
// Icons: $QUILLORA_BENCH_ICONS (a folder of .svg files) or bootstrap-icons of scripts/test-icons.sh.
// $QUILLORA_BENCH_GLYPH_OUT names a file that receives the path data of every outline of the first
// pass (to compare the outlines of two builds).

#include "geometry/VectorPath.h"
#include "svg/ClipProfile.h"
#include "svg/OverlayClip.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The texts of n icons spread over the icon folder, in name order.
std::vector<std::string> IconTexts(size_t n)
{
    namespace fs = std::filesystem;
    const char* env = std::getenv("QUILLORA_BENCH_ICONS");
    const fs::path folder = env ? fs::path(env)
                                : fs::path(QUILLORA_BINARY_DIR) / "test-icons/node_modules/bootstrap-icons/icons";
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    const size_t step = std::max<size_t>(1, files.size() / std::max<size_t>(1, n));
    for (size_t i = 0; i < files.size() && texts.size() < n; i += step) {
        std::ifstream in(files[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

void BM_GlyphOutlines(benchmark::State& state)
{
    static wxInitializer init;
    const std::vector<std::string> texts = IconTexts(static_cast<size_t>(state.range(0)));
    if (texts.empty()) return state.SkipWithError("no icons (run scripts/test-icons.sh or set QUILLORA_BENCH_ICONS)");
    ClipProfile profile;
    SetClipProfile(&profile);
    size_t bytes = 0;
    const char* dump = std::getenv("QUILLORA_BENCH_GLYPH_OUT");
    std::ofstream out;
    if (dump) out.open(dump, std::ios::binary);
    for (auto _ : state) {
        for (const std::string& text : texts) {
            state.PauseTiming();
            wxXmlDocument document;
            wxStringInputStream in(wxString::FromUTF8(text));
            document.Load(in);
            state.ResumeTiming();
            FlattenGlyphShapes(document.GetRoot());
            const wxXmlNode* path = document.GetRoot() ? document.GetRoot()->GetChildren() : nullptr;
            if (path) bytes += path->GetAttribute("d").length();
            if (out.is_open()) out << (path ? path->GetAttribute("d").utf8_string() : std::string()) << '\n';
        }
        out.close();
    }
    SetClipProfile(nullptr);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["icons"] = static_cast<double>(texts.size());
    state.counters["path_bytes"] = static_cast<double>(bytes) / iterations;
    for (const auto& [name, seconds] : {std::pair{"stroke_ms", profile.stroke}, {"resolve_ms", profile.resolve},
                                        {"boolean_ms", profile.boolean}, {"flatten_ms", profile.flatten},
                                        {"simplify_ms", profile.simplify}})
        state.counters[name] = seconds * 1000 / iterations;
}
BENCHMARK(BM_GlyphOutlines)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
