#pragma once
// Conversion of an SVG element tree into the canvas form of a XAML icon: WPF shapes ("Path",
// "Line", "Polygon", "Polyline", "Ellipse", "Rectangle") on nested "Canvas" panels.

#include "svg/SvgGradient.h"
#include "svg/SvgPresentation.h"

#include <wx/string.h>

class wxXmlNode;

/// Converts every child of svgElement, in document order, and appends the results to
/// xamlParent: groups become nested canvases, the seven basic shapes their WPF shapes, with every
/// coordinate and length multiplied by scale; anything else is skipped. Fills of the form
/// url(#id) look up the record id + idSuffix in the gradient list and are written as a brush
/// child of the shape.
/// Paint the children inherit from svgElement and its ancestors (inherited, overridden by each
/// group's own) is written on every shape that lacks it: WPF panels and drawing groups hand none down.
void SvgToXamlCanvas(const wxXmlNode* svgElement, wxXmlNode* xamlParent, double scale, const wxString& idSuffix,
                     const SvgGradientList& gradients,
                     const SvgPresentation& inherited = SvgPresentation());

/// Appends to parent the "LinearGradientBrush" or "RadialGradientBrush" of the first record whose
/// id equals gradientId, or nothing when there is none. The record's coordinates are written as
/// they are (relative to the shape's bounds). With absoluteScale above 0 a record in user space
/// ("userSpaceOnUse") is written in absolute coordinates multiplied by absoluteScale instead,
/// taken from (originX, originY), the corner of the shape that gets the brush. An opacity below 1
/// is the brush's Opacity.
void AppendXamlGradientBrush(wxXmlNode* parent, const SvgGradientList& gradients, const wxString& gradientId,
                             double absoluteScale = 0.0, double originX = 0.0, double originY = 0.0,
                             double opacity = 1.0);

/// A new, unattached element named elementName + ".RenderTransform" holding a "MatrixTransform"
/// with the six numbers of the transform list, its translation multiplied by scale
/// ("1 0 0 1 2 3" for 'matrix(1 0 0 1 2 3)' at scale 1).
wxXmlNode* CreateXamlRenderTransform(const wxString& elementName, const wxString& transform, double scale = 1.0);
