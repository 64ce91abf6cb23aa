/*
 * Derives the program's scale from the screen and turns it into pixel sizes, snapping the tree
 * images to common sizes.
 */
#include "utilities/Dpi.h"

int gIconSize16 = 16;
int gIconSize24 = 24;
int gScaledIconSize16 = 16;

int ScaleByDpi(int value) {
    if (gDpiScale <= 1.0) return value;
    return int(value * gDpiScale);
}

void UpdateDpiIconSizes() {
    gIconSize16 = 16;
    gIconSize24 = 24;
    if (gDpiScale <= 1.0) {
        gScaledIconSize16 = 16;
        return;
    }
    const int v = int(16 * gDpiScale);
    // Snaps to 16, 20 or 24 below 32: scale 1.25 gives v 20, so 20.
    gScaledIconSize16 = v < 20 ? 16 : v < 24 ? 20 : v < 32 ? 24 : v;
}

double DecideDpiScale(int ppi, double toolkitScale) {
    if (ppi <= 0) return 1.0;
    if (toolkitScale < 1.0) toolkitScale = 1.0;
    return ppi / 96.0 / toolkitScale;
}
