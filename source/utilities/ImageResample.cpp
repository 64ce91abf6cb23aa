#include "utilities/ImageResample.h"

#include "utilities/ImageOperations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

/// An image as one RGBA buffer, 4 bytes a pixel, rows from the top.
struct RgbaBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbaBuffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    /// Over the given storage, grown when too small; the pixels are not cleared.
    RgbaBuffer(int w, int h, std::vector<uint8_t>&& storage) : width(w), height(h), pixels(std::move(storage)) {
        const size_t bytes = static_cast<size_t>(w) * h * 4;
        if (pixels.size() < bytes) pixels.resize(bytes);
    }
    uint8_t* At(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

/// Largest work buffer a thread keeps between resamplings (2048 x 2048 pixels).
constexpr size_t kKeptBufferBytes = size_t{2048} * 2048 * 4;
/// Largest look-up plane (entries) a thread keeps for the next one-colour image.
constexpr size_t kKeptPlaneEntries = size_t{257} * 257;

/// Every pixel of the image, in storage kept from the calling thread's earlier resamplings: a
/// fresh buffer of a large image costs more in first touches of its pages than the copy.
RgbaBuffer ToRgba(const wxImage& image, std::vector<uint8_t>&& storage) {
    RgbaBuffer buf(image.GetWidth(), image.GetHeight(), std::move(storage));
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    const size_t n = static_cast<size_t>(buf.width) * buf.height;
    uint8_t* out = buf.pixels.data();
    for (size_t i = 0; i < n; ++i) {
        out[i * 4] = rgb[i * 3];
        out[i * 4 + 1] = rgb[i * 3 + 1];
        out[i * 4 + 2] = rgb[i * 3 + 2];
        out[i * 4 + 3] = alpha[i];
    }
    return buf;
}

constexpr int kOpaqueEnough = 8;  // pixels at least this opaque lend their colour to fainter ones
constexpr int kFillReach = 8;     // how far a faint pixel looks for them

/// Gives every pixel with alpha below 8 the mean colour of the pixels with alpha 8 or more in
/// the window of rows max(0, y - 8) .. min(y + 8, H - 1) - 1 and the same columns (black when
/// there is none). Only the pixels that keep their own colour are averaged, so running sums over
/// the source stay valid while pixels are filled: per column over the band of rows, then totals
/// along the row that give any window's sum by one subtraction. A band is at most 16 rows high,
/// so 32-bit sums cannot overflow.
void FillFaintColours(RgbaBuffer& buf) {
    const int w = buf.width, h = buf.height;
    std::vector<int32_t> column(static_cast<size_t>(w) * 4, 0);  // R, G, B, count over the row band
    std::vector<int32_t> prefix(static_cast<size_t>(w + 1) * 4, 0);  // the band's sums of columns [0, x)
    auto addRow = [&](int row, int sign) {
        const uint8_t* p = buf.At(0, row);
        int32_t* c = column.data();
        for (int x = 0; x < w; ++x, p += 4, c += 4) {
            if (p[3] < kOpaqueEnough) continue;
            c[0] += sign * p[0];
            c[1] += sign * p[1];
            c[2] += sign * p[2];
            c[3] += sign;
        }
    };
    int bandStart = 0, bandEnd = 0;  // rows [bandStart, bandEnd) are in the column sums
    for (int y = 0; y < h; ++y) {
        const int r0 = std::max(0, y - kFillReach);
        const int r1 = std::min(y + kFillReach, h - 1);
        bool anyFaint = false;
        for (int x = 0; x < w && !anyFaint; ++x) anyFaint = buf.At(x, y)[3] < kOpaqueEnough;
        if (!anyFaint) continue;
        // Move the band to [r0, r1); both ends only move down as y grows.
        if (r0 >= bandEnd || r1 <= bandStart || bandStart == bandEnd) {
            std::fill(column.begin(), column.end(), 0);
            bandStart = bandEnd = r0;
        }
        while (bandStart < r0) addRow(bandStart++, -1);
        if (bandEnd < bandStart) bandEnd = bandStart;
        while (bandEnd < r1) addRow(bandEnd++, +1);
        // Sums over the window of columns [n0, n1) from running totals along the row.
        prefix[0] = prefix[1] = prefix[2] = prefix[3] = 0;
        for (size_t i = 0; i < static_cast<size_t>(w) * 4; ++i) prefix[i + 4] = prefix[i] + column[i];
        int32_t lastCount = -1, lastSum[3] = {0, 0, 0};
        uint8_t lastColour[3] = {0, 0, 0};
        for (int x = 0; x < w; ++x) {
            uint8_t* p = buf.At(x, y);
            if (p[3] >= kOpaqueEnough) continue;
            const int n0 = std::max(0, x - kFillReach);
            const int n1 = std::max(n0, std::min(x + kFillReach, w - 1));
            const int32_t* a = &prefix[static_cast<size_t>(n0) * 4];
            const int32_t* b = &prefix[static_cast<size_t>(n1) * 4];
            const int32_t sum[4] = {b[0] - a[0], b[1] - a[1], b[2] - a[2], b[3] - a[3]};
            if (sum[3] != lastCount || sum[0] != lastSum[0] || sum[1] != lastSum[1] || sum[2] != lastSum[2]) {
                lastCount = sum[3];
                for (int c = 0; c < 3; ++c) {
                    lastSum[c] = sum[c];
                    lastColour[c] = sum[3] > 0 ? static_cast<uint8_t>(sum[c] / sum[3]) : 0;
                }
            }
            p[0] = lastColour[0];
            p[1] = lastColour[1];
            p[2] = lastColour[2];
        }
    }
}

uint8_t StoreByte(int64_t value) {
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

/// value / divisor rounded toward zero for 0 <= value < 2^53: a multiplication by the divisor's
/// reciprocal, then corrected where rounding carried it across an integer.
inline int64_t Quotient(int64_t value, int64_t divisor, double reciprocal) {
    // The product is within a thousandth of the quotient, so one step either way is enough.
    int64_t q = static_cast<int64_t>(static_cast<double>(value) * reciprocal);
    q -= q * divisor > value;
    q += (q + 1) * divisor <= value;
    return q;
}

/// Where a source line (column or row) of a shrink goes: `weight` thousandths of it to
/// destination line `dest`, `spill` to dest + 1. A line inside a destination line has 1000 and 0;
/// the line that ends one (it straddles the boundary) shares itself with the next by its offset
/// past the boundary, in thousandths truncated.
struct LineShare {
    int32_t dest;
    int32_t weight;
    int32_t spill;
    bool ends;  // the line finishes its destination line
};

/// Walks the boundaries b = s - 1, 2s - 1, ... exactly as the averaging rule states. Columns past
/// the last destination column (`capped`) count as inside it. Returns the destination line after
/// the last source line.
int SplitLines(int n, int nd, double s, bool capped, std::vector<LineShare>& lines) {
    lines.resize(static_cast<size_t>(n));
    double boundary = s - 1.0;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        LineShare& line = lines[size_t(i)];
        line.dest = k;
        if (i < boundary || (capped && k >= nd)) {
            line.weight = 1000, line.spill = 0, line.ends = false;
            continue;
        }
        line.spill = static_cast<int32_t>((i - boundary) * 1000.0);
        line.weight = 1000 - line.spill;
        line.ends = true;
        ++k;
        boundary += s;
    }
    return k;
}

/// Adds a row of bytes to 32-bit column sums.
void AddRowBytes(int32_t* sums, const uint8_t* row, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
        const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
        __m128i* s = reinterpret_cast<__m128i*>(sums + i);
        _mm_storeu_si128(s, _mm_add_epi32(_mm_loadu_si128(s), _mm_unpacklo_epi16(lo, zero)));
        _mm_storeu_si128(s + 1, _mm_add_epi32(_mm_loadu_si128(s + 1), _mm_unpackhi_epi16(lo, zero)));
        _mm_storeu_si128(s + 2, _mm_add_epi32(_mm_loadu_si128(s + 2), _mm_unpacklo_epi16(hi, zero)));
        _mm_storeu_si128(s + 3, _mm_add_epi32(_mm_loadu_si128(s + 3), _mm_unpackhi_epi16(hi, zero)));
    }
#endif
    for (; i < n; ++i) sums[i] += row[i];
}

