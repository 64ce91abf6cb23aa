#include "svg/SvgRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <tmmintrin.h>
#define QUILLORA_SSSE3_EMIT 1
#include <immintrin.h>
#endif

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Sub-scanlines a pixel row is sampled on: large pictures take kCoarseSubsamples; small ones,
// where a pixel is a large part of a stroke's width or a dot, take kFineSubsamples, since five
// rows of samples misjudge the area of a pixel-wide dot by up to a tenth (fifteen agree with the
// reference renderer on open icon sets better than sixteen).
constexpr int kCoarseSubsamples = 5;
constexpr int kFineSubsamples = 15;
// Pictures up to this many pixels a side are sampled finely.
constexpr int kFineSide = 64;
// How far a chord of a flattened curve may stray from the curve, in pixels: half as far in
// pictures sampled finely. A chord lies inside its curve, so that a curved stroke's two sides
// both sit inward of it; at icon sizes a tenth of a pixel was a tenth of a stroke's width there.
constexpr float kFlatness = 0.1f;
constexpr float kFineFlatness = 0.05f;
// Positions along a sub-scanline in fixed point. An edge steps by its rounded slope from one
// sub-scanline to the next, so the rounding adds up along it: sixteen bits of fraction keep a
// long edge within a few hundredths of a pixel of its place (ten let a slanted edge 20 pixels
// long in 15 sub-scanlines each drift by a tenth of a pixel).
constexpr int kFixShift = 16;
constexpr int kFix = 1 << kFixShift;
constexpr int kFixMask = kFix - 1;
// Coverage is added up in units of 1/16 of the eight-bit scale and rounded to it per pixel, so
// that the partial weights of a pixel's sub-scanlines don't each round by up to half a unit. A
// covered pixel's sub-scanlines add up to 255 units of the scale either way.
constexpr int kCoverageBits = 4;
template <int kSubsamples>
constexpr int kCoverageWeight = (255 << kCoverageBits) / kSubsamples;
static_assert(kCoverageWeight<kCoarseSubsamples> * kCoarseSubsamples == 255 << kCoverageBits &&
              kCoverageWeight<kFineSubsamples> * kFineSubsamples == 255 << kCoverageBits);
// Bounds that keep hostile sizes finite and cheap: fixed-point positions far outside any buffer
// (2^24 pixels; with steps of at most as much, 2^18 sub-scanlines stay within 64 bits),
// segments of round caps and joins, pieces of a curve, and dash cuts per stroke.
constexpr double kFixLimit = (double)(1LL << 40);
constexpr int kMaxCapSegments = 512;
constexpr int kMaxCurvePieces = 1024;
// The largest turn of one chord of a curve, a round cap or a round join (15 degrees): a circle
// keeps more than 0.98 of its area, a round-capped dot more than 0.95, at every size.
constexpr float kMaxTurn = kPi / 12.0f;
constexpr long kMaxDashCuts = 1L << 20;

constexpr uint8_t kPointCorner = 1;
constexpr uint8_t kPointBevel = 2;
constexpr uint8_t kPointLeft = 4;

struct Edge {
    float x0, y0, x1, y1;
    int dir;
};

struct Point {
    float x, y;
    float dx, dy;
    float len;
    float mx, my;
    uint8_t flags;
};

struct ActiveEdge {
    int64_t x, dx;
    float ey;
    int dir;
};

// A layer's paint: its colour, or its gradient's geometry and the index of its ramp of 256
// colours in the rasteriser's ramp array (only gradients take a ramp: an image of many one-colour
// shapes keeps a few bytes a shape).
struct PaintCache {
    int8_t kind;
    uint8_t spread;
    float xform[6];
    uint32_t colour;
    int ramp;
    // A padded linear gradient's colour before its start: its first stop's, where the ramp's first
    // entry holds the last of several stops at the start.
    uint32_t before;
};

// One fill or stroke of a shape: its edges (a run of the edge array sorted by top) and where its
// scan conversion stands. Every layer of the image is scanned band by band of rows, in the image's
// order within each band, so that a band's pixels stay in the cache from the first paint to the
// output.
struct Layer {
    int edgeBegin, edgeEnd;
    int index;        // the next edge to join the active list
    int activeCount;  // edges crossing the current sub-scanline, by x, from actives[edgeBegin] on
    int nextRow;         // the first row not scanned yet
    bool done;           // no edge is active or left
    uint8_t fillRule;
};

template <typename T>
bool Grow(T*& items, int& capacity, int needed) {
    if (needed <= capacity) return true;
    int grown = capacity ? capacity : 64;
    while (grown < needed) {
        if (grown > (1 << 28)) return false;
        grown *= 2;
    }
    T* items2 = static_cast<T*>(std::realloc(items, sizeof(T) * (size_t)grown));
    if (!items2) return false;
    items = items2;
    capacity = grown;
    return true;
}

}  // namespace

struct SvgRasterizer {
    // How far, in pixels, the chords of curves, round caps and round joins may stray from them.
    float tessTol;
    float distTol;
    Edge* edges;
    int edgeCount, edgeCapacity;
    // Scratch for ordering a layer's edges by the sub-scanline they join on: the edges and one
    // count per sub-scanline (grown as needed, kept between calls).
    Edge* edgeScratch;
    int edgeScratchCapacity;
    int* joinCounts;
    int joinCountCapacity;
    Point* points;
    int pointCount, pointCapacity;
    Point* points2;
    int pointCount2, pointCapacity2;
    // The active edges of every layer: a layer's never outnumber its edges, so layer edges
    // [edgeBegin, edgeEnd) keep theirs in actives[edgeBegin...] between bands.
    ActiveEdge* actives;
    int activeCapacity;
    // Coverage of the current row as differences between neighbouring pixels: a span adds its
    // partial end pixels and the start and end of its full run, whatever its length, and one
    // running sum per row gives each pixel's coverage (width + 2 cells, zero between rows).
    int32_t* cells;
    int cellsWidth;
    // One bit per cell, set where a span changed it: a row's pixels between two marked cells share
    // one coverage and are painted (or skipped) as a run.
    uint64_t* marks;
    // Four rows of bits, one per pixel, set where the pixel is not transparent.
    uint64_t* opaque;
    int opaqueWords;
    // The layers of the current call and their paints (grown as needed, kept between calls).
    Layer* layers;
    int layerCount, layerCapacity;
    PaintCache* paints;
    int paintCapacity;
    // The gradient layers' colour ramps, 256 colours each (grown as needed, kept between calls).
    uint32_t* ramps;
    int rampCount, rampCapacity;
    // Per row, the leftmost and rightmost pixel any span touched in this call (rowRange holds
    // 2 x height ints); pixels outside stay transparent black.
    int* rowRange;
    int rowRangeCapacity;
    // Per row, the pixels cleared to transparent black in this call (2 x height ints after the
    // ranges): the touched ranges widened by two pixels and rows, all the final passes read. The
    // rest of the buffer is not read, and is cleared (or not copied) only at the end. Painting
    // coverage, a row's pair is 0, width - 1 once its first paint wrote it whole.
    int* cleared;
    // Scratch arrays of active edges for sorting and joining (grown as needed, kept between calls).
    ActiveEdge* sortList;
    int sortCapacity;
    ActiveEdge* joinList;
    int joinCapacity;
    // The rows painted into: the caller's buffer, or (ringRows > 0) the rasteriser's own ring of
    // ringRows rows where row y lives at y % ringRows, enough for one band and the rows around it.
    uint8_t* bitmap;
    int width, height, stride;
    int ringRows;
    int bandRows;
    uint8_t* ring;
    size_t ringBytes;
    // Painting coverage only (one byte a pixel, the alpha plane itself): every layer has one solid
    // colour, so that every pixel's straight colour follows from the coverage around it.
    bool coverageOnly;
    // Painting coverage for a caller that takes the colour itself: no colour plane is written.
    bool alphaAlone;
    uint8_t coverageColour[3];
    uint8_t coverageBlock[192];  // sixty-four pixels of the colour
    // Sub-scanlines per pixel row in this call (kCoarseSubsamples or kFineSubsamples).
    int subsamples;
    // Layers were painted into the buffer before the last ones were built (FlushLayers): the
    // buffer holds premultiplied colours, and painting coverage alone is ruled out.
    bool flushed;
    // Painting coverage for a buffer: the rows go out there, straight RGBA.
    uint8_t* output;
    int outputStride;
    // Painting coverage: bytes of the output still to be cleared, the black stretches of rows
    // gone out so far that lie next to each other (clearLength 0: none).
    uint8_t* clearFrom;
    size_t clearLength;
};

