// Runs of the format steps over the sample family: file trees, names, cancellation, failures.
#include "GenerationFixtures.h"

#include "generation/GenerationReport.h"
#include "generation/ItemComposition.h"
#include "generation/VectorWriters.h"

#include <wx/image.h>

#include <gtest/gtest.h>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

class GenerationRun : public ::testing::Test {
protected:
    void SetUp() override {
        wxInitAllImageHandlers();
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
