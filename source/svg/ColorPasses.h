#pragma once
// Colour passes over a loaded icon document: recolouring in the four colorize modes, the
// dark-mode colour map and its preparation, the background elements and the line stroke. They
// change paint attributes ("fill", "stroke", "stop-color", "stroke-width") in place; setting an
// attribute moves it to the end of its element. Element ids they honour: "nomono..." (dropped
// by dark mode and the monochrome modes), "nocolorize..." (kept by the flat mode), "b" and
// "b_..." (background elements).

#include "utilities/IconSetInfo.h"  // ColorList

#include <wx/colour.h>
#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

/// Colorize modes of ColorizeDocument.
enum ColorizeMode {
    COLORIZE_MONOCHROME = 0,       ///< every paint becomes the colour; white parts may vanish
    COLORIZE_HUE = 1,              ///< hue and saturation of the colour, lightness of the paint
    COLORIZE_FLAT = 2,             ///< chromatic paints become the colour
    COLORIZE_MONOCHROME_BG = 3,    ///< monochrome, keeping the background and white parts
};

/// Recolours the document in the given mode; other modes change nothing.
void ColorizeDocument(wxXmlDocument& document, const wxColour& colour, int mode);
/// Removes the background elements (show false) or fills them with the colour (colorize true).
void SetDocumentBackground(wxXmlDocument& document, bool show, bool colorize, const wxColour& colour);
/// Maps every fill and stroke through the dark-mode colour map; nothing when it is empty.
void ApplyDarkModeColors(wxXmlDocument& document, const ColorList& aFromColors, const ColorList& aToColors);
/// Drops "nomono" elements and near-white paints before the dark-mode map is applied.
void PrepareDarkModeDocument(wxXmlDocument& document);
/// Gives every element with a stroke-width the given width ("%lf" form); 0 changes nothing.
void SetDocumentLineStroke(wxXmlDocument& document, double width);

/// The target colour of the source colour nearest to the colour (earliest on ties); the colour
/// itself for an empty map. Asserts when the target list is shorter and then only looks at the
/// sources that have a target.
wxColour ApplyColorTransformations(const wxColour& colour, const ColorList& aFromColors, const ColorList& aToColors);
/// Perceptual distance of two colours (red-mean weighted), integer terms, as a square root.
double ColorDistance(const wxColour& a, const wxColour& b);
/// The colour text recoloured: hue and saturation of the colour with the text's lightness, or,
/// for a grey colour, a grey of the mean lightness. Result "#RRGGBB".
wxString ColorizeColorValue(const wxString& text, const wxColour& colour);
/// The colour as SVG documents write it: "#RRGGBB", upper-case hexadecimal, alpha ignored.
wxString ColorToSvgText(const wxColour& colour);
/// A paint text read as a colour in the toolkit's syntax ("#rgb", "#rrggbb", "#rrggbbaa",
/// rgb(), rgba(), colour names); anything else ("none", "url(...)") reads as opaque black.
wxColour ReadPaintColour(const wxString& text);
/// True when the text's colour has HSL lightness and saturation of at least 0.1.
bool IsChromaticColor(const wxString& text);

/// The workers: each runs over the child elements of the element, recursing as its pass needs.
void ColorizeFlatNode(wxXmlNode* element, const wxString& colourText);
void ColorizeHueNode(wxXmlNode* element, const wxColour& colour);
void ColorizeMonochromeNode(wxXmlNode* element, const wxString& colourText, bool background);
void SetBackgroundNode(wxXmlNode* element, bool show, bool colorize, const wxString& colourText);
void PrepareDarkModeNode(wxXmlNode* element);
void ApplyDarkModeColorsNode(wxXmlNode* element, const ColorList& aFromColors, const ColorList& aToColors);
void SetLineStrokeNode(wxXmlNode* element, const wxString& widthText);
