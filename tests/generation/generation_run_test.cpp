// Runs of the format steps over the sample family: file trees, names, cancellation, failures.
#include "GenerationFixtures.h"

#include "generation/GenerationReport.h"
#include "generation/ItemComposition.h"
#include "generation/VectorWriters.h"

#include <wx/image.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// SetUp installs the image handlers that wxImage needs to load the written files, and both SetUp
// and TearDown reset the option globals so no test sees another's settings. report collects what
// each Run wrote and what failed.
class GenerationRun : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureImageHandlers();
        ResetOptions();
    }
    void TearDown() override { ResetOptions(); }
    // The steps come from the globals at the time of the call. The fourth argument is true when
    // there is more than one step: then each format writes into its own subfolder (svg/, png/...),
    // while a single step writes into the destination itself.
    GenerationOutcome Run(GenerationItemList& list, const fs::path& out, TestObserver& observer) {
        const FormatStepSet steps = MakeStandardFormatSteps();
        return RunFormatSteps(list, wxString::FromUTF8(out.string()), observer, CountFormatSteps(steps) > 1, steps,
                              &report);
    }
    GenerationReport report;
};

}  // namespace

TEST_F(GenerationRun, SinglePngStepWritesIntoTheDestinationWithNameSuffixes) {
    testsupport::TempDir dir;
    gBitmapPngIcons = true;
    gBitmap100 = gBitmap125 = true;
    gBitmap16x16 = true;
    gBitmapCreateSubdirs = false;
    GenerationItemList list = SampleItems(2);
    ASSERT_EQ(list.size(), 2u);
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::Completed);
    // Per item: two scales times large and small, plus one 16 px file, makes 5 files; two items
    // make 10.
    const std::set<std::string> expected = {
        "arrow-down_large@1x.png", "arrow-down_small@1x.png", "arrow-down_large@1.25x.png",
        "arrow-down_small@1.25x.png", "arrow-down@16px.png", "arrow-left-check_large@1x.png",
        "arrow-left-check_small@1x.png", "arrow-left-check_large@1.25x.png", "arrow-left-check_small@1.25x.png",
        "arrow-left-check@16px.png"};
    EXPECT_EQ(FileTree(dir.path()), expected);
    EXPECT_EQ(report.filesWritten, expected.size());
    EXPECT_TRUE(report.failures.empty());
    // One progress update per item of the single step.
    EXPECT_EQ(observer.updates, 2);
    EXPECT_EQ(observer.announcements, (std::vector<wxString>{"PNG Icons..."}));
    wxImage image(wxString::FromUTF8((dir.path() / "arrow-down_large@1.25x.png").string()));
    int32_t w = 0, ws = 0;
    ASSERT_TRUE(ItemNominalWidths(*list[0], w, ws));
    // The 125 % file is the item's nominal large width scaled by ScaledSize.
    EXPECT_EQ(image.GetWidth(), ScaledSize(w, 125));
    EXPECT_TRUE(image.HasAlpha());
}

TEST_F(GenerationRun, CancelStopsAfterTheCurrentItemAndLeavesWholeFiles) {
    testsupport::TempDir dir;
    gBitmapPngIcons = gBitmapIcoIcons = true;
    gBitmap100 = gBitmap200 = true;
    GenerationItemList list = SampleItems(5);
    TestObserver observer;
    // The observer asks at update 2 and answers No, then asks again at update 3 and answers Yes,
    // which ends the run after the third item.
    observer.cancelAtUpdate = 2;   // first question: No, go on
    observer.cancelAtUpdate2 = 3;  // second: Yes
    observer.confirm = {false, true};
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::Cancelled);
    EXPECT_EQ(observer.questions, 2);
    EXPECT_EQ(observer.updates, 3);
    const std::set<std::string> files = FileTree(dir.path());
    // Three items of the PNG step, none of the ICO step; no temporary file anywhere.
    std::set<std::string> names;
    for (const std::string& f : files) {
        EXPECT_EQ(f.find(".part"), std::string::npos) << f;
        // Every file lies under png/: the ICO step never began.
        EXPECT_EQ(f.rfind("png/", 0), 0u) << f;
        names.insert(fs::path(f).filename().string());
    }
    EXPECT_EQ(names.size(), 3u);
    // Three items, each with two scales for large and small, make 12 files.
    EXPECT_EQ(files.size(), 3u * 4u);  // 2 scales x large and small
    EXPECT_FALSE(fs::exists(dir.path() / "ico"));
    for (const std::string& f : files) {
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8((dir.path() / f).string()), wxBITMAP_TYPE_PNG)) << f;
    }
    // Each item's render cache is empty after the run, cancelled or not.
    for (const auto& item : list) EXPECT_EQ(item->RenderCacheBytes(), 0u);  // released at the end
}

