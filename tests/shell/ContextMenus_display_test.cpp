// The context menus of the main window as the user meets them: a right click through the X server
// opens the real pop-up menu, its items show the states the update-UI rules give them for the view
// the menu belongs to, and choosing an item acts on that view. Also the Del key on the user's own
// icon, and the overlay-position pictures of the preview menu and the generation pane's switches.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/MessageBox.h"
#include "controls/ThumbnailCtrl.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPanel.h"
#include "library/GenerationPreview.h"
#include "library/IconSetLists.h"
#include "library/VmIconCollectionView.h"
#include "packtool/PackWriter.h"
#include "platform/Folders.h"
#include "sheets/IconsetInfoPropertySheet.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include <wx/bmpbuttn.h>
#include <wx/fileconf.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include "ModalHook.h"
#include "PopupMenus.h"
#include "Settle.h"

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
                         "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" fill=\"#336699\"/></svg>";

void Info(const fs::path& folder, const std::string& children) {
    fs::create_directories(folder);
    ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset",
                                           "<?xml version=\"1.0\"?><IconSet>" + children + "</IconSet>"));
}

void Vmvi(const fs::path& file) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(packtool::WriteVmviFile(file, kSvg));
}

wxThumbnailCtrl* Icons() { return dynamic_cast<wxThumbnailCtrl*>(gIconsView); }
wxThumbnailCtrl* Overlays() { return dynamic_cast<wxThumbnailCtrl*>(gOverlaysView); }

wxPoint CellCentre(wxThumbnailCtrl* view, int index) {
    wxRect rect;
    view->GetItemRect(index, rect);
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

/// Answers the question about deleting icon files.
class ExpectDeleteQuestion : public wxExpectModalBase<vmMessageBoxDialog, ExpectDeleteQuestion> {
protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        EXPECT_NE(dialog->GetMessageText().Find("Proceed and permanently delete icon files?"), wxNOT_FOUND)
            << dialog->GetMessageText();
        return kMessageBoxYes;
    }
};

/// Closes the icon-set sheet the tree's menu opened.
class ExpectSetSheet : public wxExpectModalBase<IconsetInfoPropertySheet, ExpectSetSheet> {
protected:
    int OnInvoked(IconsetInfoPropertySheet*) const override { return wxID_CANCEL; }
};

/// The stock family "Fam" (set "Set" with the icons arrow and star, large and small, and the
/// overlays pin and plus) and the user's own icon "mine" of the same set.
class ContextMenus : public testing::Test {
protected:
    void SetUp() override {
        const fs::path stock = dir / "Stock";
        Info(stock / "Fam/Set", "<Name>Set</Name><Family>Fam</Family><Size>24</Size><SizeSmall>16</SizeSmall>");
        Info(stock / "Fam/Overlays", "<Family>Fam</Family><FamilyDisplayName>Fam</FamilyDisplayName>");
        for (const char* size : {"large", "small"}) {
            for (const char* name : {"arrow", "star"}) Vmvi(stock / "Fam/Set" / size / (std::string(name) + ".vmvi"));
            for (const char* name : {"pin", "plus"})
                for (int corner = 1; corner <= 4; ++corner)
                    Vmvi(stock / "Fam/Overlays" / size / (std::string(name) + "." + std::to_string(corner) + ".vmvi"));
            fs::create_directories(dir / "Custom/Fam/Set" / size);
            ASSERT_TRUE(testsupport::WriteFile(dir / "Custom/Fam/Set" / size / "mine.svg", kSvg));
        }
        setenv("QUILLORA_NO_WEBVIEW", "1", 1);
        ConfigureProgram(1);
        gConfig->Write("Folders/StockIconsRootPathname", wxString((dir / "Stock").string()));
        gConfig->Write("Folders/CustomIconsRootPathname", wxString((dir / "Custom").string()));
        gConfig->Write("Folders/CurrentStockIcons", wxString((stock / "Fam/Set").string()));
        frame = CreateMainWindow();
        frame->SetSize(0, 0, 1300, 1000);
        frame->Show();
        ASSERT_TRUE(SettleUntil([] { return Icons() && Icons()->GetCount() == 3 && Overlays()->GetCount() == 2; }, 200));
        ASSERT_EQ(gIconFiles[1], wxString((dir / "Custom/Fam/Set/large/mine.svg").string()));
        Settle(200);
    }
    void TearDown() override {
        if (VmIconCollectionView* view = frame ? frame->GetActiveCollectionView() : nullptr) view->SetModified(false);
        if (frame) frame->Close(true);
        for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
        ShutDownProgram();
        fs::remove(platform::UserConfigFile().ToStdString());
    }

    /// Right-clicks a point of a window and lets `act` read and answer the menu that opens.
    void UseMenu(wxWindow* window, const wxPoint& point, std::function<int(wxMenu&)> act) {
        PopupMenuDriver driver(std::move(act));
        RightClick(window, point);
        ASSERT_TRUE(SettleUntil([&] { return driver.Done(); }, 150)) << "no context menu opened";
        Settle(100);
    }

