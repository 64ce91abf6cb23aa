// Whole generation runs over every item of the sample family, with every format, scale and
// fixed size and a custom size: the file tree the naming rules give, and every file opened by an
// independent reader.
#include "GenerationFixtures.h"

#include "generation/GenerationReport.h"
#include "generation/ItemComposition.h"
#include "generation/OutputFiles.h"
#include "generation/VectorWriters.h"

#include <wx/image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// Scale percentages paired by index with kScaleFolders, so 150 goes to "1.5x"; the eight entries
// match the s < 8 loops below.
const int kScales[] = {100, 125, 150, 200, 300, 400, 500, 1000};
const char* const kScaleFolders[] = {"1x", "1.25x", "1.5x", "2x", "3x", "4x", "5x", "10x"};
// Fixed pixel sizes; none of them is 100, so the custom folder "100px" never collides with a
// fixed-size folder.
const int kFixed[] = {16, 20, 24, 32, 40, 48, 60, 64, 80, 96, 128, 256, 512, 768, 1024, 2048};
const int kCustom = 100;

// Expected edge length at a scale; 125 and 150 add a quarter or a half with integer division, so w
// = 32 gives 40 at 125, 48 at 150 and 320 at 1000.
int Scaled(int w, int percent) { return percent == 125 ? w + w / 4 : percent == 150 ? w + w / 2 : w * percent / 100; }

/// Stand-ins for the compositions when the engine's are not linked in: well-formed documents.
wxString FakeSvg(const wxString& icon, const wxString& overlay, const IconCompositionSettings&, bool) {
    // Empty 32 by 32 document whose title carries the icon and overlay names, escaped so xmllint
    // still accepts it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" "
           "height=\"32\"><title>" + EscapeXml(FileNamePart(icon) + " " + FileNamePart(overlay)) +
           "</title></svg>\n";
}
// One constant Viewbox with an empty Canvas, used for both XAML slots in SetUp.
wxString FakeCanvas(const wxString&, const wxString&, const IconCompositionSettings&, bool) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Viewbox "
           "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\" Stretch=\"Uniform\">\n  "
           "<Canvas/>\n</Viewbox>\n";
}

/// Runs a program over many files in batches; the joined output.
std::string RunOver(std::vector<std::string> command, const std::vector<std::string>& files, int* failures) {
    // Files are passed 200 per run, so 450 files take three runs (200, 200, 50); outputs are
    // joined in file order and failures counts failed runs, not files.
    std::string out;
    for (size_t i = 0; i < files.size(); i += 200) {
        std::vector<std::string> argv = command;
        argv.insert(argv.end(), files.begin() + long(i), files.begin() + long(std::min(files.size(), i + 200)));
        const testsupport::RunResult result = testsupport::Run(argv);
        if (result.status != 0) ++*failures;
        out += result.output;
    }
    return out;
}

class GenerationTree : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureImageHandlers();
        ResetOptions();
        saved = gVectorComposers;
        // Stand-ins only where the engine's compositions are not linked in.
        if (!gVectorComposers.svg) gVectorComposers.svg = &FakeSvg;
        if (!gVectorComposers.xamlCanvas) gVectorComposers.xamlCanvas = &FakeCanvas;
        if (!gVectorComposers.xamlDrawing) gVectorComposers.xamlDrawing = &FakeCanvas;
    }
    void TearDown() override {
        ResetOptions();
        gVectorComposers = saved;
    }
    VectorComposers saved;
};

}  // namespace

