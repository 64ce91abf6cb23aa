// A designer's working day in the real main window on a (virtual) display, driven by the mouse,
// the keys and the menus: the default layout on the screen the test runs on (laptop sizes are
// run by their own test entries), the divider between panes grabbed beside its line, reordering
// a collection by dragging, the arrow keys after the user's own icons appear on disk, and
// opening a document that is already open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/DockArt.h"
#include "controls/FlatButtons.h"
#include "controls/ThumbnailCtrl.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/ExportRules.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPanel.h"
#include "library/GenerationPreview.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "ModalHook.h"
#include "Settle.h"
#include "WindowRun.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

vmIconThumbnailCtrl* Icons() { return dynamic_cast<vmIconThumbnailCtrl*>(gIconsView); }

/// Starts the main window on the sample family's "Line" set, with the user's own icons in `custom`,
/// in the interface language of that number (English unless given).
MainFrame* Start(const fs::path& custom, int language = kLanguageEnglish) {
    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    ConfigureProgram(1);
    if (language != kLanguageEnglish) gApplicationLanguage = ChooseInterfaceLanguageIn(language, gProgramFolder);
    const fs::path stock = testsupport::SampleStockRoot();
    gConfig->Write("Folders/StockIconsRootPathname", wxString::FromUTF8(stock.string()));
    gConfig->Write("Folders/CustomIconsRootPathname", wxString::FromUTF8(custom.string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString::FromUTF8((stock / "Quill Basics/Line").string()));
    MainFrame* frame = CreateMainWindow();
    frame->Show();
    EXPECT_TRUE(SettleUntil([] { return Icons() && Icons()->GetCount() > 20; }, 300));
    Settle(200);
    return frame;
}

void Stop(MainFrame* frame) {
    frame->Close(true);
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
}

/// The screen point in the middle of a grid item.
wxPoint ItemCentre(wxThumbnailCtrl* view, int index) {
    wxRect rect;
    view->GetItemRect(index, rect);
    return view->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
}

/// Runs mouse steps from a timer, so that they go on while a drag runs its own event loop.
class MouseScript : public wxTimer {
public:
    explicit MouseScript(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {}
    void Start(int intervalMs) {
        m_interval = intervalMs;
        StartOnce(m_interval);
    }
    void Notify() override {
        // The next tick is a new timer source, set before the step runs: a step may start a drag
        // whose own loop runs inside this call, and the steps after it must still come.
        StartOnce(m_interval);
        if (m_next < m_steps.size()) {
            m_steps[m_next++]();
            return;
        }
        // Ticks after the last step arrive only while a drag's own loop still runs (the test stops
        // the script once control is back): should the drag have missed the release, press and
        // release again to drop where the pointer is, and as a last resort cancel it.
        ++m_extra;
        if (m_extra == 10) wxUIActionSimulator().MouseDown();
        if (m_extra == 11) wxUIActionSimulator().MouseUp();
        if (m_extra == 40) wxUIActionSimulator().Char(WXK_ESCAPE);
        if (m_extra > 40) wxTimer::Stop();
    }
    bool Done() const { return m_next == m_steps.size(); }

private:
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    int m_extra = 0;
    int m_interval = 60;
};

}  // namespace

TEST(LaptopLayout, ThePreviewAndTwoRowsOfIconsShowOnTheScreenInEveryLanguage) {
    // The catalogues lie beside the test programs, as beside an installed program.
    const wxString savedFolder = gProgramFolder;
    gProgramFolder = wxString::FromUTF8((testsupport::BinaryDir().string() + "/").c_str());
    const struct {
        const char* name;
        int code;
    } languages[] = {{"English", kLanguageEnglish}, {"German", kLanguageGerman},   {"Spanish", kLanguageSpanish},
                     {"French", kLanguageFrench},   {"Italian", kLanguageItalian}, {"Dutch", kLanguageDutch},
                     {"Portuguese", kLanguagePortuguese}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        testsupport::TempDir dir;
        MainFrame* frame = Start(dir / "Custom", language.code);
        ASSERT_EQ(gApplicationLanguage, language.code) << "catalogue not found in " << gProgramFolder;
        const wxRect work = wxDisplay(0u).GetClientArea();
        SCOPED_TRACE(testing::Message() << "work area " << work.width << "x" << work.height);
        // The window fits the screen.
        const wxRect window = frame->GetScreenRect();
        EXPECT_TRUE(work.Contains(window)) << window.x << "," << window.y << " " << window.width << "x" << window.height;

        // An icon and then an overlay chosen by clicks: the position row shows, and the preview
        // draws their composition.
        wxUIActionSimulator sim;
        sim.MouseMove(ItemCentre(Icons(), 0));
        Settle(50);
        sim.MouseClick();
        ASSERT_TRUE(SettleUntil([] { return gSelectedIconFiles.size() == 1; }));
        auto* overlays = dynamic_cast<wxThumbnailCtrl*>(gOverlaysView);
        ASSERT_NE(overlays, nullptr);
        ASSERT_GT(overlays->GetCount(), 0);
        sim.MouseMove(ItemCentre(overlays, 0));
        Settle(50);
        sim.MouseClick();
        ASSERT_TRUE(SettleUntil([] { return gSelectedOverlayFiles.size() == 1; }));
        SettleUntil([&] { return gGenOverlayTopLeftToggle->IsShownOnScreen(); });
        EXPECT_TRUE(gGenOverlayTopLeftToggle->IsShownOnScreen());
        auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->IsShownOnScreen());
        preview->Refresh();
        preview->Update();
        SettleUntil([&] { return preview->LastLayout().large > 0; });
        const wxSize previewSize = preview->GetClientSize();
        EXPECT_EQ(int(preview->LastLayout().note), int(PreviewNote::kNone))
            << "preview " << previewSize.x << "x" << previewSize.y;
        EXPECT_GT(preview->LastLayout().large, 0);
        // Every control inside the panel, the overlay position and the two actions each on one line.
        for (wxWindow* control : std::initializer_list<wxWindow*>{gGenOverlayPositionLabel, gGenNoOverlayButton,
                                                                  gGenColorizeIconsCheck, gGenOverlayColourButton,
                                                                  gGenAddToCollectionButton, gGenCreateIconsButton})
            EXPECT_TRUE(gGenerationPanel->GetClientRect().Contains(control->GetRect())) << control->GetLabel();
        const auto sameLine = [](const wxWindow* a, const wxWindow* b) {
            return a->GetRect().y <= b->GetRect().GetBottom() && b->GetRect().y <= a->GetRect().GetBottom();
        };
        EXPECT_TRUE(sameLine(gGenOverlayPositionLabel, gGenNoOverlayButton)) << "overlay position on one line";
        EXPECT_TRUE(sameLine(gGenAddToCollectionButton, gGenCreateIconsButton)) << "both actions on one line";

        // At least two whole rows of icons.
        const wxSize iconsSize = Icons()->GetClientSize();
        EXPECT_GE(Icons()->GridLayout().VisibleRows(), 2)
            << "icons view " << iconsSize.x << "x" << iconsSize.y << ", cell " << Icons()->GetCellSize().y;
        Stop(frame);
        EndInterfaceLanguage();
    }
    gApplicationLanguage = kLanguageEnglish;
    gProgramFolder = savedFolder;
}

