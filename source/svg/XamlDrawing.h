#pragma once
// Conversion of an SVG element tree into the drawing form of a XAML icon: "DrawingGroup" elements
// for groups and transforms, "GeometryDrawing" elements pairing a geometry with a brush and a pen.

#include "svg/SvgGradient.h"
#include "svg/SvgPresentation.h"

#include <wx/string.h>

class wxXmlNode;

/// Converts every child of svgElement, in document order, and appends the results to xamlParent:
/// a group becomes a "DrawingGroup" holding its converted children; every other child a
/// "GeometryDrawing" (wrapped in a "DrawingGroup" carrying its transform when it has one), with
/// every coordinate and length multiplied by scale. Opacities become the alpha of "#RRGGBB"
/// colours. A fill of the form url(#id) is painted with the brush of the record id + idSuffix of
/// the gradient list, in absolute coordinates when the gradient is in user space.
/// Paint the children inherit from svgElement and its ancestors (inherited, overridden by each
/// group's own) is written on every shape that lacks it: WPF panels and drawing groups hand none down.
void SvgToXamlDrawing(const wxXmlNode* svgElement, wxXmlNode* xamlParent, double scale, const wxString& idSuffix,
                      const SvgGradientList& gradients,
                      const SvgPresentation& inherited = SvgPresentation());
