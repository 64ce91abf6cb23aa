#pragma once
// The six fonts of the installer's windows, made once when the application starts.

#include <wx/font.h>

extern wxFont gFontNote;       ///< the welcome page's legal notice
extern wxFont gFontNormal;     ///< every child control of every page and dialog
extern wxFont gFontBold;       ///< section labels
extern wxFont gFontTitle;      ///< page titles (control 1013)
extern wxFont gFontHeading;    ///< welcome title, banner product name
extern wxFont gFontSubheading; ///< banner second line

/// Sets the screen scale from the display and makes the fonts. "Open Sans" is used for the
/// heading fonts when it is installed, otherwise the interface face as for the others.
void CreateInstallFonts();
