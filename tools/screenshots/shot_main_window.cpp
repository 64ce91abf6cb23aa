// The main window as the program opens it, started the way the application object starts it, in
// a private home folder so that no real settings are read or written.
#include "Screenshots.h"

#include "BrowseShots.h"

#include "App.h"
#include "MainFrame.h"
#include "utilities/Globals.h"

#include <wx/filename.h>

QUILLORA_SCREENSHOT_SETTLE(main_window, wxSize(1300, 950), 1500) {
    shots::UseShotsHome("main-window-home");  // a home of its own, apart from the other shots
    ConfigureProgram(gInterfaceColorMode);
    shots::UseSampleStockIcons("Quill Basics/Line");
    return CreateMainWindow();  // shown at the entry's size, or at the screen's where that is smaller
}
