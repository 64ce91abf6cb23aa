/*
 * Parses SVG path data text into absolute segments handed one by one to a callback.
 * ReadSvgPathData scans the text, gathers numbers for the current command letter and calls
 * PathPen::Run each time that command has all its numbers. PathPen keeps the current point, the
 * subpath start and the last control points, so relative and smooth commands come out absolute.
 * Further numbers repeat the command, a move repeating as lines. A close letter calls
 * PathPen::Close at once, and a drawing command after it first emits a move at the pen.
 */
#include "geometry/SvgPathReader.h"

#include "geometry/SvgNumberLexer.h"

#include <cctype>

namespace {

// Space, comma and the control characters tab through carriage return.
bool IsSeparator(char c) { return c == ' ' || c == ',' || (c >= '\t' && c <= '\r'); }
// A sign or point alone starts nothing; LexSvgNumber then finds no digits.
bool StartsNumber(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// How many numbers a command takes; -1 for a character that is no command.
int ArgumentCount(char c) {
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
class PathPen {
public:
    explicit PathPen(const std::function<void(const SvgPathSegment&)>& sink) : sink_(sink) {}

    // a holds the numbers the command needs; relative commands add the pen (ox, oy) to every
    // coordinate, while arc radii, rotation and flags stay as written.
    void Run(char command, const float* a) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        const bool relative = command != upper;
        const float ox = relative ? x_ : 0.0f, oy = relative ? y_ : 0.0f;
        SvgPathSegment s;
        // After a close the pen stands at the start of the closed subpath, so this move opens a
        // new one there.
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
                // Only a cubic right before reflects; otherwise the first control point is the
                // current point.
                const bool smooth = previous_ == 'C' || previous_ == 'S';
                if (upper == 'C') {
                    s.x1 = a[0] + ox, s.y1 = a[1] + oy;
                    a += 2;
                } else {
                    // The previous second control point mirrored through the pen: pen (10,0) and
                    // control (8,2) give (12,-2).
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
                // Kept even when reflected, so a run of T commands keeps chaining.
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
        // Set after every step, so a repeated S reflects the S before it.
        previous_ = upper;
    }

    // Ends at the subpath start and moves the pen there; a second close in a row does nothing.
    void Close() {
        if (!open_) return;
        SvgPathSegment s;
        Emit(SvgPathSegment::kClose, s, startX_, startY_);
        open_ = false;
        previous_ = 'Z';
    }

private:
    // The segment starts at the pen, the pen moves to its end, and a move also records the subpath
    // start.
    void Emit(SvgPathSegment::Kind kind, SvgPathSegment& s, float x, float y) {
        s.kind = kind;
        s.x0 = x_, s.y0 = y_;
        s.x = x_ = x;
        s.y = y_ = y;
        open_ = true;
        if (kind == SvgPathSegment::kMove) startX_ = x, startY_ = y;
        sink_(s);
    }

    // A reference to the caller's callable, which outlives the pen inside ReadSvgPathData.
    const std::function<void(const SvgPathSegment&)>& sink_;
    float x_ = 0, y_ = 0, startX_ = 0, startY_ = 0;
    float cubicX_ = 0, cubicY_ = 0, quadX_ = 0, quadY_ = 0;
    char previous_ = 0;
    bool open_ = false;
};

}  // namespace

void ReadSvgPathData(const char* s, const std::function<void(const SvgPathSegment&)>& sink) {
    if (!s) return;
    PathPen pen(sink);
    char command = 0;
    // needed -1 means no command is active, so numbers are skipped; count is how many numbers the
    // active command has gathered.
    int needed = -1, count = 0;
    bool started = false;
    float args[7];
    while (*s) {
        while (*s && IsSeparator(*s)) ++s;
        if (!*s) break;
        // Arguments 3 and 4 of an arc are flags read one digit at a time, so "1010" gives both
        // flags and then a number 10.
        if ((command == 'A' || command == 'a') && (count == 3 || count == 4) && (*s == '0' || *s == '1')) {
            args[count++] = static_cast<float>(*s++ - '0');  // a flag is one digit, separators optional
        } else if (StartsNumber(*s)) {
            double value = 0.0;
            const char* next = LexSvgNumber(s, &value);
            // Drops the stray character so the scan moves on.
            if (next == s) {  // a sign or point without digits
                ++s;
                continue;
            }
            s = next;
            if (needed <= 0) continue;  // numbers with no command to take them
            args[count++] = static_cast<float>(value);
        } else {
            const char c = *s++;
            const int n = ArgumentCount(c);
            // An unknown letter, or a drawing command before the first move, clears the command,
            // so the numbers after it are skipped.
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
            // A close needs no numbers and acts at once; needed 0 makes numbers after it be
            // skipped.
            if (n == 0) pen.Close();
            continue;
        }
        // count resets so further numbers repeat the command; a move repeats as a line, so "M1 2 3
        // 4" moves to (1,2) and draws to (3,4).
        if (count >= needed) {
            pen.Run(command, args);
            count = 0;
            if (command == 'M') command = 'L';
            else if (command == 'm') command = 'l';
        }
    }
}
