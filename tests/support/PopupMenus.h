#pragma once
// Pop-up menus in display tests: right clicks through the X server, and the menu that opens as the
// user sees it. The driver waits for the program's next pop-up menu, lets the test read its items
// (labels, pictures and the enabled states the update-UI rules gave them) while it is open, and
// then chooses an item as a click does (GTK activates the item and closes the menu) or closes the
// menu without a choice.
//
//   PopupMenuDriver menu([](wxMenu& m) {
//       EXPECT_TRUE(m.FindItem(6019)->IsEnabled());
//       return 6019;  // or wxID_NONE to close it
//   });
//   RightClick(view, point);
//   ASSERT_TRUE(SettleUntil([&] { return menu.Done(); }));

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <functional>

#include "Settle.h"

class PopupMenuDriver : public wxEventFilter {
public:
    /// `act` runs once the next pop-up menu is open and returns the id of the item to choose, or
    /// wxID_NONE to close the menu. Choosing a disabled item fails the test (a user cannot).
    explicit PopupMenuDriver(std::function<int(wxMenu&)> act) : m_act(std::move(act)) {
        wxEvtHandler::AddFilter(this);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Act(); });
    }
    ~PopupMenuDriver() override {
        m_timer.Stop();
        wxEvtHandler::RemoveFilter(this);
    }
    PopupMenuDriver(const PopupMenuDriver&) = delete;
    PopupMenuDriver& operator=(const PopupMenuDriver&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN && !m_menu) {
            auto& open = static_cast<wxMenuEvent&>(event);
            if (open.IsPopup() && open.GetMenu()) {
                m_menu = open.GetMenu();
                m_timer.StartOnce(150);  // let the menu map and settle first
            }
        }
        return Event_Skip;
    }

    bool Opened() const { return m_menu != nullptr; }
    /// The menu was read and closed (with or without a choice).
    bool Done() const { return m_done; }

private:
    void Act() {
        wxMenu* menu = m_menu;
        const int id = m_act(*menu);
        if (id != wxID_NONE) {
            wxMenu* owner = nullptr;
            wxMenuItem* item = menu->FindItem(id, &owner);
            if (!item) {
                ADD_FAILURE() << "the menu has no item " << id;
            } else if (!item->IsEnabled()) {
                ADD_FAILURE() << "item " << id << " (" << item->GetItemLabelText().utf8_string() << ") is disabled";
            } else {
                // What a click on the item does: GTK's activation, then the menu closes.
                gtk_widget_activate(item->GetMenuItem());
            }
        }
        gtk_menu_popdown(GTK_MENU(menu->m_menu));
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu->m_menu));
        m_done = true;
    }

    std::function<int(wxMenu&)> m_act;
    wxTimer m_timer;
    wxMenu* m_menu = nullptr;
    bool m_done = false;
};

/// A right click of the mouse at a point of a window (client coordinates), through the X server.
inline void RightClick(wxWindow* window, const wxPoint& point) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    Settle(100);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
}

/// The items of a menu and its sub-menus, as (id, enabled) in order; separators left out.
inline bool ItemEnabled(wxMenu& menu, int id) {
    wxMenuItem* item = menu.FindItem(id);
    return item && item->IsEnabled();
}
