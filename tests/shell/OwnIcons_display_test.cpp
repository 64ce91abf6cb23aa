// The user's own icons in the three places they may live, in the real main window on a (virtual)
// display: a family of one's own (with a copy of the sample family's overlays folder), a set of
// one's own inside the sample family, and icons beside the sample set. For each, through clicks,
// keys, the menus and the modal hook: every family is listed once, the preview is drawn at the
// size the icons state, the family's overlays are offered, Find finds an icon that exists, and
// the panes' title bars count what their views show after Duplicate, Rename and Delete.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/DockArt.h"
#include "controls/MessageBox.h"
#include "controls/ThumbnailCtrl.h"
#include "dialogs/FindDialog.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPanel.h"
#include "library/GenerationPreview.h"
#include "library/IconPanel.h"
#include "controls/ToggleButton.h"
#include "library/IconSetLists.h"
#include "platform/Folders.h"
#include "sheets/IconsetInfoPropertySheet.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/tglbtn.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "ModalHook.h"
#include "PopupMenus.h"
#include "Settle.h"
#include "WindowRun.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Three small icons of 24 pixels, one of them stating its size by its viewBox only.
void WriteIcons(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">";
    ASSERT_TRUE(testsupport::WriteFile(folder / "abacus.svg",
                                       open + "<path d=\"M4 4h16v16H4z\" fill=\"none\" stroke=\"#1F2937\" "
                                              "stroke-width=\"2\"/></svg>"));
    ASSERT_TRUE(testsupport::WriteFile(folder / "bell.svg",
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                       "<circle cx=\"12\" cy=\"11\" r=\"7\" fill=\"#1F2937\"/></svg>"));
    ASSERT_TRUE(testsupport::WriteFile(folder / "cube.svg",
                                       open + "<rect x=\"6\" y=\"6\" width=\"12\" height=\"12\" fill=\"#2563EB\"/></svg>"));
}

vmIconThumbnailCtrl* Icons() { return dynamic_cast<vmIconThumbnailCtrl*>(gIconsView); }
vmOverlayThumbnailCtrl* Overlays() { return dynamic_cast<vmOverlayThumbnailCtrl*>(gOverlaysView); }

/// The dock art of the window, keeping the text each pane's title bar was last drawn with.
class CaptionRecorder : public VelmoraDockArtProvider {
public:
    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override {
        drawn[pane.name] = text;
        captions[pane.name] = rect;
        VelmoraDockArtProvider::DrawCaption(dc, window, text, rect, pane);
    }
    std::map<wxString, wxString> drawn;
    std::map<wxString, wxRect> captions;  ///< where each title bar was last drawn, in the window
};

/// The children of a tree node whose text is `text`.
std::vector<wxTreeItemId> Children(const wxTreeItemId& parent, const wxString& text) {
    std::vector<wxTreeItemId> found;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = gIconSetTree->GetFirstChild(parent, cookie); item.IsOk();
         item = gIconSetTree->GetNextChild(parent, cookie))
        if (gIconSetTree->GetItemText(item) == text) found.push_back(item);
    return found;
}

wxPoint NodeCentre(const wxTreeItemId& node) {
    wxRect rect;
    EXPECT_TRUE(gIconSetTree->GetBoundingRect(node, rect, true));
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

void Click(wxWindow* window, const wxPoint& point) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    Settle(100);
    sim.MouseClick();
}

// The user opens the family in the icon-set tree and clicks the set.
void ClickSet(const wxTreeItemId& root, const char* familyName, const char* set) {
    const wxTreeItemId family = Children(root, familyName).at(0);
    gIconSetTree->Expand(family);
    gIconSetTree->EnsureVisible(Children(family, set).at(0));
    Settle(100);
    Click(gIconSetTree, NodeCentre(Children(family, set).at(0)));
}

wxPoint CellCentre(wxThumbnailCtrl* view, int index) {
    wxRect rect;
    view->GetItemRect(index, rect);
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

/// Where the icon of this file name is in the icons view; -1 when it is not there.
int IconIndex(const wxString& name) {
    for (int i = 0; i < Icons()->GetCount(); ++i)
        if (Icons()->GetItem(i)->GetFilename().AfterLast('/') == name) return i;
    return -1;
}

/// Types the text into the next Find dialog and presses its OK button, as the user does.
class FindAnswer : public wxTimer {
public:
    explicit FindAnswer(const wxString& text) : m_text(text) { Start(50); }
    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<vmFindDialog*>(window);
            if (!dialog || !dialog->IsModal() || !dialog->IsShownOnScreen()) continue;
            Stop();
            dialog->GetComboBox()->SetValue(m_text);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->GetEventHandler()->ProcessEvent(ok);
            answered = true;
            return;
        }
    }
    bool answered = false;

