// The main window browsing the sample family: a search with results and one without, and the
// family's introduction page.
#include "Screenshots.h"

#include "BrowseShots.h"

#include "App.h"
#include "MainFrame.h"
#include "utilities/Globals.h"

#include <wx/webview.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The main window with the sample family's node selected: the family's introduction page shows in
// the icons pane. The page carries a script that would replace its text: the picture must show the
// page as the file has it.
QUILLORA_SCREENSHOT_SETTLE(browse_family_intro, wxSize(1100, 760), 800) {
    shots::UseShotsHome();
    ConfigureProgram(gInterfaceColorMode);
    shots::UseSampleStockIcons("Quill Basics");
    const std::filesystem::path intro =
        std::filesystem::path(std::getenv("HOME")) / "Sample Stock Icons/Quill Basics/Overlays/intro";
    std::filesystem::create_directories(intro);
    const auto page = [](const char* background, const char* text, const char* accent) {
        return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quill Basics</title></head>"
                           "<body style=\"font-family:sans-serif;margin:32px;background:") +
               background + ";color:" + text + "\"><h1 id=\"heading\">Quill Basics</h1>" +
               "<p>Line icons for documents, folders, mail and settings, with overlays in four corners.</p>" +
               "<p><a style=\"color:" + accent + "\" href=\"https://example.org/quill-basics\">More about the family</a></p>" +
               "<script>document.getElementById('heading').textContent = 'SCRIPT RAN';</script></body></html>";
    };
    std::ofstream(intro / "main.html") << page("#ffffff", "#222222", "#2563eb");
    std::ofstream(intro / "main-dark.html") << page("#222222", "#f0f0f0", "#60a5fa");
    MainFrame* frame = CreateMainWindow();
    frame->SetSize(0, 0, 1100, 760);
    shots::SetReadyCheck([] {
        return gIconPanelWebView && gIconPanelWebView->IsShownOnScreen() &&
               gIconPanelWebView->GetCurrentURL().Contains("/intro/main") && !gIconPanelWebView->IsBusy();
    });
    return frame;
}
