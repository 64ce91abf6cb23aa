// Outlines of stroked paths: sides parallel to the path at the half width, joins and caps.

#include "geometry/ArcGeometry.h"
#include "geometry/OffsetCurves.h"
#include "geometry/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace {

// A quarter turn of t: (x, y) becomes (-y, x), so (1,0) gives (0,1); the sides are written at w
// times this normal, and the sign of w picks the side.
Geom::Point Normal(Geom::Point t) { return Geom::Point(-t.y(), t.x()); }

// The largest absolute coordinate, a cheap length for the thresholds below: (3,-4) gives 4.
double LInf(Geom::Point v) { return std::max(std::fabs(v.x()), std::fabs(v.y())); }

bool IsFinite(Geom::Point p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Whether a command started at s draws nothing.
bool IsDegenerateCommand(const PathDescr& command, Geom::Point s)
{
    // Kinds other than line, cubic and arc count as drawing nothing.
    switch (command.Kind()) {
    case KindLineTo: return LInf(static_cast<const PathDescrLineTo&>(command).p - s) < 0.00001;
    case KindCubicTo: {
        const auto& cubic = static_cast<const PathDescrCubicTo&>(command);
        // a and b are the cubic and quadratic coefficients of the curve from s to cubic.p with end
        // tangents cubic.start and cubic.end; with these and the linear coefficient cubic.start
        // all near zero, the curve never leaves s.
        const Geom::Point a = cubic.start + cubic.end + 2.0 * (s - cubic.p);
        const Geom::Point b = 3.0 * (cubic.p - s) - 2.0 * cubic.start - cubic.end;
        return LInf(a) < 0.0001 && LInf(b) < 0.0001 && LInf(cubic.start) < 0.0001;
    }
    case KindArcTo: {
        const auto& arc = static_cast<const PathDescrArcTo&>(command);
        // An arc back onto its start draws nothing unless it is large with both radii nonzero.
        return LInf(arc.p - s) < 0.00001 && (!arc.large || std::fabs(arc.rx) < 0.00001 || std::fabs(arc.ry) < 0.00001);
    }
    default: return true;
    }
}

// The unit tangent and end position of the straight segment from cur to p; a segment too short
// to have a direction gets a zero tangent and ends where it starts.
struct StraightSegment {
    Geom::Point tangent{0, 0};
    Geom::Point endPos;
};

// Lengths up to 1e-6 count as no direction; from (0,0) to (3,4) the tangent is (0.6,0.8) and the
// end is (3,4).
StraightSegment Straight(Geom::Point cur, Geom::Point p)
{
    const Geom::Point d = p - cur;
    const double length = Geom::L2(d);
    if (length > 1e-6) return {d / length, p};
    return {Geom::Point(0, 0), cur};
}

// Lets a join move the end of the line just written instead of adding a command; null when dest is
// empty or ends in another kind.
PathDescrLineTo* LastLine(VectorPath& dest)
{
    if (dest.commands.empty() || dest.commands.back()->Kind() != KindLineTo) return nullptr;
    return static_cast<PathDescrLineTo*>(dest.commands.back().get());
}

// Everything one outline shares while its sides are written. The join state lives here, so it
// starts afresh with every outline and the same input always gives the same outline.
struct Stroker {
    VectorPath& dest;
    // The distance of the side from the path along its normal; negative puts it on the other side.
    double w;
    JoinType join;
    // Largest allowed distance from the corner to a miter tip, in the units of w.
    double miter;
    // Flattening tolerance handed to OffsetCubic and OffsetArc.
    double tolerance;
    Geom::Point lastJoinPos{0, 0};
    // Flipped by two joins in a row at one position, so a full reversal gets a plain line on one
    // pass and the chosen join on the other.
    bool alternate = true;

    void AddStrokeJoin(Geom::Point pos, Geom::Point nIn, Geom::Point nOut, PathCommandKind nextKind);
    // Writes one side; false when no segment of the range draws anything.
    bool StrokeSide(const VectorPath& path, int first, int count, bool skipMove, Geom::Point& endPos,
                    Geom::Point& endTangent);
    void AddCap(Geom::Point e, Geom::Point t, CapType cap);
};

void Stroker::AddStrokeJoin(Geom::Point pos, Geom::Point nIn, Geom::Point nOut, PathCommandKind nextKind)
{
    // In M0,0 L10,0 L0,0 the reversed side reaches (10,0) first with alternate still true, and the
    // forward side next, finding it false.
    if (pos == lastJoinPos) alternate = !alternate;
    lastJoinPos = pos;
    // Where the next segment's side starts.
    const Geom::Point target = pos + w * nOut;
    const double s = Cross(nIn, nOut);
    // Normals pointing the same way need no join: the next side starts where this one ended.
    if (std::fabs(s) < 1e-7 && Geom::dot(nIn, nOut) > 0) return;

    // Works out to the unit vector along tOut minus tIn, the direction from pos to where the two
    // side lines meet.
    const Geom::Point bisector = Geom::Point(nOut.y() - nIn.y(), nIn.x() - nOut.x()).normalized();
    // s > 0 turns the normal counterclockwise; with w >= 0 the side then lies on the inside of the
    // corner, as it does with both negative.
    if ((s > 0 && w >= 0) || (s < 0 && w < 0)) {
        // Inner side: let the two side lines meet where they cross, when that is near.
        PathDescrLineTo* last = LastLine(dest);
        // Only a following line can start from a moved point and still lie on its own side line.
        if (last && nextKind == KindLineTo) {
            const double c = Geom::dot(nOut, bisector);
            // |c| above cos 45° holds for turns gentler than a right angle, where the crossing w/c
            // stays within √2·|w| of pos.
            if (std::fabs(c) > 0.7071067811865476) {
                last->p = pos + bisector * w / c;
                return;
            }
        }
        // Otherwise the corner is left as a line to target; the overlap stays inside the outline.
        dest.LineTo(target);
        return;
    }
    // s exactly 0 here means the path turns straight back, the forward case having returned above.
    if (s == 0 && alternate) {
        dest.LineTo(target);
        return;
    }
    switch (join) {
    case JoinRound: {
        // At a full reversal the chord to target is 2|w|, so the radius is kept a hair above half
        // of it.
        const double r = std::fabs(w) * 1.0001;
        dest.ArcTo(target, r, r, 0, false, w > 0);
        return;
    }
    case JoinMiter: {
        // Signed distance from pos to the tip along the bisector; a right-angle turn gives √2·|w|.
        const double l = w / Geom::dot(nOut, bisector);
        // Past the limit the corner is bevelled with a straight line to target.
        if (std::fabs(l) > miter) {
            dest.LineTo(target);
            return;
        }
        const Geom::Point tip = pos + l * bisector;
        if (PathDescrLineTo* last = LastLine(dest))
            last->p = tip;
        else
            dest.LineTo(tip);
        // The next line starts from the tip, already on its side line.
        if (nextKind == KindLineTo) return;
        // The close will return to the side's opening move, so that move is shifted to the tip
        // instead of adding a line to target; if no line follows the move, the search stops and
        // the line is written.
        if (nextKind == KindClose) {
            // The side's first line starts at the tip too.
            for (std::size_t i = dest.commands.size(); i-- > 0;) {
                if (dest.commands[i]->Kind() != KindMoveTo) continue;
                if (i + 1 < dest.commands.size() && dest.commands[i + 1]->Kind() == KindLineTo) {
                    static_cast<PathDescrMoveTo*>(dest.commands[i].get())->p = tip;
                    return;
                }
                break;
            }
        }
        dest.LineTo(target);
        return;
    }
    default: dest.LineTo(target); return;
    }
}

// cur follows the pen along the input, curNormal is the normal at the end of the last drawing
// segment, and endPos and endTangent report that segment's end for the caps.
bool Stroker::StrokeSide(const VectorPath& path, int first, int count, bool skipMove, Geom::Point& endPos,
                         Geom::Point& endTangent)
{
    bool wrote = false;
    const int stop = first + count;
    Geom::Point cur(0, 0);
    int i = first;
    // A leading move only places the pen.
    if (path.commands[static_cast<std::size_t>(first)]->Kind() == KindMoveTo) {
        cur = static_cast<const PathDescrMoveTo&>(*path.commands[static_cast<std::size_t>(first)]).p;
        ++i;
    }
    // True until a segment draws; set again after each close, so a later subpath in the range
    // opens with its own move.
    bool firstSegment = true;
    Geom::Point curNormal(0, 0), firstPos(0, 0), firstNormal(0, 0);

    // Starts the side of a segment: a move for the first one, a join for the others.
    auto begin = [&](Geom::Point startPos, Geom::Point startNormal, PathCommandKind kind) {
        wrote = true;
        if (firstSegment) {
            firstSegment = false;
            firstPos = startPos;
            firstNormal = startNormal;
            // Only the first segment's move is dropped, so the forward side of an open subpath
            // carries on from the cap.
            if (skipMove)
                skipMove = false;
            else
                dest.MoveTo(cur + w * startNormal);
        } else {
            AddStrokeJoin(cur, curNormal, startNormal, kind);
        }
    };
    auto line = [&](Geom::Point p, bool dot) {
        StraightSegment segment = Straight(cur, p);
        // A zero-length line has no tangent, so one is picked: (-1,0) for the first side written
        // into an empty dest and (1,0) for the second, giving the two sides opposite directions
        // and a dot of width 2|w| between the caps.
        if (dot) segment.tangent = dest.commands.empty() ? Geom::Point(-1, 0) : Geom::Point(1, 0);
        const Geom::Point tangent = segment.tangent;
        endPos = segment.endPos;
        endTangent = tangent;
        begin(cur, Normal(tangent), KindLineTo);
        dest.LineTo(p + w * Normal(tangent));
        cur = p;
        curNormal = Normal(tangent);
    };

    for (; i < stop; ++i) {
        const PathDescr& command = *path.commands[static_cast<std::size_t>(i)];
        switch (command.Kind()) {
        case KindLineTo: {
            const Geom::Point p = static_cast<const PathDescrLineTo&>(command).p;
            const bool degenerate = IsDegenerateCommand(command, cur);
            // Zero-length lines are skipped unless the stroked path is just a move and this line,
            // which then strokes as a dot.
            if (degenerate && path.commands.size() != 2) break;
            line(p, degenerate);
            break;
        }
        case KindCubicTo: {
            if (IsDegenerateCommand(command, cur)) break;
            const auto& cubic = static_cast<const PathDescrCubicTo&>(command);
            const SegmentFrame st = CubicFrameAt(0.0, cur, cubic, false);
            const SegmentFrame en = CubicFrameAt(1.0, cur, cubic, true);
            endPos = en.pos;
            endTangent = en.tgt;
            begin(cur, Normal(st.tgt), KindCubicTo);
            OffsetCubic(dest, cur, cubic.p, cubic.start, cubic.end, tolerance, w, 8);
            cur = cubic.p;
            curNormal = Normal(en.tgt);
            break;
        }
        case KindArcTo: {
            if (IsDegenerateCommand(command, cur)) break;
            const auto& arc = static_cast<const PathDescrArcTo&>(command);
            // Radii up to 0.0001, or negative, leave no ellipse to follow.
            if (arc.rx <= 0.0001 || arc.ry <= 0.0001) {
                // No ellipse to follow: the arc is drawn as the straight line to its end, as
                // flattening does.
                line(arc.p, false);
                break;
            }
            const SegmentFrame st = ArcFrameAt(0.0, cur, arc);
            const SegmentFrame en = ArcFrameAt(1.0, cur, arc);
            if (!IsFinite(st.tgt) || !IsFinite(en.tgt)) break;  // a full turn onto its own start
            endPos = en.pos;
            endTangent = en.tgt;
            begin(cur, Normal(st.tgt), KindArcTo);
            OffsetArc(dest, cur, arc, 0.0, 1.0, tolerance, w, 8);
            cur = arc.p;
            curNormal = Normal(en.tgt);
            break;
        }
        case KindClose: {
            // A close after nothing drawn writes nothing.
            if (firstSegment) break;
            // Pen already back at the start: one join from the last normal to the first; otherwise
            // the closing straight segment gets its own side line between two joins.
            if (LInf(cur - firstPos) < 0.0001) {
                AddStrokeJoin(firstPos, curNormal, firstNormal, KindClose);
            } else {
                const StraightSegment closing = Straight(cur, firstPos);
                const Geom::Point normal = Normal(closing.tangent);
                AddStrokeJoin(cur, curNormal, normal, KindClose);
                dest.LineTo(closing.endPos + w * normal);
                AddStrokeJoin(closing.endPos, normal, firstNormal, KindClose);
            }
            dest.Close();
            firstSegment = true;
            break;
        }
        default: break;
        }
    }
    return wrote;
}

void Stroker::AddCap(Geom::Point e, Geom::Point t, CapType cap)
{
    // m is the normal on the right of t; the pen stands at e - w·m and the cap ends at e + w·m,
    // where the other side begins. With e (0,0), t (1,0), w 1 a square cap runs (1,1), (1,-1),
    // (0,-1).
    const Geom::Point m(t.y(), -t.x());
    switch (cap) {
    case CapSquare:
        dest.LineTo(e - w * m + w * t);
        dest.LineTo(e + w * m + w * t);
        dest.LineTo(e + w * m);
        break;
    case CapRound:
        // Two half-width arcs through the point w ahead of e.
        dest.ArcTo(e + w * t, w, w, 0, false, true);
        dest.ArcTo(e + w * m, w, w, 0, false, true);
        break;
    default: dest.LineTo(e + w * m); break;
    }
}

}  // namespace

