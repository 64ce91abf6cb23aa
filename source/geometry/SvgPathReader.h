#pragma once
// The reader of SVG path data, shared by the renderer and the geometric cut: it hands out the
// segments of the path in absolute coordinates, each builder making its own curves of them.

#include <functional>

/// One step of path data, in absolute coordinates (single precision, as both builders draw).
struct SvgPathSegment {
    enum Kind { kMove, kLine, kCubic, kQuad, kArc, kClose };
    Kind kind = kMove;
    float x0 = 0, y0 = 0;  ///< the current point before the step
    float x = 0, y = 0;    ///< where it ends (for kClose: the start of the subpath)
    float x1 = 0, y1 = 0;  ///< first control point (kCubic), control point (kQuad)
    float x2 = 0, y2 = 0;  ///< second control point (kCubic)
    float rx = 0, ry = 0, rotation = 0;  ///< radii as written and rotation in degrees (kArc)
    bool largeArc = false, sweep = false;
};

/// Reads path data (M, L, H, V, C, S, Q, T, A, Z and their relative forms) and hands each step to
/// sink. Smooth curves reflect the control point of the previous curve of their kind, or start at
/// the current point. Numbers after a move repeat as lines; arc flags may be written without
/// separators ("a5 5 0 1010 10"). A drawing command after a close first moves to the start of the
/// closed subpath. Errors are passed over as the renderer always has: commands before the first
/// move, an unknown character (with the numbers after it, up to the next command letter) and a
/// command whose numbers run out are skipped; a close with no open subpath does nothing.
void ReadSvgPathData(const char* d, const std::function<void(const SvgPathSegment&)>& sink);
