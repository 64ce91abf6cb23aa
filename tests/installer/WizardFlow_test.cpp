// The wizard's movement and button tables for every page and mode, and the geometry and scale
// rules the windows take from them.

#include "core/UiScale.h"
#include "core/WizardFlow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr ButtonState H{false, false, Placement::Keep};   // hidden
constexpr ButtonState On{true, true, Placement::Keep};    // shown and enabled where it is
constexpr ButtonState Off{true, false, Placement::Keep};  // shown, disabled
constexpr ButtonState Home{true, true, Placement::Recorded};
constexpr ButtonState HomeHidden{false, false, Placement::Recorded};
constexpr ButtonState AtCancel{true, true, Placement::RightAtCancel};
constexpr ButtonState Shifted{true, true, Placement::ShiftedToCancel};

struct PageRow {
    SheetMode mode;
    int page;
    int next;    // after a successful copy where it matters
    int back;
    CancelRule cancel;
    SheetButtons buttons;
};

TEST(WizardFlow, EveryPageOfEveryMode)
{
    using enum CancelRule;
    const PageRow rows[] = {
        {SheetMode::Wizard, kPageWelcome, kPageInformation, 0, CloseAtOnce, {H, On, H, On}},
        {SheetMode::Wizard, kPageInformation, kPageAgreement, kPageWelcome, Confirm, {On, On, H, On}},
        {SheetMode::Wizard, kPageAgreement, kPageDestination, kPageInformation, Confirm, {On, Off, H, On}},
        {SheetMode::Wizard, kPageDestination, kPageCopy, kPageAgreement, Confirm, {Home, Home, HomeHidden, Home}},
        {SheetMode::Wizard, kPageCopy, kPageFinish, 0, AbortQuestion, {H, H, H, On}},
        {SheetMode::Wizard, kPageFinish, 0, 0, AsFinish, {H, H, AtCancel, H}},
        {SheetMode::Wizard, kPageError, 0, kPageDestination, Hidden, {Shifted, H, Shifted, H}},
        {SheetMode::Wizard, kPageAborted, 0, kPageDestination, Hidden, {Shifted, H, Shifted, H}},
        {SheetMode::Wizard32, kPageWelcome32, 0, 0, CloseAtOnce, {H, H, H, On}},
        {SheetMode::Quiet, kPageCopy, 0, 0, AbortQuestion, {H, H, H, On}},
        {SheetMode::Repair, kPageCopy, kPageRepairEnd, 0, AbortQuestion, {H, H, H, On}},
        {SheetMode::Repair, kPageRepairEnd, 0, 0, AsFinish, {H, H, AtCancel, H}},
        // The repair sheet has no destination page to go back to.
        {SheetMode::Repair, kPageError, 0, 0, Hidden, {Shifted, H, Shifted, H}},
        {SheetMode::Repair, kPageAborted, 0, 0, Hidden, {Shifted, H, Shifted, H}},
    };
    for (const PageRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(row.mode) << " page " << row.page);
        EXPECT_EQ(NextPage(row.mode, row.page), row.next);
        EXPECT_EQ(BackPage(row.mode, row.page), row.back);
        EXPECT_EQ(CancelOn(row.mode, row.page), row.cancel);
        EXPECT_EQ(ButtonsOn(row.mode, row.page, false), row.buttons);
        // Every page that Next or Back names is part of the same sheet.
        const std::vector<int> pages = SheetPages(row.mode);
        for (int target : {row.next, row.back}) {
            if (target != 0) {
                EXPECT_NE(std::find(pages.begin(), pages.end(), target), pages.end()) << target;
            }
        }
    }
    // The agreement enables Next once it is accepted.
    EXPECT_EQ(ButtonsOn(SheetMode::Wizard, kPageAgreement, true).next, On);
}

