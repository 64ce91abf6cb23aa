// Class rules and style attributes becoming presentation attributes.
#include "SvgTestXml.h"
#include "svg/SvgStyleSheet.h"

#include <gtest/gtest.h>

namespace {

using svgtest::Attributes;
using svgtest::Child;

// One row: a style sheet, an element placed after the style element, and the element's attributes
// expected after inlining.
struct Case {
    const char* name;
    const char* sheet;    // the style element's text
    const char* element;  // the element below the root
    const char* expected; // its attributes afterwards, in order
};

// The rows expect an applied class rule to replace the class attribute with its declarations, and
// style declarations to override both class rules and plain attributes. A stroke without a width
// gets stroke-width=1.0. Only the first rule for a selector is used, while inside a style
// attribute a later piece wins. Element selectors, commented-out rules and an unterminated rule
// are not applied, and the class attribute is then kept.
TEST(SvgStyleSheet, Rules) {
    const Case cases[] = {
        {"class rule", ".st0{fill:#FFFFFF;}.st1{fill:none;stroke:#000000;}", "<path class='st1' d='M0'/>",
         "d=M0 fill=none stroke=#000000 stroke-width=1.0"},
        {"style wins over class", ".st0{fill:none;}", "<path class='st0' style='fill:#FF0000' fill='blue'/>",
         "fill=#FF0000"},
        {"first rule of a selector", ".a{fill:red;}.a{fill:blue;}", "<rect class='a'/>", "fill=red"},
        {"empty declarations keep class", ".a{}", "<rect class='a'/>", "class=a"},
        {"no dot no rules", "path{fill:red}", "<rect class='path'/>", "class=path"},
        {"element rule before class rule", "path{fill:red}.b{fill:blue}", "<rect class='b'/>", "fill=blue"},
        {"unterminated rule", ".a{fill:red}.b{fill:blue", "<rect class='b' id='x'/>", "class=b id=x"},
        {"stroke none gets width", "", "<path stroke='none'/>", "stroke=none stroke-width=1.0"},
        {"stroke width kept", "", "<path stroke='red' stroke-width='3'/>", "stroke=red stroke-width=3"},
        {"tabs and line breaks removed", ".a\t{\n fill:\r\ngreen;}", "<rect class='a'/>", "fill=green"},
        // Common CSS spacing and grouping are understood.
        {"space before brace", ".cls-1 {fill:red}", "<rect class='cls-1'/>", "fill=red"},
        {"spaces in declarations", "", "<rect style=' fill: #fff ; stroke : none'/>",
         "fill=#fff stroke=none stroke-width=1.0"},
        {"grouped selectors", ".a, .b{fill:red}", "<rect class='b'/>", "fill=red"},
        {"two class names", ".a{fill:red}.b{stroke:blue}", "<rect class='a b'/>",
         "fill=red stroke=blue stroke-width=1.0"},
        {"comments", "/* .x{fill:red} */.a{fill:blue}", "<rect class='x'/>", "class=x"},
        {"later piece wins", "", "<rect style='fill:red;fill:blue'/>", "fill=blue"},
    };
    for (const Case& c : cases) {
        wxXmlDocument doc;
        std::string text = "<svg class='r' style='fill:red'><style>";
        text += std::string(c.sheet) + "</style>" + c.element + "</svg>";
        ASSERT_TRUE(svgtest::Parse(doc, text)) << c.name;
        InlineSvgStyleSheet(doc);
        // Child 1 is the element under test, because child 0 is the style element.
        EXPECT_EQ(Attributes(Child(doc.GetRoot(), 1)), c.expected) << c.name;
        EXPECT_EQ(Attributes(doc.GetRoot()), "class=r style=fill:red") << c.name;
    }
}

TEST(SvgStyleSheet, WhereSheetsAreRead) {
    // A sheet in defs before a root-level sheet is read first; a second style at one level and a
    // style inside a group are ignored; nested elements receive the rules.
    const char* text =
        "<svg><defs><style>.a{fill:red}</style></defs><style>.a{fill:blue}.b{fill:green}</style>"
        "<style>.c{fill:pink}</style><g><style>.d{fill:gray}</style>"
        "<path class='a'/><path class='b'/><path class='c'/><path class='d'/></g></svg>";
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc, text));
    InlineSvgStyleSheet(doc);
    // The group is child 3, after defs and the two root-level style elements. Its child 0 is its
    // own style, so the paths are children 1 to 4.
    const wxXmlNode* group = Child(doc.GetRoot(), 3);
    EXPECT_EQ(Attributes(Child(group, 1)), "fill=red");
    EXPECT_EQ(Attributes(Child(group, 2)), "fill=green");
    EXPECT_EQ(Attributes(Child(group, 3)), "class=c");
    EXPECT_EQ(Attributes(Child(group, 4)), "class=d");
}

TEST(SvgStyleSheet, CdataSheet) {
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc, "<svg><style><![CDATA[.st0{opacity:0.5;}]]></style><circle class='st0' r='1'/></svg>"));
    InlineSvgStyleSheet(doc);
    // The CDATA text is read as the sheet. The declaration is appended after the existing r
    // attribute, and no stroke-width is added because there is no stroke.
    EXPECT_EQ(Attributes(Child(doc.GetRoot(), 1)), "r=1 opacity=0.5");
}

}  // namespace