/// Division of values below 2^31 by a fixed divisor below 2^22 as a multiplication and a shift:
/// with l = ceil(log2 divisor), k = 31 + l and magic = ceil(2^k / divisor), magic x divisor
/// exceeds 2^k by less than 2^l, which keeps the quotient exact for every such value.
struct ExactDivisor {
    uint64_t magic = 0;
    int shift = 0;
    explicit ExactDivisor(uint32_t divisor) {
        int l = 0;
        while ((uint64_t{1} << l) < divisor) ++l;
        shift = 31 + l;
        magic = ((uint64_t{1} << shift) + divisor - 1) / divisor;
    }
    uint32_t operator()(uint32_t value) const { return uint32_t((value * magic) >> shift); }
};

/// The shrink when both ratios are whole numbers: every boundary then falls between two source
/// lines, no line is shared and the rule reduces to the rounded mean of each block.
template <int C>
void ShrinkWholeBlocks(const uint8_t* src, int w, uint8_t* dst, int wd, int hd, int bx, int by) {
    const size_t rowBytes = static_cast<size_t>(w) * C;
    std::vector<int32_t> columnSums(rowBytes);
    const ExactDivisor byArea(uint32_t(bx) * uint32_t(by));
    const uint32_t half = uint32_t(bx) * uint32_t(by) / 2;
    for (int r = 0; r < hd; ++r) {
        std::fill(columnSums.begin(), columnSums.end(), 0);
        for (int y = r * by; y < (r + 1) * by; ++y)
            AddRowBytes(columnSums.data(), src + static_cast<size_t>(y) * rowBytes, rowBytes);
        uint8_t* out = dst + static_cast<size_t>(r) * wd * C;
        for (int k = 0; k < wd; ++k, out += C) {
            const int32_t* s = &columnSums[static_cast<size_t>(k) * bx * C];
            int32_t block[C] = {};
            for (int x = 0; x < bx; ++x)
                for (int c = 0; c < C; ++c) block[c] += s[static_cast<size_t>(x) * C + c];
            for (int c = 0; c < C; ++c) out[c] = StoreByte(byArea(uint32_t(block[c]) + half));
        }
    }
}

