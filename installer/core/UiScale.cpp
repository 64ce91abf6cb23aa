/*
 * Fixes the screen scale globals from the pixels per inch. The check-box size is chosen from four
 * scale bands. Font heights scale by gDpiY, so they depend on SetInstallUiScale having run.
 */
#include "core/UiScale.h"

#include <cmath>
#include <cstdlib>

int gDpiY = 96;
double gUiScale = 1.0;
int gCheckBoxSize = 13;
int gCheckBoxBitmapId = 147;

void SetInstallUiScale(int dpiY)
{
    // A non-positive value falls back to 96.
    gDpiY = dpiY > 0 ? dpiY : 96;
    gUiScale = gDpiY / 96.0;
    // For example, 120 dpi gives a scale of 1.25, which falls in the second band and gives a
    // 16-pixel box.
    if (gUiScale < 1.25) {
        gCheckBoxSize = 13;
        gCheckBoxBitmapId = 147;
    } else if (gUiScale < 1.5) {
        gCheckBoxSize = 16;
        gCheckBoxBitmapId = 148;
    } else if (gUiScale < 2.0) {
        gCheckBoxSize = 20;
        gCheckBoxBitmapId = 149;
    } else {
        gCheckBoxSize = 26;
        gCheckBoxBitmapId = 150;
    }
}

int LogicalDpi(int devicePpi, double deviceScale)
{
    if (devicePpi <= 0)
        return 96;
    // The negated test also catches NaN.
    if (!(deviceScale > 0.0))
        deviceScale = 1.0;
    return static_cast<int>(std::lround(devicePpi / deviceScale));
}

int InstallFontHeight(int n)
{
    // MulDiv rounds half away from zero.
    const long long product = -static_cast<long long>(n) * gDpiY;
    const long long half = 48;
    // For example, n=9 at 120 dpi gives a product of -1080, and (-1080-48)/96 truncates to -11,
    // which is -11.25 rounded.
    return static_cast<int>(product >= 0 ? (product + half) / 96 : (product - half) / 96);
}
