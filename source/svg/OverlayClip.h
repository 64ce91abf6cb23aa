#pragma once
// The geometric cut of an icon under an overlay's mask: every shape of the icon is replaced by
// plain filled paths whose outlines are the areas of its fill and its stroke combined with the
// mask's area.

#include <memory>
#include <vector>
#include <wx/string.h>

class PolygonGraph;
class wxXmlDocument;
class wxXmlNode;

/// The areas of a mask document, in order; owns its graphs.
using MaskGraphList = std::vector<std::unique_ptr<PolygonGraph>>;

/// Cuts every shape of the icon document (changed in place) by the shapes directly below the mask
/// document's root. type 1 keeps the part inside the mask (intersection), 3 slices along it, any
/// other value keeps the part outside (difference). The icon's shapes are moved by (iconDx,
/// iconDy), the mask's by (maskDx, maskDy). A mask document without a root cuts nothing; every
/// shape is still turned into its outline paths and moved. False when a document is null or the
/// icon document has no root, and, with a note in the log, when the two documents hold more
/// geometry than a cut can take on in reasonable time (256 KiB of path data and point lists in
/// all); the icon document is unchanged then and callers clip with the mask instead. The new
/// outlines are fitted within one unit to their straight parts cut into pieces of `step` units
/// (GraphToSvgPathData); the shapes' curves are flattened within `tolerance` units before the cut.
/// The icon's shapes are cut drawn `scale` times their size (the mask's as they stand, the move and
/// the units above in that size), and the new outlines are written back in the icon's own units:
/// no number of the icon is rewritten on the way, so what the cut does not cross keeps its place.
bool ClipIconByOverlayMask(wxXmlDocument* iconDocument, const wxXmlDocument* maskDocument, int type, int iconDx,
                           int iconDy, int maskDx, int maskDy, double step = 0.1, float tolerance = 1.0f,
                           double scale = 1);

/// Cuts every shape below parent (groups walked, other elements left as they are), each with the
/// paint it draws with: its own, what it lacks handed down by parent and the groups around it.
/// Shapes that nothing is left of are removed; a shape with both a fill and a stroke becomes two
/// paths, the fill first; under a group that strokes its shapes the new paths say "stroke" "none".
/// Shapes are cut where their groups' transforms draw them (strokes at the width and with the
/// dashes drawn there), the new paths written in their group's own units.
/// Always true. `step`, `tolerance` and `scale` as ClipIconByOverlayMask takes them.
bool ClipSvgElements(wxXmlNode* parent, const MaskGraphList& masks, int type, int dx, int dy, double step = 0.1,
                     float tolerance = 1.0f, double scale = 1);

/// A new, unattached "path" element whose only attribute "d" outlines the graph combined with
/// every mask graph in turn; null when nothing is left. `step` as ClipIconByOverlayMask takes it.
wxXmlNode* ClipGraphToPathElement(PolygonGraph* graph, const MaskGraphList& masks, int type, double step = 0.1);

/// SVG path data of the graph's contours: with a threshold other than 0, their straight parts cut
/// into pieces of `step` and fitted with cubic segments within threshold; otherwise the contours
/// as they are. Numbers with `digits` significant digits. Empty for a null or empty graph.
wxString GraphToSvgPathData(PolygonGraph* graph, double step, double threshold, int digits = 4);

/// Turns the shapes below root into the single outline a font glyph holds, in place: in paint
/// order, the fill and stroke areas of shapes painted near-white (each channel 240 or more) are cut
/// out of what is drawn before them and other painted areas are added; shapes that paint nothing
/// (no fill and no stroke, zero opacity, display none) add nothing. Group transforms are applied,
/// and the paint groups hand down (fill, stroke, their opacities, stroke settings, fill rule) is
/// drawn with as the renderer draws it. What lies beyond the canvas (the root's viewBox) is cut off.
/// root's children are replaced by one path filled black, or by nothing when no area is left.
/// An icon with more geometry than the overlay cut takes on is left as it is (with a log message).
/// `em` is that of the font the glyph goes into (its canvas's height is drawn to it): the outline
/// is made on its grid, though never coarser than ten times the canvas; 0 for ten times the canvas.
void FlattenGlyphShapes(wxXmlNode* root, int em = 0);