TEST_F(GenerationRun, DestinationThatTakesNoFileEndsTheSameWhateverTheFormats) {
    // A destination below a regular file cannot be made, whoever runs the test. One format or
    // several, one worker or several: every step is tried, its folder named, nothing written,
    // and the run ends as one that wrote nothing (not as a failed step).
    testsupport::TempDir dir;
    // A regular file named file means that file/out can never be made as a folder.
    testsupport::WriteFile(dir.path() / "file", "x");
    const wxString out = wxString::FromUTF8((dir.path() / "file" / "out").string());
    const struct {
        const char* label;
        std::vector<bool*> formats;
        unsigned workers;
        std::vector<std::string> folders;  // named as not made
    } cases[] = {
        {"PNG alone", {&gBitmapPngIcons}, 1, {""}},
        {"SVG and PNG", {&gVectorSvgIcons, &gBitmapPngIcons}, 1, {"/svg", "/png"}},
        {"SVG and PNG together on several workers", {&gVectorSvgIcons, &gBitmapPngIcons}, 4, {"/svg", "/png"}},
        {"XAML dictionary, then ICO", {&gVectorXamlIcons, &gVectorXamlDictionary, &gBitmapIcoIcons}, 4,
         {"/xaml", "/ico"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ResetOptions();
        gBitmap100 = gBitmap16x16 = true;
        // Each case turns on its formats through pointers to their globals, after ResetOptions has
        // turned everything off.
        for (bool* format : c.formats) *format = true;
        GenerationItemList list = SampleItems(2);
        TestObserver observer;
        GenerationReport runReport;
        const FormatStepSet steps = MakeStandardFormatSteps();
        const GenerationOutcome outcome = RunFormatSteps(list, out, observer, CountFormatSteps(steps) > 1, steps,
                                                         &runReport, kDefaultRenderCacheBudget, c.workers);
        EXPECT_EQ(outcome, GenerationOutcome::NothingWritten);
        EXPECT_EQ(runReport.filesWritten, 0u);
        std::vector<std::string> expected;
        // One failure per step, naming the folder it could not make (the destination itself when
        // only one step runs), then the closing summary.
        for (const std::string& folder : c.folders) expected.push_back("Folder cannot be created: " + out.utf8_string() + folder);
        expected.push_back("No file was written.");
        std::vector<std::string> failures;
        for (const wxString& failure : runReport.failures) failures.push_back(failure.utf8_string());
        EXPECT_EQ(failures, expected);
        // No item was processed, so no progress update was sent.
        EXPECT_EQ(observer.updates, 0);
    }
}

TEST_F(GenerationRun, RunThatWritesNothingSaysSo) {
    testsupport::TempDir dir;
    // No size is turned on after ResetOptions, so the ICO step has nothing to encode for any item.
    gBitmapIcoIcons = true;  // ICO without any size: the encoder has nothing to write
    GenerationItemList list = SampleItems(2);
    list.push_back(std::make_unique<GenerationItem>("missing", "/nonexistent/x.vmvi", "", "", "",
                                                    IconCompositionSettings()));
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::NothingWritten);
    EXPECT_EQ(observer.finished.filesWritten, 0u);
    // Two items without sizes, one unreadable item and the summary give at least four failures.
    EXPECT_GE(observer.finished.failures.size(), 4u);  // two items without sizes, one unreadable, the summary
    EXPECT_TRUE(FileTree(dir.path()).empty());

    GenerationItemList empty;
    // An empty item list also ends as NothingWritten.
    EXPECT_EQ(Run(empty, dir.path(), observer), GenerationOutcome::NothingWritten);
}

TEST_F(GenerationRun, ItemsOwnTheirSettingsAndListsClearTwice) {
    IconCompositionSettings settings;
    settings.darkModeFromColors = {wxColour(1, 2, 3)};
    GenerationItem item("a", "/i.vmvi", "", "", "", settings);
    // Changing the settings after construction must not reach the item, which keeps its own copy.
    settings.darkModeFromColors[0] = wxColour(9, 9, 9);
    settings.overlayPosition = 3;
    EXPECT_EQ(item.settings.darkModeFromColors[0], wxColour(1, 2, 3));
    EXPECT_EQ(item.settings.overlayPosition, 0);
    EXPECT_FALSE(item.HasSmallVersion());
    GenerationItemList list = SampleItems(3);
    // DeleteGenerationItems deletes the items but keeps their slots, now null;
    // ClearGenerationItemList empties the list, and a second call on an empty list does nothing.
    DeleteGenerationItems(list);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], nullptr);
    ClearGenerationItemList(list);
    EXPECT_TRUE(list.empty());
    ClearGenerationItemList(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(GenerationRun, LaterFormatsReuseTheRenderingsOfEarlierOnes) {
    struct Case {
        bool png, bmp, ico, icns;
        bool fixed2048;
        size_t budget;
        double rendersPerItem;
    };
    // For each case, the renders per item: 2 when the large and small renders are kept and shared
    // by every format; 6 with a budget of 0, two renders for each of the three formats; 3 when the
    // 2048 image is rendered once for both PNG and BMP; 2 for ICO alone, which does not use the
    // 2048 size.
    const Case cases[] = {
        {true, false, true, true, false, kDefaultRenderCacheBudget, 2},  // small and large cache, shared
        {true, false, true, true, false, 0, 6},                          // nothing kept between formats
        {true, true, false, false, true, kDefaultRenderCacheBudget, 3},  // 2048 rendered once for both
        {false, false, true, false, true, kDefaultRenderCacheBudget, 2}, // ICO leaves 2048 out
    };
    for (const Case& c : cases) {
        ResetOptions();
        gBitmapPngIcons = c.png;
        gBitmapBmpIcons = c.bmp;
        gBitmapIcoIcons = c.ico;
        gBitmapIcnsIcons = c.icns;
        gBitmap100 = gBitmap200 = true;
        gBitmap2048x2048 = c.fixed2048;
        testsupport::TempDir dir;
        GenerationItemList list = SampleItems(3);
        TestObserver observer;
        const FormatStepSet steps = MakeStandardFormatSteps();
        // gCompositionRenderCount is a running count, so only the difference over this run is
        // compared, divided by its 3 items.
        const size_t before = gCompositionRenderCount;
        EXPECT_EQ(RunFormatSteps(list, wxString::FromUTF8(dir.path().string()), observer, true, steps, &report,
                                 c.budget),
                  GenerationOutcome::Completed);
        EXPECT_EQ(double(gCompositionRenderCount - before) / 3.0, c.rendersPerItem)
            << c.png << c.bmp << c.ico << c.icns << " budget " << c.budget;
        for (const auto& item : list) EXPECT_EQ(item->RenderCacheBytes(), 0u);
    }
}

namespace {

// Two images match only if they share size and alpha presence and every byte matches: 3 colour
// bytes per pixel, then 1 alpha byte per pixel when there is alpha.
bool SamePixels(const wxImage& a, const wxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.HasAlpha() != b.HasAlpha()) return false;
    const size_t n = size_t(a.GetWidth()) * a.GetHeight();
    if (memcmp(a.GetData(), b.GetData(), n * 3) != 0) return false;
    return !a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), n) == 0;
}

}  // namespace

