// Loading the information of an icon set for its icon files, over a generated set of 5,000 icons:
// repeated loads for icons of one set use the remembered folder contents; the "Cold" case forgets
// them before every load, as a first load does.
#include "utilities/IconSetInfo.h"

#include "utilities/Globals.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void WriteLe32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}

// A generated stock root with the family "Bench": set "Many" of 5,000 icons in "large" and
// "small" folders, and the family's "Overlays" information.
struct BenchSet {
    fs::path root;
    BenchSet() {
        static wxInitializer init;
        std::string pattern = (fs::temp_directory_path() / "quillora-bench.XXXXXX").string();
        root = mkdtemp(pattern.data());
        const fs::path set = root / "Bench/Many";
        for (const char* size : {"large", "small"}) fs::create_directories(set / size);
        for (int i = 0; i < 5000; ++i)
            for (const char* size : {"large", "small"})
                std::ofstream(set / size / ("icon" + std::to_string(i) + ".vmvi")) << "VMVI";
        WriteInfo(set / "_iconset", "<IconSet><Name>Many</Name><Family>Bench</Family><SizeSmall>16</SizeSmall>"
                                    "<Size>32</Size></IconSet>");
        fs::create_directories(root / "Bench/Overlays");
        WriteInfo(root / "Bench/Overlays/_iconset", "<IconSet><Name>Overlays</Name><Family>Bench</Family>"
                                                    "<OverlayOffset>2</OverlayOffset></IconSet>");
        gStockIconsRoot = root.string();
        gCustomIconsRoot = (root / "Custom").string();
    }
    ~BenchSet() { fs::remove_all(root); }
    static void WriteInfo(const fs::path& path, const std::string& xml) {
        uLongf size = compressBound(uLong(xml.size()));
        std::string stream(size, '\0');
        compress(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(xml.data()), uLong(xml.size()));
        std::ofstream out(path, std::ios::binary);
        out.write("INFO", 4);
        WriteLe32(out, uint32_t(size + 4));
        WriteLe32(out, uint32_t(xml.size()));
        out.write(stream.data(), std::streamsize(size));
    }
};

BenchSet& Set() {
    static BenchSet set;
    return set;
}

void LoadForIcons(benchmark::State& state, bool cold) {
    const fs::path large = Set().root / "Bench/Many/large";
    int i = 0;
    for (auto _ : state) {
        if (cold) ClearIconSetInfoCache();
        IconSetInfo info;
        const bool ok = info.LoadInfoForIconFile((large / ("icon" + std::to_string(i++ % 5000) + ".vmvi")).string());
        if (!ok || info.IconCount != 5000) state.SkipWithError("the generated set did not load");
        benchmark::DoNotOptimize(info);
    }
}

void BM_LoadInfoForIconFile_Remembered(benchmark::State& state) { LoadForIcons(state, false); }
void BM_LoadInfoForIconFile_Cold(benchmark::State& state) { LoadForIcons(state, true); }

}  // namespace

BENCHMARK(BM_LoadInfoForIconFile_Remembered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadInfoForIconFile_Cold)->Unit(benchmark::kMicrosecond);
