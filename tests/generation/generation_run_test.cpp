// Runs of the format steps over the sample family: file trees, names, cancellation, failures.
#include "GenerationFixtures.h"

#include "generation/GenerationReport.h"
#include "generation/ItemComposition.h"
#include "generation/VectorWriters.h"

#include <wx/image.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

class GenerationRun : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureImageHandlers();
        ResetOptions();
    }
    void TearDown() override { ResetOptions(); }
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
    const std::set<std::string> expected = {
        "arrow-down_large@1x.png", "arrow-down_small@1x.png", "arrow-down_large@1.25x.png",
        "arrow-down_small@1.25x.png", "arrow-down@16px.png", "arrow-left-check_large@1x.png",
        "arrow-left-check_small@1x.png", "arrow-left-check_large@1.25x.png", "arrow-left-check_small@1.25x.png",
        "arrow-left-check@16px.png"};
    EXPECT_EQ(FileTree(dir.path()), expected);
    EXPECT_EQ(report.filesWritten, expected.size());
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(observer.updates, 2);
    EXPECT_EQ(observer.announcements, (std::vector<wxString>{"PNG Icons..."}));
    wxImage image(wxString::FromUTF8((dir.path() / "arrow-down_large@1.25x.png").string()));
    int32_t w = 0, ws = 0;
    ASSERT_TRUE(ItemNominalWidths(*list[0], w, ws));
    EXPECT_EQ(image.GetWidth(), ScaledSize(w, 125));
    EXPECT_TRUE(image.HasAlpha());
}

TEST_F(GenerationRun, CancelStopsAfterTheCurrentItemAndLeavesWholeFiles) {
    testsupport::TempDir dir;
    gBitmapPngIcons = gBitmapIcoIcons = true;
    gBitmap100 = gBitmap200 = true;
    GenerationItemList list = SampleItems(5);
    TestObserver observer;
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
        EXPECT_EQ(f.rfind("png/", 0), 0u) << f;
        names.insert(fs::path(f).filename().string());
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(files.size(), 3u * 4u);  // 2 scales x large and small
    EXPECT_FALSE(fs::exists(dir.path() / "ico"));
    for (const std::string& f : files) {
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8((dir.path() / f).string()), wxBITMAP_TYPE_PNG)) << f;
    }
    for (const auto& item : list) EXPECT_EQ(item->RenderCacheBytes(), 0u);  // released at the end
}

TEST_F(GenerationRun, UnwritableDestinationFailsWithCodeOneAndNothingWritten) {
    testsupport::TempDir dir;
    gBitmapPngIcons = true;
    gBitmap100 = true;
    // A destination below a regular file cannot be made, whoever runs the test.
    testsupport::WriteFile(dir.path() / "file", "x");
    GenerationItemList list = SampleItems(2);
    TestObserver observer;
    const FormatStepSet steps = MakeStandardFormatSteps();
    gGenerationErrorCode = 5;
    const GenerationOutcome outcome =
        RunFormatSteps(list, wxString::FromUTF8((dir.path() / "file" / "out").string()), observer, false, steps, &report);
    EXPECT_EQ(outcome, GenerationOutcome::Failed);
    EXPECT_EQ(gGenerationErrorCode, 1);
    EXPECT_EQ(observer.updates, 0);
    EXPECT_EQ(GenerationErrorMessage(1),
              "Error while generating icons (code 1). Please check configuration and try again.");
}

TEST_F(GenerationRun, RunThatWritesNothingSaysSo) {
    testsupport::TempDir dir;
    gBitmapIcoIcons = true;  // ICO without any size: the encoder has nothing to write
    GenerationItemList list = SampleItems(2);
    list.push_back(std::make_unique<GenerationItem>("missing", "/nonexistent/x.vmvi", "", "", "",
                                                    IconCompositionSettings()));
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::NothingWritten);
    EXPECT_EQ(observer.finished.filesWritten, 0u);
    EXPECT_GE(observer.finished.failures.size(), 4u);  // two items without sizes, one unreadable, the summary
    EXPECT_TRUE(FileTree(dir.path()).empty());

    GenerationItemList empty;
    EXPECT_EQ(Run(empty, dir.path(), observer), GenerationOutcome::NothingWritten);
}

TEST_F(GenerationRun, ItemsOwnTheirSettingsAndListsClearTwice) {
    IconCompositionSettings settings;
    settings.darkModeFromColors = {wxColour(1, 2, 3)};
    GenerationItem item("a", "/i.vmvi", "", "", "", settings);
    settings.darkModeFromColors[0] = wxColour(9, 9, 9);
    settings.overlayPosition = 3;
    EXPECT_EQ(item.settings.darkModeFromColors[0], wxColour(1, 2, 3));
    EXPECT_EQ(item.settings.overlayPosition, 0);
    EXPECT_FALSE(item.HasSmallVersion());
    GenerationItemList list = SampleItems(3);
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
        EXPECT_EQ(image.GetWidth(), 300);
        EXPECT_EQ(image.GetHeight(), 100);
        for (int i = 0; i < 3; ++i) {
            wxImage cell(wxString::FromUTF8(
                (single.path() / "png" / variant / (list[i]->name.utf8_string() + "@100px.png")).string()));
            EXPECT_TRUE(SamePixels(image.GetSubImage(wxRect(100 * i, 0, 100, 100)), cell)) << variant << i;
        }
        wxImage bmp(wxString::FromUTF8((strips.path() / "bmp24" / variant / "image_strip@16px.bmp").string()));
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
    canceller.cancelAtUpdate = 2;
    EXPECT_EQ(Run(third, cancelled.path(), canceller), GenerationOutcome::Cancelled);
    EXPECT_TRUE(FileTree(cancelled.path()).empty());
}

TEST_F(GenerationRun, OversizedStripsAreSplitAndSaySo) {
    gBitmapPngIcons = true;
    gBitmapCustom = true;
    gBitmapCustomSizes = {2100};  // 4.4 M pixels a cell: one cell per part
    gSaveAsImageStrips = true;
    testsupport::TempDir dir;
    GenerationItemList list = SampleItems(3, false);
    TestObserver observer;
    ASSERT_EQ(Run(list, dir.path(), observer), GenerationOutcome::Completed);
    EXPECT_EQ(FileTree(dir.path()), (std::set<std::string>{"2100px/image_strip-1.png", "2100px/image_strip-2.png",
                                                            "2100px/image_strip-3.png"}));
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].Find("split into 3 files"), wxNOT_FOUND) << report.notes[0];
}
