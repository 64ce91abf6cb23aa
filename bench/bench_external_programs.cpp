// Outside programs: seconds per Inkscape conversion, one process per file against one process
// for a batch of files, and the icon-font step over the bootstrap-icons set (about 2,000 icons;
// installed by scripts/test-icons.sh into the build folder), beside the npm icon-font generator
// fantasticon on the same icons (a comparison only: installed with npm into a temporary folder
// when the benchmark runs, or taken from QUILLORA_FANTASTICON_DIR, a folder holding
// node_modules/.bin/fantasticon).
//
//   build/bench/bench_external_programs --benchmark_filter=Inkscape
//   build/bench/bench_external_programs --benchmark_filter=FontStep

#include "generation/ExternalPrograms.h"
#include "generation/FormatSteps.h"
#include "generation/GenerationOptions.h"
#include "generation/IconFontStep.h"
#include "generation/InkscapeExport.h"
#include "platform/Process.h"
#include "utilities/Globals.h"
#include "NpmPackage.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Converts a path to wxString through UTF-8, so names that are not ASCII survive the conversion.
wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

// Sorted and then cut to the limit, so every run uses the same subset; empty when the icon set is
// not installed, which lets a limit of 1 serve as a presence check.
std::vector<fs::path> BootstrapIcons(size_t limit) {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(QUILLORA_BINARY_DIR) / "test-icons/node_modules/bootstrap-icons/icons";
    if (!fs::exists(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.size() > limit) files.resize(limit);
    return files;
}

// mkdtemp replaces the XXXXXX with a unique name and creates the folder; each caller removes it.
fs::path MakeTemp() {
    std::string name = (fs::temp_directory_path() / "quillora-bench-XXXXXX").string();
    return fs::path(mkdtemp(name.data()));
}

/// Copies n icons into a fresh folder; returns their paths.
std::vector<wxString> CopyIcons(const fs::path& folder, size_t n) {
    // copy_file with default options fails when the target exists, so the folder must be fresh on
    // each call.
    std::vector<wxString> out;
    for (const fs::path& icon : BootstrapIcons(n)) {
        fs::copy_file(icon, folder / icon.filename());
        out.push_back(W(folder / icon.filename()));
    }
    return out;
}

void BM_InkscapeOneProcessPerFile(benchmark::State& state) {
    // FindInkscape also fills the global program path that the conversions below use.
    if (!FindInkscape(gInkscapeExePathname) || BootstrapIcons(1).empty()) return state.SkipWithError("no Inkscape or icons");
    gInkscapeNewCommandLine = true;
    for (auto _ : state) {
        const fs::path tmp = MakeTemp();
        // One conversion call per file; the copying is part of the timed iteration in both
        // Inkscape benchmarks, so they compare like with like.
        for (const wxString& svg : CopyIcons(tmp, size_t(state.range(0)))) ConvertSvgToPdf(svg);
        fs::remove_all(tmp);
    }
    // An iteration-invariant rate divides the file count by the time, and kInvert turns it into
    // seconds per conversion: 6 files in 12 s gives 2.
    state.counters["s/conversion"] = benchmark::Counter(double(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_InkscapeOneProcessPerFile)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_InkscapeBatch(benchmark::State& state) {
    if (!FindInkscape(gInkscapeExePathname) || BootstrapIcons(1).empty()) return state.SkipWithError("no Inkscape or icons");
    for (auto _ : state) {
        const fs::path tmp = MakeTemp();
        // The whole batch is passed in one call; the arguments 6 and 50 show how the cost per file
        // falls as the batch grows.
        ConvertSvgFilesTogether(VectorExportKind::Pdf, CopyIcons(tmp, size_t(state.range(0))));
        fs::remove_all(tmp);
    }
    state.counters["s/conversion"] = benchmark::Counter(double(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_InkscapeBatch)->Arg(6)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

/// The sizes of the web fonts and the TrueType font of a run, as counters.
void ReportFontSizes(benchmark::State& state, const fs::path& folder) {
    for (const char* extension : {"woff", "woff2", "ttf"}) {
        std::error_code error;
        const uintmax_t size = fs::file_size(folder / (std::string("Bench.") + extension), error);
        // The error_code overload does not throw; a format that was not written is reported as 0
        // bytes.
        state.counters[std::string(extension) + "_bytes"] = error ? 0.0 : double(size);
    }
}

void BM_FontStep(benchmark::State& state) {
    wxInitializer init;
    gFontForgeExePathname = FindFontForge();
    gFontForgeAvailable = !gFontForgeExePathname.empty();
    const std::vector<fs::path> icons = BootstrapIcons(size_t(state.range(0)));
    if (!gFontForgeAvailable || icons.empty()) return state.SkipWithError("no FontForge or icons");
    gVectorFontIcons = true;
    gCreateCss = true;
    // The font name "Bench" yields the Bench.woff, Bench.woff2 and Bench.ttf files that
    // ReportFontSizes looks for.
    gFontName = "Bench";
    gFontCharStartIndex = "xE000";
    const fs::path data = MakeTemp();
    // The data folder is given with a trailing slash; it is shared by all iterations and removed
    // after the loop.
    gUserDataFolder = W(data) + "/";
    for (auto _ : state) {
        GenerationItemList list;
        for (const fs::path& icon : icons)
            list.push_back(std::make_unique<GenerationItem>(W(icon.stem()), W(icon), "", "", "", IconCompositionSettings()));
        const fs::path out = MakeTemp();
        FormatStepSet steps;
        // Only the font step is in the set, so nothing else is generated or timed.
        AddFontStep(steps, false);
        HeadlessGenerationObserver quiet;
        // A failure marks the run as an error, but the sizes are still reported so that partial
        // output is visible.
        if (RunFormatSteps(list, W(out), quiet, false, steps) != GenerationOutcome::Completed)
            state.SkipWithError("font step failed");
        ReportFontSizes(state, out);
        fs::remove_all(out);
    }
    state.counters["icons"] = double(icons.size());
    fs::remove_all(data);
}
BENCHMARK(BM_FontStep)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

/// The fantasticon command: from QUILLORA_FANTASTICON_DIR, else installed once with npm. Empty when
/// neither works.
fs::path Fantasticon() {
    const fs::path program = "node_modules/.bin/fantasticon";
    const fs::path dir = bench::NpmPackageFolder("QUILLORA_FANTASTICON_DIR", "quillora-bench-fantasticon", "fantasticon",
                                                 program);
    return dir.empty() ? fs::path() : dir / program;
}

void BM_FantasticonFontStep(benchmark::State& state) {
    wxInitializer init;
    const std::vector<fs::path> icons = BootstrapIcons(size_t(state.range(0)));
    // Fantasticon is only looked up when there are icons, which avoids an npm install when there
    // is nothing to compare.
    const fs::path program = icons.empty() ? fs::path() : Fantasticon();
    if (program.empty()) return state.SkipWithError("no fantasticon (npm) or icons");
    const fs::path in = MakeTemp();
    // The icons are copied once, outside the timed loop, because fantasticon reads a whole input
    // folder.
    CopyIcons(in, icons.size());
    for (auto _ : state) {
        const fs::path out = MakeTemp();
        // The -n Bench option names the outputs Bench.* like the font step does, so
        // ReportFontSizes reads the same three sizes from both tools.
        const platform::ProcessResult run = platform::RunProcess(
            {W(program), W(in), "-o", W(out), "-n", "Bench", "-t", "svg", "ttf", "woff", "woff2", "eot", "-g", "css", "html"},
            wxString(), true);
        if (!run.Succeeded()) state.SkipWithError("fantasticon failed");
        ReportFontSizes(state, out);
        fs::remove_all(out);
    }
    state.counters["icons"] = double(icons.size());
    fs::remove_all(in);
}
BENCHMARK(BM_FantasticonFontStep)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
