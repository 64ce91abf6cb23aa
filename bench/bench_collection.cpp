// Collections: pasting many items of one name (each needs a resource identifier of its own, so a
// naive search would grow with the square of the count), and saving and loading a collection of
// 5,000 items against a stock root that holds their family and set.
#include "library/CollectionFile.h"
#include "library/IconCollection.h"

#include "utilities/Globals.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Builds one stock root in a temporary folder for every benchmark here: family "Bench" with a set
// "Set" of 100 placeholder icons (icon0.vmvi to icon99.vmvi) and an overlay folder, and points the
// global roots at it.
struct BenchRoot {
    fs::path root;
    BenchRoot() {
        // Static, so wxWidgets is set up once for the process before any wxString or colour work
        // and stays up until exit.
        static wxInitializer init;
        std::string pattern = (fs::temp_directory_path() / "quillora-bench-collection.XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "Bench/Set/large");
        fs::create_directories(root / "Bench/Overlays/large");
        for (int i = 0; i < 100; ++i) std::ofstream(root / "Bench/Set/large" / ("icon" + std::to_string(i) + ".vmvi")) << "VMVI";
        std::ofstream(root / "Bench/Overlays/large/plus.2.vmvi") << "VMVI";
        // Collection loading and saving resolve family and set against these globals; the custom
        // root is only a path under the folder and is not created here.
        gStockIconsRoot = root.string();
        gCustomIconsRoot = (root / "Custom").string();
    }
    ~BenchRoot() { fs::remove_all(root); }
};

// The function-local static makes the folder on the first call and removes it at program exit, so
// each benchmark calls this first to have the globals set before touching a collection.
BenchRoot& Root() {
    static BenchRoot root;
    return root;
}

// A VelmoraIconCollection text of n items all named "Arrow".
wxString SameNameDocument(int n) {
    // The items are built in a collection and serialised through its selection, so the text has
    // the same shape that a paste receives.
    IconCollection source;
    for (int i = 0; i < n; ++i)
        source.AddIcon("Arrow", "icon1.vmvi", "", "Bench", "Set", false, IconCompositionSettings(), -1);
    source.SelectAll();
    return source.GetSelectionXml(source.GetSelections());
}

void BM_PasteSameName(benchmark::State& state) {
    Root();
    const int n = int(state.range(0));
    const wxString text = SameNameDocument(n);
    for (auto _ : state) {
        IconCollection target;
        // The target already holds one "Arrow", so every pasted item arrives with a name that is
        // already taken.
        target.AddIcon("Arrow", "icon1.vmvi", "", "Bench", "Set", false, IconCompositionSettings(), -1);
        if (!target.PasteIconsXml(text)) state.SkipWithError("paste failed");
        benchmark::DoNotOptimize(target.GetCount());
        // The uniqueness check is paused out of the timing: the std::set drops duplicates, so a
        // size below the item count means two items share an identifier.
        state.PauseTiming();
        std::set<wxString> ids;
        for (size_t i = 0; i < target.GetCount(); ++i) ids.insert(target.GetItem(i).resourceId);
        if (ids.size() != target.GetCount()) state.SkipWithError("resource identifiers not unique");
        state.ResumeTiming();
    }
    // With Complexity() and the arguments 500 to 4000, the library fits a growth curve to the
    // times; a search that grows with the square of the count would show up as N^2.
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PasteSameName)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

// 5,000 items with overlays, colours and distinct names.
void Fill5000(IconCollection& c) {
    for (int i = 0; i < 5000; ++i) {
        IconCompositionSettings s(2, true, wxColour(200, 10, 10), i % 2 == 0, wxColour(0, 0, 255), 3, 255, 1, 0, true,
                                  false, *wxWHITE, 1.25);
        // i % 100 keeps every stock name among the 100 placeholder files; i % 3 puts the overlay
        // on two items of every three (i = 0 none, i = 1 and 2 "plus.vmvi").
        c.AddIcon(wxString::Format("Icon %d", i), wxString::Format("icon%d.vmvi", i % 100), i % 3 ? "plus.vmvi" : "",
                  "Bench", "Set", false, s, -1);
    }
}

void BM_SaveCollection5000(benchmark::State& state) {
    Root();
    IconCollection c;
    Fill5000(c);
    // The same file is overwritten on each iteration.
    const wxString path = (Root().root / "save.vmicp").string();
    for (auto _ : state)
        if (!SaveCollectionFile(c, path)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_SaveCollection5000)->Unit(benchmark::kMillisecond);

void BM_LoadCollection5000(benchmark::State& state) {
    Root();
    IconCollection c;
    Fill5000(c);
    const wxString path = (Root().root / "load.vmicp").string();
    // The file is written once before the loop, so only the loading is timed; a load that returns
    // fewer or more than 5,000 items counts as a failure.
    if (!SaveCollectionFile(c, path)) state.SkipWithError("save failed");
    for (auto _ : state) {
        IconCollection loaded;
        if (!LoadCollectionFile(loaded, path) || loaded.GetCount() != 5000) state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_LoadCollection5000)->Unit(benchmark::kMillisecond);

}  // namespace
