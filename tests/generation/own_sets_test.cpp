// Icon sets of one's own on the command line: a collection saved by the program, its icons below
// the custom icon root, generated as a user runs it. Own icons keep their stroke widths unless
// their set says its stroke is adjustable (checked against rsvg-convert of the source), every
// folder is read a fixed number of times whatever the number of items, and an item that takes
// another name beside one of the same name is reported.
#include "GenerationFixtures.h"

#include "generation/CommandLineRun.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/ItemComposition.h"
#include "library/CollectionFile.h"
#include "library/GeneratedIcon.h"
#include "library/IconCollection.h"
#include "packtool/PackWriter.h"
#include "platform/FileNameConversion.h"
#include "platform/Paths.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// An outline icon drawn as tabler's are: a 24-unit grid, stroke width 2 set on the root.
constexpr const char* kOutlineBell =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )"
    R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path stroke="none" d="M0 0h24v24H0z" fill="none"/>)"
    R"(<path d="M10 5a2 2 0 1 1 4 0a7 7 0 0 1 4 6v3a4 4 0 0 0 2 3h-16a4 4 0 0 0 2 -3v-3a7 7 0 0 1 4 -6"/>)"
    R"(<path d="M9 17v1a3 3 0 0 0 6 0v-1"/></svg>)";

wxString W(const fs::path& path) { return wxString::FromUTF8(path.string()); }

/// Writes the icon, making its folders.
bool WriteIcon(const fs::path& path) {
    fs::create_directories(path.parent_path());
    return testsupport::WriteFile(path, kOutlineBell);
}

/// A home with a stock root and a custom root; restores the globals a run changes.
class OwnSets : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureImageHandlers();
        ResetOptions();
        gStockIconsRoot = W(stock);
        gCustomIconsRoot = W(custom);
        fs::create_directories(stock);
        fs::create_directories(custom);
    }
    void TearDown() override {
        ResetOptions();
        gStockIconsRoot = savedStock;
        gCustomIconsRoot = savedCustom;
        gExportFolder = savedExport;
        gCommandLineCollectionFile.clear();
        gCommandLineDestinationFolder.clear();
        gHideProgress = false;
        gVectorFontIcons = gFontForgeAvailable = false;
        gUserDataFolder = savedData;
        gFontName = savedFontName;
        gFontCharStartIndex = savedFontStart;
        gCurrentIconSetInfo.Reset();
        ClearIconSetInfoCache();
    }

    /// A stock set folder with an information file (and no icons: own icons mirror it).
    void StockSet(const std::string& family, const std::string& set, bool adjustableStroke) {
        const fs::path folder = stock / family / set;
        fs::create_directories(folder);
        std::string xml = "<IconSet><Name>" + set + "</Name><Family>" + family + "</Family><Size>24</Size>";
        if (adjustableStroke) xml += "<AdjustableLineStroke>1</AdjustableLineStroke><DefaultLineStroke>1.5</DefaultLineStroke>";
        ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset", xml + "</IconSet>"));
    }

    /// An item as the program adds it, with the line stroke an older version stored.
    static CollectionItem Item(const wxString& name, const wxString& file, const wxString& family, const wxString& set,
                               double lineStroke) {
        IconCompositionSettings settings;
        settings.lineStroke = lineStroke;
        return CollectionItem(name, file, family, set, wxString(), settings);
    }

    /// Saves the items as a collection document and runs the command line over it; the
    /// messages in order and the exit code.
    int Generate(const std::vector<CollectionItem>& items, const fs::path& out, std::vector<wxString>* messages = nullptr) {
        IconCollection collection;
        for (const CollectionItem& item : items) collection.InsertItem(item, -1);
        const fs::path document = dir / "own.vmicp";
        EXPECT_TRUE(SaveCollectionFile(collection, W(document)));
        gCommandLineCollectionFile = W(document);
        gCommandLineDestinationFolder = W(out);
        gHideProgress = true;
        return RunCommandLineGeneration([&](const wxString& line) {
            if (messages) messages->push_back(line);
        });
    }

    /// The overlap of each drawn file with its source (coverage_overlap.py), by drawn file.
    static std::map<std::string, double> Overlaps(const std::vector<std::pair<fs::path, fs::path>>& pairs) {
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         (testsupport::SourceDir() / "tests/generation/coverage_overlap.py").string()};
        for (const auto& [source, drawn] : pairs) {
            argv.push_back(source.string());
            argv.push_back(drawn.string());
        }
        const testsupport::RunResult result = testsupport::Run(argv);
        EXPECT_EQ(result.status, 0) << result.output;
        std::map<std::string, double> overlaps;
        std::istringstream lines(result.output);
        double overlap = 0;
        for (std::string file; lines >> overlap >> file;) overlaps[file] = overlap;
        return overlaps;
    }

    /// Every file below the folder, relative to it, for messages.
    static std::string Listing(const fs::path& folder) {
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) listing += " " + fs::relative(entry.path(), folder).string();
        return listing;
    }

    testsupport::TempDir dir;
    const fs::path stock = dir / "stock", custom = dir / "custom";
    const wxString savedStock = gStockIconsRoot, savedCustom = gCustomIconsRoot, savedExport = gExportFolder;
    const wxString savedData = gUserDataFolder, savedFontName = gFontName, savedFontStart = gFontCharStartIndex;
};

}  // namespace

