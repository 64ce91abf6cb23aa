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
    if (!std::getenv("QUILLORA_SHOTS_HOME")) {
        char pattern[] = "/tmp/quillora-shots-browse.XXXXXX";
        if (const char* home = mkdtemp(pattern)) {
            const std::string base = home;
            setenv("QUILLORA_SHOTS_HOME", home, 1);
            setenv("HOME", home, 1);
            setenv("XDG_CONFIG_HOME", (base + "/.config").c_str(), 1);
            setenv("XDG_DATA_HOME", (base + "/.local/share").c_str(), 1);
            setenv("XDG_CACHE_HOME", (base + "/.cache").c_str(), 1);
            setenv("XDG_DOCUMENTS_DIR", (base + "/Documents").c_str(), 1);
        }
    }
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
