/*
 * Encodes images as BMP, DIB, PNG, JPEG, ICO and ICNS bytes and writes them to disk or into an
 * open file. Small writers append header fields little- or big-endian to a growing vector.
 * EncodeDibImage and EncodePng make the pixel payloads that EncodeIco and EncodeIcns wrap in their
 * container directories. Every file of its own goes through WriteWholeFile, which writes a
 * temporary file and renames it over the target only after every byte was written.
 * CreateClipboardDibV5 builds a 32-bit DIB without a file header for the clipboard.
 */
#include "utilities/BitmapEncoders.h"

#include "utilities/PngEncoder.h"
#include "platform/TempFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>


namespace {

/// Little-endian and big-endian byte appenders.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    // Only the low 16 bits of v are kept.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Big-endian, the order ICNS stores its lengths in.
void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites four bytes already in the vector, so a size can be filled in once the rest is known;
// at + 4 must not pass the end.
void SetLe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
void SetBe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * (3 - i)));
}

// Converts dots per inch to the pixels per metre that BMP headers store, truncating: 96 gives 96 *
// 3937 / 100 = 3779. A ppi of 0 means the default setting.
int PixelsPerMetre(int ppi) {
    if (ppi == 0) ppi = gDefaultSaveBitmapPPI;
    return ppi * 3937 / 100;
}

/// Writes all bytes into an open file; false on a short write.
bool WriteAll(wxFile& file, const std::vector<uint8_t>& bytes) {
    // An empty buffer counts as written without touching the file.
    if (bytes.empty()) return true;
    return file.Write(bytes.data(), bytes.size()) == bytes.size();
}

/// Writes a whole file through a new temporary file beside it that replaces the target in one
/// rename only once every byte was written, so a failed write never leaves a truncated file under the final name.
/// During a run the temporary file is made in the run's work folder there (a killed run's is found
/// by the next). An existing path that is not a regular file (a folder, a device) is refused.
bool WriteWholeFile(const wxString& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    const std::filesystem::path target(path.utf8_string());
    // With the error_code overloads nothing throws; a path that does not exist passes this check.
    if (std::filesystem::exists(target, error) && !std::filesystem::is_regular_file(target, error)) return false;
    // Commit performs the rename, so returning before it leaves the target as it was.
    platform::TemporaryFile temp(path, false, platform::TemporaryPlace::RunWorkFolder);
    return temp.IsOk() && temp.Write(bytes.data(), bytes.size()) && temp.Commit();
}

void EnsureHandler(wxBitmapType type) {
    // A handler is registered only if none exists yet, so repeated saves add no duplicates.
    if (wxImage::FindHandler(type)) return;
    if (type == wxBITMAP_TYPE_PNG) wxImage::AddHandler(new wxPNGHandler);
    if (type == wxBITMAP_TYPE_JPEG) wxImage::AddHandler(new wxJPEGHandler);
}

/// Appends the 32-bit B, G, R, A rows of an image, bottom row first.
/// `zeroTransparent`: pixels with alpha 0 become four zero bytes.
void PutBgraRows(std::vector<uint8_t>& out, const wxImage& image, bool zeroTransparent) {
    const int w = image.GetWidth(), h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    // Reserving the whole pixel area up front keeps the per-pixel push_back from reallocating.
    out.reserve(out.size() + size_t(w) * h * 4);
    // Rows go bottom-up, as a positive BMP height requires; wxImage holds RGB triples with a
    // separate alpha plane, so pixel i's red is rgb[i * 3].
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            // An image without alpha is written fully opaque.
            const uint8_t a = alpha ? alpha[i] : 255;
            // Fully transparent pixels get one fixed value, whatever colour they held.
            if (zeroTransparent && a == 0) {
                Put32(out, 0);
                continue;
            }
            out.push_back(rgb[i * 3 + 2]);
            out.push_back(rgb[i * 3 + 1]);
            out.push_back(rgb[i * 3]);
            out.push_back(a);
        }
    }
}

