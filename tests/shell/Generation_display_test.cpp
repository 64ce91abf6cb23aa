// The generation pane and the icons pane in the real main window: two icons and three overlays
// give six composed icons; stepping through them; the colour, position, stroke, grid and point
// controls change the preview and store their keys at once; the slider and switches of the icons
// pane; the pane toggles and the default layout.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/ThumbnailCtrl.h"
#include "controls/FlatButtons.h"
#include "controls/InputWrappers.h"
#include "controls/ThemeColours.h"
#include "controls/ToggleButton.h"
#include "dialogs/ColourChoice.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPanel.h"
#include "library/GenerationPreview.h"
#include "library/IconPanel.h"
#include "library/IconSetLists.h"
#include "library/IconSetTree.h"
#include "packtool/PackWriter.h"
#include "platform/ConfigStore.h"
#include "platform/Folders.h"
#include "utilities/Bitmaps.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include "Settle.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

const std::string kIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
                          "<path d=\"M4 4 L28 4 L28 28 C20 30 12 30 4 28 Z\" fill=\"#336699\"/></svg>";
const std::string kOverlay = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
                             "<circle cx=\"%X\" cy=\"%Y\" r=\"7\" fill=\"#cc2222\"/></svg>";

void Write(const fs::path& file, const std::string& svg) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(packtool::WriteVmviFile(file, svg));
}

void Info(const fs::path& folder, const std::string& children) {
    fs::create_directories(folder);
    ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset", "<?xml version=\"1.0\"?><IconSet>" + children +
                                                                     "</IconSet>"));
}

std::string OverlayAt(int corner) {
    std::string svg = kOverlay;
    const bool right = corner == 2 || corner == 4, bottom = corner >= 3;
    svg.replace(svg.find("%X"), 2, right ? "24" : "8");
    svg.replace(svg.find("%Y"), 2, bottom ? "24" : "8");
    return svg;
}

/// A family "Fam" with the set "Line" (32 and 16 pixels, adjustable stroke, background option)
/// of four icons and three overlays in every corner, large and small.
fs::path MakeStock(const fs::path& stock) {
    Info(stock / "Fam/Overlays", "<Family>Fam</Family><FamilyDisplayName>Fam</FamilyDisplayName>");
    for (const char* overlay : {"pin", "star", "plus"})
        for (int corner = 1; corner <= 4; ++corner)
            for (const char* size : {"large", "small"})
                Write(stock / "Fam/Overlays" / size / (std::string(overlay) + "." + std::to_string(corner) + ".vmvi"),
                      OverlayAt(corner));
    Info(stock / "Fam/Line", "<Name>Line</Name><Family>Fam</Family><Size>32</Size><SizeSmall>16</SizeSmall>"
                             "<AdjustableLineStroke>1</AdjustableLineStroke><DefaultLineStroke>1.5</DefaultLineStroke>"
                             "<HasBackgroundOption>1</HasBackgroundOption>");
    for (const char* name : {"arrow", "book", "cloud", "disk"})
        for (const char* size : {"large", "small"}) Write(stock / "Fam/Line" / size / (std::string(name) + ".vmvi"), kIcon);
    return stock / "Fam/Line";
}

wxThumbnailCtrl* Icons() { return dynamic_cast<wxThumbnailCtrl*>(gIconsView); }
wxThumbnailCtrl* Overlays() { return dynamic_cast<wxThumbnailCtrl*>(gOverlaysView); }
vmGenerationPanel* Panel() { return dynamic_cast<vmGenerationPanel*>(gGenerationPanel); }
vmGenerationReportCtrl* Preview() { return dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview); }

/// The value of a key as stored on disk now (a fresh store reads the file).
wxString Stored(const wxString& key) {
    std::unique_ptr<wxFileConfig> store(platform::CreateConfigStore());
    return store ? store->Read(key, "<missing>") : wxString("<no store>");
}

void Command(MainFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(event);
}

void Click(wxWindow* control, wxEventType type) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) event.SetInt(box->GetValue());
    if (auto* toggle = dynamic_cast<wxBitmapToggleButton*>(control)) event.SetInt(toggle->GetValue());
    control->GetEventHandler()->ProcessEvent(event);
}

