#pragma once
// The SVG colour-value reader shared by every part of the program that reads colours from SVG
// documents: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", rgb()/rgba() and hsl()/hsla() in their comma and
// space forms (numbers, decimals, percentages, "/ alpha"), the SVG 1.1 colour keywords in any case and
// "transparent".

#include <cstdint>

/// Grey, the result of any colour text that can't be read.
inline constexpr uint32_t kSvgColourUnreadable = 0x808080;

/// Reads an SVG colour value into 24-bit RGB (red in the lowest byte) and an alpha in [0, 1].
/// Surrounding white space is skipped; anything else after the value makes it unreadable. False
/// for unreadable text ("currentColor" included: the caller knows the inherited colour), with
/// grey and alpha 1 stored.
bool ReadSvgColour(const char* text, uint32_t* rgb, float* alpha);

/// Reads an SVG colour value: 24-bit RGB with red in the lowest byte (alpha byte 0, the colour's
/// own alpha dropped); unreadable text gives grey.
uint32_t ParseSvgColour(const char* text);

/// True when text is the keyword "currentColor" (any case, surrounding spaces allowed).
bool IsSvgCurrentColour(const char* text);

/// Looks an SVG 1.1 colour keyword up (any case); false when it is not one.
bool LookupSvgColourKeyword(const char* name, uint32_t* rgb);
