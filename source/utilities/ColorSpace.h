#pragma once
// Conversions between RGB and HSL colour coordinates, all components real numbers in 0..1.

/// Converts an RGB colour to hue, saturation and lightness. The lightness is always written;
/// for black (lightness 0) nothing else is written, for greys only the saturation (0). The
/// hue of pure red is 1. Callers set h and s to 0 before the call.
void RgbToHsl(double r, double g, double b, double& h, double& s, double& l);

/// Converts hue, saturation and lightness back to RGB; a hue of 1 is the same as 0.
void HslToRgb(double h, double s, double l, double& r, double& g, double& b);
