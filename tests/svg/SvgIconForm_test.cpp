// Rebuilding documents into the standard icon form.
#include "SvgTestXml.h"
#include "svg/SvgIconForm.h"

#include <gtest/gtest.h>

namespace {

using svgtest::Attributes;
using svgtest::Child;

// Builds a one-path document with an optional viewBox. It then either converts it to icon form or
// rescales it, and returns width, height, viewBox and enable-background joined by '|'.
std::string RootOf(const char* viewBox, double factor, bool iconForm) {
    wxXmlDocument doc;
    std::string text = "<svg";
    if (viewBox) text += std::string(" viewBox='") + viewBox + "'";
    text += "><path d='M1 1'/></svg>";
    EXPECT_TRUE(svgtest::Parse(doc, text));
    if (iconForm) { EXPECT_TRUE(ConvertToIconSvg(doc, factor)); }
    else RescaleSvgDocument(doc, factor);
    const wxXmlNode* root = doc.GetRoot();
    return root->GetAttribute("width").utf8_string() + "|" + root->GetAttribute("height").utf8_string() + "|" +
           root->GetAttribute("viewBox").utf8_string() + "|" + root->GetAttribute("enable-background").utf8_string();
}

TEST(SvgIconForm, Views) {
    struct Case {
        const char* viewBox;
        double factor;
        bool iconForm;
        const char* expected;
    } const cases[] = {
        {"0 0 32 32", 10, false, "320px|320px|0 0 320 320|new 0 0 320 320"},
        {nullptr, 10, false, "320px|320px|0 0 320 320|new 0 0 320 320"},
        {nullptr, 0.1, false, "320px|320px|0 0 320 320|new 0 0 320 320"},
        {nullptr, 10, true, "32px|32px|0 0 32 32|new 0 0 32 32"},
        {"", 0.1, true, "32px|32px|0 0 32 32|new 0 0 32 32"},
        {"0,0,32,32", 10, false, "320px|320px|0 0 320 320|new 0 0 320 320"},
        {" -1.5, 2  24\t16", 2, true, "48px|32px|-3 4 48 32|new -3 4 48 32"},
        {"0 0 320 320", 0.1, true, "32px|32px|0 0 32 32|new 0 0 32 32"},
    };
    // The failure message names the viewBox, the factor and the mode.
    for (const auto& c : cases)
        EXPECT_EQ(RootOf(c.viewBox, c.factor, c.iconForm), c.expected)
            << (c.viewBox ? c.viewBox : "(none)") << " x" << c.factor << (c.iconForm ? " icon" : " rescale");
}

// Rescaling drops defs, title and the comment, and replaces the root's attributes with a fixed
// set.
TEST(SvgIconForm, RescaleKeepsOnlyShapes) {
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc,
        "<?xml version='1.0'?><!-- comment --><svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='red'>"
        "<defs><linearGradient id='g'><stop stop-color='red'/></linearGradient></defs>"
        "<title>t</title><path d='M1 2h3' fill='url(#g)'/><g><circle r='1'/></g></svg>"));
    RescaleSvgDocument(doc, 10);
    const wxXmlNode* root = doc.GetRoot();
    EXPECT_EQ(Attributes(root),
              "version=1.1 id=Layer_1 xmlns=http://www.w3.org/2000/svg xmlns:xlink=http://www.w3.org/1999/xlink "
              "x=0px y=0px width=240px height=240px viewBox=0 0 240 240 enable-background=new 0 0 240 240 "
              "xml:space=preserve");
    // Path data is rewritten with commas and scaled, and a shape's own fill stays.
    EXPECT_EQ(Attributes(Child(root, 0)), "d=M10,20h30 fill=url(#g)");
    EXPECT_EQ(Attributes(Child(Child(root, 1), 0)), "r=10");
    // Only the path and the group remain; the defs and title are gone.
    EXPECT_EQ(Child(root, 2), nullptr);
    const std::string text = svgtest::Text(doc);
    // The written text carries the SVG 1.1 doctype.
    EXPECT_NE(text.find("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("comment"), std::string::npos);
}

// Icon form puts a defs element first and then a group with id 'icon' that holds the shapes.
TEST(SvgIconForm, IconFormHoldsGradientsAndGroup) {
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc,
        "<svg viewBox='0 0 320 320'><defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0' x2='320'>"
        "<stop offset='0' stop-color='#FF0000'/><stop offset='1' stop-color='#0000FF'/></linearGradient></defs>"
        "<rect width='320' height='160' fill='url(#g)'/></svg>"));
    EXPECT_TRUE(ConvertToIconSvg(doc, 0.1));
    const wxXmlNode* root = doc.GetRoot();
    const wxXmlNode* defs = Child(root, 0);
    ASSERT_EQ(defs->GetName(), "defs");
    // User-space gradient coordinates are scaled with the document: x2 320 * 0.1 gives 32.
    EXPECT_EQ(Attributes(Child(defs, 0)), "id=g gradientUnits=userSpaceOnUse x1=0 x2=32");
    const wxXmlNode* icon = Child(root, 1);
    EXPECT_EQ(Attributes(icon), "id=icon");
    // The rect's width and height are scaled from 320 and 160 to 32 and 16.
    EXPECT_EQ(Attributes(Child(icon, 0)), "width=32 height=16 fill=url(#g)");

    // An empty document still gets the group, left empty, and no defs.
    wxXmlDocument empty;
    ASSERT_TRUE(svgtest::Parse(empty, "<svg/>"));
    ConvertToIconSvg(empty, 10);
    EXPECT_EQ(Child(empty.GetRoot(), 0)->GetName(), "g");
    EXPECT_EQ(Child(Child(empty.GetRoot(), 0), 0), nullptr);
    EXPECT_EQ(Child(empty.GetRoot(), 1), nullptr);
}

}  // namespace

namespace {

// The root's paint is handed to its child when rescaling. The child keeps its own stroke-width 3,
// which is scaled to 30, rather than the root's 2.
TEST(SvgIconForm, RootPaintSurvivesTheRebuild) {
    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc, "<svg viewBox='0 0 24 24' fill='none' stroke='#FF0000' stroke-width='2'>"
                                    "<path d='M1 1' stroke-width='3'/></svg>"));
    RescaleSvgDocument(doc, 10);
    EXPECT_EQ(svgtest::Attributes(svgtest::Child(doc.GetRoot(), 0)),
              "d=M10,10 fill=none stroke=#FF0000 stroke-width=30");
}

}  // namespace