/// The shrink by exactly three to two both ways, as 24-unit icons take to 16 pixels: each source
/// line is whole in one destination line or shared half and half between two, so every product
/// of the rule is exact and a destination pixel is the rounded mean of its 2 x 2 corner of a
/// 3 x 3 block with weights 4 (its own corner), 2 (the shared edges) and 1 (the shared centre).
template <int C>
void ShrinkThreeToTwo(const uint8_t* src, int w, uint8_t* dst, int wd, int hd) {
    const size_t rowBytes = static_cast<size_t>(w) * C;
    const auto mean = [](uint32_t own, uint32_t edgeA, uint32_t edgeB, uint32_t centre) {
        return static_cast<uint8_t>((4 * own + 2 * (edgeA + edgeB) + centre + 4) / 9);
    };
    for (int r = 0; r < hd; r += 2) {
        const uint8_t* s0 = src + static_cast<size_t>(r / 2 * 3) * rowBytes;
        const uint8_t* s1 = s0 + rowBytes;
        const uint8_t* s2 = s1 + rowBytes;
        uint8_t* d0 = dst + static_cast<size_t>(r) * wd * C;
        uint8_t* d1 = d0 + static_cast<size_t>(wd) * C;
        for (int k = 0; k < wd; k += 2) {
            const size_t x = static_cast<size_t>(k / 2 * 3) * C;
            uint8_t* o0 = d0 + static_cast<size_t>(k) * C;
            uint8_t* o1 = d1 + static_cast<size_t>(k) * C;
            for (int c = 0; c < C; ++c) {
                const uint32_t p00 = s0[x + c], p01 = s0[x + C + c], p02 = s0[x + 2 * C + c];
                const uint32_t p10 = s1[x + c], p11 = s1[x + C + c], p12 = s1[x + 2 * C + c];
                const uint32_t p20 = s2[x + c], p21 = s2[x + C + c], p22 = s2[x + 2 * C + c];
                o0[c] = mean(p00, p01, p10, p11);
                o0[C + c] = mean(p02, p01, p12, p11);
                o1[c] = mean(p20, p10, p21, p11);
                o1[C + c] = mean(p22, p12, p21, p11);
            }
        }
    }
}

