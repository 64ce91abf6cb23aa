// The main window over icons of one's own: three small icons as a family of one's own (with a
// copy of the sample overlays), as a set of one's own inside the sample family and beside the
// sample set, a family of one's own without overlays, and a search in the family of one's own.
#include "Screenshots.h"

#include "BrowseShots.h"

#include "App.h"
#include "MainFrame.h"
#include "controls/ThumbnailCtrl.h"
#include "library/BrowsingViews.h"
#include "library/VmIconCollectionView.h"
#include "sheets/IconCollectionPropertySheet.h"
#include "utilities/Globals.h"

#include <wx/fileconf.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void WriteIcons(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">";
    std::ofstream(folder / "abacus.svg") << open
                                         << "<path d=\"M4 4h16v16H4z\" fill=\"none\" stroke=\"#1F2937\" "
                                            "stroke-width=\"2\"/><path d=\"M4 10h16M4 15h16\" stroke=\"#1F2937\"/></svg>";
    std::ofstream(folder / "bell.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                          "<path d=\"M6 17V11a6 6 0 0 1 12 0v6l2 2H4z\" fill=\"#1F2937\"/>"
                                          "<circle cx=\"12\" cy=\"21\" r=\"2\" fill=\"#1F2937\"/></svg>";
    std::ofstream(folder / "cube.svg") << open << "<rect x=\"5\" y=\"5\" width=\"14\" height=\"14\" fill=\"#2563EB\"/></svg>";
}

// Four squares of different canvases: 32 and 64 units, and 320 units with and without a width
// and height; every one is drawn inside its cell.
void WriteCanvasSquares(const fs::path& folder) {
    fs::create_directories(folder);
    const auto square = [&](const char* name, const std::string& size, int canvas) {
        const std::string c = std::to_string(canvas), q = std::to_string(canvas / 4), h = std::to_string(canvas / 2);
        std::ofstream(folder / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << size << " viewBox=\"0 0 " << c
                                     << " " << c << "\"><rect x=\"" << q << "\" y=\"" << q << "\" width=\"" << h
                                     << "\" height=\"" << h << "\" fill=\"#2563EB\"/></svg>";
    };
    square("a32.svg", "width=\"32\" height=\"32\"", 32);
    square("b320.svg", "width=\"320\" height=\"320\"", 320);
    square("c320.svg", "", 320);
    square("d64.svg", "width=\"64\" height=\"64\"", 64);
}

/// The icons of one's own in their three places, and a family of one's own without overlays,
/// below a custom root of the shots' home; `set` is selected.
MainFrame* OwnIconsWindow(const std::string& set, int icon, const wxString& search = wxString(), bool darkIcons = false,
                          bool screenLayout = false, bool addToCollection = false) {
    shots::UseShotsHome();
    ConfigureProgram(gInterfaceColorMode);
    gIconPanelDarkMode = darkIcons;
    shots::UseSampleStockIcons("Quill Basics/Line");
    const fs::path base = std::getenv("HOME");  // the shots' home
    const fs::path custom = base / "Own Icons";
    if (!fs::exists(custom)) {
        WriteIcons(custom / "Bootstrap/Icons");
        std::error_code ec;
        fs::copy(base / "Sample Stock Icons/Quill Basics/Overlays", custom / "Bootstrap/Overlays",
                 fs::copy_options::recursive, ec);
        WriteIcons(custom / "Feather/Outline");
        WriteIcons(custom / "Quill Basics/Tabler/large");
        WriteIcons(custom / "Quill Basics/Line/large");
        WriteIcons(custom / "Quill Basics/Line/small");
    }
    if (!fs::exists(custom / "Canvas")) WriteCanvasSquares(custom / "Canvas/Squares/large");
    gConfig->Write("Folders/CustomIconsRootPathname", wxString::FromUTF8(custom.string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString::FromUTF8((base / "Sample Stock Icons" / set).string()));
    MainFrame* frame = CreateMainWindow();
    if (!screenLayout) frame->SetSize(0, 0, 1100, 760);
    if (!search.empty()) frame->ShowSearchResults(search);
    // Once the views list their items: the icon and the first overlay selected, as for a preview.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [frame, timer, icon, addToCollection](wxTimerEvent&) {
        for (wxWindow* window : {gIconsView, gOverlaysView}) {
            auto* view = dynamic_cast<wxThumbnailCtrl*>(window);
            const int index = window == gIconsView ? icon : 0;
            if (view && index < view->GetCount()) view->Select(index, true);
            if (view) view->Refresh();
        }
        UpdateSelectedIcons();
        UpdateSelectedOverlays();
        UpdateSelectionCounts();
        frame->RefreshGenerationPanel();
        if (addToCollection) {
            // The icon with its overlay goes into a new collection, as Add To Collection puts it.
            wxCommandEvent add(wxEVT_MENU, cmd::kAddGeneratedIconsToCollection);
            frame->GetEventHandler()->ProcessEvent(add);
        }
        delete timer;
    });
    timer->StartOnce(900);
    return frame;
}

}  // namespace