/// The 40 bytes every bitmap information header starts with (colours used and important colours 0).
void PutInfoHeader(std::vector<uint8_t>& out, uint32_t headerSize, uint32_t w, uint32_t h, uint32_t bits,
                   uint32_t compression, uint32_t imageSize, uint32_t ppm) {
    // Field order: size, width, height, planes (1), bit count, compression, image size, horizontal
    // and vertical resolution, then colours used and important.
    Put32(out, headerSize);
    Put32(out, w);
    Put32(out, h);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, imageSize);
    Put32(out, ppm);
    Put32(out, ppm);
    Put32(out, 0);
    Put32(out, 0);
}

/// The 14-byte file header of a BMP file.
void PutFileHeader(std::vector<uint8_t>& out, uint32_t fileSize, uint32_t pixelOffset) {
    // The "BM" signature, file size, two reserved 16-bit fields written as one zero 32-bit value,
    // and the pixels' offset from the start of the file.
    out.push_back('B');
    out.push_back('M');
    Put32(out, fileSize);
    Put32(out, 0);
    Put32(out, pixelOffset);
}

/// Colour masks of 32-bit B, G, R, A pixels: red, green, blue, alpha.
void PutBgraMasks(std::vector<uint8_t>& out) {
    // These match the byte order PutBgraRows writes: blue is the lowest byte of each little-endian
    // pixel, alpha the highest.
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
}

/// Bytes of one AND-mask row: one bit per pixel, padded to a multiple of 4 bytes.
size_t MaskRowBytes(int w) {
    // Rounds w bits up to whole 32-bit words: 16 pixels give (16 + 31) / 8 = 5, cleared down to 4
    // bytes; 48 pixels give 9, cleared to 8.
    return ((size_t(w) + 31) / 8) & ~size_t(3);
}

}  // namespace

