// The property sheets, the find dialog and the copy and save commands on a (virtual) display,
// on the sample family's icons: pages and sizes, the clipboard read back as PNG, save dialogs
// answered by the test, and the collection sheet's OK applied as one undo step.
#include "ModalHook.h"
#include "PopupMenus.h"
#include "Settle.h"
#include "TestSupport.h"
#include "controls/InputWrappers.h"
#include "dialogs/FindDialog.h"
#include "library/BrowsingViews.h"
#include "library/ColourPalettes.h"
#include "library/VmIconCollectionView.h"
#include "sheets/CopySaveCommands.h"
#include "sheets/IconCollectionPropertySheet.h"
#include "sheets/IconImagePage.h"
#include "sheets/IconPropertySheet.h"
#include "sheets/IconsetInfoPropertySheet.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/mstream.h>

#include <functional>

namespace {

namespace fs = std::filesystem;

// The family and set that SetUp registers; the sheets and icon paths below name them.
const wxString kFamily = "Quill Basics";
const wxString kSet = "Line";

/// The sample family as the stock icons, its set known to gIconSetList, and a private store.
class SheetsFixture : public ::testing::Test {
protected:
    // Skips unless the build has the sample family, then points the stock root at it, registers
    // the set, writes settings to a file in the temporary folder and shows a frame as the main
    // window for sheets and dialogs; TearDown undoes these in reverse.
    void SetUp() override {
        QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists(testsupport::SampleStockRoot() / "Quill Basics"), "the build has no sample family");
        // The old root is kept so TearDown can restore it for later tests.
        oldRoot_ = gStockIconsRoot;
        gStockIconsRoot = testsupport::SampleStockRoot().string();
        auto info = std::make_unique<IconSetInfo>();
        ASSERT_TRUE(info->LoadStockInfo(kFamily, kSet));
        // Appended last, so TearDown's pop_back removes exactly this entry.
        gIconSetList.push_back(std::move(info));
        config_ = new wxFileConfig("quillora-test", "", (dir_ / "store.conf").string(), "", wxCONFIG_USE_LOCAL_FILE);
        gConfig = config_;
        frame_ = new wxFrame(nullptr, wxID_ANY, "sheets", wxDefaultPosition, wxSize(600, 400));
        gMainWindow = frame_;
        frame_->Show();
        // Lets the frame appear before a test opens anything over it.
        Settle(50);
    }
    void TearDown() override {
        // frame_ is null only when SetUp ended before registering the set, so there is nothing to
        // remove.
        if (!frame_) return;
        // The main-window pointer is cleared first so nothing reaches the frame as it goes;
        // Destroy defers a top-level window's deletion to idle time, and settling lets that happen
        // while gConfig still exists.
        gMainWindow = nullptr;
        frame_->Destroy();
        Settle(20);
        gConfig = nullptr;
        delete config_;
        gIconSetList.pop_back();
        gStockIconsRoot = oldRoot_;
    }

    /// A collection view in the frame with home (plus at bottom-right), gear and heart.
    VmIconCollectionView* MakeView() {
        // The view is the frame's child and goes with it in TearDown. Item 0, home with plus at
        // position 4, is the one the single-item tests edit; items 1 and 2 have no overlay.
        auto* view = new VmIconCollectionView(frame_);
        view->SetSize(frame_->GetClientSize());
        IconCompositionSettings withOverlay;
        withOverlay.overlayPosition = 4;
        view->AddIcon("home", "home.vmvi", "plus.vmvi", kFamily, kSet, false, withOverlay, -1);
        view->AddIcon("gear", "gear.vmvi", "", kFamily, kSet, false, IconCompositionSettings(), -1);
        view->AddIcon("heart", "heart.vmvi", "", kFamily, kSet, false, IconCompositionSettings(), -1);
        return view;
    }

    // Declared first, so it is destroyed last, after TearDown has deleted the config stored inside
    // it.
    testsupport::TempDir dir_;
    wxFrame* frame_ = nullptr;
    wxFileConfig* config_ = nullptr;
    wxString oldRoot_;
};

/// The newest top-level window of the type (a modal dialog that is open).
template <typename T>
T* OpenWindow() {
    // Walking from the back finds the most recently added window of the type, the dialog opened
    // last.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
        if (auto* window = dynamic_cast<T*>(*it)) return window;
    return nullptr;
}