QUILLORA_SCREENSHOT_SETTLE(own_family_preview, wxSize(1100, 760), 2000) { return OwnIconsWindow("Bootstrap/Icons", 1); }

// The family of one's own with an overlay chosen, in the built-in layout of the screen the shots
// run on (run them on 1920x1080, 1280x720 and 1024x700 screens): the preview's heading in view.
QUILLORA_SCREENSHOT_SETTLE(own_family_preview_screen_layout, wxDefaultSize, 2500) {
    return OwnIconsWindow("Bootstrap/Icons", 1, wxString(), false, true);
}

QUILLORA_SCREENSHOT_SETTLE(own_set_canvas_sizes, wxSize(1100, 760), 2000) { return OwnIconsWindow("Canvas/Squares", 0); }

QUILLORA_SCREENSHOT_SETTLE(own_family_without_overlays, wxSize(1100, 760), 2000) {
    return OwnIconsWindow("Feather/Outline", 2);
}

// The same with "Dark Mode Icons" on: the family gives no dark-mode colours, and the bar says so.
QUILLORA_SCREENSHOT_SETTLE(own_family_dark_mode_note, wxSize(1100, 760), 2000) {
    return OwnIconsWindow("Feather/Outline", 2, wxString(), true);
}

QUILLORA_SCREENSHOT_SETTLE(own_set_in_sample_family, wxSize(1100, 760), 2000) {
    return OwnIconsWindow("Quill Basics/Tabler", 0);
}

QUILLORA_SCREENSHOT_SETTLE(own_icons_beside_sample_set, wxSize(1100, 760), 2000) {
    return OwnIconsWindow("Quill Basics/Line", 0);
}

QUILLORA_SCREENSHOT_SETTLE(own_family_search, wxSize(1100, 760), 2000) {
    return OwnIconsWindow("Bootstrap/Icons", 0, "bell");
}

// An icon of a family of one's own with one of the family's own overlays, added to a collection:
// the collection's thumbnail shows the overlay as the preview does.
QUILLORA_SCREENSHOT_SETTLE(own_family_collection, wxSize(1100, 760), 3000) {
    return OwnIconsWindow("Bootstrap/Icons", 1, wxString(), false, false, true);
}

// The Collection Icon Properties sheet of that item: its preview carries the overlay too.
QUILLORA_SCREENSHOT(own_family_collection_sheet, wxDefaultSize) {
    OwnIconsWindow("Bootstrap/Icons", 1)->Destroy();  // makes the icons of one's own and their roots
    gCustomIconsRoot = gConfig->Read("Folders/CustomIconsRootPathname");
    gStockIconsRoot = gConfig->Read("Folders/StockIconsRootPathname");
    auto* view = new VmIconCollectionView(host);
    IconCompositionSettings settings;
    settings.overlayPosition = 2;
    view->AddIcon("bell-star", "bell.svg", "star.vmvi", "Bootstrap", "Icons", false, settings, -1);
    view->Select(0);
    return new IconCollectionPropertySheet(host, view);
}
