// The hostile inputs of the reproducer set, generated here: each must end in well under a second
// or two with a bounded result or a clear refusal. Figures per input, one run each; the counter
// peak_rss_MiB is the process's peak so far, an input's own when it runs alone
// (--benchmark_filter=BM_Name/args).
#include "library/CollectionFile.h"
#include "library/ColourPalettes.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"
#include "svg/IconDocument.h"
#include "svg/IconRender.h"
#include "svg/OverlayClip.h"
#include "svg/SvgShapeGraph.h"
#include "geometry/PolygonGraph.h"
#include "geometry/VectorPath.h"
#include "svg/SvgIconForm.h"
#include "svg/XamlComposition.h"
#include "utilities/IconSetInfo.h"
#include "utilities/XmlText.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kHead = "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320' viewBox='0 0 320 320'>";
const std::string kTriangle = "<path d='M10 10 L300 10 L150 300 Z'/>";

const fs::path& Root() {
    static const fs::path root = [] {
        static wxInitializer init;
        static wxLogNull quiet;
        std::string pattern = (fs::temp_directory_path() / "quillora-bench.XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    return root;
}

std::string Repeat(const std::string& piece, size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

wxString Write(const std::string& name, const std::string& bytes) {
    const fs::path path = Root() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A file of the magic number and one compressed block.
std::string MagicFile(const char* magic, const std::string& payload) {
    uLongf packed = compressBound(payload.size());
    std::string block(packed, '\0');
    compress2(reinterpret_cast<Bytef*>(block.data()), &packed, reinterpret_cast<const Bytef*>(payload.data()), payload.size(), 9);
    block.resize(packed);
    auto le = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    return std::string(magic, 4) + le(uint32_t(block.size() + 4)) + le(uint32_t(payload.size())) + block;
}

void PeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

void Render(benchmark::State& state, const wxString& path, int size = 32) {
    for (auto _ : state) {
        ForgetRememberedRenderings();
        benchmark::DoNotOptimize(RenderSvgIconImage(path, size, size, 1.0, false, false, *wxBLACK, nullptr));
    }
    PeakMemory(state);
}

void BM_HugeDeclaredSizeAt32(benchmark::State& state) {
    Render(state, Write("huge.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='16384' height='16384' viewBox='0 0 320 320'>" +
                                        kTriangle + "</svg>"));
}

// Groups nested arg 0 deep, closed (arg 1 = 1) or never closed (0), refused at the depth limit.
// 1,198,350 closed groups and 2,796,170 unclosed ones fill the 8 MiB of an icon document.
// Figures (each run alone, /usr/bin/time -v of the benchmark program): see the note of the change
// that made the reader stop at the limit; before it, the whole tree was built and then refused:
// 35 s and 366 MB for the closed ones, 62 s and 803 MB for the unclosed ones.
void BM_NestedGroups(benchmark::State& state) {
    const size_t depth = size_t(state.range(0));
    const bool closed = state.range(1) == 1;
    Render(state, Write("nested" + std::to_string(depth) + (closed ? "" : "-unclosed") + ".svg",
                        closed ? kHead + Repeat("<g>", depth) + kTriangle + Repeat("</g>", depth) + "</svg>"
                               : kHead + Repeat("<g>", depth)));
}

void BM_LongPathAttribute(benchmark::State& state) {
    const wxString path = Write("longpath.svg", kHead + "<path d='M0 0" + Repeat(" l1 1", 1550000) + "'/></svg>");  // 7.75 MB
    for (auto _ : state) {
        wxXmlDocument document;
        benchmark::DoNotOptimize(LoadIconDocument(path, document));
    }
}

void BM_Vmvi64MiBInflated(benchmark::State& state) {
    Render(state, Write("inflated.vmvi", MagicFile("VMVI", kHead + std::string((64 << 20) - 200, ' ') + kTriangle + "</svg>")));
}

void BM_IconSetLists(benchmark::State& state) {
    const bool darkMode = state.range(0) == 0;
    const int count = int(state.range(1));
    std::string list;
    for (int i = 0; i < count; ++i) {
        char item[16];
        std::snprintf(item, sizeof item, darkMode ? "%s#%06X" : "%smissing%d", i ? (darkMode ? "|" : ";") : "", i);
        list += item;
    }
    const std::string folder = (darkMode ? "darkmode" : "directory") + std::to_string(count);
    const std::string element = darkMode ? "DarkModeColorTransformation" : "IconDirectory";
    Write(folder + "/_iconset", MagicFile("INFO", "<IconSet><Name>n</Name><" + element + ">" + list + "</" + element + "></IconSet>"));
    for (int i = 0; i < 500 && !darkMode; ++i) Write(folder + "/icon" + std::to_string(i) + ".vmvi", MagicFile("VMVI", kHead + kTriangle + "</svg>"));
    for (auto _ : state) {
        IconSetInfo info;
        benchmark::DoNotOptimize(info.LoadInfo((Root() / folder).string()));
        fs::last_write_time(Root() / folder / "_iconset", fs::file_time_type::clock::now());  // no remembered result
    }
}

void BM_CutOfAMillionCommands(benchmark::State& state) {
    const std::string d = "M0 0" + Repeat(" l1 0", 1000000) + "Z";
    for (auto _ : state) {
        state.PauseTiming();
        wxXmlDocument icon, mask;
        const std::string maskText = "<svg><rect width='160' height='160'/></svg>";
        ParseXmlText(maskText.data(), maskText.size(), mask);
        const std::string iconText = "<svg><path/></svg>";
        ParseXmlText(iconText.data(), iconText.size(), icon);
        icon.GetRoot()->GetChildren()->AddAttribute("d", d);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ClipIconByOverlayMask(&icon, &mask, 1, 0, 0, 0, 0));
    }
}

void BM_StyleSheetRules(benchmark::State& state) {
    std::string sheet;
    for (int i = 0; i < state.range(0); ++i) {
        char rule[80];
        std::snprintf(rule, sizeof rule, ".c%d{fill:#%06x;stroke:#000;stroke-width:%d}", i, i, i % 9);
        sheet += rule;
    }
    const wxString path = Write("sheet" + std::to_string(state.range(0)) + ".svg",
                                kHead + "<style>" + sheet + "</style><rect class='c1' width='10' height='10'/></svg>");
    for (auto _ : state) {
        wxXmlDocument document;
        benchmark::DoNotOptimize(LoadIconDocument(path, document));
    }
}

// Sibling shapes through the XAML canvas and drawing forms (arg 1: 0 canvas, 1 drawing) and the
// icon form (2).
// Figures (one run each, the older and the newer program back to back on a machine loaded about
// three times over, so absolute times are inflated alike), 40,000 shapes: canvas 4667 / 8851 ms
// before, 2623 / 2585 ms after; drawing 5780 / 9140 ms before, 2360 / 1991 ms after; icon form
// 2106 / 1236 ms before, 900 / 498 ms after. 10,000 shapes: canvas 812 / 1397 -> 261 / 330 ms,
// drawing 931 / 1687 -> 211 / 278 ms. Instructions (callgrind, drawing, 10,000 shapes): 3.67e9
// before, 0.97e9 after. Saving the XAML through the toolkit converted every piece of text through
// the character set library under a lock, and every attribute name given as narrow text went
// through the C library's conversion; what is left is mostly fresh memory for the trees and the
// text, which is costly on this machine (a first run in a process takes about twice a later one).
void BM_SiblingShapes(benchmark::State& state) {
    const int count = int(state.range(0));
    std::string shapes;
    for (int i = 0; i < count; ++i)
        shapes += "<rect x='" + std::to_string(i % 317) + "' y='" + std::to_string(i / 317 % 317) + "' width='3' height='3'/>";
    const wxString path = Write("siblings" + std::to_string(count) + ".svg", kHead + shapes + "</svg>");
    IconCompositionSettings settings;
    for (auto _ : state) {
        switch (state.range(1)) {
            case 0: benchmark::DoNotOptimize(ComposeIconXamlCanvas(path, wxString(), settings, false)); break;
            case 1: benchmark::DoNotOptimize(ComposeIconXamlDrawing(path, wxString(), settings, false)); break;
            default: {
                wxXmlDocument document;
                LoadIconDocument(path, document);
                benchmark::DoNotOptimize(ConvertToIconSvg(document, 0.1));
            }
        }
    }
}

void BM_TinyDashesRoundCaps(benchmark::State& state) {
    Render(state, Write("dashes.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>"
                                      "<path d='M0 0 L0 2e18' stroke='#000' stroke-width='400' stroke-dasharray='1' "
                                      "stroke-linecap='round'/></svg>"));
}

// Dashes of 0.00001 along a closed path of 1,024 units (arg 0: 0 butt caps, 1 round caps), drawn
// at arg 1 pixels. Before such dashes were drawn uncut, round caps took 25-35 s and 0.55 GB and
// drew about 1% of the line (the cut count bound stopped the walk); butt caps drew nothing.
void BM_FineDashes(benchmark::State& state) {
    const bool round = state.range(0) == 1;
    const std::string name = std::string("finedashes-") + (round ? "round" : "butt") + ".svg";
    Render(state,
           Write(name, kHead + "<path fill='none' stroke='#000' stroke-width='4' stroke-linecap='" +
                           (round ? "round" : "butt") + "' stroke-dasharray='0.00001' d='M10 10 L310 310 L10 310 Z'/></svg>"),
           int(state.range(1)));
}

// 40,000 dashed circles of radius 20 with random centres and colours, drawn at 320 pixels (the
// document's size, as rsvg-convert draws it). Before the edges of a dash stroke were kept in
// their final form only, this peaked at 397 MB (rsvg-convert: 105 MB). Before layers painted early
// were painted band by band and the rasteriser gave back the arrays such a picture grows, 1840 ms
// and 126 MiB; after, 1212 ms and 93 MiB (load 30). The command-line run of it at 256 pixels
// beside rsvg-convert is BM_DashedCirclesBesideLibrsvg in bench_cli_generation.
void BM_DashedCircles(benchmark::State& state) {
    std::string shapes;
    uint32_t seed = 1;
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < 40000; ++i) {
        char shape[200];
        std::snprintf(shape, sizeof shape, "<circle cx='%u' cy='%u' r='20' fill='none' stroke='#%06x' stroke-width='3' "
                      "stroke-dasharray='2 1'/>", next(321), next(321), next(0x1000000));
        shapes += shape;
    }
    Render(state, Write("dashedcircles.svg", kHead + shapes + "</svg>"), 320);
}

// Arcs of radius 1e108 (a small and a large arc between near points), rendered (arg 0) and
// turned into shape areas for the cut (arg 1).
void BM_HugeRadiusArcs(benchmark::State& state) {
    std::string arcs;
    for (int i = 0; i < 50; ++i)
        arcs += "<path d='M10 " + std::to_string(10 + i) + " A1e108 1e108 0 " + std::to_string(i % 2) +
                " 1 300 " + std::to_string(300 - i) + " Z' fill='#000' stroke='#f00' stroke-width='2'/>";
    const std::string svg = kHead + arcs + "</svg>";
    const wxString path = Write("hugearcs.svg", svg);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            ForgetRememberedRenderings();
            benchmark::DoNotOptimize(RenderSvgIconImage(path, 256, 256, 1.0, false, false, *wxBLACK, nullptr));
        } else {
            wxXmlDocument document;
            ParseXmlText(svg.data(), svg.size(), document);
            for (wxXmlNode* shape = document.GetRoot()->GetChildren(); shape; shape = shape->GetNext()) {
                std::unique_ptr<PolygonGraph> fill;
                benchmark::DoNotOptimize(SvgElementToGraph(shape, 0, 0, fill));
            }
        }
    }
}

