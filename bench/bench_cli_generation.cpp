// A command-line run of a 200-item collection of the sample family with PNG, ICO and ICNS at the
// default sizes (scales 1, 1.25, 1.5 and 2 of the large and small icons; ICO and ICNS at their
// standard sizes): wall time and peak memory of the program run without a display, and, in
// process on the same work list, the share of the run spent composing the images (rendering and
// resampling) against encoding and writing the files.
#include "generation/CommandLineRun.h"
#include "generation/FormatSteps.h"
#include "generation/GenerationOptions.h"
#include "generation/ItemComposition.h"
#include "generation/WorkList.h"
#include "library/CollectionFile.h"
#include "library/IconCollection.h"
#include "utilities/Globals.h"

#include "SampleFamilyNames.h"

#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

}  // namespace

BENCHMARK(BM_CommandLineRun200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RenderVersusEncode200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