namespace {

inline uint8_t* Row(const SvgRasterizer* r, int y) {
    const int slot = r->ringRows > 0 ? y % r->ringRows : y;
    return r->bitmap + (size_t)slot * (size_t)r->stride;
}

// ---- Building edges and points ------------------------------------------------------------------

void AddEdge(SvgRasterizer* r, float x0, float y0, float x1, float y1) {
    if (y0 == y1) return;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    if (!Grow(r->edges, r->edgeCapacity, r->edgeCount + 1)) return;
    Edge& e = r->edges[r->edgeCount++];
    if (y0 < y1) {
        e = {x0, y0, x1, y1, 1};
    } else {
        e = {x1, y1, x0, y0, -1};
    }
}

void AddPoint(SvgRasterizer* r, float x, float y, uint8_t flags) {
    if (r->pointCount > 0) {
        Point& last = r->points[r->pointCount - 1];
        float dx = x - last.x, dy = y - last.y;
        if (dx * dx + dy * dy < r->distTol * r->distTol) {
            last.flags |= flags;
            return;
        }
    }
    if (!Grow(r->points, r->pointCapacity, r->pointCount + 1)) return;
    Point& p = r->points[r->pointCount++];
    std::memset(&p, 0, sizeof(p));
    p.x = x;
    p.y = y;
    p.flags = flags;
}

void AppendPoint(SvgRasterizer* r, const Point& point) {
    if (!Grow(r->points, r->pointCapacity, r->pointCount + 1)) return;
    r->points[r->pointCount++] = point;
}

// The angle between two directions (within 1e-5 radians), 0 when either has no length.
float TurnBetween(float ax, float ay, float bx, float by) {
    const float cross = std::fabs(ax * by - ay * bx), dot = ax * bx + ay * by;
    const float along = std::fabs(dot);
    const float larger = std::max(cross, along);
    if (!(larger > 0.0f)) return 0.0f;
    // The arc tangent of the smaller over the larger (at most 1) by a polynomial, then its octant.
    const float t = std::min(cross, along) / larger, u = t * t;
    float angle = (((-0.0464964749f * u + 0.15931422f) * u - 0.327622764f) * u * t) + t;
    if (cross > along) angle = kPi / 2.0f - angle;
    return dot < 0.0f ? kPi - angle : angle;
}

// The number of chords a cubic is cut into: enough that none strays more than the flatness
// tolerance from the curve (the larger second difference of the control points bounds that), and
// that none turns by more than kMaxTurn (the turn of the control polygon bounds the curve's), so
// that a small circle stays round however few pixels it spans.
int CubicPieces(const SvgRasterizer* r, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                float y4) {
    const float ax = x1 - 2.0f * x2 + x3, ay = y1 - 2.0f * y2 + y3;
    const float bx = x2 - 2.0f * x3 + x4, by = y2 - 2.0f * y3 + y4;
    const float bend = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
    const float forFlatness = std::sqrt(0.75f * bend / r->tessTol);
    // The control polygon turns by 2 pi at most.
    if (forFlatness >= 2.0f * kPi / kMaxTurn) return forFlatness < (float)kMaxCurvePieces ? (int)std::ceil(forFlatness)
                                                                                        : kMaxCurvePieces;
    // The control polygon's legs that have a length, and the turns between them.
    float legs[3][2] = {{x2 - x1, y2 - y1}, {x3 - x2, y3 - y2}, {x4 - x3, y4 - y3}};
    float turn = 0.0f;
    const float* previous = nullptr;
    for (const auto& leg : legs) {
        if (leg[0] == 0.0f && leg[1] == 0.0f) continue;
        if (previous) turn += TurnBetween(previous[0], previous[1], leg[0], leg[1]);
        previous = leg;
    }
    // A turn of a whole multiple of kMaxTurn (a quarter circle) takes that many pieces, whichever
    // way its last digits round.
    const float pieces = std::max(forFlatness, turn / kMaxTurn - 1e-3f);
    // Not-a-number (from endless coordinates) takes the most.
    if (!(pieces <= (float)kMaxCurvePieces)) return kMaxCurvePieces;
    return std::max(1, (int)std::ceil(pieces));
}

// Adds the points that cut the cubic (whose start is added already) into chords, the end with flags.
void FlattenCubic(SvgRasterizer* r, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  uint8_t flags) {
    const int pieces = CubicPieces(r, x1, y1, x2, y2, x3, y3, x4, y4);
    const float step = 1.0f / (float)pieces;
    for (int i = 1; i < pieces; ++i) {
        const float t = (float)i * step, u = 1.0f - t;
        const float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
        AddPoint(r, b0 * x1 + b1 * x2 + b2 * x3 + b3 * x4, b0 * y1 + b1 * y2 + b2 * y3 + b3 * y4, 0);
    }
    AddPoint(r, x4, y4, flags);
}

void FlattenSubpathPoints(SvgRasterizer* r, const SvgSubpath* path, float scale, uint8_t flags) {
    const float* p = path->points;
    AddPoint(r, p[0] * scale, p[1] * scale, flags);
    for (int i = 0; i + 3 < path->pointCount; i += 3) {
        const float* c = &p[i * 2];
        FlattenCubic(r, c[0] * scale, c[1] * scale, c[2] * scale, c[3] * scale, c[4] * scale, c[5] * scale,
                     c[6] * scale, c[7] * scale, flags);
    }
}

void FlattenForFill(SvgRasterizer* r, const SvgShape* shape, float scale) {
    for (const SvgSubpath* path = shape->paths; path; path = path->next) {
        if (path->pointCount < 1) continue;
        r->pointCount = 0;
        FlattenSubpathPoints(r, path, scale, 0);
        AddPoint(r, path->points[0] * scale, path->points[1] * scale, 0);
        for (int i = 0, j = r->pointCount - 1; i < r->pointCount; j = i++)
            AddEdge(r, r->points[j].x, r->points[j].y, r->points[i].x, r->points[i].y);
    }
}

// ---- Stroke outlines ----------------------------------------------------------------------------

struct Sides {
    float ax, ay;  // side A: p - n * h
    float bx, by;  // side B: p + n * h
};

void SideA(SvgRasterizer* r, Sides& s, float x, float y) {
    AddEdge(r, x, y, s.ax, s.ay);
    s.ax = x;
    s.ay = y;
}

void SideB(SvgRasterizer* r, Sides& s, float x, float y) {
    AddEdge(r, s.bx, s.by, x, y);
    s.bx = x;
    s.by = y;
}

void Normalize(float& x, float& y) {
    float d = std::sqrt(x * x + y * y);
    if (d > 1e-6f) {
        x /= d;
        y /= d;
    }
}

void PreparePoints(SvgRasterizer* r, float miterLimit, uint8_t lineJoin) {
    int n = r->pointCount;
    Point* pts = r->points;
    Point* p0 = &pts[n - 1];
    Point* p1 = &pts[0];
    for (int i = 0; i < n; ++i) {
        p0->dx = p1->x - p0->x;
        p0->dy = p1->y - p0->y;
        float len = std::sqrt(p0->dx * p0->dx + p0->dy * p0->dy);
        if (len > 1e-6f) {
            p0->dx /= len;
            p0->dy /= len;
        }
        p0->len = len;
        p0 = p1++;
    }
    p0 = &pts[n - 1];
    p1 = &pts[0];
    for (int i = 0; i < n; ++i) {
        float k0x = p0->dy, k0y = -p0->dx;
        float k1x = p1->dy, k1y = -p1->dx;
        p1->mx = (k0x + k1x) * 0.5f;
        p1->my = (k0y + k1y) * 0.5f;
        float q = p1->mx * p1->mx + p1->my * p1->my;
        if (q > 0.000001f) {
            float s = std::min(1.0f / q, 600.0f);
            p1->mx *= s;
            p1->my *= s;
        }
        p1->flags = (p1->flags & kPointCorner) ? kPointCorner : 0;
        if (p1->dx * p0->dy - p0->dx * p1->dy > 0.0f) p1->flags |= kPointLeft;
        if (p1->flags & kPointCorner) {
            if (q * miterLimit * miterLimit < 1.0f || lineJoin == SvgJoinBevel || lineJoin == SvgJoinRound)
                p1->flags |= kPointBevel;
        }
        p0 = p1++;
    }
}

// A cap at p with direction (dx, dy). At the start it sets both sides (from side A to side B); at
// the end it joins side B to side A.
void Cap(SvgRasterizer* r, Sides& s, const Point& p, float dx, float dy, float h, uint8_t cap, int ncap, bool start) {
    float nx = dy, ny = -dx;
    float px = p.x, py = p.y;
    if (cap == SvgCapSquare) {
        px -= dx * h;
        py -= dy * h;
    }
    int count = cap == SvgCapRound ? ncap : 2;
    float prevX = 0, prevY = 0;
    for (int i = 0; i < count; ++i) {
        float x, y;
        if (cap == SvgCapRound) {
            float a = (float)i / (float)(ncap - 1) * kPi;
            float ca = std::cos(a), sa = std::sin(a);
            x = p.x - nx * ca * h - dx * sa * h;
            y = p.y - ny * ca * h - dy * sa * h;
        } else {
            float side = i == 0 ? -h : h;
            x = px + nx * side;
            y = py + ny * side;
        }
        if (i == 0) {
            if (start) {
                s.ax = x;
                s.ay = y;
            } else {
                AddEdge(r, s.bx, s.by, x, y);
            }
        } else {
            AddEdge(r, prevX, prevY, x, y);
        }
        prevX = x;
        prevY = y;
    }
    if (start) {
        s.bx = prevX;
        s.by = prevY;
    } else {
        AddEdge(r, prevX, prevY, s.ax, s.ay);
    }
}

// The points of a round join's arc from the normal of the chord before p1 to that of the chord
// after it: as many chords as the half circle of a cap has on this part of it. offset(x, y) takes
// each point's offset (cos a, sin a) * h from p1; side B lies on p1 + offset, side A on p1 - offset.
template <typename Offset>
void RoundJoinArc(const Point& p0, const Point& p1, float h, int ncap, Offset offset) {
    float a0 = std::atan2(-p0.dx, p0.dy);
    float a1 = std::atan2(-p1.dx, p1.dy);
    float da = a1 - a0;
    if (da < kPi) da += kPi * 2;
    if (da > kPi) da -= kPi * 2;
    const float steps = std::ceil(std::fabs(da) / kPi * (float)(ncap - 1));
    const int n = steps >= 1.0f ? (steps < (float)(ncap - 1) ? (int)steps + 1 : ncap) : 2;  // NaN angles take 2
    for (int i = 0; i < n; ++i) {
        float a = a0 + (float)i / (float)(n - 1) * da;
        offset(std::cos(a) * h, std::sin(a) * h);
    }
}

// A turn sharper than this (the cosine of 30 degrees, twice the largest turn of a chord of a
// curve) is a corner's, not a curve's: inside a flattened curve it is a cusp, where the curve
// turns back on itself.
constexpr float kCosCuspTurn = 0.8660254f;

// True when the inner sides of the chords before and after p1, offset by h, cross beyond the
// shorter chord's length: a stroke wider than the chords are long, turning sharply. The inner
// offsets then fold back past each other, and an outline that goes straight from one to the
// other leaves the inside of the turn uncovered.
bool InnerSideFolds(const Point& p0, const Point& p1, float h) {
    const float cross = std::fabs(p0.dx * p1.dy - p0.dy * p1.dx), dot = p0.dx * p1.dx + p0.dy * p1.dy;
    // The crossing lies h * tan(turn / 2) = h * cross / (1 + dot) along each chord from p1.
    return h * cross > std::min(p0.len, p1.len) * (1.0f + dot);
}

void Join(SvgRasterizer* r, Sides& s, const Point& p0, const Point& p1, float h, uint8_t lineJoin, int ncap) {
    float k0x = p0.dy, k0y = -p0.dx;
    float k1x = p1.dy, k1y = -p1.dx;
    const bool corner = (p1.flags & kPointCorner) != 0;
    // Inside a curve a point is joined by the chords' mean normal, unless the curve turns back
    // there: the sweep of the stroke's width around a cusp is round, as around a round join.
    const bool sharp = p0.dx * p1.dx + p0.dy * p1.dy < kCosCuspTurn;
    const bool cusp = !corner && sharp;
    // Turns as gentle as a curve's (where two curves meet smoothly) keep the two sides as inside
    // a curve, however wide the stroke.
    if (sharp && InnerSideFolds(p0, p1, h)) {
        // The inner side runs through p1 itself (from the end of one chord's offset to the start
        // of the next's), so that the nonzero winding covers all the turn sweeps on that side;
        // the outer side takes the join. A left turn has its inner side on side B.
        const uint8_t join = cusp ? (uint8_t)SvgJoinRound : lineJoin;
        const bool left = (p1.flags & kPointLeft) != 0;
        const float sign = left ? 1.0f : -1.0f;  // of the inner side
        auto inner = [&](float x, float y) { left ? SideB(r, s, x, y) : SideA(r, s, x, y); };
        auto outer = [&](float x, float y) { left ? SideA(r, s, x, y) : SideB(r, s, x, y); };
        if (join == SvgJoinRound) {
            RoundJoinArc(p0, p1, h, ncap, [&](float ox, float oy) { outer(p1.x - sign * ox, p1.y - sign * oy); });
        } else if (join == SvgJoinBevel || (p1.flags & kPointBevel)) {
            outer(p1.x - sign * k0x * h, p1.y - sign * k0y * h);
            outer(p1.x - sign * k1x * h, p1.y - sign * k1y * h);
        } else {
            outer(p1.x - sign * p1.mx * h, p1.y - sign * p1.my * h);
        }
        inner(p1.x + sign * k0x * h, p1.y + sign * k0y * h);
        inner(p1.x, p1.y);
        inner(p1.x + sign * k1x * h, p1.y + sign * k1y * h);
    } else if (!corner && !cusp) {
        SideA(r, s, p1.x - p1.mx * h, p1.y - p1.my * h);
        SideB(r, s, p1.x + p1.mx * h, p1.y + p1.my * h);
    } else if (cusp || lineJoin == SvgJoinRound) {
        RoundJoinArc(p0, p1, h, ncap, [&](float ox, float oy) {
            SideA(r, s, p1.x - ox, p1.y - oy);
            SideB(r, s, p1.x + ox, p1.y + oy);
        });
    } else if (lineJoin == SvgJoinBevel || (p1.flags & kPointBevel)) {
        SideA(r, s, p1.x - k0x * h, p1.y - k0y * h);
        SideA(r, s, p1.x - k1x * h, p1.y - k1y * h);
        SideB(r, s, p1.x + k0x * h, p1.y + k0y * h);
        SideB(r, s, p1.x + k1x * h, p1.y + k1y * h);
    } else if (p1.flags & kPointLeft) {
        SideA(r, s, p1.x - p1.mx * h, p1.y - p1.my * h);
        SideB(r, s, p1.x + k0x * h, p1.y + k0y * h);
        SideB(r, s, p1.x + k1x * h, p1.y + k1y * h);
    } else {
        SideA(r, s, p1.x - k0x * h, p1.y - k0y * h);
        SideA(r, s, p1.x - k1x * h, p1.y - k1y * h);
        SideB(r, s, p1.x + p1.mx * h, p1.y + p1.my * h);
    }
}

void ExpandStroke(SvgRasterizer* r, bool closed, uint8_t lineJoin, uint8_t lineCap, float width) {
    float h = width * 0.5f;
    int n = r->pointCount;
    Point* pts = r->points;
    // Points of a half circle: chords within the flatness tolerance of the circle, each turning by
    // kMaxTurn at most however thin the stroke.
    const double ratio = std::max(0.0, 1.0 - (double)r->tessTol / (double)h);
    const double steps = std::ceil(std::max(kPi / (2.0 * std::acos(std::min(1.0, ratio))), (double)(kPi / kMaxTurn)));
    const int ncap = steps >= kMaxCapSegments || !(steps == steps) ? kMaxCapSegments + 1 : (int)steps + 1;
    Sides s{};
    if (closed) {
        const Point& last = pts[n - 1];
        const Point& first = pts[0];
        float nx = last.dy, ny = -last.dx;
        float mx = (last.x + first.x) * 0.5f, my = (last.y + first.y) * 0.5f;
        s = {mx - nx * h, my - ny * h, mx + nx * h, my + ny * h};
        Sides start = s;
        for (int i = 0; i < n; ++i) Join(r, s, pts[(i + n - 1) % n], pts[i], h, lineJoin, ncap);
        AddEdge(r, start.ax, start.ay, s.ax, s.ay);
        AddEdge(r, s.bx, s.by, start.bx, start.by);
    } else {
        float dx = pts[1].x - pts[0].x, dy = pts[1].y - pts[0].y;
        Normalize(dx, dy);
        Cap(r, s, pts[0], dx, dy, h, lineCap, ncap, true);
        for (int i = 1; i < n - 1; ++i) Join(r, s, pts[i - 1], pts[i], h, lineJoin, ncap);
        dx = pts[n - 1].x - pts[n - 2].x;
        dy = pts[n - 1].y - pts[n - 2].y;
        Normalize(dx, dy);
        Cap(r, s, pts[n - 1], -dx, -dy, h, lineCap, ncap, false);
    }
}

void StrokeOpenPiece(SvgRasterizer* r, const SvgShape* shape, float width) {
    PreparePoints(r, shape->miterLimit, shape->strokeLineJoin);
    ExpandStroke(r, false, shape->strokeLineJoin, shape->strokeLineCap, width);
}

// True when every point of the flattened subpath lies on its first: a zero-length subpath.
bool IsSinglePoint(const SvgRasterizer* r) {
    if (r->pointCount < 1 || !std::isfinite(r->points[0].x) || !std::isfinite(r->points[0].y)) return false;
    for (int i = 1; i < r->pointCount; ++i) {
        float dx = r->points[i].x - r->points[0].x, dy = r->points[i].y - r->points[0].y;
        if (!(dx * dx + dy * dy <= r->distTol * r->distTol)) return false;  // not-a-number counts as apart
    }
    return true;
}

// A zero-length subpath or dash with round or square caps is a dot: the caps of a tiny piece
// along the direction (ux, uy) of the path there (along x where it has none).
void StrokeDot(SvgRasterizer* r, const SvgShape* shape, float width, float ux = 1.0f, float uy = 0.0f) {
    Point dot = r->points[0];
    r->pointCount = 0;
    AddPoint(r, dot.x, dot.y, kPointCorner);
    AddPoint(r, dot.x + 2.0f * r->distTol * ux, dot.y + 2.0f * r->distTol * uy, kPointCorner);
    if (r->pointCount == 2) StrokeOpenPiece(r, shape, width);
}

// The area of the scaled image that reaches the buffer, widened by how far a stroke of the
// shape reaches beyond its centre line: dashes outside it add no coverage and are not built.
struct StrokeWindow {
    float x0, y0, x1, y1;
    bool Misses(const Point* points, int count) const {
        float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (int i = 1; i < count; ++i) {
            minX = std::min(minX, points[i].x);
            maxX = std::max(maxX, points[i].x);
            minY = std::min(minY, points[i].y);
            maxY = std::max(maxY, points[i].y);
        }
        return maxX < x0 || minX > x1 || maxY < y0 || minY > y1;
    }
};

StrokeWindow StrokeWindowOf(const SvgRasterizer* r, const SvgShape* shape, float width, float tx, float ty) {
    // Half the width times the larger of the miter limit and the square cap's diagonal, and a pixel.
    const float reach = width * 0.5f * std::max(shape->miterLimit, 1.5f) + 1.0f;
    return StrokeWindow{-tx - reach, -ty - reach, (float)r->width - tx + reach, (float)r->height - ty + reach};
}

// Strokes the dash held in r->points: a piece, or a dot when it has no length and round or square
// caps; nothing when it lies outside the window.
void StrokeDash(SvgRasterizer* r, const SvgShape* shape, float width, const StrokeWindow& window, float ux,
                float uy) {
    if (r->pointCount < 1 || window.Misses(r->points, r->pointCount)) return;
    if (r->pointCount > 1) StrokeOpenPiece(r, shape, width);
    else if (shape->strokeLineCap != SvgCapButt) StrokeDot(r, shape, width, ux, uy);
}

// The length of stroke of width w that the caps reaching into a gap of length g cover: square
// caps all of it up to w; round caps, two half discs of diameter w, no more than their area, and
// of a gap narrower than w the part within the discs' reach.
double CapCover(uint8_t cap, double g, double w) {
    if (cap == SvgCapSquare) return std::min(g, w);
    if (cap != SvgCapRound || !(w > 0.0)) return 0.0;
    const double radius = w / 2.0, half = std::min(g, w) / 2.0;
    const double y0 = std::sqrt(std::max(0.0, radius * radius - half * half));
    const double area = 2.0 * half * y0 + kPi * radius * radius - 2.0 * radius * radius * std::asin(std::min(1.0, y0 / radius));
    return area / w;
}

// The share of a stroke that dashes whose whole pattern is shorter than kMinDashPattern pixels
// cover, each dash with its caps (CapCover): such dashes can't be told apart, and the stroke is
// drawn uncut at this share of its opacity, in the time and memory of an undashed stroke. -1 for
// dashes long enough to be cut, and for strokes without dashes.
float FineDashShare(const SvgShape* shape, float width, float scale) {
    constexpr float kMinDashPattern = 0.25f;
    const int listCount = shape->strokeDashCount;
    if (listCount <= 0) return -1.0f;
    const int count = listCount & 1 ? listCount * 2 : listCount;
    const float* dashes = shape->strokeDashArray;
    double pattern = 0.0;
    for (int i = 0; i < count; ++i) pattern += dashes[i % listCount];
    if (!(pattern > 0.0) || !(pattern * scale < kMinDashPattern)) return -1.0f;
    const double w = width / scale;
    double on = 0.0;
    for (int i = 0; i < count; i += 2)
        on += dashes[i % listCount] + CapCover(shape->strokeLineCap, dashes[(i + 1) % listCount], w);
    return (float)std::min(1.0, on / pattern);
}

// Returns the share of the stroke's opacity to paint it with: 1, or less for dashes too fine to
// cut (FineDashShare). cull: leave out dashes outside the buffer (false when the outline is still
// to be transformed).
float FlattenForStroke(SvgRasterizer* r, const SvgShape* shape, float scale, float tx, float ty, bool cull = true) {
    float width = shape->strokeWidth * scale;
    const StrokeWindow window = cull ? StrokeWindowOf(r, shape, width, tx, ty)
                                     : StrokeWindow{-HUGE_VALF, -HUGE_VALF, HUGE_VALF, HUGE_VALF};
    const float fineShare = FineDashShare(shape, width, scale);
    if (fineShare == 0.0f) return 0.0f;
    const bool dashed = shape->strokeDashCount > 0 && fineShare < 0.0f;
    long dashCuts = 0;
    for (const SvgSubpath* path = shape->paths; path; path = path->next) {
        if (path->pointCount < 1) continue;
        r->pointCount = 0;
        FlattenSubpathPoints(r, path, scale, kPointCorner);
        if (shape->strokeLineCap != SvgCapButt && !dashed && IsSinglePoint(r)) {
            StrokeDot(r, shape, width);
            continue;
        }
        if (r->pointCount < 2) continue;
        bool closed = path->closed != 0;
        {
            const Point& first = r->points[0];
            const Point& last = r->points[r->pointCount - 1];
            float dx = last.x - first.x, dy = last.y - first.y;
            if (dx * dx + dy * dy < r->distTol * r->distTol) {
                --r->pointCount;
                closed = true;
            }
        }
        if (!dashed) {
            if (r->pointCount < 2) continue;
            PreparePoints(r, shape->miterLimit, shape->strokeLineJoin);
            ExpandStroke(r, closed, shape->strokeLineJoin, shape->strokeLineCap, width);
            continue;
        }
        if (closed) AppendPoint(r, r->points[0]);
        if (!Grow(r->points2, r->pointCapacity2, r->pointCount)) continue;
        std::memcpy(r->points2, r->points, sizeof(Point) * (size_t)r->pointCount);
        r->pointCount2 = r->pointCount;
        r->pointCount = 1;

        // An odd dash list is repeated once so that dashes and gaps alternate: index runs over the
        // (repeated) list, even indices being dashes.
        const int listCount = shape->strokeDashCount;
        const float* dashes = shape->strokeDashArray;
        const int count = listCount & 1 ? listCount * 2 : listCount;
        float pattern = 0.0f;
        for (int i = 0; i < count; ++i) pattern += dashes[i % listCount];
        if (!(pattern > 0.0f) || !std::isfinite(pattern)) continue;
        float offset = std::fmod(shape->strokeDashOffset, pattern);
        if (!std::isfinite(offset)) offset = 0.0f;
        if (offset < 0.0f) offset += pattern;
        int index = 0;
        for (int guard = 0; offset > dashes[index % listCount] && guard < count; ++guard) {
            offset -= dashes[index % listCount];
            index = (index + 1) % count;
        }
        float dashLength = (dashes[index % listCount] - offset) * scale;
        bool on = index % 2 == 0;
        // On a closed subpath the dash that runs through the start is one dash: its first part is
        // kept back and drawn with its last, joined at the start, not with two caps there.
        bool holdFirst = closed && on;
        std::vector<Point> firstDash;
        float travelled = 0.0f;
        float ux = 1.0f, uy = 0.0f;  // direction of the last piece of the centre line
        for (int j = 1; j < r->pointCount2;) {
            const Point& cur = r->points[r->pointCount - 1];
            float dx = r->points2[j].x - cur.x, dy = r->points2[j].y - cur.y;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 0.0f) ux = dx / d, uy = dy / d;
            if (travelled + d > dashLength) {
                if (++dashCuts > kMaxDashCuts) break;
                float t = d > 0.0f ? (dashLength - travelled) / d : 0.0f;
                float x = cur.x + dx * t, y = cur.y + dy * t;
                AddPoint(r, x, y, kPointCorner);
                if (on && holdFirst) firstDash.assign(r->points, r->points + r->pointCount);
                else if (on) StrokeDash(r, shape, width, window, ux, uy);
                holdFirst = false;
                on = !on;
                index = (index + 1) % count;
                dashLength = dashes[index % listCount] * scale;
                r->pointCount = 0;
                AddPoint(r, x, y, kPointCorner);
                travelled = 0.0f;
            } else {
                travelled += d;
                AddPoint(r, r->points2[j].x, r->points2[j].y, r->points2[j].flags);
                ++j;
            }
        }
        if (holdFirst && dashCuts <= kMaxDashCuts) {
            // No gap falls on the closed outline: it is one dash, drawn whole with its start joined.
            --r->pointCount;  // the start, appended again above
            if (r->pointCount < 2) continue;
            PreparePoints(r, shape->miterLimit, shape->strokeLineJoin);
            ExpandStroke(r, true, shape->strokeLineJoin, shape->strokeLineCap, width);
            continue;
        }
        if (!on && !firstDash.empty()) r->pointCount = 0;
        for (size_t k = on || firstDash.empty() ? 1 : 0; k < firstDash.size(); ++k)
            AddPoint(r, firstDash[k].x, firstDash[k].y, firstDash[k].flags);
        if (on || !firstDash.empty()) StrokeDash(r, shape, width, window, ux, uy);
    }
    return fineShare < 0.0f ? 1.0f : fineShare;
}

