// Parse + rasterise a sample of open-source icons with our vector image engine and, in the same run,
// with librsvg (new handle from the text + render onto a cairo surface). Per-icon medians of both
// and their ratio are reported as counters. BM_IconPathVsRsvg times the program's whole rendering
// path from the file to the image (RenderSvgIconImage: reading, XML clean-up, parse, rasterise,
// image) beside librsvg's from the same file (reading, handle, render onto a new surface), with
// the page faults (first touches of fresh memory) each takes per icon. Its per-icon times are wall
// clock, medians over seven rounds (a round interrupted by another process drops out of the median).
// BM_IconPathOurs and BM_IconPathRsvg time the same two paths apart over the whole sample, in CPU
// time, which other processes on a busy machine do not inflate: their CPU times' ratio is the
// sample's total librsvg time over ours, and a profile of BM_IconPathOurs shows only our path.
// Recoloured runs: a folder of the sample's files with their paint changed (e.g. currentColor
// replaced by #336699) as $QUILLORA_BENCH_ICONS.
// Icons: $QUILLORA_BENCH_ICONS (a folder of .svg files) or the npm icon sets of
// scripts/test-icons.sh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/svg/RsvgReference.cpp"  // the reference renderer the tests compare against
#include "svg/IconRender.h"
#include "svg/SvgImageParser.h"
#include "svg/SvgRasterizer.h"

#include <wx/image.h>
#include <wx/init.h>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> SampleFiles() {
    std::vector<fs::path> folders;
    if (const char* env = std::getenv("QUILLORA_BENCH_ICONS")) {
        folders.push_back(env);
    } else {
        fs::path root = fs::path(QUILLORA_BINARY_DIR) / "test-icons" / "node_modules";
        for (const char* f : {"bootstrap-icons/icons", "@mdi/svg/svg", "@tabler/icons/icons/outline"})
            folders.push_back(root / f);
    }
    std::vector<fs::path> chosen;
    for (const fs::path& folder : folders) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".svg") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        size_t step = std::max<size_t>(1, files.size() / 100);
        for (size_t i = 0, n = 0; i < files.size() && n < 100; i += step, ++n) chosen.push_back(files[i]);
    }
    return chosen;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::vector<fs::path>& SamplePaths() {
    static const std::vector<fs::path> paths = SampleFiles();
    return paths;
}

std::vector<std::string> LoadSample() {
    std::vector<std::string> texts;
    for (const fs::path& path : SamplePaths()) texts.push_back(ReadText(path));
    return texts;
}

const std::vector<std::string>& Sample() {
    static const std::vector<std::string> sample = LoadSample();
    return sample;
}

// Page faults of the process so far (minor and major): fresh memory touched for the first time.
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void RenderOurs(const std::string& text, int size, std::vector<uint8_t>& buffer, std::vector<char>& scratch,
                SvgRasterizer* rasterizer) {
    scratch.assign(text.begin(), text.end());
    scratch.push_back('\0');
    SvgImage* image = ParseSvgImage(scratch.data(), "px", 96.0f);
    if (image && image->width > 0)
        RasterizeSvgImageBuffer(rasterizer, image, 0, 0, size / image->width, buffer.data(), size, size, size * 4);
    DeleteSvgImage(image);
}