TEST_F(GenerationRun, StripsHoldEveryItemsCellAndVariantsSitBesideTheirFiles) {
    gBitmapPngIcons = gBitmapBmp24Icons = gBitmapJpgIcons = true;
    gBitmap100 = true;
    gBitmap16x16 = true;
    gBitmapCustom = true;
    gBitmapCustomSizes = {100};
    gBitmapCreateSubdirs = false;
    gBitmapHotAndDisabled = true;

    // Single files first, as reference.
    testsupport::TempDir single;
    GenerationItemList list = SampleItems(3);
    TestObserver observer;
    ASSERT_EQ(Run(list, single.path(), observer), GenerationOutcome::Completed);
    std::set<std::string> expected;
    // 3 folders x 3 variants x 3 items x 4 sizes makes 108 files; the folder's first letter picks
    // the extension (p: .png, b: .bmp, anything else: .jpg).
    for (const char* folder : {"png/", "bmp24/", "jpeg/"})
        for (const char* variant : {"", "hot/", "disabled/"})
            for (const auto& item : list)
                for (const char* suffix : {"_large@1x", "_small@1x", "@16px", "@100px"})
                    expected.insert(std::string(folder) + variant + item->name.utf8_string() + suffix +
                                    (folder[0] == 'p' ? ".png" : folder[0] == 'b' ? ".bmp" : ".jpg"));
    EXPECT_EQ(FileTree(single.path()), expected);

    // The same run as strips: one strip per size, variant and format, cells in item order.
    gSaveAsImageStrips = true;
    testsupport::TempDir strips;
    GenerationItemList again = SampleItems(3);
    ASSERT_EQ(Run(again, strips.path(), observer), GenerationOutcome::Completed);
    std::set<std::string> stripFiles;
    for (const char* folder : {"png/", "bmp24/", "jpeg/"})
        for (const char* variant : {"", "hot/", "disabled/"})
            for (const char* suffix : {"_large@1x", "_small@1x", "@16px", "@100px"})
                stripFiles.insert(std::string(folder) + variant + "image_strip" + suffix +
                                  (folder[0] == 'p' ? ".png" : folder[0] == 'b' ? ".bmp" : ".jpg"));
    EXPECT_EQ(FileTree(strips.path()), stripFiles);
    for (const char* variant : {"", "hot/", "disabled/"}) {
        const wxString strip = wxString::FromUTF8((strips.path() / "png" / variant / "image_strip@100px.png").string());
        wxImage image(strip);
        ASSERT_TRUE(image.IsOk());
        // Three cells of 100 px side by side.
        EXPECT_EQ(image.GetWidth(), 300);
        EXPECT_EQ(image.GetHeight(), 100);
        for (int i = 0; i < 3; ++i) {
            wxImage cell(wxString::FromUTF8(
                (single.path() / "png" / variant / (list[i]->name.utf8_string() + "@100px.png")).string()));
            // Cell i starts at x = 100 * i and must match item i's single file pixel for pixel.
            EXPECT_TRUE(SamePixels(image.GetSubImage(wxRect(100 * i, 0, 100, 100)), cell)) << variant << i;
        }
        wxImage bmp(wxString::FromUTF8((strips.path() / "bmp24" / variant / "image_strip@16px.bmp").string()));
        // Three 16 px cells make 48 px; the 24-bit BMP has no alpha.
        EXPECT_EQ(bmp.GetWidth(), 48);
        EXPECT_FALSE(bmp.HasAlpha());
    }
    // Hot and disabled differ from the normal image.
    wxImage normal(wxString::FromUTF8((single.path() / "png" / (list[1]->name.utf8_string() + "@100px.png")).string()));
    wxImage hot(wxString::FromUTF8((single.path() / "png/hot" / (list[1]->name.utf8_string() + "@100px.png")).string()));
    EXPECT_FALSE(SamePixels(normal, hot));

    // Cancelled after the second item: the step writes none of its strips.
    testsupport::TempDir cancelled;
    GenerationItemList third = SampleItems(3);
    TestObserver canceller;
    // The run stops after the second item, and the strips are written only when the step ends, so
    // no file at all is left.
    canceller.cancelAtUpdate = 2;
    EXPECT_EQ(Run(third, cancelled.path(), canceller), GenerationOutcome::Cancelled);
    EXPECT_TRUE(FileTree(cancelled.path()).empty());
}

