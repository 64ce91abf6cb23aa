// The main window following the icon files on disk with its own timer: an icon edited in an
// outside editor shows its new drawing in the generation preview, a thumbnail that failed to draw
// is tried again once its file was repaired (and only then), and the set selected on a first
// start is remembered for the next one.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/ThumbnailCtrl.h"
#include "controls/ThumbnailItem.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPreview.h"
#include "library/IconSetLists.h"
#include "packtool/PackWriter.h"
#include "platform/ConfigStore.h"
#include "platform/Folders.h"
#include "utilities/Globals.h"

#include <wx/fileconf.h>
#include <wx/treectrl.h>

#include "Settle.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::string Square(const char* colour) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
                       "<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" fill=\"") +
           colour + "\"/></svg>";
}

void Info(const fs::path& folder, const std::string& children) {
    fs::create_directories(folder);
    ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset",
                                           "<?xml version=\"1.0\"?><IconSet>" + children + "</IconSet>"));
}

wxThumbnailCtrl* Icons() { return dynamic_cast<wxThumbnailCtrl*>(gIconsView); }
vmGenerationReportCtrl* Preview() { return dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview); }
wxImageThumbnailItem* Item(int index) { return dynamic_cast<wxImageThumbnailItem*>(Icons()->GetItem(index)); }

/// Pixels of the image that are clearly of the colour (within 40 per channel, opaque).
int PixelsOf(const wxImage& image, const wxColour& colour) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 200) continue;
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 40 && std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) < 40)
                ++count;
        }
    return count;
}

/// Rewrites a file as an outside editor would, with a modification time seconds later.
void Rewrite(const fs::path& file, const std::string& text) {
    const auto before = fs::last_write_time(file);
    ASSERT_TRUE(testsupport::WriteFile(file, text));
    fs::last_write_time(file, before + std::chrono::seconds(5));
}

/// The stock set "Fam/Set" with the icon arrow, and the user's own icons of that set.
class FollowDisk : public testing::Test {
protected:
    void Start(bool rememberSet = true) {
        setenv("QUILLORA_NO_WEBVIEW", "1", 1);
        ConfigureProgram(1);
        gConfig->Write("Folders/StockIconsRootPathname", wxString((dir / "Stock").string()));
        gConfig->Write("Folders/CustomIconsRootPathname", wxString((dir / "Custom").string()));
        if (rememberSet) gConfig->Write("Folders/CurrentStockIcons", wxString((dir / "Stock/Fam/Set").string()));
        frame = CreateMainWindow();
        frame->SetSize(0, 0, 1300, 1000);
        frame->Show();
    }
    void MakeSet() {
        Info(dir / "Stock/Fam/Set", "<Name>Set</Name><Family>Fam</Family><Size>24</Size>");
        Info(dir / "Stock/Fam/Overlays", "<Family>Fam</Family><FamilyDisplayName>Fam</FamilyDisplayName>");
        fs::create_directories(dir / "Stock/Fam/Set/large");
        ASSERT_TRUE(packtool::WriteVmviFile(dir / "Stock/Fam/Set/large/arrow.vmvi", Square("#336699")));
    }
    void TearDown() override {
        if (frame) frame->Close(true);
        for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
        ShutDownProgram();
        fs::remove(platform::UserConfigFile().ToStdString());
    }

    testsupport::TempDir dir;
    MainFrame* frame = nullptr;
};

}  // namespace

TEST_F(FollowDisk, PreviewShowsAnIconRewrittenByAnOutsideEditor) {
    MakeSet();
    const fs::path mine = dir / "Custom/Fam/Set/large/mine.svg";
    fs::create_directories(mine.parent_path());
    ASSERT_TRUE(testsupport::WriteFile(mine, Square("#2040e0")));
    Start();
    ASSERT_TRUE(SettleUntil([] { return Icons() && Icons()->GetCount() == 2; }, 200));
    Icons()->SelectWithFlags(1, 0);
    ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
    const wxColour blue(0x20, 0x40, 0xe0), red(0xe0, 0x20, 0x20);
    ASSERT_TRUE(SettleUntil([&] { return Preview()->LargeBitmap().IsOk() &&
                                         PixelsOf(Preview()->LargeBitmap().ConvertToImage(), blue) > 50; }));

    // The editor saves a red square; the window's own timer notices within about a second.
    Rewrite(mine, Square("#e02020"));
    EXPECT_TRUE(SettleUntil([&] { return PixelsOf(Preview()->LargeBitmap().ConvertToImage(), red) > 50; }, 150))
        << "the preview still shows the old drawing";
    EXPECT_EQ(PixelsOf(Preview()->LargeBitmap().ConvertToImage(), blue), 0);
}

TEST_F(FollowDisk, BrokenThumbnailIsTriedAgainOnlyOnceItsFileChanged) {
    MakeSet();
    const fs::path broken = dir / "Custom/Fam/Set/large/broken.svg";
    fs::create_directories(broken.parent_path());
    ASSERT_TRUE(testsupport::WriteFile(broken, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\""));
    Start();
    ASSERT_TRUE(SettleUntil([] { return Icons() && Icons()->GetCount() == 2; }, 200));
    ASSERT_EQ(gIconFiles[1], wxString(broken.string()));
    ASSERT_TRUE(SettleUntil([] { return Item(1)->HasError(); }, 150)) << "the broken file shows its error badge";
    const int64_t failedAt = Item(1)->GetFileTime();

    // Unchanged, it stays as it is through several refreshes: no new attempt, same badge.
    Settle(2500);
    EXPECT_TRUE(Item(1)->HasError());
    EXPECT_FALSE(Item(1)->GetBitmap().IsOk());
    EXPECT_EQ(Item(1)->GetFileTime(), failedAt);

    // Repaired on disk: drawn within about a second, the badge gone, without refilling the view.
    const wxThumbnailItem* before = Icons()->GetItem(1);
    Rewrite(broken, Square("#e02020"));
    EXPECT_TRUE(SettleUntil([] { return Item(1)->GetBitmap().IsOk(); }, 150)) << "the repaired icon is not drawn";
    EXPECT_FALSE(Item(1)->HasError());
    EXPECT_EQ(Icons()->GetItem(1), before) << "the item was reloaded, the view not refilled";
    EXPECT_GT(PixelsOf(Item(1)->GetBitmap().ConvertToImage(), wxColour(0xe0, 0x20, 0x20)), 50);
}

TEST_F(FollowDisk, FirstStartRemembersTheFirstFamily) {
    for (const char* family : {"Beta", "Alpha"}) {
        Info(dir / "Stock" / family / "Overlays",
             std::string("<Family>") + family + "</Family><FamilyDisplayName>" + family + "</FamilyDisplayName>");
        Info(dir / "Stock" / family / "Set", std::string("<Name>Set</Name><Family>") + family + "</Family>");
    }
    Start(false);
    ASSERT_TRUE(SettleUntil([] { return gIconSetTree && gIconSetTree->GetSelection().IsOk(); }));
    const wxString alpha = wxString((dir / "Stock/Alpha").string());
    EXPECT_EQ(gCurrentIconSetFolder, alpha);
    // What the next start reads: the store on disk.
    std::unique_ptr<wxFileConfig> store(platform::CreateConfigStore());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Read("Folders/CurrentStockIcons", "<missing>"), alpha);
}
