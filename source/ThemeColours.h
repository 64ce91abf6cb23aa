#pragma once
// The program-wide interface colours and the three colorize colours of the option table, until
// the UI kit (source/controls) provides them; each is defined weak, so the kit's definitions
// take over as soon as they exist.

#include <wx/colour.h>

extern wxColour gColourBackground;
extern wxColour gColourFrame;
extern wxColour gColourHighlight;
extern wxColour gColourAccent;
extern wxColour gColourText;
extern wxColour gColourBorder;

extern wxColour gColourColorizeIcons;
extern wxColour gColourColorizeOverlays;
extern wxColour gColourColorizeBackground;
