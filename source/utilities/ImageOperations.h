#pragma once
// Pixel operations on RGB-plus-alpha images (colour not premultiplied): compositing, masking,
// tonal adjustments for hot and disabled variants, flattening onto a matte colour, moving,
// pasting, trimming to a square. All channel arithmetic is integer arithmetic unless noted.

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

/// Composites source over destination, top-left corners aligned. False (nothing changed) when
/// the source is wider or taller. An image without an alpha plane counts as fully opaque; the
/// destination is given an opaque alpha plane first when it has none.
bool BlendImageOver(wxImage& destination, const wxImage& source);

/// Multiplies the image's alpha by the mask's alpha; pixels the mask hides completely become
/// white and transparent. False when the sizes differ. A mask without alpha is fully opaque.
bool ApplyAlphaMask(wxImage& image, const wxImage& mask);

/// Maps each colour channel from low..high to 0..255 (rounded, clamped). Alpha is untouched.
bool StretchLevels(wxImage& image, int low, int high);

/// S-shaped contrast curve on the colour channels; a negative percent lowers contrast.
bool AdjustContrast(wxImage& image, int percent);

/// Luma greyscale of the colour channels: (299 R + 587 G + 114 B) / 1000.
bool MakeGreyscale(wxImage& image);

/// Moves the colour channels the given percentage towards white.
bool LightenImage(wxImage& image, int percent);

/// Replaces each pixel's HSL lightness L by 1 - L.
bool InvertLightness(wxImage& image);

/// Scales the alpha plane by (100 + percent) / 100; logs and returns false without alpha.
bool ChangeImageTransparency(wxImage& image, int percent);

/// Blends every pixel onto the matte colour by its alpha and drops the alpha plane. True also
/// for an image without alpha (unchanged); false when memory runs out.
bool FlattenAlpha(wxImage& image, const wxColour& matte);

/// Pixels with alpha above the threshold are blended onto the matte colour, all others become
/// the transparency colour; the alpha plane is dropped.
bool FlattenAlphaWithThreshold(wxImage& image, const wxColour& transparency, const wxColour& matte,
                               int threshold);

/// Moves the content by (dx, dy) on a transparent black canvas of the same size.
void OffsetImage(wxImage& image, int dx, int dy);

/// Copies colour and alpha of the source into the destination with the source's top-left
/// corner at (x, y), without blending; what falls outside is cut off. The destination is given
/// an alpha plane when it has none; a source without alpha is copied as opaque.
void PasteImage(wxImage& destination, const wxImage& source, int x, int y);

/// An image of width x height with an alpha plane, neither plane filled in: for callers that
/// write every pixel. Invalid when a side is not positive or memory runs out.
wxImage AllocateImageWithAlpha(int width, int height);

/// An image with alpha made from RGBA pixels (4 bytes each, rows of stride bytes from the top).
wxImage ImageFromRgba(const unsigned char* rgba, int width, int height, size_t stride);

/// A transparent black image of width x height with the image pasted at (x, y).
wxImage PlaceOnCanvas(const wxImage& image, int width, int height, int x, int y);

/// Crops to the bounding box of the pixels whose alpha is above the threshold and pads the
/// crop, centred, to a transparent square. With an out rectangle only the box is reported
/// (the rectangle is (0, 0, W, H) when nothing counts) and the image is returned unchanged.
wxImage TrimToSquare(const wxImage& image, int threshold, wxRect* box = nullptr);

/// Hot variant: StretchLevels 50, 230.
bool MakeHotImage(wxImage& image);
/// Hot variant for dark themes: StretchLevels 0, 200.
bool MakeHotImageDark(wxImage& image);
/// Disabled variant: greyscale, then lightened by 42 percent.
bool MakeDisabledImage(wxImage& image);
/// Disabled variant for dark themes: greyscale, then StretchLevels 140, 255.
bool MakeDisabledImageDark(wxImage& image);
