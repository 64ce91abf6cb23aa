// A command-line run of a 200-item collection of the sample family with PNG, ICO and ICNS at the
// default sizes (scales 1, 1.25, 1.5 and 2 of the large and small icons; ICO and ICNS at their
// standard sizes): wall time and peak memory of the program run without a display, and, in
// process on the same work list, the share of the run spent composing the images (rendering and
// resampling) against encoding and writing the files. And 40,000 dashed circles drawn from the
// command line beside librsvg.
#include "generation/CommandLineRun.h"
#include "generation/FormatSteps.h"
#include "generation/GenerationOptions.h"
#include "generation/ItemComposition.h"
#include "generation/WorkList.h"
#include "library/CollectionFile.h"
#include "library/IconCollection.h"
#include "utilities/Globals.h"

#include "FixtureHome.h"
#include "SampleFamilyNames.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using benchdata::kIcons;
using benchdata::kOverlays;

const fs::path kStock = QUILLORA_BINARY_DIR "/data/Stock Icons";

/// A temporary home with the store pointing at the sample family, and the 200-item collection.
struct Fixture {
    fs::path home;
    fs::path collection;
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "quillora-bench-cli.XXXXXX").string();
        home = mkdtemp(pattern.data());
        fs::create_directories(home / ".config" / "Velmora");
        std::ofstream(home / ".config" / "Velmora" / "Quillora.conf")
            << "[Folders]\nStockIconsRootPathname=" << kStock.string() << "\n";
        collection = home / "Bench.vmicp";
        std::ofstream out(collection);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraIconCollection>\n  <Name>Bench</Name>\n";
        int n = 0;
        for (const char* icon : kIcons)
            for (size_t k = 0; k < std::size(kOverlays); ++k, ++n)
                out << "  <Icon>\n    <Name>" << icon << "-" << k << "</Name>\n    <StockIconName>" << icon
                    << ".vmvi</StockIconName>\n    <StockIconFamily>Quill Basics</StockIconFamily>\n"
                    << "    <StockIconSet>Line</StockIconSet>\n    <StockOverlayName>"
                    << (*kOverlays[k] ? std::string(kOverlays[k]) + ".vmvi" : "") << "</StockOverlayName>\n"
                    << "    <ResourceIDValue>" << 100 + n << "</ResourceIDValue>\n    <StockOverlayPos>"
                    << (k % 4) + 1 << "</StockOverlayPos>\n  </Icon>\n";
        out << "</VelmoraIconCollection>\n";
    }
    ~Fixture() { fs::remove_all(home); }
};

size_t CountFiles(const fs::path& root) {
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) files += entry.is_regular_file() ? 1 : 0;
    return files;
}

