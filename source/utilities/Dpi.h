#pragma once
// Screen scale factor and the icon sizes derived from it.

#include "utilities/Globals.h"  // gDpiScale

/// Sizes in device-independent pixels of the small and toolbar art (always 16 and 24).
extern int gIconSize16;
extern int gIconSize24;
/// Pixel size of the images of the icon-set tree at the current scale.
extern int gScaledIconSize16;

/// The value itself at scale 1 or below, otherwise truncate(value x `gDpiScale`).
int ScaleByDpi(int value);
/// Sets the icon sizes from `gDpiScale`; called right after the scale is set.
void UpdateDpiIconSizes();

/// The program's scale from the screen's pixels per inch and the scale the toolkit already applies
/// to every window (GTK's own scale factor): ppi / 96 / toolkitScale, so nothing is scaled twice.
double DecideDpiScale(int ppi, double toolkitScale);
