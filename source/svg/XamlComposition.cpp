/*
 * Turns a prepared icon composition into XAML text in two forms that share one layout.
 * PrepareIconComposition fills a PreparedComposition with the canvas rectangle, icon, optional
 * overlay and mask, offset, cut flag and gradients. Each form clips to the canvas rectangle and
 * converts the icon into a group. Unless the composition is cut, that group is clipped by the
 * mask's first path and moved by the offset. The overlay is converted after it with the id suffix
 * "_OV", and Write serialises the finished tree; GetComposedIconXaml resolves the files first and
 * returns the canvas form.
 */
#include "svg/XamlComposition.h"

#include "geometry/VectorPath.h"
#include "svg/IconComposition.h"
#include "svg/SvgNumber.h"
#include "svg/SvgScale.h"
#include "svg/SvgShapeGraph.h"
#include "svg/XamlCanvas.h"
#include "svg/XamlDrawing.h"
#include "utilities/Globals.h"
#include "utilities/XmlText.h"

#include <wx/xml/xml.h>

namespace {

// Creates the element and hands it to parent, which then owns it; returning it lets nested
// elements be built in one expression.
wxXmlNode* AddElement(wxXmlNode* parent, const wxString& name) {
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    parent->AddChild(element);
    return element;
}

// The path data of the mask's first "path" child at output scale; false (data empty) when the
// mask has no path.
bool MaskClipData(const wxXmlDocument& mask, wxString& data) {
    // Cleared first so that a mask without a path leaves data empty rather than holding the
    // caller's old text.
    data.clear();
    const wxXmlNode* root = mask.GetRoot();
    // Only the root's direct children are searched, so a path nested inside a group is not found.
    for (const wxXmlNode* child = root ? root->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "path") {
            wxString d = child->GetAttribute("d");
            // A mask brought onto an icon's canvas carries its move as a transform.
            if (const wxString transform = child->GetAttribute("transform"); !transform.empty()) {
                VectorPath path;
                ParseSvgPathData(path, d.utf8_str());
                // The transform is baked into the coordinates because the result is used as bare
                // geometry text, which has no room for a transform; this happens before scaling so
                // the move is scaled with the shape.
                ApplySvgMatrix(&path, ParseSvgMatrix(transform));
                d = wxString::FromUTF8(path.ToSvgPathData());
            }
            data = ScaleSvgPathData(d, kCompositionOutputScale);
            return true;
        }
    }
    return false;
}

// Writes the composition's offset dx, dy under parent; both forms use it to move the icon, never
// the overlay, when the composition is not cut.
wxXmlNode* AddTranslate(wxXmlNode* parent, const PreparedComposition& parts) {
    wxXmlNode* translate = AddElement(parent, "TranslateTransform");
    translate->AddAttribute("X", FormatSvgNumber(parts.dx));
    translate->AddAttribute("Y", FormatSvgNumber(parts.dy));
    return translate;
}

// The canvas rectangle as geometry text: panels and drawing groups clip nothing of their own, so
// shapes beyond the canvas would be drawn around the icon (a canvas) or widen the drawing's bounds,
// which an image then shrinks into its area (a drawing).
wxString CanvasClip(const PreparedComposition& parts) {
    // Example: x 10, y 10, width 24 and height 24 trace 10,10 then 34,10, 34,34 and 10,34, closed
    // by Z.
    return "M" + FormatSvgNumber(parts.x) + "," + FormatSvgNumber(parts.y) + "H" + FormatSvgNumber(parts.x + parts.width) +
           "V" + FormatSvgNumber(parts.y + parts.height) + "H" + FormatSvgNumber(parts.x) + "Z";
}

// What a document's shapes are painted with when nothing of theirs says: SVG fills them black, a
// WPF shape without Fill is not filled.
SvgPresentation DocumentDefaults() {
    // Handed in as the top-level inherited paint of the canvas form, so a shape with no fill
    // anywhere in its ancestors is still written with black.
    SvgPresentation defaults;
    defaults.fill = "#000000";
    return defaults;
}