private:
    wxString m_text;
};

class ExpectRename : public wxExpectModalBase<wxTextEntryDialog, ExpectRename> {
public:
    explicit ExpectRename(const wxString& name) : m_name(name) {}

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override {
        dialog->SetValue(m_name);
        return wxID_OK;
    }

private:
    wxString m_name;
};

class ExpectDeleteQuestion : public wxExpectModalBase<vmMessageBoxDialog, ExpectDeleteQuestion> {
protected:
    int OnInvoked(vmMessageBoxDialog*) const override { return kMessageBoxYes; }
};

/// The icon-set sheet: its texts are read, then it is closed.
class ExpectSetSheet : public wxExpectModalBase<IconsetInfoPropertySheet, ExpectSetSheet> {
public:
    explicit ExpectSetSheet(wxString* texts) : m_texts(texts) {}

protected:
    int OnInvoked(IconsetInfoPropertySheet* sheet) const override {
        std::vector<wxWindow*> pending{sheet};
        while (!pending.empty()) {
            wxWindow* window = pending.back();
            pending.pop_back();
            if (auto* text = dynamic_cast<wxStaticText*>(window)) *m_texts += text->GetLabel() + "\n";
            for (wxWindow* child : window->GetChildren()) pending.push_back(child);
        }
        return wxID_CANCEL;
    }

private:
    wxString* m_texts;
};

class OwnIcons : public testing::Test {
protected:
    void SetUp() override {
        stock = testsupport::SampleStockRoot();
        QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists(stock / "Quill Basics/Overlays"),
                                     "the build has no sample family (" << (stock / "Quill Basics/Overlays").string()
                                                                        << " is missing)");
        custom = dir / "Custom";
        // One small fixture in the three places; the family of one's own gets a copy of the
        // sample family's overlays folder, laid out as the stock family has it.
        WriteIcons(custom / "Bootstrap/Icons");
        fs::copy(stock / "Quill Basics/Overlays", custom / "Bootstrap/Overlays", fs::copy_options::recursive);
        WriteIcons(custom / "Feather/Outline");  // a family without overlays or dark-mode colours
        WriteIcons(custom / "Quill Basics/Tabler/large");
        WriteIcons(custom / "Quill Basics/Line/large");
        WriteIcons(custom / "Quill Basics/Line/small");

        setenv("QUILLORA_NO_WEBVIEW", "1", 1);
        ConfigureProgram(1);
        gConfig->Write("Folders/StockIconsRootPathname", wxString::FromUTF8(stock.string()));
        gConfig->Write("Folders/CustomIconsRootPathname", wxString::FromUTF8(custom.string()));
        gConfig->Write("Folders/CurrentStockIcons", wxString::FromUTF8((stock / "Quill Basics/Line").string()));
        frame = CreateMainWindow();
        art = new CaptionRecorder;
        frame->Manager().SetArtProvider(art);
        ConfigureDockArt(*art, frame);
        ApplyDockArtThemeColours(*art, 1);
        frame->SetSize(0, 0, 1400, 1000);
        frame->Show();
        frame->Manager().Update();
        ASSERT_TRUE(SettleUntil([] { return Icons() && Icons()->GetCount() > 20 && Overlays()->GetCount() > 0; }, 300));
        Settle(200);
    }
    void TearDown() override {
        if (frame) frame->Close(true);
        for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
        if (frame) ShutDownProgram();
        fs::remove(platform::UserConfigFile().ToStdString());
    }

    /// The title bars as drawn count the items the icons and overlays views show.
    void ExpectCaptionsCountTheViews(const char* after) {
        SCOPED_TRACE(after);
        Settle(150);
        const wxString icons = art->drawn["thumbnails_icons"];
        const wxString overlays = art->drawn["thumbnails_overlays"];
        const int n = Icons()->GetCount();
        if (gSearchMode)
            EXPECT_TRUE(icons.Contains(wxString::Format("(%d icon", n))) << icons;
        else
            EXPECT_TRUE(icons.EndsWith(wxString::Format("(%d)", n))) << icons;
        EXPECT_TRUE(overlays.EndsWith(wxString::Format("(%d)", Overlays()->GetCount()))) << overlays;
    }

    testsupport::TempDir dir;
    fs::path stock, custom;
    MainFrame* frame = nullptr;
    CaptionRecorder* art = nullptr;
};

}  // namespace

