// The update check's wait window: its look, the spinner strip (checked with an outside SVG
// renderer), the dark theme adaptation and the ways it goes away.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>

#include "Settle.h"
#include "TestSupport.h"
#include "controls/AnimatedBitmap.h"
#include "dialogs/UpdateCheckDialog.h"
#include "utilities/Globals.h"

namespace {

struct ThemeScope {
    explicit ThemeScope(int mode) : old(gInterfaceColorMode) { gInterfaceColorMode = mode; }
    ~ThemeScope() {
        gInterfaceColorMode = old;
        gUpdateSpinnerSvg.clear();
    }
    int old;
};

}  // namespace

TEST(UpdateWait, LooksAsSpecifiedAndGoesWhenTheCheckEnds) {
    ThemeScope theme(1);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(100, 100), wxSize(800, 600));
    frame->Show();
    {
        UpdateCheckWaitScope wait(frame);
        CheckForUpdateProgressDialog* dialog = wait.GetDialog();
        EXPECT_EQ(dialog->GetTitle(), "Checking for Updates...");
        EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX));
        EXPECT_TRUE(dialog->HasFlag(wxCAPTION));
        EXPECT_FALSE(dialog->IsModal());
        EXPECT_EQ(dialog->GetMessage()->GetLabel(), "Checking for Updates, Please Wait...");
        EXPECT_EQ(dialog->GetMessage()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        wxAnimatedBitmapCtrl* spinner = dialog->GetAnimation();
        EXPECT_EQ(spinner->GetName(), "staticBitmap");
        EXPECT_EQ(spinner->GetFrameCount(), 12u);
        // Fitted to its contents, with the picture above the text, both centred.
        const wxRect text = dialog->GetMessage()->GetRect(), picture = spinner->GetRect();
        EXPECT_LT(picture.GetBottom(), text.GetTop());
        EXPECT_NEAR(picture.GetLeft() + picture.GetWidth() / 2, text.GetLeft() + text.GetWidth() / 2, 2);
        EXPECT_LT(dialog->GetClientSize().y, dialog->FromDIP(250));
        SettleUntil([&] { return dialog->IsShown(); });
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_TRUE(spinner->IsAnimating());
        // Centred on the main window.
        const wxPoint a = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
        const wxPoint b = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
        EXPECT_NEAR(a.x, b.x, 40);
        EXPECT_NEAR(a.y, b.y, 60);
    }
    // Closed by the end of the check: no wait window is left under the main window.
    Settle(50);
    for (wxWindow* child : frame->GetChildren()) EXPECT_EQ(dynamic_cast<CheckForUpdateProgressDialog*>(child), nullptr);
    frame->Destroy();
    Settle(20);
}

TEST(UpdateWait, HidesItselfAfterItsTimeLimit) {
    ThemeScope theme(1);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    auto* dialog = new CheckForUpdateProgressDialog(frame, 100);
    dialog->ShowWhileChecking();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(SettleUntil([&] { return !dialog->IsShown(); }));
    frame->Destroy();
    Settle(20);
}

TEST(UpdateWait, DarkThemeLightensOnlyTheRingOnce) {
    ThemeScope theme(2);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    delete new CheckForUpdateProgressDialog(frame);
    const wxString adapted = gUpdateSpinnerSvg;
    EXPECT_NE(adapted.Find("#E0E0E0"), wxNOT_FOUND);
    EXPECT_EQ(adapted.Find("#000000"), wxNOT_FOUND);
    EXPECT_NE(adapted.Find("#238bcb"), wxNOT_FOUND);
    // A second wait window finds the spinner already adapted.
    auto* second = new CheckForUpdateProgressDialog(frame);
    EXPECT_EQ(gUpdateSpinnerSvg, adapted);
    EXPECT_EQ(second->GetAnimation()->GetFrameCount(), 12u);
    delete second;
    frame->Destroy();
    Settle(20);
}

TEST(UpdateWait, SpinnerStripRendersWithATurningArc) {
    QUILLORA_REQUIRE_PROGRAM("rsvg-convert");
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    testsupport::TempDir dir;
    const auto svg = dir / "spinner.svg", png = dir / "spinner.png";
    ASSERT_TRUE(testsupport::WriteFile(svg, BuildUpdateSpinnerSvg().ToStdString()));
    EXPECT_EQ(testsupport::Run({"xmllint", "--noout", svg.string()}).status, 0);
    ASSERT_EQ(testsupport::Run({"rsvg-convert", "-w", "960", "-h", "80", "-o", png.string(), svg.string()}).status, 0);
    // For each frame: the blue arc sits at 30 degrees per frame clockwise from twelve o'clock,
    // the opposite side shows only the faint ring, and the middle is empty.
    const std::string script = R"(
import math, sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGBA')
bad = []
for f in range(12):
    cx, cy = 40 + 80 * f, 40
    def px(deg, r=36.5):
        a = math.radians(deg)
        return im.getpixel((int(round(cx + r * math.sin(a))), int(round(cy - r * math.cos(a)))))
    arc, ring, mid = px(30 * f), px(30 * f + 180), im.getpixel((cx, cy))
    if not (abs(arc[0] - 0x23) < 8 and abs(arc[1] - 0x8b) < 8 and abs(arc[2] - 0xcb) < 8 and arc[3] > 240): bad.append(('arc', f, arc))
    if not (ring[0] < 10 and 20 < ring[3] < 60): bad.append(('ring', f, ring))
    if mid[3] != 0: bad.append(('mid', f, mid))
print(bad)
sys.exit(1 if bad else 0)
)";
    const auto py = dir / "check.py";
    ASSERT_TRUE(testsupport::WriteFile(py, script));
    const auto result = testsupport::Run({"/usr/bin/python3", py.string(), png.string()});
    EXPECT_EQ(result.status, 0) << result.output;
}