/// Area-weighted shrink in thousandths of a pixel of C interleaved channels (4: R, G, B, A; 1: a
/// single plane). A source pixel gives each destination pixel it overlaps floor(v x wx x wy /
/// 1000), wx and wy the shares of its column and row; each destination pixel is the rounded
/// quotient of its sum by its own area, the sum of the shares of its columns times that of its rows
/// over 1000. The shares are whole thousandths, so a pixel's area is not exactly sx x 1000 x sy:
/// divided by its own, a pixel covered by one value everywhere keeps that very value (a fully
/// covered pixel of an icon its exact colour and opacity). The floor only bites where both the column and
/// the row are shared; everywhere else the shares multiply exactly, so rows with whole weight are
/// gathered as plain column sums and weighted once when their destination row is done, and only
/// the rows shared between two destination rows are taken pixel by pixel. Work buffers are kept
/// by the thread; 64-bit sums keep large ratios from overflowing.
template <int C>
void ShrinkBox(const uint8_t* src, int w, int h, uint8_t* dst, int wd, int hd, double sx, double sy) {
    if (w % wd == 0 && h % hd == 0 && int64_t{w / wd} * (h / hd) <= (int64_t{1} << 22))
        return ShrinkWholeBlocks<C>(src, w, dst, wd, hd, w / wd, h / hd);
    if (2 * w == 3 * wd && 2 * h == 3 * hd) return ShrinkThreeToTwo<C>(src, w, dst, wd, hd);
    static thread_local std::vector<LineShare> cols, rows;
    static thread_local std::vector<int32_t> columnSums;
    static thread_local std::vector<int64_t> current, next;
    static thread_local std::vector<int64_t> areas;
    static thread_local std::vector<double> reciprocals;
    SplitLines(w, wd, sx, true, cols);
    SplitLines(h, hd, sy, false, rows);
    // The shares each destination column and row gathers, in thousandths.
    std::vector<int64_t> colShares(static_cast<size_t>(wd) + 2, 0), rowShares(static_cast<size_t>(hd) + 2, 0);
    for (const LineShare& col : cols) {
        colShares[size_t(col.dest)] += col.weight;
        colShares[size_t(col.dest) + 1] += col.spill;
    }
    for (const LineShare& row : rows) {
        rowShares[size_t(row.dest)] += row.weight;
        rowShares[size_t(row.dest) + 1] += row.spill;
    }
    areas.resize(static_cast<size_t>(wd));
    reciprocals.resize(static_cast<size_t>(wd));
    const size_t rowBytes = static_cast<size_t>(w) * C;
    const size_t sumCount = static_cast<size_t>(wd + 2) * C;  // the capped column past the end too
    columnSums.assign(rowBytes, 0);
    current.assign(sumCount, 0);
    next.assign(sumCount, 0);
    bool gathered = false;
    auto addGathered = [&] {
        const int32_t* s = columnSums.data();
        for (int x = 0; x < w; ++x, s += C) {
            const LineShare& col = cols[size_t(x)];
            int64_t* cur = &current[static_cast<size_t>(col.dest) * C];
            for (int c = 0; c < C; ++c) {
                cur[c] += int64_t{col.weight} * s[c];
                cur[c + C] += int64_t{col.spill} * s[c];
            }
        }
        std::fill(columnSums.begin(), columnSums.end(), 0);
        gathered = false;
    };
    auto writeRow = [&](int r) {
        // A pixel's value is sum / (its column shares x its row shares / 1000), rounded: the sum
        // times 1000 plus half the product, divided by the product.
        const int64_t rowShare = std::max<int64_t>(1, rowShares[size_t(r)]);
        for (int k = 0; k < wd; ++k) {
            areas[size_t(k)] = std::max<int64_t>(1, colShares[size_t(k)]) * rowShare;
            reciprocals[size_t(k)] = 1.0 / static_cast<double>(areas[size_t(k)]);
        }
        uint8_t* out = dst + static_cast<size_t>(r) * wd * C;
        const int64_t* sums = current.data();
        for (int k = 0; k < wd; ++k) {
            const int64_t area = areas[size_t(k)];
            for (int c = 0; c < C; ++c) {
                const int64_t value = sums[size_t(k) * C + c] * 1000 + area / 2;
                out[size_t(k) * C + c] = StoreByte(Quotient(value, area, reciprocals[size_t(k)]));
            }
        }
    };
    int r = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * rowBytes;
        const LineShare& line = rows[size_t(y)];
        if (line.spill == 0) {  // the whole row belongs to destination row r
            AddRowBytes(columnSums.data(), row, rowBytes);
            gathered = true;
        } else {
            if (gathered) addGathered();
            const int64_t fy = line.spill, gy = line.weight;
            for (int x = 0; x < w; ++x) {
                const LineShare& col = cols[size_t(x)];
                const uint8_t* p = row + static_cast<size_t>(x) * C;
                int64_t* cur = &current[static_cast<size_t>(col.dest) * C];
                int64_t* nxt = &next[static_cast<size_t>(col.dest) * C];
                if (col.spill == 0) {
                    for (int c = 0; c < C; ++c) {
                        cur[c] += gy * p[c];
                        nxt[c] += fy * p[c];
                    }
                    continue;
                }
                const int64_t fx = col.spill, gx = col.weight;
                for (int c = 0; c < C; ++c) {
                    const int64_t v = p[c];
                    cur[c] += v * gx * gy / 1000;
                    nxt[c] += v * gx * fy / 1000;
                    cur[c + C] += v * fx * gy / 1000;
                    nxt[c + C] += v * fx * fy / 1000;
                }
            }
        }
        if (!line.ends) continue;
        if (gathered) addGathered();
        if (r < hd) writeRow(r);
        std::swap(current, next);
        std::fill(next.begin(), next.end(), 0);
        ++r;
    }
    if (gathered) addGathered();
    if (r < hd) writeRow(r);
}

