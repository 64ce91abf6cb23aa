#pragma once
// The program's alpha-aware resampler.

#include <cstdint>

#include <wx/image.h>

/// A copy of the image resized to width x height. A width or height of 0 returns the image
/// unchanged; an image without alpha goes through the toolkit's high-quality rescale. Images
/// with alpha are shrunk by an area-weighted box filter (both sides shrinking) or stretched
/// bilinearly; colours of nearly transparent pixels are taken from their opaque neighbours so
/// that edges do not darken. Enlarging by a factor k >= 2 works at a size k - 1 pixels larger
/// and crops, keeping the left columns and the bottom rows.
wxImage ResampleImage(const wxImage& image, int width, int height);

/// ResampleImage's shrink of a w x h image given by its alpha plane alone, for an image whose every
/// pixel of alpha 8 or more has the one colour given (a shrink takes no other pixel's colour):
/// exactly what ResampleImage makes of such an image, without reading or needing its colour plane.
/// Null when width x height is not smaller both ways.
wxImage ShrinkOneColourImage(const unsigned char* alpha, int w, int h, const uint8_t colour[3], int width, int height);
