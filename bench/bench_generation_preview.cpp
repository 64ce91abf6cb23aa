// The generation preview under a display (run it through xvfb-run): one repaint of an unchanged
// combination (the cached bitmaps and the texts) and one change of the icon colour (a new
// composition and rendering of the large and small image on the grid with anchor points), with 1
// and with 50 selected overlays.
#include "DisplayBenchMain.h"
#include "controls/ThemeColours.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPreview.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A 32 by 32 icon, written as both the large and the small file of the single selected icon.
const char* kIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
                    "<path d=\"M4 4 L28 4 L28 28 C20 30 12 30 4 28 Z\" fill=\"#336699\"/>"
                    "<circle cx=\"16\" cy=\"16\" r=\"6\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/></svg>";

// Missing parent folders are created first because the stream cannot open a file inside a folder
// that does not exist; the write itself is not checked.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// Icons and overlays (every corner, large and small) in a temporary folder, selected.
struct Selection {
    fs::path root;
    explicit Selection(int overlays) {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // buffer; root then holds the folder that was created.
        std::string pattern = (fs::temp_directory_path() / "bench-preview.XXXXXX").string();
        root = mkdtemp(pattern.data());
        // All four selection lists are cleared so that no earlier benchmark's selection carries
        // over into this one.
        gSelectedIconFiles.clear();
        gSelectedIconFilesSmall.clear();
        gSelectedOverlayFiles.clear();
        gSelectedOverlayFilesSmall.clear();
        for (const char* size : {"large", "small"}) WriteText(root / "Line" / size / "arrow.svg", kIcon);
        gSelectedIconFiles.push_back(wxString((root / "Line/large/arrow.svg").string()));
        gSelectedIconFilesSmall.push_back(wxString((root / "Line/small/arrow.svg").string()));
        // Each overlay gets one file per corner (1 to 4) and per size, so eight files per overlay;
        // with 50 overlays that is 400 files.
        for (int i = 0; i < overlays; ++i) {
            const std::string name = "ov" + std::to_string(i);
            for (int corner = 1; corner <= 4; ++corner)
                for (const char* size : {"large", "small"})
                    WriteText(root / "Overlays" / size / (name + "." + std::to_string(corner) + ".svg"),
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\"><circle cx=\"24\" "
                              "cy=\"24\" r=\"7\" fill=\"#cc2222\"/></svg>");
            // Only the corner 4 files are selected, matching gGenerationPaneOverlayPos set to 4
            // below.
            gSelectedOverlayFiles.push_back(wxString((root / "Overlays/large" / (name + ".4.svg")).string()));
            gSelectedOverlayFilesSmall.push_back(wxString((root / "Overlays/small" / (name + ".4.svg")).string()));
        }
        // There is at least one combination: 1 overlay gives 1 and 50 overlays give 50.
        gCombinationCount = overlays > 1 ? overlays : 1;
        gCurrentCombinationIndex = 0;
        gCurrentIconSetInfo.Size = 32;
        gCurrentIconSetInfo.SizeSmall = 16;
        gShowGenerationPanelGrid = true;
        gShowGenerationPanelAnchorPoints = true;
        gShowGenerationPanelControlPoints = true;
        gGenerationPaneOverlayPos = 4;
        // The composition the main window hands the preview: the colours of the options.
        gBrowsingHost.compositionSettings = [] {
            // The lambda reads the globals each time it is called, so the colour that ColourChange
            // sets in each iteration reaches the composition.
            IconCompositionSettings settings;
            settings.overlayPosition = gGenerationPaneOverlayPos;
            settings.colorize = gColorizeIcons;
            settings.colorizeColor = gColourColorizeIcons;
            return settings;
        };
    }
    ~Selection() {
        // Resetting the host drops the lambda that reads these globals; passing an error code
        // keeps remove_all from throwing inside the destructor.
        gBrowsingHost = BrowsingHost();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

struct PreviewWindow {
    wxFrame* frame;
    vmGenerationReportCtrl* preview;
    wxBitmap target;
    PreviewWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(500, 700));
        preview = new vmGenerationReportCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(500, 700));
        frame->Show();
        // The target takes the preview's client size after the frame is shown, and Paint draws
        // into it through a memory DC.
        target = wxBitmap(preview->GetClientSize());
    }
    ~PreviewWindow() { frame->Destroy(); }
    void Paint() {
        wxMemoryDC dc(target);
        preview->PaintPreview(dc);
    }
};

void Repaint(benchmark::State& state) {
    Selection selection(int(state.range(0)));
    PreviewWindow window;
    // This first paint is outside the timed loop, so the loop measures only repaints of an
    // unchanged combination.
    window.Paint();
    const int renders = window.preview->RenderCount();
    for (auto _ : state) window.Paint();
    // If any timed repaint changed the render count, the whole run is reported as failed.
    if (window.preview->RenderCount() != renders) state.SkipWithError("a repaint rendered again");
    state.counters["large_px"] = window.preview->LastLayout().large;
}

void ColourChange(benchmark::State& state) {
    Selection selection(int(state.range(0)));
    PreviewWindow window;
    window.Paint();
    // Colouring is switched on after the untimed first paint, so that paint uses no colour.
    gColorizeIcons = true;
    int step = 0;
    for (auto _ : state) {
        // The red component is step times 37 modulo 256; for example, step 7 gives 259 mod 256,
        // which is 3. Because 37 and 256 share no factor, 256 consecutive steps give 256 different
        // colours.
        gColourColorizeIcons = wxColour((step++ * 37) % 256, 40, 90);
        // MarkStale is called before Paint so that every timed paint composes and renders again.
        window.preview->MarkStale();
        window.Paint();
    }
    // Both counters are read after the loop, so their totals include the untimed first paint.
    state.counters["renders"] = window.preview->RenderCount();
    state.counters["files_parsed"] = window.preview->VectorLoads();
}

// Each benchmark runs with 1 and with 50 selected overlays.
BENCHMARK(Repaint)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColourChange)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDisplayBenchmarks(argc, argv, "bench_generation_preview"); }
