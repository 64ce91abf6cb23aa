// Hostile icon documents made for the purpose: each must end quickly with a bounded result or a
// clear failure (the test time-out catches a hang). The inputs are generated here, never stored.
#include "svg/IconComposition.h"
#include "svg/IconDocument.h"
#include "svg/IconRender.h"
#include "svg/OverlayClip.h"
#include "svg/SvgIconForm.h"
#include "svg/SvgImageHelpers.h"
#include "svg/SvgShapeGraph.h"
#include "geometry/PolygonGraph.h"
#include "svg/XamlComposition.h"
#include "utilities/XmlText.h"
#include "utilities/XmlTree.h"

#include "IconFileFixture.h"
#include "LogCapture.h"
#include "SvgTestUtil.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <functional>
#include <string>

namespace {

using testsupport::LogCapture;

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

wxImage Render(const wxString& path, int size, bool trim = false) {
    return RenderSvgIconImage(path, size, size, 1.0, trim, false, *wxBLACK, nullptr);
}

bool IsRed(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0 &&
           image.GetAlpha(x, y) == 255;
}

class HostileIcon : public IconFileFixture {};

}  // namespace

// A document declaring a huge size is drawn at a bounded intermediate size for a small request:
// the thumbnail shows the drawing, as it does for the same drawing at an ordinary size.
TEST_F(HostileIcon, HugeDeclaredSizeRendersSmallRequests) {
    const std::string body = "<rect x='80' y='120' width='160' height='80' fill='#FF0000'/>";
    struct Case {
        const char* declared;
        bool trim;
    } cases[] = {{"16384", false}, {"16384", true}, {"1000000", false}, {"320", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.declared) + (c.trim ? " trimmed" : ""));
        const wxString path = Plain(std::string("huge") + c.declared + ".svg",
                                    std::string("<svg xmlns='http://www.w3.org/2000/svg' width='") + c.declared +
                                        "' height='" + c.declared + "' viewBox='0 0 320 320'>" + body + "</svg>");
        const wxImage image = Render(path, 32, c.trim);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetSize(), wxSize(32, 32));
        EXPECT_TRUE(IsRed(image, 16, 16));
        if (c.trim) {
            EXPECT_TRUE(IsRed(image, 1, 8));  // the bar spans the trimmed square's width
        } else {
            EXPECT_EQ(image.GetAlpha(2, 16), 0);   // left of the bar
            EXPECT_EQ(image.GetAlpha(16, 10), 0);  // above the bar
        }
    }
}

// The renderer hands the loaded tree (the toolkit's or the compact one) to the vector parser: the
// image equals the one parsed from the document's text, and nesting depth costs linear time
// instead of indented text of quadratic size.
TEST_F(HostileIcon, TreeParseMatchesTextParseAndDeepNestingIsBounded) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 320 320'>"
        "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='#f00'/>"
        "<stop offset='1' stop-color='#00f'/></linearGradient></defs>"
        "<g transform='translate(10,20)' fill='#0f0'><g/><rect x='5' y='5' width='50' height='40' rx='4'/>"
        "<g transform='scale(2)' stroke='#000' stroke-width='3'><circle cx='40' cy='40' r='20'/></g>"
        "<path d='M10 10 C 20 0 30 0 40 10 Q 50 20 60 10 A 10 10 0 0 1 80 10 Z' fill='url(#g)'/></g>"
        "<clipPath id='c'><polygon points='0,0 50,0 25,40'/></clipPath>"
        "<polyline points='1 2 3 4 5 6' fill='none' stroke='#123456'/></svg>";
    wxXmlDocument document;
    wxMemoryInputStream input(svg.data(), svg.size());
    ASSERT_TRUE(document.Load(input));
    const SvgImagePtr fromTree(ParseSvgDocument(document));
    XmlTree compact;
    ASSERT_TRUE(compact.Parse(svg.data(), svg.size()));
    const SvgImagePtr fromCompact(ParseSvgTree(compact));
    const SvgImagePtr fromText = ParseSvgText(svg);
    ASSERT_TRUE(fromTree && fromCompact && fromText);
    for (const SvgImage* parsed : {fromTree.get(), fromCompact.get()}) {
        EXPECT_EQ(parsed->width, fromText->width);
        EXPECT_EQ(parsed->height, fromText->height);
        ASSERT_EQ(CountShapes(parsed), CountShapes(fromText.get()));
        ASSERT_EQ(CountShapes(parsed), 5);
        for (const SvgShape *a = parsed->shapes, *b = fromText->shapes; a && b; a = a->next, b = b->next) {
            EXPECT_EQ(a->fill.kind, b->fill.kind);
            EXPECT_EQ(a->stroke.kind, b->stroke.kind);
            if (a->fill.kind == SvgPaintColour) { EXPECT_EQ(a->fill.colour, b->fill.colour); }
            if (a->stroke.kind == SvgPaintColour) { EXPECT_EQ(a->stroke.colour, b->stroke.colour); }
            EXPECT_EQ(a->strokeWidth, b->strokeWidth);
            const SvgSubpath *p = a->paths, *q = b->paths;
            for (; p && q; p = p->next, q = q->next) {
                ASSERT_EQ(p->pointCount, q->pointCount);
                for (int i = 0; i < p->pointCount * 2; ++i) EXPECT_EQ(p->points[i], q->points[i]);
            }
            EXPECT_EQ(p, q);  // same number of subpaths
        }
    }

    // Nested groups up to the icon depth limit still draw the square; thousands of them are
    // refused at load instead of walking (or overflowing) the stack.
    const auto nested = [&](const char* name, int depth) {
        return Plain(name, "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>" + Repeat("<g>", depth) +
                               "<path d='M0 0 H32 V32 H0 Z' fill='#FF0000'/>" + Repeat("</g>", depth) + "</svg>");
    };
    const wxImage image = Render(nested("nested.svg", kMaxIconElementDepth - 2), 32);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(IsRed(image, 16, 16));
    wxLogNull quiet;
    EXPECT_FALSE(Render(nested("deep.svg", 4000), 32).IsOk());
}