/// Runs `act` on the open dialog of type T once the modal loop runs.
template <typename T>
void WhenOpen(std::function<void(T*)> act) {
    // CallAfter queues act for the next event pass; a modal dialog shown afterwards runs that pass
    // in its own loop, so WhenOpen must precede the call that opens the dialog. With no such
    // dialog open the assertion fails and act is skipped.
    wxTheApp->CallAfter([act] {
        T* dialog = OpenWindow<T>();
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

// Processes the event directly instead of clicking; its object is the child with that id if one
// exists, otherwise the window itself.
void Press(wxWindow* window, int id, wxEventType type = wxEVT_BUTTON) {
    wxCommandEvent event(type, id);
    event.SetEventObject(window->FindWindow(id) ? window->FindWindow(id) : window);
    window->GetEventHandler()->ProcessEvent(event);
}

/// Ticks or clears a box as a click would and sends its event.
void Click(wxWindow* sheet, int id, wxCheckBoxState state) {
    // The state is set on the box and also carried in the event, so a handler reading either one
    // sees the same value.
    auto* box = dynamic_cast<wxCheckBox*>(sheet->FindWindow(id));
    ASSERT_NE(box, nullptr) << id;
    box->Set3StateValue(state);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(state);
    box->GetEventHandler()->ProcessEvent(event);
}

std::vector<std::string> Titles(const vmPropertySheet& sheet) {
    std::vector<std::string> titles;
    for (const wxString& t : sheet.GetPageTitles()) titles.push_back(t.utf8_string());
    return titles;
}

// A failed open or an absent bitmap gives a default wxSize, which fails any size check.
wxSize ClipboardBitmapSize() {
    wxClipboardLocker lock;
    if (!lock) return wxSize();
    wxBitmapDataObject data;
    if (!wxTheClipboard->IsSupported(data.GetFormat()) || !wxTheClipboard->GetData(data)) return wxSize();
    return data.GetBitmap().GetSize();
}

// Asks for the image/png format by name, the form other programs read; an empty result means no
// clipboard or no PNG on it.
std::string ClipboardPng() {
    wxClipboardLocker lock;
    if (!lock) return std::string();
    wxCustomDataObject png(wxDataFormat("image/png"));
    if (!wxTheClipboard->GetData(png)) return std::string();
    return std::string(static_cast<const char*>(png.GetData()), png.GetSize());
}

wxString ClipboardText() {
    wxClipboardLocker lock;
    wxTextDataObject text;
    if (!lock || !wxTheClipboard->GetData(text)) return wxString();
    return text.GetText();
}

// The home icon with the plus overlay gives three pages, sizes 32 and 16 from the sample set, and
// the combined name "home-plus"; row 1001 is absent without an overlay, as the next test shows.
TEST_F(SheetsFixture, GeneratedIconSheetPagesSizesAndCode) {
    IconCompositionSettings settings;
    settings.overlayPosition = 4;
    IconPropertySheet sheet(frame_, "home.vmvi", "plus.vmvi", kFamily, kSet, settings);
    EXPECT_EQ(Titles(sheet), (std::vector<std::string>{"General  ", "Large Image  ", "Small Image  "}));
    EXPECT_EQ(sheet.GetLargeSize(), 32);
    EXPECT_EQ(sheet.GetSmallSize(), 16);
    EXPECT_EQ(sheet.GetImageSource(true).fileName, "home-plus");
    EXPECT_EQ(dynamic_cast<wxWindow*>(sheet.FindWindow(1001)) != nullptr, true) << "overlay name row";

    // The composed code is well-formed XML (checked by xmllint).
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    // Both sizes' SVG and XAML go through xmllint; --noout suppresses its output, so a zero status
    // alone means both files parsed.
    for (bool large : {true, false}) {
        const IconImageSource source = sheet.GetImageSource(large);
        ASSERT_FALSE(source.svgCode.empty());
        ASSERT_FALSE(source.xamlCode.empty());
        const fs::path svg = dir_ / "code.svg";
        const fs::path xaml = dir_ / "code.xaml";
        testsupport::WriteFile(svg, source.svgCode.utf8_string());
        testsupport::WriteFile(xaml, source.xamlCode.utf8_string());
        const auto run = testsupport::Run({"xmllint", "--noout", svg.string(), xaml.string()});
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

TEST_F(SheetsFixture, IconWithoutSmallVersionHasOneImagePageAndItsOwnSizes) {
    // An SVG icon of the user's own folders: 40 pixels wide, no "small" folder.
    const fs::path custom = dir_ / "custom";
    // The icon lies under folders named as the family and set passed to the sheet, and is found
    // through gCustomIconsRoot.
    fs::create_directories(custom / "Mine" / "Set");
    testsupport::WriteFile(custom / "Mine" / "Set" / "box.svg",
                           "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                           "<rect x='4' y='4' width='32' height='32' fill='#336699'/></svg>");
    const wxString oldCustom = gCustomIconsRoot;
    gCustomIconsRoot = custom.string();
    {
        IconPropertySheet sheet(frame_, "box.svg", "", "Mine", "Set", IconCompositionSettings());
        EXPECT_EQ(Titles(sheet), (std::vector<std::string>{"General  ", "Image  "}));
        // The large size comes from the SVG width, 40, and the small size is half of it, 20, even
        // with no small image.
        EXPECT_EQ(sheet.GetLargeSize(), 40);
        EXPECT_EQ(sheet.GetSmallSize(), 20);
        EXPECT_FALSE(sheet.HasSmallImage());
        EXPECT_EQ(sheet.GetImageSource(true).fileName, "box");
        EXPECT_EQ(sheet.FindWindow(1001), nullptr) << "no overlay name row";
        // 1015 saves the large 10:1 bitmap; 1016, the first small command, has no button when
        // there is no small page.
        EXPECT_NE(sheet.FindWindow(1015), nullptr);
        EXPECT_EQ(sheet.FindWindow(1016), nullptr) << "the small commands have no buttons";
    }
    gCustomIconsRoot = oldCustom;
}

// A preview's side is size times zoom plus one for the closing grid line: 32 × 10 + 1 = 321, and
// 24 × 5 + 1 = 121. The middle of the right and bottom edges lies on that line, with red 220 in
// the light theme and 112 in the dark.
TEST_F(SheetsFixture, PreviewsAreIconsOverGridsOfTheRightSize) {
    const wxString icon = GetIconFilePath("home.vmvi", kFamily, kSet, true);
    ASSERT_FALSE(icon.empty());
    const struct { int size, zoom, side; bool dark; unsigned char line; } cases[] = {
        {32, 10, 321, false, 220}, {32, 4, 129, false, 220}, {24, 5, 121, false, 220}, {16, 20, 321, true, 112}};
    for (const auto& c : cases) {
        IconCompositionSettings settings;
        settings.darkMode = c.dark ? 1 : 0;
        const wxImage preview = MakeIconPreview(icon, "", c.size, c.zoom, settings).ConvertToImage();
        ASSERT_EQ(preview.GetSize(), wxSize(c.side, c.side)) << c.size;
        // The icon is drawn over the opaque grid, so no alpha remains.
        EXPECT_FALSE(preview.HasAlpha());
        // The last grid line stays visible at the right and the bottom.
        EXPECT_EQ(preview.GetRed(c.side - 1, c.side / 2), c.line) << c.size;
        EXPECT_EQ(preview.GetRed(c.side / 2, c.side - 1), c.line) << c.size;
    }
}

// 1010, 1012 and 1014 copy the 32-pixel large icon at 1, 2 and 10, giving 32, 64 and 320; 1020 to
// 1024 do the same for the 16-pixel small one, ending at 160.
TEST_F(SheetsFixture, CopiedBitmapsHaveTheScaledSizesAndArePng) {
    IconCompositionSettings settings;
    settings.overlayPosition = 2;
    IconPropertySheet sheet(frame_, "home.vmvi", "plus.vmvi", kFamily, kSet, settings);
    const struct { int id; int side; } cases[] = {{1010, 32}, {1012, 64}, {1014, 320},
                                                  {1020, 16}, {1022, 32}, {1024, 160}};
    for (const auto& c : cases) {
        Press(&sheet, c.id);
        EXPECT_EQ(ClipboardBitmapSize(), wxSize(c.side, c.side)) << c.id;
    }
    // The last copy (160 x 160) as the PNG other programs get, read by Pillow.
    QUILLORA_REQUIRE_PROGRAM("python3");
    const std::string png = ClipboardPng();
    // A PNG signature alone is eight bytes; anything more means there is image data to decode.
    ASSERT_GT(png.size(), 8u);
    testsupport::WriteFile(dir_ / "clip.png", png);
    const auto run = testsupport::Run({"/usr/bin/python3", "-c",
                                       "import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1])\n"
                                       "print(im.format, im.size[0], im.size[1], im.mode, im.getpixel((0,0))[3])",
                                       (dir_ / "clip.png").string()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "PNG 160 160 RGBA 0\n") << "alpha kept: the corner is transparent";

    // 1008 copies the large XAML, which lands on the clipboard as text.
    Press(&sheet, 1008);
    EXPECT_EQ(ClipboardText(), sheet.GetImageSource(true).xamlCode);
}

TEST_F(SheetsFixture, SaveCommandsWriteTheChosenFileAndRememberTheFolder) {
    IconPropertySheet sheet(frame_, "home.vmvi", "", kFamily, kSet, IconCompositionSettings());
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    // No extension typed: the chosen type's is added.
    wxTEST_DIALOG(Press(&sheet, 1013), wxExpectModal<wxFileDialog>((out / "home").string()));
    wxTEST_DIALOG(Press(&sheet, 1007), wxExpectModal<wxFileDialog>((out / "home.svg").string()));
    // 1021 saves the small 1:1 bitmap, a 16-by-16 BMP by its upper-case extension; 1011 is
    // cancelled, so nothing is written.
    wxTEST_DIALOG(Press(&sheet, 1021), wxExpectModal<wxFileDialog>((out / "small.BMP").string()));
    wxTEST_DIALOG(Press(&sheet, 1011), wxExpectModal<wxFileDialog>((out / "never.png").string(), wxID_CANCEL));
    EXPECT_FALSE(fs::exists(out / "never.png"));
    // The bitmap folder is remembered in the test's config.
    EXPECT_EQ(config_->Read("Folders/SaveAsBitmap", ""), wxString(out.string()));
    EXPECT_EQ(testsupport::ReadFile(out / "home.svg"), sheet.GetImageSource(true).svgCode.utf8_string());

    QUILLORA_REQUIRE_PROGRAM("python3");
    const auto run = testsupport::Run(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom PIL import Image\nfor n in sys.argv[1:]:\n im=Image.open(n)\n print(im.format, im.size)",
         (out / "home.png").string(), (out / "small.BMP").string()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "PNG (64, 64)\nBMP (16, 16)\n");
}

TEST_F(SheetsFixture, CollectionSheetForOneItemAppliesItsChangesAsOneUndoStep) {
    VmIconCollectionView* view = MakeView();
    view->Select(0);
    // Counted before the dialog so the test can show that OK adds exactly one step.
    const size_t undoBefore = view->GetModel().GetUndoCount();
    bool seen = false;
    // Runs inside the modal loop that EditCollectionItemProperties opens below; seen proves it
    // ran.
    WhenOpen<IconCollectionPropertySheet>([&seen](IconCollectionPropertySheet* sheet) {
        seen = true;
        EXPECT_EQ(Titles(*sheet), (std::vector<std::string>{"General  ", "Large Image  ", "Small Image  "}));
        EXPECT_EQ(sheet->GetImageSource(true).fileName, "home");
        EXPECT_NE(sheet->FindWindow(1026), nullptr) << "the item has an overlay";
        static_cast<wxVmTextCtrl*>(sheet->FindWindow(1000))->SetValue("house");
        // In single mode "-5" parses to 0.
        static_cast<wxVmTextCtrl*>(sheet->FindWindow(1002))->SetValue("-5");
        // Ticking 1028 enables colour button 1027.
        Click(sheet, 1028, wxCHK_CHECKED);
        EXPECT_TRUE(sheet->FindWindow(1027)->IsEnabled());
        // Target 0 is the icon colour, and the preview's item copy takes it at once.
        sheet->SetTargetColour(0, wxColour(200, 40, 60));
        EXPECT_EQ(sheet->GetItemCopy()->iconColour, wxColour(200, 40, 60)) << "the preview follows the edit";
        Press(sheet, wxID_OK);
    });
    // OK makes the call return true and apply every edit to the view.
    ASSERT_TRUE(EditCollectionItemProperties(frame_, view));
    ASSERT_TRUE(seen);
    const CollectionItem& item = view->GetCollectionItem(0)->GetData();
    EXPECT_EQ(item.name, "house");
    EXPECT_EQ(item.resourceIdValue, 0) << "-5 gives 0";
    EXPECT_TRUE(item.colorize);
    EXPECT_EQ(item.iconColour, wxColour(200, 40, 60));
    EXPECT_EQ(item.overlayPosition, 4) << "an untouched choice keeps the position";
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(view->GetModel().GetUndoCount(), undoBefore + 1);
    // One undo restores both the name and the colorize flag, so they were one step.
    ASSERT_TRUE(view->Undo());
    EXPECT_EQ(view->GetCollectionItem(0)->GetData().name, "home");
    EXPECT_FALSE(view->GetCollectionItem(0)->GetData().colorize);

    // Cancel changes nothing.
    WhenOpen<IconCollectionPropertySheet>([](IconCollectionPropertySheet* sheet) {
        static_cast<wxVmTextCtrl*>(sheet->FindWindow(1000))->SetValue("other");
        sheet->EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(EditCollectionItemProperties(frame_, view));
    EXPECT_EQ(view->GetCollectionItem(0)->GetData().name, "home");
}

// The sheet takes the size of the page chosen, whole: each page gets the notebook's room and the
// dialog the size its content needs, as it shows and after each change of page.
TEST_F(SheetsFixture, CollectionSheetFitsEachPageItShows) {
    VmIconCollectionView* view = MakeView();
    view->Select(0);
    bool seen = false;
    WhenOpen<IconCollectionPropertySheet>([&seen](IconCollectionPropertySheet* sheet) {
        seen = true;
        wxAuiNotebook* notebook = sheet->GetNotebook();
        ASSERT_EQ(notebook->GetPageCount(), 3u);
        // Pages 0, 2, 1, 0 show each page after another one and the first page again; page 0 is
        // already selected at the start, so no change is made for it.
        for (int page : {0, 2, 1, 0}) {
            if (page != notebook->GetSelection()) notebook->SetSelection(page);
            SCOPED_TRACE(page);
            wxWindow* shown = notebook->GetPage(page);
            // Whole means the client area equals what the sizer needs and the page has at least
            // its best size both ways; SettleUntil polls while the layout settles over later
            // events.
            const auto whole = [&] {
                return sheet->GetClientSize() == sheet->GetSizer()->ComputeFittingClientSize(sheet) &&
                       shown->GetSize().x >= shown->GetBestSize().x && shown->GetSize().y >= shown->GetBestSize().y;
            };
            EXPECT_TRUE(SettleUntil(whole)) << "sheet " << sheet->GetClientSize().x << "x" << sheet->GetClientSize().y
                                            << ", page " << shown->GetSize().x << "x" << shown->GetSize().y;
        }
        sheet->EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(EditCollectionItemProperties(frame_, view));
    ASSERT_TRUE(seen);
}

TEST_F(SheetsFixture, CollectionSheetColourButtonsOfferThePalettes) {
    VmIconCollectionView* view = MakeView();
    view->Select(1);
    // Two palettes are loaded; the chooser answers a dark blue when asked.
    const std::vector<ColorPalette> oldPalettes = gColorPalettes;
    const bool oldLoaded = gColorPalettesLoaded;
    const SheetColourChooser oldChooser = gChooseSheetColour;
    ColorPalette basic, greys;
    basic.name = "Basic";
    basic.Append(wxColour(220, 20, 20), "Red");
    // A default colour with no name is a break, which takes no menu id.
    basic.Append(wxColour(), "");
    basic.Append(wxColour(20, 160, 40), "Green");
    greys.name = "Greys";
    greys.Append(wxColour(128, 128, 128), "Grey");
    gColorPalettes = {basic, greys};
    gColorPalettesLoaded = true;
    gRecentColors.clear();
    std::vector<wxString> chooserTitles;
    // The hook stands in for the colour dialog, recording the title asked for and answering a dark
    // blue.
    gChooseSheetColour = [&chooserTitles](wxColour& colour, const wxString& title, wxWindow*) {
        chooserTitles.push_back(title);
        colour = wxColour(10, 20, 90);
        return true;
    };

    bool seen = false;
    WhenOpen<IconCollectionPropertySheet>([&](IconCollectionPropertySheet* sheet) {
        seen = true;
        // Lets the dialog finish showing before the button's screen position is read.
        Settle(300);
        Click(sheet, 1028, wxCHK_CHECKED);  // "Colorize Icon:" enables its colour button
        wxWindow* button = sheet->FindWindow(1027);
        ASSERT_TRUE(button && button->IsEnabled());
        // A simulated mouse click, so the button opens its menu as it would for a user.
        const auto pressButton = [button] {
            wxUIActionSimulator sim;
            sim.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
            Settle(100);
            sim.MouseClick();
        };

        // The pop-up: a sub-menu per palette, the swatches by their ids, then "Choose Color...".
        PopupMenuDriver swatch([](wxMenu& menu) {
            EXPECT_EQ(menu.FindItem(7001) ? menu.FindItem(7001)->GetItemLabelText() : "", "Red");
            EXPECT_EQ(menu.FindItem(7003) ? menu.FindItem(7003)->GetItemLabelText() : "", "Green");
            EXPECT_EQ(menu.FindItem(7101) ? menu.FindItem(7101)->GetItemLabelText() : "", "Grey");
            EXPECT_EQ(menu.FindItem(8000) ? menu.FindItem(8000)->GetItemLabelText() : "", "Choose Color...");
            EXPECT_EQ(menu.FindItem(7002), nullptr) << "a break takes no id";
            return 7003;
        });
        pressButton();
        ASSERT_TRUE(SettleUntil([&] { return swatch.Done(); }, 100)) << "the colour button opened no menu";
        // The colour arrives after the menu closes, so the test waits for it.
        SettleUntil([&] { return sheet->GetItemCopy()->iconColour == wxColour(20, 160, 40); });
        EXPECT_EQ(sheet->GetItemCopy()->iconColour, wxColour(20, 160, 40));
        EXPECT_TRUE(gRecentColors.empty()) << "a palette swatch is not a recent colour";
        EXPECT_TRUE(chooserTitles.empty());

        // 8000 picks "Choose Color...", which calls the hook with the title "Colorize Icon" and
        // adds its answer to the recent colours.
        PopupMenuDriver choose([](wxMenu&) { return 8000; });
        pressButton();
        ASSERT_TRUE(SettleUntil([&] { return choose.Done(); }, 100));
        SettleUntil([&] { return chooserTitles == std::vector<wxString>{"Colorize Icon"}; });
        EXPECT_EQ(chooserTitles, std::vector<wxString>{"Colorize Icon"});
        EXPECT_EQ(sheet->GetItemCopy()->iconColour, wxColour(10, 20, 90));
        ASSERT_EQ(gRecentColors.size(), 1u);
        EXPECT_EQ(gRecentColors.front(), wxColour(10, 20, 90));
        Press(sheet, wxID_OK);
    });
    EXPECT_TRUE(EditCollectionItemProperties(frame_, view));
    EXPECT_TRUE(seen);
    // OK applied the chosen colour to item 1, the gear.
    EXPECT_EQ(view->GetCollectionItem(1)->GetData().iconColour, wxColour(10, 20, 90));
    gColorPalettes = oldPalettes;
    gColorPalettesLoaded = oldLoaded;
    gChooseSheetColour = oldChooser;
    gRecentColors.clear();
}

TEST_F(SheetsFixture, CollectionSheetForSeveralItemsUsesThreeStatesAndIndexes) {
    VmIconCollectionView* view = MakeView();
    for (int i = 0; i < 3; ++i) view->Select(i);
    std::vector<int32_t> values;
    for (int i = 0; i < 3; ++i) values.push_back(view->GetCollectionItem(i)->GetData().resourceIdValue);
    // With index properties on, one name given to several items gets _1, _2 and _3 appended by
    // item.
    config_->Write("Options/IndexProperties", true);
    const size_t undoBefore = view->GetModel().GetUndoCount();
    WhenOpen<IconCollectionPropertySheet>([](IconCollectionPropertySheet* sheet) {
        EXPECT_EQ(Titles(*sheet), (std::vector<std::string>{"General  "}));
        // Several items have no single item copy and get only the General page.
        EXPECT_EQ(sheet->GetItemCopy(), nullptr);
        // -1 is the undetermined state, which leaves each item's value as it is.
        EXPECT_EQ(sheet->GetProperties().colorize, -1);
        EXPECT_FALSE(sheet->FindWindow(1027)->IsEnabled());
        // The sequence of the "Icon" box: undetermined, then clear (0), then ticked (1).
        Click(sheet, 1028, wxCHK_UNCHECKED);
        EXPECT_EQ(sheet->GetProperties().colorize, 0);
        EXPECT_FALSE(sheet->FindWindow(1027)->IsEnabled());
        Click(sheet, 1028, wxCHK_CHECKED);
        EXPECT_EQ(sheet->GetProperties().colorize, 1);
        EXPECT_TRUE(sheet->FindWindow(1027)->IsEnabled());
        EXPECT_EQ(sheet->GetProperties().colorizeOverlay, -1) << "the other boxes stay undetermined";
        // Clearing "Show Background" disables its colorize box and colour button.
        Click(sheet, 1032, wxCHK_UNCHECKED);
        EXPECT_FALSE(sheet->FindWindow(1033)->IsEnabled());
        EXPECT_FALSE(sheet->FindWindow(1031)->IsEnabled());
        Click(sheet, 1032, wxCHK_CHECKED);
        EXPECT_TRUE(sheet->FindWindow(1033)->IsEnabled());
        EXPECT_TRUE(sheet->FindWindow(1031)->IsEnabled());
        sheet->SetTargetColour(0, wxColour(10, 20, 30));
        static_cast<wxVmTextCtrl*>(sheet->FindWindow(1000))->SetValue("item");
        Press(sheet, wxID_OK);
    });
    ASSERT_TRUE(EditCollectionItemProperties(frame_, view));
    const char* names[] = {"item_1", "item_2", "item_3"};
    for (int i = 0; i < 3; ++i) {
        const CollectionItem& item = view->GetCollectionItem(i)->GetData();
        EXPECT_EQ(item.name, names[i]);
        // A blank box in multiple mode parses to -2.
        EXPECT_EQ(item.resourceIdValue, values[i]) << "an empty value box leaves the values alone";
        EXPECT_TRUE(item.colorize);
        EXPECT_EQ(item.iconColour, wxColour(10, 20, 30));
        EXPECT_FALSE(item.colorizeOverlay) << "undetermined: unchanged";
    }
    EXPECT_EQ(view->GetModel().GetUndoCount(), undoBefore + 1);
    EXPECT_TRUE(config_->ReadBool("Options/IndexProperties", false));
    // One undo restores all three names, heart among them.
    ASSERT_TRUE(view->Undo());
    EXPECT_EQ(view->GetCollectionItem(2)->GetData().name, "heart");
}

// OK ends this sheet's modal loop with 4, not wxID_OK.
TEST_F(SheetsFixture, IconSetSheetEndsWithOkCode) {
    IconSetInfo info;
    ASSERT_TRUE(info.LoadStockInfo(kFamily, kSet));
    info.UrlLink = "https://example.org";
    IconsetInfoPropertySheet sheet(frame_, 0, info);
    EXPECT_EQ(Titles(sheet), (std::vector<std::string>{"Properties  "}));
    // Queued before ShowModal, so it runs inside the modal loop.
    wxTheApp->CallAfter([&sheet] { Press(&sheet, wxID_OK); });
    EXPECT_EQ(sheet.ShowModal(), 4);
}

TEST_F(SheetsFixture, FindDialogKeepsItsHistory) {
    wxString text = "unchanged";
    // Enter in the combo box does what "Ok" does.
    WhenOpen<vmFindDialog>([](vmFindDialog* dialog) {
        EXPECT_EQ(dialog->GetComboBox()->GetCount(), 0u);
        dialog->GetComboBox()->SetValue("  Arrow LEFT ");
        // Enter in combo 1001 ends the dialog as OK does; the text comes back trimmed and
        // lower-cased.
        Press(dialog, 1001, wxEVT_TEXT_ENTER);
    });
    ASSERT_TRUE(ShowFindDialog(frame_, text));
    EXPECT_EQ(text, "arrow left");
    WhenOpen<vmFindDialog>([](vmFindDialog* dialog) {
        dialog->GetComboBox()->SetValue("gear");
        Press(dialog, wxID_OK);
    });
    ASSERT_TRUE(ShowFindDialog(frame_, text));
    // The history is stored newest first, joined with "|".
    EXPECT_EQ(config_->Read("Options/FindHistory", ""), "gear|arrow left");

    // The next dialog offers the history with the latest search shown; blank, Cancel and the
    // close box return false and store nothing.
    for (int way = 0; way < 3; ++way) {
        WhenOpen<vmFindDialog>([way](vmFindDialog* dialog) {
            // The two stored searches fill the list, and the latest is shown.
            EXPECT_EQ(dialog->GetComboBox()->GetCount(), 2u);
            EXPECT_EQ(dialog->GetComboBox()->GetValue(), "gear");
            if (way == 0) {
                dialog->GetComboBox()->SetValue("   ");
                Press(dialog, wxID_OK);
            } else if (way == 1) {
                Press(dialog, wxID_CANCEL);
            } else {
                dialog->Close();
            }
        });
        text = "unchanged";
        // Each way returns false and leaves the text and the stored history unchanged.
        EXPECT_FALSE(ShowFindDialog(frame_, text)) << way;
        EXPECT_EQ(text, "unchanged");
        EXPECT_EQ(config_->Read("Options/FindHistory", ""), "gear|arrow left");
    }
}

TEST_F(SheetsFixture, MainWindowCommandsGatherTheGeneratedIconAndTheSingleItem) {
    // These global selections, not a sheet, supply the generated icon.
    gSelectedIconFiles = {GetIconFilePath("home.vmvi", kFamily, kSet, true),
                          GetIconFilePath("gear.vmvi", kFamily, kSet, true)};
    // The overlays view lists overlays without corner suffix.
    const wxString overlays = gStockIconsRoot + "/Quill Basics/Overlays/large/";
    gSelectedOverlayFiles = {overlays + "plus.vmvi", overlays + "check.vmvi"};
    // 3 is the last of the 2 × 2 combinations, the second icon with the second overlay.
    gCurrentCombinationIndex = 3;  // gear with check
    CopySaveCommand command;
    // 6070 is 6066 plus 4, a 10:1 save of the generated large icon, so 32 pixels render at 320.
    ASSERT_TRUE(MainCopySaveCommand(6070, command));  // save generated large 10:1
    IconImageSource source;
    ASSERT_TRUE(GatherGeneratedIconSource(command, source));
    EXPECT_EQ(source.fileName, "gear-check");
    EXPECT_EQ(source.size, 32);
    EXPECT_EQ(RenderIconBitmap(source, command.scale).GetSize(), wxSize(320, 320));
    // 6062 is 6061 plus 1, a copy of the small XAML, which goes to the clipboard as text.
    ASSERT_TRUE(MainCopySaveCommand(6062, command));  // copy generated small XAML
    ASSERT_TRUE(GatherGeneratedIconSource(command, source));
    ASSERT_TRUE(RunCopySaveCommand(command, source, frame_));
    EXPECT_EQ(ClipboardText(), source.xamlCode);
    gSelectedIconFiles.clear();
    gSelectedOverlayFiles.clear();
    // With both selections empty there is nothing to gather.
    EXPECT_FALSE(GatherGeneratedIconSource(command, source));

    VmIconCollectionView* view = MakeView();
    // 6079 is 6076 plus 3, a 2:1 copy of the item's large icon, hence 64 by 64.
    ASSERT_TRUE(MainCopySaveCommand(6079, command));  // copy item large 2:1
    // Gathering needs exactly one selected item.
    EXPECT_FALSE(GatherCollectionItemSource(view, command, source)) << "nothing selected";
    view->Select(0);
    view->Select(1);
    EXPECT_FALSE(GatherCollectionItemSource(view, command, source)) << "two selected";
    // Deselecting item 1 leaves home as the only selected item.
    view->Select(1, false);
    ASSERT_TRUE(GatherCollectionItemSource(view, command, source));
    EXPECT_EQ(source.fileName, "home");
    ASSERT_TRUE(RunCopySaveCommand(command, source, frame_));
    EXPECT_EQ(ClipboardBitmapSize(), wxSize(64, 64));
}

}  // namespace