TEST_F(OwnIcons, EachPlacePreviewsOffersOverlaysFindsAndCountsItsIcons) {
    const wxTreeItemId root = gIconSetTree->GetRootItem();
    // Each family once, and each set of the sample family once.
    ASSERT_EQ(Children(root, "Bootstrap").size(), 1u);
    ASSERT_EQ(Children(root, "Quill Basics").size(), 1u);
    const wxTreeItemId sample = Children(root, "Quill Basics")[0];
    EXPECT_EQ(Children(sample, "Line").size(), 1u);
    EXPECT_EQ(Children(sample, "Tabler").size(), 1u);

    const struct {
        const char* family;
        const char* set;
        int size;  // the size the preview's grid counts
        const char* find;
    } places[] = {
        {"Bootstrap", "Icons", 24, "bell"},
        {"Quill Basics", "Tabler", 24, "cube"},
        {"Quill Basics", "Line", 32, "abacus"},
    };
    wxUIActionSimulator sim;
    for (const auto& place : places) {
        SCOPED_TRACE(std::string(place.family) + "/" + place.set);
        ClickSet(root, place.family, place.set);
        ASSERT_TRUE(SettleUntil([&] {
            return gIconSetTree->GetItemText(gIconSetTree->GetSelection()) == place.set && !gSearchMode &&
                   IconIndex("abacus.svg") >= 0 && Icons()->GetCount() == int(gIconFiles.size());
        }, 200));
        // The family's overlays are offered.
        SettleUntil([] { return Overlays()->GetCount() > 0 && Overlays()->GetCount() == int(gOverlayFiles.size()); });
        EXPECT_GT(Overlays()->GetCount(), 0);
        EXPECT_EQ(Overlays()->GetCount(), int(gOverlayFiles.size()));
        ExpectCaptionsCountTheViews("the set is shown");

        // An icon of one's own and an overlay chosen by clicks: the preview draws them on a grid of
        // the size the set gives, else the size the icons state.
        Click(Icons(), CellCentre(Icons(), IconIndex("cube.svg")));
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        Click(Overlays(), CellCentre(Overlays(), 0));
        ASSERT_TRUE(SettleUntil([] { return gSelectedOverlayFiles.size() == 1; }));
        auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview);
        ASSERT_NE(preview, nullptr);
        preview->Refresh();
        preview->Update();
        SettleUntil([&] { return preview->LastLayout().cell > 0; });
        const PreviewLayout& layout = preview->LastLayout();
        EXPECT_EQ(int(layout.note), int(PreviewNote::kNone));
        EXPECT_GT(layout.cell, 0);
        EXPECT_EQ(layout.large, layout.cell * place.size) << "cell " << layout.cell;
        EXPECT_TRUE(preview->LargeBitmap().IsOk());

        // Duplicate For Edition from the keyboard: one icon more, and the caption says so.
        Click(Icons(), CellCentre(Icons(), IconIndex("cube.svg")));
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        const int before = Icons()->GetCount();
        sim.Char('d', wxMOD_CONTROL);
        ASSERT_TRUE(SettleUntil([&] { return Icons()->GetCount() == before + 1; })) << "no copy";
        EXPECT_GE(IconIndex("cube-2.svg"), 0);
        ExpectCaptionsCountTheViews("Duplicate For Edition");

        // Rename the copy (it is selected), then delete it, from the Edit menu.
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        wxTEST_DIALOG(ChooseMenu(frame, cmd::kRenameIcons), ExpectRename("cube renamed"));
        EXPECT_GE(IconIndex("cube-renamed.svg"), 0);
        EXPECT_EQ(Icons()->GetCount(), before + 1);
        ExpectCaptionsCountTheViews("Rename");
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        wxTEST_DIALOG(ChooseMenu(frame, cmd::kDeleteIcons), ExpectDeleteQuestion());
        EXPECT_EQ(Icons()->GetCount(), before);
        EXPECT_LT(IconIndex("cube-renamed.svg"), 0);
        ExpectCaptionsCountTheViews("Delete");

        // Find from the keyboard: an icon of one's own that exists is found in the family.
        Icons()->SetFocus();
        Settle(50);
        {
            FindAnswer answer(place.find);
            sim.Char('f', wxMOD_CONTROL);
            ASSERT_TRUE(SettleUntil([&] { return answer.answered && gSearchMode; }, 200));
        }
        ASSERT_TRUE(SettleUntil([] { return Icons()->GetCount() > 0; }));
        for (int i = 0; i < Icons()->GetCount(); ++i) {
            const wxString found = Icons()->GetItem(i)->GetFilename();
            EXPECT_TRUE(found.AfterLast('/').StartsWith(place.find)) << found;
            EXPECT_TRUE(fs::exists(found.utf8_string())) << found;
        }
        EXPECT_GE(IconIndex(wxString(place.find) + ".svg"), 0);
        ExpectCaptionsCountTheViews("Find");
        // Still each family once.
        EXPECT_EQ(Children(root, place.family).size(), 1u);
    }
}