/// True when every pixel that lends its colour (alpha 8 or more) is black: then the faint pixels
/// take black too, every colour sum is 0 and only the alpha plane needs resampling. Runs of 16
/// pixels whose colour bytes are all 0 are passed without looking at their alpha.
bool ColourIsAllBlack(const wxImage& image) {
    const size_t n = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    auto lendsColour = [&](size_t i) {
        return alpha[i] >= kOpaqueEnough && (rgb[i * 3] | rgb[i * 3 + 1] | rgb[i * 3 + 2]) != 0;
    };
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i* p = reinterpret_cast<const __m128i*>(rgb + i * 3);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)), _mm_loadu_si128(p + 2));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) continue;
        for (size_t j = i; j < i + 16; ++j)
            if (lendsColour(j)) return false;
    }
#endif
    for (; i < n; ++i)
        if (lendsColour(i)) return false;
    return true;
}

/// True when every pixel that lends its colour (alpha 8 or more) has one and the same colour,
/// which goes into colour; false when there is none (ColourIsAllBlack covers that) or two differ.
bool LendersShareOneColour(const wxImage& image, uint8_t colour[3]) {
    const size_t n = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    size_t i = 0;
    while (i < n && alpha[i] < kOpaqueEnough) ++i;
    if (i == n) return false;
    std::memcpy(colour, rgb + i * 3, 3);
    // The rest compared four bytes at a time (the fourth, the next pixel's, masked off), all but
    // the last pixel, whose fourth byte lies past the plane.
    uint32_t ink = 0;
    std::memcpy(&ink, colour, 3);
    uint32_t differ = 0;
    for (++i; i + 1 < n; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, rgb + i * 3, 4);
        differ |= ((pixel ^ ink) & 0xFFFFFFu) & -static_cast<uint32_t>(alpha[i] >= kOpaqueEnough);
    }
    if (i < n && alpha[i] >= kOpaqueEnough) differ |= static_cast<uint32_t>(std::memcmp(rgb + i * 3, colour, 3) != 0);
    return differ == 0;
}

