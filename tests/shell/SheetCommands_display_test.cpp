// The main window's find command with its dialog and the copy commands of the generated icon and
// the collection item, on the sample family.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "Settle.h"
#include "TestSupport.h"
#include "controls/ThumbnailCtrl.h"
#include "dialogs/FindDialog.h"
#include "library/BrowsingViews.h"
#include "library/IconSetLists.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/fileconf.h>

namespace {

namespace fs = std::filesystem;

wxThumbnailCtrl* IconsGrid() { return static_cast<wxThumbnailCtrl*>(gIconsView); }

/// A menu command as the context menus raise it (these ids are in no menu of the menu bar).
void RunCommand(wxWindow* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(event);
}

wxSize ClipboardBitmapSize() {
    wxClipboardLocker lock;
    wxBitmapDataObject data;
    if (!lock || !wxTheClipboard->IsSupported(data.GetFormat()) || !wxTheClipboard->GetData(data)) return wxSize();
    return data.GetBitmap().GetSize();
}

TEST(SheetCommands, FindAndCopyFromTheMainWindow) {
    const fs::path stock = testsupport::SampleStockRoot();
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists(stock / "Quill Basics"), "the build has no sample family");
    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    ConfigureProgram(1);
    gConfig->Write("Folders/StockIconsRootPathname", wxString(stock.string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString((stock / "Quill Basics/Line").string()));
    MainFrame* frame = CreateMainWindow();
    frame->Show();
    ASSERT_TRUE(SettleUntil([] { return IconsGrid() && IconsGrid()->GetCount() > 0; }, 150));

    // Find: the dialog's text, trimmed and lower-cased, is searched and remembered.
    wxTheApp->CallAfter([] {
        vmFindDialog* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<vmFindDialog*>(window)) dialog = found;
        ASSERT_NE(dialog, nullptr);
        dialog->GetComboBox()->SetValue("  Arrow ");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(ok);
    });
    frame->ProcessCommand(cmd::kFind);
    EXPECT_TRUE(gSearchMode);
    EXPECT_EQ(gConfig->Read("Options/FindHistory", ""), "arrow");
    ASSERT_TRUE(SettleUntil([] { return IconsGrid()->GetCount() == 4; })) << IconsGrid()->GetCount();

    // Nothing selected in the collection: its forty-command half does nothing.
    {
        wxClipboardLocker lock;
        wxTheClipboard->Clear();
    }
    for (int id = 6076; id <= 6085; ++id) RunCommand(frame, id);
    EXPECT_EQ(ClipboardBitmapSize(), wxSize());

    // The generated icon: the selected icon as a 2:1 bitmap of its 32-pixel size.
    IconsGrid()->SelectWithFlags(0, 0);
    ASSERT_TRUE(SettleUntil([] { return !gSelectedIconFiles.empty(); }));
    RunCommand(frame, 6059);
    EXPECT_EQ(ClipboardBitmapSize(), wxSize(64, 64));
    RunCommand(frame, 6065);  // small 10:1
    EXPECT_EQ(ClipboardBitmapSize(), wxSize(160, 160));

    // The single selected collection item, composed with its own settings.
    VmIconCollectionView* view = frame->GetActiveCollectionView();
    ASSERT_NE(view, nullptr);
    view->AddIcon("home", "home.vmvi", "", "Quill Basics", "Line", false, IconCompositionSettings(), -1);
    view->Select(0);
    RunCommand(frame, 6080);  // large 10:1
    EXPECT_EQ(ClipboardBitmapSize(), wxSize(320, 320));
    view->SetModified(false);

    frame->Close();
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
}

}  // namespace