// ---- Strokes under uneven transforms -------------------------------------------------------------

// When the linear part (a, b, c, d) of a shape's transform stretches unevenly, its stroke is built
// before the transform: m receives the part divided by its largest stretch (so that it only
// shrinks and flattening stays fine enough), widthFactor what the shape's stroke lengths are
// multiplied by to be measured before m. False for even stretches (a stroke built after them is
// the same), singular parts and shapes without a transform.
bool UnevenStretch(const SvgShape* shape, float* m, float* widthFactor) {
    const double a = shape->xform[0], b = shape->xform[1], c = shape->xform[2], d = shape->xform[3];
    // The two stretches are the singular values of [[a c], [b d]].
    const double e = (a + d) / 2, f = (a - d) / 2, g = (b + c) / 2, h = (b - c) / 2;
    const double q = std::sqrt(e * e + h * h), k = std::sqrt(f * f + g * g);
    const double most = q + k, least = std::fabs(q - k);
    if (!std::isfinite(most) || !(least > most * 1e-6) || most < least * 1.0001) return false;
    // The shape's stroke lengths were scaled by the mean length of the transform's rows.
    const double mean = (std::sqrt(a * a + c * c) + std::sqrt(b * b + d * d)) / 2;
    if (!(mean > 0)) return false;
    m[0] = (float)(a / most);
    m[1] = (float)(b / most);
    m[2] = (float)(c / most);
    m[3] = (float)(d / most);
    *widthFactor = (float)(most / mean);
    return true;
}

// Strokes a shape under an uneven transform: its subpaths are taken back through m, stroked there,
// and the outline's edges (from the edge count on) are carried forward through m. Returns the
// share of the opacity, as FlattenForStroke.
float FlattenForStrokeStretched(SvgRasterizer* r, const SvgShape* shape, float scale, const float* m,
                               float widthFactor) {
    const double det = (double)m[0] * m[3] - (double)m[2] * m[1];
    const double inv[4] = {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det};
    std::vector<SvgSubpath> paths;
    std::vector<std::vector<float>> points;
    for (const SvgSubpath* path = shape->paths; path; path = path->next) {
        if (path->pointCount < 1) continue;
        std::vector<float> mapped((size_t)path->pointCount * 2);
        for (int i = 0; i < path->pointCount; ++i) {
            const double x = path->points[i * 2], y = path->points[i * 2 + 1];
            mapped[(size_t)i * 2] = (float)(inv[0] * x + inv[2] * y);
            mapped[(size_t)i * 2 + 1] = (float)(inv[1] * x + inv[3] * y);
        }
        points.push_back(std::move(mapped));
        SvgSubpath copy = *path;
        copy.nodes = nullptr;
        copy.next = nullptr;
        paths.push_back(copy);
    }
    if (paths.empty()) return 1.0f;
    for (size_t i = 0; i < paths.size(); ++i) {
        paths[i].points = points[i].data();
        paths[i].next = i + 1 < paths.size() ? &paths[i + 1] : nullptr;
    }
    SvgShape before = *shape;
    before.paths = &paths[0];
    before.strokeWidth *= widthFactor;
    before.strokeDashOffset *= widthFactor;
    for (int i = 0; i < before.strokeDashCount && i < 8; ++i) before.strokeDashArray[i] *= widthFactor;
    const int begin = r->edgeCount;
    const float share = FlattenForStroke(r, &before, scale, 0.0f, 0.0f, false);
    int kept = begin;
    for (int i = begin; i < r->edgeCount; ++i) {
        const Edge e = r->edges[i];
        // The edge as it ran, then through m; stored top to bottom again.
        const float ax = e.dir > 0 ? e.x0 : e.x1, ay = e.dir > 0 ? e.y0 : e.y1;
        const float bx = e.dir > 0 ? e.x1 : e.x0, by = e.dir > 0 ? e.y1 : e.y0;
        const float x0 = m[0] * ax + m[2] * ay, y0 = m[1] * ax + m[3] * ay;
        const float x1 = m[0] * bx + m[2] * by, y1 = m[1] * bx + m[3] * by;
        if (y0 == y1) continue;
        r->edges[kept++] = y0 < y1 ? Edge{x0, y0, x1, y1, 1} : Edge{x1, y1, x0, y0, -1};
    }
    r->edgeCount = kept;
    return share;
}

// ---- Scan conversion ----------------------------------------------------------------------------