void BM_CommandLineRun200(benchmark::State& state) {
    Fixture fixture;
    const std::string program = QUILLORA_BINARY_DIR "/quillora";
    const fs::path out = fixture.home / "out";
    double peakMiB = 0;
    size_t files = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("HOME", fixture.home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (fixture.home / ".config").c_str(), 1);
            setenv("XDG_DATA_HOME", (fixture.home / ".local/share").c_str(), 1);
            setenv("XDG_CACHE_HOME", (fixture.home / ".cache").c_str(), 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            execl(program.c_str(), program.c_str(), "-g", fixture.collection.c_str(), "-d", out.c_str(), "-png", "-ico",
                  "-icns", "-hp", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the run failed");
        peakMiB = std::max(peakMiB, double(usage.ru_maxrss) / 1024.0);
        files = CountFiles(out);
    }
    state.counters["peak_rss_MiB"] = peakMiB;
    state.counters["files"] = double(files);
}

/// Composes every image the run needs (the render caches and each output size) before the run,
/// then runs the steps: the first phase is the rendering share, the rest encoding and writing.
void BM_RenderVersusEncode200(benchmark::State& state) {
    static wxInitializer init;
    wxInitAllImageHandlers();
    Fixture fixture;
    gStockIconsRoot = wxString::FromUTF8(kStock.string());
    IconCollection collection;
    if (!LoadCollectionFile(collection, wxString::FromUTF8(fixture.collection.string()))) {
        state.SkipWithError("the collection cannot be read");
        return;
    }
    ResetGenerationOptions();
    gVectorSvgIcons = false;
    gBitmapPngIcons = gBitmapIcoIcons = gBitmapIcnsIcons = true;
    const fs::path out = fixture.home / "out";
    double composeSeconds = 0, totalSeconds = 0;
    for (auto _ : state) {
        fs::remove_all(out);
        GenerationItemList list;
        BuildGenerationItemsFromCollection(collection, list);
        const auto start = std::chrono::steady_clock::now();
        for (auto& item : list) {
            int32_t width = 0, smallWidth = 0;
            if (!ItemNominalWidths(*item, width, smallWidth)) continue;
            // The PNG files, then the ICO and ICNS images: the scales of the large and small icon.
            for (CompositionMode mode : {CompositionMode::RasterFile, CompositionMode::IconFile})
                for (int percent : {100, 125, 150, 200}) {
                    const int keep = mode == CompositionMode::RasterFile ? percent : 0;
                    ComposeItemImage(*item, mode, width * percent / 100, false, keep);
                    if (smallWidth > 0) ComposeItemImage(*item, mode, smallWidth * percent / 100, true, keep);
                }
        }
        const auto composed = std::chrono::steady_clock::now();
        HeadlessGenerationObserver observer;
        const FormatStepSet steps = MakeGenerationSteps(false);
        RunFormatSteps(list, wxString::FromUTF8(out.string()), observer, true, steps);
        const auto end = std::chrono::steady_clock::now();
        composeSeconds += std::chrono::duration<double>(composed - start).count();
        totalSeconds += std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["compose_share"] = composeSeconds / totalSeconds;
    state.counters["encode_write_share"] = 1.0 - composeSeconds / totalSeconds;
}

/// Starts argv (argv[0] looked up on the PATH) with the fixture's home, without a display, and
/// waits: wall seconds and peak memory (MiB) of the process; wall < 0 when it failed.
std::pair<double, double> RunMeasured(const std::vector<std::string>& argv, const fs::path& home) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        benchdata::UseFixtureHome(home);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {ok ? wall : -1.0, double(usage.ru_maxrss) / 1024.0};
}

/// 40,000 dashed circles (radius 20, stroke width 3, dashes "2 1", random centres and colours) as
/// an icon of one's own set, generated from the command line as a 256-pixel PNG (-png -s256p: drawn
/// at ten times the icon's 320 pixels and resampled), beside rsvg-convert -w 256 -h 256 on the same
/// file, one after the other: wall time and peak memory of each process, the ratios, and the load
/// average before the runs. The aim is at most 1.5 times librsvg's time and twice its memory.
/// Figures for 40,000 circles (one run each, /usr/bin/time -v, an 8-core machine at load 31 to 33,
/// the older and the newer program back to back): before, 13.1 and 15.1 s and 233 MB, after, 7.4
/// and 6.7 s and 183 MB, librsvg 4.0 to 4.6 s and 109 MB. The large picture's layers are now
/// painted band by band, edge pixels blended four channels at once and the rasteriser's grown
/// arrays given back; what is left is the pixel work of a picture of 3200 x 3200 pixels, where
/// librsvg draws 256 x 256.
void BM_DashedCirclesBesideLibrsvg(benchmark::State& state) {
    const int count = int(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "quillora-bench-circles.XXXXXX").string();
    const fs::path home = mkdtemp(pattern.data());
    const fs::path set = home / "Documents/Icons/Hostile/Circles/large";
    fs::create_directories(set);
    fs::create_directories(home / ".config/Velmora");
    fs::create_directories(home / ".local/share/Velmora/Quillora/Stock Icons");
    std::ofstream(home / ".config/Velmora/Quillora.conf")
        << "[Folders]\nStockIconsRootPathname=" << (home / ".local/share/Velmora/Quillora/Stock Icons").string()
        << "/\nCustomIconsRootPathname=" << (home / "Documents/Icons").string() << "\n";
    {
        std::ofstream svg(set / "circles.svg");
        svg << "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320' viewBox='0 0 320 320'>";
        uint32_t seed = 1;
        const auto next = [&seed](uint32_t range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < count; ++i) {
            char shape[200];
            std::snprintf(shape, sizeof shape, "<circle cx='%u' cy='%u' r='20' fill='none' stroke='#%06x' "
                          "stroke-width='3' stroke-dasharray='2 1'/>", next(321), next(321), next(0x1000000));
            svg << shape;
        }
        svg << "</svg>\n";
    }
    const fs::path collection = home / "Circles.vmicp";
    std::ofstream(collection) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraIconCollection>\n"
                                 "  <Name>Circles</Name>\n  <Icon>\n    <Name>circles</Name>\n"
                                 "    <StockIconName>circles.svg</StockIconName>\n"
                                 "    <StockIconFamily>Hostile</StockIconFamily>\n"
                                 "    <StockIconSet>Circles</StockIconSet>\n"
                                 "    <ResourceIDValue>100</ResourceIDValue>\n  </Icon>\n</VelmoraIconCollection>\n";
    double load = -1;
    if (std::ifstream loadavg("/proc/loadavg"); loadavg) loadavg >> load;
    const fs::path out = home / "out";
    std::pair<double, double> ours, theirs;
    for (auto _ : state) {
        fs::remove_all(out);
        ours = RunMeasured({QUILLORA_BINARY_DIR "/quillora", "-g", collection.string(), "-d", out.string(), "-hp", "-png",
                            "-s256p"},
                           home);
        theirs = RunMeasured({"rsvg-convert", "-w", "256", "-h", "256", (set / "circles.svg").string(), "-o",
                              (home / "rsvg.png").string()},
                             home);
        state.SetIterationTime(ours.first);
        if (ours.first < 0 || !fs::exists(out / "256px/circles.png")) state.SkipWithError("the run failed");
    }
    state.counters["quillora_s"] = ours.first;
    state.counters["quillora_peak_MiB"] = ours.second;
    state.counters["rsvg_s"] = theirs.first;  // -1: rsvg-convert is missing or failed
    state.counters["rsvg_peak_MiB"] = theirs.second;
    if (theirs.first > 0) {
        state.counters["time_ratio"] = ours.first / theirs.first;
        state.counters["memory_ratio"] = ours.second / theirs.second;
    }
    state.counters["load"] = load;
    fs::remove_all(home);
}

}  // namespace

BENCHMARK(BM_DashedCirclesBesideLibrsvg)->Arg(4000)->Arg(40000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CommandLineRun200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RenderVersusEncode200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