// For each subpath a reversed copy is stroked, then the path itself, so the two passes give both
// sides. An open subpath becomes one contour, the caps joining its sides; a closed one becomes two
// closed contours. SubpathOpen is cleared even when nothing is written, and a path of fewer than
// two commands leaves dest as it was. The tolerance grows with w squared: w = 2 gives 0.01.
void VectorPath::StrokeOutline(VectorPath* dest, double w, JoinType join, CapType cap, double miter)
{
    flags &= ~SubpathOpen;
    if (!dest || commands.size() < 2) return;
    dest->Reset();
    dest->SetBackData(false);
    Stroker stroker{*dest, w, join, miter, 0.0025 * w * w};
    VectorPath rev;

    const int total = static_cast<int>(commands.size());
    int m = 0;
    while (m < total) {
        // A subpath runs from one move to just before the next; a lone command is skipped.
        int next = m + 1;
        while (next < total && commands[static_cast<std::size_t>(next)]->Kind() != KindMoveTo) ++next;
        const int subpathStart = m;
        m = next;
        if (next - subpathStart < 2) continue;

        // k is the subpath's last command that is not a close, and lastKind tells whether the
        // subpath closes; a move followed only by closes draws nothing.
        int k = next - 1;
        const PathCommandKind lastKind = commands[static_cast<std::size_t>(k)]->Kind();
        while (k > subpathStart && commands[static_cast<std::size_t>(k)]->Kind() == KindClose) --k;
        if (k == subpathStart) continue;

        rev.Reset();
        // The reversed copy starts at the end of command k and turns each command into one back to
        // the end of the command before it: cubic tangents swap and change sign, and arcs flip
        // their sweep.
        rev.MoveTo(CommandEndPoint(k));
        for (int l = k; l > subpathStart; --l) {
            const PathDescr& command = *commands[static_cast<std::size_t>(l)];
            const Geom::Point q = CommandEndPoint(l - 1);
            switch (command.Kind()) {
            case KindLineTo: rev.LineTo(q); break;
            case KindCubicTo: {
                const auto& cubic = static_cast<const PathDescrCubicTo&>(command);
                rev.CubicTo(q, -cubic.end, -cubic.start);
                break;
            }
            case KindArcTo: {
                const auto& arc = static_cast<const PathDescrArcTo&>(command);
                rev.ArcTo(q, arc.rx, arc.ry, arc.angle, arc.large, !arc.clockwise);
                break;
            }
            default: break;
            }
        }

        Geom::Point endPos(0, 0), endTangent(0, 0);
        const int revCount = static_cast<int>(rev.commands.size());
        if (lastKind == KindClose) {
            rev.Close();
            // The range takes in the close appended to rev, and the forward range runs through the
            // first close after k, so each side closes itself.
            stroker.StrokeSide(rev, 0, revCount + 1, false, endPos, endTangent);
            stroker.StrokeSide(*this, subpathStart, k - subpathStart + 2, false, endPos, endTangent);
        } else {
            // A subpath whose segments all draw nothing gets no caps either.
            if (!stroker.StrokeSide(rev, 0, revCount, false, endPos, endTangent)) continue;
            // Cap at the subpath's start, where the reversed side ends.
            stroker.AddCap(endPos, endTangent, cap);
            // skipMove lets the forward side continue from the cap.
            stroker.StrokeSide(*this, subpathStart, k - subpathStart + 1, true, endPos, endTangent);
            // Cap at the subpath's end; it finishes at the point where the reversed side began.
            stroker.AddCap(endPos, endTangent, cap);
            // Joins the contour back to the reversed side's opening move.
            dest->Close();
        }
    }
}