int64_t ToFixed(double v) {
    if (!(v == v)) return 0;
    v = std::max(-kFixLimit, std::min(kFixLimit, v));
    // Rounded half away from zero, as llround: below 2^40 the truncation and the fraction left
    // over are exact.
    const int64_t whole = static_cast<int64_t>(v);
    const double fraction = v - static_cast<double>(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

inline void Mark(uint64_t* marks, int64_t i) { marks[i >> 6] |= uint64_t{1} << (i & 63); }

// Rounds a weight in fixed point to a whole one, halves down: a span's start and end weights in
// one pixel then add up to no more than the full weight (rounded down throughout, small shapes
// lose a weight unit per span end and sub-scanline, a few per cent of a dot's area).
inline int32_t RoundWeight(int64_t fixedWeight) { return (int32_t)((fixedWeight + kFix / 2 - 1) >> kFixShift); }

// The weights a span starting or ending at x gives its pixel on one sub-scanline.
template <int kSubsamples>
inline int32_t StartWeight(int64_t x) { return RoundWeight((kFix - (x & kFixMask)) * kCoverageWeight<kSubsamples>); }
template <int kSubsamples>
inline int32_t EndWeight(int64_t x) { return RoundWeight((x & kFixMask) * kCoverageWeight<kSubsamples>); }

// The start at x of a span that ends in a later pixel: its pixel's weight (all of the first
// pixel's left of the row) and the full weight from the next one on.
template <int kSubsamples>
inline void AddSpanStart(int32_t* cells, uint64_t* marks, int64_t x) {
    const int64_t i = x >> kFixShift;
    if (i >= 0) {
        const int32_t a = StartWeight<kSubsamples>(x);
        cells[i] += a;
        cells[i + 1] += kCoverageWeight<kSubsamples> - a;
        Mark(marks, i);
        Mark(marks, i + 1);
    } else {
        cells[0] += kCoverageWeight<kSubsamples>;
        Mark(marks, 0);
    }
}

// The end at x of a span that starts in an earlier pixel: nothing past the row's last pixel.
template <int kSubsamples>
inline void AddSpanEnd(int32_t* cells, uint64_t* marks, int width, int64_t x) {
    const int64_t j = x >> kFixShift;
    if (j >= width) return;
    const int32_t b = EndWeight<kSubsamples>(x);
    cells[j] += b - kCoverageWeight<kSubsamples>;
    cells[j + 1] -= b;
    Mark(marks, j);
    Mark(marks, j + 1);
}

// Adds the coverage of the span [x0, x1) (fixed point, x0 <= x1) of one sub-scanline to the row's
// cells: partial weights at its end pixels, the full weight at every pixel in between. The cells
// it changes are marked.
template <int kSubsamples>
[[gnu::always_inline]] inline void FillSpan(int32_t* cells, uint64_t* marks, int width, int64_t x0, int64_t x1) {
    const int64_t i = x0 >> kFixShift;
    const int64_t j = x1 >> kFixShift;
    if (i >= width || j < 0) return;
    if (i == j) {
        const int32_t v = RoundWeight((x1 - x0) * kCoverageWeight<kSubsamples>);
        cells[i] += v;
        cells[i + 1] -= v;
        Mark(marks, i);
        Mark(marks, i + 1);
        return;
    }
    AddSpanStart<kSubsamples>(cells, marks, x0);
    AddSpanEnd<kSubsamples>(cells, marks, width, x1);
}

// The starts of spans at x + s * dx on the sub-scanlines s = 0 .. steps - 1 (at most kSubsamples),
// each in the general case of FillSpan (the span ends in a later pixel, and in the row): the
// partial weights of one pixel added up when all starts lie in it.
template <int kSubsamples>
inline void FillSpanStarts(int32_t* cells, uint64_t* marks, int64_t x, int64_t dx, bool samePixel, int steps) {
    if (samePixel && x < 0) {
        cells[0] += kCoverageWeight<kSubsamples> * steps;
        Mark(marks, 0);
        return;
    }
    if (samePixel) {
        const int64_t i = x >> kFixShift;
        int32_t sum = 0;
        for (int s = 0; s < steps; ++s, x += dx) sum += StartWeight<kSubsamples>(x);
        cells[i] += sum;
        cells[i + 1] += kCoverageWeight<kSubsamples> * steps - sum;
        Mark(marks, i);
        Mark(marks, i + 1);
        return;
    }
    for (int s = 0; s < steps; ++s, x += dx) AddSpanStart<kSubsamples>(cells, marks, x);
}

// The ends of the same spans, each in a pixel from 0 on.
template <int kSubsamples>
inline void FillSpanEnds(int32_t* cells, uint64_t* marks, int width, int64_t x, int64_t dx, bool samePixel,
                         int steps) {
    if (samePixel) {
        const int64_t j = x >> kFixShift;
        if (j >= width) return;
        int32_t sum = 0;
        for (int s = 0; s < steps; ++s, x += dx) sum += EndWeight<kSubsamples>(x);
        cells[j] += sum - kCoverageWeight<kSubsamples> * steps;
        cells[j + 1] -= sum;
        Mark(marks, j);
        Mark(marks, j + 1);
        return;
    }
    for (int s = 0; s < steps; ++s, x += dx) AddSpanEnd<kSubsamples>(cells, marks, width, x);
}

// The spans from xa to xb on steps sub-scanlines (at most kSubsamples), their ends stepped by dxa
// and dxb to each next one.
template <int kSubsamples>
inline void FillSpanSteps(int32_t* cells, uint64_t* marks, int width, int64_t xa, int64_t dxa, int64_t xb,
                          int64_t dxb, int steps) {
    const int last = steps - 1;
    // Positions move linearly: the extremes are on the first or the last sub-scanline.
    const int64_t i0 = xa >> kFixShift, i1 = (xa + last * dxa) >> kFixShift;
    const int64_t j0 = xb >> kFixShift, j1 = (xb + last * dxb) >> kFixShift;
    const int64_t iMax = std::max(i0, i1), jMin = std::min(j0, j1);
    if (iMax < jMin && iMax < width && jMin >= 0) {
        // Every span starts and ends in different pixels, within the row: its start and its end
        // add their weights independently.
        FillSpanStarts<kSubsamples>(cells, marks, xa, dxa, i0 == i1, steps);
        FillSpanEnds<kSubsamples>(cells, marks, width, xb, dxb, j0 == j1, steps);
        return;
    }
    for (int s = 0; s < steps; ++s) FillSpan<kSubsamples>(cells, marks, width, xa + s * dxa, xb + s * dxb);
}

// Fills the spans inside the n active edges (by x) of kSteps sub-scanlines under the fill rule
// (kSteps 0: of steps sub-scanlines, 2 .. kSubsamples): the edges at their places on the first (one
// sub-scanline ahead of it when kSteps is not 1) and stepped by dx to each next one, their order
// holding on all. xmin and xmax take in the pixels the spans reach (as the spans go by x: the
// first one's start and the last one's end).
template <int kSubsamples, int kSteps>
void FillActiveEdges(int32_t* cells, uint64_t* marks, int width, const ActiveEdge* active, int n, uint8_t fillRule,
                     int64_t& xmin, int64_t& xmax, int steps = kSteps) {
    constexpr int kAhead = kSteps != 1 ? 1 : 0;
    if constexpr (kSteps > 0) steps = kSteps;
    const ActiveEdge* first = nullptr;
    const ActiveEdge* last = nullptr;
    auto span = [&](const ActiveEdge& a, const ActiveEdge& b) {
        if (!first) first = &a;
        last = &b;
        if constexpr (kSteps == 1) {
            FillSpan<kSubsamples>(cells, marks, width, a.x, b.x);
        } else {
            static_assert(kSteps == kSubsamples || kSteps == 0);
            FillSpanSteps<kSubsamples>(cells, marks, width, a.x + a.dx, a.dx, b.x + b.dx, b.dx, steps);
        }
    };
    if (fillRule == SvgFillNonZero) {
        for (int k = 0; k < n; ++k) {
            const int start = k;
            int winding = active[k].dir;
            while (++k < n && (winding += active[k].dir) != 0) {
            }
            if (k == n) break;
            span(active[start], active[k]);
        }
    } else {
        for (int k = 0; k + 1 < n; k += 2) span(active[k], active[k + 1]);
    }
    if (first) {
        // Positions move linearly: the extremes are on the first or the last sub-scanline.
        const int64_t x0 = first->x + kAhead * first->dx, x0Last = x0 + (steps - 1) * first->dx;
        const int64_t x1 = last->x + kAhead * last->dx, x1Last = x1 + (steps - 1) * last->dx;
        xmin = std::min(xmin, std::min(x0, x0Last) >> kFixShift);
        xmax = std::max(xmax, std::max(x1, x1Last) >> kFixShift);
    }
}

// True when the n active edges (by x) cross every sub-scanline of the row whose last one is at
// lastY without leaving, and keep their order on all of them: on the first (stepped once) and
// on the last (stepped kSubsamples times), hence, as positions move linearly, on those between.
template <int kSubsamples>
bool SteadyRow(const ActiveEdge* active, int n, float lastY) {
    bool steady = true;
    int64_t first = INT64_MIN, last = INT64_MIN;  // the previous edge's places
    for (int k = 0; k < n; ++k) {
        const ActiveEdge& e = active[k];
        const int64_t x = e.x + e.dx, xLast = e.x + kSubsamples * e.dx;
        steady &= (e.ey > lastY) & (first <= x) & (last <= xLast);
        first = x;
        last = xLast;
    }
    return steady;
}

// True when the n active edges (by x), stepped once and steps times, keep their order on both,
// hence on every sub-scanline between.
inline bool QuietInOrder(const ActiveEdge* active, int n, int steps) {
    bool ordered = true;
    int64_t first = INT64_MIN, last = INT64_MIN;
    for (int k = 0; k < n; ++k) {
        const int64_t x = active[k].x + active[k].dx, xLast = active[k].x + steps * active[k].dx;
        ordered &= (first <= x) & (last <= xLast);
        first = x;
        last = xLast;
    }
    return ordered;
}

inline uint32_t Div255(uint32_t x) { return ((x + 1) * 257) >> 16; }

inline void BlendPixel(uint8_t* dst, uint32_t v, uint32_t c) {
    uint32_t alpha = Div255(v * (c >> 24));
    if (alpha == 255) {
        // Full cover of an opaque paint: the result is the paint itself.
        dst[0] = (uint8_t)(c & 255);
        dst[1] = (uint8_t)((c >> 8) & 255);
        dst[2] = (uint8_t)((c >> 16) & 255);
        dst[3] = 255;
        return;
    }
    uint32_t beta = 255 - alpha;
    dst[0] = (uint8_t)(Div255((c & 255) * alpha) + Div255(beta * dst[0]));
    dst[1] = (uint8_t)(Div255(((c >> 8) & 255) * alpha) + Div255(beta * dst[1]));
    dst[2] = (uint8_t)(Div255(((c >> 16) & 255) * alpha) + Div255(beta * dst[2]));
    dst[3] = (uint8_t)(alpha + Div255(beta * dst[3]));
}

// BlendPixel over n pixels from dst on, all of coverage v under the colour c (its channels as
// sixteen-bit lanes in colour, twice, the alpha lane 255: see ColourLanes).
#ifdef __SSE2__
[[gnu::always_inline]] inline void BlendPixels(uint8_t* dst, int n, uint32_t v, uint32_t c, __m128i colour) {
    const uint32_t alpha = Div255(v * (c >> 24));
    // Div255(x) for x up to 255 * 255 is ((y + (y >> 8)) >> 8) with y = x + 1, in sixteen bits;
    // the paint's share of each channel is Div255(channel * alpha) (alpha itself for the alpha
    // lane), the pixel's Div255(beta * d), and their sums wrap to a byte as BlendPixel's do.
    const __m128i one = _mm_set1_epi16(1);
    const auto div255 = [one](__m128i x) {
        const __m128i y = _mm_add_epi16(x, one);
        return _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
    };
    const __m128i paint = div255(_mm_mullo_epi16(colour, _mm_set1_epi16((short)alpha)));
    if (alpha == 255) {
        const __m128i solid = _mm_packus_epi16(paint, paint);
        for (; n >= 2; n -= 2, dst += 8) _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), solid);
        if (n == 1) {
            const int32_t word = _mm_cvtsi128_si32(solid);
            std::memcpy(dst, &word, 4);
        }
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i beta = _mm_set1_epi16((short)(255 - alpha));
    const __m128i lowByte = _mm_set1_epi16(255);
    const auto blend = [&](__m128i pixels) {
        const __m128i own = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), beta));
        const __m128i sum = _mm_and_si128(_mm_add_epi16(own, paint), lowByte);
        return _mm_packus_epi16(sum, sum);
    };
    for (; n >= 2; n -= 2, dst += 8)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), blend(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst))));
    if (n == 1) {
        int32_t word;
        std::memcpy(&word, dst, 4);
        word = _mm_cvtsi128_si32(blend(_mm_cvtsi32_si128(word)));
        std::memcpy(dst, &word, 4);
    }
}

// The colour's red, green and blue and 255 as sixteen-bit lanes, for two pixels.
inline __m128i ColourLanes(uint32_t c) {
    const __m128i bytes = _mm_cvtsi32_si128((int)((c & 0xFFFFFFu) | 0xFF000000u));
    const __m128i lanes = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
    return _mm_unpacklo_epi64(lanes, lanes);
}
#endif

// Stores n copies of one pixel from dst on.
inline void FillPixels(uint8_t* dst, int n, const uint8_t pixel[4]) {
#ifdef __SSE2__
    uint32_t word;
    std::memcpy(&word, pixel, 4);
    const __m128i four = _mm_set1_epi32((int)word);
    for (; n >= 4; n -= 4, dst += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), four);
#endif
    for (; n > 0; --n, dst += 4) std::memcpy(dst, pixel, 4);
}

// Clears the marks of the cells a..b.
void ClearMarks(uint64_t* marks, int a, int b) {
    for (int w = a >> 6; w <= b >> 6; ++w) {
        uint64_t bits = ~uint64_t{0};
        if (w == a >> 6) bits &= ~uint64_t{0} << (a & 63);
        if (w == b >> 6) bits &= ~uint64_t{0} >> (63 - (b & 63));
        marks[w] &= ~bits;
    }
}

// A pixel's eight-bit coverage from the running sum of its row's cells: at most 255 (many span
// ends in one pixel can round past it).
inline uint32_t Coverage(int32_t sum) {
    return (uint32_t)std::max(0, std::min((sum + (1 << (kCoverageBits - 1))) >> kCoverageBits, 255));
}

// Walks the pixels xmin..xmax of the current row as runs of one coverage: run(a, b, v) for each,
// v being the running sum of the cells up to a (eight bits, rounded from the sum of the sub-scanlines'
// weights). Only marked cells change the sum; they are read and left zero, and so is the cell
// after xmax.
template <typename Run>
void ForEachRun(SvgRasterizer* r, int xmin, int xmax, Run&& run) {
    int32_t* cells = r->cells;
    uint64_t* marks = r->marks;
    int32_t sum = 0;
    int x = xmin;
    const int firstWord = xmin >> 6, lastWord = xmax >> 6;
    for (int w = firstWord; w <= lastWord; ++w) {
        uint64_t bits = marks[w];
        if (w == firstWord) bits &= ~uint64_t{0} << (xmin & 63);
        if (w == lastWord) bits &= ~uint64_t{0} >> (63 - (xmax & 63));
        if (!bits) continue;
        marks[w] &= ~bits;
        do {
            const int p = (w << 6) + __builtin_ctzll(bits);
            bits &= bits - 1;
            if (p > x) run(x, p - 1, Coverage(sum));
            sum += cells[p];
            cells[p] = 0;
            x = p;
        } while (bits);
    }
    run(x, xmax, Coverage(sum));
    cells[xmax + 1] = 0;
    marks[(xmax + 1) >> 6] &= ~(uint64_t{1} << ((xmax + 1) & 63));
}

// Paints the pixels xmin..xmax of row y with the coverage the running sum of the row's cells gives
// (eight bits, rounded from the sum of the sub-scanlines' weights), leaving the cells zero. Pixels of full
// coverage under an opaque colour take the colour as it is.
void BlendRow(SvgRasterizer* r, int y, int xmin, int xmax, const PaintCache& cache, float tx, float ty, float scale) {
    uint8_t* row = Row(r, y);
    if (r->coverageOnly) {
        // The alpha of BlendPixel alone.
        const uint32_t ca = cache.colour >> 24;
        int* written = &r->cleared[y * 2];
        if (written[0] > written[1]) {
            // The first paint of the row writes all of it: over transparent black a run's alpha
            // is the paint's.
            const int w = r->width;
            written[0] = 0;
            written[1] = w - 1;
            std::memset(row, 0, (size_t)xmin);
            ForEachRun(r, xmin, xmax, [&](int a, int b, uint32_t v) {
                const int value = (int)Div255(v * ca);
#ifdef __SSE2__
                // A short run as stores of sixteen bytes while they stay in the row: the bytes past
                // the run belong to the runs after it, or to the pixels after xmax, all written
                // later.
                if (b - a < 64 && a + 64 <= w) {
                    const __m128i bytes = _mm_set1_epi8((char)value);
                    for (int x = a; x <= b; x += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), bytes);
                    return;
                }
#endif
                std::memset(row + a, value, (size_t)(b - a + 1));
            });
            std::memset(row + xmax + 1, 0, (size_t)(w - 1 - xmax));
            return;
        }
        ForEachRun(r, xmin, xmax, [&](int a, int b, uint32_t v) {
            if (v == 0) return;
            const uint32_t alpha = Div255(v * ca);
            if (alpha == 255) {
                std::memset(row + a, 255, (size_t)(b - a + 1));
                return;
            }
            const uint32_t beta = 255 - alpha;
            for (uint8_t* dst = row + a; dst <= row + b; ++dst) *dst = (uint8_t)(alpha + Div255(beta * *dst));
        });
        return;
    }
    if (cache.kind == SvgPaintColour) {
        const uint32_t c = cache.colour;
        const bool opaque = (c >> 24) == 255;
        const uint8_t solid[4] = {(uint8_t)(c & 255), (uint8_t)((c >> 8) & 255), (uint8_t)((c >> 16) & 255), 255};
#ifdef __SSE2__
        const __m128i colour = ColourLanes(c);
        // The pixels of the row after next, where this layer is painted soon: a stroke moves little
        // from row to row, and small shapes painted over a large picture find their pixels in
        // memory, not in the cache, which stalled the blending of their edge pixels.
        const uint8_t* ahead = y + 2 < r->height ? Row(r, y + 2) : nullptr;
#endif
        ForEachRun(r, xmin, xmax, [&](int a, int b, uint32_t v) {
            if (v == 0) return;
            uint8_t* dst = row + (size_t)a * 4;
#ifdef __SSE2__
            if (ahead) _mm_prefetch(reinterpret_cast<const char*>(ahead + (size_t)a * 4), _MM_HINT_T0);
#endif
            if (v == 255 && opaque) {
                FillPixels(dst, b - a + 1, solid);
                return;
            }
#ifdef __SSE2__
            BlendPixels(dst, b - a + 1, v, c, colour);
#else
            for (int x = a; x <= b; ++x, dst += 4) BlendPixel(dst, v, c);
#endif
        });
        return;
    }
    uint8_t* dst = row + (size_t)xmin * 4;
    int32_t* cell = r->cells + xmin;
    int32_t sum = 0;
    // The gradient position t (0 at the start, 1 at the end) mapped into [0, 1] by the spread method.
    const uint8_t spread = cache.spread;
    auto spreadPosition = [spread](float t) {
        if (!(t == t)) return 0.0f;
        if (spread == SvgSpreadRepeat) {
            t -= std::floor(t);
        } else if (spread == SvgSpreadReflect) {
            t = std::fabs(t);
            t = std::fmod(t, 2.0f);
            if (t > 1.0f) t = 2.0f - t;
        }
        return std::max(0.0f, std::min(1.0f, t));
    };
    float inv = 1.0f / scale;
    float fx = ((float)xmin - tx) * inv;
    float fy = ((float)y - ty) * inv;
    const float* m = cache.xform;
    const uint32_t* colours = r->ramps + (size_t)cache.ramp * 256;
    for (int x = xmin; x <= xmax; ++x, dst += 4, ++cell, fx += inv) {
        sum += *cell;
        *cell = 0;
        uint32_t v = Coverage(sum);
        if (v == 0) continue;
        float u;
        if (cache.kind == SvgPaintLinearGradient) {
            float t = fx * m[1] + fy * m[3] + m[5];
            if (t < 0.0f && spread == SvgSpreadPad) {
                BlendPixel(dst, v, cache.before);
                continue;
            }
            u = spreadPosition(t) * 255.0f;
        } else {
            float gx = fx * m[0] + fy * m[2] + m[4];
            float gy = fx * m[1] + fy * m[3] + m[5];
            u = spreadPosition(std::sqrt(gx * gx + gy * gy)) * 255.0f;
        }
        BlendPixel(dst, v, colours[u == u ? (int)u : 0]);
    }
    *cell = 0;
    ClearMarks(r->marks, xmin, xmax + 1);
}

// Orders list[from, to) by x by insertion, equal ones keeping their order, shifting at most
// budget edges in all; false (with the list in between, equal ones still in order) past that.
bool InsertionSortByX(ActiveEdge* list, int from, int to, long budget) {
    for (int i = from + 1; i < to; ++i) {
        if (list[i - 1].x <= list[i].x) continue;
        const ActiveEdge e = list[i];
        int j = i;
        for (; j > from && list[j - 1].x > e.x; --j) list[j] = list[j - 1];
        list[j] = e;
        budget -= i - j;
        if (budget < 0) return false;
    }
    return true;
}

