// What the export dialog decides without windows: the first icon index, custom sizes, the row
// selected after a removal, the enable rules, and the titles of the two runs.
#include "dialogs/ExportDialog.h"
#include "dialogs/ExportRules.h"

#include <gtest/gtest.h>

using namespace exportid;

// The cases expect a plain decimal number, or x or X followed by hex digits (even none, as the
// lone "x" shows). An empty text, a leading space, a 0x prefix, a non-hex digit, letters after
// digits, a sign or an inner space are refused.
TEST(ExportRules, FirstIconIndex) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"xE000", true}, {"X1f", true}, {"57344", true}, {"x", true},  {"", false},      {" 57344", false},
        {"0x1F", false}, {"xG1", false}, {"12a", false}, {"-5", false}, {"x 1", false},
    };
    // The text is quoted in the failure message so that an empty case or one starting with a space
    // can be told apart.
    for (const auto& c : cases) EXPECT_EQ(IsValidFirstIconIndex(c.text), c.valid) << "'" << c.text << "'";
}

// AddCustomSize inserts into the sorted list in place: {50, 200} with 100 gives {50, 100, 200},
// and 8, which is not standard, goes before 300. A repeated or standard size returns its reason
// and leaves the list unchanged.
TEST(ExportRules, CustomSizesStaySortedAndRefuseStandardAndRepeatedSizes) {
    const struct {
        std::vector<int32_t> before;
        int32_t size;
        CustomSizeResult result;
        std::vector<int32_t> after;
    } cases[] = {
        {{50, 200}, 100, CustomSizeResult::Added, {50, 100, 200}},
        {{}, 300, CustomSizeResult::Added, {300}},
        {{50, 100, 200}, 50, CustomSizeResult::Duplicate, {50, 100, 200}},
        {{50}, 16, CustomSizeResult::Standard, {50}},
        {{50}, 2048, CustomSizeResult::Standard, {50}},
        {{300}, 8, CustomSizeResult::Added, {8, 300}},
    };
    // Each case is taken by value because AddCustomSize changes the list it is given, and the next
    // check compares that list with the expected one.
    for (auto c : cases) {
        EXPECT_EQ(AddCustomSize(c.before, c.size), c.result) << c.size;
        EXPECT_EQ(c.before, c.after) << c.size;
    }
    for (int32_t size : {16, 20, 24, 32, 40, 48, 60, 64, 80, 96, 128, 256, 512, 768, 1024, 2048})
        EXPECT_TRUE(IsStandardBitmapSize(size)) << size;
    EXPECT_FALSE(IsStandardBitmapSize(100));
}

// In general the selected index is the removed one, or one less when the removed row was the last,
// so (3, 0) stays at 0.
TEST(ExportRules, SelectionAfterRemoval) {
    // (rows before, removed row) -> selected row
    EXPECT_EQ(SelectionAfterRemoval(3, 2), 1);  // the last of three: the new last row
    EXPECT_EQ(SelectionAfterRemoval(3, 1), 1);  // the middle row: the row that moved up
    EXPECT_EQ(SelectionAfterRemoval(3, 0), 0);
    EXPECT_EQ(SelectionAfterRemoval(1, 0), -1);  // the only row: no selection
}

