// A very large icon set and a very large paste in the real main window, under a display (run it
// through xvfb-run), in a fresh home folder:
//  - LargeSet: a stock set of 50,000 generated icon files (tiny vector icons) is the remembered
//    set; the main window starts, fills its icons view and draws what is in view. Counters: the
//    time from creating the window to the first complete screen (every item in view drawn), the
//    thumbnails rendered by then, then the CPU seconds the process used and its resident memory
//    over the following idle period, with the window's own 100 ms timer running.
//  - PasteMany: the program with a set of 200 icons idles (the figure to compare with), then
//    40,000 items are pasted into the active collection (the clipboard document of the program's
//    own format), then the same idle period: CPU seconds, renders and resident memory.
// The idle period is QUILLORA_BENCH_IDLE_SECONDS seconds (30 when unset).
#include "App.h"
#include "DisplayBenchMain.h"
#include "MainFrame.h"
#include "library/BrowsingViews.h"
#include "library/VmIconCollectionView.h"
#include "packtool/PackWriter.h"
#include "utilities/Globals.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double RssMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int IdleSeconds() {
    const char* text = std::getenv("QUILLORA_BENCH_IDLE_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

/// Runs the toolkit's event loop, as the program does, until the condition holds (checked every
/// 20 ms) or the time is up; true when it held.
template <typename Condition>
bool RunUntil(Condition condition, double seconds) {
    if (condition()) return true;
    wxGUIEventLoop loop;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    bool held = false;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        held = condition();
        if (held || Clock::now() >= end) loop.Exit();
    });
    check.Start(20);
    loop.Run();
    check.Stop();
    return held;
}

/// Runs the toolkit's event loop for the time with nothing else waking it: what the program
/// does when left alone (its own timer and the idle events that follow).
void Idle(double seconds) {
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(int(seconds * 1000));
    loop.Run();
}

/// A home folder with a stock family whose one set holds `icons` icon files.
struct Home {
    fs::path root;
    explicit Home(int icons) {
        char pattern[] = "/tmp/quillora-bench-bigset.XXXXXX";
        root = mkdtemp(pattern);
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / ".local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / ".cache").c_str(), 1);
        setenv("QUILLORA_NO_WEBVIEW", "1", 1);
        const fs::path family = root / "Stock/Big";
        fs::create_directories(family / "Overlays");
        fs::create_directories(family / "Many");
        packtool::WriteIconSetFile(family / "Overlays/_iconset", "<?xml version=\"1.0\"?><IconSet><Family>Big</Family></IconSet>");
        packtool::WriteIconSetFile(family / "Many/_iconset",
                                   "<?xml version=\"1.0\"?><IconSet><Name>Many</Name><Family>Big</Family></IconSet>");
        for (int i = 0; i < icons; ++i) {
            // Each icon its own drawing, so no two share a cache entry.
            const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\"><rect x=\"" +
                                    std::to_string(2 + i % 7) + "\" y=\"" + std::to_string(2 + (i / 7) % 7) +
                                    "\" width=\"12\" height=\"12\" fill=\"#" + std::to_string(100000 + i % 899999) +
                                    "\"/></svg>";
            char name[32];
            std::snprintf(name, sizeof name, "icon-%05d.vmvi", i);
            packtool::WriteVmviFile(family / "Many" / name, svg);
        }
    }
    ~Home() { fs::remove_all(root); }
};

/// The main window over the home folder, shown, with the set of `icons` icons remembered.
struct Program {
    MainFrame* frame = nullptr;
    explicit Program(const Home& home) {
        ConfigureProgram(1);
        gConfig->Write("Folders/StockIconsRootPathname", wxString((home.root / "Stock").string()));
        gConfig->Write("Folders/CustomIconsRootPathname", wxString((home.root / "Custom").string()));
        gConfig->Write("Folders/CurrentStockIcons", wxString((home.root / "Stock/Big/Many").string()));
        frame = CreateMainWindow();
        frame->SetSize(1280, 900);
        frame->Show();
    }
    ~Program() {
        frame->Close(true);
        for (int i = 0; i < 200 && gMainFrame; ++i) Idle(0.01);
        ShutDownProgram();
    }
};

vmIconThumbnailCtrl* Icons() { return wxDynamicCast(gIconsView, vmIconThumbnailCtrl); }

