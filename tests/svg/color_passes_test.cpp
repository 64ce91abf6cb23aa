// Colour passes over icon documents: the four colorize modes, background, dark mode and the
// line stroke, on small hand-made documents.
#include "svg/ColorPasses.h"
#include "utilities/Globals.h"

#include "SvgTestXml.h"

#include <cmath>
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

namespace {

// Searches depth-first in document order: each child is checked before its own subtree and before
// its later siblings, so the first match in source order wins. The node passed in is not compared
// itself. Returns nullptr when no element carries the id, which Get reports as removal.
const wxXmlNode* FindById(const wxXmlNode* node, const wxString& id) {
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
        if (c->GetType() != wxXML_ELEMENT_NODE) continue;
        if (c->GetAttribute("id", "") == id) return c;
        if (const wxXmlNode* found = FindById(c, id)) return found;
    }
    return nullptr;
}

// Saves and restores the global gCreateTransparentAreasWhenColorizing, so a test that sets it, as
// MonochromeModes does, leaves later tests with the value they started with.
class ColorPasses : public ::testing::Test {
protected:
    void SetUp() override { saved_ = gCreateTransparentAreasWhenColorizing; }
    void TearDown() override { gCreateTransparentAreasWhenColorizing = saved_; }

    // Wraps the body in an svg root in the SVG namespace. The passes change doc_ in place, so a
    // test that checks several passes on the same input loads it again first.
    void Load(const std::string& body) {
        ASSERT_TRUE(svgtest::Parse(doc_, "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>"));
    }
    /// The attribute of the element with that id; "<gone>" when the element was removed,
    /// "<none>" when it lacks the attribute.
    std::string Get(const char* id, const char* attr) {
        const wxXmlNode* n = FindById(doc_.GetRoot(), id);
        if (!n) return "<gone>";
        wxString v;
        return n->GetAttribute(attr, &v) ? v.utf8_string() : "<none>";
    }

    wxXmlDocument doc_;
    bool saved_ = true;
};

}  // namespace