TEST(LaptopLayout, TheExportDialogFitsTheScreenWithEveryOptionWithinReach) {
    testsupport::TempDir dir;
    MainFrame* frame = Start(dir / "Custom");
    const wxRect work = wxDisplay(0u).GetClientArea();
    SCOPED_TRACE(testing::Message() << "work area " << work.width << "x" << work.height);
    {
        vmDlgExportTo dialog(frame, "Export", "~");
        dialog.Show();
        Settle(400);
        const wxRect box = dialog.GetScreenRect();
        EXPECT_TRUE(work.Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
        for (int id : {wxID_OK, wxID_CANCEL}) {
            wxWindow* button = dialog.FindWindow(id);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(work.Contains(button->GetScreenRect())) << "button " << id << " out of view";
        }
        wxWindow* last = dialog.Control(exportid::kDarkMode);
        ASSERT_NE(last, nullptr);
        auto* scrolled = dynamic_cast<wxScrolledWindow*>(last->GetParent());
        // It opens at its first lines, though the folder field that has the focus lies lower.
        if (scrolled) {
            EXPECT_EQ(scrolled->GetViewStart().y, 0) << "opened scrolled down";
        }
        // The last option is in view, or its part of the dialog scrolls to it.
        wxRect shown = box;
        if (scrolled) {
            scrolled->Scroll(0, scrolled->GetVirtualSize().y);
            Settle(100);
            shown = scrolled->GetScreenRect();
        }
        const wxRect option = last->GetScreenRect();
        EXPECT_TRUE(shown.Contains(option) && work.Contains(option))
            << "option at " << option.x << "," << option.y << " " << option.width << "x" << option.height;
        dialog.Hide();
    }
    Stop(frame);
}

TEST(Workflow, TheDividerMovesWhenGrabbedBesideItsLine) {
    testsupport::TempDir dir;
    MainFrame* frame = Start(dir / "Custom");
    wxUIActionSimulator sim;
    // Grab the divider right of the icon sets three pixels left of its line and drag it 40 pixels
    // to the right, then three pixels right of its line and drag it back.
    for (const int side : {-3, 3}) {
        SCOPED_TRACE(side < 0 ? "grabbed left of the line" : "grabbed right of the line");
        const wxRect before = frame->Manager().GetPane("icon_sets").rect;
        const int line = before.GetRight() + 1 + kSashSize / 2;
        const wxPoint from = frame->ClientToScreen(wxPoint(line + side, before.y + before.height * 3 / 4));
        const int shift = side < 0 ? 40 : -40;
        std::vector<std::function<void()>> steps = {[&] { sim.MouseMove(from); }, [&] { sim.MouseDown(); }};
        for (int k = 1; k <= 8; ++k) steps.push_back([&, k] { sim.MouseMove(from + wxSize(shift * k / 8, 0)); });
        steps.push_back([&] { sim.MouseUp(); });
        MouseScript script(steps);
        script.Start(60);
        EXPECT_TRUE(SettleUntil([&] { return script.Done(); }, 1000));
        script.Stop();
        // The layout takes the drag from events that may come well after the last one was sent.
        SettleUntil([&] { return std::abs(frame->Manager().GetPane("icon_sets").rect.width - before.width - shift) <= 2; },
                    1000);
        const wxRect after = frame->Manager().GetPane("icon_sets").rect;
        EXPECT_NEAR(after.width - before.width, shift, 2) << "before " << before.width << ", after " << after.width;
    }
    Stop(frame);
}

TEST(Workflow, APlainDragWithinACollectionMovesTheItem) {
    testsupport::TempDir dir;
    MainFrame* frame = Start(dir / "Custom");
    VmIconCollectionView* collection = frame->GetActiveCollectionView();
    ASSERT_NE(collection, nullptr);
    // Five icons into the collection: a double click each.
    wxUIActionSimulator sim;
    for (int i = 0; i < 5; ++i) {
        sim.MouseMove(ItemCentre(Icons(), i));
        Settle(30);
        sim.MouseDblClick();
        ASSERT_TRUE(SettleUntil([&] { return collection->GetCount() == i + 1; })) << i;
        Settle(300);  // no double click across icons
    }
    std::vector<wxString> before;
    for (int i = 0; i < 5; ++i) before.push_back(collection->GetModel().GetItem(size_t(i)).name);
    collection->SelectWithFlags(0, 0);
    Settle(100);

    // Press on the first item, move to the fourth and let go there, no key held.
    const wxPoint from = ItemCentre(collection, 0), to = ItemCentre(collection, 3);
    std::vector<std::function<void()>> steps = {[&] { sim.MouseMove(from); }, [&] { sim.MouseDown(); }};
    for (int k = 1; k <= 10; ++k)
        steps.push_back([&, k] { sim.MouseMove(from + wxSize((to.x - from.x) * k / 10, (to.y - from.y) * k / 10)); });
    for (int k = 0; k < 4; ++k) steps.push_back([&, k] { sim.MouseMove(to + wxSize(k % 2, 0)); });
    steps.push_back([&] { sim.MouseUp(); });
    MouseScript script(steps);
    script.Start(60);
    EXPECT_TRUE(SettleUntil([&] { return script.Done(); }, 1000));
    script.Stop();
    // The drop changes the collection: wait for that (a copy would change its count).
    SettleUntil([&] { return collection->IsModified() || collection->GetCount() != 5; }, 1000);

    ASSERT_EQ(collection->GetCount(), 5) << "the drag copied instead of moving";
    std::vector<wxString> after;
    for (int i = 0; i < 5; ++i) after.push_back(collection->GetModel().GetItem(size_t(i)).name);
    EXPECT_EQ(after, (std::vector<wxString>{before[1], before[2], before[3], before[0], before[4]}));
    EXPECT_TRUE(collection->IsModified());
    collection->SetModified(false);
    Stop(frame);
}

TEST(Workflow, ArrowKeysAndCaptionFollowIconsAddedOnDisk) {
    testsupport::TempDir dir;
    const fs::path custom = dir / "Custom";
    fs::create_directories(custom / "Quill Basics/Line/large");
    fs::create_directories(custom / "Quill Basics/Line/small");
    MainFrame* frame = Start(custom);
    const int count = Icons()->GetCount();
    const wxString caption = frame->Manager().GetPane("thumbnails_icons").caption;
    EXPECT_TRUE(caption.EndsWith(wxString::Format("(%d)", count))) << caption;

    // The user clicks the fifth icon and steps one to the right with the keyboard.
    wxUIActionSimulator sim;
    sim.MouseMove(ItemCentre(Icons(), 4));
    Settle(50);
    sim.MouseClick();
    ASSERT_TRUE(SettleUntil([] { return Icons()->GetSelections() == std::vector<int>{4}; }));
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(SettleUntil([] { return Icons()->GetSelections() == std::vector<int>{5}; }));
    const wxString focused = static_cast<wxImageThumbnailItem*>(Icons()->GetItem(5))->GetFilename();

    // An icon of the user's own appears on disk, sorted before the focused one.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
                            "<rect x=\"4\" y=\"4\" width=\"24\" height=\"24\"/></svg>";
    for (const char* size : {"small", "large"})
        ASSERT_TRUE(testsupport::WriteFile(custom / "Quill Basics/Line" / size / "aaa-mine.svg", svg));
    ASSERT_TRUE(SettleUntil([&] { return Icons()->GetCount() == count + 1; }, 300));
    SettleUntil([&] { return frame->Manager().GetPane("thumbnails_icons").caption.EndsWith(wxString::Format("(%d)", count + 1)); });
    EXPECT_TRUE(frame->Manager().GetPane("thumbnails_icons").caption.EndsWith(wxString::Format("(%d)", count + 1)))
        << frame->Manager().GetPane("thumbnails_icons").caption;
    ASSERT_EQ(Icons()->GetSelections(), std::vector<int>{6}) << "the selection stays on its icon";
    EXPECT_EQ(static_cast<wxImageThumbnailItem*>(Icons()->GetItem(6))->GetFilename(), focused);

    // The keyboard goes on from the same icon, not from the first.
    Icons()->SetFocus();
    Settle(50);
    sim.Char(WXK_RIGHT);
    EXPECT_TRUE(SettleUntil([] { return Icons()->GetSelections() == std::vector<int>{7}; }))
        << (Icons()->GetSelections().empty() ? -1 : Icons()->GetSelections()[0]);
    Stop(frame);
}

TEST(Workflow, OpeningAnOpenDocumentBringsItsPageToTheFront) {
    testsupport::TempDir dir;
    MainFrame* frame = Start(dir / "Custom");
    wxAuiNotebook* notebook = frame->DocumentsNotebook();
    ASSERT_NE(notebook, nullptr);
    const fs::path sample = testsupport::SourceDir() / "data/collections/Sample.vmicp";
    const fs::path copy = dir / "Mine.vmicp";
    fs::copy_file(sample, copy);
    const wxString path = wxString::FromUTF8(copy.string());

    wxTEST_DIALOG(ChooseMenu(frame, cmd::kOpenCollection), wxExpectModal<wxFileDialog>(path));
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(frame->GetActiveCollectionView()->GetFilePath(), path);
    ChooseMenu(frame, cmd::kNewCollection);
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetSelection(), 2);

    // The same file again, also named another way: its page comes to the front, no new page.
    const wxString other = wxString::FromUTF8((dir / "." / "Mine.vmicp").string());
    for (const wxString& again : {path, other}) {
        notebook->SetSelection(2);
        wxTEST_DIALOG(ChooseMenu(frame, cmd::kOpenCollection), wxExpectModal<wxFileDialog>(again));
        EXPECT_EQ(notebook->GetPageCount(), 3u) << again;
        EXPECT_EQ(notebook->GetSelection(), 1) << again;
        EXPECT_EQ(frame->GetActiveCollectionView()->GetFilePath(), path);
    }
    Stop(frame);
}