/// ShrinkThreeToTwo of an image whose pixels are each the colour or black (lit(x, y): 1 or 0)
/// over the alpha plane, straight into a new image. A channel's mean is the colour's channel times
/// the weighted count of coloured pixels in the pixel's corner of its block (0 to 9), rounded;
/// the ten values of each channel are worked out once.
template <typename Lit>
wxImage ShrinkOneColourThreeToTwo(Lit&& lit, const unsigned char* alpha, const uint8_t colour[3], int w, int wd,
                                  int hd) {
    wxImage result = AllocateImageWithAlpha(wd, hd);
    if (!result.IsOk()) return result;
    unsigned char* rgb = result.GetData();
    ShrinkThreeToTwo<1>(alpha, w, result.GetAlpha(), wd, hd);
    uint8_t shades[10][3];
    for (int k = 0; k <= 9; ++k)
        for (int c = 0; c < 3; ++c) shades[k][c] = static_cast<uint8_t>((colour[c] * k + 4) / 9);
    for (int r = 0; r < hd; r += 2) {
        const int y = r / 2 * 3;
        unsigned char* d0 = rgb + static_cast<size_t>(r) * wd * 3;
        unsigned char* d1 = d0 + static_cast<size_t>(wd) * 3;
        for (int k = 0; k < wd; k += 2) {
            const int x = k / 2 * 3;
            const int p00 = lit(x, y), p01 = lit(x + 1, y), p02 = lit(x + 2, y);
            const int p10 = lit(x, y + 1), p11 = lit(x + 1, y + 1), p12 = lit(x + 2, y + 1);
            const int p20 = lit(x, y + 2), p21 = lit(x + 1, y + 2), p22 = lit(x + 2, y + 2);
            std::memcpy(d0 + k * 3, shades[4 * p00 + 2 * (p01 + p10) + p11], 3);
            std::memcpy(d0 + k * 3 + 3, shades[4 * p02 + 2 * (p01 + p12) + p11], 3);
            std::memcpy(d1 + k * 3, shades[4 * p20 + 2 * (p10 + p21) + p11], 3);
            std::memcpy(d1 + k * 3 + 3, shades[4 * p22 + 2 * (p12 + p21) + p11], 3);
        }
    }
    return result;
}

/// The bits of the pixels of a row of n (at most 64) alpha values that lend their colour.
uint64_t LenderBits(const unsigned char* alpha, int n) {
    uint64_t bits = 0;
    int x = 0;
#if defined(__SSE2__)
    const __m128i faint = _mm_set1_epi8(kOpaqueEnough - 1);
    for (; x + 16 <= n; x += 16) {
        // Unsigned a >= 8 as max(a, 7) != 7.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + x));
        const uint32_t lends = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(a, faint), faint)));
        bits |= uint64_t{lends & 0xFFFFu} << x;
    }
#endif
    for (; x < n; ++x) bits |= uint64_t{alpha[x] >= kOpaqueEnough} << x;
    return bits;
}