// Over-long attribute values: a fill of 40 hex digits (once written past the colour reader's
// digit buffer), numbers of 70 leading zeros and ids longer than any buffer. The icon loads and
// draws; the long numbers keep their values, so the red square lands where its short form does.
TEST_F(HostileIcon, OverLongValuesAreReadWholeOrRefused) {
    const std::string z(70, '0');
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 " + z + "320 " + z + "320'>"
        "<path fill='#ffffffffffffffffffffffffffffffffffffffff' stroke='#" + Repeat("f", 100) + "' d='M0 0h320v320z'/>"
        "<rect id='" + Repeat("i", 300) + "' x='" + z + "80' y='" + z + "8e1' width='" + z + "160' height='160' "
        "fill='rgb(" + z + "255, 0, 0)' style='stroke:#" + Repeat("0", 40) + ";opacity:" + z + "1'/></svg>";
    for (const wxString& path : {Plain("long.svg", svg), Vmvi("long.vmvi", svg)}) {
        SCOPED_TRACE(path.utf8_string());
        wxXmlDocument document;
        EXPECT_TRUE(LoadIconDocument(path, document));
        const wxImage image = Render(path, 32);
        ASSERT_TRUE(image.IsOk());
        EXPECT_TRUE(IsRed(image, 16, 16));
        EXPECT_FALSE(IsRed(image, 4, 4));
        EXPECT_FALSE(IsRed(image, 28, 28));
    }
}

// The nested groups of the reproducer set (deep enough to overflow the stack of every recursive
// pass once), and a million groups never closed (which once cost a minute and 0.8 GB before the
// depth was looked at), end with the depth warning in every entry point that takes an icon file.
TEST_F(HostileIcon, DeepNestingEndsWithAClearErrorEverywhere) {
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320' viewBox='0 0 320 320'>";
    const struct {
        const char* what;
        std::string svg;
    } documents[] = {
        {"20000 closed groups",
         head + Repeat("<g>", 20000) + "<path d='M10 10 L300 10 L150 300 Z'/>" + Repeat("</g>", 20000) + "</svg>"},
        {"a million unclosed groups", head + Repeat("<g>", 1000000)},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.what);
        const wxString plain = Plain("nested.svg", document.svg), packed = Vmvi("nested.vmvi", document.svg);
        const IconCompositionSettings settings;
        const struct {
            const char* what;
            std::function<bool()> succeeds;
        } passes[] = {
            {"render", [&] { return Render(packed, 32).IsOk(); }},
            {"load", [&] { wxXmlDocument d; return LoadIconDocument(plain, d); }},
            {"icon form", [&] { return ConvertIconFileToSvg(packed, wxString::FromUTF8((dir_ / "out.svg").string())); }},
            {"composed SVG", [&] { return !ComposeIconSvg(packed, wxString(), settings, false).empty(); }},
            {"XAML canvas", [&] { return !ComposeIconXamlCanvas(plain, wxString(), settings, false).empty(); }},
            {"XAML drawing", [&] { return !ComposeIconXamlDrawing(packed, wxString(), settings, false).empty(); }},
        };
        for (const auto& pass : passes) {
            LogCapture log;
            EXPECT_FALSE(pass.succeeds()) << pass.what;
            if (std::string(pass.what) != "render") {
                EXPECT_NE(log.text.find("nested too deeply"), std::string::npos) << pass.what << ": " << log.text;
            }
        }
    }
}

