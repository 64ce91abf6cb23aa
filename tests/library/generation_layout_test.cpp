// The generation preview's arithmetic: the combination an index designates, the layout of the
// images at a client size (with and without the grid, side by side and stacked, at two screen
// scales, and the sizes that leave nothing to draw), and the panel's texts.
#include <gtest/gtest.h>

#include "library/GenerationLayout.h"

#include <algorithm>

namespace {

struct CombinationCase {
    int icons, overlays, index;
    int count, shown, icon, overlay;
};

TEST(GenerationLayout, CombinationOfAnIndex) {
    const CombinationCase cases[] = {
        {2, 3, 4, 6, 4, 1, 1},   // item 4 of 2 x 3: icon 4 / 3, overlay 4 % 3
        {2, 3, 5, 6, 5, 1, 2},   // the last one
        {2, 3, 9, 6, 5, 1, 2},   // past the end: clamped to the last
        {2, 3, -1, 6, 0, 0, 0},  // before the start: the first
        {3, 1, 2, 3, 2, 2, 0},   // one overlay does not multiply
        {3, 0, 1, 3, 1, 1, 0},   // no overlay
        {0, 3, 2, 0, 0, 0, 0},   // no icon: nothing, index 0
        {1, 2, 1, 2, 1, 0, 1},
    };
    for (const CombinationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.icons << " icons, " << c.overlays << " overlays, index " << c.index);
        const PreviewCombination got = DerivePreviewCombination(c.icons, c.overlays, c.index);
        EXPECT_EQ(got.count, c.count);
        EXPECT_EQ(got.index, c.shown);
        EXPECT_EQ(got.iconIndex, c.icon);
        EXPECT_EQ(got.overlayIndex, c.overlay);
    }
}

struct LayoutCase {
    const char* what;
    int w, h, L, S;
    bool smallLists, smallExists, grid;
    double scale;
    PreviewNote note;
    bool two, vertical;
    int large, small, cell;
    wxPoint largeAt, smallAt;
    int bottom;
};

