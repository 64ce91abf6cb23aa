#pragma once
// Bitmap file encoders: BMP (24 and 32 bit, optional 108-byte header), PNG (utilities/PngEncoder;
// the toolkit's handler for images with a mask or PNG options), JPEG through the toolkit, Windows
// icon files (.ico), Apple icon files (.icns) and the CF_DIBV5 clipboard block.
// Images are the toolkit's images: an RGB plane plus an optional alpha plane, not premultiplied.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/image.h>
#include <wx/string.h>

class wxFile;

// gDefaultSaveBitmapPPI (resolution when none is given) and gBmpSaveHeaderV4 (108-byte BMP
// header for images with alpha) are option globals.
#include "utilities/Globals.h"

/// Saves an image as BMP (type 1), PNG (type 15) or JPEG (type 17); the resolution is used by BMP
/// only (0 = `gDefaultSaveBitmapPPI`). False for any other type or when the file was not written
/// completely.
bool SaveImageFile(const wxImage& image, const wxString& path, int type, int ppi);

/// Writes a BMP file at the path (replacing an existing file) or, when `file` is given, into that
/// open file at its current position. In icon mode the DIB of an icon entry is written instead
/// (no file header, header height 2H, AND mask); icon mode needs an open file. False for an
/// invalid image, a file that cannot be created or any short write.
bool WriteDibImage(const wxImage& image, const wxString& path, int ppi, bool useV4Header, wxFile* file,
                   bool iconImage);

/// The bytes `WriteDibImage` writes (a whole BMP file, or in icon mode the icon DIB); empty for an
/// invalid image.
std::vector<uint8_t> EncodeDibImage(const wxImage& image, int ppi, bool useV4Header, bool iconImage);

/// Without an open file saves the image as a PNG file at the path (grey images as grey); with
/// one, appends truecolour PNG bytes to it at its position and stores their number in `byteCount` (when given). False when the PNG
/// cannot be made or a write is short.
bool WritePngData(const wxImage& image, const wxString& path, wxFile* file, size_t* byteCount);

/// The complete truecolour PNG file of an image, made in memory; empty when it cannot be made.
std::vector<uint8_t> EncodePng(const wxImage& image);

/// Writes an .ico file of the images in the order given: images below 256 pixels of width as
/// 32-bit DIBs with AND masks, larger ones as PNG. The images must have alpha planes. False for
/// an empty list, a file that cannot be created, or any entry or write that fails.
bool WriteIcoFile(const std::vector<wxImage>& images, const wxString& path);

/// One element of an .icns file being built.
struct IcnsElement {
    int type = -1;              ///< index into the table of element types
    int width = 0;
    int height = 0;
    int colourDepth = 24;
    std::vector<uint8_t> data;  ///< packed RGB, PNG or mask bytes
    int maskDepth = 0;          ///< 8 when `mask` holds the alpha plane
    std::vector<uint8_t> mask;
};

/// Number of element types known to the ICNS writer; indexes below `kIcnsFirstPngType` are the
/// classic packed types and masks, from it on the PNG types ("icp4" to "ic14").
constexpr int kIcnsTypeCount = 35;
constexpr int kIcnsFirstPngType = 24;

/// The four-character code of an element type index ("" for an unknown index).
const char* IcnsTypeCode(int type);
/// The index of a four-character code, -1 when unknown.
int IcnsTypeIndex(const char* code);

/// Writes an .icns file of the images: each image gives the elements its width calls for
/// (16, 32, 48, 64, 128, 256, 512, 1024; other widths give none). Images need alpha planes.
/// False when no element can be made, the file cannot be created or a write is short.
bool WriteIcnsFile(const std::vector<wxImage>& images, const wxString& path);

/// The bytes of an .icns file of the images (empty when no element can be made).
std::vector<uint8_t> EncodeIcns(const std::vector<wxImage>& images);

/// Appends the elements of each image by its width; two 32-pixel images in a row give the second
/// one's "ic11" PNG. False when an element could not be made (those are left out).
bool CollectIcnsElements(const std::vector<wxImage>& images, std::vector<IcnsElement>& elements);

/// Makes one element: packed RGB data and the alpha plane as mask for classic types, PNG data for
/// the PNG types. An element whose data cannot be made has empty data.
IcnsElement MakeIcnsElement(const wxImage& image, int type);

/// Packs the R, G and B planes of an image with `IcnsRleEncode` (concatenated) and copies its alpha
/// plane. False, with both outputs empty, for an invalid image or one without alpha.
bool EncodeIcnsRgbChannels(const wxImage& image, std::vector<uint8_t>& rgb, std::vector<uint8_t>& mask);

/// Run-length packing of one channel as .icns files use it: literal packets (header L - 1, then L
/// bytes, L = 1..128) and repeat packets (header 0x80 + L - 3, then one byte, L = 3..128), formed
/// from the end of the channel.
std::vector<uint8_t> IcnsRleEncode(const uint8_t* bytes, size_t count);

/// The CF_DIBV5 clipboard block of an image: a 124-byte version-5 bitmap header followed by
/// bottom-up B, G, R, A rows (A = 255 for images without alpha). Empty for an invalid image.
std::vector<uint8_t> CreateClipboardDibV5(const wxImage& image);
