// The thumbnail grid under a display (run it through xvfb-run):
//  - Paint: one full paint of a 1000 x 800 view scrolled to the middle of 1,000, 10,000 and
//    50,000 items; it should not grow with the count (only the rows in view are visited).
//  - ShiftSelect: a Shift-click from the first to the last of 1,000, 5,000 and 20,000 items, with
//    one selection event per item, as the user's selection sends them; it should grow linearly.
//  - LoadView: a view of 2,000 real icons (Bootstrap icons from npm, scripts/test-icons.sh, written
//    as vector icon files at ten times their size with the project's pack writer) filled the way
//    the views do it: at most two items per idle event, a visible one first, each repainted when
//    loaded. Cold: empty thumbnail cache and renderer memo; Warm: the cache written by the cold run
//    before it (run both).
//    Counters: the longest stall of the event loop (the longest time between two idle events,
//    which holds the loads and the paints between them) and the idle events used.
#include "DisplayBenchMain.h"
#include "controls/ThumbnailCtrl.h"
#include "svg/IconDocument.h"
#include "svg/IconRender.h"
#include "svg/SvgIconForm.h"
#include "utilities/Globals.h"
#include "packtool/PackWriter.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void Pump() {
    for (int i = 0; i < 20 && wxTheApp->Pending(); ++i) wxTheApp->Dispatch();
    wxYield();
}

/// A shown frame with a grid whose client area is 1000 x 800.
struct View {
    wxFrame* frame;
    wxThumbnailCtrl* grid;
    explicit View(int imageSize = 72) {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0));
        grid = new wxThumbnailCtrl(frame, 1000, wxDefaultPosition, wxDefaultSize, kThumbnailMultipleSelection | wxVSCROLL,
                                   wxSize(imageSize, imageSize));
        frame->SetClientSize(1000, 800);
        grid->SetSize(1000, 800);
        frame->Show();
        Pump();
    }
    ~View() {
        frame->Destroy();
        Pump();
    }
};

void BM_Paint(benchmark::State& state) {
    View view;
    const int count = static_cast<int>(state.range(0));
    wxImage picture(64, 64);
    picture.SetRGB(wxRect(0, 0, 64, 64), 40, 90, 200);
    const wxBitmap shared(picture);
    view.grid->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        auto* item = new wxImageThumbnailItem(wxString::Format("/icons/icon-%d.vmvi", i));
        item->SetBitmap(shared);
        view.grid->Append(item);
    }
    for (int i = 0; i < count; i += 7) view.grid->Select(i);
    view.grid->EndUpdate();
    view.grid->Scroll(0, view.grid->GridLayout().ScrollUnits(count) / 2);
    const wxSize size = view.grid->GetClientSize();
    wxBitmap buffer(size);
    for (auto _ : state) {
        wxMemoryDC dc(buffer);
        view.grid->PrepareDC(dc);
        view.grid->PaintContents(dc, wxRegion(wxRect(size)));
    }
    state.counters["items"] = count;
}
BENCHMARK(BM_Paint)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ShiftSelect(benchmark::State& state) {
    View view;
    const int count = static_cast<int>(state.range(0));
    view.grid->BeginUpdate();
    for (int i = 0; i < count; ++i) view.grid->Append(new wxThumbnailItem(wxString::Format("/icons/icon-%d.svg", i)));
    view.grid->EndUpdate();
    long events = 0;
    view.frame->Bind(wxEVT_THUMBNAIL_ITEM_SELECTED, [&events](wxThumbnailEvent&) { ++events; });
    for (auto _ : state) {
        state.PauseTiming();
        view.grid->ClearSelections();
        view.grid->SelectWithFlags(0, 0);
        Pump();
        state.ResumeTiming();
        view.grid->SelectWithFlags(count - 1, kThumbnailShift);
    }
    state.counters["items"] = count;
    state.counters["events/iter"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShiftSelect)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Placeholders(benchmark::State& state) {
    View view;
    for (auto _ : state) view.grid->PreparePlaceholderBitmaps(57);
}
BENCHMARK(BM_Placeholders)->Unit(benchmark::kMillisecond);

/// 2,000 real icons as vector icon files in a temporary folder, made once.
struct RealIcons {
    fs::path folder;
    std::vector<wxString> files;
    RealIcons() {
        std::string pattern = (fs::temp_directory_path() / "quillora-bench-thumbnails.XXXXXX").string();
        folder = mkdtemp(pattern.data());
        const fs::path source = fs::path(QUILLORA_BINARY_DIR) / "test-icons" / "node_modules" / "bootstrap-icons" / "icons";
        std::vector<fs::path> svgs;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(source, ec))
            if (e.path().extension() == ".svg") svgs.push_back(e.path());
        std::sort(svgs.begin(), svgs.end());
        for (const fs::path& svg : svgs) {
            if (files.size() == 2000) break;
            wxXmlDocument document;
            if (!LoadIconDocument(wxString::FromUTF8(svg.string()), document)) continue;
            RescaleSvgDocument(document, 10.0);
            document.SetFileEncoding("UTF-8");
            wxMemoryOutputStream out;
            document.Save(out, 2);
            std::string text(out.GetLength(), '\0');
            out.CopyTo(text.data(), text.size());
            const fs::path target = folder / (svg.stem().string() + ".vmvi");
            if (packtool::WriteVmviFile(target, text)) files.push_back(wxString::FromUTF8(target.string()));
        }
        fs::create_directories(folder / "cache");
        gImageCacheFolder = wxString::FromUTF8((folder / "cache").string()) + "/";
        gUseImageCache = true;
    }
    ~RealIcons() { fs::remove_all(folder); }
};