// Orders the n edges of list by x, equal ones keeping their order, which is what a stable sort
// gives: by insertion while the list is nearly in order (edges cross few others between
// sub-scanlines), else by merging runs through the scratch array in O(n log n).
void SortByX(SvgRasterizer* r, ActiveEdge* list, int n) {
    constexpr int kRun = 32;
    if (InsertionSortByX(list, 0, n, 4L * n + 64)) return;
    if (!Grow(r->sortList, r->sortCapacity, n)) {
        InsertionSortByX(list, 0, n, 1L << 62);  // no room to merge
        return;
    }
    for (int from = 0; from < n; from += kRun) InsertionSortByX(list, from, std::min(n, from + kRun), 1L << 62);
    ActiveEdge* in = list;
    ActiveEdge* out = r->sortList;
    for (int run = kRun; run < n; run *= 2) {
        for (int from = 0; from < n; from += 2 * run) {
            const int mid = std::min(n, from + run), to = std::min(n, from + 2 * run);
            int a = from, b = mid, k = from;
            while (a < mid && b < to) out[k++] = in[b].x < in[a].x ? in[b++] : in[a++];
            while (a < mid) out[k++] = in[a++];
            while (b < to) out[k++] = in[b++];
        }
        std::swap(in, out);
    }
    if (in != list) std::memcpy(list, in, sizeof(ActiveEdge) * (size_t)n);
}

// Inserts the m edges joining at one sub-scanline (r->joinList, in the order of the edge array)
// into the n active ones, each before the first edge whose x is not smaller, as if inserted one by
// one in order: the later of equal new edges goes first. The active array has room for them all.
// Returns the new count.
int JoinActive(SvgRasterizer* r, ActiveEdge* active, int n, int m) {
    ActiveEdge* list = r->joinList;
    std::reverse(list, list + m);
    if (m > 1) SortByX(r, list, m);
    // Merged from the back: an active edge goes after new ones of the same x.
    int a = n - 1, b = m - 1;
    for (int k = n + m - 1; b >= 0; --k) active[k] = a >= 0 && active[a].x >= list[b].x ? active[a--] : list[b--];
    return n + m;
}

// Clears the pixels a..b of row y that are not cleared yet (the cleared pixels stay one run).
void EnsureCleared(SvgRasterizer* r, int y, int a, int b) {
    if (r->coverageOnly) return;  // a coverage row is written whole by its first paint
    int* c = &r->cleared[y * 2];
    uint8_t* row = Row(r, y);
    if (c[0] > c[1]) {
        std::memset(row + (size_t)a * 4, 0, (size_t)(b - a + 1) * 4);
        c[0] = a;
        c[1] = b;
        return;
    }
    if (a < c[0]) {
        std::memset(row + (size_t)a * 4, 0, (size_t)(c[0] - a) * 4);
        c[0] = a;
    }
    if (b > c[1]) {
        std::memset(row + (size_t)(c[1] + 1) * 4, 0, (size_t)(b - c[1]) * 4);
        c[1] = b;
    }
}

// Scans the layer's rows from where it stands up to rowEnd (exclusive) into the buffer.
template <int kSubsamples>
void ScanRows(SvgRasterizer* r, Layer& layer, const PaintCache& cache, int rowEnd, float tx, float ty, float scale) {
    if (layer.done) return;
    ActiveEdge* active = r->actives + layer.edgeBegin;
    int count = layer.activeCount;
    int index = layer.index;
    const int edgeEnd = layer.edgeEnd;
    const Edge* edges = r->edges;
    const int width = r->width;
    int32_t* cells = r->cells;
    uint64_t* marks = r->marks;
    int y = layer.nextRow;
    for (; y < rowEnd; ++y) {
        if (count == 0 && index >= edgeEnd) {
            layer.done = true;
            break;
        }
        // The pixels the spans reach, clamped to -1..width below.
        int64_t xmin64 = width, xmax64 = 0;
        const float lastY = (float)(y * kSubsamples + kSubsamples - 1) + 0.5f;
        if ((index >= edgeEnd || edges[index].y0 > lastY) && SteadyRow<kSubsamples>(active, count, lastY)) {
            // No edge joins or leaves within the row and none passes another: the row's spans
            // are the same edges' on every sub-scanline.
            FillActiveEdges<kSubsamples, kSubsamples>(cells, marks, width, active, count, layer.fillRule, xmin64, xmax64);
            for (int k = 0; k < count; ++k) active[k].x += kSubsamples * active[k].dx;
        } else {
            // The sub-scanlines before the first on which an edge joins or leaves, while the edges
            // keep their order, are filled together as in a steady row.
            float until = index < edgeEnd ? edges[index].y0 : HUGE_VALF;
            for (int k = 0; k < count; ++k) until = std::min(until, active[k].ey);
            int quiet = 0;
            while (quiet < kSubsamples && (float)(y * kSubsamples + quiet) + 0.5f < until) ++quiet;
            if (quiet >= 2 && QuietInOrder(active, count, quiet)) {
                FillActiveEdges<kSubsamples, 0>(cells, marks, width, active, count, layer.fillRule, xmin64, xmax64,
                                                quiet);
                for (int k = 0; k < count; ++k) active[k].x += quiet * active[k].dx;
            } else {
                quiet = 0;
            }
            for (int s = quiet; s < kSubsamples; ++s) {
                float sy = (float)(y * kSubsamples + s) + 0.5f;
                // Edges step to the sub-scanline, those ending above it leave, and the order of the
                // rest is checked on the way.
                bool sorted = true;
                int64_t previous = INT64_MIN;
                int k = 0;
                for (; k < count && active[k].ey > sy; ++k) {
                    const int64_t x = active[k].x += active[k].dx;
                    sorted &= previous <= x;
                    previous = x;
                }
                if (k < count) {
                    int kept = k;
                    for (; k < count; ++k) {
                        if (active[k].ey <= sy) continue;
                        ActiveEdge& e = active[kept++] = active[k];
                        e.x += e.dx;
                        sorted &= previous <= e.x;
                        previous = e.x;
                    }
                    count = kept;
                }
                if (!sorted) SortByX(r, active, count);
                int joining = 0;
                while (index < edgeEnd && edges[index].y0 <= sy) {
                    const Edge& edge = edges[index++];
                    if (edge.y1 <= sy) continue;
                    double dxdy = ((double)edge.x1 - edge.x0) / ((double)edge.y1 - edge.y0);
                    ActiveEdge& e = r->joinList[joining++];
                    e.dx = ToFixed(kFix * dxdy);
                    e.x = ToFixed(kFix * ((double)edge.x0 + dxdy * ((double)sy - edge.y0)));
                    e.ey = edge.y1;
                    e.dir = edge.dir;
                }
                if (joining > 0) count = JoinActive(r, active, count, joining);
                FillActiveEdges<kSubsamples, 1>(cells, marks, width, active, count, layer.fillRule, xmin64, xmax64);
            }
        }
        int xmin = (int)std::max<int64_t>(-1, std::min<int64_t>(width, xmin64));
        int xmax = (int)std::max<int64_t>(-1, std::min<int64_t>(width, xmax64));
        if (xmin < 0) xmin = 0;
        if (xmax > width - 1) xmax = width - 1;
        if (xmin <= xmax) {
            // The final passes look at most two pixels and rows around what shapes touch.
            const int a = std::max(0, xmin - 2), b = std::min(width - 1, xmax + 2);
            for (int k = std::max(0, y - 2); k <= std::min(r->height - 1, y + 2); ++k) {
                const int* c = &r->cleared[k * 2];
                if (a < c[0] || b > c[1]) EnsureCleared(r, k, a, b);
            }
            BlendRow(r, y, xmin, xmax, cache, tx, ty, scale);
            int* range = &r->rowRange[y * 2];
            range[0] = std::min(range[0], xmin);
            range[1] = std::max(range[1], xmax);
        }
    }
    layer.activeCount = count;
    layer.index = index;
    layer.nextRow = y;
}

// ---- Paints -------------------------------------------------------------------------------------

uint32_t ApplyOpacity(uint32_t c, float u) {
    u = std::max(0.0f, std::min(1.0f, u));
    uint32_t iu = (uint32_t)(int)(u * 256.0f);
    uint32_t a = (((c >> 24) & 255) * iu) >> 8;
    return (c & 0x00FFFFFF) | (a << 24);
}

uint32_t Lerp(uint32_t c0, uint32_t c1, float u) {
    u = std::max(0.0f, std::min(1.0f, u));
    uint32_t iu = (uint32_t)(int)(u * 256.0f);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t a = (c0 >> shift) & 255, b = (c1 >> shift) & 255;
        out |= (((a * (256 - iu) + b * iu) >> 8) & 255) << shift;
    }
    return out;
}

int StopIndex(float offset) {
    float u = std::max(0.0f, std::min(1.0f, offset));
    return (int)(u * 255.0f);
}

// The paint of a layer; false when a gradient's ramp finds no room.
bool BuildPaintCache(SvgRasterizer* r, PaintCache& cache, const SvgPaint& paint, float opacity) {
    cache.kind = paint.kind;
    cache.ramp = -1;
    if (paint.kind == SvgPaintColour) {
        cache.colour = ApplyOpacity(paint.colour, opacity);
        return true;
    }
    if (!Grow(r->ramps, r->rampCapacity, (r->rampCount + 1) * 256)) return false;
    cache.ramp = r->rampCount++;
    uint32_t* colours = r->ramps + (size_t)cache.ramp * 256;
    const SvgPaintGradient* grad = paint.gradient;
    std::memcpy(cache.xform, grad->xform, sizeof(cache.xform));
    cache.spread = grad->spread;
    if (grad->stopCount <= 0) {
        std::memset(colours, 0, sizeof(uint32_t) * 256);
        cache.colour = cache.before = 0;
        return true;
    }
    if (grad->stopCount == 1) {
        uint32_t c = ApplyOpacity(grad->stops[0].colour, opacity);
        for (int i = 0; i < 256; ++i) colours[i] = c;
        cache.colour = cache.before = c;
        return true;
    }
    std::memset(colours, 0, sizeof(uint32_t) * 256);
    uint32_t ca = ApplyOpacity(grad->stops[0].colour, opacity);
    cache.before = ca;
    int first = StopIndex(grad->stops[0].offset);
    for (int i = 0; i < first; ++i) colours[i] = ca;
    uint32_t cb = ca;
    int ib = first;
    for (int k = 0; k < grad->stopCount - 1; ++k) {
        ca = ApplyOpacity(grad->stops[k].colour, opacity);
        cb = ApplyOpacity(grad->stops[k + 1].colour, opacity);
        int ia = StopIndex(grad->stops[k].offset);
        ib = StopIndex(grad->stops[k + 1].offset);
        int count = ib - ia;
        if (count <= 0) continue;
        float u = 0.0f, du = 1.0f / (float)count;
        for (int i = 0; i < count; ++i) {
            colours[ia + i] = Lerp(ca, cb, u);
            u += du;
        }
    }
    for (int i = ib; i < 256; ++i) colours[i] = cb;
    cache.colour = colours[0];
    return true;
}

// The sub-scanline an edge starting at y0 joins the active ones on: the first whose centre
// (k + 0.5) is at or below y0, 0 for edges that start above the first.
inline int JoinRow(float y0) { return y0 <= 0.5f ? 0 : (int)std::ceil(y0 - 0.5f); }

// Orders the edges from begin on by the sub-scanline they join on, those of one sub-scanline in the
// order they were made (the scan needs no finer order: it joins them a sub-scanline at a time, and
// orders them by x); false (nothing moved) without room for the scratch. Counting them takes a
// few passes over the edges, where a comparison sort took a sixteenth of a small icon's time.
bool SortByJoin(SvgRasterizer* r, int begin) {
    const int n = r->edgeCount - begin;
    if (n < 2) return true;
    const int rows = r->height * r->subsamples;
    const int capacity = r->joinCountCapacity;
    if (!Grow(r->edgeScratch, r->edgeScratchCapacity, n) || !Grow(r->joinCounts, r->joinCountCapacity, rows + 1))
        return false;
    int* counts = r->joinCounts;  // all 0 between calls
    if (r->joinCountCapacity != capacity) std::memset(counts, 0, sizeof(int) * (size_t)r->joinCountCapacity);
    Edge* edges = r->edges + begin;
    const auto rowOf = [rows](const Edge& e) { return std::min(JoinRow(e.y0), rows - 1); };
    int first = rows, last = 0;
    for (int i = 0; i < n; ++i) {
        const int k = rowOf(edges[i]);
        first = std::min(first, k);
        last = std::max(last, k);
        ++counts[k + 1];
    }
    for (int k = first + 1; k <= last; ++k) counts[k] += counts[k - 1];
    for (int i = 0; i < n; ++i) r->edgeScratch[counts[rowOf(edges[i])]++] = edges[i];
    std::memset(counts + first, 0, sizeof(int) * (size_t)(last - first + 2));
    std::memcpy(edges, r->edgeScratch, sizeof(Edge) * (size_t)n);
    return true;
}

// The edges from begin on move into buffer space; those that no sub-scanline can cross are
// dropped before sorting. False without room to sort them.
bool PrepareEdges(SvgRasterizer* r, int begin, float tx, float ty) {
    const int subsamples = r->subsamples;
    float top = 0.5f, bottom = (float)r->height * subsamples - 0.5f;
    int kept = begin;
    for (int i = begin; i < r->edgeCount; ++i) {
        Edge e = r->edges[i];
        e.x0 += tx;
        e.x1 += tx;
        e.y0 = (e.y0 + ty) * subsamples;
        e.y1 = (e.y1 + ty) * subsamples;
        if (!std::isfinite(e.x0) || !std::isfinite(e.x1) || !std::isfinite(e.y0) || !std::isfinite(e.y1)) continue;
        if (e.y1 <= top || e.y0 > bottom || e.y0 == e.y1) continue;
        r->edges[kept++] = e;
    }
    r->edgeCount = kept;
    return SortByJoin(r, begin);
}

// Room for one more layer and its paint.
bool ReserveLayer(SvgRasterizer* r) {
    return Grow(r->layers, r->layerCapacity, r->layerCount + 1) && Grow(r->paints, r->paintCapacity, r->layerCount + 1);
}

// Makes the edges from begin on (just flattened) a layer painted with paint; none when no edge
// reaches the buffer.
void AddLayer(SvgRasterizer* r, int begin, const SvgPaint& paint, float opacity, uint8_t fillRule, float tx,
              float ty) {
    // Room to sort the edges, for the layer's active edges and for as many joining at once;
    // without it the layer is left out.
    if (!PrepareEdges(r, begin, tx, ty) || r->edgeCount == begin ||
        !Grow(r->actives, r->activeCapacity, r->edgeCount) ||
        !Grow(r->joinList, r->joinCapacity, r->edgeCount - begin) ||
        !BuildPaintCache(r, r->paints[r->layerCount], paint, opacity)) {
        r->edgeCount = begin;
        return;
    }
    // Rows above the first edge get no coverage.
    const int firstRow = std::max(0, JoinRow(r->edges[begin].y0) / r->subsamples - 1);
    r->layers[r->layerCount++] = Layer{begin, r->edgeCount, begin, 0, firstRow, false, fillRule};
}

// Straight colour of one premultiplied pixel; alpha 0 and 255 keep theirs (255 divides to the
// same value).
// The quotient c * 255 / a is (c * 255 * kReciprocal[a]) >> 32, exactly for every byte c and a.
struct Reciprocals {
    uint64_t of[256];
    constexpr Reciprocals() : of() {
        for (uint64_t a = 1; a < 256; ++a) of[a] = ((uint64_t{1} << 32) + a - 1) / a;
    }
};
constexpr Reciprocals kReciprocal;

