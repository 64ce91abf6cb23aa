// The SVG-to-geometry readers and the geometric cut: the input is an SVG document (read as XML);
// every element becomes its stroke and fill areas, and the document is cut by a fixed mask and
// by itself in each of the three modes. The first byte chooses the mode and the offsets.
// fuzz-libs: quillora_svg

#include "FuzzSupport.h"
#include "geometry/PolygonGraph.h"
#include "svg/OverlayClip.h"
#include "svg/SvgShapeGraph.h"
#include "utilities/XmlText.h"

#include <wx/xml/xml.h>

#include <memory>
#include <vector>

namespace {

bool Parse(const char* text, size_t length, wxXmlDocument& document) {
    return ParseXmlText(text, length, document) && document.GetRoot();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 14)) return 0;
    fuzzsupport::Root();
    const char* text = reinterpret_cast<const char*>(data + 1);
    wxXmlDocument icon, self;
    if (!Parse(text, size - 1, icon) || !Parse(text, size - 1, self)) return 0;
    const int type = 1 + data[0] % 3;
    const int dx = (data[0] >> 2) % 7 - 3, dy = (data[0] >> 5) - 3;
    for (const wxXmlNode* child = icon.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        std::unique_ptr<PolygonGraph> stroke, fill;
        SvgElementToGraphs(child, dx, dy, stroke, fill);
    }
    static const char kMask[] = "<svg><rect x='0' y='0' width='160' height='160'/><circle cx='200' cy='200' r='40'/></svg>";
    wxXmlDocument mask;
    if (!Parse(kMask, sizeof kMask - 1, mask)) return 0;
    wxXmlDocument cut;
    if (!Parse(text, size - 1, cut)) return 0;
    ClipIconByOverlayMask(&cut, &mask, type, dx, dy, 0, 0);
    ClipIconByOverlayMask(&icon, &self, type, 0, 0, dx, dy);
    return 0;
}
