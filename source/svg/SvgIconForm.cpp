/*
 * Rebuilds SVG documents into a standard icon form. ReadView takes the source's view,
 * NewStandardDocument starts a fresh document with the standard root, NormalizeSvgShapes copies
 * the source drawing under it at the factor, and MoveXmlDocument puts the result in place of the
 * caller's document. The source root's paint is handed down before anything is read, and the
 * source must still exist while it is normalised, so the move comes last. ConvertIconFileToSvg
 * adds reading and parsing the icon file, inlining its style sheet, deriving a missing viewBox and
 * writing a new file.
 */
#include "svg/SvgIconForm.h"

#include "svg/IconDocument.h"
#include "svg/SvgGradient.h"
#include "svg/SvgNormalize.h"
#include "svg/SvgNumber.h"
#include "svg/SvgStyleSheet.h"
#include "utilities/XmlText.h"
#include "utilities/ZlibBlock.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

struct View {
    double x = 0, y = 0, width = 0, height = 0;
};

// The source view: its viewBox (numbers separated by white space and/or commas) times the factor,
// or the default square of the given size, unscaled.
View ReadView(const wxXmlNode* root, double factor, double defaultSize) {
    const wxString text = root ? root->GetAttribute("viewBox") : wxString();
    if (text.empty()) return View{0, 0, defaultSize, defaultSize};
    // Missing numbers are padded with 0, so "0 0 32" gives a height of 0; with factor 0.1, "0 0
    // 320 320" becomes 0 0 32 32.
    std::vector<double> values = ParseSvgNumberList(text, 4);
    values.resize(4, 0.0);
    return View{values[0] * factor, values[1] * factor, values[2] * factor, values[3] * factor};
}

// A new document with the SVG 1.1 declaration and the standard root for the view.
wxXmlNode* NewStandardDocument(wxXmlDocument& target, const View& view) {
    target.SetVersion("1.0");
    target.SetFileEncoding("UTF-8");
    target.SetDoctype(wxXmlDoctype("svg", "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd",
                                   "-//W3C//DTD SVG 1.1//EN"));
    // The same text serves as viewBox and enable-background, and the pixel width and height equal
    // the view's size.
    const wxString viewText = FormatSvgNumber(view.x) + " " + FormatSvgNumber(view.y) + " " +
                              FormatSvgNumber(view.width) + " " + FormatSvgNumber(view.height);
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "svg");
    root->AddAttribute("version", "1.1");
    root->AddAttribute("id", "Layer_1");
    root->AddAttribute("xmlns", "http://www.w3.org/2000/svg");
    root->AddAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    root->AddAttribute("x", "0px");
    root->AddAttribute("y", "0px");
    root->AddAttribute("width", FormatSvgNumber(view.width) + "px");
    root->AddAttribute("height", FormatSvgNumber(view.height) + "px");
    root->AddAttribute("viewBox", viewText);
    root->AddAttribute("enable-background", "new " + viewText);
    root->AddAttribute("xml:space", "preserve");
    // SetRoot gives the document ownership of the new root.
    target.SetRoot(root);
    return root;
}

}  // namespace

void RescaleSvgDocument(wxXmlDocument& document, double factor) {
    wxXmlNode* source = document.GetRoot();
    if (source) HandDownRootPaint(source);
    wxXmlDocument result;
    wxXmlNode* root = NewStandardDocument(result, ReadView(source, factor, 320));
    if (source) NormalizeSvgShapes(source, root, factor, wxString());
    MoveXmlDocument(result, document);
}

bool ConvertToIconSvg(wxXmlDocument& document, double factor) {
    wxXmlNode* source = document.GetRoot();
    if (source) HandDownRootPaint(source);
    SvgGradientList gradients;
    // Collected without a view, so coordinates stay as found; CopySvgGradients then scales the
    // user-space ones by the factor.
    CollectSvgGradients(document, gradients, wxString());
    wxXmlDocument result;
    wxXmlNode* root = NewStandardDocument(result, ReadView(source, factor, 32));
    // defs goes in before the icon group, so the gradients precede the drawing that uses them.
    if (!gradients.empty()) {
        auto* defs = new wxXmlNode(wxXML_ELEMENT_NODE, "defs");
        root->AddChild(defs);
        CopySvgGradients(defs, gradients, factor);
    }
    auto* icon = new wxXmlNode(wxXML_ELEMENT_NODE, "g");
    icon->AddAttribute("id", "icon");
    root->AddChild(icon);
    if (source) NormalizeSvgShapes(source, icon, factor, wxString());
    MoveXmlDocument(result, document);
    return true;
}

bool ConvertIconFileToSvg(const wxString& sourcePath, const wxString& destinationPath) {
    std::string data;
    if (!ReadVmviIconText(sourcePath, data)) return false;
    wxXmlDocument document;
    if (!ParseIconText(data.data(), data.size(), document, sourcePath)) return false;
    // Class rules would be lost with the style sheet: they become attributes first.
    InlineSvgStyleSheet(document);
    // A vector icon file without a viewBox draws over its width and height: that is its view,
    // not the default square of a plain icon (which would leave the drawing in a corner).
    if (wxXmlNode* root = document.GetRoot(); root && root->GetAttribute("viewBox").empty()) {
        const std::vector<double> width = ParseSvgNumberList(root->GetAttribute("width"), 1);
        const std::vector<double> height = ParseSvgNumberList(root->GetAttribute("height"), 1);
        // Each side must read as exactly one positive number; a width of "320" and a height of
        // "240" give the viewBox "0 0 320 240".
        if (width.size() == 1 && height.size() == 1 && width[0] > 0 && height[0] > 0)
            root->AddAttribute("viewBox", "0 0 " + FormatSvgNumber(width[0]) + " " + FormatSvgNumber(height[0]));
    }
    // ConvertToIconSvg always returns true, so its result is not checked.
    ConvertToIconSvg(document, 0.1);
    wxStringOutputStream output;
    if (!document.Save(output, 2)) return false;
    const wxScopedCharBuffer text = output.GetString().utf8_str();

    // Log messages are suppressed while the file is created and written; failure shows only in the
    // return value.
    wxLogNull quiet;
    wxFile file;
    // With overwrite false, Create fails when a file already exists there.
    if (destinationPath.empty() || !file.Create(destinationPath, false)) return false;
    const bool written = file.Write(text.data(), text.length()) == text.length();
    // Close runs even after a failed write, and both results decide.
    const bool closed = file.Close();
    if (!written || !closed) {
        wxRemoveFile(destinationPath);  // never leave a partial copy behind
        return false;
    }
    return true;
}

bool ImportSvgIcon(const wxString& sourcePath, const wxString& destinationPath) {
    return ConvertIconFileToSvg(sourcePath, destinationPath);
}

// The view is used as given, with no factor.
wxXmlNode* CreateStandardSvgDocument(wxXmlDocument& document, double x, double y, double width, double height) {
    return NewStandardDocument(document, View{x, y, width, height});
}
