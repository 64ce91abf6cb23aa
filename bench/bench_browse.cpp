// Browsing icon sets under a display (run it through xvfb-run):
//  - OpenSet: a set of 2,000 real icons (Bootstrap icons from npm, scripts/test-icons.sh, written
//    as vector icon files at ten times their size with the project's pack writer) listed and put
//    into an icons view the way the main window does it, then loaded by the view's own idle
//    handler until the thumbnails in view and the read-ahead rows have their images (the rest
//    load when scrolled to). Cold: empty thumbnail cache and renderer memo; Warm: the cache the
//    cold run wrote. Counters: the time until the thumbnails in view show, the idle events used
//    and the thumbnails rendered.
//  - CustomRefresh: one step of the once-a-second refresh of the icons view with 5,000 shown
//    custom SVG icons of which none changed (the cost paid every second), and a step that finds
//    one new file among them.
//  - SelectAll: select-all of 5,000 icons as the command does it (one list update), and a
//    Shift-click over the same range whose 5,000 selection events are gathered into one update;
//    PerEventUpdate shows what rebuilding the lists for each event would cost.
#include "DisplayBenchMain.h"
#include "library/BrowsingViews.h"
#include "library/IconSetLists.h"
#include "svg/IconDocument.h"
#include "svg/IconRender.h"
#include "svg/SvgIconForm.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "packtool/PackWriter.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void Pump() {
    for (int i = 0; i < 20 && wxTheApp->Pending(); ++i) wxTheApp->Dispatch();
    wxYield();
}

fs::path TempFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / name).string() + ".XXXXXX";
    return mkdtemp(pattern.data());
}

/// A shown frame with an icons view whose client area is 1000 x 800.
struct Window {
    wxFrame* frame;
    vmIconThumbnailCtrl* view;
    Window() {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0));
        view = new vmIconThumbnailCtrl(frame, 1000, wxDefaultPosition, wxDefaultSize,
                                       kThumbnailMultipleSelection | wxVSCROLL);
        frame->SetClientSize(1000, 800);
        view->SetSize(1000, 800);
        frame->Show();
        gIconsView = view;
        Pump();
    }
    ~Window() {
        gIconsView = nullptr;
        frame->Destroy();
        Pump();
    }
    void Fill() {
        view->BeginUpdate();
        view->Clear();
        for (const wxString& path : gIconFiles) view->Append(MakeIconViewItem(path));
        view->EndUpdate();
    }
};

/// A stock root with one family whose set holds 2,000 real icons, made once.
struct RealSet {
    fs::path root;
    size_t icons = 0;
    RealSet() {
        root = TempFolder("quillora-bench-browse");
        const fs::path set = root / "Stock/Bootstrap/Icons";
        fs::create_directories(set);
        fs::create_directories(root / "Stock/Bootstrap/Overlays");
        packtool::WriteIconSetFile(root / "Stock/Bootstrap/Overlays/_iconset",
                                   "<?xml version=\"1.0\"?><IconSet><Family>Bootstrap</Family></IconSet>");
        packtool::WriteIconSetFile(set / "_iconset",
                                   "<?xml version=\"1.0\"?><IconSet><Name>Icons</Name><Family>Bootstrap</Family></IconSet>");
        const fs::path source = fs::path(QUILLORA_BINARY_DIR) / "test-icons/node_modules/bootstrap-icons/icons";
        std::vector<fs::path> svgs;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(source, ec))
            if (e.path().extension() == ".svg") svgs.push_back(e.path());
        std::sort(svgs.begin(), svgs.end());
        for (const fs::path& svg : svgs) {
            if (icons == 2000) break;
            wxXmlDocument document;
            if (!LoadIconDocument(wxString::FromUTF8(svg.string()), document)) continue;
            RescaleSvgDocument(document, 10.0);
            document.SetFileEncoding("UTF-8");
            wxMemoryOutputStream out;
            document.Save(out, 2);
            std::string text(out.GetLength(), '\0');
            out.CopyTo(text.data(), text.size());
            if (packtool::WriteVmviFile(set / (svg.stem().string() + ".vmvi"), text)) ++icons;
        }
        fs::create_directories(root / "cache");
        gImageCacheFolder = wxString::FromUTF8((root / "cache").string()) + "/";
        gUseImageCache = true;
        gStockIconsRoot = wxString::FromUTF8((root / "Stock").string());
        gCustomIconsRoot = wxString::FromUTF8((root / "Custom").string());
    }
    ~RealSet() { fs::remove_all(root); }
};

RealSet& Set() {
    static RealSet set;
    return set;
}

bool AllLoaded(vmIconThumbnailCtrl* view, bool visibleOnly) {
    for (int i : view->GetLoadOrder()) {
        if (visibleOnly && !view->IsVisible(i)) continue;
        auto* item = static_cast<wxImageThumbnailItem*>(view->GetItem(i));
        if (!item->GetBitmap().IsOk() && !item->HasError()) return false;
    }
    return true;
}

