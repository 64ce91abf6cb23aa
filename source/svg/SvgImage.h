#pragma once
// Records of a parsed vector image: shapes made of cubic subpaths with their anchor/handle nodes,
// resolved paints and stroke settings. Plain heap records owned by their image and released
// together by DeleteSvgImage only.

#include <cstdint>

/// A handle coordinate holding this value means "no handle".
inline constexpr float kSvgNoHandle = 99999.0f;

/// Paint kinds; SvgPaintUnresolved marks, while parsing only, a gradient reference not yet resolved.
enum SvgPaintKind : int8_t {
    SvgPaintUnresolved = -1,
    SvgPaintNone = 0,
    SvgPaintColour = 1,
    SvgPaintLinearGradient = 2,
    SvgPaintRadialGradient = 3,
};
enum SvgLineJoin : uint8_t { SvgJoinMiter = 0, SvgJoinRound = 1, SvgJoinBevel = 2 };
enum SvgLineCap : uint8_t { SvgCapButt = 0, SvgCapRound = 1, SvgCapSquare = 2 };
enum SvgFillRule : uint8_t { SvgFillNonZero = 0, SvgFillEvenOdd = 1 };
enum SvgSpread : uint8_t { SvgSpreadPad = 0, SvgSpreadReflect = 1, SvgSpreadRepeat = 2 };

/// Bit 0 of SvgShape::flags: the shape is painted.
inline constexpr uint8_t kSvgShapeVisible = 1;

/// One gradient stop: colour as 32-bit RGBA (red in the lowest byte) and its offset.
struct SvgPaintStop {
    uint32_t colour;
    float offset;
};

/// A resolved gradient. xform maps image space to gradient space: a linear gradient's parameter is
/// the second output coordinate, a radial gradient's the distance of the output point from 0.
struct SvgPaintGradient {
    float xform[6];
    uint8_t spread;
    float fx, fy;
    int stopCount;
    SvgPaintStop* stops;  // ascending by offset
};

/// A fill or stroke paint: a colour (kind 1) or an owned gradient (kinds 2 and 3).
struct SvgPaint {
    int8_t kind;
    union {
        uint32_t colour;
        SvgPaintGradient* gradient;
    };
};

/// An anchor of a path as an editor shows it, with its incoming and outgoing handle
/// (kSvgNoHandle in both coordinates = absent).
struct PathNode {
    float x, y;
    float inX, inY;
    float outX, outY;
    PathNode* prev;
    PathNode* next;
};

/// One subpath: the start point, then three points per cubic segment (c1, c2, end).
struct SvgSubpath {
    float* points;    // x, y pairs
    int pointCount;   // 1 + 3 x segments
    uint8_t closed;
    float bounds[4];  // minX, minY, maxX, maxY of the curves, extrema included
    PathNode* nodes;
    SvgSubpath* next;
};

struct SvgShape {
    char id[64];
    SvgPaint fill;
    SvgPaint stroke;
    float opacity;
    float strokeWidth;
    float strokeDashOffset;
    float strokeDashArray[8];
    int8_t strokeDashCount;
    uint8_t strokeLineJoin;  // SvgLineJoin
    uint8_t strokeLineCap;   // SvgLineCap
    float miterLimit;
    uint8_t fillRule;        // SvgFillRule
    uint8_t flags;           // kSvgShapeVisible
    float bounds[4];
    char fillGradient[64];
    char strokeGradient[64];
    // While parsing, for a gradient paint not yet resolved: the colour (RGBA, opacity included;
    // alpha 0 = none) painted when the gradient is missing or can't paint the shape, and the
    // fill or stroke opacity applied to the gradient's stops.
    uint32_t fillFallback, strokeFallback;
    float fillOpacity, strokeOpacity;
    // The element's transform with its ancestors' and the viewBox fit: how its stroke is stretched.
    float xform[6];
    SvgSubpath* paths;       // the element's last subpath first
    SvgShape* next;
};

/// A parsed vector image: size in pixels and the shapes in painting order.
struct SvgImage {
    float width;
    float height;
    SvgShape* shapes;
};

/// Releases an image with everything it owns; null is accepted.
void DeleteSvgImage(SvgImage* image);

// Allocation and release of single records (all fields zero); used by the parser and helpers.
SvgImage* NewSvgImage();
SvgShape* NewSvgShape();
SvgSubpath* NewSvgSubpath();
PathNode* NewPathNode();
void DeleteSvgShape(SvgShape* shape);
void DeleteSvgSubpaths(SvgSubpath* path);
void DeletePathNodes(PathNode* node);
/// Gives a paint a new kind, releasing the gradient it held.
void ResetSvgPaint(SvgPaint& paint, int8_t kind);
