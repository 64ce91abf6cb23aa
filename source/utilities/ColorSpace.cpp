#include "utilities/ColorSpace.h"

#include <algorithm>

void RgbToHsl(double r, double g, double b, double& h, double& s, double& l) {
    const double v = std::max(std::max(r, g), b);
    const double m = std::min(std::min(r, g), b);
    l = (m + v) / 2.0;
    if (l <= 0.0) return;
    const double d = v - m;
    s = d;
    if (d <= 0.0) return;
    s = (l <= 0.5) ? d / (v + m) : d / (2.0 - v - m);
    const double r2 = (v - r) / d;
    const double g2 = (v - g) / d;
    const double b2 = (v - b) / d;
    double h6;
    if (r == v)
        h6 = (g == m) ? 5.0 + b2 : 1.0 - g2;
    else if (g == v)
        h6 = (b == m) ? 1.0 + r2 : 3.0 - b2;
    else
        h6 = (r == m) ? 3.0 + g2 : 5.0 - r2;
    h = h6 / 6.0;
}

void HslToRgb(double h, double s, double l, double& r, double& g, double& b) {
    const double v = (l <= 0.5) ? l * (1.0 + s) : l + s - l * s;
    if (v <= 0.0) {
        r = g = b = 0.0;
        return;
    }
    const double m = 2.0 * l - v;
    const int whole = static_cast<int>(h * 6.0);
    const double f = h * 6.0 - whole;
    const double e = v * ((v - m) / v) * f;
    const double mid1 = m + e;
    const double mid2 = v - e;
    switch (((whole % 6) + 6) % 6) {
        case 0: r = v; g = mid1; b = m; break;
        case 1: r = mid2; g = v; b = m; break;
        case 2: r = m; g = v; b = mid1; break;
        case 3: r = m; g = mid2; b = v; break;
        case 4: r = mid1; g = m; b = v; break;
        default: r = v; g = m; b = mid2; break;
    }
}
