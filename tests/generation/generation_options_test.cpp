/*
 * Checks how the export and image options move between the config store and the globals: the
 * defaults an empty store gives, a store-and-load round trip, and what happens to a bad or empty
 * stored value. Each test opens a fresh, emptied store through the Store guard, writes raw entries
 * with gConfig, then calls the load or store function and checks the globals or entries. Tests set
 * back the globals they changed, so later tests in the same process start from the usual values.
 */
#include "generation/GenerationOptions.h"

#include "platform/ConfigStore.h"
#include "utilities/Globals.h"

#include <wx/fileconf.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

namespace {

// Each test gets a config store emptied by DeleteAll, so no entry from an earlier run or test is
// read; the destructor deletes it and sets gConfig back to null.
struct Store {
    Store() {
        gConfig = platform::CreateConfigStore();
        gConfig->DeleteAll();
    }
    ~Store() {
        delete gConfig;
        gConfig = nullptr;
    }
};

}  // namespace

TEST(GenerationOptions, EmptyStoreGivesTheDefaults) {
    Store store;
    // A key with no default leaves the global as it was, so the true set here is still there after
    // the load.
    gVectorXamlIcons = true;  // set before: a key without default keeps the value held
    gBitmapCustomSizes = {5};
    LoadGenerationOptions(true);
    EXPECT_EQ(gExportFolder, wxGetHomeDir());
    EXPECT_TRUE(gVectorSvgIcons);
    EXPECT_TRUE(gBitmapPngIcons);
    EXPECT_TRUE(gVectorXamlIcons);
    EXPECT_TRUE(gBitmap100 && gBitmap125 && gBitmap150 && gBitmap200);
    EXPECT_FALSE(gBitmap300 || gBitmap1000 || gBitmap16x16 || gBitmapIcoIcons || gSaveAsImageStrips);
    EXPECT_TRUE(gBitmapCreateSubdirs);
    EXPECT_EQ(gFontName, "Icons");
    EXPECT_EQ(gFontCharStartIndex, "xE000");
    EXPECT_EQ(gColourMonochromeIcons, wxColour(60, 60, 60));
    EXPECT_EQ(gColourMonochromeOverlays, wxColour(60, 60, 60));
    EXPECT_TRUE(gBitmapCustomSizes.empty());  // a missing key empties the list
    gVectorXamlIcons = false;
}

TEST(GenerationOptions, StoreAndLoadRoundTrip) {
    Store store;
    LoadGenerationOptions(true);
    gConfig->Write("Options/Export/BitmapCustomSizes", "24;100;300");
    gConfig->Write("Options/Export/Bitmap2048x2048", true);
    gConfig->Write("Options/Export/BitmapPngIcons", false);
    // Not a colour: the value loaded before, the default (60, 60, 60), is kept. An empty value
    // unsets the colour instead.
    gConfig->Write("Options/Export/ColorMonochromeIcons", "not a colour");
    gConfig->Write("Options/Export/ColorMonochromeColorizeOverlays", "");
    LoadGenerationOptions(true);
    EXPECT_EQ(gBitmapCustomSizes, (std::vector<int32_t>{24, 100, 300}));
    EXPECT_TRUE(gBitmap2048x2048);
    EXPECT_FALSE(gBitmapPngIcons);
    EXPECT_EQ(gColourMonochromeIcons, wxColour(60, 60, 60));  // not a colour: kept
    EXPECT_FALSE(gColourMonochromeOverlays.IsOk());           // empty: unset

    gColourMonochromeIcons = wxColour(1, 2, 3);
    gDarkModeIcons = true;
    // With false, the dark-mode entry is not written at all.
    StoreGenerationOptions(false);  // selection runs leave dark mode alone
    EXPECT_FALSE(gConfig->HasEntry("Options/Export/DarkModeIcons"));
    EXPECT_EQ(gConfig->Read("Options/Export/BitmapCustomSizes", ""), "24;100;300");
    // Colours are stored in the rgb(r, g, b) form.
    EXPECT_EQ(gConfig->Read("Options/Export/ColorMonochromeIcons", ""), "rgb(1, 2, 3)");
    EXPECT_EQ(gConfig->Read("Options/Export/ColorMonochromeColorizeOverlays", "x"), "");
    StoreGenerationOptions(true);
    gDarkModeIcons = false;
    // With false, the dark-mode entry is not read either, so the stored true only reaches the
    // global on the load with true.
    LoadGenerationOptions(false);
    EXPECT_FALSE(gDarkModeIcons);
    LoadGenerationOptions(true);
    EXPECT_TRUE(gDarkModeIcons);
    EXPECT_EQ(gColourMonochromeIcons, wxColour(1, 2, 3));
    gDarkModeIcons = false;
}

TEST(GenerationOptions, ImageOptionsAreReadAndKeptWhenBad) {
    Store store;
    gConfig->Write("Options/Image/JpgBackgroundColor", "#102030");
    // An empty matte colour keeps the value held, here (225, 225, 225).
    gConfig->Write("Options/Image/Bmp24bppMatteColor", "");
    gConfig->Write("Options/Image/Bmp24bppThreshold", 100L);
    gConfig->Write("Options/Image/DefaultSaveBitmapPPI", 300L);
    LoadImageOptions();
    EXPECT_EQ(gColourJpgBackground, wxColour(0x10, 0x20, 0x30));
    EXPECT_EQ(gColourBmp24Matte, wxColour(225, 225, 225));
    EXPECT_EQ(gBmp24bppThreshold, 100);
    EXPECT_EQ(gDefaultSaveBitmapPPI, 300);
    EXPECT_EQ(gColourBmp24Transparency, wxColour(255, 0, 255));
    // Sets back the globals this test changed for the tests after it.
    gColourJpgBackground = wxColour(255, 255, 255);
    gBmp24bppThreshold = 64;
    gDefaultSaveBitmapPPI = 96;
}
