#pragma once
// Copying the drawable content of an SVG element tree into the engine's icon form.

#include <wx/string.h>

class wxXmlNode;

/// Appends to destination, in source order, one new element for every child of source that is a
/// group ("g") or a basic shape (path, line, polygon, polyline, circle, ellipse, rect), with its
/// geometry multiplied by scale and a fixed set of presentation attributes in a fixed order (id,
/// fill-rule, fill, stroke, stroke-width, stroke-linecap, stroke-miterlimit, stroke-linejoin,
/// opacity, fill-opacity, stroke-opacity, transform). Everything else is left behind. A non-empty
/// idSuffix is added to the url(#id) references of fill and stroke.
void NormalizeSvgShapes(const wxXmlNode* source, wxXmlNode* destination, double scale, const wxString& idSuffix);