TEST_F(ColorPasses, ColourFunctions) {
    // Each channel gets two upper-case hex digits: 1 is 01 and 171 is AB.
    EXPECT_EQ(ColorToSvgText(wxColour(1, 171, 255)), "#01ABFF");
    // Readable forms and what reads as black.
    EXPECT_EQ(ReadPaintColour("#abc"), wxColour(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(ReadPaintColour("#aabbcc80").Alpha(), 0x80);
    EXPECT_EQ(ReadPaintColour("rgb(1, 2, 3)"), wxColour(1, 2, 3));
    EXPECT_EQ(ReadPaintColour("red"), wxColour(255, 0, 0));
    // Each of these reads as black: no paint, a gradient reference, empty text, an unknown word
    // and a five-digit hex.
    for (const char* text : {"none", "url(#g)", "", "bogus", "#12345"}) EXPECT_EQ(ReadPaintColour(text), wxColour(0, 0, 0)) << text;

    // The dark red cases below put the cut-off for chromatic colours on lightness, between 0.049
    // and 0.1.
    EXPECT_TRUE(IsChromaticColor("#FF0000"));
    EXPECT_FALSE(IsChromaticColor("#808080"));
    EXPECT_FALSE(IsChromaticColor("#0A0A0A"));
    EXPECT_FALSE(IsChromaticColor("#190000"));  // lightness 0.049: counts as grey
    EXPECT_TRUE(IsChromaticColor("#330000"));   // lightness 0.1, saturation 1
    EXPECT_FALSE(IsChromaticColor("url(#g)"));

    EXPECT_DOUBLE_EQ(ColorDistance(wxColour(0, 0, 0), wxColour(0, 0, 0)), 0.0);
    // rmean 63: (575 * 16129) / 256 + 4 * 16129 + (704 * 16129) / 256 = 36227 + 64516 + 44354
    EXPECT_DOUBLE_EQ(ColorDistance(wxColour(0x7F, 0x7F, 0x7F), wxColour(0, 0, 0)), std::sqrt(36227.0 + 64516 + 44354));
    // rmean is (10+0)/2=5, so the red weight is 512+5=517. 517*100/256 truncates to 201, and the
    // green and blue differences are 0.
    EXPECT_DOUBLE_EQ(ColorDistance(wxColour(10, 0, 0), wxColour(0, 0, 0)), std::sqrt(double((517 * 100) / 256)));

    // Hue mode values: red on mid grey is a saturated red of the grey's lightness; a grey colour
    // gives the grey of the mean lightness.
    const wxString red = ColorizeColorValue("#808080", wxColour(255, 0, 0));
    const wxColour r = ReadPaintColour(red);
    EXPECT_EQ(r.Red(), 255);
    EXPECT_EQ(r.Green(), r.Blue());
    EXPECT_LE(r.Green(), 1);
    const wxColour grey = ReadPaintColour(ColorizeColorValue("#808080", wxColour(64, 64, 64)));
    EXPECT_EQ(grey.Red(), grey.Green());
    EXPECT_EQ(grey.Green(), grey.Blue());
    // The mean of 128 and 64 is 96, allowed one step either way.
    EXPECT_NEAR(grey.Red(), (128 + 64) / 2, 1);
    // Black as colour (lightness 0) also takes the grey branch.
    EXPECT_EQ(ColorizeColorValue("#FFFFFF", wxColour(0, 0, 0)), "#7F7F7F");
    // Blue keeps the lightness of a light green.
    const wxColour blue = ReadPaintColour(ColorizeColorValue("#80FF80", wxColour(0, 0, 255)));
    EXPECT_EQ(blue.Blue(), 255);
    EXPECT_EQ(blue.Red(), blue.Green());
    EXPECT_NEAR(blue.Red(), 128, 1);
}

TEST_F(ColorPasses, ColorTransformations) {
    // Each colour maps to the target of its nearest source. 0x20 and 0x7F lie nearer black and
    // become white, while 0xF0 and 0x80 lie nearer white and become black, so the split falls
    // between 0x7F and 0x80.
    const ColorList from{wxColour(0, 0, 0), wxColour(255, 255, 255)};
    const ColorList to{wxColour(255, 255, 255), wxColour(0, 0, 0)};
    EXPECT_EQ(ApplyColorTransformations(wxColour(0x20, 0x20, 0x20), from, to), wxColour(255, 255, 255));
    EXPECT_EQ(ApplyColorTransformations(wxColour(0xF0, 0xF0, 0xF0), from, to), wxColour(0, 0, 0));
    EXPECT_EQ(ApplyColorTransformations(wxColour(0x7F, 0x7F, 0x7F), from, to), wxColour(255, 255, 255));
    EXPECT_EQ(ApplyColorTransformations(wxColour(0x80, 0x80, 0x80), from, to), wxColour(0, 0, 0));
    EXPECT_EQ(ApplyColorTransformations(wxColour(1, 2, 3), {}, {}), wxColour(1, 2, 3));
    // Equal sources: the first wins. The target's alpha comes along.
    const ColorList same{wxColour(9, 9, 9), wxColour(9, 9, 9)};
    const ColorList targets{wxColour(1, 1, 1, 100), wxColour(2, 2, 2)};
    EXPECT_EQ(ApplyColorTransformations(wxColour(0, 0, 0), same, targets), wxColour(1, 1, 1, 100));

    // A short target list asserts and never reads past its end.
    int asserts = 0;
    // A static pointer is used because the handler is a lambda without captures, which converts to
    // the plain function pointer wxSetAssertHandler takes. It reaches the local count only through
    // this pointer.
    static int* counter;
    counter = &asserts;
    wxAssertHandler_t old = wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString& cond, const wxString&) {
        EXPECT_EQ(cond, "aToColors.Count() >= aFromColors.Count()");
        ++*counter;
    });
    // With two sources and one target, the colour nearest white is expected to assert once and
    // come out as the lone target 7,7,7. With no targets at all it asserts again and comes back
    // unchanged.
    EXPECT_EQ(ApplyColorTransformations(wxColour(250, 250, 250), from, ColorList{wxColour(7, 7, 7)}), wxColour(7, 7, 7));
    EXPECT_EQ(ApplyColorTransformations(wxColour(250, 250, 250), from, ColorList{}), wxColour(250, 250, 250));
    // The old handler is restored before the count is checked, so later asserts go to it again.
    wxSetAssertHandler(old);
    EXPECT_EQ(asserts, 2);
}

