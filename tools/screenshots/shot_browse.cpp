// The main window browsing the sample family: a search with results and one without.
#include "Screenshots.h"

#include "BrowseShots.h"

#include "App.h"
#include "MainFrame.h"
#include "utilities/Globals.h"

#include <cstdlib>
#include <string>

namespace {

// The main window over the sample family, with a search of `text` run in its family.
MainFrame* SearchWindow(const wxString& text) {
    shots::UseShotsHome();
    ConfigureProgram(gInterfaceColorMode);
    shots::UseSampleStockIcons("Quill Basics/Line");
    MainFrame* frame = CreateMainWindow();
    frame->SetSize(0, 0, 1100, 760);
    frame->ShowSearchResults(text);
    return frame;
}

}  // namespace

QUILLORA_SCREENSHOT_SETTLE(browse_search, wxSize(1100, 760), 1500) { return SearchWindow("arrow"); }

QUILLORA_SCREENSHOT_SETTLE(browse_search_empty, wxSize(1100, 760), 1000) { return SearchWindow("zzz"); }