// The line stroke an item stores changes an icon's strokes only where the icon's set says its
// stroke is adjustable; a set of one's own, or a set with a fixed stroke, keeps the icon's own
// widths at every stored value, in the PNG and the SVG files alike.
TEST_F(OwnSets, OwnIconsKeepTheirStrokeUnlessTheirSetsStrokeIsAdjustable) {
    QUILLORA_REQUIRE_PROGRAM("rsvg-convert");
    StockSet("Sample", "Adjustable", true);
    StockSet("Sample", "Fixed", false);
    for (const char* set : {"Tabler/Outline", "Sample/Adjustable", "Sample/Fixed"})
        ASSERT_TRUE(WriteIcon(custom / set / "large" / "bell.svg"));
    const fs::path source = custom / "Tabler/Outline/large/bell.svg";

    const struct {
        const char* family;
        const char* set;
        double stored;
        bool keepsOwnStroke;
    } cases[] = {
        {"Tabler", "Outline", 0.0, true},   {"Tabler", "Outline", 1.0, true}, {"Tabler", "Outline", 1.5, true},
        {"Tabler", "Outline", 3.0, true},   {"Sample", "Fixed", 1.0, true},   {"Sample", "Adjustable", 0.0, true},
        {"Sample", "Adjustable", 2.0, true}, {"Sample", "Adjustable", 1.0, false},
    };
    std::vector<CollectionItem> items;
    for (size_t i = 0; i < std::size(cases); ++i)
        items.push_back(Item(wxString::Format("case%zu", i), "bell.svg", cases[i].family, cases[i].set, cases[i].stored));
    gVectorSvgIcons = true;
    gBitmapPngIcons = true;
    gBitmap200 = true;
    const fs::path out = dir / "out";
    ASSERT_EQ(Generate(items, out), kExitSuccess);

    std::vector<std::pair<fs::path, fs::path>> pairs;
    for (size_t i = 0; i < std::size(cases); ++i)
        for (const std::string& file : {"png/2x/case" + std::to_string(i) + ".png", "svg/case" + std::to_string(i) + ".svg"}) {
            ASSERT_TRUE(fs::exists(out / file)) << file << " among" << Listing(out);
            pairs.emplace_back(source, out / file);
        }
    const std::map<std::string, double> overlaps = Overlaps(pairs);
    ASSERT_EQ(overlaps.size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& c = cases[i / 2];
        const double overlap = overlaps.at(pairs[i].second.string());
        if (c.keepsOwnStroke)
            EXPECT_GE(overlap, 0.95) << c.family << "/" << c.set << " stored " << c.stored << ": " << pairs[i].second;
        else
            EXPECT_LT(overlap, 0.75) << "the adjustable set takes the stored half width: " << pairs[i].second;
    }
}

// The line stroke the generation pane gives new items: the set's current stroke where it is
// adjustable, else 0, also for a set of one's own that has no information at all.
TEST_F(OwnSets, NewItemsStoreALineStrokeOnlyForAdjustableSets) {
    StockSet("Sample", "Adjustable", true);
    StockSet("Sample", "Fixed", false);
    const struct {
        std::string set;
        double expected;
    } cases[] = {
        {"Sample/Adjustable", 2.25},
        {"Sample/Fixed", 0.0},
        {"Tabler/Outline", 0.0},  // one's own set: no stock set of its names
    };
    for (const auto& c : cases) {
        gCurrentIconSetInfo.LoadInfo(W(stock / c.set));
        gCurrentIconSetInfo.LineStroke = 2.25;  // as the line-stroke field sets it
        EXPECT_EQ(GetCurrentCompositionSettings().lineStroke, c.expected) << c.set;
    }
}

