// Headless rules of the installer's controls: theme choice, scale, picture placeholders, rasters,
// the check-box state machine, texts and print geometry.
#include "controls/CheckBoxState.h"
#include "controls/PicturePlaceholder.h"
#include "controls/Printing.h"
#include "controls/SvgRaster.h"
#include "controls/Texts.h"
#include "controls/ThemeChoice.h"
#include "controls/Scale.h"
#include "core/UiScale.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(InstallerTheme, DesktopHintsChooseTheTheme)
{
    struct Case {
        DesktopThemeHints hints;
        bool light;
    };
    const Case cases[] = {
        {{}, true},                                  // a desktop that says nothing is light
        {{-1, "", "", true}, false},                 // the toolkit sees a dark background
        {{1, "Adwaita", "", false}, false},          // dark applications preferred
        {{0, "Adwaita-dark", "", false}, false},
        {{0, "Yaru-Dark", "", false}, false},
        {{0, "Adwaita", "", false}, true},
        {{0, "Darkroom", "", false}, true},          // "dark" alone is not a dark variant
        {{1, "Adwaita-dark", "Adwaita:light", true}, true}, // GTK_THEME wins
        {{0, "Adwaita", "Adwaita:dark", false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppsUseLightTheme(c.hints), c.light)
            << c.hints.preferDark << " '" << c.hints.gtkThemeName << "' '" << c.hints.gtkThemeEnv << "'";
}

TEST(InstallerTheme, PagesFollowTheMode)
{
    const ThemePalette& light = PaletteForMode(ThemeModeFor(true));
    const ThemePalette& dark = PaletteForMode(ThemeModeFor(false));
    EXPECT_EQ(light.background, (Rgb{245, 245, 245}));
    EXPECT_EQ(light.title, (Rgb{40, 110, 181}));
    EXPECT_EQ(dark.background, (Rgb{44, 44, 44}));
    EXPECT_EQ(dark.text, (Rgb{220, 220, 220}));
    EXPECT_EQ(dark.title, (Rgb{90, 175, 255}));
    EXPECT_EQ(dark.link, (Rgb{70, 160, 250}));
    EXPECT_EQ(&PaletteForMode(0), &dark); // any mode but 1 is dark
}

TEST(InstallerScale, Distances)
{
    struct Case {
        int dpi, n, scaled;
    };
    const Case cases[] = {
        {96, 15, 15}, {72, 15, 15}, {120, 15, 18}, {143, 60, 89},
        {144, 15, 22}, {144, 5, 7}, {144, 60, 90}, {192, 28, 56},
    };
    for (const Case& c : cases) {
        SetInstallUiScale(c.dpi);
        EXPECT_EQ(ScaleForDpi(c.n), c.scaled) << c.dpi << " " << c.n;
    }
    SetInstallUiScale(96);
}

TEST(PicturePlaceholder, FieldsAndDefaults)
{
    struct Case {
        const char* text;
        const char* name;
        int frames, period, first;
    };
    const Case cases[] = {
        {"IMAGE|ok|1", "ok", 1, 0, 0},
        {"IMAGE|busy|1|4|100|2", "busy", 4, 100, 2},
        {"IMAGE|busy|1|4|100", "busy", 4, 100, 0},
        {"IMAGE|x|1|0|-5|0", "x", 1, 0, 0},   // fewer than one frame counts as one
        {"IMAGE|x|1|abc|12ms", "x", 1, 12, 0}, // non-numeric counts as 0; a leading number counts
        {"IMAGE|x|1|3|0|7", "x", 3, 0, 0},     // a first frame outside the strip starts at 0
        {"IMAGE", "", 1, 0, 0},
        {"", "", 1, 0, 0},
    };
    for (const Case& c : cases) {
        const PicturePlaceholder p = ParsePicturePlaceholder(c.text);
        EXPECT_EQ(p.name, c.name) << c.text;
        EXPECT_EQ(p.frameCount, c.frames) << c.text;
        EXPECT_EQ(p.period, c.period) << c.text;
        EXPECT_EQ(p.firstFrame, c.first) << c.text;
    }
    const int edges[][2] = {{0, 1}, {1, 1}, {2, 3}, {7, 7}, {48, 49}, {72, 73}};
    for (const auto& e : edges)
        EXPECT_EQ(OddPictureEdge(e[0]), e[1]) << e[0];
}

TEST(SvgRaster, SizeAtScaleAndStraightAlpha)
{
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.7" height="20" viewBox="0 0 10.7 20">)"
        R"(<rect width="10.7" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)";
    const auto r = RasterizeSvgData(svg, 1.5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width, 15); // 10.7 → 10, × 1.5
    EXPECT_EQ(r->height, 30);
    const uint8_t* half = r->At(2, 2);
    EXPECT_EQ(half[0], 255); // straight, not premultiplied
    EXPECT_EQ(half[1], 0);
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_EQ(r->At(2, 25)[3], 0);

    EXPECT_FALSE(RasterizeSvgData("<svg", 1.0));
    EXPECT_FALSE(RasterizeSvgData(R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="5"/>)", 1.0));
    EXPECT_FALSE(RasterizeSvgFile("/nonexistent/picture.svg", 1.0));
    const auto ok = LoadSvgPicture("ok", 1.5); // resource names ignore case
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->width, 72);
    EXPECT_FALSE(LoadSvgPicture("no-such-picture", 1.0));
}

TEST(SvgRaster, BlendKeepsTransparentAndReplacesOpaquePixels)
{
    Raster dest{3, 1, {10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255}};
    const Raster picture{3, 1, {200, 100, 0, 0, 200, 100, 0, 255, 200, 100, 0, 128}};
    Raster full = dest;
    BlendRaster(full, 0, 0, picture, 0, 0, 3, 1);
    const uint8_t expected[] = {10, 20, 30, 255, 200, 100, 0, 255,
                                (128 * 200 + 127 * 10) / 255, (128 * 100 + 127 * 20) / 255,
                                (127 * 30) / 255, 255};
    EXPECT_EQ(full.pixels, std::vector<uint8_t>(std::begin(expected), std::end(expected)));

    Raster faded = dest; // opacity scales the alpha: 255 × 51 / 255 = 51
    BlendRaster(faded, 0, 0, picture, 1, 0, 1, 1, 51);
    EXPECT_EQ(faded.At(0, 0)[0], (51 * 200 + 204 * 10) / 255);

    Raster shifted = dest; // parts outside either raster are skipped
    BlendRaster(shifted, 2, 0, picture, 1, 0, 5, 3);
    EXPECT_EQ(shifted.At(2, 0)[0], 200);
    EXPECT_EQ(shifted.At(1, 0)[0], 10);
}

/// Runs a sequence of check-box events written as words: D (button down), Mi/Mo (move inside or
/// outside), Ui/Uo (button up inside or outside), Ks/Kx (space or another key down), Rs/Rx (key
/// up), E1/E0 (enable, disable), C1/C0 (set the check), F/f (focus gained, lost).
int Toggles(CheckBoxState& s, const std::string& events)
{
    int toggles = 0;
    std::istringstream words(events);
    for (std::string e; words >> e;) {
        if (e == "D") s.LeftDown();
        else if (e == "Mi" || e == "Mo") s.MouseMove(e == "Mi");
        else if (e == "Ui" || e == "Uo") toggles += s.LeftUp(e == "Ui");
        else if (e == "Ks" || e == "Kx") s.KeyDown(e == "Ks");
        else if (e == "Rs" || e == "Rx") toggles += s.KeyUp(e == "Rs");
        else if (e == "E1" || e == "E0") s.Enable(e == "E1");
        else if (e == "C1" || e == "C0") s.SetCheck(e == "C1");
        else if (e == "F") s.SetFocus();
        else if (e == "f") s.KillFocus();
        else ADD_FAILURE() << "unknown event " << e;
    }
    return toggles;
}

TEST(CheckBoxState, EventSequences)
{
    struct Case {
        const char* events;
        int image;
        bool checked;
        int toggles;
    };
    const Case cases[] = {
        {"C0", 1, false, 0},
        {"C1", 0, true, 0},
        {"D", 3, false, 0},
        {"D Ui", 0, true, 1},
        {"C1 D Ui", 1, false, 1},
        {"D Mo", 1, false, 0},            // moved out: normal image
        {"D Mo Uo", 1, false, 0},         // released outside: unchanged
        {"D Mo Mi", 3, false, 0},         // back inside: pressed again
        {"D Mo Mi Ui", 0, true, 1},
        {"Mi Ui", 1, false, 0},           // a release with no press on the control is no click
        {"Ks", 3, false, 0},
        {"Ks Rs", 0, true, 1},            // space down and up toggles once
        {"Ks Ks Ks Rs", 0, true, 1},      // key repeat while held
        {"Ks Kx", 1, false, 0},           // another key cancels the press
        {"Ks Kx Rs", 1, false, 0},
        {"F Ks f", 1, false, 0},          // losing the focus releases space without a toggle
        {"F Ks f Rs", 1, false, 0},
        {"Ks D Ui", 2, true, 1},          // mouse click while space is held shows pressed
        {"Ks D Ui Rs", 1, false, 2},      // the click and the space press each toggle
        {"E0", 5, false, 0},
        {"C1 E0", 4, true, 0},
        {"C1 E0 E1", 0, true, 0},         // enabling after image 4 shows 0
        {"E0 E1", 1, false, 0},
        {"E0 C1", 4, true, 0},            // setting the check while disabled keeps the grey box
        {"D C1", 2, true, 0},             // set while pressed inside
        {"D Mo C1", 0, true, 0},          // set while pressed outside
        {"Ks C0", 3, false, 0},           // set while space is held
    };
    for (const Case& c : cases) {
        CheckBoxState s;
        const int toggles = Toggles(s, c.events);
        EXPECT_EQ(s.Image(), c.image) << c.events;
        EXPECT_EQ(s.Checked(), c.checked) << c.events;
        EXPECT_EQ(toggles, c.toggles) << c.events;
    }
}

TEST(InstallerTexts, LanguageNamesAndThemes)
{
    const char* const names[] = {"AGREEMENT_GE", "AGREEMENT", "AGREEMENT_SP", "AGREEMENT_FR",
                                 "AGREEMENT_IT", "AGREEMENT_DU", "AGREEMENT_PT"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(LanguageResourceName("AGREEMENT", i), names[i - 1]);
        EXPECT_FALSE(TextResource(LanguageResourceName("INFORMATION", i)).empty()) << i;
        EXPECT_NE(TextResource(LanguageResourceName("HELP", i)).find("-q"), std::string::npos) << i;
        EXPECT_FALSE(TextResource(names[i - 1]).empty()) << i;
    }
    EXPECT_EQ(LanguageResourceName("INFORMATION", 0), "INFORMATION");
    EXPECT_EQ(LanguageResourceName("INFORMATION", 8), "INFORMATION");
    EXPECT_NE(TextResource("help").find("-q"), std::string::npos);

    const std::string dark = ThemedHtml("<html><body><p>x</p></body></html>", 2);
    EXPECT_NE(dark.find(R"(bgcolor="#141414")"), std::string::npos);
    EXPECT_NE(dark.find(R"(text="#dcdcdc")"), std::string::npos);
    EXPECT_NE(ThemedHtml("<p>x</p>", 1).find(R"(bgcolor="#ffffff")"), std::string::npos);
}

TEST(InstallerPrinting, WholeInchPages)
{
    struct Case {
        int w, h, ppiX, ppiY, pageW, pageH;
    };
    const Case cases[] = {
        {4960, 7016, 600, 600, 11520, 15840}, // A4 at 600 dpi: 8 × 11 whole inches
        {5100, 6600, 600, 600, 11520, 15840}, // Letter
        {720, 720, 72, 72, 14400, 14400},
        {100, 100, 0, 0, 0, 0},               // no resolution: nothing to print on
    };
    for (const Case& c : cases) {
        const PrintGeometry g = PageGeometryFor(c.w, c.h, c.ppiX, c.ppiY);
        EXPECT_EQ(g.pageWidth, c.pageW) << c.w;
        EXPECT_EQ(g.pageHeight, c.pageH) << c.h;
        EXPECT_EQ(g.left, 720);
        EXPECT_EQ(g.top, 720);
    }
}

} // namespace