wxString Write(wxXmlNode* root) {
    // The document takes ownership of root, so the whole tree the caller built is freed when
    // document goes out of scope after saving.
    wxXmlDocument document;
    document.SetVersion("1.0");
    document.SetFileEncoding("UTF-8");
    document.SetRoot(root);
    return SaveXmlText(document, 2);
}

}  // namespace

wxString ComposeIconXamlCanvas(const wxString& iconPath, const wxString& overlayPath,
                               const IconCompositionSettings& settings, bool clipWithMask) {
    PreparedComposition parts;
    // An empty string is the only sign of failure; no partial XAML is built.
    if (!PrepareIconComposition(iconPath, overlayPath, settings, clipWithMask, parts)) return wxString();
    const double scale = kCompositionOutputScale;

    // The Viewbox is the root: with Stretch Uniform it scales the fixed-size canvas to the area it
    // is given, keeping its aspect ratio.
    auto* viewbox = new wxXmlNode(wxXML_ELEMENT_NODE, "Viewbox");
    viewbox->AddAttribute("xmlns", "http://schemas.microsoft.com/winfx/2006/xaml/presentation");
    viewbox->AddAttribute("Stretch", "Uniform");
    wxXmlNode* canvas = AddElement(viewbox, "Canvas");
    canvas->AddAttribute("Width", FormatSvgNumber(parts.width));
    canvas->AddAttribute("Height", FormatSvgNumber(parts.height));
    canvas->AddAttribute("Canvas.Left", "0");
    canvas->AddAttribute("Canvas.Top", "0");
    // Set on the outer canvas, so nothing that the icon or overlay draws beyond the canvas
    // rectangle shows.
    canvas->AddAttribute("Clip", CanvasClip(parts));
    // A canvas whose corner is not at the origin (viewBox "10 10 24 24") is moved onto the panel.
    if (parts.x != 0 || parts.y != 0) {
        // The move is the negative of the corner: for x 10, y 10, shapes at 10,10 land at the
        // panel's 0,0.
        wxXmlNode* move = AddElement(AddElement(AddElement(canvas, "Canvas.RenderTransform"), "TransformGroup"),
                                     "TranslateTransform");
        move->AddAttribute("X", FormatSvgNumber(-parts.x));
        move->AddAttribute("Y", FormatSvgNumber(-parts.y));
    }

    if (parts.hasOverlay) {
        wxXmlNode* icon = AddElement(canvas, "Canvas");
        wxString clip;
        // A cut composition gets no mask clip here; otherwise the icon canvas is clipped by the
        // mask's first path, already at output scale.
        if (parts.hasMask && !parts.cut) {
            MaskClipData(parts.mask, clip);
            icon->AddAttribute("Clip", clip);
        }
        wxXmlNode* target = icon;
        // The move goes on an inner canvas so that the clip on the outer one stays in unmoved
        // coordinates; a cut icon is drawn in place in the outer canvas.
        if (!parts.cut) {
            target = AddElement(icon, "Canvas");
            AddTranslate(AddElement(AddElement(target, "Canvas.RenderTransform"), "TransformGroup"), parts);
        }
        // The icon comes before the overlay, so the overlay, as the later child, paints on top.
        SvgToXamlCanvas(parts.icon.GetRoot(), target, scale, "", parts.gradients, DocumentDefaults());
        // The "_OV" suffix keeps the overlay's gradient ids apart from the icon's in the shared
        // gradients list.
        SvgToXamlCanvas(parts.overlay.GetRoot(), AddElement(canvas, "Canvas"), scale, "_OV", parts.gradients,
                        DocumentDefaults());
    } else {
        // Without an overlay the icon gets neither a mask clip nor a move.
        SvgToXamlCanvas(parts.icon.GetRoot(), AddElement(canvas, "Canvas"), scale, "", parts.gradients,
                        DocumentDefaults());
    }
    return Write(viewbox);
}