// One path of 10^6 commands (a zigzag) turned into its areas (arg 0 = 0: stroke width 0, which
// still strokes 1 unit wide, and its fill; 1: width 1), and rendered (2, refused by the document
// size limit).
void BM_MillionCommandPath(benchmark::State& state) {
    std::string d = "M0 0";
    d.reserve(12u << 20);
    for (int i = 0; i < 1000000; ++i) d += (i % 2) ? " l0.3 300" : " l0.01 -300";
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 320 320'><path d='" + d +
                            "' stroke='#000' stroke-width='" + (state.range(0) == 1 ? "1" : "0") + "'/></svg>";
    const wxString path = Write("million" + std::to_string(state.range(0)) + ".svg", svg);
    wxXmlDocument document;  // read once: the reading is not what is measured
    ParseXmlText(svg.data(), svg.size(), document);
    for (auto _ : state) {
        if (state.range(0) == 2) {
            ForgetRememberedRenderings();
            benchmark::DoNotOptimize(RenderSvgIconImage(path, 256, 256, 1.0, false, false, *wxBLACK, nullptr));
        } else {
            std::unique_ptr<PolygonGraph> fill;
            benchmark::DoNotOptimize(SvgElementToGraph(document.GetRoot()->GetChildren(), 0, 0, fill));
        }
    }
}

