#pragma once
// Parses SVG text into an SvgImage: a fixed subset of SVG 1.1 (svg, g, defs, path, rect, circle,
// ellipse, line, polyline, polygon, linear and radial gradients); everything else is skipped.

#include "svg/SvgImage.h"

/// Parses NUL-terminated, writable text (the parser writes NUL bytes into it). units names the unit
/// of the result ("px", "pt", "pc", "mm", "cm", "in", "%", "em", "ex"; anything else = user units).
/// Null only when the parser or the image can't be allocated; any text yields an image, possibly
/// empty and of size 0.
SvgImage* ParseSvgImage(char* text, const char* units, float dpi);

/// Reads a whole file and parses it; null when the file can't be read.
SvgImage* ParseSvgImageFile(const char* path, const char* units, float dpi);