inline void Unpremultiply(uint8_t* p) {
    int a = p[3];
    if (a != 0 && a != 255) {
        const uint64_t m = kReciprocal.of[a];
        p[0] = (uint8_t)(((uint64_t)p[0] * 255 * m) >> 32);
        p[1] = (uint8_t)(((uint64_t)p[1] * 255 * m) >> 32);
        p[2] = (uint8_t)(((uint64_t)p[2] * 255 * m) >> 32);
    }
}

// A transparent pixel takes the mean colour of its opaque direct neighbours.
// up and down lead from p to the pixels above and below.
inline void Defringe(uint8_t* p, int x, int y, int w, int h, ptrdiff_t up, ptrdiff_t down) {
    if (p[3] != 0) return;
    int sr = 0, sg = 0, sb = 0, n = 0;
    auto take = [&](const uint8_t* q) {
        int mask = -(int)(q[3] != 0);  // branch-free: neighbours alternate unpredictably
        sr += q[0] & mask;
        sg += q[1] & mask;
        sb += q[2] & mask;
        n -= mask;
    };
    if (x > 0) take(p - 4);
    if (x < w - 1) take(p + 4);
    if (y > 0) take(p + up);
    if (y < h - 1) take(p + down);
    if (n > 0) {
        // s / n is (s * kFraction[n]) >> 16, exactly for sums of up to four bytes.
        static constexpr uint32_t kFraction[5] = {0, 65536, 32768, 21846, 16384};
        const uint32_t f = kFraction[n];
        p[0] = (uint8_t)(((uint32_t)sr * f) >> 16);
        p[1] = (uint8_t)(((uint32_t)sg * f) >> 16);
        p[2] = (uint8_t)(((uint32_t)sb * f) >> 16);
    }
}

#ifdef __SSE2__
inline __m128i AlphaOf(const uint8_t* p) {
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi32((int)0xFF000000u));
}
#endif

// The bits of row y's pixels that are not transparent (rows are finished in order, so four rows'
// bits are kept: the row and its neighbours above and below, and the next).
inline uint64_t* OpaqueBits(const SvgRasterizer* r, int y) { return r->opaque + (size_t)(y & 3) * r->opaqueWords; }

// Sets bits at increasing positions, a word at a time.
class BitWriter {
public:
    explicit BitWriter(uint64_t* bits) : bits_(bits) {}
    ~BitWriter() { Flush(); }
    // Bits x.. from the low bits of value (at most 64).
    void Put(int x, uint64_t value) {
        const int word = x >> 6, shift = x & 63;
        if (word != word_) {
            Flush();
            word_ = word;
        }
        low_ |= value << shift;
        if (shift != 0) high_ |= value >> (64 - shift);
    }

private:
    void Flush() {
        bits_[word_] |= low_;
        bits_[word_ + 1] |= high_;
        low_ = high_ = 0;
    }
    uint64_t* bits_;
    int word_ = 0;
    uint64_t low_ = 0, high_ = 0;
};

// Straight colours for row y, and the bits of its pixels that are not transparent.
void UnpremultiplyRow(SvgRasterizer* r, int y) {
    uint8_t* row = Row(r, y);
    uint64_t* bits = OpaqueBits(r, y);
    std::memset(bits, 0, sizeof(uint64_t) * (size_t)r->opaqueWords);
    int x = r->rowRange[y * 2];
    const int end = r->rowRange[y * 2 + 1];
    BitWriter writer(bits);
#ifdef __SSE2__
    // Sixteen, then four pixels at a time are skipped when each is transparent or opaque (inside
    // shapes and around them nearly all are).
    for (; x + 15 <= end; x += 16) {
        const uint8_t* p = row + x * 4;
        const __m128i a01 = _mm_packs_epi32(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 24),
                                            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), 24));
        const __m128i a23 = _mm_packs_epi32(_mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)), 24),
                                            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)), 24));
        const __m128i a = _mm_packus_epi16(a01, a23);  // the sixteen alpha values
        const __m128i clear = _mm_cmpeq_epi8(a, _mm_setzero_si128());
        writer.Put(x, (uint64_t)(~_mm_movemask_epi8(clear) & 0xFFFF));
        const __m128i kept = _mm_or_si128(clear, _mm_cmpeq_epi8(a, _mm_set1_epi8((char)0xFF)));
        // Only the translucent pixels change.
        for (unsigned partial = ~(unsigned)_mm_movemask_epi8(kept) & 0xFFFF; partial; partial &= partial - 1)
            Unpremultiply(row + (x + __builtin_ctz(partial)) * 4);
    }
    for (; x + 3 <= end; x += 4) {
        const __m128i a = AlphaOf(row + x * 4);
        const __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128());
        writer.Put(x, (uint64_t)(~_mm_movemask_ps(_mm_castsi128_ps(clear)) & 15));
        const __m128i kept = _mm_or_si128(clear, _mm_cmpeq_epi32(a, _mm_set1_epi32((int)0xFF000000u)));
        if (_mm_movemask_epi8(kept) == 0xFFFF) continue;
        for (int k = 0; k < 4; ++k) Unpremultiply(row + (x + k) * 4);
    }
#endif
    for (; x <= end; ++x) {
        if (row[x * 4 + 3] != 0) writer.Put(x, 1);
        Unpremultiply(row + x * 4);
    }
}

// The pixels of row y that a pixel touched by a shape is, or borders on (left, right, above or
// below): x0..x1, empty when x0 > x1.
void BorderedRange(const SvgRasterizer* r, int y, int& x0, int& x1) {
    const int w = r->width, h = r->height;
    const int* range = r->rowRange;
    x0 = w;
    x1 = -1;
    for (int k = std::max(0, y - 1); k <= std::min(h - 1, y + 1); ++k) {
        if (range[k * 2] > range[k * 2 + 1]) continue;
        x0 = std::min(x0, range[k * 2] - (k == y ? 1 : 0));
        x1 = std::max(x1, range[k * 2 + 1] + (k == y ? 1 : 0));
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w - 1);
}

// The transparent pixels of row y next to one that is not take the mean colour of those
// neighbours. Rows y - 1 and y + 1 must be straight already.
void DefringeRow(SvgRasterizer* r, int y) {
    const int w = r->width, h = r->height;
    // Only pixels next to a touched range can have a neighbour that is not transparent.
    int x0, x1;
    BorderedRange(r, y, x0, x1);
    if (x0 > x1) return;
    uint8_t* row = Row(r, y);
    const ptrdiff_t up = y > 0 ? Row(r, y - 1) - row : 0, down = y < h - 1 ? Row(r, y + 1) - row : 0;
    const uint64_t* self = OpaqueBits(r, y);
    const uint64_t* above = y > 0 ? OpaqueBits(r, y - 1) : nullptr;
    const uint64_t* below = y < h - 1 ? OpaqueBits(r, y + 1) : nullptr;
    for (int i = x0 >> 6; i <= x1 >> 6; ++i) {
        const uint64_t c = self[i];
        uint64_t near = (c << 1) | (c >> 1) | (self[i + 1] << 63);
        if (i > 0) near |= self[i - 1] >> 63;
        if (above) near |= above[i];
        if (below) near |= below[i];
        for (uint64_t fringe = near & ~c; fringe; fringe &= fringe - 1) {
            const int x = (i << 6) + __builtin_ctzll(fringe);
            if (x < w) Defringe(row + x * 4, x, y, w, h, up, down);
        }
    }
}

#ifdef QUILLORA_SSSE3_EMIT
// The pixels x.. of a row into colours and alpha, sixteen at a time while they last; returns where
// it stopped (the last pixel is c1).
__attribute__((target("ssse3"))) int PackPixelsSsse3(const uint8_t* row, uint8_t* colour, uint8_t* opacity, int x,
                                                     int c1) {
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    for (; x + 15 <= c1; x += 16) {
        const uint8_t* p = row + (size_t)x * 4;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        const __m128i pa = _mm_shuffle_epi8(a, pack), pb = _mm_shuffle_epi8(b, pack);
        const __m128i pc = _mm_shuffle_epi8(c, pack), pd = _mm_shuffle_epi8(d, pack);
        uint8_t* out = colour + (size_t)x * 3;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(pa, _mm_slli_si128(pb, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                         _mm_or_si128(_mm_srli_si128(pb, 4), _mm_slli_si128(pc, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32),
                         _mm_or_si128(_mm_srli_si128(pc, 8), _mm_slli_si128(pd, 4)));
        const __m128i ab = _mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24));
        const __m128i cd = _mm_packs_epi32(_mm_srli_epi32(c, 24), _mm_srli_epi32(d, 24));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(opacity + x), _mm_packus_epi16(ab, cd));
    }
    return x;
}

#endif

// The vector instructions the output passes take, as far as the processor has them.
// $QUILLORA_SIMD ("sse2", "ssse3" or "avx2") holds them lower, so that the tests can check each
// pass on a processor that has them all.
enum SimdLevel { kSimdSse2, kSimdSsse3, kSimdAvx2, kSimdAvx512 };
const int kSimd = [] {
#ifdef QUILLORA_SSSE3_EMIT
    __builtin_cpu_init();  // may run before the constructors that would do it
    int level = kSimdSse2;
    if (__builtin_cpu_supports("ssse3")) level = kSimdSsse3;
    if (level == kSimdSsse3 && __builtin_cpu_supports("avx2")) level = kSimdAvx2;
    if (level == kSimdAvx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        level = kSimdAvx512;
    if (const char* cap = std::getenv("QUILLORA_SIMD")) {
        const char* const names[] = {"sse2", "ssse3", "avx2"};
        for (int i = 0; i < 3; ++i)
            if (std::strcmp(cap, names[i]) == 0) level = std::min(level, i);
    }
    return level;
#else
    return kSimdSse2;
#endif
}();

// Row y out: with planes, its colours into rgb (3 bytes a pixel) and its alpha into alpha, the
// pixels never cleared as transparent black; without, those pixels cleared in the buffer itself.
void EmitRow(SvgRasterizer* r, int y, uint8_t* rgb, uint8_t* alpha) {
    const int w = r->width;
    const int* c = &r->cleared[y * 2];
    const int c0 = c[0] <= c[1] ? c[0] : w, c1 = c[0] <= c[1] ? c[1] : w - 1;
    const uint8_t* row = Row(r, y);
    if (!rgb) {
        uint8_t* out = Row(r, y);
        std::memset(out, 0, (size_t)c0 * 4);
        std::memset(out + (size_t)(c1 + 1) * 4, 0, (size_t)(w - 1 - c1) * 4);
        return;
    }
    uint8_t* colour = rgb + (size_t)y * w * 3;
    uint8_t* opacity = alpha + (size_t)y * w;
    auto clear = [&](int a, int b) {
        if (a > b) return;
        std::memset(colour + (size_t)a * 3, 0, (size_t)(b - a + 1) * 3);
        std::memset(opacity + a, 0, (size_t)(b - a + 1));
    };
    clear(0, std::min(w - 1, c0 - 1));
    clear(c1 + 1, w - 1);
    int x = c0;
#ifdef QUILLORA_SSSE3_EMIT
    if (kSimd >= kSimdSsse3) x = PackPixelsSsse3(row, colour, opacity, x, c1);
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Four pixels at a time: their colours packed into twelve bytes, their alpha into four.
    for (; x + 3 <= c1; x += 4) {
        uint64_t p01, p23;
        std::memcpy(&p01, row + (size_t)x * 4, 8);
        std::memcpy(&p23, row + (size_t)x * 4 + 8, 8);
        const uint64_t rgb01 = (p01 & 0xFFFFFFu) | ((p01 >> 8) & 0xFFFFFF000000u);
        const uint64_t rgb23 = (p23 & 0xFFFFFFu) | ((p23 >> 8) & 0xFFFFFF000000u);
        const uint64_t low = rgb01 | (rgb23 << 48);
        const uint32_t high = (uint32_t)(rgb23 >> 16);
        const uint32_t a = (uint32_t)(((p01 >> 24) & 0xFFu) | ((p01 >> 48) & 0xFF00u) | ((p23 >> 8) & 0xFF0000u) |
                                      ((p23 >> 32) & 0xFF000000u));
        std::memcpy(colour + (size_t)x * 3, &low, 8);
        std::memcpy(colour + (size_t)x * 3 + 8, &high, 4);
        std::memcpy(opacity + x, &a, 4);
    }
#endif
    // Four bytes stored a pixel, the fourth overwritten by the next one; the run's last pixel
    // byte by byte.
    for (; x < c1; ++x) {
        std::memcpy(colour + (size_t)x * 3, row + (size_t)x * 4, 4);
        opacity[x] = row[(size_t)x * 4 + 3];
    }
    if (x == c1) {
        std::memcpy(colour + (size_t)x * 3, row + (size_t)x * 4, 3);
        opacity[x] = row[(size_t)x * 4 + 3];
    }
}

// Straight colours, the defringe pass and the output of the rows from..to - 1. The defringe pass
// reads the rows on both sides, so each row's straight colours are made a row ahead; straight
// counts the rows already straight.
void FinishRows(SvgRasterizer* r, int from, int to, int& straight, uint8_t* rgb, uint8_t* alpha) {
    for (int y = from; y < to; ++y) {
        for (; straight <= std::min(y + 1, r->height - 1); ++straight) UnpremultiplyRow(r, straight);
        DefringeRow(r, y);
        EmitRow(r, y, rgb, alpha);
    }
}

#ifdef QUILLORA_SSSE3_EMIT
// Coverage painting: the colour bytes of sixteen pixels into out, each pixel's byte of near 0xFF
// (the colour: c0 .. c2 hold sixteen pixels of it) or 0 (black).
__attribute__((target("ssse3"), always_inline)) inline void SpreadSixteen(__m128i near, uint8_t* out, __m128i c0,
                                                                         __m128i c1, __m128i c2) {
    // Each pixel's byte to its three colour bytes.
    const __m128i spread0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m128i spread1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m128i spread2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o, _mm_and_si128(_mm_shuffle_epi8(near, spread0), c0));
    _mm_storeu_si128(o + 1, _mm_and_si128(_mm_shuffle_epi8(near, spread1), c1));
    _mm_storeu_si128(o + 2, _mm_and_si128(_mm_shuffle_epi8(near, spread2), c2));
}

// The colour passes' blocks of n pixels from x while the pixel after a block is before end. The
// pixels short of a whole block at the end are taken by one more block moved back to end - n - 1
// (those before them painted again with the same bytes), unless it would start before start.
// False when no block is left; x then stands where the pass stopped (end - 1 after a moved block).
[[gnu::always_inline]] inline bool NextBlock(int& x, int start, int end, int n, bool& moved) {
    if (moved) {
        x = end - 1;
        return false;
    }
    if (x + n < end) return true;
    if (x >= end - 1 || end - n - 1 < start) return false;
    x = end - n - 1;
    moved = true;
    return true;
}

