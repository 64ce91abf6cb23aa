#pragma once
// SVG shape elements (path, line, polyline, polygon, circle, ellipse, rect) turned into vector
// paths and into the uniquely filled areas of their stroke and their fill, for the geometric cut
// of icons under an overlay's mask. Coordinates are those of the document, y growing downwards.

#include <array>
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

class PolygonGraph;
class VectorPath;
class wxXmlNode;

/// Six numbers a b c d e f mapping (x, y) to (a*x + c*y + e, b*x + d*y + f).
using SvgMatrix = std::array<float, 6>;

/// Appends the commands of SVG path data, as ReadSvgPathData reads it (the renderer reads the
/// same), to the path; quadratic segments become the equivalent cubics.
void ParseSvgPathData(VectorPath& path, const char* d);

/// Reads one number (LexSvgNumber) at pos, separators before it skipped. Returns the position
/// after it, or null (value 0) when the text ends or holds no number there.
const char* ScanPathNumber(const char* pos, float& value);

/// The matrix of an SVG transform list (matrix, translate, scale, rotate, skewX, skewY; commas or
/// blanks between numbers); the identity when nothing in the text can be read.
SvgMatrix ParseSvgMatrix(const wxString& transform);

/// Transforms the path by the matrix; nothing for a null path.
void ApplySvgMatrix(VectorPath* path, const SvgMatrix& matrix);

/// Moves the path by whole units (the path's commands are rebuilt even for (0, 0)); nothing for a
/// null path.
void TranslatePath(VectorPath* path, int dx, int dy);

/// The numbers x0 y0 x1 y1 ... of a point list (pairs separated by commas and/or blanks).
std::vector<double> ParsePointList(const wxString& points);

/// A closed path through the points of a point list.
std::unique_ptr<VectorPath> PolygonToPath(const wxString& points);
/// An open path through the points of a point list.
std::unique_ptr<VectorPath> PolylineToPath(const wxString& points);
/// An ellipse of four cubic segments starting and ending at (cx - rx, cy).
std::unique_ptr<VectorPath> EllipseToPath(float cx, float cy, float rx, float ry);

/// The corner radii of a rect of the given size from its "rx" and "ry" texts as SVG reads them: a
/// missing or negative one takes the other's value, and each is at most half the side it rounds.
/// Both 0 for square corners.
void SvgRectRadii(const wxString& rxText, const wxString& ryText, double width, double height, double& rx,
                  double& ry);

/// A rectangle, its corners rounded by quarter ellipses of radii rx, ry (square corners when
/// either is 0), starting at its top left corner (after the rounding) and running clockwise.
std::unique_ptr<VectorPath> RectToPath(float x, float y, float width, float height, float rx, float ry);

/// The uniquely filled area of the path, its curves flattened within tolerance (and so the
/// outline of its stroke): with a width above 0.001, the area its stroke covers
/// (cap, join and miter limit texts as in SVG, the limit 4 when empty); otherwise the area its
/// fill covers, under the even-odd rule when evenOdd is set and the non-zero rule otherwise. Null
/// for a path without commands or points, one that reaches beyond kMaxCoordinate (arcs of a radius
/// beyond it included), and one of more than 32768 commands or flattened points (too large to cut
/// in reasonable time).
std::unique_ptr<PolygonGraph> StrokeOrFillPath(VectorPath& path, float tolerance, float width, const wxString& cap,
                                               const wxString& join, const wxString& miterLimit,
                                               bool evenOdd = false);

/// The stroke and fill areas of one shape element, after the element's own transform and then a
/// whole-number translation (dx, dy). A shape with neither fill nor stroke counts as filled; a
/// stroke is at least 1 unit wide, and with dashes (stroke-dasharray, stroke-dashoffset, measured
/// on the path as placed) it is the stroke of its dashes; lines have no fill. With both areas the stroke area is returned
/// and the fill area handed out in fillGraph; with one, that one is returned (fillGraph null);
/// null for anything that is not one of the seven shapes or has no geometry. Curves are flattened
/// within `tolerance` units.
std::unique_ptr<PolygonGraph> SvgElementToGraph(const wxXmlNode* element, int dx, int dy,
                                                std::unique_ptr<PolygonGraph>& fillGraph, float tolerance = 1.0f);

/// The same areas, each in its own output (null when the shape has none).
void SvgElementToGraphs(const wxXmlNode* element, int dx, int dy, std::unique_ptr<PolygonGraph>& strokeGraph,
                        std::unique_ptr<PolygonGraph>& fillGraph, float tolerance = 1.0f);