// Own icons of 16 and 24 units around a sample item of 32 (with its small icon) at the command
// line's default scales: at each scale every cell of a strip is as large as the first, and holds
// its whole picture: an own square frame (a margin of a sixteenth) spans its own cell, at its
// margins, and no other. The small icons' strip, whose last item has none, is written too.
TEST_F(GenerationRun, StripsOfItemsOfOtherCanvasesHoldEachPictureWholeInItsCell) {
    gBitmapPngIcons = true;
    gBitmap100 = gBitmap125 = gBitmap150 = gBitmap200 = true;
    gBitmapCreateSubdirs = false;
    gSaveAsImageStrips = true;
    testsupport::TempDir dir;
    GenerationItemList list;
    for (const int units : {16, 24}) {
        const fs::path icon = dir / ("frame" + std::to_string(units) + ".svg");
        // The margin is a sixteenth of the canvas and the square 14 sixteenths wide; for 16 units
        // the square covers 1 to 15.
        const std::string u = std::to_string(units), m = std::to_string(units / 16.0), e = std::to_string(units * 15 / 16.0);
        ASSERT_TRUE(testsupport::WriteFile(icon, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + u + "\" height=\"" + u +
                                                     "\" viewBox=\"0 0 " + u + " " + u + "\"><rect x=\"" + m + "\" y=\"" + m +
                                                     "\" width=\"" + std::to_string(units * 14 / 16.0) + "\" height=\"" +
                                                     std::to_string(units * 14 / 16.0) + "\"/></svg>"));
        list.push_back(std::make_unique<GenerationItem>("frame" + u, wxString::FromUTF8(icon.string()), "", "", "",
                                                        IconCompositionSettings()));
        // The sample item goes in after the 16-unit frame, so it is cell 1 and the frames are
        // cells 0 and 2.
        if (units == 16) list.push_back(std::move(SampleItems(1).front()));
    }
    ASSERT_TRUE(list[1]->HasSmallVersion());
    TestObserver observer;
    ASSERT_EQ(Run(list, dir / "out", observer), GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();
    const std::set<std::string> files = FileTree(dir / "out");
    EXPECT_EQ(files, (std::set<std::string>{"image_strip@1x.png", "image_strip@1.25x.png", "image_strip@1.5x.png",
                                            "image_strip@2x.png", "image_strip_small@1x.png", "image_strip_small@1.25x.png",
                                            "image_strip_small@1.5x.png", "image_strip_small@2x.png"}));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        wxImage strip(wxString::FromUTF8((dir / "out" / file).string()));
        ASSERT_TRUE(strip.IsOk() && strip.HasAlpha());
        const int side = strip.GetHeight();
        // The strip's height is the side of one cell; a width of three sides means every cell is
        // as large as the first.
        ASSERT_EQ(strip.GetWidth(), 3 * side);
        const bool small = file.find("_small") != std::string::npos;
        // The ink box of each cell, from its alpha.
        for (int cell = 0; cell < 3; ++cell) {
            // The starting values mark no ink yet: right stays -1 for an empty cell.
            int left = side, top = side, right = -1, bottom = -1;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (strip.GetAlpha(cell * side + x, y) > 127) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            if (small) {
                // In the small icons' strip, only cell 1 holds a picture; the frames have no small
                // icon, so their cells stay empty.
                EXPECT_EQ(right >= 0, cell == 1) << "cell " << cell;  // only the sample item has a small icon
            } else if (cell != 1) {
                // For a side of 32, the margin is 2, and the ink is expected from 2 to 29 on both
                // axes, give or take one pixel.
                const int margin = int(std::lround(side / 16.0));
                EXPECT_NEAR(left, margin, 1) << "cell " << cell;
                EXPECT_NEAR(top, margin, 1) << "cell " << cell;
                EXPECT_NEAR(right, side - 1 - margin, 1) << "cell " << cell;
                EXPECT_NEAR(bottom, side - 1 - margin, 1) << "cell " << cell;
            } else {
                EXPECT_GE(right, 0) << "the sample item's cell is empty";
            }
        }
    }
}