RealIcons& Icons() {
    static RealIcons icons;
    return icons;
}

/// Fills the view the way the browsing views do and reports the time, the longest stall and the
/// idle events used.
void LoadView(benchmark::State& state, bool cold) {
    RealIcons& icons = Icons();
    if (icons.files.size() < 2000) {
        state.SkipWithError("the Bootstrap icons are not installed (scripts/test-icons.sh)");
        return;
    }
    double stall = 0, idles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            fs::remove_all(icons.folder / "cache");
            fs::create_directories(icons.folder / "cache");
            ForgetRememberedRenderings();
        }
        View view;
        view.grid->BeginUpdate();
        for (const wxString& file : icons.files) view.grid->Append(new wxImageThumbnailItem(file, "", false, 72));
        view.grid->EndUpdate();
        // The window's first paint (placeholders, fonts) belongs to showing it, not to loading.
        for (int i = 0; i < 10; ++i) {
            Pump();
            wxMilliSleep(10);
        }
        state.ResumeTiming();

        wxThumbnailCtrl* grid = view.grid;
        const int width = grid->GetThumbnailImageSize().x;
        int next = 0, loaded = 0;
        long idleCount = 0;
        Clock::time_point last = Clock::now();
        double longest = 0;
        auto load = [&](int index) {
            auto* item = static_cast<wxImageThumbnailItem*>(grid->GetItem(index));
            item->SetRequestedSize(width);
            if (item->LoadIfNeeded(grid)) {
                wxRect rect;
                if (grid->GetItemRect(index, rect)) grid->RefreshRect(rect);
            }
            ++loaded;
        };
        wxGUIEventLoop loop;
        auto onIdle = [&](wxIdleEvent& event) {
            const Clock::time_point now = Clock::now();
            // From the start of one idle event to the next: the loads, the paints and all else.
            const double gap = std::chrono::duration<double, std::milli>(now - last).count();
            if (getenv("QUILLORA_BENCH_STALLS") && gap > 8) fprintf(stderr, "idle %ld: %.1f ms\n", idleCount, gap);
            longest = std::max(longest, gap);
            last = now;
            ++idleCount;
            // A visible item without image first, then the first without image in index order.
            const auto [first, end] = grid->GridLayout().ItemsInBand(grid->GetViewStart().y * 10, 800, grid->GetCount());
            for (int i = first; i < end; ++i) {
                auto* item = static_cast<wxImageThumbnailItem*>(grid->GetItem(i));
                if (!item->GetBitmap().IsOk() && grid->IsVisible(i)) {
                    load(i);
                    break;
                }
            }
            while (next < grid->GetCount() && static_cast<wxImageThumbnailItem*>(grid->GetItem(next))->GetBitmap().IsOk()) ++next;
            if (next < grid->GetCount()) load(next);
            if (next >= grid->GetCount() - 1 && loaded >= grid->GetCount()) {
                bool all = true;
                for (int i = 0; i < grid->GetCount() && all; ++i)
                    all = static_cast<wxImageThumbnailItem*>(grid->GetItem(i))->GetBitmap().IsOk();
                if (all) {
                    loop.Exit();
                    return;
                }
            }
            event.RequestMore();
        };
        grid->Bind(wxEVT_IDLE, onIdle);
        last = Clock::now();
        wxWakeUpIdle();  // the loop sends idle events only once something woke it
        loop.Run();
        state.PauseTiming();
        grid->Unbind(wxEVT_IDLE, onIdle);
        stall = std::max(stall, longest);
        idles += static_cast<double>(idleCount);
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = stall;
    state.counters["idle_events"] = benchmark::Counter(idles, benchmark::Counter::kAvgIterations);
}

void BM_LoadViewCold(benchmark::State& state) { LoadView(state, true); }
void BM_LoadViewWarm(benchmark::State& state) { LoadView(state, false); }
BENCHMARK(BM_LoadViewCold)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadViewWarm)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, "bench_thumbnails"); }