TEST(WizardFlow, SheetsAndCopyOutcomes)
{
    EXPECT_EQ(SheetPages(SheetMode::Wizard), (std::vector<int>{108, 103, 100, 102, 104, 105, 107, 106}));
    EXPECT_EQ(SheetPages(SheetMode::Wizard32), (std::vector<int>{122}));
    EXPECT_EQ(SheetPages(SheetMode::Quiet), (std::vector<int>{104}));
    EXPECT_EQ(SheetPages(SheetMode::Repair), (std::vector<int>{104, 105, 107, 106, 110}));
    const struct {
        SheetMode mode;
        CopyOutcome outcome;
        int next;
    } cases[] = {
        {SheetMode::Wizard, CopyOutcome::Succeeded, kPageFinish}, {SheetMode::Wizard, CopyOutcome::Failed, kPageError},
        {SheetMode::Wizard, CopyOutcome::Aborted, kPageAborted},  {SheetMode::Repair, CopyOutcome::Succeeded, kPageRepairEnd},
        {SheetMode::Repair, CopyOutcome::Failed, kPageError},     {SheetMode::Repair, CopyOutcome::Aborted, kPageAborted},
        {SheetMode::Quiet, CopyOutcome::Failed, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextPage(c.mode, kPageCopy, c.outcome), c.next) << static_cast<int>(c.outcome);
}

TEST(WizardFlow, CopyProgress)
{
    const struct {
        unsigned done, total;
        int percent;
    } cases[] = {
        {0, 125000000, 0},          {62500000, 125000000, 50}, {124000000, 125000000, 99},
        {124999999, 125000000, 100}, // single precision: the ratio rounds to 1
        {125000000, 125000000, 100}, {300000000, 125000000, 100}, // a payload larger than the total
        {4294967295u, 4294967295u, 100}, {5, 0, 100},             {0, 0, 0},
        {1, 3, 33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyProgressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(WizardFlow, ExitDialogGrowthAndCentring)
{
    EXPECT_EQ(GrowExitDialogLength(400), 448);
    EXPECT_EQ(GrowExitDialogLength(200), 224);
    EXPECT_EQ(GrowExitDialogChild({100, 50, 200, 70}, false), (EdgeRect{112, 56, 224, 78}));
    EXPECT_EQ(GrowExitDialogChild({100, 50, 200, 70}, true), (EdgeRect{112, 61, 224, 81}));
    EXPECT_EQ(GrowExitDialogChild({9, 9, 99, 99}, false), (EdgeRect{10, 10, 110, 110}));

    const struct {
        EdgeRect work;
        int w, h, x, y;
    } cases[] = {
        {{0, 0, 1280, 1024}, 640, 480, 320, 272},
        {{100, 40, 1380, 1064}, 640, 480, 420, 312}, // a work area that does not start at 0
        {{0, 0, 800, 600}, 1000, 700, 0, 0},         // too large: kept at the left and top edges
        {{0, 0, 1281, 1025}, 640, 480, 320, 272},    // odd widths round down
    };
    for (const auto& c : cases) {
        int x = -1, y = -1;
        CenterInWorkArea(c.work, c.w, c.h, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(WizardFlow, ScaleFromScreen)
{
    const struct {
        int dpi;
        double scale;
        int box, bitmap, normalFont;
    } cases[] = {
        {96, 1.0, 13, 147, -12},  {119, 119 / 96.0, 13, 147, -15}, {120, 1.25, 16, 148, -15},
        {144, 1.5, 20, 149, -18}, {191, 191 / 96.0, 20, 149, -24},  {192, 2.0, 26, 150, -24},
    };
    for (const auto& c : cases) {
        SetInstallUiScale(c.dpi);
        EXPECT_DOUBLE_EQ(gUiScale, c.scale) << c.dpi;
        EXPECT_EQ(gCheckBoxSize, c.box) << c.dpi;
        EXPECT_EQ(gCheckBoxBitmapId, c.bitmap) << c.dpi;
        EXPECT_EQ(InstallFontHeight(12), c.normalFont) << c.dpi;
    }
    SetInstallUiScale(96);
}

TEST(WizardFlow, ScaleIsInLogicalPixels)
{
    // GTK reports device pixels per inch; with GDK_SCALE=2 it already doubles every window, so
    // the installer's own scale stays 1 there (scaled twice, pictures and texts overlapped).
    const struct {
        int ppi;
        double deviceScale;
        int logical;
    } cases[] = {{96, 1.0, 96}, {192, 2.0, 96}, {288, 2.0, 144}, {144, 1.0, 144}, {192, 0.0, 192}, {0, 2.0, 96}};
    for (const auto& c : cases)
        EXPECT_EQ(LogicalDpi(c.ppi, c.deviceScale), c.logical) << c.ppi << " at " << c.deviceScale;
}

} // namespace
