#pragma once
// PNG files made directly from the colour and alpha planes of the toolkit's image with zlib:
// 8 bits a channel, no interlacing, one IDAT chunk per gigabyte of compressed data.

#include <cstdint>
#include <vector>

#include <wx/image.h>

/// How the pixels are laid out in the file. Both decode to the same colour and alpha values.
enum class PngLayout {
    /// RGBA (RGB for an image without alpha), rows filtered adaptively: what every reader of
    /// icon containers expects.
    Truecolour,
    /// Like Truecolour, except that an image whose every pixel is grey (R = G = B) is stored as
    /// grey plus alpha (grey alone without alpha), half the data for flat monochrome icons, with
    /// unfiltered rows, which suit their flat runs best.
    Smallest,
};

/// True when `EncodePngPlanes` writes the image exactly as the toolkit's PNG handler would read
/// it back: a valid image without a mask colour and without options that ask for a palette, a
/// bit depth or a resolution.
bool CanEncodePngPlanes(const wxImage& image);

/// The complete PNG file of the image; empty when `CanEncodePngPlanes` is false or memory runs
/// out. Compression is zlib's default level with its default window.
std::vector<uint8_t> EncodePngPlanes(const wxImage& image, PngLayout layout);
