/*
 * Lets the user pick a colour from a modal dialog or from a popup menu of palettes, and shows the
 * colour on a button as a swatch. ChooseColour uses the program's picker or the toolkit dialog,
 * depending on a global flag. The button's click loads the palettes and pops up the menu.
 * ApplyMenuChoice then turns the chosen id into a colour, stores it, redraws the swatch and sends
 * a colour picker event.
 */
#include "dialogs/ColourChoice.h"

#include <wx/colordlg.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "dialogs/ColourPickerDialog.h"
#include "utilities/Bitmaps.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"
#include "utilities/Menus.h"

bool ChooseColour(wxColour& colour, const wxString& title, wxWindow* parent) {
    const wxString caption = title.empty() ? _("Choose color") : title;
    // A null parent falls back to gMainWindow, so the dialog still has a window to centre on.
    if (!parent) parent = gMainWindow;
    if (gUseVelmoraColorPicker) {
        VmColorPickerDialog dialog(parent, colour, caption);
        dialog.CentreOnParent(wxBOTH);
        if (dialog.ShowModal() != wxID_OK) return false;
        colour = dialog.GetCurrentColour();
        return true;
    }
    wxColourData data;
    // An invalid colour leaves the dialog's own starting colour. SetChooseFull asks for the
    // extended form of the dialog.
    if (colour.IsOk()) data.SetColour(colour);
    data.SetChooseFull(true);
    wxColourDialog dialog(parent, &data);
    dialog.SetTitle(caption);
    dialog.CentreOnParent(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return false;
    colour = dialog.GetColourData().GetColour();
    return true;
}

vmColourChoiceButton::vmColourChoiceButton(wxWindow* parent, wxWindowID id, const wxColour& colour,
                                           const ColourChoiceOptions& options, const wxPoint& pos,
                                           const wxSize& size, long style, const wxString& name)
    : m_colour(colour), m_options(options) {
    const wxSize swatch(ScaleByDpi(options.swatchSize.x), ScaleByDpi(options.swatchSize.y));
    // Created with a white placeholder bitmap, which UpdateSwatch replaces right away.
    Create(parent, id, MakeColourBitmap(*wxWHITE, swatch.x, swatch.y), pos, size, style, wxDefaultValidator, name);
    const wxColour grey = gInterfaceColorMode == 2 ? wxColour(90, 90, 90) : wxColour(200, 200, 200);
    SetBitmapDisabled(MakeColourBitmap(grey, swatch.x, swatch.y));
    UpdateSwatch();
    Bind(wxEVT_BUTTON, &vmColourChoiceButton::OnClick, this);
}

void vmColourChoiceButton::SetColour(const wxColour& colour) {
    m_colour = colour;
    UpdateSwatch();
}

void vmColourChoiceButton::UpdateSwatch() {
    const wxSize swatch(ScaleByDpi(m_options.swatchSize.x), ScaleByDpi(m_options.swatchSize.y));
    // An invalid colour shows as white.
    SetBitmapLabel(MakeColourBitmap(m_colour.IsOk() ? m_colour : *wxWHITE, swatch.x, swatch.y));
    Refresh();
}

void vmColourChoiceButton::SendChange() {
    wxColourPickerEvent event(this, GetId(), m_colour);
    ProcessWindowEvent(event);
}

bool vmColourChoiceButton::ApplyMenuChoice(int id) {
    if (id == kChooseColourMenuId) {
        wxColour colour = m_colour;
        if (!ChooseColour(colour, m_options.title, nullptr)) return false;
        AddRecentColor(colour);
        SetColour(colour);
        SendChange();
        return true;
    }
    // Ids above lastPaletteId are rejected before the palette lookup. A false return means nothing
    // changed and no event was sent.
    if (id > m_options.lastPaletteId) return false;
    wxColour colour;
    if (!PaletteColourFromMenuId(id, &colour)) return false;
    // Colours from the dialog always join the recent list; palette picks join it only when
    // paletteChoiceIsRecent is set.
    if (m_options.paletteChoiceIsRecent) AddRecentColor(colour);
    SetColour(colour);
    SendChange();
    return true;
}

void vmColourChoiceButton::OnClick(wxCommandEvent&) {
    LoadColorPalettes();
    // With no palettes the menu is skipped and the dialog opens directly.
    if (gColorPalettes.empty()) {
        ApplyMenuChoice(kChooseColourMenuId);
        return;
    }
    std::unique_ptr<wxMenu> menu = BuildColourMenu(m_options.lastPaletteId);
    wxWindow* owner = GetParent() ? GetParent() : this;
    // With a parent, the menu opens on the parent at ColourMenuPosition; without one, it opens on
    // the button at its bottom edge.
    const wxPoint at = GetParent() ? ColourMenuPosition(this) : wxPoint(0, GetSize().y - 1);
    const int id = owner->GetPopupMenuSelectionFromUser(*menu, at);
    // Dismissing the menu yields wxID_NONE and changes nothing.
    if (id != wxID_NONE) ApplyMenuChoice(id);
}