TEST(GenerationLayout, ImagesAtAClientSize) {
    const LayoutCase cases[] = {
        {"one image", 400, 300, 32, 0, false, false, false, 1.0, PreviewNote::kNone, false, false, 200, 0, 0,
         {100, 50}, {0, 0}, 235},
        {"one image on the grid", 400, 300, 32, 0, false, false, true, 1.0, PreviewNote::kNone, false, false, 192,
         0, 6, {104, 54}, {0, 0}, 231},
        {"one image at 150 %", 400, 300, 32, 0, false, false, false, 1.5, PreviewNote::kNone, false, false, 150, 0,
         0, {125, 75}, {0, 0}, 203},
        {"side by side", 600, 300, 32, 16, true, true, false, 1.0, PreviewNote::kNone, true, false, 156, 73, 0,
         {175, 57}, {351, 140}, 213},
        {"side by side on the grid", 600, 300, 32, 16, true, true, true, 1.0, PreviewNote::kNone, true, false, 128,
         64, 4, {194, 71}, {342, 135}, 199},
        {"stacked in a tall pane", 300, 800, 32, 16, true, true, false, 1.0, PreviewNote::kNone, true, true, 250,
         125, 0, {25, 182}, {87, 482}, 607},
        // With its title above and the name below, the image takes less than the room for two
        // (the overlays of a family of one's own have small files, its icons none).
        {"small file missing: one image in the room for two", 600, 300, 32, 16, true, false, false, 1.0,
         PreviewNote::kNone, false, false, 217, 0, 0, {191, 44}, {0, 0}, 246},
        {"small file missing, on the grid", 346, 221, 24, 0, true, false, true, 1.0, PreviewNote::kNone, false, false,
         120, 0, 5, {113, 50}, {0, 0}, 155},
        {"no room inside the margins", 100, 100, 32, 0, false, false, false, 1.0, PreviewNote::kTooSmall, false,
         false, 0, 0, 0, {0, 0}, {0, 0}, 0},
        {"unknown set: no size", 400, 300, 0, 0, true, true, true, 1.0, PreviewNote::kNoSize, true, false, 0, 0, 0,
         {0, 0}, {0, 0}, 0},
        {"side smaller than the icon on the grid", 400, 300, 256, 0, false, false, true, 1.0, PreviewNote::kNoCell,
         false, false, 0, 0, 0, {0, 0}, {0, 0}, 0},
        {"small image squeezed to nothing", 80, 80, 32, 16, true, true, false, 1.0, PreviewNote::kTooSmall, true,
         false, 0, 0, 0, {0, 0}, {0, 0}, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PreviewLayout p = ComputePreviewLayout(c.w, c.h, c.L, c.S, c.smallLists, c.smallExists, c.grid, c.scale);
        EXPECT_EQ(int(p.note), int(c.note));
        if (c.note != PreviewNote::kNone) continue;
        EXPECT_EQ(p.two, c.two);
        EXPECT_EQ(p.vertical, c.vertical);
        EXPECT_EQ(p.large, c.large);
        EXPECT_EQ(p.small, c.small);
        EXPECT_EQ(p.cell, c.cell);
        EXPECT_EQ(p.largeAt, c.largeAt);
        if (c.two) {
            EXPECT_EQ(p.smallAt, c.smallAt);
        }
        EXPECT_EQ(p.bottom, c.bottom);
        if (c.grid) {
            // Whole screen pixels per icon pixel, one common cell for both images.
            EXPECT_EQ(p.large, c.L * p.cell);
            if (c.two) {
                EXPECT_EQ(p.small, c.S * p.cell);
            }
        }
        // Every image lies inside the control, and so do the titles above and the name below.
        EXPECT_GE(p.largeTitles.y, 0);
        EXPECT_LE(p.bottom + 50, c.h);
        EXPECT_GE(p.largeAt.x, 0);
        EXPECT_LE(p.largeAt.x + p.large, c.w);
        EXPECT_LE(p.largeAt.y + p.large, c.h);
        if (c.two) {
            EXPECT_LE(p.smallAt.y + p.small, c.h);
        }
    }
}

TEST(GenerationLayout, TitlesKeepClearOfTheImages) {
    struct Case {
        const char* what;
        int w, h, L, S;
        bool grid;
        int largeTitle, smallTitle;
    };
    const Case cases[] = {
        // The narrow pane of a 1400 x 1000 screen: the small image's subtitle is wider than the
        // image and the gap beside it.
        {"subtitle wider than the small image", 366, 270, 32, 16, true, 110, 140},
        {"the same without the grid", 366, 270, 32, 16, false, 110, 140},
        {"wide pane: centred above the small image", 600, 300, 32, 16, true, 110, 60},
        {"small image nearly as large", 400, 300, 32, 24, false, 200, 150},
        {"stacked", 300, 800, 32, 16, false, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PreviewLayout p =
            ComputePreviewLayout(c.w, c.h, c.L, c.S, true, true, c.grid, 1.0, c.largeTitle, c.smallTitle);
        ASSERT_EQ(int(p.note), int(PreviewNote::kNone));
        ASSERT_TRUE(p.two);
        const wxRect large(p.largeAt, wxSize(p.large, p.large)), small(p.smallAt, wxSize(p.small, p.small));
        // Each band sits right above its image and is as wide as its texts.
        EXPECT_EQ(p.largeTitles.GetBottom() + 1, p.largeAt.y);
        EXPECT_EQ(p.smallTitles.GetBottom() + 1, p.smallAt.y);
        EXPECT_GE(p.largeTitles.width, std::max(c.largeTitle, p.large));
        EXPECT_GE(p.smallTitles.width, std::max(c.smallTitle, p.small));
        // Nothing is drawn over anything else, and everything stays inside the control.
        for (const wxRect& r : {large, small, p.largeTitles, p.smallTitles}) {
            EXPECT_GE(r.x, 0) << r.x << "," << r.y << " " << r.width << "x" << r.height;
            EXPECT_LE(r.GetRight(), c.w - 1) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        EXPECT_FALSE(p.smallTitles.Intersects(large));
        EXPECT_FALSE(p.smallTitles.Intersects(p.largeTitles));
        EXPECT_FALSE(p.largeTitles.Intersects(small));
        EXPECT_FALSE(large.Intersects(small));
    }
}

TEST(GenerationLayout, SizesNeverDivideByZeroAcrossTheRange) {
    for (int w : {0, 1, 49, 50, 51, 101, 400})
        for (int h : {0, 1, 99, 100, 101, 700})
            for (int L : {0, 1, 16, 48, 1000})
                for (int S : {-1, 0, 1, 16})
                    for (bool grid : {false, true}) {
                        const PreviewLayout p = ComputePreviewLayout(w, h, L, S, S > 0, true, grid);
                        if (p.note == PreviewNote::kNone) {
                            EXPECT_GT(p.large, 0) << w << "x" << h << " L" << L << " S" << S;
                            if (p.two) {
                                EXPECT_GT(p.small, 0);
                            }
                        }
                    }
}

TEST(GenerationLayout, CounterCaptionAndName) {
    EXPECT_EQ(GenerationCounterText(0, 3), "1 of 3");
    EXPECT_EQ(GenerationCounterText(5, 6), "6 of 6");
    const wxString nbsp(wxUniChar(0x00A0));
    EXPECT_EQ(GenerationPaneCaption(0), nbsp + "Generated Icons");
    EXPECT_EQ(GenerationPaneCaption(1), nbsp + "Generated Icons - 1 Icon");
    EXPECT_EQ(GenerationPaneCaption(3), nbsp + "Generated Icons - 3 Icons");
    EXPECT_EQ(PreviewName("/sets/Line/large/arrow.vmvi", ""), "arrow");
    EXPECT_EQ(PreviewName("/sets/Line/large/arrow.vmvi", "/sets/Overlays/large/pin.4.vmvi"), "arrow-pin.4");
}

}  // namespace
