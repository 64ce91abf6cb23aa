/*
 * Recolours a loaded icon's XML tree in place: each document call takes the root and hands it to a
 * recursive node worker, which walks the child elements through ForEachChildElement and rewrites
 * fill, stroke, stop-color or stroke-width with SetAttr. The paint tests share one path:
 * IsPaintPresent screens out empty, "none" and wholly transparent paints, and ReadPaintColour
 * turns the rest into a wxColour, black when the toolkit cannot read it. The monochrome and
 * dark-mode workers classify each element once through Paints and may delete elements, which is
 * why the walk takes the next sibling before each visit.
 */
#include "svg/ColorPasses.h"

#include "svg/SvgColour.h"
#include "utilities/ColorSpace.h"
#include "utilities/Globals.h"

#include <wx/debug.h>
#include <wx/xml/xml.h>

#include <cmath>

namespace {

const char kFill[] = "fill";
const char kStroke[] = "stroke";

// A missing attribute comes back as an empty string, so callers treat missing and empty alike.
wxString Attr(const wxXmlNode* element, const char* name) { return element->GetAttribute(name, wxString()); }

/// Setting an attribute removes it and appends it again at the end of the element.
void SetAttr(wxXmlNode* element, const char* name, const wxString& value) {
    // AddAttribute appends without replacing, so the delete is what keeps a single attribute of
    // the name.
    element->DeleteAttribute(name);
    element->AddAttribute(name, value);
}

bool IdStartsWith(const wxXmlNode* element, const char* prefix) { return Attr(element, "id").StartsWith(prefix); }

// A paint that shows: not empty, not "none", and not a colour that is wholly transparent
// ("transparent", an alpha of 0), which paints nothing and is no part to recolour.
bool IsPaintPresent(const wxString& paint) {
    if (paint.empty() || paint == "none") return false;
    uint32_t rgb = 0;
    float alpha = 1.0f;
    // A paint ReadSvgColour does not read still counts as present; only a read that succeeds with
    // alpha at or below 0 makes it absent.
    return !(ReadSvgColour(paint.utf8_str().data(), &rgb, &alpha) && alpha <= 0.0f);
}

bool IsNearWhite(const wxString& paint) {
    // Unreadable paints read as black and so are never white; #F0F0F0 (240 in each channel) is
    // near white, while #EFFFFF fails on red (239).
    const wxColour c = ReadPaintColour(paint);
    return c.Red() >= 240 && c.Green() >= 240 && c.Blue() >= 240;
}

/// The next element sibling at or after the node (text and comment nodes skipped).
wxXmlNode* ElementFrom(wxXmlNode* node) {
    while (node && node->GetType() != wxXML_ELEMENT_NODE) node = node->GetNext();
    return node;
}

/// Calls visit(child) for every child element; visit may remove the child it is given.
template <typename Visit>
void ForEachChildElement(wxXmlNode* element, Visit visit) {
    if (!element) return;
    // The next element is fetched before visit runs, because visit may delete child and its
    // GetNext could not be read afterwards.
    for (wxXmlNode* child = ElementFrom(element->GetChildren()); child;) {
        wxXmlNode* next = ElementFrom(child->GetNext());
        visit(child);
        child = next;
    }
}

void RemoveElement(wxXmlNode* element) {
    // Frees the element with all its descendants; the workers pass only child elements, so a
    // parent always exists.
    element->GetParent()->RemoveChild(element);
    delete element;
}

bool HasChildren(const wxXmlNode* element) { return element->GetChildren() != nullptr; }

/// Paint classification shared by the monochrome and dark-mode passes.
struct Paints {
    wxString fill, stroke;
    bool hasFill, hasStroke, whiteFill, whiteStroke;
    // whiteFill and whiteStroke are true only for a present paint, so a missing or "none" paint
    // never counts as white.
    explicit Paints(const wxXmlNode* element)
        : fill(Attr(element, kFill)), stroke(Attr(element, kStroke)), hasFill(IsPaintPresent(fill)),
          hasStroke(IsPaintPresent(stroke)), whiteFill(hasFill && IsNearWhite(fill)),
          whiteStroke(hasStroke && IsNearWhite(stroke)) {}
};

wxString MapDarkModePaint(const wxString& paint, const ColorList& from, const ColorList& to) {
    // The mapped colour is written back in #rrggbb form, so any alpha of the original paint is
    // dropped.
    return ApplyColorTransformations(ReadPaintColour(paint), from, to).GetAsString(wxC2S_HTML_SYNTAX);
}

}  // namespace

