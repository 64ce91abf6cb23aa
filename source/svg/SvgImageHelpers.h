#pragma once
// Whole-image helpers for SvgImage records: loading an icon file, rasterising into a wxImage,
// copying, moving and scaling, and the point view that marks anchors and control handles.

#include <cstdint>
#include <functional>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include "svg/SvgImage.h"

class wxXmlDocument;
class XmlTree;
struct XmlNode;
struct SvgResolvedValues;

/// Largest raster side RasterizeSvgImage paints; larger requests give an empty image.
inline constexpr int kMaxSvgRasterSide = 16384;

/// Loads an icon file (".vmvi" or plain SVG, through LoadIconTree) as an image in pixels at
/// 96 dpi; null when the path is not a readable icon document. Released with DeleteSvgImage.
SvgImage* LoadSvgImage(const wxString& path);

/// Parses a loaded icon document (the tree itself, not its text) into an image in pixels at
/// 96 dpi, as ParseSvgImage would parse the document written out; null when the document has no
/// root or the image can't be allocated. Released with DeleteSvgImage.
SvgImage* ParseSvgDocument(const wxXmlDocument& document);

/// ParseSvgDocument of a loaded icon in the compact tree (LoadIconTree); withNodes false leaves
/// out the editor nodes of the subpaths, which drawing never reads.
SvgImage* ParseSvgTree(const XmlTree& tree, bool withNodes = true);

/// ParseSvgTree (without editor nodes) with a record attached: after each element's start
/// handler, noted is called with the element, what the parser noted for it in resolved.element.
SvgImage* ParseSvgTreeNoting(XmlTree& tree, SvgResolvedValues& resolved, const std::function<void(XmlNode&)>& noted);

/// Whether any shape of the image paints: visible, not fully transparent, with a fill of some
/// area or a stroke of some width whose paint shows. False for a null image.
bool SvgImagePaintsAnything(const SvgImage* image);

/// Paints an image into a new wxImage with alpha. Width or height 0 take the image's own size; only
/// the width sets the scale. Empty (invalid) image for a null image or an impossible size.
wxImage RasterizeSvgImage(const SvgImage* image, int width, int height);

/// A deep copy sharing nothing with the source; null for a null image.
SvgImage* CopySvgImage(const SvgImage* image);

/// Moves every point, node, handle and bound by (dx, dy); absent handles stay absent.
bool TranslateSvgImage(SvgImage* image, float dx, float dy);

/// Scales the image to the given size; false (unchanged) for null or an image without a size.
bool ScaleSvgImage(SvgImage* image, double width, double height);
void ScaleSvgShape(SvgShape* shape, double sx, double sy);

/// Turns the image into its point view: outlines in the colour, anchor squares and, when asked,
/// handle dots with lines to their anchors.
void AddPointMarkers(SvgImage* image, const wxColour& colour, int8_t strokeKind, bool showAnchors, bool showHandles);

/// A filled dot put in front of the image's shapes; null when it can't be allocated.
SvgShape* AddMarkerDot(SvgImage* image, float cx, float cy, float radius, uint32_t colour);
/// A one-pixel line put in front of the image's shapes; null when it can't be allocated.
SvgShape* AddMarkerLine(SvgImage* image, float x1, float y1, float x2, float y2, uint32_t colour);