/// A colour chosen on a colour button, as the button reports it.
void ChooseOn(wxBitmapButton* button, const wxColour& colour) {
    auto* choice = dynamic_cast<vmColourChoiceButton*>(button);
    ASSERT_NE(choice, nullptr);
    choice->SetColour(colour);
    wxColourPickerEvent event(choice, choice->GetId(), colour);
    choice->ProcessWindowEvent(event);
}

/// Renders of the preview after it painted what is due now.
int RendersAfterPaint() {
    Preview()->Refresh();
    Preview()->Update();
    Settle(60);
    return Preview()->RenderCount();
}

class GenerationPane : public testing::Test {
protected:
    void SetUp() override {
        setenv("QUILLORA_NO_WEBVIEW", "1", 1);
        ConfigureProgram(colorMode);
        const fs::path line = MakeStock(dir / "Stock");
        gConfig->Write("Folders/StockIconsRootPathname", wxString((dir / "Stock").string()));
        gConfig->Write("Folders/CustomIconsRootPathname", wxString((dir / "Custom").string()));
        gConfig->Write("Folders/CurrentStockIcons", wxString(line.string()));
        frame = CreateMainWindow();
        frame->SetSize(0, 0, 1300, 1000);
        frame->Show();
        ASSERT_TRUE(SettleUntil([] { return Icons() && Icons()->GetCount() == 4 && Overlays()->GetCount() == 3; }));
        ASSERT_TRUE(Panel() && Preview());
    }
    void TearDown() override {
        if (frame) frame->Close(true);
        for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
        ShutDownProgram();
        // The next test of this program starts as a first start again.
        fs::remove(platform::UserConfigFile().ToStdString());
    }
    /// Two icons and three overlays selected as the user selects them.
    void SelectTwoByThree() {
        Icons()->SelectWithFlags(0, 0);
        Icons()->SelectWithFlags(1, 2);
        Overlays()->SelectWithFlags(0, 0);
        Overlays()->SelectWithFlags(2, 1);
        Settle(80);
    }

    testsupport::TempDir dir;
    MainFrame* frame = nullptr;
    int colorMode = 1;  ///< the program's theme: 1 light, 2 dark
};

class DarkGenerationPane : public GenerationPane {
protected:
    DarkGenerationPane() { colorMode = 2; }
};

TEST_F(GenerationPane, TwoIconsAndThreeOverlaysGiveSixComposedIcons) {
    // Nothing selected: every control but the preview hidden, the caption without a count.
    const wxString nbsp(wxUniChar(0x00A0));
    EXPECT_FALSE(gGenNextButton->IsShown());
    EXPECT_FALSE(gGenCreateIconsButton->IsShown());
    EXPECT_EQ(frame->Manager().GetPane("generation").caption, nbsp + "Generated Icons");

    SelectTwoByThree();
    ASSERT_EQ(gCombinationCount, 6);
    EXPECT_EQ(gGenCounterText->GetLabel(), "1 of 6");
    EXPECT_EQ(frame->Manager().GetPane("generation").caption, nbsp + "Generated Icons - 6 Icons");
    EXPECT_TRUE(gGenNextButton->IsShown());
    EXPECT_TRUE(gGenLineStrokeSpin->IsShown()) << "the set's stroke can be adjusted";
    EXPECT_TRUE(gGenColorizeBackgroundCheck->IsShown()) << "the set has a background option";
    EXPECT_TRUE(gGenOverlayBottomRightToggle->GetValue()) << "position 4 is the default";

    // The preview shows the large and the small image of the first combination.
    ASSERT_GE(RendersAfterPaint(), 1);
    EXPECT_EQ(Preview()->LastLayout().note, PreviewNote::kNone);
    EXPECT_TRUE(Preview()->LastLayout().two);
    EXPECT_TRUE(Preview()->LargeBitmap().IsOk());
    EXPECT_TRUE(Preview()->SmallBitmap().IsOk());

    // Stepping: no wrap at either end; item 4 is icon 1 with overlay 1.
    Click(gGenPreviousButton, wxEVT_BUTTON);
    EXPECT_EQ(gCurrentCombinationIndex, 0);
    for (int i = 0; i < 8; ++i) Click(gGenNextButton, wxEVT_BUTTON);
    EXPECT_EQ(gCurrentCombinationIndex, 5);
    EXPECT_EQ(gGenCounterText->GetLabel(), "6 of 6");
    Click(gGenPreviousButton, wxEVT_BUTTON);
    EXPECT_EQ(gGenCounterText->GetLabel(), "5 of 6");
    const int before = Preview()->RenderCount();
    EXPECT_GT(RendersAfterPaint(), before) << "another combination renders again";
    const int settled = Preview()->RenderCount();
    EXPECT_EQ(RendersAfterPaint(), settled) << "a plain repaint draws the cached bitmaps";

    // "No Overlay" clears the overlay selection: two combinations remain.
    Click(gGenNoOverlayButton, wxEVT_BUTTON);
    EXPECT_TRUE(SettleUntil([] { return gCombinationCount == 2; })) << gCombinationCount;
    EXPECT_EQ(gGenCounterText->GetLabel(), "2 of 2");
}

