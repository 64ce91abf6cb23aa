// The UI kit's data without a display: theme colours, toolbar fills, menu-bar colours and the
// embedded artwork (every name the program asks for, at its pixel sizes).
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "controls/ToolbarArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Luma(const wxColour& c) {
    // Integer brightness with weights 299, 587 and 114 out of 1000; for example (36, 130, 198)
    // gives (10764 + 76310 + 22572) / 1000 = 109.
    return (299 * c.Red() + 587 * c.Green() + 114 * c.Blue()) / 1000;
}

}  // namespace

TEST(ThemeColours, StartValuesThenLightDarkAndUnknownModes) {
    // Before any theme is applied (this test runs first in its program).
    EXPECT_EQ(gColourAccent, wxColour(36, 130, 198));
    EXPECT_EQ(gColourBorder, wxColour(220, 225, 230));
    EXPECT_EQ(gColourBackground, wxColour(235, 235, 236));

    struct Case {
        int mode;
        wxColour background, frame, highlight, accent, text, border;
    };
    const wxColour light[] = {{245, 245, 245}, {238, 238, 238}, {208, 208, 208},
                              {60, 110, 198},  {60, 60, 60},    {195, 195, 195}};
    const wxColour dark[] = {{55, 55, 58}, {40, 40, 43}, {70, 70, 74}, {90, 150, 255}, {230, 230, 234}, {90, 90, 94}};
    // Points at the six globals in the same order as the light and dark tables, so index i
    // compares like with like.
    const wxColour* actual[] = {&gColourBackground, &gColourFrame, &gColourHighlight,
                                &gColourAccent,     &gColourText,  &gColourBorder};
    // Mode 0, like mode 1, expects the light set; mode 2 is applied a second time, after light
    // colours, to show dark still overrides them; mode 7 follows mode 1.
    for (int mode : {2, 0, 2, 1, 7}) {
        SCOPED_TRACE(mode);
        // Recording the address before applying proves the globals are assigned new values in
        // place rather than replaced by other objects.
        const wxColour* address = &gColourAccent;
        ApplyThemeColours(mode);
        EXPECT_EQ(&gColourAccent, address);  // assigned in place
        for (int i = 0; i < 6; ++i) {
            // An unknown mode leaves the colours (here the light ones of mode 1).
            const wxColour& want = mode == 2 ? dark[i] : light[i];
            EXPECT_EQ(*actual[i], want) << i;
        }
    }
    // These two colorize colours are checked once, after the last mode has been applied.
    EXPECT_EQ(gColourColorizeBackground, wxColour(255, 255, 255));
    EXPECT_EQ(gColourColorizeIcons, wxColour(60, 60, 60));
}

TEST(ToolbarArt, FillsOrderedByEngagementAndDirectionByTheme) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        // The same dark choice drives both the theme applied and the dark argument given to
        // ToolbarButtonFill.
        ApplyThemeColours(dark ? 2 : 1);
        const int checked = wxAUI_BUTTON_STATE_CHECKED, hover = wxAUI_BUTTON_STATE_HOVER,
                  pressed = wxAUI_BUTTON_STATE_PRESSED;
        // From least to most engaged: hover (= checked only = sticky), hover+checked (= pressed),
        // pressed+checked.
        const std::vector<wxColour> order = {ToolbarButtonFill(hover, false, dark),
                                             ToolbarButtonFill(hover | checked, false, dark),
                                             ToolbarButtonFill(pressed | checked, false, dark)};
        // Starting from the highlight's brightness means even the hover fill must already differ
        // from the highlight in the theme's direction.
        int previous = Luma(gColourHighlight);
        for (const wxColour& c : order) {
            ASSERT_TRUE(c.IsOk());
            const int l = Luma(c);
            if (dark) {
                EXPECT_GT(l, previous);  // the dark theme lightens
            } else {
                EXPECT_LT(l, previous);  // the light theme darkens
            }
            previous = l;
        }
        EXPECT_EQ(ToolbarButtonFill(pressed, false, dark), order[1]);
        EXPECT_EQ(ToolbarButtonFill(checked, false, dark), order[0]);
        EXPECT_EQ(ToolbarButtonFill(0, true, dark), order[0]);  // sticky counts as hovered
        EXPECT_EQ(ToolbarButtonFill(hover | checked, true, dark), order[1]);
        // No state and no sticky flag gives an invalid colour, meaning no fill at all.
        EXPECT_FALSE(ToolbarButtonFill(0, false, dark).IsOk());
        // The disabled state gives no fill even when hover, pressed and sticky are all set.
        EXPECT_FALSE(ToolbarButtonFill(wxAUI_BUTTON_STATE_DISABLED | hover | pressed, true, dark).IsOk());
    }
    // Two fixed text colours are expected for these argument pairs.
    EXPECT_EQ(ToolbarTextColour(false, true), wxColour(240, 240, 240));
    EXPECT_EQ(ToolbarTextColour(true, true), wxColour(120, 120, 120));
}