TEST_F(GenerationTree, EveryFormatScaleAndSizeOverTheSampleFamily) {
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    QUILLORA_REQUIRE_PROGRAM("identify");
    QUILLORA_REQUIRE_PROGRAM("icotool");
    testsupport::TempDir dir;
    // Every format except PostScript, EPS, PDF, fonts and the XAML dictionary, which would change
    // the tree compared below.
    gVectorSvgIcons = gVectorXamlIcons = true;
    gBitmapPngIcons = gBitmapBmpIcons = gBitmapBmp24Icons = gBitmapJpgIcons = gBitmapIcoIcons = gBitmapIcnsIcons = true;
    for (int i = 0; i < kBitmapScaleCount; ++i) *ScaleFlag(i) = true;
    for (int i = 0; i < kFixedBitmapSizeCount; ++i) *FixedSizeFlag(i) = true;
    gBitmapCustom = true;
    gBitmapCustomSizes = {kCustom};
    GenerationItemList list = SampleItems();
    ASSERT_GE(list.size(), 20u);
    // The first item's nominal widths serve for every item's scaled sizes, so the expected tree
    // holds only while all sample icons share them.
    int32_t w = 0, ws = 0;
    ASSERT_TRUE(ItemNominalWidths(*list[0], w, ws));
    ASSERT_GT(ws, 0);

    TestObserver observer;
    GenerationReport report;
    const FormatStepSet steps = MakeStandardFormatSteps();
    // Eight steps, each updating once per item, hence the 8 * size count of updates.
    ASSERT_EQ(CountFormatSteps(steps), 8);
    // The render counter is only printed as renders per item, never checked.
    const size_t rendersBefore = gCompositionRenderCount;
    EXPECT_EQ(RunFormatSteps(list, wxString::FromUTF8(dir.path().string()), observer, true, steps, &report),
              GenerationOutcome::Completed);
    for (const wxString& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(observer.updates, int(8 * list.size()));
    std::printf("%zu items, %.1f renders per item\n", list.size(),
                double(gCompositionRenderCount - rendersBefore) / double(list.size()));

    // The expected tree, built from the naming rules.
    std::set<std::string> expected;
    // Filled while building the expected tree and read back when identify reports each sampled
    // raster file.
    std::map<std::string, std::pair<int, bool>> rasterSizes;  // relative path -> size, alpha
    const std::pair<const char*, const char*> kinds[] = {
        {"png", "png"}, {"bmp32", "bmp"}, {"bmp24", "bmp"}, {"jpeg", "jpg"}};
    for (const auto& item : list) {
        const std::string name = item->name.utf8_string();
        for (const char* format : {"svg", "xaml"})
            for (const char* size : {"large", "small"})
                expected.insert(std::string(format) + "/" + size + "/" + name + "." + format);
        expected.insert("ico/" + name + ".ico");
        expected.insert("icns/" + name + ".icns");
        for (const auto& [folder, extension] : kinds) {
            // Only PNG and 32-bit BMP are expected to keep transparency; 24-bit BMP and JPEG are
            // not.
            const bool alpha = std::string(folder) == "png" || std::string(folder) == "bmp32";
            auto add = [&](const std::string& path, int size) {
                expected.insert(path);
                rasterSizes[path] = {size, alpha};
            };
            // Scale folders hold both large and small files, while fixed and custom sizes give
            // only large ones.
            for (int s = 0; s < 8; ++s) {
                add(std::string(folder) + "/" + kScaleFolders[s] + "/large/" + name + "." + extension, Scaled(w, kScales[s]));
                add(std::string(folder) + "/" + kScaleFolders[s] + "/small/" + name + "." + extension, Scaled(ws, kScales[s]));
            }
            for (int size : kFixed)
                add(std::string(folder) + "/" + std::to_string(size) + "px/large/" + name + "." + extension, size);
            add(std::string(folder) + "/" + std::to_string(kCustom) + "px/large/" + name + "." + extension, kCustom);
        }
    }
    const std::set<std::string> tree = FileTree(dir.path());
    EXPECT_EQ(tree, expected);
    // The report's file count must equal the tree, so nothing is written outside it or counted
    // twice.
    EXPECT_EQ(report.filesWritten, expected.size());

    // Independent readers. XML: every file.
    int failures = 0;
    std::vector<std::string> xml, raster, ico, icns;
    for (const std::string& f : tree) {
        const std::string full = (dir.path() / f).string();
        if (f.ends_with(".svg") || f.ends_with(".xaml")) xml.push_back(full);
        else if (f.ends_with(".ico")) ico.push_back(full);
        else if (f.ends_with(".icns")) icns.push_back(full);
        else if (rasterSizes.count(f) && (f.find("/arrow-down.") != std::string::npos ||
                                          f.find("-check.") != std::string::npos))
            raster.push_back(full);  // every raster file of an item without and one with overlay
    }
    RunOver({"xmllint", "--noout"}, xml, &failures);
    EXPECT_EQ(failures, 0) << "xmllint";

    failures = 0;
    // One line per file: path, width, height and identify's alpha setting, read back field by
    // field.
    std::istringstream identified(RunOver({"identify", "-format", "%i %w %h %A\n"}, raster, &failures));
    EXPECT_EQ(failures, 0) << "identify";
    std::string path, alpha;
    int width = 0, height = 0;
    size_t seen = 0;
    while (identified >> path >> width >> height >> alpha) {
        // at() throws for a path missing from the expected map, so an unexpected raster file fails
        // loudly.
        const auto& [size, hasAlpha] = rasterSizes.at(fs::relative(path, dir.path()).string());
        EXPECT_EQ(width, size) << path;
        EXPECT_EQ(height, size) << path;
        // Anything other than "False" or "Undefined" counts as having alpha.
        EXPECT_EQ(alpha != "False" && alpha != "Undefined", hasAlpha) << path << " " << alpha;
        ++seen;
    }
    EXPECT_EQ(seen, raster.size());
    // Two items times four raster kinds times 33 files each (16 scaled, 16 fixed, 1 custom) is the
    // minimum.
    EXPECT_GE(seen, 2u * 4u * 33u);

    // ICO: every size up to 256 pixels once, in order of its first entry.
    std::vector<int> icoSizes;
    // An ICO lists each size at most 256 once, in first-seen order: scaled large and small per
    // scale, then fixed sizes, then the custom size.
    auto addIco = [&](int size) {
        if (size <= 256 && std::find(icoSizes.begin(), icoSizes.end(), size) == icoSizes.end()) icoSizes.push_back(size);
    };
    for (int s = 0; s < 8; ++s)
        for (int size : {Scaled(w, kScales[s]), Scaled(ws, kScales[s])}) addIco(size);
    for (int size : kFixed) addIco(size);
    addIco(kCustom);
    for (const std::string& file : ico) {
        const testsupport::RunResult listed = testsupport::Run({"icotool", "-l", file});
        ASSERT_EQ(listed.status, 0) << file << listed.output;
        std::vector<int> widths;
        std::istringstream lines(listed.output);
        for (std::string line; std::getline(lines, line);) {
            // "--width=" is eight characters, so stoi reads the number right after it.
            const size_t at = line.find("--width=");
            if (at != std::string::npos) widths.push_back(std::stoi(line.substr(at + 8)));
        }
        EXPECT_EQ(widths, icoSizes) << file;
    }

    // ICNS: the classic elements through icns2png, every element through Pillow.
    if (testsupport::UseProgram("icns2png")) {
        failures = 0;
        RunOver({"icns2png", "-l"}, icns, &failures);
        EXPECT_EQ(failures, 0) << "icns2png";
    }
    // Each element type once (readers keep one of two arbitrarily).
    const std::string script =
        "import struct, sys\nfrom PIL import Image\nfor f in sys.argv[1:]:\n"
        "    data = open(f, 'rb').read()\n    types, at = [], 8\n"
        "    while at + 8 <= len(data):\n"
        "        types.append(data[at:at + 4])\n        at += struct.unpack('>I', data[at + 4:at + 8])[0]\n"
        "    im = Image.open(f)\n    sizes = sorted(set(s[0] * s[2] for s in im.info['sizes']))\n"
        "    im.load()\n    print(','.join(map(str, sizes)) + ('' if len(types) == len(set(types)) else ' repeated'))\n";
    std::vector<std::string> argv = {"/usr/bin/python3", "-c", script};
    argv.insert(argv.end(), icns.begin(), icns.end());
    const testsupport::RunResult pillow = testsupport::Run(argv);
    ASSERT_EQ(pillow.status, 0) << pillow.output;
    std::istringstream lines(pillow.output);
    std::string line;
    size_t files = 0;
    while (std::getline(lines, line)) {
        // Every ICNS file must offer exactly these eight edge lengths with no repeated element.
        EXPECT_EQ(line, "16,32,48,64,128,256,512,1024") << icns[files];
        ++files;
    }
    // One line per file, so a missing line means Pillow printed nothing for some file.
    EXPECT_EQ(files, icns.size());

    // Composed SVG files rendered by librsvg agree with the PNG files of the same item and size.
    if (saved.svg && testsupport::UseProgram("rsvg-convert")) {
        // Arguments alternate SVG file then PNG file, each item and size paired with its 1x and
        // 10x PNG; the script prints a mean difference and PNG path per pair.
        std::vector<std::string> compare = {"/usr/bin/python3",
                                            (testsupport::SourceDir() / "tests/generation/compare_renders.py").string()};
        for (const auto& item : list)
            for (const char* size : {"large", "small"})
                for (const char* scale : {"1x", "10x"}) {
                    const std::string name = item->name.utf8_string();
                    compare.push_back((dir.path() / "svg" / size / (name + ".svg")).string());
                    compare.push_back((dir.path() / "png" / scale / size / (name + ".png")).string());
                }
        const testsupport::RunResult compared = testsupport::Run(compare);
        ASSERT_EQ(compared.status, 0) << compared.output;
        std::istringstream results(compared.output);
        double mean = 0, worst = 0;
        std::string png;
        size_t pairs = 0;
        while (results >> mean >> png) {
            // Mean difference per channel on a grey ground: edges of a small icon differ most.
            EXPECT_LT(mean, png.find("/10x/") != std::string::npos ? 2.0 : 6.0) << png;
            worst = std::max(worst, mean);
            ++pairs;
        }
        // Two sizes times two scales gives four pairs per item.
        EXPECT_EQ(pairs, 4 * list.size());
        std::printf("SVG against PNG: worst mean difference %.2f of 255 over %zu pairs\n", worst, pairs);
    }
}

TEST_F(GenerationTree, ResourceDictionariesOfTheSampleFamilyAreWellFormed) {
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    // Each pass resets options and uses a fresh folder, so the geometry pass cannot see the first
    // pass's files.
    for (const bool geometry : {false, true}) {
        ResetOptions();
        gVectorXamlIcons = gVectorXamlDictionary = true;
        gVectorXamlGeometry = geometry;
        testsupport::TempDir dir;
        GenerationItemList list = SampleItems();
        TestObserver observer;
        GenerationReport report;
        const FormatStepSet steps = MakeStandardFormatSteps();
        EXPECT_EQ(RunFormatSteps(list, wxString::FromUTF8(dir.path().string()), observer, false, steps, &report),
                  GenerationOutcome::Completed);
        for (const wxString& failure : report.failures) ADD_FAILURE() << failure;
        // With the dictionary on, the output is just one dictionary per size and no per-icon XAML
        // files.
        EXPECT_EQ(FileTree(dir.path()), (std::set<std::string>{"large/icons.large.resource.dictionary.xaml",
                                                                "small/icons.small.resource.dictionary.xaml"}));
        for (const char* file : {"large/icons.large.resource.dictionary.xaml", "small/icons.small.resource.dictionary.xaml"}) {
            const testsupport::RunResult lint = testsupport::Run({"xmllint", "--noout", (dir.path() / file).string()});
            EXPECT_EQ(lint.status, 0) << file << lint.output;
        }
    }
}
