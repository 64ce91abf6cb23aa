/*
 * Supplies the menu bar's colours for either theme and keeps one set of brushes, made from them
 * once, until the program ends. On this platform the message handler turns every message down.
 */
#include "controls/DarkMenuBar.h"

#include "utilities/Globals.h"

#include <wx/brush.h>

#include <memory>

namespace {

struct MenuBarBrushes {
    wxBrush bar, item, hot, selected;
};

// A null pointer means the brushes have not been made yet.
std::unique_ptr<MenuBarBrushes>& Brushes() {
    static std::unique_ptr<MenuBarBrushes> brushes;
    return brushes;
}

}  // namespace

MenuBarColours GetMenuBarColours(bool darkTheme) {
    if (darkTheme)
        return {wxColour(15, 15, 15),    wxColour(15, 15, 15),    wxColour(60, 60, 60),
                wxColour(50, 50, 50),    wxColour(200, 200, 200), wxColour(130, 130, 130)};
    return {wxColour(250, 250, 250), wxColour(250, 250, 250), wxColour(200, 200, 200),
            wxColour(210, 210, 210), wxColour(30, 30, 30),    wxColour(120, 120, 120)};
}

void CreateMenuBarBrushes() {
    auto& brushes = Brushes();
    // The first call fixes the theme. Later calls return here whatever gInterfaceColorMode then
    // holds.
    if (brushes) return;
    const MenuBarColours c = GetMenuBarColours(gInterfaceColorMode == 2);
    // Only the four background colours get brushes; the two text colours are left as colours.
    brushes.reset(new MenuBarBrushes{wxBrush(c.bar), wxBrush(c.item), wxBrush(c.hot), wxBrush(c.selected)});
}

bool HandleDarkMenuBarMessage(void*, unsigned, uintptr_t, intptr_t, intptr_t*) {
    // The menu-bar drawing messages exist only on Windows; GTK paints its own menu bar.
    return false;
}