TEST(Artwork, EveryNameAtItsPixelSizes) {
    const std::vector<std::string> small = {
        "add_to_collection_menu", "application", "collection_file", "command_line", "copy", "cut", "delete",
        "duplicate", "edit", "find", "folder", "folder_new", "folder_new_sel", "folder_sel", "gear",
        "generate_icons", "help", "info", "language", "linked", "location", "new", "open", "ov1", "ov2", "ov3",
        "ov4", "ov_no", "paste", "properties", "redo", "save", "stockicons_file", "stockicons_file_new",
        "stockicons_file_new_sel", "stockicons_file_sel", "undo", "update"};
    const std::vector<std::string> tool = {"add",  "copy",  "cut",        "duplicate", "edit",     "find",
                                           "generate_icons", "help", "new", "open", "paste", "properties",
                                           "redo", "save", "stelvane", "suggest", "undo", "update"};
    // Scale prefixes pair by index with the size arrays: for example "150_" means 24 pixels for
    // small images and 36 for toolbar ones.
    const char* scales[] = {"100_", "125_", "150_", "200_"};
    struct Sized {
        std::string name;
        int w, h;
    };
    std::vector<Sized> expected;
    const int smallSize[] = {16, 20, 24, 32}, toolSize[] = {24, 30, 36, 48};
    for (const auto& n : small)
        for (int i = 0; i < 4; ++i) expected.push_back({"sm_" + std::string(scales[i]) + n, smallSize[i], smallSize[i]});
    for (const auto& n : tool)
        for (int i = 0; i < 4; ++i) expected.push_back({"tb_" + std::string(scales[i]) + n, toolSize[i], toolSize[i]});
    // Toggles are not square, running from 32 by 19 at 100 to 64 by 38 at 200; the icon-size
    // images are square at their own sizes.
    const int toggleW[] = {32, 40, 48, 64}, toggleH[] = {19, 24, 29, 38}, sizeSmall[] = {13, 16, 19, 26},
              sizeLarge[] = {22, 28, 34, 44};
    for (int i = 0; i < 4; ++i) {
        for (const char* n : {"toggle_on", "toggle_off", "toggle_off_dark"})
            expected.push_back({"sm_" + std::string(scales[i]) + n, toggleW[i], toggleH[i]});
        expected.push_back({"sm_" + std::string(scales[i]) + "icon_size_small", sizeSmall[i], sizeSmall[i]});
        expected.push_back({"sm_" + std::string(scales[i]) + "icon_size_large", sizeLarge[i], sizeLarge[i]});
    }
    // These names carry no scale prefix, and their size of -1 skips the size check below.
    for (const char* n : {"default_thumbnail", "default_thumbnail_dark", "circle_error", "circle_error_dark",
                          "edit_overlay", "edit_overlay_sel", "find_grey", "button_info", "button_ok", "button_cancel",
                          "button_question", "warning", "arrow_left", "arrow_right", "add_to_collection",
                          "create_icons", "language_icon", "application", "ad_stelvane", "dnd_copy", "dnd_move",
                          "dnd_none"})
        expected.push_back({n, -1, -1});
    for (const Sized& s : expected) {
        SCOPED_TRACE(s.name);
        // Each name is upper-cased before loading, so a lookup in either case must succeed.
        const wxImage image = LoadResourceImage(wxString(s.name).Upper());  // names ignore case
        ASSERT_TRUE(image.IsOk());
        if (s.name != "ad_stelvane") {  // the advert is a full-bleed picture
            ASSERT_TRUE(image.HasAlpha());
        }
        if (s.w > 0) {
            EXPECT_EQ(image.GetSize(), wxSize(s.w, s.h));
        }
        // Something is drawn.
        int opaque = 0;
        // Counts pixels whose alpha is above 128, or every pixel when there is no alpha, and
        // requires more than a thirtieth of the area; a 16 by 16 image needs more than 8.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) opaque += !image.HasAlpha() || image.GetAlpha(x, y) > 128;
        EXPECT_GT(opaque, image.GetWidth() * image.GetHeight() / 30);
    }
    // The advert has a fixed size of 300 by 360 pixels.
    EXPECT_EQ(LoadResourceImage("ad_stelvane").GetSize(), wxSize(300, 360));
    EXPECT_FALSE(FindResource("sm_100_no_such_image"));
    // busy_strip does not load as an image, yet its text loads and starts with an svg tag.
    EXPECT_FALSE(LoadResourceImage("busy_strip").IsOk());  // an SVG document, not a picture
    EXPECT_TRUE(LoadResourceText("busy_strip").StartsWith("<svg"));
}
