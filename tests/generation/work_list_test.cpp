// Work lists of the generation runs: names and order, unique names, skipped collection items,
// the custom icon root, the run-wide colour options, and the step and progress counts.
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/WorkList.h"
#include "library/IconCollection.h"
#include "utilities/Globals.h"

#include "GenerationFixtures.h"
#include "TestSupport.h"
#include "WxPrinters.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Item names in list order, for comparing whole lists.
std::vector<wxString> Names(const GenerationItemList& list) {
    std::vector<wxString> names;
    for (const auto& item : list) names.push_back(item->name);
    return names;
}

// Builds items that carry only a name, as the existing items MakeUniqueItemName is checked
// against.
GenerationItemList ListOfNames(const std::vector<wxString>& names) {
    GenerationItemList list;
    for (const wxString& name : names)
        list.push_back(std::make_unique<GenerationItem>(name, "", "", "", "", IconCompositionSettings()));
    return list;
}

/// Restores the globals the tests change.
struct GlobalsGuard {
    // Captured when the guard is built, at the start of a test.
    wxString stock = gStockIconsRoot, custom = gCustomIconsRoot, inkscape = gInkscapeExePathname;
    wxString fontforge = gFontForgeExePathname;
    bool fontforgeAvailable = gFontForgeAvailable;
    // Puts back the captured roots and program settings. It sets the running flag and the three
    // colour options to false, not to their earlier values, then resets the fixtures' options.
    ~GlobalsGuard() {
        gStockIconsRoot = stock;
        gCustomIconsRoot = custom;
        gInkscapeExePathname = inkscape;
        gFontForgeExePathname = fontforge;
        gFontForgeAvailable = fontforgeAvailable;
        gGenerationRunning = false;
        gSaveAsMonochromeIcons = gSaveAsMonochromeColorizeOverlays = gDarkModeIcons = false;
        fixtures::ResetOptions();
    }
};

// Creates the parent folders, then a small SVG text. A failed ASSERT_TRUE here returns only from
// Touch, not from the calling test.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(testsupport::WriteFile(path, "<svg/>"));
}

// Converts through UTF-8, so expected paths compare with the wxString paths the code under test
// builds.
wxString W(const fs::path& path) { return wxString::FromUTF8(path.string()); }

CollectionItem Item(const char* name, const char* family, const char* set, const char* icon, const char* overlay = "",
                    int position = 0) {
    CollectionItem item;
    item.name = name;
    item.family = family;
    item.set = set;
    item.iconFile = icon;
    item.overlayName = overlay;
    item.overlayPosition = position;
    return item;
}

}  // namespace

