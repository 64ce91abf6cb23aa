// Rewriters of SVG attribute values and the style-sheet inliner on arbitrary text.
// fuzz-libs: quillora_svg
#include "svg/SvgScale.h"
#include "svg/SvgStyleSheet.h"

#include <cstddef>
#include <cstdint>
#include <wx/xml/xml.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bytes that are not valid UTF-8 give an empty text, which each rewriter still gets.
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    // The results are dropped; only a crash counts, and the factors are fixed so that only the
    // text varies.
    ScaleSvgPathData(text, 10);
    ScaleSvgPoints(text, 0.1);
    ScaleSvgLength(text, 3);
    ScaleSvgTransform(text, 10);
    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "svg");
    auto* style = new wxXmlNode(wxXML_ELEMENT_NODE, "style");
    // The whole input becomes the text of the style element, so the inliner reads it as the sheet.
    style->AddChild(new wxXmlNode(wxXML_TEXT_NODE, "", text));
    root->AddChild(style);
    auto* path = new wxXmlNode(wxXML_ELEMENT_NODE, "path");
    // The class is the text between the first '.' and the first '{': ".a{fill:red}" gives "a", so
    // a rule in the sheet can match this path.
    path->AddAttribute("class", text.BeforeFirst('{').AfterFirst('.'));
    path->AddAttribute("style", text);
    root->AddChild(path);
    doc.SetRoot(root);
    InlineSvgStyleSheet(doc);
    return 0;
}
