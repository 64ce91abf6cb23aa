// Fuzz target: SVG text through the vector image parser, the rasteriser and the image helpers.
// fuzz-libs: quillora_svg
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "svg/SvgImage.h"
#include "svg/SvgImageHelpers.h"
#include "svg/SvgImageParser.h"
#include "svg/SvgRasterizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // The parser takes a NUL-terminated string and the fuzzer's bytes have no terminator, so they
    // are copied with one appended; a zero byte inside the input ends the text early.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    SvgImage* image = ParseSvgImage(text.data(), "px", 96.0f);
    if (!image) return 0;

    constexpr int kSide = 48;
    // Four bytes per pixel, with rows kSide * 4 bytes apart; both passes below draw into this one
    // buffer.
    std::vector<uint8_t> buffer(kSide * kSide * 4);
    SvgRasterizer* rasterizer = CreateSvgRasterizer();
    // Fits the width to the buffer, so a width of 24 gives 2; a zero, negative, infinite or NaN
    // width falls back to 1.
    float fit = image->width > 0.0f && std::isfinite(image->width) ? kSide / image->width : 1.0f;
    RasterizeSvgImageBuffer(rasterizer, image, 0.0f, 0.0f, fit, buffer.data(), kSide, kSide, kSide * 4);
    // A second pass uses a fractional, partly negative offset at unit scale.
    RasterizeSvgImageBuffer(rasterizer, image, -3.5f, 7.25f, 1.0f, buffer.data(), kSide, kSide, kSide * 4);
    DeleteSvgRasterizer(rasterizer);

    // Scaling, moving and markers act on a copy, and the copy and the parsed image are each
    // deleted.
    SvgImage* copy = CopySvgImage(image);
    ScaleSvgImage(copy, kSide, kSide);
    TranslateSvgImage(copy, 2.0f, 3.0f);
    AddPointMarkers(copy, wxColour(255, 0, 255), SvgPaintColour, true, true);
    wxImage raster = RasterizeSvgImage(copy, kSide, kSide);
    DeleteSvgImage(copy);
    DeleteSvgImage(image);
    return 0;
}
