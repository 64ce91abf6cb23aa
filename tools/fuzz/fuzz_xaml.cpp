// SVG documents (read as XML) through both XAML conversions, with the document's gradients
// collected first as the composition does. The first byte chooses the scale. The document and
// the canvas made from it are saved by our writer and by the toolkit: the texts must agree.
// fuzz-libs: quillora_svg

#include "FuzzSupport.h"
#include "svg/SvgGradient.h"
#include "svg/XamlCanvas.h"
#include "svg/XamlDrawing.h"
#include "utilities/XmlText.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <string>

namespace {

// Our saving against the toolkit's, byte for byte (nothing from either when the toolkit fails).
void CheckSaving(wxXmlDocument& document, int indentStep) {
    if (document.GetVersion().empty()) document.SetVersion("1.0");
    document.SetFileEncoding("UTF-8");
    wxMemoryOutputStream stream;
    const bool saved = document.Save(stream, indentStep);
    std::string expected(stream.GetLength(), '\0');
    if (!expected.empty()) stream.CopyTo(expected.data(), expected.size());
    std::string ours;
    if (SaveXmlBytes(document, ours, indentStep) != saved || (saved && ours != expected)) std::abort();
    if (saved && SaveXmlText(document, indentStep).utf8_string() != expected) std::abort();
}

}  // namespace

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
    CheckSaving(document, data[0] % 4 - 1);
    CheckSaving(canvas, 2);
    return 0;
}
