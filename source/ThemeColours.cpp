/*
 * Defines the interface colours and the three colorize colours with weak linkage, as RGB triples.
 */
#include "ThemeColours.h"

// With this GCC/Clang attribute, the linker prefers any strong definition of the same name over
// these.
#define QUILLORA_STAND_IN __attribute__((weak))

QUILLORA_STAND_IN wxColour gColourBackground(235, 235, 236);
QUILLORA_STAND_IN wxColour gColourFrame(244, 244, 245);
QUILLORA_STAND_IN wxColour gColourHighlight(244, 244, 245);
QUILLORA_STAND_IN wxColour gColourAccent(36, 130, 198);
QUILLORA_STAND_IN wxColour gColourText(90, 90, 90);
QUILLORA_STAND_IN wxColour gColourBorder(220, 225, 230);

QUILLORA_STAND_IN wxColour gColourColorizeIcons(60, 60, 60);
QUILLORA_STAND_IN wxColour gColourColorizeOverlays(60, 60, 60);
QUILLORA_STAND_IN wxColour gColourColorizeBackground(255, 255, 255);