// Flat mode replaces only chromatic paint with the colour: the red fill and the named red become
// blue, while grey, near black, none and gradient references stay. The group nocolorize_1 keeps
// its own fill and its child's, while a group whose id is just nocolo does not shield its child.
TEST_F(ColorPasses, FlatMode) {
    Load("<rect id='a' fill='#FF0000' stroke='#808080'/><rect id='dark' fill='#0A0A0A'/>"
         "<g id='nocolorize_1' fill='#00FF00'><rect id='kept' fill='#FF0000'/></g>"
         "<g id='nocolo'><rect id='changed' fill='#FF0000' stroke='url(#grad)'/></g>"
         "<rect id='named' fill='red' stroke='none'/>");
    ColorizeDocument(doc_, wxColour(0, 0, 255), COLORIZE_FLAT);
    EXPECT_EQ(Get("a", "fill"), "#0000FF");
    EXPECT_EQ(Get("a", "stroke"), "#808080");
    EXPECT_EQ(Get("dark", "fill"), "#0A0A0A");
    EXPECT_EQ(Get("nocolorize_1", "fill"), "#00FF00");
    EXPECT_EQ(Get("kept", "fill"), "#FF0000");
    EXPECT_EQ(Get("changed", "fill"), "#0000FF");
    EXPECT_EQ(Get("changed", "stroke"), "url(#grad)");
    EXPECT_EQ(Get("named", "fill"), "#0000FF");
    EXPECT_EQ(Get("named", "stroke"), "none");
    // A changed attribute moves to the end of its element.
    EXPECT_EQ(svgtest::Attributes(FindById(doc_.GetRoot(), "a")), "id=a stroke=#808080 fill=#0000FF");
}

// Hue mode changes a stop's stop-color like a fill of the same colour, so s1 ends equal to r's
// fill. s2 gives its colour only in style; it gains a stop-color attribute while its style stays
// as written. s3, with neither, stays without one.
TEST_F(ColorPasses, HueMode) {
    Load("<defs><linearGradient id='g'><stop id='s1' offset='0' stop-color='#808080'/>"
         "<stop id='s2' offset='1' style='stop-color:#FFFFFF;stop-opacity:1'/><stop id='s3' offset='1'/></linearGradient></defs>"
         "<rect id='r' fill='#808080' stroke='none'/><rect id='u' fill='url(#g)'/>"
         "<g id='grp'><path id='p' stroke='#000000'/></g>");
    ColorizeDocument(doc_, wxColour(255, 0, 0), COLORIZE_HUE);
    const wxColour r = ReadPaintColour(Get("r", "fill"));
    EXPECT_EQ(r.Red(), 255);
    EXPECT_LE(r.Green(), 1);
    EXPECT_EQ(Get("r", "stroke"), "none");
    EXPECT_EQ(Get("u", "fill"), "url(#g)");
    EXPECT_EQ(Get("s1", "stop-color"), Get("r", "fill"));
    EXPECT_EQ(Get("s2", "stop-color"), "#FFFFFF");  // white keeps lightness 1
    EXPECT_EQ(Get("s2", "style"), "stop-color:#FFFFFF;stop-opacity:1");
    EXPECT_EQ(Get("s3", "stop-color"), "<none>");
    EXPECT_EQ(Get("p", "stroke"), "#000000");  // black keeps lightness 0
}

