// The main window as the program opens it, started the way the application object starts it, in
// a private home folder so that no real settings are read or written.
#include "Screenshots.h"

#include "BrowseShots.h"

#include "App.h"
#include "MainFrame.h"
#include "utilities/Globals.h"

#include <wx/filename.h>

#include <cstdlib>
#include <string>

namespace {

/// Points HOME and the XDG folders at a fresh folder below /tmp (once per run).
void UsePrivateHome() {
    static bool done = false;
    if (done) return;
    done = true;
    char pattern[] = "/tmp/quillora-shots.XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home) return;
    const std::string base = home;
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (base + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/.cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (base + "/Documents").c_str(), 1);
}

}  // namespace

QUILLORA_SCREENSHOT_SETTLE(main_window, wxSize(1300, 950), 1500) {
    UsePrivateHome();
    ConfigureProgram(gInterfaceColorMode);
    shots::UseSampleStockIcons("Quill Basics/Line");
    MainFrame* frame = CreateMainWindow();
    frame->SetSize(0, 0, 1300, 950);
    return frame;
}
