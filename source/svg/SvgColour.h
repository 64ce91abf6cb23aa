#pragma once
// The SVG colour-value reader shared by every part of the program that reads colours from SVG
// documents: "#rgb", "#rrggbb", "rgb(r, g, b)", "rgb(r%, g%, b%)" and the SVG 1.1 colour keywords.

#include <cstdint>

/// Grey, the result of any colour text that can't be read.
inline constexpr uint32_t kSvgColourUnreadable = 0x808080;

/// Reads an SVG colour value: 24-bit RGB with red in the lowest byte (alpha byte 0). Leading spaces
/// are skipped; keywords are matched exactly (case matters); unreadable text gives grey.
uint32_t ParseSvgColour(const char* text);

/// Looks an SVG 1.1 colour keyword up (exact match); false when it is not one.
bool LookupSvgColourKeyword(const char* name, uint32_t* rgb);