// A run reads each folder a fixed number of times: a collection of many own icons costs no more
// folder reads than one of a few, whether the set keeps its icons in "large" and "small" or in
// the set folder itself.
TEST_F(OwnSets, FolderReadsPerRunDoNotGrowWithTheItems) {
    gVectorSvgIcons = true;
    gBitmapPngIcons = true;
    gBitmap100 = true;
    const struct {
        const char* layout;
        std::vector<std::string> folders;
    } layouts[] = {
        {"Flat", {""}},
        {"Large", {"large"}},
        {"Sized", {"large", "small"}},
    };
    for (const auto& layout : layouts) {
        std::vector<size_t> reads;
        for (size_t count : {2u, 24u}) {
            std::vector<CollectionItem> items;
            for (size_t i = 0; i < count; ++i) {
                const std::string file = "icon" + std::to_string(i) + ".svg";
                for (const std::string& sub : layout.folders)
                    ASSERT_TRUE(WriteIcon(custom / "Mine" / layout.layout / sub / file));
                items.push_back(Item(wxString::FromUTF8(file.substr(0, file.size() - 4)), wxString::FromUTF8(file),
                                     "Mine", layout.layout, 0.0));
            }
            const fs::path out = dir / ("out-" + std::string(layout.layout) + std::to_string(count));
            const size_t before = platform::FolderListingCount();
            ASSERT_EQ(Generate(items, out), kExitSuccess) << layout.layout;
            reads.push_back(platform::FolderListingCount() - before);
            // Sets with small icons write both sizes in their folders.
            EXPECT_TRUE(fs::exists(out / "svg" / (layout.folders.size() > 1 ? "large" : "") / "icon1.svg")) << Listing(out);
        }
        EXPECT_EQ(reads[1], reads[0]) << layout.layout << ": folder reads for 24 items against 2";
    }
}

// Two items of one name (an own icon beside another of its name) are both written, the second
// under a new name, and the run says so among its messages.
TEST_F(OwnSets, RenamedOutputsAreReported) {
    for (const char* set : {"Outline", "Filled"})
        ASSERT_TRUE(WriteIcon(custom / "Tabler" / set / "bell.svg"));
    ASSERT_TRUE(WriteIcon(custom / "Tabler/Outline/home.svg"));
    gVectorSvgIcons = true;
    const fs::path out = dir / "out";
    std::vector<wxString> messages;
    ASSERT_EQ(Generate({Item("bell", "bell.svg", "Tabler", "Outline", 0), Item("Bell", "bell.svg", "Tabler", "Filled", 0),
                        Item("home", "home.svg", "Tabler", "Outline", 0)},
                       out, &messages),
              kExitSuccess);
    EXPECT_TRUE(fs::exists(out / "bell.svg"));
    EXPECT_TRUE(fs::exists(out / "Bell_2.svg"));
    EXPECT_EQ(messages, (std::vector<wxString>{"\"Bell\" written as \"Bell_2\": another icon of the run has that name"}));
}

