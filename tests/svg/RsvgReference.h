#pragma once
// Renders SVG text with librsvg (the reference renderer for comparisons) into straight RGBA.
#include <cstdint>
#include <string>
#include <vector>

/// RGBA pixels (R, G, B, A; not premultiplied) of the document fitted into size x size; empty when
/// librsvg can't read the text.
std::vector<uint8_t> RenderWithRsvg(const std::string& svg, int size);

/// Only the reference rendering itself (handle from the text, render onto a cairo surface), for
/// timing; false when librsvg can't draw the text.
bool RenderWithRsvgOnly(const std::string& svg, int size);
