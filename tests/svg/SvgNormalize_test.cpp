// Normalising SVG content into the icon form.
#include "SvgTestXml.h"
#include "svg/SvgNormalize.h"

#include <gtest/gtest.h>

namespace {

using svgtest::Attributes;
using svgtest::Child;

// One row of the shape table: the source element is wrapped in an svg root and normalised at the
// given scale and suffix, and the first element written to the output is compared as its name, a
// space, then its attributes in order.
struct Case {
    const char* name;
    const char* source;   // one element below the root
    double scale;
    const char* suffix;
    const char* expected; // "tag attributes" of the result, or "" when nothing results
};

// Parses the wrapped element, normalises the root's children into out, and returns the first
// element child of out as "name attr=value ...". It returns an empty string when out gets no
// element child, which is how the table's "" rows assert that nothing was written.
std::string Normalize(const std::string& element, double scale, const wxString& suffix, wxXmlNode& out) {
    wxXmlDocument doc;
    EXPECT_TRUE(svgtest::Parse(doc, "<svg>" + element + "</svg>"));
    // The results are appended as children of out, which the caller creates and owns.
    NormalizeSvgShapes(doc.GetRoot(), &out, scale, suffix);
    const wxXmlNode* first = Child(&out, 0);
    return first ? first->GetName().utf8_string() + " " + Attributes(first) : std::string();
}

// The rows expect lengths, path data, point lists and transforms to be multiplied by the scale.
// Attributes come out in one fixed order whatever the source order, and class and clip-path are
// not kept. A style attribute wins over the plain attribute of the same name. Elements that are
// not displayed give nothing, and so do text, use, defs and upper-case tag names. An id of b or c1
// is added for the upper-case white and the dark colour only when the element has no id. A
// trailing "_digits_" is cut from an id. The suffix is added inside url() references.
TEST(SvgNormalize, Shapes) {
    const Case cases[] = {
        {"path", "<path d='M 1 2 L 3 4' fill='#FF0000'/>", 10, "", "path d=M10,20L30,40 fill=#FF0000"},
        {"path without d", "<path fill='red'/>", 1, "", "path fill=red"},
        {"line", "<line y2='4' x1='1' y1='2' x2='3px' stroke='red' stroke-width='2'/>", 10, "",
         "line x1=10 y1=20 x2=30 y2=40 stroke=red stroke-width=20"},
        {"polygon", "<polygon points='0,0 1,0 1 1'/>", 10, "", "polygon points=0,0 10,0 10,10 stroke-linejoin=miter"},
        {"polyline join kept", "<polyline points='0,0 1,1' stroke-linejoin='round'/>", 1, "",
         "polyline points=0,0 1,1 stroke-linejoin=round"},
        {"circle", "<circle r='2' cy='1.5' cx='1'/>", 0.1, "", "circle cx=0.1 cy=0.15 r=0.2"},
        {"ellipse", "<ellipse cx='1' cy='2' rx='3' ry='4'/>", 2, "", "ellipse cx=2 cy=4 rx=6 ry=8"},
        {"rect keeps corner radii", "<rect x='1' y='2' width='3' height='4' rx='0.5' ry='0.25'/>", 10, "",
         "rect x=10 y=20 width=30 height=40 rx=5 ry=2.5"},
        {"attribute order",
         "<path transform='translate(5 5)' stroke-opacity='0.1' fill-opacity='0.2' opacity='0.3'"
         " stroke-linejoin='bevel' stroke-miterlimit='4' stroke-linecap='round' stroke-width='2' stroke='blue'"
         " fill='red' fill-rule='evenodd' id='p' d='M0 0' class='x' clip-path='url(#c)' stroke-dasharray='1'/>",
         1, "",
         "path d=M0,0 id=p fill-rule=evenodd fill=red stroke=blue stroke-width=2 stroke-linecap=round "
         "stroke-miterlimit=4 stroke-linejoin=bevel opacity=0.3 fill-opacity=0.2 stroke-opacity=0.1 "
         "stroke-dasharray=1 transform=translate(5 5)"},
        {"dashes at scale", "<path style='stroke-dasharray:4, 2px;stroke-dashoffset:1'/>", 10, "",
         "path stroke-dasharray=40 20 stroke-dashoffset=10"},
        {"dashes none", "<path stroke-dasharray='none'/>", 10, "", "path stroke-dasharray=none"},
        {"not displayed: nothing", "<g display='none'><path d='M0 0'/></g>", 1, "", ""},
        {"displayed by style, which wins", "<path d='M0 0' display='none' style='display:inline'/>", 1, "", "path d=M0,0"},
        {"hidden by style", "<path d='M0 0' style='fill:red;display:none'/>", 1, "", ""},
        {"transform copied at scale 1", "<path transform='translate(5,5)'/>", 1, "", "path transform=translate(5,5)"},
        {"transform rewritten", "<path transform='translate(5,5)'/>", 10, "", "path transform=translate(50 50)"},
        {"white id b", "<path fill='#FFFFFF'/>", 1, "", "path id=b fill=#FFFFFF"},
        {"dark id c1", "<circle fill='#212121'/>", 1, "", "circle id=c1 fill=#212121"},
        {"lower-case white no id", "<path fill='#ffffff'/>", 1, "", "path fill=#ffffff"},
        {"own id kept", "<path id='q' fill='#FFFFFF'/>", 1, "", "path id=q fill=#FFFFFF"},
        {"group id b", "<g fill='#FFFFFF'/>", 1, "", "g id=b fill=#FFFFFF"},
        {"id clean-up", "<path id='shape_2_'/>", 1, "", "path id=shape"},
        {"id clean-up c1", "<path id='c1_12_'/>", 1, "", "path id=c1"},
        {"id no digit", "<path id='shape_a_'/>", 1, "", "path id=shape_a_"},
        {"id three bars", "<path id='a_1_b_'/>", 1, "", "path id=a_1_b_"},
        {"style lower-cased", "<path style='fill:#FFFFFF;stroke:none'/>", 1, "", "path fill=#ffffff stroke=none"},
        {"style stops at empty entry", "<path style='fill:red;;stroke:blue'/>", 1, "", "path fill=red"},
        {"style wins, url case kept", "<path fill='red' style='FILL:url(#Grad)'/>", 1, "", "path fill=url(#Grad)"},
        {"suffix on url", "<path fill='url(#g1)' stroke='#000000'/>", 1, "_OV",
         "path fill=url(#g1_OV) stroke=#000000"},
        {"text dropped", "<text>hi</text>", 1, "", ""},
        {"use dropped", "<use href='#a'/>", 1, "", ""},
        {"defs dropped", "<defs><path d='M0 0'/></defs>", 1, "", ""},
        {"upper-case name dropped", "<PATH d='M0 0'/>", 1, "", ""},
    };
    // Each row gets a fresh "g" node, so an earlier row's output can never be its first child.
    for (const Case& c : cases) {
        wxXmlNode out(wxXML_ELEMENT_NODE, "g");
        EXPECT_EQ(Normalize(c.source, c.scale, c.suffix, out), c.expected) << c.name;
    }
}

// Only the outer group is expected at the top. Inside it, the a element, the switch and their
// contents are dropped. The circle, the nested group and the last path stay in their source order.
TEST(SvgNormalize, GroupsKeepOrderAndNesting) {
    wxXmlNode out(wxXML_ELEMENT_NODE, "g");
    // Scale 2 makes the nested rect's width 1 come out as 2 and the last path's M1,1 come out as
    // M2,2.
    Normalize("<g id='outer' fill='red'><a><path d='M0 0'/></a><circle r='1'/><g><rect width='1'/></g>"
              "<switch><path/></switch><path d='M1 1'/></g>",
              2, "", out);
    const wxXmlNode* group = Child(&out, 0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Attributes(group), "id=outer fill=red");
    EXPECT_EQ(Child(group, 0)->GetName(), "circle");
    EXPECT_EQ(Child(group, 1)->GetName(), "g");
    EXPECT_EQ(Attributes(Child(Child(group, 1), 0)), "width=2");
    EXPECT_EQ(Attributes(Child(group, 2)), "d=M2,2");
    // The group is expected to hold exactly three element children.
    EXPECT_EQ(Child(group, 3), nullptr);
}

}  // namespace