/// The shrink of an image whose lending pixels share one colour, the very result of
/// FillFaintColours and ShrinkBox<4>: every pixel's colour after the fill is that colour (a lender,
/// or a faint pixel with a lender in its window, whose mean is that colour) or black (no lender
/// in reach), which the alpha plane alone tells, without summing colours over windows.
wxImage ShrinkOneColour(const unsigned char* alpha, int w, int h, const uint8_t colour[3], int wd, int hd, double sx,
                        double sy) {
    const bool threeToTwo = 2 * w == 3 * wd && 2 * h == 3 * hd;  // as ShrinkBox takes it: icons of 24 units to 16 pixels
    static thread_local std::vector<int32_t> counts;
    static thread_local std::vector<uint8_t> coloured, filled, shrunk;
    static thread_local std::vector<uint64_t> lit;  // narrow images: the coloured pixels of a row as bits
    // The look-up planes are kept for the next small image only (lit, a bit a pixel, up to as many
    // pixels as the others).
    auto dropLargePlanes = [&] {
        if (counts.size() > kKeptPlaneEntries || coloured.size() > kKeptPlaneEntries ||
            lit.size() > kKeptPlaneEntries / 64) {
            counts = {};
            coloured = {};
            filled = {};
            shrunk = {};
            lit = {};
        }
    };
    if (w <= 64) {
        // Narrow images (icons at small sizes) as a bit per pixel: a window of FillFaintColours
        // holds the lenders at columns x - 8 .. x + 7 and rows y - 8 .. y + 7, but none in the
        // last column or row. lit gathers a row's coloured pixels: its lenders and those in reach
        // of one.
        lit.assign(static_cast<size_t>(h), 0);
        const uint64_t lastColumn = uint64_t{1} << (w - 1);
        for (int y = 0; y < h; ++y) {
            const uint64_t lenders = LenderBits(alpha + static_cast<size_t>(y) * w, w);
            lit[size_t(y)] |= lenders;
            if (y + 1 == h) break;
            const uint64_t lending = lenders & ~lastColumn;
            uint64_t reach = lending;
            for (int d = 1; d <= kFillReach; ++d) reach |= lending << d | (d < kFillReach ? lending >> d : 0);
            for (int k = std::max(0, y - kFillReach + 1); k <= std::min(h - 1, y + kFillReach); ++k) lit[size_t(k)] |= reach;
        }
        if (threeToTwo) {
            wxImage result = ShrinkOneColourThreeToTwo(
                [&](int x, int y) { return static_cast<int>((lit[size_t(y)] >> x) & 1); }, alpha, colour, w, wd, hd);
            dropLargePlanes();
            return result;
        }
        coloured.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) coloured[static_cast<size_t>(y) * w + x] = (lit[size_t(y)] >> x) & 1;
    } else {
        coloured.resize(static_cast<size_t>(w) * h);
        // Lenders counted over every rectangle [0, x) x [0, y): any window's count by four look-ups.
        counts.assign(static_cast<size_t>(w + 1) * (h + 1), 0);
        const size_t stride = static_cast<size_t>(w) + 1;
        for (int y = 0; y < h; ++y) {
            int32_t run = 0;
            for (int x = 0; x < w; ++x) {
                run += alpha[static_cast<size_t>(y) * w + x] >= kOpaqueEnough;
                counts[(y + 1) * stride + x + 1] = counts[y * stride + x + 1] + run;
            }
        }
        // 1 where the pixel's colour after the fill is the colour, 0 where it is black; the
        // windows are FillFaintColours' own.
        for (int y = 0; y < h; ++y) {
            const int r0 = std::max(0, y - kFillReach), r1 = std::min(y + kFillReach, h - 1);
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (alpha[i] >= kOpaqueEnough) {
                    coloured[i] = 1;
                    continue;
                }
                const int n0 = std::max(0, x - kFillReach), n1 = std::max(n0, std::min(x + kFillReach, w - 1));
                const int32_t lenders = r1 <= r0 ? 0
                                                 : counts[r1 * stride + n1] - counts[r0 * stride + n1] -
                                                       counts[r1 * stride + n0] + counts[r0 * stride + n0];
                coloured[i] = lenders > 0;
            }
        }
    }
    if (threeToTwo) {
        wxImage result = ShrinkOneColourThreeToTwo(
            [&](int x, int y) { return static_cast<int>(coloured[static_cast<size_t>(y) * w + x]); }, alpha, colour, w,
            wd, hd);
        dropLargePlanes();
        return result;
    }
    // The filled image, shrunk as FillFaintColours' result is.
    filled.resize(coloured.size() * 4);
    shrunk.resize(static_cast<size_t>(wd) * hd * 4);
    uint32_t ink = 0;
    std::memcpy(&ink, colour, 3);
    for (size_t i = 0; i < coloured.size(); ++i) {
        const uint32_t pixel = (coloured[i] ? ink : 0) | static_cast<uint32_t>(alpha[i]) << 24;
        std::memcpy(&filled[i * 4], &pixel, 4);
    }
    ShrinkBox<4>(filled.data(), w, h, shrunk.data(), wd, hd, sx, sy);
    dropLargePlanes();
    return ImageFromRgba(shrunk.data(), wd, hd, static_cast<size_t>(wd) * 4);
}

/// The shrink of an image whose lending pixels are all black (or that has none): a black colour
/// plane over the shrunk alpha plane.
wxImage ShrinkBlack(const unsigned char* alpha, int w, int h, int wd, int hd, double sx, double sy) {
    wxImage result = AllocateImageWithAlpha(wd, hd);
    if (!result.IsOk()) return result;
    std::memset(result.GetData(), 0, static_cast<size_t>(wd) * hd * 3);
    ShrinkBox<1>(alpha, w, h, result.GetAlpha(), wd, hd, sx, sy);
    return result;
}