TEST(WorkList, SelectionCombinesIconsAndOverlaysIconMajor) {
    SelectionFiles selection;
    selection.icons = {"/s/large/a.vmvi", "/s/large/b.vmvi", "/s/large/c.vmvi"};
    selection.iconsSmall = {"/s/small/a.vmvi", "/s/small/b.vmvi", "/s/small/c.vmvi"};
    // Names keep an overlay's ".1" but drop ".o": x.1.vmvi gives "a-x.1" and y.o.vmvi gives "a-y".
    selection.overlays = {"/o/large/x.1.vmvi", "/o/large/y.o.vmvi"};
    selection.overlaysSmall = {"/o/small/x.1.vmvi"};
    GenerationItemList list;
    ASSERT_TRUE(BuildGenerationItemsFromSelection(selection, IconCompositionSettings(), list));
    // Icon-major order: every overlay of a comes before b.
    EXPECT_EQ(Names(list), (std::vector<wxString>{"a-x.1", "a-y", "b-x.1", "b-y", "c-x.1", "c-y"}));
    EXPECT_EQ(list[2]->largeIconPath, "/s/large/b.vmvi");
    EXPECT_EQ(list[2]->smallIconPath, "/s/small/b.vmvi");
    // Small files are paired by position. Overlay x takes overlaysSmall[0], and overlay y has no
    // counterpart.
    EXPECT_EQ(list[2]->smallOverlayPath, "/o/small/x.1.vmvi");
    EXPECT_EQ(list[3]->largeOverlayPath, "/o/large/y.o.vmvi");
    EXPECT_TRUE(list[3]->smallOverlayPath.empty()) << "no small overlay entry 1";

    // Without overlays, each icon becomes one item. Without small icons, no item has a small
    // version.
    selection.overlays.clear();
    selection.iconsSmall.clear();
    ASSERT_TRUE(BuildGenerationItemsFromSelection(selection, IconCompositionSettings(), list));
    EXPECT_EQ(Names(list), (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_FALSE(list[0]->HasSmallVersion());
    EXPECT_TRUE(list[0]->largeOverlayPath.empty());

    // With no icons the call returns false and still empties the list.
    selection.icons.clear();
    EXPECT_FALSE(BuildGenerationItemsFromSelection(selection, IconCompositionSettings(), list));
    EXPECT_TRUE(list.empty()) << "the old items are gone";
}

TEST(WorkList, SelectionGivesIconsOfOneNameUniqueNames) {
    SelectionFiles selection;
    selection.icons = {"/one/home.vmvi", "/two/Home.vmvi"};
    GenerationItemList list;
    ASSERT_TRUE(BuildGenerationItemsFromSelection(selection, IconCompositionSettings(), list));
    // The two names differ only in case, so the second becomes "Home_2".
    EXPECT_EQ(Names(list), (std::vector<wxString>{"home", "Home_2"}));
}

TEST(WorkList, UniqueNamesTable) {
    const struct {
        std::vector<wxString> existing;
        wxString name;
        wxString expected;
    } cases[] = {
        {{}, "Home", "Home"},
        {{"Home"}, "home", "home_2"},
        {{"Home", "home_2"}, "Home", "Home_3"},
        // The first match gives Home_2, which matches later in the same pass: Home_3.
        {{"Home", "Home_2"}, "Home", "Home_3"},
        // Home_2 is found only on the second pass, after Home_3 was taken: the numbers go on.
        {{"Home_2", "Home", "Home_3"}, "Home", "Home_4"},
        {{"Other"}, "Home", "Home"},
        // Names are kept apart by the file names they become: cleaned, cut, compared without case.
        {{"a/b"}, "a_b", "a_b_2"},
        {{"a_b"}, "A/B", "A/B_2"},
        {{"x..y"}, "x_.y", "x_.y_2"},
        {{wxString('m', 300)}, wxString('m', 301), wxString('m', 178) + "_2"},
        {{wxString(wxUniChar(0x5B57), 180)}, wxString(wxUniChar(0x5B57), 61), wxString(wxUniChar(0x5B57), 59) + "_2"},
        {{"ctl\x01x"}, "ctl\x02x", "ctl\x02x_2"},
    };
    // Trace of the long cases: 300 and 301 m's collide after the cut, giving 178 m's plus "_2"
    // (180 characters). 61 of the wide character collide with 180 of them, giving 59 plus "_2". In
    // UTF-8 those 59 characters take 177 bytes, plus 2 for the suffix.
    for (const auto& c : cases) {
        const GenerationItemList list = ListOfNames(c.existing);
        EXPECT_EQ(MakeUniqueItemName(list, c.name), c.expected) << c.name << " among " << c.existing.size();
    }
}

TEST(WorkList, CollectionMapsFoldersSkipsMissingAndMakesNamesUnique) {
    GlobalsGuard guard;
    testsupport::TempDir dir;
    const fs::path stock = dir / "stock", custom = dir / "custom";
    // Family A: sets with large/small folders, overlays with both sizes.
    Touch(stock / "A" / "Sized" / "large" / "home.vmvi");
    Touch(stock / "A" / "Sized" / "small" / "home.vmvi");
    Touch(stock / "A" / "Overlays" / "large" / "plus.2.vmvi");
    Touch(stock / "A" / "Overlays" / "small" / "plus.2.vmvi");
    // An overlay drawn in its large size only: the items that name it lack it in their small one.
    Touch(stock / "A" / "Overlays" / "large" / "half.2.vmvi");
    // Family A, a flat set (no size folders): the large icon is the set folder's.
    Touch(stock / "A" / "Flat" / "star.vmvi");
    // Family B: a small folder but no small overlays: every item of it is skipped.
    Touch(stock / "B" / "Sized" / "large" / "home.vmvi");
    Touch(stock / "B" / "Sized" / "small" / "home.vmvi");
    fs::create_directories(stock / "B" / "Overlays" / "large");
    // A user's own icon below the custom root, in a stock set's place.
    Touch(custom / "A" / "Flat" / "mine.vmvi");
    // A family of one's own with its overlays folder.
    Touch(custom / "Own" / "Flat" / "bell.svg");
    Touch(custom / "Own" / "Overlays" / "star.2.vmvi");
    gStockIconsRoot = W(stock);
    gCustomIconsRoot = W(custom);

    IconCollection collection;
    const CollectionItem items[] = {
        Item("Home", "A", "Sized", "home.vmvi", "plus.vmvi", 2),
        Item("home", "A", "Flat", "star.vmvi"),
        Item("Missing set", "A", "Nowhere", "home.vmvi"),
        Item("No small overlays", "B", "Sized", "home.vmvi"),
        Item("Missing file", "A", "Flat", "gone.vmvi"),
        Item("Home", "A", "Flat", "mine.vmvi"),
        // Named overlays that are not there, at the item's corner or in its small size.
        Item("No such overlay", "A", "Sized", "home.vmvi", "nosuch.vmvi", 2),
        Item("Not at this corner", "A", "Sized", "home.vmvi", "plus.vmvi", 3),
        Item("No small overlay", "A", "Sized", "home.vmvi", "half.vmvi", 2),
        Item("Own, no such overlay", "Own", "Flat", "bell.svg", "nosuch.vmvi", 2),
        Item("Own", "Own", "Flat", "bell.svg", "star.vmvi", 2),
    };
    // Each item is copied, so customIcon can be set before insertion.
    for (CollectionItem item : items) {
        item.customIcon = item.family == "Own";  // as an SVG file's item is made
        collection.InsertItem(item, -1);
    }

    GenerationItemList list;
    std::vector<wxString> missing;
    // The return value is the number of skipped items: 7 of 11. Each skipped item is listed with
    // its quoted name and family/set/file, plus " + overlay" when it names one.
    EXPECT_EQ(BuildGenerationItemsFromCollection(collection, list, &missing), 7u);
    EXPECT_EQ(missing, (std::vector<wxString>{
                           "\"Missing set\" (A/Nowhere/home.vmvi)", "\"No small overlays\" (B/Sized/home.vmvi)",
                           "\"Missing file\" (A/Flat/gone.vmvi)",
                           "\"No such overlay\" (A/Sized/home.vmvi + nosuch.vmvi)",
                           "\"Not at this corner\" (A/Sized/home.vmvi + plus.vmvi)",
                           "\"No small overlay\" (A/Sized/home.vmvi + half.vmvi)",
                           "\"Own, no such overlay\" (Own/Flat/bell.svg + nosuch.vmvi)"}));
    // Four items remain. Worked example: the last "Home" first meets "Home" and becomes Home_2.
    // That matches home_2 without case, so it becomes Home_3.
    ASSERT_EQ(Names(list), (std::vector<wxString>{"Home", "home_2", "Home_3", "Own"}));
    // The overlay named star.vmvi is found as star.2.vmvi: the item's corner is part of the file
    // name. This is also why plus.vmvi at corner 3 is missing.
    EXPECT_EQ(list[3]->largeOverlayPath, W(custom / "Own" / "Overlays" / "star.2.vmvi"));
    EXPECT_EQ(list[0]->largeIconPath, W(stock / "A" / "Sized" / "large" / "home.vmvi"));
    EXPECT_EQ(list[0]->smallIconPath, W(stock / "A" / "Sized" / "small" / "home.vmvi"));
    EXPECT_EQ(list[0]->largeOverlayPath, W(stock / "A" / "Overlays" / "large" / "plus.2.vmvi"));
    EXPECT_EQ(list[0]->smallOverlayPath, W(stock / "A" / "Overlays" / "small" / "plus.2.vmvi"));
    EXPECT_EQ(list[1]->largeIconPath, W(stock / "A" / "Flat" / "star.vmvi"));
    EXPECT_FALSE(list[1]->HasSmallVersion());
    EXPECT_TRUE(list[1]->largeOverlayPath.empty());
    // mine.vmvi exists only below the custom root, so its path is mapped there.
    EXPECT_EQ(list[2]->largeIconPath, W(custom / "A" / "Flat" / "mine.vmvi")) << "mapped to the custom root";
}

// A flat set of one's own whose family keeps a copy of the sample overlays (in "large" and
// "small") gets its overlay from "large", where the preview finds it.
TEST(WorkList, FlatOwnSetTakesItsFamilysLargeOverlays) {
    GlobalsGuard guard;
    testsupport::TempDir dir;
    const fs::path stock = dir / "stock", custom = dir / "custom";
    fs::create_directories(stock);
    Touch(custom / "Own" / "Flat" / "bell.svg");
    Touch(custom / "Own" / "Overlays" / "large" / "star.2.vmvi");
    Touch(custom / "Own" / "Overlays" / "small" / "star.2.vmvi");
    gStockIconsRoot = W(stock);
    gCustomIconsRoot = W(custom);
    IconCollection collection;
    CollectionItem item = Item("bell-star", "Own", "Flat", "bell.svg", "star.vmvi", 2);
    item.customIcon = true;  // as an SVG file's item is made
    collection.InsertItem(item, -1);
    GenerationItemList list;
    // Nothing is skipped, and the overlay comes from the family's large folder.
    EXPECT_EQ(BuildGenerationItemsFromCollection(collection, list), 0u);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->largeOverlayPath, W(custom / "Own" / "Overlays" / "large" / "star.2.vmvi"));
}

TEST(WorkList, RunWideColourOptionsApplyOnlyWhileRunning) {
    GlobalsGuard guard;
    gSaveAsMonochromeIcons = true;
    gColourMonochromeIcons = wxColour(10, 20, 30);
    gSaveAsMonochromeColorizeOverlays = true;
    gColourMonochromeOverlays = wxColour(40, 50, 60);
    gDarkModeIcons = true;
    SelectionFiles selection;
    selection.icons = {"/nowhere/a.vmvi"};
    IconCompositionSettings own;
    own.colorize = false;

    GenerationItemList list;
    // While no run is going on, the item keeps its own settings: colorize stays false and darkMode
    // stays 0.
    gGenerationRunning = false;
    ASSERT_TRUE(BuildGenerationItemsFromSelection(selection, own, list));
    EXPECT_FALSE(list[0]->settings.colorize);
    EXPECT_EQ(list[0]->settings.darkMode, 0);

    // During a run, the global monochrome colours and dark mode override the item's own settings.
    gGenerationRunning = true;
    ASSERT_TRUE(BuildGenerationItemsFromSelection(selection, own, list));
    const IconCompositionSettings& s = list[0]->settings;
    EXPECT_TRUE(s.colorize);
    EXPECT_EQ(s.colorizeColor, wxColour(10, 20, 30));
    EXPECT_TRUE(s.colorizeOverlay);
    EXPECT_EQ(s.overlayColor, wxColour(40, 50, 60));
    EXPECT_NE(s.darkMode, 0);
}

TEST(WorkList, StepCountsFollowOptionsAndPrograms) {
    GlobalsGuard guard;
    const struct {
        const char* what;
        std::vector<bool*> formats;
        bool inkscape, fontforge;
        int steps;
    } cases[] = {
        {"nothing", {}, true, true, 0},
        {"svg png pdf without Inkscape", {&gVectorSvgIcons, &gBitmapPngIcons, &gVectorPdfIcons}, false, true, 2},
        {"svg png pdf with Inkscape", {&gVectorSvgIcons, &gBitmapPngIcons, &gVectorPdfIcons}, true, false, 3},
        {"font without FontForge", {&gVectorFontIcons, &gCreateCss}, true, false, 0},
        {"font with FontForge", {&gVectorFontIcons, &gCreateCss}, false, true, 1},
        {"xaml forms do not count", {&gVectorXamlIcons, &gVectorXamlDictionary, &gVectorXamlGeometry}, true, true, 1},
        {"every format",
         {&gVectorSvgIcons, &gVectorXamlIcons, &gVectorPsIcons, &gVectorEpsIcons, &gVectorPdfIcons, &gVectorFontIcons,
          &gBitmapPngIcons, &gBitmapBmpIcons, &gBitmapBmp24Icons, &gBitmapJpgIcons, &gBitmapIcoIcons,
          &gBitmapIcnsIcons},
         true, true, 12},
    };
    // From these cases: PDF adds a step only with an Inkscape path set. Font counts only with
    // FontForge. CSS adds nothing, and the three XAML flags together make one step.
    for (const auto& c : cases) {
        fixtures::ResetOptions();
        for (bool* flag : c.formats) *flag = true;
        gInkscapeExePathname = c.inkscape ? "/usr/bin/inkscape" : "";
        gFontForgeExePathname = c.fontforge ? "/usr/bin/fontforge" : "";
        gFontForgeAvailable = c.fontforge;
        EXPECT_EQ(CountGenerationSteps(), c.steps) << c.what;
        // Progress scales linearly with the item count, e.g. 7 items × 12 steps = 84 for every
        // format.
        EXPECT_EQ(CountGenerationProgress(7), size_t(7 * c.steps)) << c.what;
    }
}