// Icons of one's own come on canvases of any size: 16 and 24 units, the 32 of the stock grid, and
// 512 to 2048 (960 is Material Symbols' canvas); some state only a viewBox. Beside the sample set
// each is drawn at the pixels asked for: every canvas renders, the PNGs look as librsvg draws the
// source, a pixel inside the filled bar has the icon's exact colour and opacity, and the item's
// render caches stay within 1024 pixels (a 1024-unit canvas was drawn at 10240 pixels, 445 MB, a
// 2048-unit one not at all).
TEST_F(OwnSets, OwnIconsOfAnyCanvasRenderAtTheSizesAskedFor) {
    QUILLORA_REQUIRE_PROGRAM("rsvg-convert");
    const struct {
        const char* name;
        int canvas;
        bool sized;  // width and height stated beside the viewBox
    } canvases[] = {{"vb16", 16, true},    {"vb24", 24, true},     {"vb32", 32, true},    {"vb512", 512, true},
                    {"vb960", 960, true},  {"vb2048", 2048, true}, {"vbonly", 1024, false}};
    std::vector<CollectionItem> items;
    for (const auto& c : canvases) {
        const double v = c.canvas;
        char svg[640];
        std::snprintf(svg, sizeof svg,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\"%s viewBox=\"0 0 %d %d\">"
                      "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#2E5EAA\"/>"
                      "<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"#2E5EAA\"/></svg>",
                      c.sized ? (" width=\"" + std::to_string(c.canvas) + "\" height=\"" + std::to_string(c.canvas) + "\"").c_str() : "",
                      c.canvas, c.canvas, v * 0.1, v * 0.4, v * 0.8, v * 0.2, v * 0.5, v * 0.2, v * 0.12);
        const fs::path file = custom / "Mine/Canvas" / (std::string(c.name) + ".svg");
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(testsupport::WriteFile(file, svg));
        items.push_back(Item(c.name, wxString::FromUTF8(file.filename().string()), "Mine", "Canvas", 0.0));
    }
    gBitmapPngIcons = true;
    gBitmap16x16 = gBitmap32x32 = gBitmap48x48 = true;
    const fs::path out = dir / "out";
    ASSERT_EQ(Generate(items, out), kExitSuccess) << Listing(out);

    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/generation/compare_renders.py").string()};
    for (const auto& c : canvases)
        for (const int size : {16, 32, 48}) {
            const fs::path png = out / (std::to_string(size) + "px") / (std::string(c.name) + ".png");
            ASSERT_TRUE(fs::exists(png)) << png << " among" << Listing(out);
            argv.push_back((custom / "Mine/Canvas" / (std::string(c.name) + ".svg")).string());
            argv.push_back(png.string());
            if (size == 16) continue;
            // The bar covers rows 0.4 to 0.6 of the image: its middle row is covered whole.
            wxImage image;
            ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
            const int x = size / 4, y = size / 2;
            EXPECT_EQ((std::array<int, 4>{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), image.GetAlpha(x, y)}),
                      (std::array<int, 4>{0x2E, 0x5E, 0xAA, 255}))
                << c.name << " at " << size;
        }
    const testsupport::RunResult compared = testsupport::Run(argv);
    ASSERT_EQ(compared.status, 0) << compared.output;
    std::istringstream lines(compared.output);
    double mean = 0;
    int count = 0;
    for (std::string file; lines >> mean >> file; ++count) EXPECT_LT(mean, 3.0) << file;
    EXPECT_EQ(count, int(std::size(canvases)) * 3);

    // What the sizes cost: the largest canvas composes through caches of at most 1024 pixels.
    const wxString large = W(custom / "Mine/Canvas/vb2048.svg");
    GenerationItem item("vb2048", large, wxString(), wxString(), wxString(), IconCompositionSettings());
    for (const int size : {16, 32, 256}) ASSERT_TRUE(ComposeItemImage(item, CompositionMode::RasterFile, size, false, 0).IsOk());
    EXPECT_LE(item.largeRenderCache.GetWidth(), kLargestCacheSide);
    EXPECT_FALSE(item.renderCache1024.IsOk() && item.renderCache1024.GetWidth() > kLargestCacheSide);
}