TEST_F(OwnIcons, SetPropertiesShowTheSampleDateAndFamiliesHaveNone) {
    const wxTreeItemId sample = Children(gIconSetTree->GetRootItem(), "Quill Basics").at(0);
    const wxTreeItemId line = Children(sample, "Line").at(0);
    // The family node's menu offers no set properties.
    gIconSetTree->SelectItem(sample);
    Settle(200);
    {
        PopupMenuDriver menu([](wxMenu& m) {
            EXPECT_TRUE(ItemEnabled(m, cmd::kFind));
            EXPECT_FALSE(ItemEnabled(m, cmd::kProperties));
            return int(wxID_NONE);
        });
        RightClick(gIconSetTree, NodeCentre(sample));
        ASSERT_TRUE(SettleUntil([&] { return menu.Done(); }, 150)) << "no context menu opened";
    }
    // The sample set's sheet gives its release date.
    wxString texts;
    {
        PopupMenuDriver menu([](wxMenu& m) {
            EXPECT_TRUE(ItemEnabled(m, cmd::kProperties));
            return int(cmd::kProperties);
        });
        wxTEST_DIALOG(
            {
                RightClick(gIconSetTree, NodeCentre(line));
                ASSERT_TRUE(SettleUntil([&] { return menu.Done(); }, 150)) << "no context menu opened";
                SettleUntil([&] { return !texts.empty(); });
            },
            ExpectSetSheet(&texts));
    }
    EXPECT_TRUE(texts.Contains("December 13, 2026")) << texts;
}

// Run on three screens (shell_preview_heading_*): the window fills the screen's work area in its
// built-in layout. With an icon and an overlay chosen, the preview's headings ("Icon Image" for a
// set of one icon size, "Large Image" and "Small Image" for the sample set) lie inside the preview
// and below the generation pane's title bar, whatever the size of the icons' grid.
TEST_F(OwnIcons, ThePreviewKeepsItsHeadingsInViewOnEveryScreen) {
    const wxRect work = wxDisplay(0u).GetClientArea();
    SCOPED_TRACE(testing::Message() << "work area " << work.width << "x" << work.height);
    frame->SetSize(work);
    frame->Manager().Update();
    Settle(300);
    const wxTreeItemId root = gIconSetTree->GetRootItem();
    const struct {
        const char* family;
        const char* set;
        bool two;  // large and small image
    } places[] = {{"Bootstrap", "Icons", false}, {"Quill Basics", "Line", true}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::string(place.family) + "/" + place.set);
        ClickSet(root, place.family, place.set);
        ASSERT_TRUE(SettleUntil([&] {
            return gIconSetTree->GetItemText(gIconSetTree->GetSelection()) == place.set && IconIndex("cube.svg") >= 0 &&
                   Icons()->GetCount() == int(gIconFiles.size());
        }, 200));
        Settle(200);
        Icons()->EnsureVisible(IconIndex("cube.svg"));
        Settle(100);
        Click(Icons(), CellCentre(Icons(), IconIndex("cube.svg")));
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        Click(Overlays(), CellCentre(Overlays(), 0));
        ASSERT_TRUE(SettleUntil([] { return gSelectedOverlayFiles.size() == 1; }));
        auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview);
        ASSERT_NE(preview, nullptr);
        frame->Manager().Update();
        // The layout is the one of a paint at the preview's present size, with the icon and the
        // overlay chosen.
        int paints = 0;
        wxSize paintedSize;
        auto onPaint = [&](wxPaintEvent& event) {
            ++paints;
            paintedSize = preview->GetClientSize();
            event.Skip();
        };
        preview->Bind(wxEVT_PAINT, onPaint);
        preview->Refresh();
        const bool painted = SettleUntil([&] { return paints > 0 && paintedSize == preview->GetClientSize(); });
        preview->Unbind(wxEVT_PAINT, onPaint);
        ASSERT_TRUE(painted) << "the preview was not painted at its size";
        const PreviewLayout layout = preview->LastLayout();
        ASSERT_EQ(int(layout.note), int(PreviewNote::kNone)) << preview->GetClientSize().x << "x" << preview->GetClientSize().y;
        EXPECT_EQ(layout.two, place.two);
        SCOPED_TRACE(testing::Message() << "layout: margin " << layout.margin << " side " << layout.side << " large "
                                        << layout.large << " small " << layout.small << " cell " << layout.cell
                                        << " at " << layout.largeAt.x << "," << layout.largeAt.y << " vertical "
                                        << layout.vertical);
        ASSERT_TRUE(art->captions.count("generation"));
        const wxRect caption = art->captions["generation"];
        const int captionBottom = frame->ClientToScreen(caption.GetBottomLeft()).y;
        const wxRect client(wxPoint(0, 0), preview->GetClientSize());
        for (const wxRect& band : place.two ? std::vector<wxRect>{layout.largeTitles, layout.smallTitles}
                                            : std::vector<wxRect>{layout.largeTitles}) {
            EXPECT_TRUE(client.Contains(band)) << "heading band " << band.x << "," << band.y << " " << band.width << "x"
                                               << band.height << " in a preview of " << client.width << "x"
                                               << client.height;
            EXPECT_GT(preview->ClientToScreen(band.GetTopLeft()).y, captionBottom) << "under the title bar";
        }
        // The name below the images stays inside the preview too.
        EXPECT_LE(layout.bottom + ScaleByDpi(50), client.height);
    }
}

