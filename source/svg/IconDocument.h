#pragma once
// Loading of icon files (".vmvi" vector icon files and plain ".svg" files) into XML documents in
// the engine's normal form.

#include "utilities/XmlTree.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

class wxXmlDocument;
class wxXmlNode;

/// Largest icon document the engine reads: the bytes of an ".svg" file or the inflated text of a
/// ".vmvi" file. Real icons are a few kilobytes; a larger file is refused, not drawn for seconds.
inline constexpr size_t kMaxIconDocument = size_t(8) << 20;

/// True, with a warning naming the file, when an icon document of this many bytes is beyond
/// kMaxIconDocument.
bool IconDocumentTooLarge(const wxString& path, unsigned long long size);

/// The SVG text of a ".vmvi" icon file, refused (false, with the message of IconDocumentTooLarge)
/// from its stated length, before inflating, when it exceeds the size of an icon document.
bool ReadVmviIconText(const wxString& path, std::string& data);

/// Deepest nesting of elements an icon document may have (the root counts as 1).
inline constexpr int kMaxIconElementDepth = kMaxXmlElementDepth;

/// Loads the icon at path into document: style sheets and style attributes become presentation
/// attributes, the paint the root element sets is handed down to its children, "currentColor"
/// becomes the colour it stands for, shapes without any paint receive fill "#000000", and the
/// document takes the form the raster draws (WriteSvgReaderForm), for the writers. False
/// when the file is missing, unreadable, not well-formed, not an SVG document (root other than
/// "svg"), too large (kMaxIconDocument) or nested deeper than kMaxIconElementDepth; the document
/// must not be used then.
bool LoadIconDocument(const wxString& path, wxXmlDocument& document);

/// LoadIconDocument into the compact tree, which is how the renderer reads icons: the same
/// document, without the toolkit's tree.
bool LoadIconTree(const wxString& path, XmlTree& tree);

/// Gives every shape below element (rect, circle, ellipse, line, polyline, polygon, path, text,
/// image) that has neither a fill nor a stroke (attribute or style entry), on itself or on an
/// ancestor below element, the fill "#000000", appended after its other attributes. A shape whose
/// fill is "none", or that inherits a fill ("none" included), keeps it.
void AddDefaultFills(XmlTree& tree, XmlNode* element);

/// Replaces the paints (fill, stroke, stop-color, flood-color, lighting-color) that are
/// "currentColor" in root and below by the colour the element's inherited "color" property gives
/// (black when none does): "#rrggbb", or the colour's own text when it is translucent.
void ResolveCurrentColour(XmlTree& tree, XmlNode* root);

/// Hands the paint attributes the root sets (fill, stroke and their settings) down to the root's
/// child elements that do not set them, so that passes looking at attributes only, and rebuilds
/// that drop the root, keep what the drawing shows. The root keeps its own attributes.
void HandDownRootPaint(wxXmlNode* root);

/// Parses the 8-bit text of a vector icon file (UTF-8, or Windows-1252 when it is not valid
/// UTF-8; an XML declaration's encoding is not followed) into document. False on a parse error,
/// and with a warning naming path when the elements nest deeper than kMaxIconElementDepth (the
/// reading stops there).
bool ParseIconText(const char* data, size_t length, wxXmlDocument& document, const wxString& path);
bool ParseIconText(const char* data, size_t length, XmlTree& tree, const wxString& path);