void OpenSet(benchmark::State& state, bool cold) {
    RealSet& set = Set();
    if (set.icons < 2000) {
        state.SkipWithError("the Bootstrap icons are not installed (scripts/test-icons.sh)");
        return;
    }
    double inView = 0, idles = 0, renders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            fs::remove_all(set.root / "cache");
            fs::create_directories(set.root / "cache");
            ForgetRememberedRenderings();
        }
        ClearIconSetInfoCache();
        Window window;
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        gCurrentIconSetFolder = wxString::FromUTF8((set.root / "Stock/Bootstrap/Icons").string());
        gCurrentCustomIconsFolder = wxString::FromUTF8((set.root / "Custom/Bootstrap/Icons").string());
        LoadIconSetIcons(nullptr);
        window.Fill();
        long idleCount = 0;
        double visibleAt = -1;
        wxGUIEventLoop loop;
        // Watches the view's own loading: it runs after the view's idle handler.
        auto watch = [&](wxIdleEvent& event) {
            ++idleCount;
            if (visibleAt < 0 && AllLoaded(window.view, true))
                visibleAt = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (AllLoaded(window.view, false)) loop.Exit();
            event.Skip();
        };
        window.frame->Bind(wxEVT_IDLE, watch);
        wxWakeUpIdle();
        loop.Run();
        state.PauseTiming();
        window.frame->Unbind(wxEVT_IDLE, watch);
        inView += visibleAt;
        idles += double(idleCount);
        renders += double(window.view->GetLoadCount());
        state.ResumeTiming();
    }
    state.counters["icons"] = double(gIconFiles.size());
    state.counters["in_view_ms"] = benchmark::Counter(inView, benchmark::Counter::kAvgIterations);
    state.counters["idle_events"] = benchmark::Counter(idles, benchmark::Counter::kAvgIterations);
    state.counters["rendered"] = benchmark::Counter(renders, benchmark::Counter::kAvgIterations);
}

void BM_OpenSetCold(benchmark::State& state) { OpenSet(state, true); }
void BM_OpenSetWarm(benchmark::State& state) { OpenSet(state, false); }
BENCHMARK(BM_OpenSetCold)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSetWarm)->Iterations(2)->Unit(benchmark::kMillisecond);

/// A set folder with 5,000 custom SVG icons (and no stock icons), listed once.
struct CustomSet {
    fs::path root;
    CustomSet() {
        root = TempFolder("quillora-bench-custom");
        fs::create_directories(root / "Stock/Fam/Set");
        fs::create_directories(root / "Custom/Fam/Set");
        for (int i = 0; i < 5000; ++i) {
            std::ofstream(root / "Custom/Fam/Set" / ("icon-" + std::to_string(i) + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\"/>";
        }
        gStockIconsRoot = wxString::FromUTF8((root / "Stock").string());
        gCustomIconsRoot = wxString::FromUTF8((root / "Custom").string());
        gCurrentIconSetFolder = wxString::FromUTF8((root / "Stock/Fam/Set").string());
        gCurrentCustomIconsFolder = wxString::FromUTF8((root / "Custom/Fam/Set").string());
        LoadIconSetIcons(nullptr);
    }
    ~CustomSet() { fs::remove_all(root); }
};

void BM_CustomRefresh(benchmark::State& state) {
    CustomSet set;
    std::vector<ShownIcon> shown;
    for (const wxString& path : gIconFiles) shown.push_back({path, true, wxThumbnailItem::ReadFileTime(path)});
    const bool withNew = state.range(0) != 0;
    if (withNew) std::ofstream(set.root / "Custom/Fam/Set/new icon.svg") << "<svg/>";
    for (auto _ : state) {
        const CustomIconsRefresh plan = PlanCustomIconsRefresh(shown);
        benchmark::DoNotOptimize(plan.action);
        if (withNew != (plan.action == CustomIconsRefresh::Action::kAdd)) state.SkipWithError("unexpected plan");
    }
    state.counters["shown"] = double(shown.size());
}
BENCHMARK(BM_CustomRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// 5,000 items in an icons view and the same number of listed files.
struct Selection5000 {
    Window window;
    Selection5000() {
        gIconFiles.clear();
        gIconFilesSmall.clear();
        for (int i = 0; i < 5000; ++i) {
            gIconFiles.push_back(wxString::Format("/stock/Fam/Set/large/icon-%d.vmvi", i));
            gIconFilesSmall.push_back(wxString::Format("/stock/Fam/Set/small/icon-%d.vmvi", i));
        }
        window.view->BeginUpdate();
        for (const wxString& path : gIconFiles) window.view->Append(new wxThumbnailItem(path));
        window.view->EndUpdate();
    }
};

void BM_SelectAll(benchmark::State& state) {
    Selection5000 s;
    for (auto _ : state) {
        state.PauseTiming();
        s.window.view->ClearSelections();
        state.ResumeTiming();
        wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
        s.window.view->GetEventHandler()->ProcessEvent(selectAll);
        UpdateSelectedIcons();
        UpdateSelectionCounts();
    }
    if (gSelectedIconFiles.size() != 5000) state.SkipWithError("not all selected");
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// A Shift-click over 5,000 items: one event per item; `perEvent` rebuilds the lists for each.
void ShiftSelect(benchmark::State& state, bool perEvent) {
    Selection5000 s;
    bool dirty = false;
    s.window.frame->Bind(wxEVT_THUMBNAIL_ITEM_SELECTED, [&](wxThumbnailEvent&) {
        if (perEvent) {
            UpdateSelectedIcons();
            UpdateSelectionCounts();
        } else {
            dirty = true;
        }
    });
    for (auto _ : state) {
        state.PauseTiming();
        s.window.view->ClearSelections();
        s.window.view->SelectWithFlags(0, 0);
        state.ResumeTiming();
        s.window.view->SelectWithFlags(4999, kThumbnailShift);
        if (dirty) {
            UpdateSelectedIcons();
            UpdateSelectionCounts();
            dirty = false;
        }
    }
    if (gSelectedIconFiles.size() != 5000) state.SkipWithError("not all selected");
}
void BM_ShiftSelectGathered(benchmark::State& state) { ShiftSelect(state, false); }
void BM_ShiftSelectPerEventUpdate(benchmark::State& state) { ShiftSelect(state, true); }
BENCHMARK(BM_ShiftSelectGathered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftSelectPerEventUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, "bench_browse"); }
