// The collection view's context menu for one selected item with a small image, opened over a
// panel with its "Save Large Image as" sub-menu open (the bitmap sizes show in it).
#include "Screenshots.h"

#include <gtk/gtk.h>

#include <wx/menu.h>
#include <wx/panel.h>

#include <memory>

#include "CollectionCommands.h"
#include "controls/ThemeColours.h"

namespace {

/// Opens the menu over the panel without a nested loop, so the picture can be taken while it is
/// shown, with one sub-menu open; it closes and goes with the panel.
class OpenContextMenu {
public:
    explicit OpenContextMenu(wxWindow* panel) : m_menu(new wxMenu) {
        AppendContextMenuEntries(m_menu.get(), CollectionContextMenuEntries(true, true, 48));
        m_menu->SetupBitmaps(panel);  // what the toolkit's own pop-up does first
        gtk_menu_popup_at_widget(GTK_MENU(m_menu->m_menu), static_cast<GtkWidget*>(panel->GetHandle()),
                                 GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
        const int id = m_menu->FindItem(wxGetTranslation("Save Large Image as"));
        if (wxMenuItem* save = id == wxNOT_FOUND ? nullptr : m_menu->FindItem(id))
            gtk_menu_shell_select_item(GTK_MENU_SHELL(m_menu->m_menu), save->GetMenuItem());
    }
    ~OpenContextMenu() { gtk_menu_popdown(GTK_MENU(m_menu->m_menu)); }

private:
    std::unique_ptr<wxMenu> m_menu;
};

}  // namespace

QUILLORA_SCREENSHOT_SETTLE(collection_context_menu, wxSize(820, 900), 900) {
    auto* panel = new wxPanel(host);
    panel->SetBackgroundColour(gColourFrame);
    panel->CallAfter([panel] {
        auto menu = std::make_shared<OpenContextMenu>(panel);
        panel->Bind(wxEVT_DESTROY, [menu](wxWindowDestroyEvent& e) mutable {
            menu.reset();
            e.Skip();
        });
    });
    return panel;
}
