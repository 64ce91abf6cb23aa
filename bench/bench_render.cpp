// Rendering of 200 icons with an overlay in the bottom-right corner (with its mask) at 16, 32, 48
// and 256 pixels, whole (RenderIconImage) and split by stage: reading and inflating the icon
// file, XML loading, colour passes, writing the document as text, parsing it into a vector image,
// the icon's width, rasterising, resampling and masking with blending. RenderIconImage takes the
// overlay and mask images and icon widths of unchanged files from a memo of earlier results; the
// "Cold" case empties that memo before every icon.
//
// The icons are open icon sets from npm (scripts/test-icons.sh: Bootstrap and Tabler icons) in the
// standard icon form at ten times their size, written as vector icon files; without them the
// sample family's icons are used over and over. The overlay is the sample family's "plus".
#include "svg/ColorPasses.h"
#include "svg/IconDocument.h"
#include "svg/IconRender.h"
#include "svg/SvgIconForm.h"
#include "svg/SvgImageParser.h"
#include "svg/SvgRasterizer.h"
#include "utilities/ImageOperations.h"
#include "utilities/ImageResample.h"
#include "utilities/ZlibBlock.h"

#include <benchmark/benchmark.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kIcons = 200;

std::string DocumentText(wxXmlDocument& document) {
    document.SetFileEncoding("UTF-8");
    wxMemoryOutputStream out;
    document.Save(out, 2);
    std::string text(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}

bool WriteVmvi(const fs::path& path, const std::string& svg) {
    uLongf size = compressBound(svg.size());
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(svg.data()), svg.size(),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    std::ofstream out(path, std::ios::binary);
    auto le32 = [&](uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    out.write("VMVI", 4);
    le32(uint32_t(size + 4));
    le32(uint32_t(svg.size()));
    out.write(packed.data(), std::streamsize(size));
    return bool(out);
}

struct SvgImageDeleter {
    void operator()(SvgImage* image) const { DeleteSvgImage(image); }
};
using SvgImagePtr = std::unique_ptr<SvgImage, SvgImageDeleter>;

SvgImagePtr Parse(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return SvgImagePtr(ParseSvgImage(buffer.data(), "px", 96.0f));
}

/// The icon set of the benchmark, made once.
struct BenchIcons {
    fs::path folder;
    std::vector<wxString> icons;
    wxString overlay;  // without corner; the renderer sets it
    wxString overlayCorner, mask;

    BenchIcons() {
        static wxInitializer init;
        wxInitAllImageHandlers();
        std::string pattern = (fs::temp_directory_path() / "quillora-bench-render.XXXXXX").string();
        folder = mkdtemp(pattern.data());
        const fs::path npm = fs::path(QUILLORA_BINARY_DIR) / "test-icons" / "node_modules";
        std::vector<fs::path> sources;
        for (const fs::path& dir : {npm / "bootstrap-icons" / "icons", npm / "@tabler" / "icons" / "icons" / "outline"}) {
            if (!fs::is_directory(dir)) continue;
            std::vector<fs::path> all;
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".svg") all.push_back(e.path());
            std::sort(all.begin(), all.end());
            const size_t step = std::max<size_t>(1, all.size() / 100);
            for (size_t i = 0; i < 100 && i * step < all.size(); ++i) sources.push_back(all[i * step]);
        }
        for (const fs::path& source : sources) {
            if (icons.size() == kIcons) break;
            wxXmlDocument document;
            if (!LoadIconDocument(wxString::FromUTF8(source.string()), document)) continue;
            RescaleSvgDocument(document, 10.0);
            const fs::path target = folder / (source.stem().string() + std::to_string(icons.size()) + ".vmvi");
            if (WriteVmvi(target, DocumentText(document))) icons.push_back(wxString::FromUTF8(target.string()));
        }
        const fs::path family = fs::path(QUILLORA_BINARY_DIR) / "data" / "Stock Icons" / "Quill Basics";
        if (icons.empty()) {
            std::vector<wxString> sample;
            wxArrayString files;
            wxDir::GetAllFiles(wxString::FromUTF8((family / "Line" / "large").string()), &files, "*.vmvi", wxDIR_FILES);
            files.Sort();
            for (const wxString& f : files)
                if (!f.EndsWith(".o.vmvi")) sample.push_back(f);
            for (size_t i = 0; !sample.empty() && icons.size() < kIcons; ++i) icons.push_back(sample[i % sample.size()]);
        }
        overlay = wxString::FromUTF8((family / "Overlays" / "large" / "plus.vmvi").string());
        overlayCorner = wxString::FromUTF8((family / "Overlays" / "large" / "plus.4.vmvi").string());
        mask = wxString::FromUTF8((family / "Overlays" / "large" / "plus.4.mask.vmvi").string());
    }
    ~BenchIcons() { fs::remove_all(folder); }
};

BenchIcons& Icons() {
    static BenchIcons icons;
    return icons;
}

IconCompositionSettings Settings() {
    IconCompositionSettings settings;
    settings.overlayPosition = 4;
    settings.overlayOffset = 1;
    settings.colorize = true;
    settings.colorizeColor = wxColour(0x25, 0x63, 0xEB);
    settings.colorizeMode = 0;
    return settings;
}

int Nominal(const wxString& icon) { return std::max(1, GetSvgIconWidth(icon) / 10); }

void BM_RenderIconImage(benchmark::State& state) {
    BenchIcons& set = Icons();
    const IconCompositionSettings settings = Settings();
    const int size = int(state.range(0));
    for (auto _ : state)
        for (const wxString& icon : set.icons) benchmark::DoNotOptimize(RenderIconImage(icon, set.overlay, size, settings));
    state.SetItemsProcessed(state.iterations() * int64_t(set.icons.size()));
    state.counters["icons"] = double(set.icons.size());
}
BENCHMARK(BM_RenderIconImage)->Arg(16)->Arg(32)->Arg(48)->Arg(256)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same with the memo of earlier results emptied before every icon: each rendering draws its
// overlay and mask and reads its icon's width again, as the first rendering of a view does.
void BM_RenderIconImageCold(benchmark::State& state) {
    BenchIcons& set = Icons();
    const IconCompositionSettings settings = Settings();
    const int size = int(state.range(0));
    for (auto _ : state)
        for (const wxString& icon : set.icons) {
            ForgetRememberedRenderings();
            benchmark::DoNotOptimize(RenderIconImage(icon, set.overlay, size, settings));
        }
    state.SetItemsProcessed(state.iterations() * int64_t(set.icons.size()));
}
BENCHMARK(BM_RenderIconImageCold)->Arg(16)->Arg(32)->Arg(48)->Arg(256)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Stages, each over the 200 icons (RenderIconImage puts the overlay and its mask through the
// load, text, parse, rasterise and resample stages as well).

void BM_Stage1_ReadInflate(benchmark::State& state) {
    BenchIcons& set = Icons();
    for (auto _ : state)
        for (const wxString& icon : set.icons) {
            std::string text;
            benchmark::DoNotOptimize(ReadVmviFile(icon, text));
        }
}
BENCHMARK(BM_Stage1_ReadInflate)->Unit(benchmark::kMillisecond);

void BM_Stage2_XmlLoad(benchmark::State& state) {  // read + inflate + XML parse + normal form
    BenchIcons& set = Icons();
    for (auto _ : state)
        for (const wxString& icon : set.icons) {
            wxXmlDocument document;
            benchmark::DoNotOptimize(LoadIconDocument(icon, document));
        }
}
BENCHMARK(BM_Stage2_XmlLoad)->Unit(benchmark::kMillisecond);

void BM_Stage3_ColourPasses(benchmark::State& state) {  // on copies of loaded documents
    BenchIcons& set = Icons();
    std::vector<wxXmlDocument> loaded(set.icons.size());
    for (size_t i = 0; i < set.icons.size(); ++i) LoadIconDocument(set.icons[i], loaded[i]);
    const IconCompositionSettings settings = Settings();
    for (auto _ : state)
        for (const wxXmlDocument& original : loaded) {
            wxXmlDocument document(original);
            ColorizeDocument(document, settings.colorizeColor, settings.colorizeMode);
            benchmark::DoNotOptimize(document.GetRoot());
        }
}
BENCHMARK(BM_Stage3_ColourPasses)->Unit(benchmark::kMillisecond);

void BM_Stage4_WriteText(benchmark::State& state) {
    BenchIcons& set = Icons();
    std::vector<wxXmlDocument> loaded(set.icons.size());
    for (size_t i = 0; i < set.icons.size(); ++i) LoadIconDocument(set.icons[i], loaded[i]);
    for (auto _ : state)
        for (wxXmlDocument& document : loaded) benchmark::DoNotOptimize(DocumentText(document));
}
BENCHMARK(BM_Stage4_WriteText)->Unit(benchmark::kMillisecond);

void BM_Stage5_Parse(benchmark::State& state) {
    BenchIcons& set = Icons();
    std::vector<std::string> texts;
    for (const wxString& icon : set.icons) {
        wxXmlDocument document;
        LoadIconDocument(icon, document);
        texts.push_back(DocumentText(document));
    }
    for (auto _ : state)
        for (const std::string& text : texts) benchmark::DoNotOptimize(Parse(text));
}
BENCHMARK(BM_Stage5_Parse)->Unit(benchmark::kMillisecond);

void BM_Stage6_IconWidth(benchmark::State& state) {  // the icon file read a second time
    BenchIcons& set = Icons();
    for (auto _ : state)
        for (const wxString& icon : set.icons) {
            ForgetRememberedRenderings();
            benchmark::DoNotOptimize(GetSvgIconWidth(icon));
        }
}
BENCHMARK(BM_Stage6_IconWidth)->Unit(benchmark::kMillisecond);

void BM_Stage6_IconWidthRemembered(benchmark::State& state) {  // the same file again, unchanged
    BenchIcons& set = Icons();
    for (auto _ : state)
        for (const wxString& icon : set.icons) benchmark::DoNotOptimize(GetSvgIconWidth(icon));
}
BENCHMARK(BM_Stage6_IconWidthRemembered)->Unit(benchmark::kMillisecond);
void BM_Stage7_Rasterise(benchmark::State& state) {
    BenchIcons& set = Icons();
    const int size = int(state.range(0));
    std::vector<std::pair<SvgImagePtr, int>> images;  // image, render size e
    for (const wxString& icon : set.icons) {
        wxXmlDocument document;
        LoadIconDocument(icon, document);
        const int n = Nominal(icon);
        const int e = size >= n ? size / n * n : size;
        SvgImagePtr image = Parse(DocumentText(document));
        // drawn smaller than the document: rasterised at the document's size, then resampled
        const int raster = image && e < image->width ? int(image->width) : e;
        images.emplace_back(std::move(image), raster);
    }
    SvgRasterizer* rasterizer = CreateSvgRasterizer();
    std::vector<uint8_t> buffer(size_t(2048) * 2048 * 4);
    for (auto _ : state)
        for (auto& [image, e] : images) {
            if (!image || image->width <= 0 || e > 2048) continue;
            const float scale = float(double(e) / image->width);
            RasterizeSvgImageBuffer(rasterizer, image.get(), 0, 0, scale, buffer.data(), e, e, e * 4);
            benchmark::DoNotOptimize(buffer.data());
        }
    DeleteSvgRasterizer(rasterizer);
}
BENCHMARK(BM_Stage7_Rasterise)->Arg(16)->Arg(32)->Arg(48)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_Stage8_Resample(benchmark::State& state) {  // document-size rasters down to the render size
    BenchIcons& set = Icons();
    const int size = int(state.range(0));
    std::vector<std::pair<wxImage, int>> images;
    for (const wxString& icon : set.icons) {
        const int n = Nominal(icon);
        const int e = size >= n ? size / n * n : size;
        const wxImage full = RenderSvgIconImage(icon, 0, 0, 1.0, false, false, wxColour(0, 0, 0), nullptr);
        if (full.IsOk() && e < full.GetWidth()) images.emplace_back(full, e);
    }
    for (auto _ : state)
        for (const auto& [image, e] : images) benchmark::DoNotOptimize(ResampleImage(image, e, e));
    state.counters["images"] = double(images.size());
}
BENCHMARK(BM_Stage8_Resample)->Arg(16)->Arg(32)->Arg(48)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_Stage9_MaskBlend(benchmark::State& state) {
    BenchIcons& set = Icons();
    const int size = int(state.range(0));
    const wxImage icon = LoadIconImage(set.icons[0], size, 1.0, false, wxColour(0, 0, 0), nullptr);
    const wxImage overlay = LoadIconImage(set.overlayCorner, size, 1.0, false, wxColour(0, 0, 0), nullptr);
    const wxImage mask = LoadIconImage(set.mask, size, 1.0, false, wxColour(0, 0, 0), nullptr);
    for (auto _ : state)
        for (size_t i = 0; i < set.icons.size(); ++i) {
            wxImage image = icon.Copy();
            ApplyAlphaMask(image, mask);
            BlendImageOver(image, overlay);
            benchmark::DoNotOptimize(image.GetData());
        }
}
BENCHMARK(BM_Stage9_MaskBlend)->Arg(16)->Arg(32)->Arg(48)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