TEST_F(GenerationPane, ControlsChangeThePreviewAndStoreTheirKeysAtOnce) {
    SelectTwoByThree();
    gShowGenerationPanelGrid = false;
    RendersAfterPaint();
    const wxImage plain = Preview()->LargeBitmap().ConvertToImage();

    // Colorize the icon in red: the flag and the colour are on disk, the preview renders again
    // with other pixels.
    gGenColorizeIconsCheck->SetValue(true);
    Click(gGenColorizeIconsCheck, wxEVT_CHECKBOX);
    EXPECT_TRUE(gColorizeIcons);
    EXPECT_TRUE(gGenIconColourButton->IsEnabled());
    EXPECT_EQ(Stored("Options/ColorizeIcons"), "1");
    int renders = Preview()->RenderCount();
    ChooseOn(gGenIconColourButton, wxColour(255, 0, 0));
    EXPECT_EQ(Stored("Options/ColorColorizeIcons"), "255");
    EXPECT_GT(RendersAfterPaint(), renders) << "a colour change renders again with the grid hidden";
    EXPECT_NE(0, memcmp(plain.GetData(), Preview()->LargeBitmap().ConvertToImage().GetData(),
                        size_t(plain.GetWidth()) * plain.GetHeight() * 3));

    // "Same Color" copies the icon's flag and colour to the overlay; a colour for either goes
    // to both; the background is never linked.
    gGenSameColourToggle->SetValue(true);
    Click(gGenSameColourToggle, wxEVT_TOGGLEBUTTON);
    EXPECT_TRUE(gColorizeOverlays);
    EXPECT_EQ(gColourColorizeOverlays, wxColour(255, 0, 0));
    ChooseOn(gGenOverlayColourButton, wxColour(0, 0, 255));
    EXPECT_EQ(gColourColorizeIcons, wxColour(0, 0, 255));
    EXPECT_EQ(dynamic_cast<vmColourChoiceButton*>(gGenIconColourButton)->GetColour(), wxColour(0, 0, 255))
        << "the partner's swatch follows";
    EXPECT_EQ(Stored("Options/ColorColorizeIcons"), wxString::Format("%d", 255 * 65536));
    ChooseOn(gGenBackgroundColourButton, wxColour(0, 255, 0));
    EXPECT_EQ(gColourColorizeIcons, wxColour(0, 0, 255));
    EXPECT_EQ(Stored("Options/ColorColorizeBackground"), wxString::Format("%d", 255 * 256));

    // Overlay position: the toggle posts the command; the main window sets and stores it and
    // presses only the one toggle.
    renders = Preview()->RenderCount();
    gGenOverlayTopLeftToggle->SetValue(true);
    Click(gGenOverlayTopLeftToggle, wxEVT_TOGGLEBUTTON);
    EXPECT_TRUE(SettleUntil([] { return gGenerationPaneOverlayPos == 1; }));
    EXPECT_EQ(Stored("Options/gGenerationPaneOverlayPos"), "1");
    EXPECT_TRUE(gGenOverlayTopLeftToggle->GetValue());
    EXPECT_FALSE(gGenOverlayBottomRightToggle->GetValue());
    EXPECT_GT(RendersAfterPaint(), renders);

    // Line stroke typed into the field: below 0.5 stores 0.5, text that is not a number nothing.
    renders = Preview()->RenderCount();
    EXPECT_TRUE(Panel()->ApplyLineStrokeText("0.2"));
    EXPECT_DOUBLE_EQ(gCurrentIconSetInfo.LineStroke, 0.5);
    EXPECT_EQ(Stored("IconSets/Fam/LineStroke"), "0.5");
    EXPECT_GT(RendersAfterPaint(), renders);
    for (const char* text : {"abc", "1.5x", "", "2,5"}) {
        EXPECT_FALSE(Panel()->ApplyLineStrokeText(text)) << text;
        EXPECT_DOUBLE_EQ(gCurrentIconSetInfo.LineStroke, 0.5) << text;
    }
    EXPECT_TRUE(Panel()->ApplyLineStrokeText("3.25"));
    EXPECT_EQ(Stored("IconSets/Fam/LineStroke"), "3.25");

    // Grid on: whole pixels per icon pixel; anchor points off also clears control points;
    // control points on also sets anchor points.
    Command(frame, cmd::kToggleGrid);
    EXPECT_TRUE(gShowGenerationPanelGrid);
    EXPECT_EQ(Stored("Options/ShowGenerationPanelGrid"), "1");
    RendersAfterPaint();
    const PreviewLayout grid = Preview()->LastLayout();
    ASSERT_GT(grid.cell, 0);
    EXPECT_EQ(grid.large, 32 * grid.cell);
    EXPECT_EQ(grid.small, 16 * grid.cell);
    EXPECT_EQ(Preview()->LargeBitmap().GetWidth(), grid.large + 1) << "grid lines on both edges";
    const wxImage noPoints = Preview()->LargeBitmap().ConvertToImage();
    Command(frame, cmd::kToggleControlPoints);
    EXPECT_TRUE(gShowGenerationPanelAnchorPoints && gShowGenerationPanelControlPoints);
    EXPECT_EQ(Stored("Options/ShowGenerationPanelAnchorPoints"), "1");
    RendersAfterPaint();
    const wxImage points = Preview()->LargeBitmap().ConvertToImage();
    int magenta = 0;
    for (int y = 0; y < points.GetHeight(); ++y)
        for (int x = 0; x < points.GetWidth(); ++x)
            if (points.GetRed(x, y) > 200 && points.GetGreen(x, y) < 60 && points.GetBlue(x, y) > 200) ++magenta;
    EXPECT_GT(magenta, 20) << "anchor squares drawn in magenta";
    EXPECT_NE(0, memcmp(noPoints.GetData(), points.GetData(), size_t(points.GetWidth()) * points.GetHeight() * 3));
    Command(frame, cmd::kToggleAnchorPoints);
    EXPECT_FALSE(gShowGenerationPanelAnchorPoints || gShowGenerationPanelControlPoints);
    EXPECT_EQ(Stored("Options/ShowGenerationPanelControlPoints"), "0");
    Command(frame, cmd::kToggleAnchorPoints);
    Command(frame, cmd::kToggleControlPoints);
    Command(frame, cmd::kToggleControlPoints);
    EXPECT_TRUE(gShowGenerationPanelAnchorPoints) << "control points off leave anchor points on";
}

