#pragma once
// The installer's light and dark theme: chosen once, before the first page is built, from the
// desktop's preference; it does not follow later changes.

#include "controls/ThemeChoice.h"

#include <wx/colour.h>

class wxWindow;

/// 1 light, 2 dark.
extern int gThemeMode;
extern wxColour gBackgroundColour;
extern wxColour gTextColour;
extern wxColour gTitleColour;
/// Edit fields and formatted texts.
extern wxColour gEditColour;

/// The colour of an Rgb.
inline wxColour ToColour(Rgb c) { return wxColour(c.r, c.g, c.b); }
/// The palette of gThemeMode.
const ThemePalette& CurrentPalette();

/// What GTK and the toolkit say about the desktop's theme (needs the toolkit running).
DesktopThemeHints ReadDesktopThemeHints();
/// True when the desktop's applications use a light theme (AppsUseLightTheme on the hints).
bool IsAppsLightTheme();
/// Chooses the theme from the desktop (IsAppsLightTheme) and sets the colours; in the dark theme
/// InitDarkMode runs first.
void SetupTheme();
/// Sets the theme `mode` (1 light, else dark) and its colours; the dark theme runs InitDarkMode.
void SetThemeMode(int mode);

/// Dark look of the stock widgets. On GTK this asks the toolkit's settings for the dark variant of
/// the theme, so buttons, scroll bars and entries follow; true when the setting took.
bool InitDarkMode();

/// Draws the GTK progress bar of `gauge` thicker and in the theme's title colour over its frame
/// colour: the stock bar is a hairline that nearly vanishes on the dark page.
void StyleProgressBar(wxWindow* gauge);

/// The colours of a page or dialog and its controls: background on the window, buttons and check
/// boxes; text colour on labels and controls; title colour on the title 1013; edit colours on text
/// fields and formatted texts; links keep their link colour. `pageId` 122 shows its control 1026
/// in red.
void ApplyPageColours(wxWindow* window, int pageId = 0);
