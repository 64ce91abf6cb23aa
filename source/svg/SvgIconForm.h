#pragma once
// Rebuilding SVG documents into the standard icon form at another scale, and turning a vector
// icon file into a new, editable plain SVG file.

#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

/// Replaces the document by the standard form (SVG 1.1, root "svg" with id "Layer_1", pixel sizes
/// and a viewBox) holding the source root's groups and shapes normalised with the factor. The view
/// is the source viewBox times the factor, or 0 0 320 320 when it has none. Gradients, defs and
/// everything else of the source are dropped (collect gradients before the call when needed); the
/// paint the source root sets is first handed down to its children (HandDownRootPaint).
void RescaleSvgDocument(wxXmlDocument& document, double factor);

/// Replaces the document by the editable icon form: the standard root holding a "defs" element
/// with the source's gradients (only when it has any) and a group with id "icon" holding the
/// normalised drawing, all scaled by the factor. Without a source viewBox the view is 0 0 32 32.
/// Always true.
bool ConvertToIconSvg(wxXmlDocument& document, double factor);

/// Writes the vector icon file at sourcePath as a plain SVG file at a tenth of its scale into
/// destinationPath, which must not exist yet; class rules of its style sheet become attributes.
/// A source without a viewBox is taken as drawn over its width and height.
/// False when the source is not a readable vector icon file or the destination cannot be created;
/// nothing is left at the destination then.
bool ConvertIconFileToSvg(const wxString& sourcePath, const wxString& destinationPath);

/// The editable copy of a stock icon: reads the vector icon file at sourcePath and writes it to
/// destinationPath as a plain SVG document in the icon form, its drawing rebuilt at a tenth of the
/// stored scale (so strokes and line-stroke changes measure as in any plain SVG icon), UTF-8 XML
/// indented by two. False, with nothing written, when the source lacks the magic, cannot be
/// inflated or parsed, or the destination cannot be created (it must not exist yet).
bool ImportSvgIcon(const wxString& sourcePath, const wxString& destinationPath);

/// Makes the document a new, empty standard form (SVG 1.1 declaration, root "svg" with id
/// "Layer_1", pixel sizes, viewBox and enable-background of the view) and returns its root.
wxXmlNode* CreateStandardSvgDocument(wxXmlDocument& document, double x, double y, double width, double height);