wxString ComposeIconXamlDrawing(const wxString& iconPath, const wxString& overlayPath,
                                const IconCompositionSettings& settings, bool clipWithMask) {
    PreparedComposition parts;
    if (!PrepareIconComposition(iconPath, overlayPath, settings, clipWithMask, parts)) return wxString();
    const double scale = kCompositionOutputScale;

    // A DrawingImage root lets the output serve as an image source; x:Key names it "icon" for use
    // from a resource dictionary.
    auto* image = new wxXmlNode(wxXML_ELEMENT_NODE, "DrawingImage");
    // The namespaces are declared so that the x:Key prefix is bound in a file of its own too.
    image->AddAttribute("xmlns", "http://schemas.microsoft.com/winfx/2006/xaml/presentation");
    image->AddAttribute("xmlns:x", "http://schemas.microsoft.com/winfx/2006/xaml");
    image->AddAttribute("x:Key", "icon");
    wxXmlNode* outer = AddElement(AddElement(image, "DrawingImage.Drawing"), "DrawingGroup");
    outer->AddAttribute("ClipGeometry", CanvasClip(parts));

    // A fully transparent rectangle over the whole canvas makes the drawing's bounds equal the
    // canvas even when the shapes cover less, so an image scales the whole canvas and not just the
    // painted part.
    wxXmlNode* bounds = AddElement(AddElement(outer, "DrawingGroup"), "GeometryDrawing");
    bounds->AddAttribute("Brush", "#00FFFFFF");
    wxXmlNode* rect = AddElement(AddElement(AddElement(bounds, "GeometryDrawing.Geometry"), "GeometryGroup"),
                                 "RectangleGeometry");
    rect->AddAttribute("Rect", FormatSvgNumber(parts.x) + "," + FormatSvgNumber(parts.y) + "," +
                                   FormatSvgNumber(parts.width) + "," + FormatSvgNumber(parts.height));

    if (parts.hasOverlay) {
        wxXmlNode* icon = AddElement(outer, "DrawingGroup");
        wxString clip;
        // Unlike the canvas form, the clip is added only when the mask really has a path.
        if (parts.hasMask && !parts.cut && MaskClipData(parts.mask, clip)) {
            wxXmlNode* geometry = AddElement(AddElement(icon, "DrawingGroup.ClipGeometry"), "PathGeometry");
            geometry->AddAttribute("Figures", clip);
        }
        wxXmlNode* inner = AddElement(icon, "DrawingGroup");
        // The move sits on the inner group, so the clip geometry on the outer icon group applies
        // in unmoved coordinates.
        if (!parts.cut) AddTranslate(AddElement(inner, "DrawingGroup.Transform"), parts);
        SvgToXamlDrawing(parts.icon.GetRoot(), inner, scale, "", parts.gradients);
        // The overlay group is a later sibling of the icon group, drawn on top and outside the
        // mask clip.
        SvgToXamlDrawing(parts.overlay.GetRoot(), AddElement(outer, "DrawingGroup"), scale, "_OV", parts.gradients);
    } else {
        SvgToXamlDrawing(parts.icon.GetRoot(), AddElement(outer, "DrawingGroup"), scale, "", parts.gradients);
    }
    return Write(image);
}

wxString GetComposedIconXaml(const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                             const wxString& set, bool large, const IconCompositionSettings& settings) {
    wxString iconPath, overlayPath;
    if (!ResolveComposedIconPaths(iconFile, overlayFile, family, set, large, settings, iconPath, overlayPath))
        return wxString();
    // Only the canvas form is produced here; the global setting is handed on as clipWithMask for
    // PrepareIconComposition to interpret.
    return ComposeIconXamlCanvas(iconPath, overlayPath, settings, gApplyOverlaysWithoutMasks);
}
