// Screen scale helpers and the dark-theme adaptation of SVG text.
#include <gtest/gtest.h>

#include "utilities/Dpi.h"
#include "utilities/Theme.h"

TEST(Dpi, ScaledValuesAndIconSizes) {
    const struct {
        double scale;
        int ten, seven, icon;
    } cases[] = {{1.0, 10, 7, 16}, {0.75, 10, 7, 16}, {1.1, 11, 7, 16}, {1.25, 12, 8, 20},
                 {1.5, 15, 10, 24}, {1.75, 17, 12, 24}, {2.0, 20, 14, 32}, {2.5, 25, 17, 40}};
    for (const auto& c : cases) {
        // UpdateDpiIconSizes refreshes gScaledIconSize16, so it runs after each new scale. The
        // table shows how values are cut: 7 at 1.25 gives 8 and at 2.5 gives 17, and 0.75 keeps
        // the unscaled values. The icon size is not a plain product either, since 1.75 gives 24
        // rather than 28.
        gDpiScale = c.scale;
        UpdateDpiIconSizes();
        EXPECT_EQ(ScaleByDpi(10), c.ten) << c.scale;
        EXPECT_EQ(ScaleByDpi(7), c.seven) << c.scale;
        EXPECT_EQ(gScaledIconSize16, c.icon) << c.scale;
        EXPECT_EQ(gIconSize16, 16);
        EXPECT_EQ(gIconSize24, 24);
    }
    // Scale 1 is restored so later tests see unscaled sizes.
    gDpiScale = 1.0;
    UpdateDpiIconSizes();
}

TEST(Dpi, TheScaleLeavesOutWhatTheToolkitAlreadyScales) {
    const struct {
        int ppi;
        double toolkitScale, expected;
    } cases[] = {{96, 1.0, 1.0},  {144, 1.0, 1.5}, {192, 1.0, 2.0}, {192, 2.0, 1.0},
                 {288, 2.0, 1.5}, {72, 1.0, 0.75}, {0, 1.0, 1.0},   {96, 0.0, 1.0}};
    // Each expected value is ppi / 96 divided by the toolkit scale, for example 288 / 96 / 2 =
    // 1.5. A zero ppi or a zero toolkit scale falls back to 1.0.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DecideDpiScale(c.ppi, c.toolkitScale), c.expected) << c.ppi << " " << c.toolkitScale;
}

TEST(Theme, SvgColoursFollowTheDarkTheme) {
    const wxString svg = "<svg><path fill=\"#000\" stroke=\"#000000\"/><rect fill=\"#FFFFFF\"/>"
                         "<rect fill=\"#FFF\" stroke=\"#ffffff\"/><circle fill=\"#FCD0F9\"/>"
                         "<circle fill=\"#0000FF\" stroke=\"#FFF000\"/></svg>";
    gInterfaceColorMode = 1;
    wxString text = svg;
    AdaptSvgColoursToTheme(text);
    EXPECT_EQ(text, svg);

    // In mode 2 the same text is rewritten in place. Black in both spellings becomes #E0E0E0, and
    // a white fill becomes none while a white stroke stays. #FCD0F9 becomes #80508A, and the other
    // colours are left as they are.
    gInterfaceColorMode = 2;
    AdaptSvgColoursToTheme(text);
    EXPECT_EQ(text, "<svg><path fill=\"#E0E0E0\" stroke=\"#E0E0E0\"/><rect fill=\"none\"/>"
                    "<rect fill=\"none\" stroke=\"#ffffff\"/><circle fill=\"#80508A\"/>"
                    "<circle fill=\"#0000FF\" stroke=\"#FFF000\"/></svg>");
    gInterfaceColorMode = 1;
}
