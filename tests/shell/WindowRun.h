#pragma once
// Starting and ending the program's windows in the display tests, and choosing their menu
// commands as the user does.

#include "App.h"
#include "MainFrame.h"
#include "platform/Folders.h"

#include "Settle.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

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

/// Chooses a menu command as a click on its menu item does: the item must be in the menu bar
/// and enabled (after the menus' update event), then its command goes to the window.
inline void ChooseMenu(MainFrame* frame, int id) {
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(item->IsEnabled()) << item->GetItemLabelText();
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(item->GetMenu());
    frame->GetEventHandler()->ProcessEvent(event);
}
