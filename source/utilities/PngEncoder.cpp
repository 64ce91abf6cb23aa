/*
 * Builds a complete PNG file in memory from a wxImage's RGB and alpha planes. EncodePlanes lays
 * each row out as grey, grey-alpha, RGB or RGBA bytes behind a filter byte (chosen adaptively for
 * truecolour, none for grey) and deflates the whole buffer with a per-thread zlib stream. It then
 * wraps the result in the signature, an IHDR chunk, one or more IDAT chunks and an IEND chunk,
 * each with its CRC. Buffers and the deflater are thread_local, so threads share no state, and a
 * buffer above the kept size is released after each image.
 */
#include "utilities/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// One cap for two limits: zlib's 32-bit counters get input and output in pieces no larger than
// this, and no IDAT chunk is longer, so its length fits the 32-bit field.
constexpr size_t kMaxChunkData = size_t{1} << 30;

// PNG colour-type codes, written as byte 9 of IHDR.
enum ColourType : uint8_t { kGrey = 0, kRgb = 2, kGreyAlpha = 4, kRgba = 6 };
// The filter-type byte that opens each row of the raw data.
enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// PNG stores every integer big-endian.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t bytes[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

// The CRC covers the type and data but not the length, which is why start is taken after the
// length is written; an empty chunk such as IEND is 12 bytes.
void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t n) {
    PutU32(out, uint32_t(n));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    PutU32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

/// Largest buffer a thread keeps between images (a 2048 x 2048 RGBA image).
constexpr size_t kKeptBytes = size_t{2048} * 2048 * 4 + 2048;

/// A byte buffer that grows without clearing (every byte is written before it is read); null
/// when memory runs out.
class Scratch {
public:
    // Only grows; a smaller request reuses the buffer. Growing discards the old contents, and a
    // failed allocation sets the size to 0 so the next call tries again.
    uint8_t* Get(size_t n) {
        if (n > m_size) {
            m_bytes.reset(new (std::nothrow) uint8_t[n]);
            m_size = m_bytes ? n : 0;
        }
        return m_bytes.get();
    }
    /// Gives a buffer larger than `kKeptBytes` back.
    void Trim() {
        if (m_size > kKeptBytes) {
            m_bytes.reset();
            m_size = 0;
        }
    }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};

/// One zlib stream per thread, reset for every image instead of set up afresh (its set-up
/// allocates and clears a few hundred kilobytes).
class Deflater {
public:
    // Window bits 15 and memory level 8 are zlib's defaults; if set-up fails, m_ready stays false
    // and every Compress returns false.
    Deflater() {
        m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (m_ready) deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    /// The zlib stream of the bytes appended to `out`, or false.
    bool Compress(const uint8_t* data, size_t n, std::vector<uint8_t>& out) {
        // Reset reuses the allocated state for a fresh stream.
        if (!m_ready || deflateReset(&m_stream) != Z_OK) return false;
        m_stream.next_in = const_cast<Bytef*>(data);
        size_t remaining = n;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            // zlib counts in 32-bit units: feed and drain in pieces of at most 1 GB.
            const uInt in = uInt(std::min(remaining, kMaxChunkData));
            // Room for one pass: zlib's bound for this piece plus slack. When the output still
            // does not fit, the unconsumed input stays in avail_in and the loop goes round again.
            const size_t room = std::min<size_t>(deflateBound(&m_stream, in) + 64, kMaxChunkData);
            uint8_t* buffer = m_buffer.Get(room);
            if (!buffer) return false;
            m_stream.avail_in = in;
            m_stream.next_out = buffer;
            m_stream.avail_out = uInt(room);
            // Z_FINISH is passed only once the rest of the input fits in one piece; 3 GiB of input
            // goes through as two Z_NO_FLUSH pieces and a final piece.
            status = deflate(&m_stream, remaining == in ? Z_FINISH : Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
            out.insert(out.end(), buffer, buffer + (room - m_stream.avail_out));
            // Only consumed bytes count; deflate has already advanced next_in, so the next pass
            // resumes there.
            remaining -= in - m_stream.avail_in;
        }
        m_buffer.Trim();
        return true;
    }

private:
    Scratch m_buffer;
    z_stream m_stream{};
    bool m_ready = false;
};

// A byte read as signed, by absolute value: 5 gives 5, 255 (−1) gives 1, 128 gives 128.
inline uint32_t Magnitude(uint8_t b) { return b < 128 ? b : 256u - b; }

// Predicts the neighbour closest to a + b − c, with ties going to a, then b. Example: a=10, b=20,
// c=15 gives p=15, pa=5, pb=5, pc=0, so c.
inline uint8_t PaethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

/// Filters a row with one filter into `trial`, giving up once the sum of magnitudes of the
/// filtered bytes (read as signed) reaches `limit`; returns that sum.
template <uint8_t F>
uint32_t FilterRow(const uint8_t* row, const uint8_t* previous, size_t n, size_t bpp, uint8_t* trial, uint32_t limit) {
    uint32_t sum = 0;
    // Stops early once the sum reaches the best so far, since that filter can no longer win;
    // consider rejects the partial sum because it is not smaller.
    for (size_t i = 0; i < n && sum < limit; ++i) {
        // a is the same channel of the pixel to the left, 0 for the first pixel; previous is all
        // zeros for the first row.
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = previous[i];
        uint8_t predicted = 0;
        if constexpr (F == kSub) predicted = uint8_t(a);
        else if constexpr (F == kUp) predicted = uint8_t(b);
        else if constexpr (F == kAverage) predicted = uint8_t((a + b) >> 1);
        else predicted = PaethPredictor(a, b, i >= bpp ? previous[i - bpp] : 0);
        // Wraps modulo 256, as PNG filtering requires.
        trial[i] = uint8_t(row[i] - predicted);
        sum += Magnitude(trial[i]);
    }
    return sum;
}

/// Filters one row with every filter and keeps the one whose bytes, read as signed, have the
/// smallest sum of magnitudes (the first on a tie), the usual choice for truecolour images.
void FilterRowAdaptively(const uint8_t* row, const uint8_t* previous, size_t n, size_t bpp, uint8_t* out,
                         uint8_t* scratch) {
    // The baseline is the None filter: the raw bytes themselves.
    uint32_t best = 0;
    for (size_t i = 0; i < n; ++i) best += Magnitude(row[i]);
    out[0] = kNone;
    std::memcpy(out + 1, row, n);
    // The strict comparison keeps the earlier filter on a tie. Each trial overwrites scratch, so a
    // winner is copied out before the next trial runs.
    auto consider = [&](uint8_t filter, uint32_t sum) {
        if (sum >= best) return;
        best = sum;
        out[0] = filter;
        std::memcpy(out + 1, scratch, n);
    };
    consider(kSub, FilterRow<kSub>(row, previous, n, bpp, scratch, best));
    consider(kUp, FilterRow<kUp>(row, previous, n, bpp, scratch, best));
    consider(kAverage, FilterRow<kAverage>(row, previous, n, bpp, scratch, best));
    consider(kPaeth, FilterRow<kPaeth>(row, previous, n, bpp, scratch, best));
}

// ORs the XOR differences over blocks of 4096 pixels so the inner loop has no branch, and stops
// after the first block with a non-grey pixel. An empty image counts as grey.
bool IsGrey(const wxImage& image) {
    const size_t n = size_t(image.GetWidth()) * image.GetHeight();
    const unsigned char* p = image.GetData();
    constexpr size_t kBlock = 4096;
    for (size_t start = 0; start < n; start += kBlock) {
        unsigned differs = 0;
        const size_t end = std::min(n, start + kBlock);
        for (size_t i = start; i < end; ++i) differs |= unsigned(p[i * 3] ^ p[i * 3 + 1]) | unsigned(p[i * 3] ^ p[i * 3 + 2]);
        if (differs) return false;
    }
    return true;
}

}  // namespace

bool CanEncodePngPlanes(const wxImage& image) {
    // Returns false for a mask, a palette or any of the listed PNG and resolution options, none of
    // which this encoder writes.
    if (!image.IsOk() || image.HasMask()) return false;
#if wxUSE_PALETTE
    if (image.HasPalette()) return false;
#endif
    const wxString options[] = {wxIMAGE_OPTION_PNG_FORMAT, wxIMAGE_OPTION_PNG_BITDEPTH, wxIMAGE_OPTION_PNG_FILTER,
                               wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, wxIMAGE_OPTION_PNG_COMPRESSION_MEM_LEVEL,
                               wxIMAGE_OPTION_PNG_COMPRESSION_STRATEGY, wxIMAGE_OPTION_PNG_COMPRESSION_BUFFER_SIZE,
                               wxIMAGE_OPTION_RESOLUTION, wxIMAGE_OPTION_RESOLUTIONX, wxIMAGE_OPTION_RESOLUTIONY};
    for (const wxString& option : options)
        if (image.HasOption(option)) return false;
    return true;
}

namespace {

std::vector<uint8_t> EncodePlanes(const wxImage& image, PngLayout layout) {
    std::vector<uint8_t> file;
    if (!CanEncodePngPlanes(image)) return file;
    const size_t w = size_t(image.GetWidth()), h = size_t(image.GetHeight());
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    // Only the Smallest layout pays for the grey scan.
    const bool grey = layout == PngLayout::Smallest && IsGrey(image);
    const ColourType type = grey ? (alpha ? kGreyAlpha : kGrey) : (alpha ? kRgba : kRgb);
    // Bytes per pixel: RGBA 4, RGB 3, grey-alpha 2, grey 1.
    const size_t bpp = (grey ? 1 : 3) + (alpha ? 1 : 0);
    const size_t rowBytes = w * bpp;

    static thread_local std::vector<uint8_t> compressed, line, previous, scratch;
    static thread_local Scratch rawBuffer;
    static thread_local Deflater deflater;
    // Each row is preceded by its filter byte; a 16 x 16 RGBA image gives rowBytes 64 and rawSize
    // 16 × 65 = 1040.
    const size_t rawSize = h * (rowBytes + 1);
    uint8_t* raw = rawBuffer.Get(rawSize);
    if (!raw) return file;
    // Grey rows take the red byte, which equals the others, and stay unfiltered.
    if (grey) {
        for (size_t y = 0; y < h; ++y) {
            uint8_t* out = raw + y * (rowBytes + 1);
            *out++ = kNone;
            const unsigned char* c = rgb + y * w * 3;
            if (alpha) {
                const unsigned char* a = alpha + y * w;
                for (size_t x = 0; x < w; ++x) {
                    out[2 * x] = c[3 * x];
                    out[2 * x + 1] = a[x];
                }
            } else {
                for (size_t x = 0; x < w; ++x) out[x] = c[3 * x];
            }
        }
    } else {
        line.resize(rowBytes);
        // All zeros stand for the row above the first row.
        previous.assign(rowBytes, 0);
        scratch.resize(rowBytes);
        for (size_t y = 0; y < h; ++y) {
            const unsigned char* c = rgb + y * w * 3;
            if (alpha) {
                const unsigned char* a = alpha + y * w;
                for (size_t x = 0; x < w; ++x) {
                    line[4 * x] = c[3 * x];
                    line[4 * x + 1] = c[3 * x + 1];
                    line[4 * x + 2] = c[3 * x + 2];
                    line[4 * x + 3] = a[x];
                }
            } else {
                std::memcpy(line.data(), c, rowBytes);
            }
            FilterRowAdaptively(line.data(), previous.data(), rowBytes, bpp, raw + y * (rowBytes + 1),
                                scratch.data());
            // Swapping makes this row the previous one without copying; line is fully rewritten in
            // the next iteration.
            std::swap(line, previous);
        }
    }
    compressed.clear();
    const bool deflated = deflater.Compress(raw, rawSize, compressed);
    rawBuffer.Trim();
    if (!deflated) return file;

    // Zero-initialised, so compression, filter method and interlace are all 0; width and height
    // are written big-endian.
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = uint8_t(w >> (24 - 8 * i));
        header[4 + i] = uint8_t(h >> (24 - 8 * i));
    }
    header[8] = 8;
    header[9] = type;
    file.reserve(compressed.size() + 64);
    file.insert(file.end(), kSignature, kSignature + 8);
    PutChunk(file, "IHDR", header, sizeof header);
    // Compressed data over 1 GiB is split across consecutive IDAT chunks, which readers join back
    // together.
    for (size_t at = 0; at < compressed.size(); at += kMaxChunkData)
        PutChunk(file, "IDAT", compressed.data() + at, std::min(kMaxChunkData, compressed.size() - at));
    // Keeps at least one IDAT chunk in the file.
    if (compressed.empty()) PutChunk(file, "IDAT", nullptr, 0);
    PutChunk(file, "IEND", nullptr, 0);
    return file;
}

}  // namespace

std::vector<uint8_t> EncodePngPlanes(const wxImage& image, PngLayout layout) {
    try {
        // A std::bad_alloc from growing the vectors becomes an empty result, like every other
        // failure.
        return EncodePlanes(image, layout);
    } catch (const std::bad_alloc&) {
        return {};
    }
}
