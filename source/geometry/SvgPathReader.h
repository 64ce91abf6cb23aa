#pragma once
// The reader of SVG path data, shared by the renderer and the geometric cut: it hands out the
// segments of the path in absolute coordinates, each builder making its own curves of them.

#include "geometry/SvgNumberLexer.h"

#include <type_traits>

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
/// closed subpath. An arc flag other than 0 or 1 ends the path data there (the segments before it
/// stay). Other errors are passed over as the renderer always has: commands before the first
/// move, an unknown character (with the numbers after it, up to the next command letter) and a
/// command whose numbers run out are skipped; a close with no open subpath does nothing.
/// sink is anything callable with a segment; the reader is a template so that the builders' code
/// is inlined into it.
template <class Sink>
void ReadSvgPathData(const char* d, Sink&& sink);

// ---- Implementation ------------------------------------------------------------------------

namespace svg_path_reader {

inline bool IsSeparator(char c) { return c == ' ' || c == ',' || (c >= '\t' && c <= '\r'); }
inline bool StartsNumber(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// How many numbers a command takes; -1 for a character that is no command.
inline int ArgumentCount(char c) {
    switch (c) {
        case 'v': case 'V': case 'h': case 'H': return 1;
        case 'm': case 'M': case 'l': case 'L': case 't': case 'T': return 2;
        case 'q': case 'Q': case 's': case 'S': return 4;
        case 'c': case 'C': return 6;
        case 'a': case 'A': return 7;
        case 'z': case 'Z': return 0;
        default: return -1;
    }
}

// The state of the pen between commands.
template <class Sink>
class PathPen {
public:
    explicit PathPen(Sink& sink) : sink_(sink) {}

    void Run(char command, const float* a) {
        const char upper = command >= 'a' && command <= 'z' ? static_cast<char>(command - 'a' + 'A') : command;
        const bool relative = command != upper;
        const float ox = relative ? x_ : 0.0f, oy = relative ? y_ : 0.0f;
        SvgPathSegment s;
        if (upper != 'M' && !open_) Emit(SvgPathSegment::kMove, s, x_, y_);  // drawing on after a close
        switch (upper) {
            case 'M':
                Emit(SvgPathSegment::kMove, s, a[0] + ox, a[1] + oy);
                startX_ = x_, startY_ = y_;
                break;
            case 'L': Emit(SvgPathSegment::kLine, s, a[0] + ox, a[1] + oy); break;
            case 'H': Emit(SvgPathSegment::kLine, s, a[0] + ox, y_); break;
            case 'V': Emit(SvgPathSegment::kLine, s, x_, a[0] + oy); break;
            case 'C':
            case 'S': {
                const bool smooth = previous_ == 'C' || previous_ == 'S';
                if (upper == 'C') {
                    s.x1 = a[0] + ox, s.y1 = a[1] + oy;
                    a += 2;
                } else {
                    s.x1 = smooth ? 2.0f * x_ - cubicX_ : x_;
                    s.y1 = smooth ? 2.0f * y_ - cubicY_ : y_;
                }
                s.x2 = cubicX_ = a[0] + ox;
                s.y2 = cubicY_ = a[1] + oy;
                Emit(SvgPathSegment::kCubic, s, a[2] + ox, a[3] + oy);
                break;
            }
            case 'Q':
            case 'T':
                if (upper == 'Q') {
                    s.x1 = a[0] + ox, s.y1 = a[1] + oy;
                    a += 2;
                } else {
                    const bool smooth = previous_ == 'Q' || previous_ == 'T';
                    s.x1 = smooth ? 2.0f * x_ - quadX_ : x_;
                    s.y1 = smooth ? 2.0f * y_ - quadY_ : y_;
                }
                quadX_ = s.x1, quadY_ = s.y1;
                Emit(SvgPathSegment::kQuad, s, a[0] + ox, a[1] + oy);
                break;
            case 'A':
                s.rx = a[0], s.ry = a[1], s.rotation = a[2];
                s.largeArc = a[3] != 0.0f;
                s.sweep = a[4] != 0.0f;
                Emit(SvgPathSegment::kArc, s, a[5] + ox, a[6] + oy);
                break;
        }
        previous_ = upper;
    }

    void Close() {
        if (!open_) return;
        SvgPathSegment s;
        Emit(SvgPathSegment::kClose, s, startX_, startY_);
        open_ = false;
        previous_ = 'Z';
    }

private:
    void Emit(SvgPathSegment::Kind kind, SvgPathSegment& s, float x, float y) {
        s.kind = kind;
        s.x0 = x_, s.y0 = y_;
        s.x = x_ = x;
        s.y = y_ = y;
        open_ = true;
        if (kind == SvgPathSegment::kMove) startX_ = x, startY_ = y;
        sink_(s);
    }

    Sink& sink_;
    float x_ = 0, y_ = 0, startX_ = 0, startY_ = 0;
    float cubicX_ = 0, cubicY_ = 0, quadX_ = 0, quadY_ = 0;
    char previous_ = 0;
    bool open_ = false;
};

}  // namespace svg_path_reader

template <class Sink>
void ReadSvgPathData(const char* s, Sink&& sink) {
    if (!s) return;
    svg_path_reader::PathPen<std::remove_reference_t<Sink>> pen(sink);
    char command = 0;
    int needed = -1, count = 0;
    bool started = false;
    float args[7];
    while (*s) {
        while (*s && svg_path_reader::IsSeparator(*s)) ++s;
        if (!*s) break;
        if ((command == 'A' || command == 'a') && (count == 3 || count == 4)) {
            // A flag is the digit 0 or 1, separators optional; anything else ends the path data.
            if (*s != '0' && *s != '1') return;
            args[count++] = static_cast<float>(*s++ - '0');
        } else if (svg_path_reader::StartsNumber(*s)) {
            double value = 0.0;
            const char* next = LexSvgNumber(s, &value);
            if (next == s) {  // a sign or point without digits
                ++s;
                continue;
            }
            s = next;
            if (needed <= 0) continue;  // numbers with no command to take them
            args[count++] = static_cast<float>(value);
        } else {
            const char c = *s++;
            const int n = svg_path_reader::ArgumentCount(c);
            if (n < 0 || (!started && c != 'M' && c != 'm')) {
                command = 0;
                needed = -1;
                count = 0;
                continue;
            }
            started = true;
            command = c;
            needed = n;
            count = 0;
            if (n == 0) pen.Close();
            continue;
        }
        if (count >= needed) {
            pen.Run(command, args);
            count = 0;
            if (command == 'M') command = 'L';
            else if (command == 'm') command = 'l';
        }
    }
}