    testsupport::TempDir dir;
    MainFrame* frame = nullptr;
};

/// Which of the four corners holds the picture's badge: the corner with most of its blue pixels.
wxString BadgeCorner(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return "no picture";
    const wxImage image = bitmap.ConvertToImage();
    std::map<wxString, int> counts;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128) continue;
            if (image.GetBlue(x, y) < 150 || image.GetRed(x, y) > 120) continue;
            const wxString corner = wxString(y < image.GetHeight() / 2 ? "Top" : "Bottom") + "-" +
                                    (x < image.GetWidth() / 2 ? "Left" : "Right");
            ++counts[corner];
        }
    wxString best = "no badge";
    int most = 0;
    for (const auto& [corner, count] : counts)
        if (count > most) {
            most = count;
            best = corner;
        }
    return best;
}

/// The corner a label or tooltip names ("Overlay Position: Bottom-Left", "Upper-Right Overlay").
wxString NamedCorner(wxString text) {
    text.Replace("Upper", "Top");
    for (const char* corner : {"Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right"})
        if (text.Contains(corner)) return corner;
    return "none in \"" + text + "\"";
}

}  // namespace

TEST_F(ContextMenus, IconsViewMenuOffersTheUsersOwnIconsAndTheDelKeyDeletesThem) {
    // A stock icon: the commands on the user's own files are off; the view's own commands are on.
    UseMenu(Icons(), CellCentre(Icons(), 0), [](wxMenu& menu) {
        EXPECT_FALSE(ItemEnabled(menu, cmd::kRenameIcons));
        EXPECT_FALSE(ItemEnabled(menu, cmd::kDeleteIcons));
        EXPECT_FALSE(ItemEnabled(menu, cmd::kViewInFolder));
        EXPECT_TRUE(ItemEnabled(menu, cmd::kSelectAll));
        EXPECT_TRUE(ItemEnabled(menu, cmd::kProperties));
        return wxID_NONE;
    });
    EXPECT_EQ(Icons()->GetSelections(), std::vector<int>{0});

    // The user's own icon: rename, delete and view in folder are on; Select All selects the view.
    UseMenu(Icons(), CellCentre(Icons(), 1), [](wxMenu& menu) {
        EXPECT_TRUE(ItemEnabled(menu, cmd::kRenameIcons));
        EXPECT_TRUE(ItemEnabled(menu, cmd::kDeleteIcons));
        EXPECT_TRUE(ItemEnabled(menu, cmd::kViewInFolder));
        return int(cmd::kSelectAll);
    });
    EXPECT_EQ(Icons()->GetSelectedCount(), 3);
    EXPECT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 3; }));

    // A click on the user's icon alone, then the Del key: the question, then both files go.
    wxUIActionSimulator sim;
    sim.MouseMove(Icons()->ClientToScreen(CellCentre(Icons(), 1)));
    Settle(300);
    sim.MouseClick();
    ASSERT_TRUE(SettleUntil([] { return Icons()->GetSelections() == std::vector<int>{1}; }));
    ASSERT_EQ(wxWindow::FindFocus(), Icons());
    Settle(200);
    const fs::path large = dir / "Custom/Fam/Set/large/mine.svg";
    const fs::path small = dir / "Custom/Fam/Set/small/mine.svg";
    wxTEST_DIALOG(
        {
            sim.Char(WXK_DELETE);
            SettleUntil([&] { return !fs::exists(large); }, 50);
        },
        ExpectDeleteQuestion());
    EXPECT_FALSE(fs::exists(large));
    EXPECT_FALSE(fs::exists(small));
    EXPECT_EQ(Icons()->GetCount(), 2);
}

TEST_F(ContextMenus, EachViewsMenuActsOnItsOwnView) {
    // Overlays view: Select All is offered and acts on the overlays.
    UseMenu(Overlays(), CellCentre(Overlays(), 0), [](wxMenu&) {
        return int(cmd::kSelectAll);
    });
    EXPECT_EQ(Overlays()->GetSelectedCount(), 2);
    EXPECT_TRUE(SettleUntil([] { return gSelectedOverlayFiles.size() == 2; }));

    // Icon-set tree: "Icon Set Properties" shows the set's sheet.
    wxRect node;
    ASSERT_TRUE(gIconSetTree->GetBoundingRect(gIconSetTree->GetSelection(), node, true));
    wxTEST_DIALOG(UseMenu(gIconSetTree, node.GetPosition() + wxSize(node.width / 2, node.height / 2),
                          [](wxMenu& menu) {
                              EXPECT_TRUE(ItemEnabled(menu, cmd::kFind));
                              return int(cmd::kProperties);
                          }),
                  ExpectSetSheet());

}

