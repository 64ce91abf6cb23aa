/*
 * Builds the colour pop-up menu from gColorPalettes, one sub-menu per palette with ids from
 * PaletteMenuId, and places it below a colour button.
 */
#include "library/ColourMenu.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/window.h>

#include "utilities/Menus.h"

std::unique_ptr<wxMenu> BuildColourMenu(int lastId) {
    auto menu = std::make_unique<wxMenu>();
    // Static, so the warning about left-out palettes is logged once per run however often the menu
    // is built.
    static bool warned = false;
    for (size_t i = 0; i < gColorPalettes.size(); ++i) {
        const ColorPalette& palette = gColorPalettes[i];
        // When the first entry of a palette cannot be numbered, that palette and every later one
        // are left out; i is the number already offered.
        if (PaletteMenuId(i, 0, lastId) < 0) {
            if (!warned)
                wxLogWarning(_("Only the first %d color palettes can be offered; the others are left out."), int(i));
            warned = true;
            break;
        }
        auto* sub = new wxMenu;
        for (size_t j = 0; j < palette.size(); ++j) {
            if (palette.IsBreak(j)) {
                sub->AppendSeparator();
                continue;
            }
            const int id = PaletteMenuId(i, j, lastId);
            // Palette 9, entry 99 would be "Choose Color..."; an unreadable colour is not offered.
            if (id < 0 || !palette.colours[j].IsOk()) continue;
            AppendColourMenuItem(sub, id, palette.names[j], palette.colours[j]);
        }
        menu->AppendSubMenu(sub, palette.name);
        // Sets the first palette, normally the default one, apart from the rest.
        if (i == 0) menu->AppendSeparator();
    }
    if (menu->GetMenuItemCount() > 0) menu->AppendSeparator();  // none above a menu without palettes
    AppendMenuItem(menu.get(), kChooseColourMenuId, _("Choose Color..."));
    return menu;
}

wxPoint ColourMenuPosition(const wxWindow* button) {
    const wxPoint at = button->GetPosition();
    // The one-pixel overlap lets the menu meet the button's bottom edge.
    return wxPoint(at.x, at.y + button->GetSize().y - 1);
}