// A family without overlays shows neither the overlay position nor the overlay colour, and with
// "Dark Mode Icons" on, a family without dark-mode colours says that its icons keep their own
// colours; a family with its copy of the sample overlays (and their colours) shows both and says
// nothing.
TEST_F(OwnIcons, AFamilyWithoutOverlaysOrDarkColoursShowsWhatApplies) {
    const wxTreeItemId root = gIconSetTree->GetRootItem();
    const struct {
        const char* family;
        const char* set;
        bool overlays;
        bool darkNote;
    } places[] = {{"Feather", "Outline", false, true}, {"Bootstrap", "Icons", true, false}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.family);
        ClickSet(root, place.family, place.set);
        ASSERT_TRUE(SettleUntil([&] {
            return gIconSetTree->GetItemText(gIconSetTree->GetSelection()) == place.set && IconIndex("cube.svg") >= 0;
        }, 200));
        Settle(200);
        Click(Icons(), CellCentre(Icons(), IconIndex("cube.svg")));
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        const std::vector<wxWindow*> overlayControls = {gGenOverlayPositionLabel, gGenOverlayTopLeftToggle,
                                                        gGenNoOverlayButton, gGenColorizeOverlaysCheck,
                                                        gGenOverlayColourButton};
        SettleUntil([&] {
            return gGenColorizeIconsCheck->IsShownOnScreen() &&
                   std::all_of(overlayControls.begin(), overlayControls.end(),
                               [&](wxWindow* control) { return control->IsShownOnScreen() == place.overlays; });
        });
        EXPECT_TRUE(gGenColorizeIconsCheck->IsShownOnScreen());
        for (wxWindow* control : overlayControls)
            EXPECT_EQ(control->IsShownOnScreen(), place.overlays) << control->GetLabel();

        // Dark Mode Icons switched on and off by clicks on the switch.
        ASSERT_FALSE(gIconPanelDarkMode);
        for (const bool on : {true, false}) {
            Click(gIconPanelDarkToggle, wxPoint(gIconPanelDarkToggle->GetClientSize().x - 10,
                                                gIconPanelDarkToggle->GetClientSize().y / 2));
            ASSERT_TRUE(SettleUntil([&] { return gIconPanelDarkMode == on; }));
            // The note comes or goes with the panel's next layout.
            SettleUntil([&] {
                return gIconPanelDarkNote->IsShownOnScreen() == (on && place.darkNote) &&
                       (!gIconPanelDarkNote->IsShownOnScreen() ||
                        Icons()->GetScreenRect().GetBottom() < gIconPanelDarkNote->GetScreenRect().y);
            });
            EXPECT_EQ(gIconPanelDarkNote->IsShownOnScreen(), on && place.darkNote);
            if (on && place.darkNote) {
                EXPECT_EQ(gIconPanelDarkNote->GetLabel(),
                          "This icon family has no dark mode colors: icons keep their own.");
                EXPECT_TRUE(Icons()->GetScreenRect().GetBottom() < gIconPanelDarkNote->GetScreenRect().y)
                    << "below the icons";
            }
        }
    }
}
