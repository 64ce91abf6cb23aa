#pragma once
// Turning the class rules of embedded style sheets and the "style" attributes of an SVG document
// into plain presentation attributes.

class wxXmlDocument;
class XmlTree;

/// Collects the class rules of the style sheets found among the root's children (and inside
/// "defs" there) and applies them, then every element's own "style" attribute, as presentation
/// attributes to every element below the root. A rule's or style's property replaces an attribute
/// of the same name and moves to the end of the element's attributes; the "class" and "style"
/// attributes that were applied are removed. An element with a "stroke" and no "stroke-width"
/// receives stroke-width "1.0". The root's own attributes are left alone.
void InlineSvgStyleSheet(wxXmlDocument& document);
void InlineSvgStyleSheet(XmlTree& tree);