TEST_F(DarkGenerationPane, WithoutTheGridIconsStillLieOnTheGridsBackdrop) {
    SelectTwoByThree();
    if (gShowGenerationPanelGrid) Command(frame, cmd::kToggleGrid);
    ASSERT_FALSE(gShowGenerationPanelGrid);
    RendersAfterPaint();
    const wxImage image = Preview()->LargeBitmap().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // Below the curved bottom edge of the icon's shape, the light backdrop the grid has too,
    // opaque on the dark panel; inside the shape the icon's dark blue.
    const int x = 1, y = image.GetHeight() - 2, inside = image.GetWidth() / 2;
    EXPECT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetAsString(wxC2S_CSS_SYNTAX),
              GridBackdropColour(false).GetAsString(wxC2S_CSS_SYNTAX));
    EXPECT_TRUE(!image.HasAlpha() || image.GetAlpha(x, y) == 255);
    EXPECT_LT(image.GetRed(inside, inside), 100);
    EXPECT_NE(gColourFrame, GridBackdropColour(false)) << "the dark theme's panel";
}

TEST_F(GenerationPane, VectorImagesParseOncePerChangeOfTheirFiles) {
    SelectTwoByThree();
    gShowGenerationPanelGrid = true;
    gShowGenerationPanelAnchorPoints = true;
    Preview()->Invalidate();
    RendersAfterPaint();
    const int loads = Preview()->VectorLoads();
    EXPECT_GT(loads, 0);
    // Renders caused by settings reuse the parsed files.
    for (int i = 0; i < 3; ++i) {
        Preview()->MarkStale();
        RendersAfterPaint();
    }
    EXPECT_EQ(Preview()->VectorLoads(), loads);
    // Touching the shown icon file renders and parses it again; another file changes nothing.
    const int renders = Preview()->RenderCount();
    const fs::path other = gSelectedIconFiles.size() > 1 ? fs::path(gIconFiles[3].utf8_string()) : fs::path();
    fs::last_write_time(other, fs::last_write_time(other) + std::chrono::seconds(5));
    Preview()->CheckSourceFilesChanged();
    EXPECT_EQ(RendersAfterPaint(), renders);
    const fs::path shown(gSelectedIconFiles[0].utf8_string());
    fs::last_write_time(shown, fs::last_write_time(shown) + std::chrono::seconds(5));
    Preview()->CheckSourceFilesChanged();
    EXPECT_GT(RendersAfterPaint(), renders);
    EXPECT_EQ(Preview()->VectorLoads(), loads + 1);
}

