#pragma once
// Renders SVG text with librsvg (the reference renderer for comparisons) into straight RGBA.
#include <cstdint>
#include <string>
#include <vector>

/// RGBA pixels (R, G, B, A; not premultiplied) of the document fitted into size x size; empty when
/// librsvg can't read the text.
std::vector<uint8_t> RenderWithRsvg(const std::string& svg, int size);
