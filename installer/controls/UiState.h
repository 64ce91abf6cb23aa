#pragma once
// Screen scale, fonts and banner texts shared by every page and dialog of the installer. The
// application sets them once (InitInstallerUi) before it builds a window; the banner texts are
// reloaded whenever the wizard is rebuilt in another language (LoadBannerTexts).

#include <string>

class wxFont;

/// Screen pixels per inch / 96.
extern double gUiScale;
/// Box size (pixels) and strip number of the owner-drawn check boxes, chosen by gUiScale.
extern int gCheckBoxSize;
extern int gCheckBoxBitmapId;
/// First and second line of the page banner (strings 5006 and 8004).
extern std::string gProductDisplayName;
extern std::string gEditionLine;

/// Fonts of the pages: legal note, every control, section labels, page titles, welcome title and
/// banner product name, banner second line.
extern wxFont gFontNote;
extern wxFont gFontNormal;
extern wxFont gFontBold;
extern wxFont gFontTitle;
extern wxFont gFontHeading;
extern wxFont gFontSubheading;

/// `n` pixels at the screen scale: n when gUiScale is at most 1, else n × gUiScale truncated.
int ScaleForDpi(int n);

/// Box size and strip number for a screen scale: below 1.25 13 px (147), below 1.5 16 (148),
/// below 2.0 20 (149), else 26 (150).
struct CheckBoxStrip {
    int boxSize;
    int bitmapId;
};
CheckBoxStrip CheckBoxStripForScale(double scale);

/// Sets gUiScale from `pixelsPerInch`, the check-box strip and the banner texts.
void SetUiScale(int pixelsPerInch);
/// Reloads gProductDisplayName and gEditionLine in the current language.
void LoadBannerTexts();
/// Sets the scale from the screen (pixels per inch of the display), creates the fonts and loads the
/// banner texts. Needs the toolkit running.
void InitInstallerUi();
/// Creates the fonts for `pixelsPerInch` (a height of n points at 96 ppi becomes n × ppi / 96
/// pixels); "Open Sans" is used for the heading fonts when the system has it.
void CreateInstallerFonts(int pixelsPerInch);