bool InViewDrawn(wxThumbnailCtrl* view) {
    for (int index : view->GetLoadOrder()) {
        if (auto* item = dynamic_cast<wxImageThumbnailItem*>(view->GetItem(index))) {
            if (!item->GetBitmap().IsOk() && !item->HasError()) return false;
        } else if (auto* entry = dynamic_cast<vmIconThumbnailItem*>(view->GetItem(index))) {
            if (!entry->GetData().image.IsOk() && !entry->GetData().error) return false;
        }
    }
    return true;
}

/// Idles for the idle period and reports its CPU seconds, the renders and the memory.
void MeasureIdle(benchmark::State& state, wxThumbnailCtrl* view) {
    const double cpu = CpuSeconds();
    const size_t loads = view->GetLoadCount();
    const double seconds = IdleSeconds();
    Idle(seconds);
    state.counters["idle_s"] = seconds;
    state.counters["idle_cpu_s"] = CpuSeconds() - cpu;
    state.counters["idle_cpu_pct"] = 100.0 * (CpuSeconds() - cpu) / seconds;
    state.counters["idle_renders"] = double(view->GetLoadCount() - loads);
    state.counters["rss_after_idle_MiB"] = RssMiB();
    state.counters["held_pictures"] = double(view->GetResidency().Count());
    state.counters["held_MiB"] = double(view->GetResidency().Bytes()) / (1024.0 * 1024.0);
}

constexpr int kSetIcons = 50000;
constexpr int kPasted = 40000;

void BM_LargeSet(benchmark::State& state) {
    Home home(kSetIcons);
    for (auto _ : state) {
        const double rss = RssMiB();
        const double cpu = CpuSeconds();
        const Clock::time_point start = Clock::now();
        Program program(home);
        const bool shown = RunUntil([] { return Icons() && Icons()->GetCount() == kSetIcons && InViewDrawn(Icons()); }, 600);
        const double firstScreen = std::chrono::duration<double>(Clock::now() - start).count();
        if (!shown) {
            state.SkipWithError("the set was not shown");
            break;
        }
        state.counters["icons"] = double(Icons()->GetCount());
        state.counters["first_screen_s"] = firstScreen;
        state.counters["first_screen_cpu_s"] = CpuSeconds() - cpu;
        state.counters["renders_at_first_screen"] = double(Icons()->GetLoadCount());
        state.counters["rss_at_start_MiB"] = rss;
        state.counters["rss_first_screen_MiB"] = RssMiB();
        MeasureIdle(state, Icons());
    }
}
BENCHMARK(BM_LargeSet)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PasteMany(benchmark::State& state) {
    Home home(200);
    for (auto _ : state) {
        Program program(home);
        if (!RunUntil([] { return Icons() && Icons()->GetCount() == 200 && InViewDrawn(Icons()); }, 120)) {
            state.SkipWithError("the set was not shown");
            break;
        }
        VmIconCollectionView* collection = program.frame->GetActiveCollectionView();
        if (!collection) {
            state.SkipWithError("no collection");
            break;
        }
        // The program's own clipboard document of 40,000 icons: the set's icons over and over.
        std::vector<int> all(200);
        for (int i = 0; i < 200; ++i) all[size_t(i)] = i;
        const wxString one = SelectedIconsXml(all);
        const int open = one.Find("<Icon");
        const int close = one.Find("</VelmoraIconList>");
        if (open == wxNOT_FOUND || close == wxNOT_FOUND) {
            state.SkipWithError("unexpected clipboard document");
            break;
        }
        const wxString icons = one.Mid(size_t(open), size_t(close - open));
        wxString text = one.Left(size_t(open));
        for (int copy = 0; copy < kPasted / 200; ++copy) text += icons;
        text += one.Mid(size_t(close));
        // The same program left alone before the paste: the figure to compare with.
        const double before = CpuSeconds();
        Idle(IdleSeconds());
        state.counters["idle_cpu_pct_before_paste"] = 100.0 * (CpuSeconds() - before) / IdleSeconds();
        const double rss = RssMiB();
        const double cpu = CpuSeconds();
        const Clock::time_point start = Clock::now();
        collection->ClearSelections();
        if (!collection->PasteIconsXml(text) || collection->GetCount() != kPasted) {
            state.SkipWithError("the paste failed");
            break;
        }
        RunUntil([&] { return InViewDrawn(collection); }, 120);
        state.counters["pasted"] = double(collection->GetCount());
        state.counters["paste_drawn_s"] = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["paste_cpu_s"] = CpuSeconds() - cpu;
        state.counters["rss_before_paste_MiB"] = rss;
        state.counters["rss_after_paste_MiB"] = RssMiB();
        MeasureIdle(state, collection);
    }
}
BENCHMARK(BM_PasteMany)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, "bench_bigset"); }