TEST_F(GenerationPane, IconsPaneSwitchesSliderAndPaneToggles) {
    // The slider: the icons view at the value, the overlays view at half of it but at least 40.
    struct SliderCase { int value, icons, overlays; };
    for (const SliderCase& c : {SliderCase{40, 40, 40}, SliderCase{255, 255, 127}, SliderCase{100, 100, 50}}) {
        gIconSizeSlider->SetValue(c.value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, cmd::kIconSizeSlider, c.value);
        event.SetEventObject(gIconSizeSlider);
        gIconSizeSlider->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(gIconDisplaySize, c.value);
        EXPECT_EQ(Icons()->GetThumbnailImageSize(), wxSize(c.icons, c.icons));
        EXPECT_EQ(Overlays()->GetThumbnailImageSize(), wxSize(c.overlays, c.overlays));
        EXPECT_EQ(Stored("Options/IconDisplaySize"), wxString::Format("%d", c.value));
    }

    // The dark-mode switch and the menu command keep each other in step and store one key.
    gIconPanelDarkToggle->m_state = true;
    gIconPanelDarkMode = true;
    Click(gIconPanelDarkToggle, wxEVT_BUTTON);
    EXPECT_TRUE(Icons()->IsDark() && Overlays()->IsDark());
    EXPECT_EQ(Stored("Options/IconPanelDarkMode"), "1");
    Command(frame, cmd::kDarkModeIcons);
    EXPECT_FALSE(gIconPanelDarkMode);
    EXPECT_FALSE(gIconPanelDarkToggle->m_state);
    EXPECT_FALSE(Icons()->IsDark());
    EXPECT_EQ(Stored("Options/IconPanelDarkMode"), "0");

    // The set has no filled variants: the switch is hidden, the others shown.
    EXPECT_FALSE(gIconPanelFilledToggle->IsShown());
    EXPECT_TRUE(gIconPanelBackgroundToggle->IsShown());
    EXPECT_TRUE(gIconSizeSlider->IsShown());

    // Hiding the generation pane and showing it again brings back the dock's size.
    wxAuiPaneInfo& pane = frame->Manager().GetPane("generation");
    const int width = gGenerationPanel->GetSize().x;
    Command(frame, cmd::kToggleGenerationPane);
    EXPECT_FALSE(pane.IsShown());
    Command(frame, cmd::kToggleGenerationPane);
    EXPECT_TRUE(pane.IsShown());
    SettleUntil([&] { return gGenerationPanel->GetSize().x == width; });
    EXPECT_EQ(gGenerationPanel->GetSize().x, width);
    // The default layout brings back a pane closed by its button.
    Command(frame, cmd::kToggleCollectionsPane);
    EXPECT_FALSE(frame->Manager().GetPane("documents").IsShown());
    Command(frame, cmd::kRestoreDefaultLayout);
    EXPECT_TRUE(frame->Manager().GetPane("documents").IsShown());

    // A family node: the option bar and the overlays pane go away.
    const wxTreeItemId family = gIconSetTree->GetItemParent(gIconSetTree->GetSelection());
    gIconSetTree->SelectItem(family);
    EXPECT_TRUE(SettleUntil([] { return !gIconSizeSlider->IsShown(); }));
    EXPECT_FALSE(frame->Manager().GetPane("thumbnails_overlays").IsShown());
    EXPECT_FALSE(Icons()->IsShown());
}

}  // namespace
