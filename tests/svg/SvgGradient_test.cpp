// Collecting gradients into records and writing them back.
#include "SvgTestXml.h"
#include "svg/SvgGradient.h"

#include <gtest/gtest.h>

namespace {

using svgtest::Attributes;
using svgtest::Child;

// The root declares the xlink namespace so that xlink:href attributes parse. The suffix and the
// view rectangle go straight to CollectSvgGradients.
SvgGradientList Collect(const std::string& body, const wxString& suffix = "", const ViewRect* view = nullptr) {
    wxXmlDocument doc;
    EXPECT_TRUE(svgtest::Parse(doc, "<svg xmlns:xlink='http://www.w3.org/1999/xlink'>" + body + "</svg>"));
    SvgGradientList list;
    CollectSvgGradients(doc, list, suffix, view);
    return list;
}

TEST(SvgGradient, WhereGradientsAreFound) {
    const std::string stop = "<stop offset='0' stop-color='#000000'/>";
    SvgGradientList list = Collect(
        "<linearGradient id='root'>" + stop + "</linearGradient>"
        "<g><g><LinearGradient id='deep'>" + stop + "</LinearGradient></g></g>"
        "<defs><radialGradient id='indefs'>" + stop + "</radialGradient></defs>"
        "<symbol><linearGradient id='insymbol'>" + stop + "</linearGradient></symbol>"
        "<linearGradient id='nostops'><stop offset='1'/><!-- c --></linearGradient>");
    // Five gradients are written and three come back. The root one and the one in defs are kept,
    // and so is the one inside nested groups even though its tag is spelled LinearGradient. The
    // gradient inside a symbol is not collected. Neither is one whose only stop has no stop-color.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id, "root");
    EXPECT_EQ(list[1]->id, "deep");
    EXPECT_EQ(list[2]->id, "indefs");
    // A radialGradient is recorded with kind 2.
    EXPECT_EQ(list[2]->kind, 2);
}

TEST(SvgGradient, RecordFields) {
    SvgGradientList list = Collect(
        "<linearGradient id='a' gradientUnits='userSpaceOnUse' gradientTransform='rotate(5)' x1='1.5px' y1='2'"
        " x2='junk'><stop offset='50%' stop-color='#FFFFFF'/><stop offset='.5' style='stop-color:red;stop-opacity:0.3'/>"
        "<stop style='stop-color:#123456'/><stop offset='0.5' style='stop-color:rgb(1, 2, 3)'/></linearGradient>",
        "_OV");
    ASSERT_EQ(list.size(), 1u);
    const SvgGradient& g = *list[0];
    // The suffix is appended to the id.
    EXPECT_EQ(g.id, "a_OV");
    EXPECT_EQ(g.units, "userSpaceOnUse");
    EXPECT_EQ(g.transform, "rotate(5)");
    EXPECT_DOUBLE_EQ(g.x1, 1.5);
    EXPECT_DOUBLE_EQ(g.y1, 2);
    // An unreadable x2 ('junk') and an absent y2 both read as 0.
    EXPECT_DOUBLE_EQ(g.x2, 0);
    EXPECT_DOUBLE_EQ(g.y2, 0);
    ASSERT_EQ(g.stops.size(), 4u);
    // '50%' and '.5' give the same offset, and a stop without any offset reads as 0.
    EXPECT_DOUBLE_EQ(g.stops[0]->offset, 0.5);
    EXPECT_DOUBLE_EQ(g.stops[1]->offset, 0.5);
    EXPECT_EQ(g.stops[1]->colour, "red");
    EXPECT_EQ(g.stops[1]->opacity, "0.3");
    EXPECT_DOUBLE_EQ(g.stops[2]->offset, 0);
    EXPECT_EQ(g.stops[2]->colour, "#123456");
    EXPECT_EQ(g.stops[3]->colour, "rgb(1, 2, 3)");

    // Offsets as the picture reads them: a length against 1, its unit converted, between 0 and 1.
    const SvgGradientList units = Collect(
        "<linearGradient id='u'><stop offset='0.002in' stop-color='red'/><stop offset='0.3pt' stop-color='red'/>"
        "<stop offset='5mm' stop-color='red'/><stop offset='-20%' stop-color='red'/></linearGradient>", "");
    ASSERT_EQ(units.size(), 1u);
    ASSERT_EQ(units[0]->stops.size(), 4u);
    // Units convert at 96 per inch. So 0.002in is 0.192 and 0.3pt is 0.3 * 96 / 72 = 0.4. 5mm,
    // about 18.9, is clamped to 1, and -20% is clamped to 0.
    EXPECT_NEAR(units[0]->stops[0]->offset, 0.192, 1e-9);
    EXPECT_NEAR(units[0]->stops[1]->offset, 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(units[0]->stops[2]->offset, 1);
    EXPECT_DOUBLE_EQ(units[0]->stops[3]->offset, 0);

    // Clone copies the stops as new objects rather than sharing the original pointers.
    auto copy = g.Clone();
    EXPECT_EQ(copy->id, g.id);
    ASSERT_EQ(copy->stops.size(), 4u);
    EXPECT_NE(copy->stops[0].get(), g.stops[0].get());
    EXPECT_EQ(copy->stops[3]->colour, g.stops[3]->colour);
}

TEST(SvgGradient, HrefBorrowsStops) {
    SvgGradientList list = Collect(
        "<defs><linearGradient id='base'><stop offset='0' stop-color='#FF0000'/></linearGradient>"
        "<linearGradient id='user' xlink:href='#base' x2='1'/></defs>");
    // 'user' has no stops of its own and takes those of 'base' through its href.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->id, "user");
    ASSERT_EQ(list[1]->stops.size(), 1u);
    EXPECT_EQ(list[1]->stops[0]->colour, "#FF0000");
}

TEST(SvgGradient, ViewRectangleMakesFractions) {
    const ViewRect view{0, 0, 200, 100};
    SvgGradientList list = Collect(
        "<radialGradient id='r' gradientUnits='userSpaceOnUse' cx='100' cy='50' r='20' fx='50' fy='25'>"
        "<stop stop-color='#000'/></radialGradient>"
        "<linearGradient id='b' x1='0' y1='0' x2='0' y2='1'><stop stop-color='#000'/></linearGradient>",
        "", &view);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[1]->y2, 1.0);  // bounding-box fractions stay as they are
    // User-space values are divided by the view size. cx = 100 / 200 and cy = 50 / 100 both give
    // 0.5, r = 20 / 200 gives 0.1, and fx = 50 / 200 and fy = 25 / 100 both give 0.25.
    EXPECT_DOUBLE_EQ(list[0]->cx, 0.5);
    EXPECT_DOUBLE_EQ(list[0]->cy, 0.5);
    EXPECT_DOUBLE_EQ(list[0]->r, 0.1);
    EXPECT_DOUBLE_EQ(list[0]->fx, 0.25);
    EXPECT_DOUBLE_EQ(list[0]->fy, 0.25);
}

TEST(SvgGradient, Writing) {
    SvgGradientList list = Collect(
        "<linearGradient id='u' gradientUnits='userSpaceOnUse' gradientTransform='translate(1 2)' x1='1.5' y1='0'"
        " x2='0.0005' y2='30'><stop offset='0.25' stop-color='#FFFFFF'/><stop offset='1' stop-color='#000000'"
        " stop-opacity='0.5'/></linearGradient>"
        "<linearGradient id='b' x2='1'><stop offset='0' stop-color='red'/></linearGradient>"
        "<radialGradient id='r' gradientUnits='userSpaceOnUse' cx='5' cy='6' r='7'><stop stop-color='blue'/>"
        "</radialGradient>",
        "_OV");
    ASSERT_EQ(list.size(), 3u);
    wxXmlNode defs(wxXML_ELEMENT_NODE, "defs");
    // Factor 10 scales the user-space coordinates and the translation inside gradientTransform. So
    // 1.5 becomes 15, 0.0005 becomes 0.005, 30 becomes 300 and translate(1 2) becomes translate(10
    // 20).
    CopySvgGradients(&defs, list, 10);
    const wxXmlNode* u = Child(&defs, 0);
    EXPECT_EQ(u->GetName(), "linearGradient");
    EXPECT_EQ(Attributes(u),
              "id=u_OV gradientUnits=userSpaceOnUse gradientTransform=translate(10 20) x1=15 y1=0 x2=0.005 y2=300");
    // stop-opacity is written only for the stop that had one.
    EXPECT_EQ(Attributes(Child(u, 0)), "offset=0.25 stop-color=#FFFFFF");
    EXPECT_EQ(Attributes(Child(u, 1)), "offset=1 stop-color=#000000 stop-opacity=0.5");
    // Bounding-box coordinates are fractions: never scaled, and absent ones keep their defaults.
    EXPECT_EQ(Attributes(Child(&defs, 1)), "id=b_OV x2=1");
    const wxXmlNode* r = Child(&defs, 2);
    EXPECT_EQ(r->GetName(), "radialGradient");
    // The radial centre and radius are scaled too: 5, 6, 7 become 50, 60, 70.
    EXPECT_EQ(Attributes(r), "id=r_OV gradientUnits=userSpaceOnUse cx=50 cy=60 r=70");
    EXPECT_EQ(Attributes(Child(r, 0)), "offset=0 stop-color=blue");

    wxXmlNode small(wxXML_ELEMENT_NODE, "defs");
    CopySvgGradients(&small, list, 0.1);
    // 0.0005 * 0.1 is written in exponent form.
    EXPECT_EQ(Child(&small, 0)->GetAttribute("x2"), "5e-05");
}

}  // namespace
