// SVG documents (read as XML) through both XAML conversions, with the document's gradients
// collected first as the composition does. The first byte chooses the scale.
// fuzz-libs: quillora_svg

#include "FuzzSupport.h"
#include "svg/SvgGradient.h"
#include "svg/XamlCanvas.h"
#include "svg/XamlDrawing.h"
#include "utilities/XmlText.h"

#include <wx/xml/xml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    fuzzsupport::Root();  // the toolkit, initialised once
    wxXmlDocument document;
    if (!ParseXmlText(reinterpret_cast<const char*>(data + 1), size - 1, document) || !document.GetRoot()) return 0;
    const double scale = 0.05 * (1 + data[0] % 40);
    SvgGradientList gradients;
    CollectSvgGradients(document, gradients, "");
    wxXmlDocument canvas, drawing;
    auto* canvasRoot = new wxXmlNode(wxXML_ELEMENT_NODE, "Canvas");
    auto* drawingRoot = new wxXmlNode(wxXML_ELEMENT_NODE, "DrawingGroup");
    canvas.SetRoot(canvasRoot);
    drawing.SetRoot(drawingRoot);
    SvgToXamlCanvas(document.GetRoot(), canvasRoot, scale, "", gradients);
    SvgToXamlDrawing(document.GetRoot(), drawingRoot, scale, "", gradients);
    return 0;
}
