#pragma once
// A vector path: an ordered list of path commands plus the polyline that flattening makes of them.

#include "geometry/PathCommands.h"

#include <2geom/affine.h>
#include <2geom/curve.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PolygonGraph;

/// One point of a flattened path.
struct PathPoint {
    std::int32_t moveFlag = 0;  ///< 1 when the point starts a subpath
    double x = 0.0;
    double y = 0.0;
    std::int32_t piece = -1;    ///< number of the command that produced the point (-1 without back data)
    double t = 0.0;             ///< parameter on that command (0 at its start, 1 at its end)
};

/// How two segments of a stroke outline are joined on the outer side of a corner.
/// Any other value acts as JoinBevel.
enum JoinType : int { JoinBevel = 0, JoinRound = 1, JoinMiter = 2 };

/// How the ends of an open subpath are drawn in a stroke outline.
enum CapType : int { CapButt = 0, CapSquare = 1, CapRound = 2 };

class VectorPath {
public:
    /// Bit of flags set while a subpath is open (after a move, until the next close).
    static constexpr std::uint32_t SubpathOpen = 2;
    /// The most inner points the cubics and arcs of one path add in one flattening, all together.
    /// Icons need a few thousand; huge or degenerate curves, each cut as finely as it allows,
    /// would take seconds and gigabytes. Past it curves are cut less finely: a cubic to the
    /// deepest level whose points still fit, an arc in fewer, longer steps, and once it is spent
    /// every curve is its chord.
    static constexpr int MaxCurvePoints = 1 << 20;
    /// The most points even flattening adds to one path to cut its straight parts.
    static constexpr int MaxEvenPoints = 1 << 18;

    VectorPath() = default;
    ~VectorPath() = default;
    VectorPath(const VectorPath&) = delete;
    VectorPath& operator=(const VectorPath&) = delete;

    // Builders: each returns the number of the command it appended. A line, cubic or arc added
    // while no subpath is open becomes a move to its end point.
    int MoveTo(Geom::Point p);
    int LineTo(Geom::Point p);
    int CubicTo(Geom::Point p, Geom::Point start, Geom::Point end);
    int ArcTo(Geom::Point p, double rx, double ry, double angle, bool large, bool clockwise);
    /// Closes the open subpath; -1 (and nothing appended) when none is open.
    int Close();

    /// Deletes every command and clears flags; the polyline and the back-data flag stay.
    void Reset();
    /// Switches back data on or off; a change empties the polyline.
    void SetBackData(bool on);
    /// Appends a polyline point unless it repeats the last one exactly (and does not start a
    /// subpath); answers the new index or -1 for a skipped point.
    int AddPolylinePoint(Geom::Point q, bool startsSubpath) { return AddPolylinePoint(q, -1, 0.0, startsSubpath); }
    int AddPolylinePoint(Geom::Point q, int piece, double t, bool startsSubpath)
    {
        // Defined here: flattening appends points by the hundred thousand.
        if (!startsSubpath && !points.empty() && points.back().x == q.x() && points.back().y == q.y()) return -1;
        PathPoint point;
        point.moveFlag = startsSubpath ? 1 : 0;
        point.x = q.x();
        point.y = q.y();
        point.piece = backData ? piece : -1;
        point.t = backData ? t : 0.0;
        points.push_back(point);
        return static_cast<int>(points.size()) - 1;
    }

    /// The end point of command i; for a close, that of the command before it.
    Geom::Point CommandEndPoint(int i) const;
    /// The commands as SVG path data ("M 1 2 L 3 4 z "), numbers with `digits` significant
    /// digits; empty for an empty path.
    std::string ToSvgPathData(int digits = 4) const;

    /// Applies m (x' = a*x + c*y + e, y' = b*x + d*y + f) by rebuilding the path from lib2geom
    /// curves. Answers GeometryOk, or GeometryBadInput (and leaves the path as it was) when
    /// lib2geom refuses it (result codes of "geometry/PolygonGraph.h").
    int Transform(const Geom::Affine& m);
    /// The commands as lib2geom paths; empty when lib2geom refuses them.
    Geom::PathVector ToGeomPathVector() const;
    /// Appends one lib2geom path as commands (a move, its curves, and a close when closed).
    void AppendGeomPath(const Geom::Path& path);
    /// Appends one lib2geom curve as a line, cubic or arc command.
    void AppendGeomCurve(const Geom::Curve& curve);

    /// Rebuilds the polyline without back data; cubics flat within tolerance. A flattening gives
    /// at most one point per command, one for the start, and MaxCurvePoints (plus MaxEvenPoints
    /// for FlattenEvenly).
    void Flatten(double tolerance);
    /// Rebuilds the polyline with the command number and parameter of every point.
    void FlattenWithBackData(double tolerance);
    /// Rebuilds the polyline with straight parts also cut into pieces of length step.
    void FlattenEvenly(double step);

    /// Writes into dest the outline of this path's stroke at half width w: one closed contour
    /// per open subpath, two per closed one. miter is the longest distance allowed between a
    /// corner and the tip of its miter. dest is left alone when null or when this path has
    /// fewer than two commands.
    void StrokeOutline(VectorPath* dest, double w, JoinType join, CapType cap, double miter);

    /// Replaces the commands by moves, lines and cubics that follow the polyline within
    /// threshold. The polyline stays as it is.
    void Simplify(double threshold);

    /// Adds the polyline to dest as points and edges (nothing when dest is null).
    void AddToGraph(PolygonGraph* dest, int pathId, bool justAdd, bool closeIfNeeded, bool invert) const;

    std::uint32_t flags = 0;
    std::vector<std::unique_ptr<PathDescr>> commands;
    std::vector<PathPoint> points;
    bool backData = false;

private:
    int Append(std::unique_ptr<PathDescr> command);
    bool BuildGeomPathVector(Geom::PathVector& out) const;
};

/// True for a straight segment, or a Bezier curve whose inner control points lie within 1e-6 of
/// the line through its end points.
bool IsStraightBezier(const Geom::Curve& curve);
