#pragma once
// The installer's screen scale, fixed once at start: the screen's pixels per inch, the factor of
// every pixel constant of its drawing, the size of the owner-drawn check boxes and font heights.

/// Pixels per inch of the screen (96 until SetInstallUiScale has run).
extern int gDpiY;
/// gDpiY / 96.
extern double gUiScale;
/// Box size in pixels and bitmap resource of the owner-drawn check boxes.
extern int gCheckBoxSize;
extern int gCheckBoxBitmapId;

/// Sets gDpiY, gUiScale and the check-box size from the screen's pixels per inch.
void SetInstallUiScale(int dpiY);
/// The pixels per inch in the toolkit's logical pixels: `devicePpi` (what the screen reports) divided
/// by the display's scale factor (GDK_SCALE; 1 when unknown), rounded.
int LogicalDpi(int devicePpi, double deviceScale);
/// The height of a font of nominal size `n` at gDpiY: -n x gDpiY / 96, rounded as MulDiv does
/// (negative: a character height, not a cell height).
int InstallFontHeight(int n);
