#pragma once
// Records of one parse of a vector image: the style stack, the gradient definitions and the
// path-building state, with the primitives that build subpaths, nodes and shapes.

#include "svg/SvgImage.h"

struct SvgResolvedValues;

#include <cstdint>

/// Units of an SvgLength.
enum SvgLengthUnit : uint8_t {
    SvgUnitUser = 0, SvgUnitPx, SvgUnitPt, SvgUnitPc, SvgUnitMm, SvgUnitCm, SvgUnitIn,
    SvgUnitPercent, SvgUnitEm, SvgUnitEx,
};

struct SvgLength {
    float value;
    uint8_t unit;  // SvgLengthUnit
};

/// One level of the inherited presentation state.
struct SvgStyleState {
    char id[64];
    float xform[6];
    uint32_t fillColour;    // 24-bit RGB, red lowest
    uint32_t strokeColour;
    float opacity, fillOpacity, strokeOpacity;
    char fillGradient[64];
    char strokeGradient[64];
    float strokeWidth;
    float strokeDashOffset;
    float strokeDashArray[8];
    int strokeDashCount;
    uint8_t strokeLineJoin;
    uint8_t strokeLineCap;
    float miterLimit;
    uint8_t fillRule;
    float fontSize;
    uint32_t stopColour;
    float stopOpacity;
    uint32_t colour;        // the "color" property, what "currentColor" stands for (black at first)
    float colourAlpha;
    float fillAlpha, strokeAlpha, stopAlpha;  // the alpha the paint colours carry themselves
    uint8_t fillCurrent;    // 1 when the paint is "currentColor", resolved when the shape is made
    uint8_t strokeCurrent;
    uint8_t stopCurrent;
    float stopOffset;
    uint8_t hasFill;    // 0 none, 1 colour, 2 gradient
    uint8_t hasStroke;
    uint8_t visible;
    // With a gradient paint: 1 when "url(#id)" names a fallback colour (the paint's colour fields,
    // currentColor included), used when the gradient is missing or can't paint the shape.
    uint8_t fillFallback;
    uint8_t strokeFallback;
};

/// A linearGradient or radialGradient element as read; resolved into paints after the parse.
struct SvgGradientDef {
    char id[64];
    char href[64];
    int kind;  // 2 linear, 3 radial
    // Linear: x1, y1, x2, y2; radial: cx, cy, r, fx, fy (the kinds share the slots).
    SvgLength coords[5];
    uint8_t spread;
    uint8_t units;  // 1 object bounding box, 0 user space
    float xform[6];
    int stopCount;
    SvgPaintStop* stops;
    SvgGradientDef* next;
    // Which attributes the element gives itself (kSvgGradientHas...); the others come through
    // xlink:href from the gradient it references.
    uint16_t given;
};

inline constexpr uint16_t kSvgGradientHasUnits = 1, kSvgGradientHasTransform = 2, kSvgGradientHasSpread = 4;
/// The bit of coordinate slot i (0 to 4) in SvgGradientDef::given.
inline constexpr uint16_t SvgGradientHasCoord(int i) { return (uint16_t)(8u << i); }

inline constexpr int kSvgStyleLevels = 128;

struct SvgParser {
    SvgStyleState styles[kSvgStyleLevels];
    int level;

    float* points;  // x, y pairs
    int pointCount;
    int pointCapacity;
    PathNode* nodes;      // pending node list of the subpath being built
    PathNode* lastNode;
    SvgSubpath* subpaths; // finished subpaths of the current element, newest first

    SvgImage* image;
    SvgShape* lastShape;
    SvgGradientDef* gradients;  // newest first

    float viewMinX, viewMinY, viewWidth, viewHeight;
    int alignX, alignY, alignType;
    float dpi;
    bool defs;
    bool withoutNodes;  // images that are only drawn need no editor nodes
    // Elements open from a shape element's start tag on (itself included): a shape's children are
    // not drawn.
    int shapeDepth;
    // When set, the readers note there the values they draw with (SvgResolvedValues.h).
    SvgResolvedValues* resolved;

    SvgStyleState& Style() { return styles[level]; }
    /// The level the current one inherits from: the one below, or the initial state at level 0.
    const SvgStyleState& ParentStyle() const;
    /// Copies the current level into the next one (level 127 stays).
    void Push();
    void Pop();

    /// Empties the point buffer and releases the pending nodes.
    void Reset();
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    /// Finishes the buffered points as a subpath of the current element.
    void AddSubpath(bool closed);
    /// Turns the finished subpaths into a shape appended to the image.
    void AddShape();
    /// Releases everything the parser still holds (not the image).
    void Release();
    /// Notes a value of the element being read when a record is attached.
    void Resolved(const char* name, double value);
};

/// Sets a style level to the start-of-parse defaults.
void InitSvgStyleState(SvgStyleState& state);

/// Bounds (minX, minY, maxX, maxY) of one cubic segment, extrema included.
void SvgCubicBounds(float* bounds, const float* curve);