// Dashes far below a pixel (the reproducer's 0.00001 along a path of 1,024 units) are drawn as
// the stroke they can't be told apart from, at once: solid where round caps close the gaps, at
// the share of the line the dashes cover with butt caps. Once the walk over them took half a
// minute and half a gigabyte and stopped after 1% of the line (round caps), or drew nothing.
TEST_F(HostileIcon, DashesFarBelowAPixelDrawTheirAverage) {
    const struct {
        const char* cap;
        const char* dashes;
        double share;
    } cases[] = {{"round", "0.00001", 1.0}, {"butt", "0.00001", 0.5}, {"butt", "0.00001 0.00003", 0.25},
                 {"square", "0 0.00001", 1.0}, {"butt", "0 0.00001", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cap) + " " + c.dashes);
        const wxImage image = Render(Plain("dashes.svg", std::string("<svg xmlns='http://www.w3.org/2000/svg' "
                                                                     "width='320' height='320' viewBox='0 0 320 320'>"
                                                                     "<path fill='none' stroke='#000' stroke-width='"
                                                                     "10' stroke-linecap='") +
                                                             c.cap + "' stroke-dasharray='" + c.dashes +
                                                             "' d='M10 10 L310 310 L10 310 Z'/></svg>"),
                                     64);
        ASSERT_TRUE(image.IsOk());
        // Across the bottom side (y 310, 2 px wide at this size), in columns along it.
        for (int x = 8; x < 56; x += 8) {
            int sum = 0;
            for (int y = 58; y < 64; ++y) sum += image.GetAlpha(x, y);
            EXPECT_NEAR(sum, 2 * 255 * c.share, 20) << "column " << x;
        }
    }
}

// A small file that inflates to a document beyond the icon size cap, and a plain file of that size,
// are refused with a warning instead of being parsed and drawn.
TEST_F(HostileIcon, OversizedDocumentsAreRefused) {
    const std::string padding(kMaxIconDocument + 1000, ' ');
    const std::string triangle = "<path d='M0 0 L320 0 L160 320 Z' fill='#FF0000'/>";
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320'>";
    const wxString files[] = {Vmvi("padded.vmvi", svg + padding + triangle + "</svg>"),
                              Plain("padded.svg", svg + padding + triangle + "</svg>")};
    for (const wxString& path : files) {
        SCOPED_TRACE(path.utf8_string());
        LogCapture log;
        wxXmlDocument document;
        EXPECT_FALSE(LoadIconDocument(path, document));
        EXPECT_FALSE(Render(path, 32).IsOk());
        EXPECT_EQ(GetSvgIconWidth(path), 0);
        EXPECT_NE(log.text.find("is too large to draw"), std::string::npos) << log.text;
    }
    // The same drawing of ordinary size is drawn.
    EXPECT_TRUE(IsRed(Render(Vmvi("plain.vmvi", svg + triangle + "</svg>"), 32), 16, 4));

    // A vector icon file is refused from the length its block states, before anything is
    // inflated: this one states 64 MiB and carries no real stream at all.
    std::string block = "VMVI";
    const auto le32 = [&block](uint32_t v) {
        for (int i = 0; i < 4; ++i) block += char((v >> (8 * i)) & 0xFF);
    };
    le32(4 + 16);
    le32(uint32_t(64) << 20);
    block += std::string(16, 'x');
    const wxString stated = Plain("stated.vmvi", block);
    LogCapture log;
    wxXmlDocument document;
    EXPECT_FALSE(LoadIconDocument(stated, document));
    EXPECT_FALSE(Render(stated, 32).IsOk());
    EXPECT_EQ(GetSvgIconWidth(stated), 0);
    EXPECT_NE(log.text.find("is too large to draw"), std::string::npos) << log.text;
}