// Builds default checks, lets the case switch some on, and returns the enabled state of each
// control the rules set, keyed by control id.
TEST(ExportRules, EnableRulesAsData) {
    const auto enables = [](auto setUp) {
        ExportChecks checks;
        setUp(checks);
        return ExportDialogEnables(checks);
    };
    // Nothing on: every raster option, the custom list and its buttons are off, so are the font
    // row and the colour buttons.
    auto none = enables([](ExportChecks&) {});
    for (int id : {kFirstScale, kLastScale, kFirstSize, kLastSize, kCustom, kCustomList, kAddSize, kRemoveSize,
                   kSubfolders, kHotDisabled, kStrips, kCss, kFontName, kFontIndex, kFontNameLabel, kXamlDictionary,
                   kXamlGeometry, kIconColour, kOverlaysSeparately, kOverlayColour})
        EXPECT_FALSE(none.at(id)) << id;

    // Only the ids listed in on or off are checked for each case. The dictionary needs xaml, and
    // the geometry option needs both. The custom list and Add need a raster format and custom, and
    // Remove also needs a custom size. The overlay colour needs monochrome and overlaysSeparately.
    const struct {
        const char* what;
        std::function<void(ExportChecks&)> setUp;
        std::vector<int> on, off;
    } cases[] = {
        {"xaml alone", [](ExportChecks& c) { c.xaml = true; }, {kXamlDictionary}, {kXamlGeometry}},
        {"dictionary without xaml", [](ExportChecks& c) { c.xamlDictionary = true; }, {}, {kXamlDictionary, kXamlGeometry}},
        {"xaml and dictionary", [](ExportChecks& c) { c.xaml = c.xamlDictionary = true; }, {kXamlDictionary, kXamlGeometry}, {}},
        {"font", [](ExportChecks& c) { c.font = true; }, {kCss, kFontName, kFontIndex, kFontNameLabel, kFontIndexLabel}, {}},
        {"ico alone is a raster format", [](ExportChecks& c) { c.raster[4] = true; },
         {kFirstScale, kLastSize, kCustom, kSubfolders, kHotDisabled, kStrips}, {kCustomList, kAddSize, kRemoveSize}},
        {"custom without sizes", [](ExportChecks& c) { c.raster[0] = c.custom = true; }, {kCustomList, kAddSize}, {kRemoveSize}},
        {"custom with sizes", [](ExportChecks& c) { c.raster[0] = c.custom = true; c.customSizes = 2; }, {kRemoveSize}, {}},
        {"custom without raster", [](ExportChecks& c) { c.custom = true; c.customSizes = 2; }, {}, {kCustomList, kAddSize, kRemoveSize}},
        {"monochrome", [](ExportChecks& c) { c.monochrome = true; }, {kIconColour, kOverlaysSeparately}, {kOverlayColour}},
        {"monochrome and overlays", [](ExportChecks& c) { c.monochrome = c.overlaysSeparately = true; }, {kOverlayColour}, {}},
        {"overlays alone", [](ExportChecks& c) { c.overlaysSeparately = true; }, {}, {kOverlayColour, kOverlaysSeparately}},
    };
    for (const auto& c : cases) {
        // A fresh ExportChecks is built for each case, so nothing switched on by one case reaches
        // the next.
        const auto result = enables(c.setUp);
        for (int id : c.on) EXPECT_TRUE(result.at(id)) << c.what << " " << id;
        for (int id : c.off) EXPECT_FALSE(result.at(id)) << c.what << " " << id;
    }
    // In the dark theme the font labels are never touched.
    const auto dark = enables([](ExportChecks& c) { c.darkTheme = true; });
    // count is used rather than at because the label ids must be absent from the result, not
    // present as false.
    EXPECT_EQ(dark.count(kFontNameLabel), 0u);
    EXPECT_EQ(dark.count(kFontIndexLabel), 0u);
}

TEST(ExportRules, RunTitles) {
    EXPECT_EQ(CollectionExportTitle("Logos", 12), "Create Collection Icon Files (Logos) - 12 icons");
    // The count is the product of the two arguments, so 2 and 3 give 6. A second argument of 0 or
    // 1 both give 3, and a count of 1 takes the singular icon.
    EXPECT_EQ(SelectionExportTitle(2, 3), "Create Generated Icon Files - 6 icons");
    EXPECT_EQ(SelectionExportTitle(1, 1), "Create Generated Icon Files - 1 icon");
    EXPECT_EQ(SelectionExportTitle(3, 0), "Create Generated Icon Files - 3 icons");
    EXPECT_EQ(SelectionExportTitle(3, 1), "Create Generated Icon Files - 3 icons");
}