// Coverage painting: the colour (or black) of the pixels x.. of a row, sixteen at a time while the pixel
// after them is before end; returns where it stopped. self[x - 1] must exist; above and below are
// the rows around (self itself where there is none); block holds sixteen pixels of the colour.
// The pixels short of a whole block at the end are painted by a block moved back (NextBlock).
__attribute__((target("ssse3"))) int ColourNearSsse3(const uint8_t* self, const uint8_t* above, const uint8_t* below,
                                                     uint8_t* out, int x, int end, const uint8_t block[48]) {
    const int start = x;
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const __m128i c0 = load(block), c1 = load(block + 16), c2 = load(block + 32);
    const __m128i zero = _mm_setzero_si128();
    for (bool moved = false; NextBlock(x, start, end, 16, moved); x += 16) {
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(load(self + x - 1), load(self + x)), load(self + x + 1)),
                                         _mm_or_si128(load(above + x), load(below + x)));
        const __m128i transparent = _mm_cmpeq_epi8(any, zero);
        SpreadSixteen(_mm_xor_si128(transparent, _mm_set1_epi8(-1)), out + (size_t)x * 3, c0, c1, c2);
    }
    return x;
}
#endif

#ifdef QUILLORA_SSSE3_EMIT
// ColourNearSsse3 thirty-two pixels at a time, without branches: where blocks of black, of the
// colour and of both alternate along a row, guessing which comes next cost more than spreading
// every block. block holds thirty-two pixels of the colour.
__attribute__((target("avx2"))) int ColourNearAvx2(const uint8_t* self, const uint8_t* above, const uint8_t* below,
                                                   uint8_t* out, int x, int end, const uint8_t block[96]) {
    const int start = x;
#define QUILLORA_LOAD(p) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
    const __m256i c0 = QUILLORA_LOAD(block), c1 = QUILLORA_LOAD(block + 32), c2 = QUILLORA_LOAD(block + 64);
    // Each pixel's byte to its three colour bytes, a lane of sixteen at a time: the first store
    // takes pixels 0-10 (from the low lane in both), the second 10-21 (the lanes as they are), the
    // third 21-31 (from the high lane in both).
    const __m256i spread0 = _mm256_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5,  //
                                             5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m256i spread1 = _mm256_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15,  //
                                             0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m256i spread2 = _mm256_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10,  //
                                             10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    const __m256i zero = _mm256_setzero_si256();
    for (bool moved = false; NextBlock(x, start, end, 32, moved); x += 32) {
        const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(QUILLORA_LOAD(self + x - 1), QUILLORA_LOAD(self + x)),
                                                            QUILLORA_LOAD(self + x + 1)),
                                            _mm256_or_si256(QUILLORA_LOAD(above + x), QUILLORA_LOAD(below + x)));
        const __m256i far = _mm256_cmpeq_epi8(any, zero);
        auto* o = reinterpret_cast<__m256i*>(out + (size_t)x * 3);
        _mm256_storeu_si256(o, _mm256_andnot_si256(_mm256_shuffle_epi8(_mm256_permute4x64_epi64(far, 0x44), spread0), c0));
        _mm256_storeu_si256(o + 1, _mm256_andnot_si256(_mm256_shuffle_epi8(far, spread1), c1));
        _mm256_storeu_si256(o + 2, _mm256_andnot_si256(_mm256_shuffle_epi8(_mm256_permute4x64_epi64(far, 0xEE), spread2), c2));
    }
    return x;
#undef QUILLORA_LOAD
}

// Each output byte's pixel among sixty-four (byte i is pixel i / 3).
struct ThirdIndex {
    alignas(64) uint8_t of[192];
    constexpr ThirdIndex() : of() {
        for (int i = 0; i < 192; ++i) of[i] = (uint8_t)(i / 3);
    }
};
constexpr ThirdIndex kThirdIndex;

// Sixty-four pixels' nearness from x on: 0xFF where the pixel or one of its four neighbours (left
// and right in self, the same column in above and below) is not transparent, 0 elsewhere. A macro
// for the kernels below, since a function would return a vector register outside the instruction
// set the file is built for.
#define QUILLORA_NEAR512(self, above, below, x)                                                 \
    ({                                                                                          \
        const __m512i row_ = _mm512_or_si512(_mm512_loadu_si512((self) + (x) - 1),             \
                                             _mm512_or_si512(_mm512_loadu_si512((self) + (x)),  \
                                                             _mm512_loadu_si512((self) + (x) + 1))); \
        const __m512i any_ = _mm512_or_si512(                                                   \
            row_, _mm512_or_si512(_mm512_loadu_si512((above) + (x)), _mm512_loadu_si512((below) + (x)))); \
        _mm512_movm_epi8(_mm512_test_epi8_mask(any_, any_));                                    \
    })

// ColourNearAvx2 sixty-four pixels at a time, each store's bytes picked from the pixels' across
// the whole register. block holds sixty-four pixels of the colour.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int ColourNearAvx512(const uint8_t* self, const uint8_t* above,
                                                                         const uint8_t* below, uint8_t* out, int x,
                                                                         int end, const uint8_t block[192]) {
    const int start = x;
#define QUILLORA_LOAD(p) _mm512_loadu_si512(reinterpret_cast<const void*>(p))
    const __m512i c0 = QUILLORA_LOAD(block), c1 = QUILLORA_LOAD(block + 64), c2 = QUILLORA_LOAD(block + 128);
    const __m512i pick0 = QUILLORA_LOAD(kThirdIndex.of), pick1 = QUILLORA_LOAD(kThirdIndex.of + 64),
                  pick2 = QUILLORA_LOAD(kThirdIndex.of + 128);
    const __mmask64 all = ~__mmask64{0};  // (the unmasked form reads an undefined register to GCC 12)
    for (bool moved = false; NextBlock(x, start, end, 64, moved); x += 64) {
        const __m512i near = QUILLORA_NEAR512(self, above, below, x);
        uint8_t* o = out + (size_t)x * 3;
        _mm512_storeu_si512(o, _mm512_and_si512(_mm512_maskz_permutexvar_epi8(all, pick0, near), c0));
        _mm512_storeu_si512(o + 64, _mm512_and_si512(_mm512_maskz_permutexvar_epi8(all, pick1, near), c1));
        _mm512_storeu_si512(o + 128, _mm512_and_si512(_mm512_maskz_permutexvar_epi8(all, pick2, near), c2));
    }
    return x;
#undef QUILLORA_LOAD
}

// n zero bytes (at least a vector's) from p in whole vectors, the last one ending at p + n. The
// black stretches of a colour row are cleared so rather than by memset, whose string instruction
// for a row of a thousand pixels costs more to start than the stores themselves.
__attribute__((target("avx512f"))) void ClearAvx512(uint8_t* p, size_t n) {
    const __m512i zero = _mm512_setzero_si512();
    size_t i = 0;
    for (; i + 64 <= n; i += 64) _mm512_storeu_si512(p + i, zero);
    if (i < n) _mm512_storeu_si512(p + n - 64, zero);
}

__attribute__((target("avx2"))) void ClearAvx2(uint8_t* p, size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 32 <= n; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), zero);
    if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 32), zero);
}

// Byte j of a coverage store k of sixty-four bytes: pixel 16k + j / 4's nearness, or (every fourth)
// its alpha from the second register.
struct QuarterIndex {
    alignas(64) uint8_t of[256];
    constexpr QuarterIndex() : of() {
        for (int i = 0; i < 256; ++i) of[i] = (uint8_t)(i / 4 + (i % 4 == 3 ? 64 : 0));
    }
};
constexpr QuarterIndex kQuarterIndex;

// Coverage painting into a buffer: the straight pixels x.. of a row, sixty-four at a time while
// the pixel after them is before end; returns where it stopped. A pixel's colour bytes are its
// nearness byte (0xFF where it or a neighbour is not transparent) and its fourth byte its alpha,
// both picked across the whole register, then masked with the colour (word holds it and 0xFF).
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int CoverageRgbaAvx512(const uint8_t* self,
                                                                           const uint8_t* above,
                                                                           const uint8_t* below, uint8_t* out, int x,
                                                                           int end, uint32_t word) {
#define QUILLORA_LOAD(p) _mm512_loadu_si512(reinterpret_cast<const void*>(p))
    const __m512i pick0 = QUILLORA_LOAD(kQuarterIndex.of), pick1 = QUILLORA_LOAD(kQuarterIndex.of + 64),
                  pick2 = QUILLORA_LOAD(kQuarterIndex.of + 128), pick3 = QUILLORA_LOAD(kQuarterIndex.of + 192);
    const __m512i colour = _mm512_set1_epi32((int)word);
    for (; x + 64 < end; x += 64) {
        const __m512i a = QUILLORA_LOAD(self + x);
        const __m512i near = QUILLORA_NEAR512(self, above, below, x);
        uint8_t* o = out + (size_t)x * 4;
        _mm512_storeu_si512(o, _mm512_and_si512(_mm512_permutex2var_epi8(near, pick0, a), colour));
        _mm512_storeu_si512(o + 64, _mm512_and_si512(_mm512_permutex2var_epi8(near, pick1, a), colour));
        _mm512_storeu_si512(o + 128, _mm512_and_si512(_mm512_permutex2var_epi8(near, pick2, a), colour));
        _mm512_storeu_si512(o + 192, _mm512_and_si512(_mm512_permutex2var_epi8(near, pick3, a), colour));
    }
    return x;
#undef QUILLORA_LOAD
}
#undef QUILLORA_NEAR512
#endif

void ClearBytes(uint8_t* p, size_t n) {
#ifdef QUILLORA_SSSE3_EMIT
    if (kSimd >= kSimdAvx512 && n >= 64) return ClearAvx512(p, n);
    if (kSimd >= kSimdAvx2 && n >= 32) return ClearAvx2(p, n);
#endif
    std::memset(p, 0, n);
}

// Coverage painting: clears the bytes still to be cleared.
void FlushClear(SvgRasterizer* r) {
    if (r->clearLength) ClearBytes(r->clearFrom, r->clearLength);
    r->clearLength = 0;
}

// Coverage painting: n bytes from p to be cleared, together with those before them when they
// follow on (a row's black end and the next row's black start, or rows without coverage), so that
// the clears go out as long stretches rather than two short ones a row.
void ClearLater(SvgRasterizer* r, uint8_t* p, size_t n) {
    if (n == 0) return;
    if (r->clearLength && r->clearFrom + r->clearLength == p) {
        r->clearLength += n;
        return;
    }
    FlushClear(r);
    r->clearFrom = p;
    r->clearLength = n;
}

// Coverage painting: colour row y from the finished alpha rows around it. A pixel that is not
// transparent has the paints' colour; so has a transparent one next to such a pixel (the mean
// colour of its neighbours that the defringe pass gives); every other pixel is black.
void FinishCoverageColour(SvgRasterizer* r, int y, uint8_t* rgb) {
    const int w = r->width, h = r->height;
    uint8_t* out = rgb + (size_t)y * w * 3;
    const uint8_t* colour = r->coverageColour;
    // Only pixels next to a touched range can be coloured; the rest are black, and each pixel is
    // written once.
    int x0, x1;
    BorderedRange(r, y, x0, x1);
    if (x0 > x1) {
        ClearLater(r, out, (size_t)w * 3);
        return;
    }
    ClearLater(r, out, (size_t)x0 * 3);
    ClearLater(r, out + (size_t)(x1 + 1) * 3, (size_t)(w - 1 - x1) * 3);
    const uint8_t* self = Row(r, y);
    const uint8_t* above = y > 0 ? Row(r, y - 1) : nullptr;
    const uint8_t* below = y < h - 1 ? Row(r, y + 1) : nullptr;
    auto one = [&](int x) {
        const bool coloured = self[x] != 0 || (x > 0 && self[x - 1] != 0) || (x < w - 1 && self[x + 1] != 0) ||
                              (above && above[x] != 0) || (below && below[x] != 0);
        static constexpr uint8_t kBlack[3] = {0, 0, 0};
        std::memcpy(out + (size_t)x * 3, coloured ? colour : kBlack, 3);
    };
    int x = x0;
#ifdef QUILLORA_SSSE3_EMIT
    if (kSimd >= kSimdSsse3 && x <= x1) {
        if (x == 0) one(x++);
        const uint8_t* up = above ? above : self;
        const uint8_t* down = below ? below : self;
        const int end = std::min(x1 + 1, w - 1);
        if (kSimd >= kSimdAvx512) x = ColourNearAvx512(self, up, down, out, x, end, r->coverageBlock);
        if (kSimd >= kSimdAvx2) x = ColourNearAvx2(self, up, down, out, x, end, r->coverageBlock);
        x = ColourNearSsse3(self, up, down, out, x, end, r->coverageBlock);
    }
#endif
    for (; x <= x1; ++x) one(x);
}

// Coverage painting into a buffer: row y of straight pixels from the finished alpha rows around
// it, coloured as FinishCoverageColour colours them.
void FinishCoverageRgba(SvgRasterizer* r, int y) {
    const int w = r->width, h = r->height;
    uint8_t* out = r->output + (size_t)y * (size_t)r->outputStride;
    const uint8_t* colour = r->coverageColour;
    int x0, x1;
    BorderedRange(r, y, x0, x1);
    if (x0 > x1) {
        ClearLater(r, out, (size_t)w * 4);
        return;
    }
    ClearLater(r, out, (size_t)x0 * 4);
    ClearLater(r, out + (size_t)(x1 + 1) * 4, (size_t)(w - 1 - x1) * 4);
    const uint8_t* self = Row(r, y);
    const uint8_t* above = y > 0 ? Row(r, y - 1) : self;
    const uint8_t* below = y < h - 1 ? Row(r, y + 1) : self;
    auto one = [&](int x) {
        const bool coloured = self[x] != 0 || (x > 0 && self[x - 1] != 0) || (x < w - 1 && self[x + 1] != 0) ||
                              above[x] != 0 || below[x] != 0;
        uint8_t* p = out + (size_t)x * 4;
        p[0] = coloured ? colour[0] : 0;
        p[1] = coloured ? colour[1] : 0;
        p[2] = coloured ? colour[2] : 0;
        p[3] = self[x];
    };
    int x = x0;
#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (x == 0 && x <= x1) one(x++);
    // Sixteen pixels at a time while the pixel after them is in the row: the colour where the
    // pixel or a neighbour is not transparent, the alpha in the fourth byte.
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const uint32_t colourWord = colour[0] | (uint32_t)colour[1] << 8 | (uint32_t)colour[2] << 16;
    const __m128i word = _mm_set1_epi32((int)colourWord);
    const __m128i zero = _mm_setzero_si128();
    const int end = std::min(x1 + 1, w - 1);
#ifdef QUILLORA_SSSE3_EMIT
    if (kSimd >= kSimdAvx512) x = CoverageRgbaAvx512(self, above, below, out, x, end, colourWord | 0xFF000000u);
#endif
    for (; x + 16 < end; x += 16) {
        const __m128i a = load(self + x);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(load(self + x - 1), a), load(self + x + 1)),
                         _mm_or_si128(load(above + x), load(below + x)));
        const __m128i near = _mm_xor_si128(_mm_cmpeq_epi8(any, zero), _mm_set1_epi8(-1));
        const __m128i nearLow = _mm_unpacklo_epi8(near, near), nearHigh = _mm_unpackhi_epi8(near, near);
        const __m128i alphaLow = _mm_unpacklo_epi8(zero, a), alphaHigh = _mm_unpackhi_epi8(zero, a);
        __m128i* o = reinterpret_cast<__m128i*>(out + (size_t)x * 4);
        _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi16(nearLow, nearLow), word),
                                         _mm_unpacklo_epi16(zero, alphaLow)));
        _mm_storeu_si128(o + 1, _mm_or_si128(_mm_and_si128(_mm_unpackhi_epi16(nearLow, nearLow), word),
                                             _mm_unpackhi_epi16(zero, alphaLow)));
        _mm_storeu_si128(o + 2, _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi16(nearHigh, nearHigh), word),
                                             _mm_unpacklo_epi16(zero, alphaHigh)));
        _mm_storeu_si128(o + 3, _mm_or_si128(_mm_and_si128(_mm_unpackhi_epi16(nearHigh, nearHigh), word),
                                             _mm_unpackhi_epi16(zero, alphaHigh)));
    }