/// Bilinear stretch; faint neighbours (alpha below 8) borrow the colour of the first
/// neighbour with alpha above 8.
RgbaBuffer StretchBilinear(const RgbaBuffer& src, int wd, int hd, double sx, double sy) {
    RgbaBuffer dst(wd, hd);
    const int w = src.width, h = src.height;
    for (int v = 0; v < hd; ++v) {
        const double yr = v * sy;
        const int y0 = static_cast<int>(yr);
        const int y1 = std::min(y0 + 1, h - 1);
        const double fy = yr - y0;
        for (int u = 0; u < wd; ++u) {
            const double xr = u * sx;
            const int x0 = static_cast<int>(xr);
            const int x1 = std::min(x0 + 1, w - 1);
            const double fx = xr - x0;
            uint8_t n[4][4];  // P00, P10, P01, P11
            std::memcpy(n[0], src.At(x0, y0), 4);
            std::memcpy(n[1], src.At(x1, y0), 4);
            std::memcpy(n[2], src.At(x0, y1), 4);
            std::memcpy(n[3], src.At(x1, y1), 4);
            const uint8_t* fill = nullptr;
            for (auto& p : n)
                if (p[3] > kOpaqueEnough) { fill = p; break; }
            if (fill) {
                const uint8_t colour[3] = {fill[0], fill[1], fill[2]};
                for (auto& p : n)
                    if (p[3] < kOpaqueEnough) std::memcpy(p, colour, 3);
            }
            uint8_t* out = dst.At(u, v);
            for (int c = 0; c < 4; ++c) {
                const double value = (n[1][c] * (1 - fy) + n[3][c] * fy) * fx + (1 - fx) * (n[0][c] * (1 - fy) + n[2][c] * fy);
                out[c] = static_cast<uint8_t>(value);
            }
        }
    }
    return dst;
}

}  // namespace

wxImage ResampleImage(const wxImage& image, int width, int height) {
    if (!image.IsOk() || width <= 0 || height <= 0) return image;
    if (!image.HasAlpha()) return image.Scale(width, height, wxIMAGE_QUALITY_HIGH);
    const int w = image.GetWidth(), h = image.GetHeight();
    const int kx = width / w, ky = height / h;
    const int ex = kx >= 2 ? kx - 1 : 0;
    const int ey = ky >= 2 ? ky - 1 : 0;
    const int wd = width + ex, hd = height + ey;
    if (wd == w && hd == h) return image;
    const double sx = static_cast<double>(w) / wd;
    const double sy = static_cast<double>(h) / hd;
    static thread_local std::vector<uint8_t> kept;
    if (w > wd && h > hd) {  // shrinking both ways: never enlarged, so never cropped
        if (ColourIsAllBlack(image)) return ShrinkBlack(image.GetAlpha(), w, h, wd, hd, sx, sy);
        uint8_t colour[3];
        if (LendersShareOneColour(image, colour))  // an icon of one colour, as recolouring makes them
            return ShrinkOneColour(image.GetAlpha(), w, h, colour, wd, hd, sx, sy);
        RgbaBuffer src = ToRgba(image, std::move(kept));
        FillFaintColours(src);
        RgbaBuffer dst(wd, hd);
        ShrinkBox<4>(src.pixels.data(), w, h, dst.pixels.data(), wd, hd, sx, sy);
        if (src.pixels.size() <= kKeptBufferBytes) kept = std::move(src.pixels);
        return ImageFromRgba(dst.pixels.data(), wd, hd, static_cast<size_t>(wd) * 4);
    }
    RgbaBuffer src = ToRgba(image, std::move(kept));
    const RgbaBuffer dst = StretchBilinear(src, wd, hd, sx, sy);
    if (src.pixels.size() <= kKeptBufferBytes) kept = std::move(src.pixels);
    wxImage result = ImageFromRgba(dst.pixels.data(), wd, hd, static_cast<size_t>(wd) * 4);
    if (ex != 0 || ey != 0) result = result.GetSubImage(wxRect(0, ey, width, height));
    return result;
}

wxImage ShrinkOneColourImage(const unsigned char* alpha, int w, int h, const uint8_t colour[3], int width,
                             int height) {
    if (!alpha || w <= width || h <= height || width <= 0 || height <= 0) return wxImage();
    const double sx = static_cast<double>(w) / width;
    const double sy = static_cast<double>(h) / height;
    if ((colour[0] | colour[1] | colour[2]) == 0) return ShrinkBlack(alpha, w, h, width, height, sx, sy);
    return ShrinkOneColour(alpha, w, h, colour, width, height, sx, sy);
}