TEST_F(GenerationRun, OversizedStripsAreSplitAndSaySo) {
    gBitmapPngIcons = true;
    gBitmapCustom = true;
    // 2100 x 2100 is about 4.4 M pixels, so the three cells go to three parts, numbered -1 to -3,
    // in the 2100px folder.
    gBitmapCustomSizes = {2100};  // 4.4 M pixels a cell: one cell per part
    gSaveAsImageStrips = true;
    testsupport::TempDir dir;
    GenerationItemList list = SampleItems(3, false);
    TestObserver observer;
    ASSERT_EQ(Run(list, dir.path(), observer), GenerationOutcome::Completed);
    EXPECT_EQ(FileTree(dir.path()), (std::set<std::string>{"2100px/image_strip-1.png", "2100px/image_strip-2.png",
                                                            "2100px/image_strip-3.png"}));
    // The split is reported once, as a note and not as a failure.
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].Find("split into 3 files"), wxNOT_FOUND) << report.notes[0];
}

namespace {

/// Every file below the folder with its content.
std::map<std::string, std::string> FileContents(const fs::path& root) {
    // Maps each file's path relative to root, as given by FileTree, to its bytes.
    std::map<std::string, std::string> files;
    for (const std::string& file : FileTree(root)) files[file] = testsupport::ReadFile(root / file);
    return files;
}

/// The files that differ between two trees (missing on either side or with other bytes).
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
    // Names from either side that are missing on the other, and names whose bytes differ, with a
    // tag for each.
    std::vector<std::string> differ;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end()) differ.push_back("only in one thread's: " + name);
        else if (other->second != bytes) differ.push_back("different: " + name);
    }
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) differ.push_back("only in parallel: " + name);
    return differ;
}