// Drawing many small shapes (arg 0: count) at 256 px, beside an ordinary icon of a few shapes.
// Figures (the older and the newer program back to back, same loaded machine), 100,000 shapes,
// three runs in one process each: 8540 / 1557 / 2061 and 9570 / 3581 / 3155 ms before, 5270 /
// 1355 / 2927 and 4607 / 1397 / 1589 ms after (on a quieter moment: 4397 / 1021 ms before, 1791 /
// 666 ms after). Every layer used to carry a paint of 256 colours (a kilobyte a shape, grown by
// doubling); only gradients take a ramp now. The first run is mostly reading the document into
// fresh memory (the parse trees); the rasteriser's own share is below a sixth of it.
void BM_DrawManyShapes(benchmark::State& state) {
    const int count = int(state.range(0));
    std::string shapes;
    for (int i = 0; i < count; ++i)
        shapes += "<rect x='" + std::to_string(i % 317) + "' y='" + std::to_string(i / 317 % 317) +
                  "' width='3' height='3' fill='#" + (i % 2 ? "c03020" : "2040a0") + "'/>";
    const wxString path = Write("draw" + std::to_string(count) + ".svg", kHead + shapes + "</svg>");
    Render(state, path);
}

// Documents with one long value (arg 0: bytes of the value; arg 1: 0 collection file, 1 clipboard
// document, 2 palette, 3 the toolkit's own file loader on the collection file, for comparison).
void BM_LongValueDocument(benchmark::State& state) {
    const std::string value(size_t(state.range(0)), 'v');
    const std::string suffix = std::to_string(state.range(0));
    const wxString collection = Write("long" + suffix + ".vmicp", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<VelmoraIconCollection><Name>" + value + "</Name></VelmoraIconCollection>\n");
    const wxString clipboard = wxString::FromUTF8("<VelmoraIconList><Icon><Name>" + value + "</Name></Icon></VelmoraIconList>");
    const wxString palette = Write("long" + suffix + ".vmpal", "<VelmoraPalette><Swatch><Name>" + value +
                                   "</Name><Color>#102030</Color></Swatch></VelmoraPalette>");
    for (auto _ : state) {
        switch (state.range(1)) {
            case 0: {
                IconCollection loaded;
                benchmark::DoNotOptimize(LoadCollectionFile(loaded, collection));
                break;
            }
            case 1: {
                std::vector<IconRecord> records;
                benchmark::DoNotOptimize(ReadIconDocument(clipboard, records));
                break;
            }
            case 2: {
                ColorPalette colours;
                benchmark::DoNotOptimize(LoadXmlPalette(colours, palette));
                break;
            }
            default: {
                wxXmlDocument document;
                benchmark::DoNotOptimize(document.Load(collection));
            }
        }
    }
}

}  // namespace

BENCHMARK(BM_HugeRadiusArcs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MillionCommandPath)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawManyShapes)->Arg(5)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongValueDocument)
    ->ArgsProduct({{800 << 10, 8 << 20}, {0, 1, 2}})
    ->Args({800 << 10, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StyleSheetRules)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SiblingShapes)->ArgsProduct({{10000, 40000}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TinyDashesRoundCaps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FineDashes)->ArgsProduct({{0, 1}, {32, 320}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DashedCircles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HugeDeclaredSizeAt32)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NestedGroups)
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({1198350, 1})
    ->Args({1000000, 0})
    ->Args({2796170, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LongPathAttribute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Vmvi64MiBInflated)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IconSetLists)->Args({0, 100000})->Args({0, 400000})->Args({1, 100000})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CutOfAMillionCommands)->Unit(benchmark::kMillisecond)->Iterations(3);
