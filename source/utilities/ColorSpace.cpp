/*
 * Converts colours in two layers: real-valued RGB, HSL and HSB in 0..1, and the picker's
 * whole-number forms, which scale those ranges to degrees, percent or 0..255 and round through
 * RoundToInt. HsvToRgb delegates to HsbToRgb, while RgbToHsv, RgbToCmyk and CmykToRgb compute
 * directly. HTML text is checked and stripped by HtmlDigits, expanded and upper-cased by
 * NormaliseHtmlColour, then parsed by ParseHtmlColour. No state is kept between calls.
 */
#include "utilities/ColorSpace.h"

#include <algorithm>
#include <cmath>

#include "utilities/TextUtils.h"

// The early returns leave h unwritten for black and greys, and s for black. For pure red, v = 1, m
// = 0, l = 0.5 and s = 1; since g is the minimum, h = (5 + b2) / 6 = (5 + 1) / 6 = 1.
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
    // v is the largest component and m the smallest; e = (v - m) x f interpolates the rising or
    // falling middle value within a sector.
    const double v = (l <= 0.5) ? l * (1.0 + s) : l + s - l * s;
    if (v <= 0.0) {
        r = g = b = 0.0;
        return;
    }
    const double m = 2.0 * l - v;
    // The sector index truncates. The double remainder maps a negative index into 0..5 and sends a
    // hue of 1 to sector 0 with f = 0, which is red.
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

void HsbToRgb(double h, double s, double v, double& r, double& g, double& b) {
    if (s == 0.0) {
        r = g = b = v;
        return;
    }
    // For h = 0.5, f is exactly 3, so sector 3 with fr = 0 gives r = (1 - s) x v and g = b = v,
    // which is cyan.
    const double f = h * 6.0;
    const int i = static_cast<int>(std::floor(f));
    const double fr = f - i;
    const double p = (1.0 - s) * v;
    const double q = (1.0 - fr * s) * v;
    const double t = (1.0 - (1.0 - fr) * s) * v;
    switch (i % 6) {  // the sign of i: a negative hue falls into the last case
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
}

namespace {

int RoundToInt(double value) { return static_cast<int>(std::round(value)); }

}  // namespace

RgbValues HsvToRgb(int hue, int saturation, int brightness) {
    double r = 0, g = 0, b = 0;
    // Inputs are scaled to 0..1 and results back to 0..255; 180, 100, 100 gives 0, 255, 255.
    HsbToRgb(hue / 360.0, saturation / 100.0, brightness / 100.0, r, g, b);
    return {RoundToInt(r * 255.0), RoundToInt(g * 255.0), RoundToInt(b * 255.0)};
}

HsbValues RgbToHsv(int red, int green, int blue) {
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    double h = 0.0;
    if (d > 0.0) {
        // With red as the maximum, fmod keeps the sign, so negative results are wrapped by adding
        // 360 below. For 255, 0, 1 the hue is about -0.24, which wraps to 359.76 and rounds to
        // 360.
        if (max == r)
            h = std::fmod((g - b) / d, 6.0);
        else if (max == g)
            h = (b - r) / d + 2.0;
        else
            h = (r - g) / d + 4.0;
        h *= 60.0;
        if (h < 0.0) h += 360.0;
    }
    // Black has a maximum of 0, so its saturation is set to 0 instead of dividing.
    const double s = max != 0.0 ? d / max : 0.0;
    return {RoundToInt(h), RoundToInt(s * 100.0), RoundToInt(max * 100.0)};
}

CmykValues RgbToCmyk(int red, int green, int blue) {
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double k = 1.0 - std::max({r, g, b});
    double c = 0.0, m = 0.0, y = 0.0;
    // Pure black leaves c, m and y at 0, which avoids dividing by zero. For 255, 128, 0, k is 0
    // and the result is 0, 50, 100, 0.
    if (k < 1.0) {
        c = ((1.0 - r) - k) / (1.0 - k);
        m = ((1.0 - g) - k) / (1.0 - k);
        y = ((1.0 - b) - k) / (1.0 - k);
    }
    return {RoundToInt(c * 100.0), RoundToInt(m * 100.0), RoundToInt(y * 100.0), RoundToInt(k * 100.0)};
}

RgbValues CmykToRgb(int cyan, int magenta, int yellow, int black) {
    const double k = black / 100.0;
    const auto channel = [k](int component) {
        // For cyan 50 and black 20, x = 0.5 x 0.8 + 0.2 = 0.6, which gives red 102.
        const double x = std::min(1.0, (component / 100.0) * (1.0 - k) + k);
        return RoundToInt((1.0 - x) * 255.0);
    };
    return {channel(cyan), channel(magenta), channel(yellow)};
}

wxString FormatHtmlColour(int red, int green, int blue) {
    // Masking keeps each part to two digits: 256 is written as 00.
    return wxString::Format("%02x%02x%02x", red & 255, green & 255, blue & 255);
}

namespace {

/// The digits of a valid HTML text (trimmed, one "#" removed); empty when it is not valid.
wxString HtmlDigits(const wxString& text) {
    wxString digits = text;
    digits.Trim(true).Trim(false);
    // Only one leading # is removed, so text starting with ## fails the digit check.
    if (digits.StartsWith("#")) digits.erase(0, 1);
    if (digits.length() != 3 && digits.length() != 6) return {};
    for (wxUniChar c : digits) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return {};
    }
    return digits;
}

}  // namespace

bool IsValidHtmlColour(const wxString& text) { return !HtmlDigits(text).empty(); }

wxString NormaliseHtmlColour(const wxString& text) {
    wxString digits = HtmlDigits(text);
    // Mid(1) drops the leading # that was added for the call; an invalid text stays empty through
    // Upper.
    if (digits.length() == 3) digits = ExpandShortHexColour("#" + digits).Mid(1);
    return digits.Upper();
}

wxColour ParseHtmlColour(const wxString& text) {
    if (!IsValidHtmlColour(text)) return wxColour();
    unsigned long n = 0;
    // The text is already validated, so the result of ToULong goes unchecked; 1E90FF gives 30,
    // 144, 255.
    NormaliseHtmlColour(text).ToULong(&n, 16);
    return wxColour((n >> 16) & 255, (n >> 8) & 255, n & 255, 255);
}