// Every name a collection holds gives its own file in every format, or is named in the run's
// messages: names that clean to one file name ("a/b" and "a_b", "Home" and "home", two long names
// cut alike) are told apart, a name longer in bytes than a file name holds is cut on a character
// boundary, and own icons whose file names hold a control character or a byte that is not UTF-8
// are found. Each item draws a square of its own colour, so each file shows whose drawing it holds.
TEST_F(OwnSets, EveryNameGivesItsOwnFileInEveryFormat) {
    platform::UseFileNameConversion();
    const std::string n255(255, 'n'), n300(300, 'n');
    std::string cjk, eAcute;
    for (int i = 0; i < 180; ++i) cjk += "\xe5\xad\x97";
    for (int i = 0; i < 200; ++i) eAcute += "\xc3\xa9";
    const struct {
        std::string name, file, written;  // the item's name, its icon file's bytes, the SVG file's name
    } rows[] = {
        {"plain", "", "plain"},
        {"a/b", "", "a_b"},
        {"a_b", "", "a_b_2"},
        {"../../escaped", "", "_.__._escaped"},
        {"..", "", "_."},
        {".", "", "_"},
        {"-rf", "", "-rf"},
        {"c:\\win\\x", "", "c:_win_x"},
        {"Home", "", "Home"},
        {"home", "", "home_2"},
        {n255, "", std::string(180, 'n')},
        {n300, "", std::string(178, 'n') + "_2"},
        {cjk, "", cjk.substr(0, 180)},
        {eAcute, "", eAcute.substr(0, 180)},
        {"ctl\x01\x1bx", "", "ctl__x"},
        {"tab\tnew\nline", "", "tab_new_line"},
        {" lead", "", " lead"},
        {"trail. ", "", "trail. "},
        {"pic.png", "", "pic.png"},
        {"<&>\"'", "", "<&>\"'"},
        {"caf\xe9", "", "caf\xc3\xa9"},  // an item named after an own icon file that is Latin-1
        {"ctlfile", "ctl\x01\x1bx.svg", "ctlfile"},
        {"latin1file", "caf\xe9.svg", "latin1file"},
    };
    const size_t count = std::size(rows);
    const auto colour = [](size_t i) { return wxColour(static_cast<unsigned char>(10 + 10 * i), 0x80, 0x40); };
    std::vector<CollectionItem> items;
    for (size_t i = 0; i < count; ++i) {
        const std::string file = rows[i].file.empty() ? "c" + std::to_string(i) + ".svg" : rows[i].file;
        const fs::path path = custom / "Own" / "Set" / "large" / file;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(testsupport::WriteFile(
            path, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'><rect x='4' y='4' width='24' height='24' "
                  "fill='" + colour(i).GetAsString(wxC2S_HTML_SYNTAX).utf8_string() + "'/></svg>"));
        items.push_back(Item(wxString(rows[i].name.c_str(), *wxConvFileName), wxString(file.c_str(), *wxConvFileName), "Own", "Set", 0));
    }
    gVectorSvgIcons = gVectorXamlIcons = gBitmapPngIcons = gBitmapIcoIcons = true;
    *FixedSizeFlag(3) = true;  // 32 pixels
    ASSERT_EQ(kFixedBitmapSizes[3], 32);
    gFontForgeExePathname = FindFontForge();
    gFontForgeAvailable = gVectorFontIcons = !gFontForgeExePathname.empty();
    gUserDataFolder = W(dir / "data") + "/";
    gFontName = "Icons";
    gFontCharStartIndex = "xE000";
    const fs::path out = dir / "out";
    std::vector<wxString> messages;
    const int code = Generate(items, out, &messages);
    wxString said;
    for (const wxString& message : messages) said += message + "\n";
    ASSERT_EQ(code, kExitSuccess) << said;
    for (const char* renamed : {"\"a_b\" written as \"a_b_2\"", "\"home\" written as \"home_2\""})
        EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                               [&](const wxString& m) { return m.StartsWith(renamed); }),
                  messages.end())
            << renamed;

    // Which row's colour a picture's centre holds.
    const auto rowOf = [&](const wxImage& image) -> int {
        if (!image.IsOk()) return -1;
        const int x = image.GetWidth() / 2, y = image.GetHeight() / 2;
        for (size_t i = 0; i < count; ++i)
            if (std::abs(image.GetRed(x, y) - colour(i).Red()) < 4 && image.GetGreen(x, y) == 0x80) return int(i);
        return -1;
    };
    for (const char* format : {"svg", "xaml", "png", "ico"}) {
        SCOPED_TRACE(format);
        std::map<int, std::vector<std::string>> filesOfRow;
        for (const auto& entry : fs::recursive_directory_iterator(out / format)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& file = entry.path();
            int row = -1;
            if (file.extension() == ".png" || file.extension() == ".ico") {
                row = rowOf(wxImage(wxString(file.c_str(), *wxConvFileName)));
            } else {
                // The vector files hold the item's colour as it stands in its icon.
                const std::string text = wxString::FromUTF8(testsupport::ReadFile(file)).Upper().utf8_string();
                for (size_t i = 0; i < count; ++i)
                    if (text.find(colour(i).GetAsString(wxC2S_HTML_SYNTAX).Mid(1).utf8_string()) != std::string::npos)
                        row = row == -1 ? int(i) : -2;
            }
            filesOfRow[row].push_back(fs::relative(file, out / format).string());
        }
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(filesOfRow[int(i)].size(), 1u) << "row " << i << ":" << Listing(out / format);
            if (std::string(format) == "svg") {
                EXPECT_EQ(filesOfRow[int(i)][0], rows[i].written + ".svg");
            }
        }
        EXPECT_EQ(filesOfRow.size(), count) << "files of no row or of several:" << Listing(out / format);
    }
    if (!gFontForgeExePathname.empty()) {
        // Every item is a glyph of the font, the long names too.
        const testsupport::RunResult fonts = testsupport::Run(
            {"/usr/bin/python3", "-c",
             "import sys; from fontTools.ttLib import TTFont; print(len(TTFont(sys.argv[1]).getBestCmap()))",
             (out / "font" / "Icons.ttf").string()});
        EXPECT_EQ(fonts.output, std::to_string(count) + "\n") << Listing(out / "font");
    }
}