TEST_F(ContextMenus, SelectNoneAndDeleteInTheViewsMenusActOnThatView) {
    // The icons and overlays views: a right click selects the cell, so Select None is on and
    // clears that view's selection.
    struct Case {
        const char* view;
        wxThumbnailCtrl* (*get)();
    };
    for (const Case& c : {Case{"icons", &Icons}, Case{"overlays", &Overlays}}) {
        SCOPED_TRACE(c.view);
        wxThumbnailCtrl* view = c.get();
        UseMenu(view, CellCentre(view, 0), [](wxMenu& menu) {
            EXPECT_TRUE(ItemEnabled(menu, cmd::kSelectAll));
            EXPECT_TRUE(ItemEnabled(menu, cmd::kSelectNone));
            return int(cmd::kSelectNone);
        });
        EXPECT_EQ(view->GetSelectedCount(), 0);
    }

    // The collection: Delete removes the item the right click chose; Select None clears.
    VmIconCollectionView* collection = frame->GetActiveCollectionView();
    ASSERT_NE(collection, nullptr);
    for (const char* name : {"arrow", "star", "plus"})
        collection->AddIcon(name, wxString(name) + ".vmvi", "", "Fam", "Set", false, IconCompositionSettings(), -1);
    SettleUntil([&] { return collection->GetCount() == 3; });
    ASSERT_EQ(collection->GetCount(), 3);
    UseMenu(collection, CellCentre(collection, 1), [](wxMenu& menu) {
        EXPECT_TRUE(ItemEnabled(menu, cmd::kDelete));
        EXPECT_TRUE(ItemEnabled(menu, cmd::kSelectNone));
        return int(cmd::kDelete);
    });
    ASSERT_TRUE(SettleUntil([&] { return collection->GetCount() == 2; })) << "Delete left the item";
    EXPECT_EQ(collection->GetCollectionItem(0)->GetData().name, "arrow");
    EXPECT_EQ(collection->GetCollectionItem(1)->GetData().name, "plus");
    EXPECT_TRUE(collection->IsModified());
    UseMenu(collection, CellCentre(collection, 0), [](wxMenu& menu) {
        EXPECT_TRUE(ItemEnabled(menu, cmd::kSelectNone));
        return int(cmd::kSelectNone);
    });
    EXPECT_EQ(collection->GetSelectedCount(), 0);
}

TEST_F(ContextMenus, OverlayPositionPicturesAgreeWithTheirLabelsAndResults) {
    Icons()->SelectWithFlags(0, 0);
    Overlays()->SelectWithFlags(0, 0);
    ASSERT_TRUE(SettleUntil([] { return gGenOverlayBottomLeftToggle->IsShown(); }));
    Settle(200);

    // The preview's menu: each position's picture shows the corner its label names, and the
    // bottom-left item puts the overlay bottom-left.
    const std::vector<int> positionItems = {cmd::kGenerationOverlayTopLeft, cmd::kGenerationOverlayTopRight,
                                            cmd::kGenerationOverlayBottomRight, cmd::kGenerationOverlayBottomLeft};
    const wxSize previewSize = gGenerationPreview->GetClientSize();
    UseMenu(gGenerationPreview, wxPoint(previewSize.x / 2, previewSize.y / 2), [&](wxMenu& menu) {
        for (int id : positionItems) {
            wxMenuItem* item = menu.FindItem(id);
            if (!item) {
                ADD_FAILURE() << "no item " << id;
                continue;
            }
            EXPECT_EQ(BadgeCorner(item->GetBitmap()), NamedCorner(item->GetItemLabelText())) << id;
        }
        return int(cmd::kGenerationOverlayBottomLeft);
    });
    EXPECT_EQ(gGenerationPaneOverlayPos, 3);
    EXPECT_TRUE(gGenOverlayBottomLeftToggle->GetValue());

    // The generation pane's switches: picture and tooltip agree, and a click sets that corner.
    struct Switch {
        wxBitmapToggleButton* toggle;
        int position;
    };
    for (const Switch& s : {Switch{gGenOverlayTopLeftToggle, 1}, Switch{gGenOverlayTopRightToggle, 2},
                            Switch{gGenOverlayBottomRightToggle, 4}, Switch{gGenOverlayBottomLeftToggle, 3}}) {
        EXPECT_EQ(BadgeCorner(s.toggle->GetBitmapLabel()), NamedCorner(s.toggle->GetToolTipText()))
            << s.position;
        wxUIActionSimulator sim;
        const wxSize size = s.toggle->GetSize();
        sim.MouseMove(s.toggle->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
        Settle(100);
        sim.MouseClick();
        EXPECT_TRUE(SettleUntil([&] { return gGenerationPaneOverlayPos == s.position; })) << s.position;
        EXPECT_TRUE(s.toggle->GetValue()) << s.position;
    }
}
