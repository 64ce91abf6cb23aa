// PNG generation of 200 open icons (Bootstrap icons from npm, scripts/test-icons.sh) at the fixed
// sizes 16, 24, 32, 48, 64, 128 and 256 pixels: the program's PNG step (composition, resampling
// from the render caches, encoding, writing) beside resvg-js rendering and writing the same files
// in one node process. resvg-js is a comparison only: it is installed with npm into a fixed
// temporary folder at bench time ($QUILLORA_RESVG_JS_DIR names an existing one) and started
// without a shell. Its time is taken inside node (after start-up and module loading), so the
// ratio does not count node's start against it. Beside the wall times the processor times of both
// are reported (ours: the process's, node: process.cpuUsage()), steadier on a loaded machine.
#include "generation/FormatSteps.h"
#include "generation/GenerationItem.h"
#include "generation/GenerationOptions.h"
#include "platform/Process.h"
#include "NpmPackage.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kIcons = 200;
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

std::vector<fs::path> Icons() {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(QUILLORA_BINARY_DIR) / "test-icons/node_modules/bootstrap-icons/icons";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<fs::path> chosen;
    const size_t step = std::max<size_t>(1, files.size() / kIcons);
    for (size_t i = 0; i < files.size() && chosen.size() < kIcons; i += step) chosen.push_back(files[i]);
    return chosen;
}

fs::path MakeTemp() {
    std::string name = (fs::temp_directory_path() / "quillora-bench-png-XXXXXX").string();
    return fs::path(mkdtemp(name.data()));
}

/// The resvg-js module folder: $QUILLORA_RESVG_JS_DIR, else installed once with npm. Empty when
/// neither works.
fs::path ResvgJs() {
    return bench::NpmPackageFolder("QUILLORA_RESVG_JS_DIR", "quillora-bench-resvg-js", "@resvg/resvg-js",
                                   "node_modules/@resvg/resvg-js");
}

// Renders every file named on the command line after the output folder at every size and writes
// the PNG files; prints the milliseconds it took, wall and processor time.
constexpr const char* kResvgScript = R"(
const { Resvg } = require('@resvg/resvg-js');
const fs = require('fs');
const path = require('path');
const [out, sizes, ...files] = process.argv.slice(2);
const start = process.hrtime.bigint();
const cpuStart = process.cpuUsage();
for (const size of sizes.split(',').map(Number)) {
  const folder = path.join(out, size + 'px');
  fs.mkdirSync(folder, { recursive: true });
  for (const file of files) {
    const svg = fs.readFileSync(file);
    const png = new Resvg(svg, { fitTo: { mode: 'width', value: size }, font: { loadSystemFonts: false } }).render().asPng();
    fs.writeFileSync(path.join(folder, path.basename(file, '.svg') + '.png'), png);
  }
}
const cpu = process.cpuUsage(cpuStart);
console.log(Number(process.hrtime.bigint() - start) / 1e6, (cpu.user + cpu.system) / 1e3);
)";

/// Wall milliseconds of our PNG step (negative when it failed); its processor milliseconds go to
/// `cpuMs`.
double RunOurs(const std::vector<fs::path>& icons, const fs::path& out, double& cpuMs) {
    ResetGenerationOptions();
    gVectorSvgIcons = false;
    gBitmapPngIcons = true;
    gBitmapIcoIcons = gBitmapIcnsIcons = gBitmapBmpIcons = gBitmapBmp24Icons = gBitmapJpgIcons = false;
    gBitmap100 = gBitmap125 = gBitmap150 = gBitmap200 = gBitmap300 = gBitmap400 = gBitmap500 = gBitmap1000 = false;
    gBitmap16x16 = gBitmap24x24 = gBitmap32x32 = gBitmap48x48 = gBitmap64x64 = gBitmap128x128 = gBitmap256x256 = true;
    gBitmapCreateSubdirs = true;
    GenerationItemList list;
    for (const fs::path& icon : icons)
        list.push_back(std::make_unique<GenerationItem>(W(icon.stem()), W(icon), "", "", "", IconCompositionSettings()));
    const FormatStepSet steps = MakeStandardFormatSteps();
    HeadlessGenerationObserver quiet;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    const GenerationOutcome outcome = RunFormatSteps(list, W(out), quiet, false, steps);
    cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return outcome == GenerationOutcome::Completed ? ms : -1.0;
}

