// The main window with two icons and three overlays of the sample family selected: the
// generation pane shows the composed icon (large and small image), with the grid and the anchor
// and control points, and without them.
#include "Screenshots.h"

#include "BrowseShots.h"

#include "App.h"
#include "MainFrame.h"
#include "controls/ThumbnailCtrl.h"
#include "library/BrowsingViews.h"
#include "utilities/Globals.h"

#include <wx/timer.h>

#include <cstdlib>
#include <string>

namespace {

/// Selects the first `count` items of a browsing view once it lists them.
void SelectFirst(wxWindow* window, int count) {
    auto* view = dynamic_cast<wxThumbnailCtrl*>(window);
    if (!view) return;
    for (int i = 0; i < count && i < view->GetCount(); ++i) view->Select(i, true);
    view->Refresh();
}

// The timer fills the views first; the first icons and overlays are selected once the views list
// their items, and the generation panel follows.
void SelectOnceListed(MainFrame* frame, int icons, int overlays) {
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [frame, timer, icons, overlays](wxTimerEvent&) {
        SelectFirst(gIconsView, icons);
        SelectFirst(gOverlaysView, overlays);
        UpdateSelectedIcons();
        UpdateSelectedOverlays();
        UpdateSelectionCounts();
        frame->RefreshGenerationPanel();
        delete timer;
    });
    timer->StartOnce(700);
}

MainFrame* GenerationWindow(bool grid, bool points) {
    shots::UseShotsHome();
    ConfigureProgram(gInterfaceColorMode);
    shots::UseSampleStockIcons("Quill Basics/Line");
    MainFrame* frame = CreateMainWindow();
    frame->SetSize(0, 0, 1100, 760);
    gShowGenerationPanelGrid = grid;
    gShowGenerationPanelAnchorPoints = points;
    gShowGenerationPanelControlPoints = points;
    SelectOnceListed(frame, 2, 3);
    return frame;
}

}  // namespace

QUILLORA_SCREENSHOT_SETTLE(generation_grid_points, wxSize(1100, 760), 2000) { return GenerationWindow(true, true); }

QUILLORA_SCREENSHOT_SETTLE(generation_plain, wxSize(1100, 760), 2000) { return GenerationWindow(false, false); }

// The main window in its built-in layout for the screen the shots run on (run them on a
// 1280x720 screen to see a laptop's), one icon and one overlay selected; in the dark theme with
// "Dark Mode Icons" on, so that the overlay thumbnails can be compared with the preview.
QUILLORA_SCREENSHOT_SETTLE(main_window_default_layout, wxDefaultSize, 2500) {
    shots::UseShotsHome();
    ConfigureProgram(gInterfaceColorMode);
    shots::UseSampleStockIcons("Quill Basics/Line");
    gIconPanelDarkMode = gInterfaceColorMode == 2;
    MainFrame* frame = CreateMainWindow();
    SelectOnceListed(frame, 1, 1);
    return frame;
}