void BM_RasteriseIcons(benchmark::State& state) {
    const int size = (int)state.range(0);
    const auto& icons = Sample();
    if (icons.empty()) {
        state.SkipWithError("no icons (run scripts/test-icons.sh or set QUILLORA_BENCH_ICONS)");
        return;
    }
    std::vector<std::vector<double>> ours(icons.size()), rsvg(icons.size());
    std::vector<char> scratch;
    // One rasteriser and one pixel buffer per thread, reused for every rendering as the program
    // does (librsvg makes its surface inside the timing).
    SvgRasterizer* rasterizer = CreateSvgRasterizer();
    std::vector<uint8_t> pixels((size_t)size * size * 4);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (size_t i = 0; i < icons.size(); ++i) {
            auto t0 = Clock::now();
            RenderOurs(icons[i], size, pixels, scratch, rasterizer);
            benchmark::DoNotOptimize(pixels.data());
            auto t1 = Clock::now();
            bool drawn = RenderWithRsvgOnly(icons[i], size);
            auto t2 = Clock::now();
            benchmark::DoNotOptimize(drawn);
            ours[i].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            rsvg[i].push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
    }
    std::vector<double> oursMedians, rsvgMedians;
    for (size_t i = 0; i < icons.size(); ++i) {
        oursMedians.push_back(Median(ours[i]));
        rsvgMedians.push_back(Median(rsvg[i]));
    }
    DeleteSvgRasterizer(rasterizer);
    double o = Median(oursMedians), r = Median(rsvgMedians);
    state.counters["icons"] = (double)icons.size();
    state.counters["ours_median_us"] = o;
    state.counters["rsvg_median_us"] = r;
    state.counters["rsvg_over_ours"] = o > 0 ? r / o : 0;
}
BENCHMARK(BM_RasteriseIcons)->Arg(16)->Arg(32)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program's rendering path from the file against librsvg's from the same file, icon by icon
// in turn; per-icon medians of each and librsvg's time over ours.
void BM_IconPathVsRsvg(benchmark::State& state) {
    static wxInitializer init;
    const int size = (int)state.range(0);
    const auto& paths = SamplePaths();
    if (paths.empty()) {
        state.SkipWithError("no icons (run scripts/test-icons.sh or set QUILLORA_BENCH_ICONS)");
        return;
    }
    std::vector<wxString> names;
    for (const fs::path& path : paths) names.push_back(wxString::FromUTF8(path.string()));
    std::vector<std::vector<double>> ours(paths.size()), rsvg(paths.size());
    long oursFaults = 0, rsvgFaults = 0, renderings = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (size_t i = 0; i < paths.size(); ++i) {
            const long f0 = PageFaults();
            auto t0 = Clock::now();
            {
                const wxImage image = RenderSvgIconImage(names[i], size, size, 1.0, false, false, *wxBLACK, nullptr);
                benchmark::DoNotOptimize(image.GetData());
            }
            auto t1 = Clock::now();
            const long f1 = PageFaults();
            bool drawn = RenderWithRsvgOnly(ReadText(paths[i]), size);
            auto t2 = Clock::now();
            oursFaults += f1 - f0;
            rsvgFaults += PageFaults() - f1;
            ++renderings;
            benchmark::DoNotOptimize(drawn);
            ours[i].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            rsvg[i].push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
    }
    std::vector<double> oursMedians, rsvgMedians;
    double oursTotal = 0, rsvgTotal = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        oursMedians.push_back(Median(ours[i]));
        rsvgMedians.push_back(Median(rsvg[i]));
        oursTotal += oursMedians.back();
        rsvgTotal += rsvgMedians.back();
    }
    double o = Median(oursMedians), r = Median(rsvgMedians);
    state.counters["icons"] = (double)paths.size();
    state.counters["ours_median_us"] = o;
    state.counters["rsvg_median_us"] = r;
    state.counters["rsvg_over_ours"] = o > 0 ? r / o : 0;
    state.counters["rsvg_over_ours_total"] = oursTotal > 0 ? rsvgTotal / oursTotal : 0;
    state.counters["ours_faults_per_icon"] = renderings ? (double)oursFaults / (double)renderings : 0;
    state.counters["rsvg_faults_per_icon"] = renderings ? (double)rsvgFaults / (double)renderings : 0;
}
BENCHMARK(BM_IconPathVsRsvg)->Arg(16)->Arg(32)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(7);

// An iteration's time over the icons it renders, in microseconds.
benchmark::Counter MicrosecondsPerIcon(size_t icons) {
    return benchmark::Counter((double)icons * 1e-6,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The program's rendering path alone, every icon of the sample once per iteration.
void BM_IconPathOurs(benchmark::State& state) {
    static wxInitializer init;
    const int size = (int)state.range(0);
    std::vector<wxString> names;
    for (const fs::path& path : SamplePaths()) names.push_back(wxString::FromUTF8(path.string()));
    if (names.empty()) {
        state.SkipWithError("no icons (run scripts/test-icons.sh or set QUILLORA_BENCH_ICONS)");
        return;
    }
    for (auto _ : state)
        for (const wxString& name : names) {
            const wxImage image = RenderSvgIconImage(name, size, size, 1.0, false, false, *wxBLACK, nullptr);
            benchmark::DoNotOptimize(image.GetData());
        }
    state.counters["us_per_icon"] = MicrosecondsPerIcon(names.size());
}
BENCHMARK(BM_IconPathOurs)->Arg(16)->Arg(32)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// librsvg's path alone over the same files: reading, handle, render onto a new surface.
void BM_IconPathRsvg(benchmark::State& state) {
    const int size = (int)state.range(0);
    const auto& paths = SamplePaths();
    if (paths.empty()) {
        state.SkipWithError("no icons (run scripts/test-icons.sh or set QUILLORA_BENCH_ICONS)");
        return;
    }
    for (auto _ : state)
        for (const fs::path& path : paths) benchmark::DoNotOptimize(RenderWithRsvgOnly(ReadText(path), size));
    state.counters["us_per_icon"] = MicrosecondsPerIcon(paths.size());
}
BENCHMARK(BM_IconPathRsvg)->Arg(16)->Arg(32)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Ours alone: parse + rasterise every icon of the sample once per iteration.
void BM_OursOnly(benchmark::State& state) {
    const int size = (int)state.range(0);
    const auto& icons = Sample();
    std::vector<uint8_t> buffer((size_t)size * size * 4);
    std::vector<char> scratch;
    SvgRasterizer* rasterizer = CreateSvgRasterizer();
    for (auto _ : state)
        for (const std::string& icon : icons) RenderOurs(icon, size, buffer, scratch, rasterizer);
    DeleteSvgRasterizer(rasterizer);
    state.counters["icons_per_s"] = benchmark::Counter((double)icons.size(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OursOnly)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
