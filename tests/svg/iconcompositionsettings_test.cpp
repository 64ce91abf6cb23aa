/*
 * Checks IconCompositionSettings: the values a default object holds, the argument order of the
 * thirteen-argument constructor, and that assignment from a constructed object and Reset both
 * clear fields the constructor does not take. It also checks that copies hold their own colour
 * lists, and that dark-mode colour maps are read from an icon set file found through the global
 * stock and custom roots.
 */
#include "svg/IconCompositionSettings.h"

#include "packtool/PackWriter.h"
#include "utilities/Globals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <wx/gdicmn.h>

namespace fs = std::filesystem;

namespace {

// Compares every field against its default; both the default constructor and Reset are checked
// through this helper.
void ExpectDefaults(const IconCompositionSettings& s) {
    EXPECT_EQ(s.overlayPosition, 0);
    EXPECT_FALSE(s.colorize);
    EXPECT_EQ(s.colorizeColor, wxColour(0, 0, 0, 255));
    EXPECT_FALSE(s.colorizeOverlay);
    EXPECT_EQ(s.overlayColor, wxColour(0, 0, 0, 255));
    EXPECT_EQ(s.colorizeMode, 0);
    EXPECT_EQ(s.opacity, 255);
    EXPECT_EQ(s.overlayOffset, 0);
    EXPECT_EQ(s.darkMode, 0);
    EXPECT_EQ(s.lineStroke, 0.0);
    EXPECT_FALSE(s.forceClipping);
    EXPECT_TRUE(s.darkModeFromColors.empty());
    EXPECT_TRUE(s.darkModeToColors.empty());
    EXPECT_TRUE(s.backgroundShow);
    EXPECT_FALSE(s.backgroundColorize);
    EXPECT_EQ(s.backgroundColor, wxColour(255, 255, 255, 255));
}

}  // namespace

TEST(IconCompositionSettings, DefaultsResetAndFullConstructor) {
    IconCompositionSettings fresh;
    ExpectDefaults(fresh);
    IconCompositionSettings s(3, true, wxColour(1, 2, 3), true, wxColour(4, 5, 6), 2, 128, 2, 1, false, true,
                              wxColour(7, 8, 9), 1.75);
    EXPECT_EQ(s.overlayPosition, 3);
    EXPECT_EQ(s.colorizeColor, wxColour(1, 2, 3));
    EXPECT_EQ(s.overlayColor, wxColour(4, 5, 6));
    EXPECT_EQ(s.colorizeMode, 2);
    EXPECT_EQ(s.opacity, 128);
    EXPECT_EQ(s.overlayOffset, 2);
    EXPECT_EQ(s.darkMode, 1);
    EXPECT_FALSE(s.backgroundShow);
    EXPECT_TRUE(s.backgroundColorize);
    EXPECT_EQ(s.backgroundColor, wxColour(7, 8, 9));  // twelfth argument
    EXPECT_EQ(s.lineStroke, 1.75);                    // thirteenth argument
    s.forceClipping = true;
    s.darkModeFromColors = {wxColour(1, 1, 1)};
    // Assigning a newly constructed object also replaces forceClipping and the dark-mode lists,
    // which that constructor leaves at their defaults.
    s = IconCompositionSettings(1, false, *wxBLACK, false, *wxBLACK, 0, 255, 0, 0, true, false, *wxWHITE, 0.0);
    EXPECT_FALSE(s.forceClipping);
    EXPECT_TRUE(s.darkModeFromColors.empty());
    s.Reset();
    ExpectDefaults(s);
}

TEST(IconCompositionSettings, CopiesOwnTheirColours) {
    auto source = std::make_unique<IconCompositionSettings>();
    source->SetDarkModeColors({wxColour(1, 1, 1), wxColour(2, 2, 2), wxColour(3, 3, 3)},
                              {wxColour(4, 4, 4), wxColour(5, 5, 5), wxColour(6, 6, 6)});
    IconCompositionSettings target;
    target = *source;
    IconCompositionSettings copy(*source);
    // The source is changed and then destroyed after both copies are made, so the copies must hold
    // their own lists.
    source->darkModeFromColors[0].Set(9, 9, 9);
    source->darkModeToColors.clear();
    source.reset();
    for (const IconCompositionSettings* s : {&target, &copy}) {
        ASSERT_EQ(s->darkModeFromColors.size(), 3u);
        ASSERT_EQ(s->darkModeToColors.size(), 3u);
        EXPECT_EQ(s->darkModeFromColors[0], wxColour(1, 1, 1));
        EXPECT_EQ(s->darkModeToColors[2], wxColour(6, 6, 6));
    }
    target = target;  // self-assignment keeps the record
    EXPECT_EQ(target.darkModeFromColors.size(), 3u);

    ColorList list = {wxColour(1, 2, 3)};
    // Copying an empty list replaces the target rather than appending to it, which leaves the
    // target empty.
    CopyColorList(list, ColorList());
    EXPECT_TRUE(list.empty());
}

TEST(IconCompositionSettings, DarkModeColorsFromTheIconSet) {
    testsupport::TempDir dir;
    // Points the stock and custom lookups into the temporary directory.
    gStockIconsRoot = (dir / "Stock").string();
    gCustomIconsRoot = (dir / "Custom").string();
    fs::create_directories(dir / "Stock/F/S");
    ASSERT_TRUE(packtool::WriteIconSetFile(dir / "Stock/F/S/_iconset",
                                           "<IconSet><DarkModeColorTransformation>#101010|#202020"
                                           "</DarkModeColorTransformation></IconSet>"));
    IconCompositionSettings s;
    s.SetDarkModeColors({wxColour(1, 1, 1)}, {wxColour(2, 2, 2)});
    // No _iconset exists for folder Other, so the colours set just before are kept.
    s.SetDarkModeColorsFromIconFile((dir / "Stock/F/Other/x.vmvi").string());  // no information: kept
    ASSERT_EQ(s.darkModeFromColors.size(), 1u);
    EXPECT_EQ(s.darkModeFromColors[0], wxColour(1, 1, 1));
    // An icon under Custom/F/S takes the set written under Stock/F/S, and #101010 and #202020 read
    // as 16 and 32 per channel.
    s.SetDarkModeColorsFromIconFile((dir / "Custom/F/S/x.svg").string());
    ASSERT_EQ(s.darkModeFromColors.size(), 1u);
    EXPECT_EQ(s.darkModeFromColors[0], wxColour(16, 16, 16));
    EXPECT_EQ(s.darkModeToColors[0], wxColour(32, 32, 32));
}