wxString ColorToSvgText(const wxColour& colour) {
    // Alpha is not written: wxColour(255, 128, 0) gives "#FF8000".
    return wxString::Format("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

wxColour ReadPaintColour(const wxString& text) {
    wxColour colour;
    if (text.empty() || !colour.Set(text)) return wxColour(0, 0, 0);
    return colour;
}

double ColorDistance(const wxColour& a, const wxColour& b) {
    const long rmean = (static_cast<long>(a.Red()) + b.Red()) / 2;
    const long dr = static_cast<long>(a.Red()) - b.Red();
    const long dg = static_cast<long>(a.Green()) - b.Green();
    const long db = static_cast<long>(a.Blue()) - b.Blue();
    // Integer red-mean terms, each division truncating. Black against pure red: rmean 127, dr
    // -255, so (639·65025)/256 = 162308, and the distance is about 402.9.
    const long d = ((512 + rmean) * dr * dr) / 256 + 4 * dg * dg + ((767 - rmean) * db * db) / 256;
    return std::sqrt(static_cast<double>(d));
}

wxColour ApplyColorTransformations(const wxColour& colour, const ColorList& aFromColors, const ColorList& aToColors) {
    if (aFromColors.empty()) return colour;
    // A shorter target list is only reported; the search then runs over the common length.
    if (aToColors.size() < aFromColors.size())
        // The condition is only reported as written, never evaluated.
        wxFAIL_COND_MSG(aToColors.Count() >= aFromColors.Count(),
                        "aToColors must have at least as many entries as aFromColors");
    const size_t n = std::min(aFromColors.size(), aToColors.size());
    // aFromColors is not empty here, so n is 0 only for an empty target list, and the colour comes
    // back unchanged.
    if (n == 0) return colour;
    size_t best = 0;
    double bestDistance = ColorDistance(aFromColors[0], colour);
    for (size_t i = 1; i < n; ++i) {
        const double distance = ColorDistance(aFromColors[i], colour);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return aToColors[best];
}

wxString ColorizeColorValue(const wxString& text, const wxColour& colour) {
    const wxColour source = ReadPaintColour(text);
    double h1 = 0, s1 = 0, l1 = 0, h2 = 0, s2 = 0, l2 = 0;
    RgbToHsl(source.Red() / 255.0, source.Green() / 255.0, source.Blue() / 255.0, h1, s1, l1);
    RgbToHsl(colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, h2, s2, l2);
    // A hue of 1.0 or more is brought back by one turn, keeping the hue below 1.
    if (h2 >= 1.0) h2 -= 1.0;
    double h, s, l;
    // A black or grey target has no hue to give, so the result is grey of the mean lightness: text
    // at l 0.8 with a target at l 0.4 gives a grey of l 0.6.
    if (l2 == 0.0 || s2 == 0.0) {
        h = h1;
        s = 0.0;
        l = (l1 + l2) / 2.0;
    } else {
        // Otherwise only the text's lightness survives, so light and dark stops of a gradient stay
        // light and dark in the new hue.
        h = h2;
        s = s2;
        l = l1;
    }
    double r, g, b;
    HslToRgb(h, s, l, r, g, b);
    // The casts truncate: a channel of 0.999 gives 254 rather than 255.
    return wxString::Format("#%02X%02X%02X", static_cast<int>(r * 255.0), static_cast<int>(g * 255.0),
                            static_cast<int>(b * 255.0));
}

bool IsChromaticColor(const wxString& text) {
    const wxColour c = ReadPaintColour(text);
    double h = 0, s = 0, l = 0;
    RgbToHsl(c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, h, s, l);
    // Lightness below 0.1 counts as black whatever the saturation, and saturation below 0.1 as
    // grey, so black, white and greys are not chromatic.
    if (l < 0.1) s = 0.0;
    return l >= 0.1 && s >= 0.1;
}

void ColorizeFlatNode(wxXmlNode* element, const wxString& colourText) {
    ForEachChildElement(element, [&](wxXmlNode* child) {
        // An element whose id starts with "nocolorize" is skipped together with all its
        // descendants.
        if (IdStartsWith(child, "nocolorize")) return;
        const wxString fill = Attr(child, kFill);
        // Fill and stroke are tested apart, so a black stroke around a blue fill stays black.
        if (IsPaintPresent(fill) && IsChromaticColor(fill)) SetAttr(child, kFill, colourText);
        const wxString stroke = Attr(child, kStroke);
        if (IsPaintPresent(stroke) && IsChromaticColor(stroke)) SetAttr(child, kStroke, colourText);
        if (HasChildren(child)) ColorizeFlatNode(child, colourText);
    });
}

void ColorizeHueNode(wxXmlNode* element, const wxColour& colour) {
    ForEachChildElement(element, [&](wxXmlNode* child) {
        // Lower-casing lets linearGradient and radialGradient match in any letter case.
        const wxString name = child->GetName().Lower();
        if (name == "lineargradient" || name == "radialgradient") {
            ForEachChildElement(child, [&](wxXmlNode* stop) {
                const wxString stopColour = Attr(stop, "stop-color");
                // The stop-color attribute wins; the style is read only when that attribute is
                // missing or empty.
                if (!stopColour.empty()) {
                    SetAttr(stop, "stop-color", ColorizeColorValue(stopColour, colour));
                    return;
                }
                const wxString style = Attr(stop, "style");
                const int at = style.Find("stop-color:");
                if (at != wxNOT_FOUND) {
                    // Only seven characters after "stop-color:" are taken, the length of "#rrggbb"
                    // written with no blank; the result is set as an attribute, and the style text
                    // stays as it was.
                    const wxString value = style.Mid(at + wxStrlen("stop-color:"), 7);
                    SetAttr(stop, "stop-color", ColorizeColorValue(value, colour));
                }
            });
            // Nothing below a gradient is searched further; its stops are the only children this
            // pass rewrites.
            return;
        }
        for (const char* paint : {kFill, kStroke}) {
            const wxString value = Attr(child, paint);
            // Paints that point to a gradient with "url(" are left to that gradient's stops.
            if (IsPaintPresent(value) && !value.StartsWith("url(")) SetAttr(child, paint, ColorizeColorValue(value, colour));
        }
        if (HasChildren(child)) ColorizeHueNode(child, colour);
    });
}

void ColorizeMonochromeNode(wxXmlNode* element, const wxString& colourText, bool background) {
    // White parts are made transparent only when the global setting is on and the background is
    // not kept, that is, never in COLORIZE_MONOCHROME_BG.
    const bool transparent = gCreateTransparentAreasWhenColorizing && !background;
    ForEachChildElement(element, [&](wxXmlNode* child) {
        if (IdStartsWith(child, "nomono")) {
            // With the setting off, "nomono" elements stay, uncoloured along with their
            // descendants.
            if (gCreateTransparentAreasWhenColorizing) RemoveElement(child);
            return;
        }
        // In background mode any id starting with "b" keeps its paint and its descendants' paints,
        // not only "b" and "b_...".
        if (background && IdStartsWith(child, "b")) return;
        const Paints p(child);
        bool white = false;
        // Three cases: fill only, fill with stroke, stroke only. For a white fill with a black
        // stroke, the fill becomes "none" (when transparent) and the stroke takes the colour.
        if (p.hasFill && !p.hasStroke) {
            if (p.whiteFill)
                white = true;
            else
                SetAttr(child, kFill, colourText);
        } else if (p.hasFill && p.hasStroke) {
            if (p.whiteFill) {
                if (p.whiteStroke) {
                    white = true;
                } else {
                    if (transparent) SetAttr(child, kFill, "none");
                    SetAttr(child, kStroke, colourText);
                }
            } else {
                SetAttr(child, kFill, colourText);
                if (p.whiteStroke) {
                    if (transparent) SetAttr(child, kStroke, "none");
                } else {
                    SetAttr(child, kStroke, colourText);
                }
            }
        } else if (p.hasStroke) {
            if (p.whiteStroke)
                white = true;
            else
                SetAttr(child, kStroke, colourText);
        }
        // A wholly white element is removed when transparent and left white otherwise; either way
        // its descendants are not visited.
        if (white) {
            if (transparent) RemoveElement(child);
            return;
        }
        if (HasChildren(child)) ColorizeMonochromeNode(child, colourText, background);
    });
}

void SetBackgroundNode(wxXmlNode* element, bool show, bool colorize, const wxString& colourText) {
    ForEachChildElement(element, [&](wxXmlNode* child) {
        const wxString id = Attr(child, "id");
        // Only the exact id "b" or ids starting with "b_" count here, narrower than the monochrome
        // pass's "b" prefix.
        if (id == "b" || id.StartsWith("b_")) {
            // Hidden backgrounds are deleted with their children; shown ones that are not
            // colorized are left as they are.
            if (!show)
                RemoveElement(child);
            else if (colorize)
                SetAttr(child, kFill, colourText);
            return;
        }
        if (HasChildren(child)) SetBackgroundNode(child, show, colorize, colourText);
    });
}

void PrepareDarkModeNode(wxXmlNode* element) {
    ForEachChildElement(element, [&](wxXmlNode* child) {
        // Unlike the monochrome pass, "nomono" elements go here whatever the transparency setting.
        if (IdStartsWith(child, "nomono")) {
            RemoveElement(child);
            return;
        }
        const Paints p(child);
        // With both paints, only the white one is cleared, and the element goes only when both are
        // white.
        if (p.hasFill && p.hasStroke) {
            if (p.whiteFill && p.whiteStroke) {
                RemoveElement(child);
                return;
            }
            if (p.whiteFill) SetAttr(child, kFill, "none");
            if (p.whiteStroke) SetAttr(child, kStroke, "none");
        } else if ((p.hasFill && p.whiteFill) || (p.hasStroke && p.whiteStroke)) {
            RemoveElement(child);
            return;
        }
        if (HasChildren(child)) PrepareDarkModeNode(child);
    });
}

void ApplyDarkModeColorsNode(wxXmlNode* element, const ColorList& aFromColors, const ColorList& aToColors) {
    ForEachChildElement(element, [&](wxXmlNode* child) {
        for (const char* paint : {kFill, kStroke}) {
            const wxString value = Attr(child, paint);
            // Every present paint maps to its nearest source's target, even one far from all
            // sources; text ReadPaintColour cannot read is mapped as black.
            if (IsPaintPresent(value)) SetAttr(child, paint, MapDarkModePaint(value, aFromColors, aToColors));
        }
        if (HasChildren(child)) ApplyDarkModeColorsNode(child, aFromColors, aToColors);
    });
}

void SetLineStrokeNode(wxXmlNode* element, const wxString& widthText) {
    ForEachChildElement(element, [&](wxXmlNode* child) {
        // Only elements that already carry a stroke-width are changed; widths they would inherit
        // are left alone.
        if (!Attr(child, "stroke-width").empty()) SetAttr(child, "stroke-width", widthText);
        if (HasChildren(child)) SetLineStrokeNode(child, widthText);
    });
}

void ColorizeDocument(wxXmlDocument& document, const wxColour& colour, int mode) {
    wxXmlNode* root = document.GetRoot();
    // A document with no root is left untouched.
    if (!root) return;
    // The colour text is built once for the workers that write it as is; the hue worker takes the
    // wxColour because it mixes HSL values.
    const wxString text = ColorToSvgText(colour);
    switch (mode) {
        case COLORIZE_MONOCHROME: ColorizeMonochromeNode(root, text, false); break;
        case COLORIZE_HUE: ColorizeHueNode(root, colour); break;
        case COLORIZE_FLAT: ColorizeFlatNode(root, text); break;
        case COLORIZE_MONOCHROME_BG: ColorizeMonochromeNode(root, text, true); break;
        // Any other mode value leaves the document as it was.
        default: break;
    }
}

void SetDocumentBackground(wxXmlDocument& document, bool show, bool colorize, const wxColour& colour) {
    if (wxXmlNode* root = document.GetRoot()) SetBackgroundNode(root, show, colorize, ColorToSvgText(colour));
}

void ApplyDarkModeColors(wxXmlDocument& document, const ColorList& aFromColors, const ColorList& aToColors) {
    // Returning before the walk keeps every paint's text as it was, instead of rewriting each to
    // the #rrggbb form of an unchanged colour.
    if (aFromColors.empty()) return;
    if (wxXmlNode* root = document.GetRoot()) ApplyDarkModeColorsNode(root, aFromColors, aToColors);
}

void PrepareDarkModeDocument(wxXmlDocument& document) {
    if (wxXmlNode* root = document.GetRoot()) PrepareDarkModeNode(root);
}

void SetDocumentLineStroke(wxXmlDocument& document, double width) {
    // A width of 1.5 is written as "1.500000" on every element the walk changes.
    if (width == 0.0) return;
    // "%lf": six decimals, '.' whatever the locale
    if (wxXmlNode* root = document.GetRoot()) SetLineStrokeNode(root, wxString::FromCDouble(width, 6));
}
