#pragma once
// The presentation texts of one SVG shape (paint, stroke settings, opacities, transform) as the
// XAML converters and the overlay clipping read them, and the XAML names of the SVG cap and join
// keywords.

#include <wx/string.h>

#include <vector>

class wxXmlNode;

/// The presentation of one element: each text empty when absent.
struct SvgPresentation {
    wxString fillRule;
    wxString fill;
    wxString stroke;
    wxString strokeWidth;
    wxString lineCap;
    wxString miterLimit;
    wxString lineJoin;
    wxString fillOpacity;
    wxString strokeOpacity;
    wxString opacity;
    wxString dashArray;
    wxString dashOffset;
    wxString transform;
    /// The id of the gradient the fill referred to (with the document's id suffix), or empty.
    wxString gradientId;
    /// The same for the stroke.
    wxString strokeGradientId;
};

/// Reads the presentation attributes of an element, then its "style" declarations, which win:
/// declarations are taken in order up to the first empty one, each lower-cased as a whole and
/// split at its first ':' without trimming ("fill: #fff" sets the fill to " #fff"). The gradient
/// id stays empty.
SvgPresentation ReadSvgPaintTexts(const wxXmlNode* element);

/// ReadSvgPaintTexts, then the gradient references: a fill holding "url(#" gives the gradient id
/// (the fill without "url(#" and ")", followed by idSuffix) and becomes empty; a stroke likewise
/// gives the stroke gradient id.
SvgPresentation ReadSvgPresentation(const wxXmlNode* element, const wxString& idSuffix);

/// The presentation of an element as drawn below ancestors whose presentation is inherited: the
/// element's own texts, each paint (colour or gradient), stroke width, cap, join, miter limit,
/// fill rule, fill opacity, stroke opacity and dash setting it lacks taken from inherited. The
/// opacity and the transform are not handed down (a group applies them to its content as a whole).
SvgPresentation InheritSvgPresentation(const SvgPresentation& inherited, const SvgPresentation& own);

/// An opacity text as a number limited to 0..1; 1 for an empty text.
double SvgOpacityValue(const wxString& opacity);

/// An SVG paint colour as a WPF colour text: "#rgb", "#rrggbb" and the keywords WPF knows stay as
/// they are; other readable colours (rgb(), hsl(), "#rgba", "#rrggbbaa", keywords spelled "grey",
/// "transparent") become "#RRGGBB" or "#AARRGGBB"; "currentColor" left unresolved is black; other
/// text stays as it is.
wxString XamlColour(const wxString& svgColour);

/// The stroke's dashes as WPF measures them, in multiples of the stroke width (a list of odd
/// length repeated once, as SVG reads it); empty for a solid stroke ("none", no list, a negative
/// length or nothing but zeros). offset is the dash offset in the same measure.
std::vector<double> XamlDashes(const SvgPresentation& presentation, double& offset);

/// The miter limit of a stroke: its own, else SVG's 4 where its joins are mitred (WPF's own
/// default is 10, which would draw long spikes SVG cuts off); empty for round and bevel joins
/// without one.
wxString XamlMiterLimit(const SvgPresentation& presentation);

/// Numbers joined by blanks ("2 1").
wxString XamlNumberList(const std::vector<double>& numbers);

/// XamlColour, with the colour's alpha multiplied by opacity below 1: then "#AARRGGBB" whatever
/// the colour was written as ("red" at 0.5 is "#7FFF0000"; "currentColor" is black).
wxString XamlColourWithOpacity(const wxString& svgColour, double opacity);

/// SVG path data scaled into the WPF path mini-language, which fills even-odd unless told: "F1 "
/// (non-zero) goes first unless the fill rule is "evenodd".
wxString XamlPathData(const wxString& d, const wxString& fillRule, double scale);

/// "Round" for "round", "Square" for "square", "Flat" for any other cap keyword.
wxString XamlLineCap(const wxString& cap);

/// "Bevel" for "bevel", "Round" for "round", "Miter" for any other join keyword.
wxString XamlLineJoin(const wxString& join);

/// The six numbers of an SVG transform list (matrix, translate, scale, rotate, skewX, skewY;
/// commas or blanks between numbers) as one matrix a b c d e f, with e and f multiplied by scale,
/// joined by separator ("1 0 0 1 5 5"). A text that holds no readable transform gives the
/// identity.
wxString XamlMatrixText(const wxString& transform, double scale, const wxString& separator);
