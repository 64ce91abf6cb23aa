#pragma once
// Conversions between colour coordinates: RGB and HSL as real numbers in 0..1 (colour
// transformations of icons), and the whole-number HSB, RGB, CMYK and HTML forms of the colour picker.

#include <wx/colour.h>
#include <wx/string.h>

/// Converts an RGB colour to hue, saturation and lightness. The lightness is always written;
/// for black (lightness 0) nothing else is written, for greys only the saturation (0). The
/// hue of pure red is 1. Callers set h and s to 0 before the call.
void RgbToHsl(double r, double g, double b, double& h, double& s, double& l);

/// Converts hue, saturation and lightness back to RGB; a hue of 1 is the same as 0.
void HslToRgb(double h, double s, double l, double& r, double& g, double& b);

/// Hue, saturation and brightness (HSB, the hexcone model), all in 0..1, to RGB in 0..1. The hue
/// sector is taken with a truncating remainder, so a hue of 1 is the same as 0.
void HsbToRgb(double h, double s, double v, double& r, double& g, double& b);

/// Whole-number forms of the colour picker: hue in degrees 0..359 (360 may come out of RgbToHsv
/// and means red), saturation, brightness and the CMYK components in percent 0..100, red, green and
/// blue 0..255. Every result is rounded half away from zero.
struct RgbValues {
    int red = 0, green = 0, blue = 0;
    bool operator==(const RgbValues&) const = default;
};
struct HsbValues {
    int hue = 0, saturation = 0, brightness = 0;
    bool operator==(const HsbValues&) const = default;
};
struct CmykValues {
    int cyan = 0, magenta = 0, yellow = 0, black = 0;
    bool operator==(const CmykValues&) const = default;
};

RgbValues HsvToRgb(int hue, int saturation, int brightness);
HsbValues RgbToHsv(int red, int green, int blue);
CmykValues RgbToCmyk(int red, int green, int blue);
/// The colour that the ink percentages leave; a component plus black beyond 100 % gives 0.
RgbValues CmykToRgb(int cyan, int magenta, int yellow, int black);

/// Six lower-case hexadecimal digits without "#" ("1e90ff"); the picker shows them upper-cased.
wxString FormatHtmlColour(int red, int green, int blue);
/// True for 3 or 6 hexadecimal digits after trimming white space and one optional leading "#".
bool IsValidHtmlColour(const wxString& text);
/// The opaque colour of a valid, already trimmed HTML text (3 digits are doubled: "1aF" is
/// "11aaFF"); an invalid colour for any other text.
wxColour ParseHtmlColour(const wxString& text);
/// The valid HTML text trimmed, without "#", short forms doubled and upper-cased ("#1aF" gives
/// "11AAFF"); empty for an invalid text.
wxString NormaliseHtmlColour(const wxString& text);