std::vector<uint8_t> EncodeDibImage(const wxImage& image, int ppi, bool useV4Header, bool iconImage) {
    std::vector<uint8_t> out;
    // An unusable or empty image yields an empty vector, which callers take as failure.
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return out;
    const uint32_t w = image.GetWidth(), h = image.GetHeight();
    const bool alpha = image.HasAlpha();

    // An icon image has no file header. Its 40-byte header counts the colour rows and the AND mask
    // together in the height, and the resolution is 0. The BGRA rows follow, with transparent
    // pixels zeroed, then the mask rows.
    if (iconImage) {
        const size_t maskRow = MaskRowBytes(w);
        const size_t maskSize = maskRow * h;
        PutInfoHeader(out, 40, w, h * 2, 32, 0, uint32_t(w * 4 * h + maskSize), 0);
        PutBgraRows(out, image, true);
        const unsigned char* a = alpha ? image.GetAlpha() : nullptr;
        // Mask rows go bottom-up like the colour rows; a bit is set, most significant first, where
        // alpha is 0, so x 9 sets 0x40 in byte 1. Without alpha the mask stays clear.
        for (int y = int(h) - 1; y >= 0; --y) {
            std::vector<uint8_t> row(maskRow, 0);
            for (uint32_t x = 0; x < w; ++x)
                if (a && a[size_t(y) * w + x] == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }

    const int ppm = PixelsPerMetre(ppi);
    // The 108-byte header is used only with alpha; its bit-field compression (3) and masks
    // describe the alpha channel, and the pixels start at 14 + 108 = 122.
    if (useV4Header && alpha) {
        const uint32_t imageSize = w * 4 * h;
        PutFileHeader(out, 14 + 108 + imageSize, 122);
        PutInfoHeader(out, 108, w, h, 32, 3, imageSize, ppm);
        PutBgraMasks(out);
        out.resize(out.size() + 4 + 36 + 12, 0);  // colour space type, end points, gamma
        PutBgraRows(out, image, false);
        return out;
    }

    // Otherwise a 40-byte header is used, with 32 bits per pixel with alpha and 24 without; the
    // pixels start at 14 + 40 = 54.
    const uint32_t bits = alpha ? 32 : 24;
    // Each row is padded to four bytes: width 5 at 24 bits is 15 bytes, (120 + 31) / 8 = 18,
    // cleared down to 16.
    const uint32_t rowBytes = ((bits * w + 31) / 8) & ~3u;
    const uint32_t imageSize = rowBytes * h;
    PutFileHeader(out, 14 + 40 + imageSize, 54);
    PutInfoHeader(out, 40, w, h, bits, 0, imageSize, ppm);
    if (alpha) {
        PutBgraRows(out, image, true);
    } else {
        const unsigned char* rgb = image.GetData();
        out.reserve(out.size() + imageSize);
        for (int y = int(h) - 1; y >= 0; --y) {
            const size_t start = out.size();
            for (uint32_t x = 0; x < w; ++x) {
                const size_t i = (size_t(y) * w + x) * 3;
                out.push_back(rgb[i + 2]);
                out.push_back(rgb[i + 1]);
                out.push_back(rgb[i]);
            }
            // Pads the row just written with zeros up to rowBytes.
            out.resize(start + rowBytes, 0);
        }
    }
    return out;
}

bool WriteDibImage(const wxImage& image, const wxString& path, int ppi, bool useV4Header, wxFile* file,
                   bool iconImage) {
    const std::vector<uint8_t> bytes = EncodeDibImage(image, ppi, useV4Header, iconImage);
    // An image that does not encode writes nothing.
    if (bytes.empty()) return false;
    // With an open file the bytes go in at its current position, as inside an icon container, and
    // path is ignored.
    if (file) return file->IsOpened() && WriteAll(*file, bytes);
    if (iconImage) return false;  // an icon DIB alone is no file
    return WriteWholeFile(path, bytes);
}

namespace {

/// The PNG bytes in the layout given, made directly from the planes where that writes the same
/// image, else by the toolkit's handler.
std::vector<uint8_t> EncodePngAs(const wxImage& image, PngLayout layout) {
    std::vector<uint8_t> out;
    if (!image.IsOk()) return out;
    // When the planes can be encoded directly, the toolkit's handler is not used at all.
    if (CanEncodePngPlanes(image)) return EncodePngPlanes(image, layout);
    EnsureHandler(wxBITMAP_TYPE_PNG);
    wxMemoryOutputStream stream;
    {
        // wxLogNull silences the handler's error messages in this block, so a failure shows only
        // as an empty result.
        wxLogNull quiet;
        if (!image.SaveFile(stream, wxBITMAP_TYPE_PNG)) return out;
    }
    // The stream's whole content is copied out in one call.
    out.resize(stream.GetLength());
    if (!out.empty()) stream.CopyTo(out.data(), out.size());
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const wxImage& image) { return EncodePngAs(image, PngLayout::Truecolour); }

bool WritePngData(const wxImage& image, const wxString& path, wxFile* file, size_t* byteCount) {
    if (byteCount) *byteCount = 0;
    // Inside an icon file the PNG stays truecolour; a PNG file of its own may be grey.
    const std::vector<uint8_t> png = EncodePngAs(image, file ? PngLayout::Truecolour : PngLayout::Smallest);
    if (png.empty()) return false;
    const bool ok = file ? (file->IsOpened() && WriteAll(*file, png)) : WriteWholeFile(path, png);
    // byteCount stays 0 unless the write succeeded.
    if (ok && byteCount) *byteCount = png.size();
    return ok;
}

bool SaveImageFile(const wxImage& image, const wxString& path, int type, int ppi) {
    switch (type) {
        case wxBITMAP_TYPE_BMP:
            // The BMP header version comes from the global setting; only BMP uses ppi here.
            return WriteDibImage(image, path, ppi, gBmpSaveHeaderV4, nullptr, false);
        case wxBITMAP_TYPE_PNG:
            return WritePngData(image, path, nullptr, nullptr);
        // JPEG always goes through the toolkit's handler and then through WriteWholeFile like the
        // other formats.
        case wxBITMAP_TYPE_JPEG: {
            if (!image.IsOk()) return false;
            EnsureHandler(wxBITMAP_TYPE_JPEG);
            wxMemoryOutputStream stream;
            {
                wxLogNull quiet;
                if (!image.SaveFile(stream, wxBITMAP_TYPE_JPEG)) return false;
            }
            std::vector<uint8_t> bytes(stream.GetLength());
            if (!bytes.empty()) stream.CopyTo(bytes.data(), bytes.size());
            return !bytes.empty() && WriteWholeFile(path, bytes);
        }
        default:
            // Any other type is refused and nothing is written.
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// ICO

namespace {

std::vector<uint8_t> EncodeIco(const std::vector<wxImage>& images) {
    std::vector<uint8_t> out;
    // ICO stores the image count in 16 bits, so at most 65535 images fit; an empty list gives no
    // file.
    if (images.empty() || images.size() > 0xFFFF) return out;
    // Header: reserved 0, type 1 for icons, then the count; the 16-byte directory entries that
    // follow are zeroed and filled in as each image's data is appended.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, uint32_t(images.size()));
    const size_t directory = out.size();
    out.resize(directory + 16 * images.size(), 0);
    for (size_t n = 0; n < images.size(); ++n) {
        const wxImage& image = images[n];
        // One unusable image discards everything built so far.
        if (!image.IsOk()) return {};
        const int w = image.GetWidth(), h = image.GetHeight();
        const size_t offset = out.size();
        // Images narrower than 256 are stored as icon DIBs with AND masks, wider ones as PNG.
        std::vector<uint8_t> data = w < 256 ? EncodeDibImage(image, 0, false, true) : EncodePng(image);
        if (data.empty()) return {};
        out.insert(out.end(), data.begin(), data.end());
        uint8_t* e = &out[directory + 16 * n];
        // A 0 in the width or height byte stands for 256 or more, which one byte cannot hold.
        e[0] = w < 256 ? uint8_t(w) : 0;
        e[1] = w < 256 && h < 256 ? uint8_t(h) : 0;
        e[4] = 1;  // planes
        e[6] = 32; // bits per pixel
        // Entry bytes 8 to 11 hold the data size and 12 to 15 its offset from the start of the
        // file, taken before the data was appended.
        SetLe32(out, directory + 16 * n + 8, uint32_t(data.size()));
        SetLe32(out, directory + 16 * n + 12, uint32_t(offset));
    }
    return out;
}

}  // namespace

bool WriteIcoFile(const std::vector<wxImage>& images, const wxString& path) {
    const std::vector<uint8_t> bytes = EncodeIco(images);
    return !bytes.empty() && WriteWholeFile(path, bytes);
}

// ---------------------------------------------------------------------------------------------
// ICNS

namespace {

// One row of the type table: the four-character code, the pixel size, and the colour and mask
// depths.
struct IcnsType {
    const char* code;
    int width, height, colourDepth, maskDepth;
};

// The classic types (packed colour and masks) first, then the PNG types.
const IcnsType kIcnsTypes[kIcnsTypeCount] = {
    {"ICN#", 32, 32, 1, 1},    {"ICNm", 16, 12, 1, 1},   {"icm#", 16, 12, 1, 1},  {"icm4", 16, 12, 4, 0},
    {"icm8", 16, 12, 8, 0},    {"icmm", 16, 12, 1, 1},   {"ics#", 16, 16, 1, 1},  {"ics4", 16, 16, 4, 0},
    {"ics8", 16, 16, 8, 0},    {"icsm", 16, 16, 1, 1},   {"is32", 16, 16, 24, 0}, {"s8mk", 16, 16, 8, 8},
    {"icl4", 32, 32, 4, 0},    {"icl8", 32, 32, 8, 0},   {"il32", 32, 32, 24, 0}, {"l8mk", 32, 32, 8, 8},
    {"ich#", 48, 48, 1, 1},    {"ich4", 48, 48, 4, 0},   {"ich8", 48, 48, 8, 0},  {"ichm", 48, 48, 1, 1},
    {"ih32", 48, 48, 24, 0},   {"h8mk", 48, 48, 8, 8},   {"it32", 128, 128, 24, 0}, {"t8mk", 128, 128, 8, 8},
    {"icp4", 16, 16, 32, 0},   {"icp5", 32, 32, 32, 0},  {"icp6", 64, 64, 32, 0}, {"ic07", 128, 128, 32, 0},
    {"ic08", 256, 256, 32, 0}, {"ic09", 512, 512, 32, 0}, {"ic10", 1024, 1024, 32, 0},
    {"ic11", 32, 32, 32, 0},   {"ic12", 64, 64, 32, 0},  {"ic13", 512, 512, 32, 0}, {"ic14", 1024, 1024, 32, 0},
};

// The order in which elements are written.
const char* const kIcnsOrder[] = {
    "h8mk", "icp4", "icp5", "icp6", "ic07", "ic08", "ic09", "ic10", "ic11", "ic12", "ic13", "ic14",
    "ich#", "ich4", "ich8", "ichm", "icl4", "icl8", "icm#", "icm4", "icm8", "icmm", "ICN#", "ICNm",
    "ics#", "ics4", "ics8", "icsm", "ih32", "il32", "is32", "it32", "l8mk", "s8mk", "t8mk"};

// The position of the type's code in kIcnsOrder; a code not in the list, including the empty code
// of an invalid type, sorts as 0.
int OrderPosition(int type) {
    const char* code = IcnsTypeCode(type);
    for (size_t i = 0; i < std::size(kIcnsOrder); ++i)
        if (std::strcmp(kIcnsOrder[i], code) == 0) return int(i);
    return 0;
}

/// Adds the element of `code` for the image; a classic colour type also adds its mask element.
bool AddElement(const wxImage& image, const char* code, const char* maskCode,
                std::vector<IcnsElement>& elements) {
    // The colour data and mask made together are split: the mask moves into its own 8-bit element
    // of maskCode with the same size, and the colour element then records no mask.
    IcnsElement element = MakeIcnsElement(image, IcnsTypeIndex(code));
    // No data means the type or image could not be encoded; for a classic type this includes an
    // image without alpha.
    if (element.data.empty()) return false;
    if (maskCode) {
        IcnsElement mask;
        mask.type = IcnsTypeIndex(maskCode);
        mask.width = element.width;
        mask.height = element.height;
        mask.colourDepth = 8;
        mask.data = std::move(element.mask);
        element.maskDepth = 0;
        elements.push_back(std::move(element));
        elements.push_back(std::move(mask));
    } else {
        elements.push_back(std::move(element));
    }
    return true;
}

}  // namespace

const char* IcnsTypeCode(int type) {
    // An out-of-range index gives an empty code rather than failing.
    return type >= 0 && type < kIcnsTypeCount ? kIcnsTypes[type].code : "";
}

int IcnsTypeIndex(const char* code) {
    for (int i = 0; i < kIcnsTypeCount; ++i)
        if (std::strcmp(kIcnsTypes[i].code, code) == 0) return i;
    // -1 when the code is not in the table.
    return -1;
}

// Packs bytes in the ICNS run-length scheme. A header below 0x80 is followed by header + 1 literal
// bytes, and a header 0x80 + n repeats the next byte n + 3 times. The output is built backwards
// and then reversed, so five "A" followed by "B" produce 0x82 "A" 0x00 "B".
std::vector<uint8_t> IcnsRleEncode(const uint8_t* bytes, size_t count) {
    std::vector<uint8_t> work;
    work.reserve(count + 256);
    size_t literal = 0;  // bytes in the pending literal group
    auto closeLiteral = [&] {
        if (literal > 0) work.push_back(uint8_t(literal - 1));
        literal = 0;
    };
    // Scanning from the end measures each run from its last byte down toward the start.
    size_t i = count;
    while (i > 0) {
        const uint8_t b = bytes[i - 1];
        size_t run = 1;
        while (run < i && bytes[i - 1 - run] == b) ++run;
        i -= run;
        // Runs of three or more become repeats; shorter ones join the literal group.
        if (run >= 3) {
            closeLiteral();
            // One repeat header covers at most 128 bytes (0x80 + 125), so longer runs are split:
            // 130 bytes give a 128-byte repeat plus a two-byte literal group of their own.
            while (run > 128) {
                work.push_back(b);
                work.push_back(0x80 + 125);
                run -= 128;
            }
            if (run >= 3) {
                work.push_back(b);
                work.push_back(uint8_t(0x80 + run - 3));
            } else {
                for (size_t k = 0; k < run; ++k) work.push_back(b);
                work.push_back(uint8_t(run - 1));
            }
        } else {
            for (size_t k = 0; k < run; ++k) {
                work.push_back(b);
                // A literal group holds at most 128 bytes.
                if (++literal == 128) closeLiteral();
            }
        }
    }
    closeLiteral();
    // Headers were pushed after their bytes; reversing puts each header before its bytes and
    // restores the byte order.
    std::reverse(work.begin(), work.end());
    return work;
}

bool EncodeIcnsRgbChannels(const wxImage& image, std::vector<uint8_t>& rgb, std::vector<uint8_t>& mask) {
    rgb.clear();
    mask.clear();
    // Classic colour elements need the alpha plane for their mask; without it nothing is encoded.
    if (!image.IsOk() || !image.HasAlpha()) return false;
    const size_t n = size_t(image.GetWidth()) * image.GetHeight();
    const unsigned char* data = image.GetData();
    std::vector<uint8_t> plane(n);
    // Channels are stored one after another, each packed on its own: all red, then all green, then
    // all blue.
    for (int c = 0; c < 3; ++c) {
        for (size_t i = 0; i < n; ++i) plane[i] = data[i * 3 + c];
        const std::vector<uint8_t> packed = IcnsRleEncode(plane.data(), n);
        rgb.insert(rgb.end(), packed.begin(), packed.end());
    }
    // The mask is the raw alpha plane, one byte per pixel, not packed.
    mask.assign(image.GetAlpha(), image.GetAlpha() + n);
    return true;
}

IcnsElement MakeIcnsElement(const wxImage& image, int type) {
    IcnsElement element;
    element.type = type;
    // An invalid type or image returns an element with only its type set and no data.
    if (type < 0 || type >= kIcnsTypeCount || !image.IsOk()) return element;
    element.width = image.GetWidth();
    element.height = image.GetHeight();
    // Types before kIcnsFirstPngType are classic; the rest hold PNG bytes.
    if (type < kIcnsFirstPngType) {
        // maskDepth is set only when the channels were encoded.
        if (EncodeIcnsRgbChannels(image, element.data, element.mask)) element.maskDepth = 8;
    } else {
        element.colourDepth = 32;
        element.data = EncodePng(image);
    }
    return element;
}

// Each image's width picks its element types; unlisted widths add nothing and are not failures. An
// unusable image or an element that does not encode makes the result false, while the other images
// are still collected.
bool CollectIcnsElements(const std::vector<wxImage>& images, std::vector<IcnsElement>& elements) {
    bool ok = true;
    for (size_t n = 0; n < images.size(); ++n) {
        const wxImage& image = images[n];
        if (!image.IsOk()) {
            ok = false;
            continue;
        }
        switch (image.GetWidth()) {
            case 16:
                ok &= AddElement(image, "icp4", nullptr, elements);
                ok &= AddElement(image, "is32", "s8mk", elements);
                break;
            case 32:
                ok &= AddElement(image, "icp5", nullptr, elements);
                ok &= AddElement(image, "il32", "l8mk", elements);
                // When two 32-pixel images come in a row, the second fills ic11 and is consumed
                // here, so it is not also handled as a 32-pixel image of its own.
                if (n + 1 < images.size() && images[n + 1].IsOk() && images[n + 1].GetWidth() == 32) {
                    ok &= AddElement(images[n + 1], "ic11", nullptr, elements);
                    ++n;
                }
                break;
            case 48:
                ok &= AddElement(image, "ih32", "h8mk", elements);
                break;
            case 64:
                ok &= AddElement(image, "icp6", nullptr, elements);
                break;
            case 128:
                ok &= AddElement(image, "ic07", nullptr, elements);
                ok &= AddElement(image, "it32", "t8mk", elements);
                break;
            case 256:
                ok &= AddElement(image, "ic08", nullptr, elements);
                ok &= AddElement(image, "ic13", nullptr, elements);
                break;
            case 512:
                ok &= AddElement(image, "ic09", nullptr, elements);
                ok &= AddElement(image, "ic14", nullptr, elements);
                break;
            case 1024:
                ok &= AddElement(image, "ic10", nullptr, elements);
                break;
            default:
                break;
        }
    }
    return ok;
}

std::vector<uint8_t> EncodeIcns(const std::vector<wxImage>& images) {
    std::vector<IcnsElement> elements;
    // A collection failure, or images of which no width matched, gives no file.
    if (!CollectIcnsElements(images, elements) || elements.empty()) return {};
    // The stable sort keeps the collection order among elements with the same position.
    std::stable_sort(elements.begin(), elements.end(), [](const IcnsElement& a, const IcnsElement& b) {
        return OrderPosition(a.type) < OrderPosition(b.type);
    });
    // The container starts with the "icns" code and a big-endian total length that is filled in at
    // the end.
    std::vector<uint8_t> out = {'i', 'c', 'n', 's', 0, 0, 0, 0};
    for (const IcnsElement& e : elements) {
        if (e.data.empty()) continue;
        const char* code = IcnsTypeCode(e.type);
        const bool it32 = std::strcmp(code, "it32") == 0;
        out.insert(out.end(), code, code + 4);
        // Each element's length counts its own 8-byte code and length; it32 has four extra zero
        // bytes before its data, making 12.
        PutBe32(out, uint32_t(e.data.size() + (it32 ? 12 : 8)));
        if (it32) PutBe32(out, 0);
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    // The total length is known only now and goes into bytes 4 to 7.
    SetBe32(out, 4, uint32_t(out.size()));
    return out;
}

bool WriteIcnsFile(const std::vector<wxImage>& images, const wxString& path) {
    const std::vector<uint8_t> bytes = EncodeIcns(images);
    return !bytes.empty() && WriteWholeFile(path, bytes);
}

// ---------------------------------------------------------------------------------------------
// Clipboard

std::vector<uint8_t> CreateClipboardDibV5(const wxImage& image) {
    std::vector<uint8_t> out;
    // An unusable image gives an empty vector.
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return out;
    const uint32_t w = image.GetWidth(), h = image.GetHeight();
    const int ppm = PixelsPerMetre(0);
    // A 124-byte header with compression 0 and the default resolution; no file header comes before
    // it.
    PutInfoHeader(out, 124, w, h, 32, 0, w * 4 * h, ppm);
    PutBgraMasks(out);
    Put32(out, 0x73524742);      // "sRGB"
    out.resize(out.size() + 48, 0);  // end points and gamma
    Put32(out, 4);               // rendering intent: images
    // Pads the header to exactly 124 bytes, after 40 + 16 + 4 + 48 + 4 = 112 bytes written so far.
    out.resize(124, 0);          // profile data, profile size, reserved
    // Pixels keep their colour even where alpha is 0.
    PutBgraRows(out, image, false);
    return out;
}
