/*
 * Appends plain menu items to a menu, optionally setting a bitmap bundle before the append, and
 * builds colour items on top of that by drawing the colour as a 30 x 14 swatch bundle; each
 * function returns the item the menu appended.
 */
#include "utilities/Menus.h"

#include "platform/Appearance.h"
#include "utilities/Bitmaps.h"

wxMenuItem* AppendMenuItem(wxMenu* menu, int id, const wxString& label) {
    return menu->Append(new wxMenuItem(menu, id, label, wxString(), wxITEM_NORMAL));
}

wxMenuItem* AppendMenuItemWithBitmap(wxMenu* menu, int id, const wxString& label, const wxBitmapBundle& bitmap) {
    auto* item = new wxMenuItem(menu, id, label, wxString(), wxITEM_NORMAL);
    item->SetBitmap(bitmap);
    return menu->Append(item);
}

wxMenuItem* AppendColourMenuItem(wxMenu* menu, int id, const wxString& label, const wxColour& colour) {
    wxMenuItem* item =
        AppendMenuItemWithBitmap(menu, id, label, MakeBitmapBundle(MakeColourBitmap(colour, 30, 14), 30, 14));
    platform::AlwaysShowMenuItemImage(item);  // the swatch is the item's content
    return item;
}
