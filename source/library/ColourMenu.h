#pragma once
// The colour pop-up menu that every colour button opens: the loaded palettes, then "Choose
// Color...". The buttons of panels and dialogs (dialogs/ColourChoice.h) and the colour buttons of
// the property sheets build it here and decode its ids with PaletteColourFromMenuId.

#include <wx/gdicmn.h>
#include <wx/menu.h>

#include <memory>

#include "library/ColourPalettes.h"

class wxWindow;

/// The colour pop-up menu: one sub-menu per palette of gColorPalettes (swatch items numbered by
/// PaletteMenuId, breaks as separators), a separator after the first palette's sub-menu, then a
/// separator and "Choose Color..." (kChooseColourMenuId). Palettes whose ids would pass lastId are
/// left out, with a warning logged once per run.
std::unique_ptr<wxMenu> BuildColourMenu(int lastId = kPaletteMenuLastId);

/// Where the pop-up menu of a colour button opens, in the coordinates of the button's parent: its
/// left edge, one pixel above its bottom edge.
wxPoint ColourMenuPosition(const wxWindow* button);