TEST_F(ColorPasses, MonochromeModes) {
    const std::string body =
        "<rect id='white' fill='#FFFFFF'/><rect id='outlined' fill='#F5F5F5' stroke='#000000'/>"
        "<rect id='wstroke' fill='#123456' stroke='#FFFFFF'/><path id='line' stroke='#00FF00'/>"
        "<g id='nomono_1'><rect id='inner' fill='#FF0000'/></g><g id='grp'><rect id='deep' fill='#FF0000'/></g>"
        "<rect id='background' fill='#00FF00'/><rect id='bare'/>";
    struct Case {
        int mode;
        bool option;
        const char* white;
        const char* outlinedFill;
        const char* wstroke;
        const char* nomono;
        const char* background;
    };
    // With the option on, plain monochrome removes the white shape and the nomono_1 group, and
    // sets the near-white fill under a black stroke and the white stroke to none. The _BG mode
    // with the option on only removes that group. The element with id background takes the colour
    // only in plain monochrome.
    const Case cases[] = {
        {COLORIZE_MONOCHROME, true, "<gone>", "none", "none", "<gone>", "#102030"},
        {COLORIZE_MONOCHROME, false, "#FFFFFF", "#F5F5F5", "#FFFFFF", "<none>", "#102030"},
        {COLORIZE_MONOCHROME_BG, true, "#FFFFFF", "#F5F5F5", "#FFFFFF", "<gone>", "#00FF00"},
        {COLORIZE_MONOCHROME_BG, false, "#FFFFFF", "#F5F5F5", "#FFFFFF", "<none>", "#00FF00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " option " << c.option);
        // The global is set before the pass reads it, and the body is loaded again for each case
        // because the previous pass changed doc_.
        gCreateTransparentAreasWhenColorizing = c.option;
        Load(body);
        ColorizeDocument(doc_, wxColour(0x10, 0x20, 0x30), c.mode);
        EXPECT_EQ(Get("white", "fill"), c.white);
        EXPECT_EQ(Get("outlined", "fill"), c.outlinedFill);
        EXPECT_EQ(Get("outlined", "stroke"), "#102030");
        EXPECT_EQ(Get("wstroke", "fill"), "#102030");
        EXPECT_EQ(Get("wstroke", "stroke"), c.wstroke);
        EXPECT_EQ(Get("line", "stroke"), "#102030");
        EXPECT_EQ(Get("nomono_1", "id") == "<gone>" ? "<gone>" : Get("nomono_1", "fill"), c.nomono);
        EXPECT_EQ(Get("inner", "fill"), std::string(c.nomono) == "<gone>" ? "<gone>" : "#FF0000");
        EXPECT_EQ(Get("deep", "fill"), "#102030");
        EXPECT_EQ(Get("background", "fill"), c.background);
        EXPECT_EQ(Get("bare", "fill"), "<none>");
    }
    // Other modes change nothing.
    Load(body);
    const std::string before = svgtest::Text(doc_);
    ColorizeDocument(doc_, wxColour(1, 2, 3), 7);
    ColorizeDocument(doc_, wxColour(1, 2, 3), -1);
    EXPECT_EQ(svgtest::Text(doc_), before);
}

// Here b and b_1 are treated as background elements and bg is not. With both flags on, their fill
// takes the colour and their children are left alone. With the second flag off nothing changes.
// With the first off they are removed with their subtrees.
TEST_F(ColorPasses, BackgroundElements) {
    Load("<rect id='b' fill='#FFFFFF'/><g id='grp'><rect id='b_1' fill='#EEEEEE'><rect id='b_in' fill='#111111'/></rect></g>"
         "<rect id='bg' fill='#DDDDDD'/>");
    SetDocumentBackground(doc_, true, true, wxColour(0, 128, 0));
    EXPECT_EQ(Get("b", "fill"), "#008000");
    EXPECT_EQ(Get("b_1", "fill"), "#008000");
    EXPECT_EQ(Get("b_in", "fill"), "#111111");  // the subtree is not visited
    EXPECT_EQ(Get("bg", "fill"), "#DDDDDD");
    SetDocumentBackground(doc_, true, false, wxColour(255, 0, 0));
    EXPECT_EQ(Get("b", "fill"), "#008000");
    SetDocumentBackground(doc_, false, true, wxColour(255, 0, 0));
    EXPECT_EQ(Get("b", "id"), "<gone>");
    EXPECT_EQ(Get("b_1", "id"), "<gone>");
    EXPECT_EQ(Get("b_in", "id"), "<gone>");
    EXPECT_EQ(Get("bg", "fill"), "#DDDDDD");
}

// PrepareDarkModeDocument removes the nomono_ element and the shapes painted only in white or
// near-white. It sets a white fill to none where the stroke is dark, and a near-white stroke to
// none where the fill is grey. ApplyDarkModeColors then maps each remaining paint colour to the
// target of its nearest source.
TEST_F(ColorPasses, DarkMode) {
    Load("<rect id='nomono_x' fill='#000000'/><rect id='w' fill='#FFFFFF'/><rect id='ws' stroke='#F0F0F0'/>"
         "<rect id='both' fill='#FFFFFF' stroke='#FAFAFA'/><rect id='fw' fill='#FFFFFF' stroke='#202020'/>"
         "<g id='grp'><rect id='sw' fill='#7F7F7F' stroke='#F8F8F8'/></g>"
         "<rect id='grey' fill='#808080' stroke='none'/><rect id='grad' fill='url(#g)'/>");
    PrepareDarkModeDocument(doc_);
    EXPECT_EQ(Get("nomono_x", "id"), "<gone>");
    EXPECT_EQ(Get("w", "id"), "<gone>");
    EXPECT_EQ(Get("ws", "id"), "<gone>");
    EXPECT_EQ(Get("both", "id"), "<gone>");
    EXPECT_EQ(Get("fw", "fill"), "none");
    EXPECT_EQ(Get("fw", "stroke"), "#202020");
    EXPECT_EQ(Get("sw", "stroke"), "none");
    EXPECT_EQ(Get("sw", "fill"), "#7F7F7F");

    const ColorList from{wxColour(0, 0, 0), wxColour(255, 255, 255)};
    const ColorList to{wxColour(255, 255, 255), wxColour(0, 0, 0, 128)};
    ApplyDarkModeColors(doc_, from, to);
    EXPECT_EQ(Get("fw", "stroke"), "#FFFFFF");
    EXPECT_EQ(Get("fw", "fill"), "none");
    EXPECT_EQ(Get("sw", "fill"), "#FFFFFF");
    EXPECT_EQ(Get("grey", "fill"), "#00000080");  // nearer white; the target is half transparent
    EXPECT_EQ(Get("grey", "stroke"), "none");
    EXPECT_EQ(Get("grad", "fill"), "#FFFFFF");     // a gradient reference maps as black

    // With empty lists the colour pass leaves a fresh document unchanged.
    Load("<rect id='x' fill='#202020'/>");
    const std::string before = svgtest::Text(doc_);
    ApplyDarkModeColors(doc_, {}, {});
    EXPECT_EQ(svgtest::Text(doc_), before);
}

// A width of 0 leaves the document untouched. Otherwise each element that already has a
// stroke-width gets the new value, written with six decimals, even one with no stroke, such as b.
// c, which has no stroke-width, is not given one, and a later call replaces the earlier value.
TEST_F(ColorPasses, LineStroke) {
    Load("<path id='a' stroke='#000' stroke-width='10'/><g id='g'><path id='b' stroke-width='2' fill='none'/></g>"
         "<path id='c' stroke='#000'/>");
    const std::string before = svgtest::Text(doc_);
    SetDocumentLineStroke(doc_, 0.0);
    EXPECT_EQ(svgtest::Text(doc_), before);
    SetDocumentLineStroke(doc_, 1.5);
    EXPECT_EQ(Get("a", "stroke-width"), "1.500000");
    EXPECT_EQ(Get("b", "stroke-width"), "1.500000");
    EXPECT_EQ(Get("c", "stroke-width"), "<none>");
    SetDocumentLineStroke(doc_, 15);
    EXPECT_EQ(Get("a", "stroke-width"), "15.000000");
}