/// The sample items, then two items that write the files of the first item's name (the later
/// one's files must win, as one after the other) and one whose icon cannot be read.
GenerationItemList ItemsWithClashes(size_t count) {
    // Items 3 and 5 are copied under item 0's name, so count has to be above 5. The files of index
    // 5's copy, added last, must be the ones left.
    GenerationItemList list = SampleItems(count);
    for (size_t from : {size_t(3), size_t(5)}) {
        const GenerationItem& source = *list[from];
        list.push_back(std::make_unique<GenerationItem>(list[0]->name, source.largeIconPath, source.largeOverlayPath,
                                                        source.smallIconPath, source.smallOverlayPath,
                                                        source.settings));
    }
    list.push_back(std::make_unique<GenerationItem>("unreadable", "/nonexistent/x.vmvi", "", "", "",
                                                    IconCompositionSettings()));
    return list;
}

}  // namespace

TEST_F(GenerationRun, ParallelRunsWriteWhatOneThreadWrites) {
    struct Case {
        const char* label;
        std::function<void()> options;
    };
    const Case cases[] = {
        {"every format without an outside program, variants, all kinds of size",
         [] {
             gVectorSvgIcons = gVectorXamlIcons = true;
             gBitmapPngIcons = gBitmapBmpIcons = gBitmapBmp24Icons = gBitmapJpgIcons = true;
             gBitmapIcoIcons = gBitmapIcnsIcons = true;
             gBitmap100 = gBitmap150 = gBitmap200 = true;
             gBitmap16x16 = gBitmap48x48 = gBitmap256x256 = true;
             gBitmapCustom = true;
             // 1030 is rendered at its own size and not scaled from a shared rendering.
             gBitmapCustomSizes = {100, 1030, 0};  // 1030: rendered at its own size
             gBitmapHotAndDisabled = true;
         }},
        {"XAML dictionaries, raster names with suffixes",
         [] {
             gVectorXamlIcons = gVectorXamlDictionary = gVectorXamlGeometry = true;
             gBitmapPngIcons = gBitmapJpgIcons = gBitmapIcoIcons = true;
             gBitmap125 = true;
             gBitmap32x32 = true;
             gBitmapCreateSubdirs = false;
         }},
        {"strips beside icon files",
         [] {
             gBitmapPngIcons = gBitmapIcnsIcons = true;
             gBitmap100 = true;
             gBitmap64x64 = true;
             gSaveAsImageStrips = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        struct Result {
            testsupport::TempDir dir;
            TestObserver observer;
            GenerationReport report;
            GenerationOutcome outcome;
        };
        Result one, parallel;
        // The same options and items run once on one worker and once on six, each with its own
        // folder, observer and report.
        for (const auto& [result, workers] : {std::pair{&one, 1u}, std::pair{&parallel, 6u}}) {
            ResetOptions();
            c.options();
            GenerationItemList list = ItemsWithClashes(8);
            const FormatStepSet steps = MakeStandardFormatSteps();
            result->outcome = RunFormatSteps(list, wxString::FromUTF8(result->dir.path().string()), result->observer,
                                             CountFormatSteps(steps) > 1, steps, &result->report,
                                             kDefaultRenderCacheBudget, workers);
            for (const auto& item : list) EXPECT_EQ(item->RenderCacheBytes(), 0u);
        }
        EXPECT_EQ(one.outcome, GenerationOutcome::Completed);
        EXPECT_EQ(parallel.outcome, one.outcome);
        const auto files = FileContents(one.dir.path());
        EXPECT_GT(files.size(), 5u);
        // The parallel tree must be byte for byte the single-threaded one, name clashes included.
        EXPECT_EQ(Differences(files, FileContents(parallel.dir.path())), std::vector<std::string>{});
        // The same report, messages and progress, in the same order.
        EXPECT_EQ(parallel.report.filesWritten, one.report.filesWritten);
        EXPECT_EQ(parallel.report.failures, one.report.failures);
        EXPECT_EQ(parallel.report.notes, one.report.notes);
        EXPECT_FALSE(one.report.failures.empty());  // the unreadable item
        EXPECT_EQ(parallel.observer.announcements, one.observer.announcements);
        EXPECT_EQ(parallel.observer.updates, one.observer.updates);
        // Progress must be the same too, so updates are sent in item order whatever thread
        // finishes first.
        EXPECT_EQ(parallel.observer.lastValue, one.observer.lastValue);
    }
}

TEST_F(GenerationRun, CancelDuringAParallelRunStopsSoonAndLeavesOnlyWholeFiles) {
    testsupport::TempDir dir;
    gBitmapPngIcons = gBitmapIcoIcons = gBitmapIcnsIcons = true;
    gBitmap100 = gBitmap200 = true;
    gBitmap256x256 = gBitmap512x512 = true;
    GenerationItemList list = SampleItems();
    const size_t count = list.size();
    ASSERT_GE(count, 20u);
    TestObserver observer;
    // Update 7 is the third item's first format, as noted, and the observer cancels there.
    observer.cancelAtUpdate = 7;  // the third item's first format
    using Clock = std::chrono::steady_clock;
    Clock::time_point asked;
    // Notes when the question came, to measure how long the run takes to stop after it.
    observer.onUpdate = [&](int update) {
        if (update == 7) asked = Clock::now();
    };
    const FormatStepSet steps = MakeStandardFormatSteps();
    const unsigned workers = 4;
    EXPECT_EQ(RunFormatSteps(list, wxString::FromUTF8(dir.path().string()), observer, true, steps, &report,
                             kDefaultRenderCacheBudget, workers),
              GenerationOutcome::Cancelled);
    // "Soon" is held by the count of items written below, whatever the machine's load; the time
    // only catches a run that hangs after the cancel.
    const double stopSeconds = std::chrono::duration<double>(Clock::now() - asked).count();
    // The limit is scaled by kSanitizerSlowdown for builds that run slower.
    EXPECT_LT(stopSeconds, 60.0 * testsupport::kSanitizerSlowdown);
    EXPECT_EQ(observer.questions, 1);
    // No progress update follows the cancel.
    EXPECT_EQ(observer.updates, 7);

    // Only items handed out before the cancellation were written, each in every format it got
    // to; no temporary file is left, and every file is whole for an outside reader.
    std::set<std::string> names;
    std::vector<std::string> paths;
    for (const std::string& f : FileTree(dir.path())) {
        EXPECT_EQ(f.find(".part"), std::string::npos) << f;
        // No hidden file, one whose name starts with a dot, is left in any folder.
        EXPECT_EQ(fs::path(f).filename().string()[0] == '.', false) << f;
        names.insert(fs::path(f).stem().string());
        paths.push_back((dir.path() / f).string());
    }
    // At least the two items finished before the cancel, at most those plus two per worker, and
    // fewer than every item.
    EXPECT_GE(names.size(), 2u);
    EXPECT_LE(names.size(), 2u + workers * 2);
    EXPECT_LT(names.size(), count);
    ASSERT_FALSE(paths.empty());
    // Pillow opens and decodes every file; a truncated or broken image raises, and the script
    // exits non-zero.
    std::vector<std::string> argv = {"/usr/bin/python3", "-c",
                                     "import sys\nfrom PIL import Image\nfor f in sys.argv[1:]:\n"
                                     "    im = Image.open(f)\n    im.load()\n"};
    argv.insert(argv.end(), paths.begin(), paths.end());
    const testsupport::RunResult pillow = testsupport::Run(argv);
    EXPECT_EQ(pillow.status, 0) << pillow.output;
    for (const auto& item : list) EXPECT_EQ(item->RenderCacheBytes(), 0u);
}