#endif
    for (; x <= x1; ++x) one(x);
}

// Whether every layer is painted with one solid colour (the same red, green and blue; any
// opacity): then every pixel's straight colour is that colour wherever the pixel or a direct
// neighbour is not transparent (the defringe pass gives a transparent pixel the mean of such
// neighbours), else black, and painting the coverage alone gives the image.
bool OneSolidColour(const SvgRasterizer* r, uint8_t colour[3]) {
    colour[0] = colour[1] = colour[2] = 0;
    if (r->flushed) return false;
    for (int i = 0; i < r->layerCount; ++i) {
        const PaintCache& paint = r->paints[i];
        if (paint.kind != SvgPaintColour) return false;
        const uint32_t c = paint.colour;
        for (int k = 0; k < 3; ++k) {
            const uint8_t channel = (uint8_t)((c >> (8 * k)) & 255);
            if (i > 0 && channel != colour[k]) return false;
            colour[k] = channel;
        }
    }
    return true;
}

// Room for ringRows rows of rowBytes bytes in the rasteriser's ring.
bool ReserveRing(SvgRasterizer* r, int ringRows, size_t rowBytes) {
    const size_t bytes = (size_t)ringRows * rowBytes;
    if (bytes <= r->ringBytes) return true;
    auto* grown = static_cast<uint8_t*>(std::malloc(bytes));
    if (!grown) return false;
    std::free(r->ring);
    r->ring = grown;
    r->ringBytes = bytes;
    return true;
}

}  // namespace

SvgRasterizer* CreateSvgRasterizer() {
    auto* r = static_cast<SvgRasterizer*>(std::calloc(1, sizeof(SvgRasterizer)));
    if (!r) return nullptr;
    r->tessTol = kFlatness;
    r->distTol = 0.01f;
    return r;
}

void DeleteSvgRasterizer(SvgRasterizer* r) {
    if (!r) return;
    std::free(r->edges);
    std::free(r->edgeScratch);
    std::free(r->joinCounts);
    std::free(r->points);
    std::free(r->points2);
    std::free(r->cells);
    std::free(r->marks);
    std::free(r->opaque);
    std::free(r->layers);
    std::free(r->paints);
    std::free(r->ramps);
    std::free(r->rowRange);
    std::free(r->actives);
    std::free(r->sortList);
    std::free(r->joinList);
    std::free(r->ring);
    std::free(r);
}

namespace {

// Rows painted and finished together: at this many bytes of the buffer a band's rows are still in
// the cache from the first shape's paint to the output.
constexpr size_t kBandBytes = 256 * 1024;

int BandRows(int width) { return (int)std::max<size_t>(8, kBandBytes / ((size_t)width * 4)); }

// Edges the layers built so far may hold before they are painted, so that an image of very many
// pieces (tens of thousands of dashed shapes) keeps its edges and active edges within some tens
// of megabytes rather than holding them all at once.
constexpr int kFlushEdges = 1 << 18;
// The largest picture whose rows a ring grows to hold all of, so that its layers can be painted
// before the last ones are built.
constexpr size_t kMaxFlushBytes = size_t(64) << 20;

// Paints the layers built so far over every row (in the image's order, as the bands would) and
// releases their edges; rows are finished later. The first time, a ring shorter than the picture
// becomes one of all its rows (nothing is painted yet). Nothing happens when the picture is too
// large for that.
void FlushLayers(SvgRasterizer* r, float tx, float ty, float scale) {
    if (r->ringRows > 0 && r->ringRows < r->height) {
        const size_t rowBytes = (size_t)r->stride;
        if ((size_t)r->height * rowBytes > kMaxFlushBytes || r->bitmap != r->ring ||
            !ReserveRing(r, r->height, rowBytes))
            return;
        r->bitmap = r->ring;
        r->ringRows = r->height;
    }
    // Band by band, as PaintBands does: a band's rows stay in the cache while every layer that
    // reaches them paints them, where painting each layer over all its rows in turn read every
    // pixel of a large picture from memory for each of many small shapes. Each pixel still gets
    // the layers in the image's order.
    const int h = r->height;
    for (int y0 = 0; y0 < h; y0 += r->bandRows) {
        const int y1 = std::min(h, y0 + r->bandRows);
        for (int i = 0; i < r->layerCount; ++i) {
            Layer& layer = r->layers[i];
            if (layer.done || layer.nextRow >= y1) continue;
            if (r->subsamples == kFineSubsamples)
                ScanRows<kFineSubsamples>(r, layer, r->paints[i], y1, tx, ty, scale);
            else
                ScanRows<kCoarseSubsamples>(r, layer, r->paints[i], y1, tx, ty, scale);
        }
    }
    r->edgeCount = 0;
    r->layerCount = 0;
    r->rampCount = 0;
    r->flushed = true;
}

// Prepares painting the image into buffer (ringRows > 0: a ring of that many rows) as
// premultiplied colours: the layers' edges, and no pixel cleared yet.
bool Paint(SvgRasterizer* r, const SvgImage* image, float tx, float ty, float scale, uint8_t* buffer, int width,
           int height, int stride, int ringRows) {
    if (!r || !buffer || width <= 0 || height <= 0 || (int64_t)stride < (int64_t)width * 4) return false;
    r->bitmap = buffer;
    r->width = width;
    r->height = height;
    r->stride = stride;
    r->ringRows = ringRows;
    r->bandRows = BandRows(width);
    if (width > r->cellsWidth) {
        auto* grown = static_cast<int32_t*>(std::realloc(r->cells, sizeof(int32_t) * ((size_t)width + 2)));
        auto* marks = static_cast<uint64_t*>(std::calloc(((size_t)width + 2 + 63) / 64, sizeof(uint64_t)));
        const int opaqueWords = (int)(((size_t)width + 63) / 64 + 1);
        auto* opaque = static_cast<uint64_t*>(std::malloc(sizeof(uint64_t) * 4 * (size_t)opaqueWords));
        if (grown) r->cells = grown;
        if (!grown || !marks || !opaque) {
            std::free(marks);
            std::free(opaque);
            r->bitmap = nullptr;
            return false;
        }
        std::free(r->marks);
        r->marks = marks;
        std::free(r->opaque);
        r->opaque = opaque;
        r->opaqueWords = opaqueWords;
        r->cellsWidth = width;
        std::memset(r->cells, 0, sizeof(int32_t) * ((size_t)width + 2));
    }
    if (height > r->rowRangeCapacity) {
        auto* grown = static_cast<int*>(std::realloc(r->rowRange, sizeof(int) * 4 * (size_t)height));
        if (!grown) {
            r->bitmap = nullptr;
            return false;
        }
        r->rowRange = grown;
        r->rowRangeCapacity = height;
    }
    r->cleared = r->rowRange + 2 * (size_t)height;
    for (int y = 0; y < height; ++y) {
        r->rowRange[y * 2] = r->cleared[y * 2] = width;
        r->rowRange[y * 2 + 1] = r->cleared[y * 2 + 1] = -1;
    }
    r->subsamples = std::max(width, height) <= kFineSide ? kFineSubsamples : kCoarseSubsamples;
    r->tessTol = r->subsamples == kFineSubsamples ? kFineFlatness : kFlatness;
    r->edgeCount = 0;
    r->layerCount = 0;
    r->rampCount = 0;
    r->flushed = false;
    for (const SvgShape* shape = image ? image->shapes : nullptr; shape; shape = shape->next) {
        if (!(shape->flags & kSvgShapeVisible)) continue;
        if (r->edgeCount > kFlushEdges) FlushLayers(r, tx, ty, scale);
        if (shape->fill.kind > SvgPaintNone && ReserveLayer(r)) {
            const int begin = r->edgeCount;
            FlattenForFill(r, shape, scale);
            AddLayer(r, begin, shape->fill, shape->opacity, shape->fillRule, tx, ty);
        }
        if (shape->stroke.kind > SvgPaintNone && shape->strokeWidth * scale > 0.01f && ReserveLayer(r)) {
            const int begin = r->edgeCount;
            float m[4], widthFactor = 1.0f;
            const float share = UnevenStretch(shape, m, &widthFactor)
                                    ? FlattenForStrokeStretched(r, shape, scale, m, widthFactor)
                                    : FlattenForStroke(r, shape, scale, tx, ty);
            if (share > 0.0f) AddLayer(r, begin, shape->stroke, shape->opacity * share, SvgFillNonZero, tx, ty);
            else r->edgeCount = begin;
        }
    }
    return true;
}

// Scans every layer band by band and finishes each band's rows (but the last, whose defringe pass
// or colour waits for the next band) while they are in the cache.
void PaintBands(SvgRasterizer* r, float tx, float ty, float scale, uint8_t* rgb, uint8_t* alpha) {
    const int h = r->height;
    const int band = 8;
    int straight = 0, finished = 0;
    for (int y0 = 0; y0 < h; y0 = h - y0 > band ? y0 + band : h) {
        const int y1 = h - y0 > band ? y0 + band : h;
        for (int i = 0; i < r->layerCount; ++i) {
            if (r->subsamples == kFineSubsamples)
                ScanRows<kFineSubsamples>(r, r->layers[i], r->paints[i], y1, tx, ty, scale);
            else
                ScanRows<kCoarseSubsamples>(r, r->layers[i], r->paints[i], y1, tx, ty, scale);
        }
        const int to = y1 == h ? h : y1 - 1;
        if (r->coverageOnly) {
            // Rows no shape touched are transparent.
            for (int y = y0; y < y1; ++y)
                if (r->cleared[y * 2] > r->cleared[y * 2 + 1]) std::memset(Row(r, y), 0, (size_t)r->width);
            if (r->alphaAlone) {
                // The caller has the colour; the alpha plane is the whole result.
            } else if (!rgb) {  // into the caller's buffer
                for (int y = finished; y < to; ++y) FinishCoverageRgba(r, y);
            } else if (r->coverageColour[0] | r->coverageColour[1] | r->coverageColour[2]) {
                for (int y = finished; y < to; ++y) FinishCoverageColour(r, y, rgb);
            } else {  // black wherever painted or not
                std::memset(rgb + (size_t)finished * r->width * 3, 0, (size_t)(to - finished) * r->width * 3);
            }
        } else {
            FinishRows(r, finished, to, straight, rgb, alpha);
        }
        finished = to;
    }
    FlushClear(r);
}

// Arrays kept between calls above this size were grown by an exceptional picture (tens of
// thousands of shapes, or a very large one): they are given back after it, where keeping them
// for the next icon held a hundred megabytes and more through the rest of a run, on top of the
// images made from the picture. What ordinary icons need stays.
constexpr size_t kKeptArrayBytes = size_t(4) << 20;

template <typename T>
void ReleaseIfLarge(T*& items, int& capacity) {
    if (sizeof(T) * (size_t)capacity <= kKeptArrayBytes) return;
    std::free(items);
    items = nullptr;
    capacity = 0;
}

void ReleaseLargeArrays(SvgRasterizer* r) {
    ReleaseIfLarge(r->edges, r->edgeCapacity);
    ReleaseIfLarge(r->edgeScratch, r->edgeScratchCapacity);
    ReleaseIfLarge(r->joinCounts, r->joinCountCapacity);  // zero again when grown afresh
    ReleaseIfLarge(r->points, r->pointCapacity);
    ReleaseIfLarge(r->points2, r->pointCapacity2);
    ReleaseIfLarge(r->actives, r->activeCapacity);
    ReleaseIfLarge(r->sortList, r->sortCapacity);
    ReleaseIfLarge(r->joinList, r->joinCapacity);
    ReleaseIfLarge(r->layers, r->layerCapacity);
    ReleaseIfLarge(r->paints, r->paintCapacity);
    ReleaseIfLarge(r->ramps, r->rampCapacity);
    if (r->ringBytes > kKeptArrayBytes) {
        std::free(r->ring);
        r->ring = nullptr;
        r->ringBytes = 0;
    }
}

void EndPaint(SvgRasterizer* r) {
    ReleaseLargeArrays(r);
    r->clearLength = 0;  // (PaintBands has cleared them)
    r->bitmap = nullptr;
    r->cleared = nullptr;
    r->width = r->height = r->stride = r->ringRows = 0;
    r->coverageOnly = false;
    r->alphaAlone = false;
    r->output = nullptr;
}

// RasterizeSvgImagePlanes; with oneColour, an image of one solid colour has its alpha plane alone
// painted and the colour written to oneColour[0..2] (*alone set).
bool PaintPlanes(SvgRasterizer* r, const SvgImage* image, float tx, float ty, float scale, uint8_t* rgb,
                 uint8_t* alpha, int width, int height, uint8_t* oneColour, bool* alone) {
    if (alone) *alone = false;
    if (!r || !rgb || !alpha || width <= 0 || height <= 0 || width > INT32_MAX / 4) return false;
    // A band and two rows on either side: the rows its shapes clear and the defringe pass reads.
    const int ringRows = (int)std::min<int64_t>(height, (int64_t)BandRows(width) + 4);
    if (!ReserveRing(r, ringRows, (size_t)width * 4)) return false;
    if (!Paint(r, image, tx, ty, scale, r->ring, width, height, width * 4, ringRows)) return false;
    if (OneSolidColour(r, r->coverageColour)) {
        // The coverage is painted straight into the alpha plane, and the colours follow from it.
        r->coverageOnly = true;
        for (int i = 0; i < 192; ++i) r->coverageBlock[i] = r->coverageColour[i % 3];
        r->bitmap = alpha;
        r->stride = width;
        r->ringRows = 0;
        if (oneColour) {
            r->alphaAlone = true;
            std::memcpy(oneColour, r->coverageColour, 3);
            *alone = true;
        }
    }
    PaintBands(r, tx, ty, scale, rgb, alpha);
    EndPaint(r);
    return true;
}

}  // namespace

void RasterizeSvgImageBuffer(SvgRasterizer* r, const SvgImage* image, float tx, float ty, float scale,
                             uint8_t* buffer, int width, int height, int stride) {
    if (!Paint(r, image, tx, ty, scale, buffer, width, height, stride, 0)) return;
    // A band and the row before it, for the colour pass.
    const int ringRows = (int)std::min<int64_t>(height, (int64_t)BandRows(width) + 4);
    if (OneSolidColour(r, r->coverageColour) && ReserveRing(r, ringRows, (size_t)width)) {
        // The coverage is painted into a ring of alpha rows, and each finished row goes out with
        // the colours that follow from it.
        r->coverageOnly = true;
        r->output = buffer;
        r->outputStride = stride;
        r->bitmap = r->ring;
        r->stride = width;
        r->ringRows = ringRows;
    }
    PaintBands(r, tx, ty, scale, nullptr, nullptr);
    EndPaint(r);
}

bool RasterizeSvgImagePlanes(SvgRasterizer* r, const SvgImage* image, float tx, float ty, float scale, uint8_t* rgb,
                             uint8_t* alpha, int width, int height) {
    return PaintPlanes(r, image, tx, ty, scale, rgb, alpha, width, height, nullptr, nullptr);
}

bool RasterizeSvgImageCoverage(SvgRasterizer* r, const SvgImage* image, float tx, float ty, float scale,
                               uint8_t* rgb, uint8_t* alpha, int width, int height, uint8_t colour[3],
                               bool& oneColour) {
    return PaintPlanes(r, image, tx, ty, scale, rgb, alpha, width, height, colour, &oneColour);
}
