#pragma once
// Starting and ending the program's windows in the display tests of the generation runs and the
// start-up work.

#include "App.h"
#include "MainFrame.h"
#include "platform/Folders.h"

#include "Settle.h"

#include <cstdlib>
#include <filesystem>

/// Builds and shows the main window as the application object does (light theme, no web view).
inline MainFrame* StartMainWindow() {
    setenv("QUILLORA_NO_WEBVIEW", "1", 1);
    ConfigureProgram(1);
    MainFrame* frame = CreateMainWindow();
    frame->Show();
    return frame;
}

/// Closes the window, ends the program's run and removes the configuration, so the next test of
/// the same program starts as a first start again.
inline void StopMainWindow(MainFrame* frame) {
    frame->Close(true);
    for (int i = 0; i < 200 && gMainFrame; ++i) Settle(10);
    ShutDownProgram();
    std::filesystem::remove(platform::UserConfigFile().ToStdString());
}
