#pragma once
// Anti-aliased scan converter for SvgImage records: fills and strokes (joins, caps, dashes) with
// colour, linear and radial gradient paints into a 32-bit RGBA buffer of straight colours.

#include <cstdint>

#include "svg/SvgImage.h"

/// A reusable rasteriser; its buffers grow and are kept between calls. One call at a time.
struct SvgRasterizer;

/// Null when it can't be allocated.
SvgRasterizer* CreateSvgRasterizer();
/// Releases the rasteriser; null is accepted.
void DeleteSvgRasterizer(SvgRasterizer* rasterizer);

/// Paints image into buffer (height rows of stride bytes; pixels R, G, B, A): an image point (x, y)
/// lands on pixel position (x * scale + tx, y * scale + ty). The first width x 4 bytes of every row
/// receive the image over transparent black, un-premultiplied; the rest of each row is untouched.
/// An image whose every paint is one solid colour (the same red, green and blue at any opacity) has
/// its coverage painted alone and its pixels written from it: that very colour wherever a pixel or
/// a direct neighbour is not transparent, black elsewhere. Small pictures (64 pixels a side or
/// less) are sampled on 15 sub-scanlines a pixel row, larger ones on 5.
void RasterizeSvgImageBuffer(SvgRasterizer* rasterizer, const SvgImage* image, float tx, float ty, float scale,
                             uint8_t* buffer, int width, int height, int stride);

/// The same painting straight into the two planes of an image: width x height pixels of R, G, B
/// into rgb and their alpha into alpha (rows without padding). The rows are painted and finished a
/// band at a time in a small work buffer the rasteriser keeps, so each plane is written once; an
/// image whose every paint is one solid colour has its coverage painted straight into alpha and
/// its colours written from it, as RasterizeSvgImageBuffer does.
/// False, with the planes untouched, for a null rasteriser or plane, an impossible size or no memory.
bool RasterizeSvgImagePlanes(SvgRasterizer* rasterizer, const SvgImage* image, float tx, float ty, float scale,
                             uint8_t* rgb, uint8_t* alpha, int width, int height);

/// RasterizeSvgImagePlanes for a caller that needs no more than the coverage of an image of one
/// colour: when every paint is one solid colour, only alpha is written (rgb is left as it was),
/// that colour's red, green and blue go into colour and oneColour is set; any other image has both
/// planes painted as RasterizeSvgImagePlanes paints them, and oneColour cleared.
bool RasterizeSvgImageCoverage(SvgRasterizer* rasterizer, const SvgImage* image, float tx, float ty, float scale,
                               uint8_t* rgb, uint8_t* alpha, int width, int height, uint8_t colour[3],
                               bool& oneColour);