// Paths too large for the geometric cut (a million commands, a hundred thousand arcs) are left
// uncut, unchanged, for the caller to clip with the mask; an ordinary icon is still cut.
TEST_F(HostileIcon, OversizedCutsFallBackToTheUncutIcon) {
    const auto load = [](const std::string& text, wxXmlDocument& document) {
        wxMemoryInputStream input(text.data(), text.size());
        return document.Load(input);
    };
    const std::string mask = "<svg xmlns='http://www.w3.org/2000/svg'><rect x='0' y='0' width='160' height='160'/></svg>";
    struct Case {
        const char* what;
        std::string d;
        bool cut;      // the icon is cut (else left to the caller's clip path)
        bool changed;  // the shape was replaced by its cut outline
    } cases[] = {
        {"ordinary", "M0 0 L320 0 L320 320 Z", true, true},
        {"a million commands", "M0 0" + Repeat(" l1 0", 1000000) + "Z", false, false},
        {"a hundred thousand arcs", "M0 0" + Repeat(" a5 5 0 0 1 3 0", 100000) + "Z", false, false},
        // Small, but its geometry is beyond what the graphs hold: the shape stays as it is.
        {"an arc to 1e24", "M0 0 a5 5 0 0 1 3 0 a5 5 0 0 1 7777777777777777777777773 0 a5 5 0 0 1 3 0Z", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxXmlDocument icon, maskDocument;
        ASSERT_TRUE(load("<svg xmlns='http://www.w3.org/2000/svg'><path fill='#000'/></svg>", icon));
        icon.GetRoot()->GetChildren()->AddAttribute("d", c.d);  // made directly: the loader is not under test
        ASSERT_TRUE(load(mask, maskDocument));
        LogCapture log;
        EXPECT_EQ(ClipIconByOverlayMask(&icon, &maskDocument, 1, 0, 0, 0, 0), c.cut);
        const wxString d = icon.GetRoot()->GetChildren()->GetAttribute("d");
        if (c.changed) {
            EXPECT_NE(d, wxString(c.d));
        } else {
            EXPECT_EQ(d.length(), c.d.size());  // untouched
        }
        if (!c.cut) { EXPECT_NE(log.text.find("too detailed to cut"), std::string::npos) << log.text; }
    }
}

// Shapes whose areas would cost seconds to minutes: arcs of radius 1e108 (whose flattening took
// the whole point budget) and paths of more commands than the areas handle in reasonable time.
// They have no area, at once; an ordinary shape, a long but bounded path and a nearly straight
// arc of large radius keep theirs.
TEST_F(HostileIcon, ShapeAreasRefuseWhatTheyCannotBound) {
    struct Case {
        const char* what;
        std::string element;
        bool area;
    } cases[] = {
        {"ordinary", "<path d='M0 0 L320 0 L320 320 Z' stroke='#000'/>", true},
        {"arc of radius 1e108", "<path d='M10 10 A1e108 1 30 1 1 300 300 Z' stroke='#000' stroke-width='3'/>", false},
        {"needle arcs", "<path d='M10 10 A1 1e108 45 0 0 300 300 A1e108 1e108 0 1 0 20 200' fill='red'/>", false},
        {"arc of radius 1e7", "<path d='M0 0 A1e7 1e7 0 0 1 300 0 L300 300 Z'/>", true},
        {"20000 commands", "<path d='M0 0" + Repeat(" l0.01 0.01", 20000) + " L0 300 Z'/>", true},
        {"100000 commands", "<path d='M0 0" + Repeat(" l0.001 0.001", 100000) + " L0 300 Z'/>", false},
        {"100000 points", "<polygon points='" + Repeat("1 1 2 2 ", 50000) + "'/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxXmlDocument document;
        const std::string text = "<svg>" + c.element + "</svg>";
        ASSERT_TRUE(ParseXmlText(text.data(), text.size(), document));
        std::unique_ptr<PolygonGraph> stroke, fill;
        SvgElementToGraphs(document.GetRoot()->GetChildren(), 0, 0, stroke, fill);
        EXPECT_EQ(stroke != nullptr || fill != nullptr, c.area);
    }
}

// Icon-font glyphs merge their shapes into one outline; an icon with more geometry than that
// merge handles in reasonable time keeps its shapes, and says so.
TEST_F(HostileIcon, GlyphMergeLeavesOversizedIconsAsTheyAre) {
    for (int commands : {10, 1000000}) {
        SCOPED_TRACE(commands);
        const std::string text = "<svg><rect width='100' height='100'/><path d='M0 0" + Repeat(" l0.0001 0", commands) +
                                 " L50 200 Z'/></svg>";
        wxXmlDocument document;
        ASSERT_TRUE(ParseXmlText(text.data(), text.size(), document));
        LogCapture log;
        FlattenGlyphShapes(document.GetRoot());
        const wxXmlNode* first = document.GetRoot()->GetChildren();
        ASSERT_NE(first, nullptr);
        if (commands == 10) {
            EXPECT_EQ(first->GetName(), "path");  // one merged outline
            EXPECT_EQ(first->GetNext(), nullptr);
        } else {
            EXPECT_EQ(first->GetName(), "rect");
            EXPECT_NE(log.text.find("too detailed to merge"), std::string::npos) << log.text;
        }
    }
}