void BM_PngGenerationVsResvgJs(benchmark::State& state) {
    static wxInitializer init;
    wxInitAllImageHandlers();
    const std::vector<fs::path> icons = Icons();
    if (icons.empty()) return state.SkipWithError("no icons (run scripts/test-icons.sh)");
    const fs::path resvg = ResvgJs();
    const fs::path work = MakeTemp();
    const fs::path script = resvg.empty() ? fs::path() : resvg / "render-png.js";
    if (!script.empty()) std::ofstream(script) << kResvgScript;
    std::string sizes;
    for (int size : kSizes) sizes += (sizes.empty() ? "" : ",") + std::to_string(size);
    std::vector<double> ours, theirs, oursCpu, theirsCpu;
    for (auto _ : state) {
        fs::remove_all(work / "ours");
        fs::create_directories(work / "ours");
        double cpu = 0;
        const double ms = RunOurs(icons, work / "ours", cpu);
        if (ms < 0) return state.SkipWithError("the PNG step failed");
        ours.push_back(ms);
        oursCpu.push_back(cpu);
        state.SetIterationTime(ms / 1000.0);
        if (script.empty()) continue;
        fs::remove_all(work / "resvg");
        std::vector<wxString> argv = {"/usr/bin/node", W(script), W(work / "resvg"), wxString(sizes)};
        for (const fs::path& icon : icons) argv.push_back(W(icon));
        const platform::ProcessResult run = platform::RunProcess(argv, W(resvg), true);
        if (!run.Succeeded()) continue;
        char* rest = nullptr;
        theirs.push_back(std::strtod(run.output.c_str(), &rest));
        theirsCpu.push_back(std::strtod(rest, nullptr));
    }
    fs::remove_all(work);
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double o = median(ours);
    state.counters["ours_cpu_ms"] = median(oursCpu);
    state.counters["icons"] = double(icons.size());
    state.counters["files"] = double(icons.size() * std::size(kSizes));
    state.counters["ours_ms"] = o;
    if (theirs.empty()) return state.SkipWithError("no resvg-js (npm install failed): ours only");
    const double t = median(theirs);
    state.counters["resvg_js_ms"] = t;
    state.counters["resvg_js_cpu_ms"] = median(theirsCpu);
    state.counters["resvg_js_over_ours"] = o > 0 ? t / o : 0;
}
BENCHMARK(BM_PngGenerationVsResvgJs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One icon of one's own at the same seven sizes, by the canvas its SVG is drawn on (a bar and a
// disc, from 32 units up to 2048): the time follows the sizes asked for, not the canvas.
void BM_PngOfOneIconByCanvas(benchmark::State& state) {
    static wxInitializer init;
    wxInitAllImageHandlers();
    const int canvas = int(state.range(0));
    const fs::path work = MakeTemp();
    const fs::path icon = work / ("canvas" + std::to_string(canvas) + ".svg");
    const double v = canvas;
    std::ofstream(icon) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << canvas << "\" height=\"" << canvas
                        << "\" viewBox=\"0 0 " << canvas << " " << canvas << "\"><rect x=\"" << v * 0.1 << "\" y=\""
                        << v * 0.4 << "\" width=\"" << v * 0.8 << "\" height=\"" << v * 0.2
                        << "\" fill=\"#2E5EAA\"/><circle cx=\"" << v * 0.5 << "\" cy=\"" << v * 0.2 << "\" r=\""
                        << v * 0.12 << "\" fill=\"#2E5EAA\"/></svg>";
    for (auto _ : state) {
        fs::remove_all(work / "out");
        fs::create_directories(work / "out");
        double cpu = 0;
        const double ms = RunOurs({icon}, work / "out", cpu);
        if (ms < 0) {
            fs::remove_all(work);
            return state.SkipWithError("the PNG step failed");
        }
        state.SetIterationTime(ms / 1000.0);
    }
    fs::remove_all(work);
}
BENCHMARK(BM_PngOfOneIconByCanvas)->ArgName("canvas")->Arg(32)->Arg(512)->Arg(1024)->Arg(2048)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
