// Icon documents through the loader (".vmvi" and ".svg": style sheets, root paint, default fills),
// every colour pass, gradient collection and shape normalisation. The first byte chooses the file
// kind and the passes; the rest is the file's content (a ".vmvi" file's SVG text, packed here).
// fuzz-libs: quillora_svg quillora_packwriter

#include "FuzzSupport.h"
#include "svg/ColorPasses.h"
#include "svg/IconDocument.h"
#include "svg/SvgGradient.h"
#include "svg/SvgNormalize.h"

#include <wx/xml/xml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const uint8_t flags = data[0];
    const std::filesystem::path path = fuzzsupport::WriteIconInput(flags & 1, data + 1, size - 1);
    if (path.empty()) return 0;
    wxXmlDocument document;
    if (!LoadIconDocument(path.string(), document)) return 0;
    const wxColour colour(flags * 37 % 256, flags * 91 % 256, flags * 13 % 256);
    if (flags & 2) {
        PrepareDarkModeDocument(document);
        ColorList from, to;
        from.push_back(wxColour(0, 0, 0));
        to.push_back(colour);
        ApplyDarkModeColors(document, from, to);
    }
    if (flags & 4) SetDocumentLineStroke(document, (flags >> 4) * 0.75);
    ColorizeDocument(document, colour, (flags >> 3) % 5);
    if (flags & 128) SetDocumentBackground(document, flags & 64, flags & 32, colour);
    SvgGradientList gradients;
    CollectSvgGradients(document, gradients, "");
    wxXmlDocument normal;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "svg");
    normal.SetRoot(root);
    NormalizeSvgShapes(document.GetRoot(), root, 0.1 * (1 + flags % 7), "_N");
    return 0;
}
