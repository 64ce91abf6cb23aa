// Loading icon files into documents, and converting vector icon files into plain SVG files.
#include "SvgTestXml.h"
#include "TestSupport.h"
#include "packtool/PackWriter.h"
#include "svg/IconDocument.h"
#include "svg/SvgIconForm.h"
#include "utilities/XmlTree.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using svgtest::Attributes;
using svgtest::Child;

// Converts through UTF-8 so that file names beyond ASCII, such as the one in LoadsVmviAndUtf16,
// reach the loader intact.
wxString Path(const fs::path& path) { return wxString::FromUTF8(path.string()); }

// Each case must fail on its own. The cases show that a .vmvi name with plain SVG text is refused,
// and so is a root element whose name differs from "svg" only in letter case.
TEST(IconDocument, RefusesWhatIsNotAnSvgIcon) {
    testsupport::TempDir dir;
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0'/></svg>";
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"plain.vmvi", svg},                                  // plain SVG text under a .vmvi name
        {"upper.svg", "<SVG><path/></SVG>"},                  // root name is case-sensitive
        {"html.svg", "<html><body/></html>"},
        {"broken.svg", "<svg><path></svg>"},
        {"empty.svg", ""},
        {"damaged.vmvi", packtool::MakeVmvi(svg).substr(0, 20)},  // good magic, cut block
        {"badxml.vmvi", packtool::MakeVmvi("<svg><g></svg>")},
        {"notsvg.vmvi", packtool::MakeVmvi("<icon/>")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::WriteFile(dir / c.name, c.bytes));
        wxXmlDocument doc;
        // The loop shares one assertion, so the case name is streamed to show which case broke.
        EXPECT_FALSE(LoadIconDocument(Path(dir / c.name), doc)) << c.name;
    }
    wxXmlDocument doc;
    // A path that does not exist, a directory and an empty path all have to return false rather
    // than leave a half-filled document behind.
    EXPECT_FALSE(LoadIconDocument(Path(dir / "missing.svg"), doc));
    EXPECT_FALSE(LoadIconDocument(Path(dir.path()), doc));  // a folder
    EXPECT_FALSE(LoadIconDocument("", doc));
}

// Covers three decoding paths: packed bytes that are not UTF-8, a UTF-16 file with a byte-order
// mark, and a file name beyond ASCII.
TEST(IconDocument, LoadsVmviAndUtf16) {
    testsupport::TempDir dir;
    // Windows-1252 text (0xE9) with a declaration that claims another encoding.
    const std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<svg viewBox='0 0 320 320'>"
                             "<path id='caf\xe9' d='M0 0'/></svg>";
    ASSERT_TRUE(packtool::WriteVmviFile(dir / "icon.vmvi", text));
    wxXmlDocument doc;
    ASSERT_TRUE(LoadIconDocument(Path(dir / "icon.vmvi"), doc));
    // Besides the decoded id, the loader adds the default black fill to the unpainted path, so
    // fill=#000000 ends the expected attributes.
    EXPECT_EQ(Attributes(Child(doc.GetRoot(), 0)), "id=caf\xc3\xa9 d=M0 0 fill=#000000");

    // UTF-16 little-endian with a byte-order mark.
    const std::u16string wide = u"<svg><circle r='1' stroke='red'/>\n  <rect width='2'/></svg>";
    std::string bytes = "\xff\xfe";
    // Each UTF-16 code unit is written low byte first after the FF FE mark, so '<' (0x003C)
    // becomes 3C 00. Every character here fits in one code unit.
    for (char16_t c : wide) bytes += char(c & 0xff), bytes += char(c >> 8);
    ASSERT_TRUE(testsupport::WriteFile(dir / "wide.svg", bytes));
    wxXmlDocument wideDoc;
    ASSERT_TRUE(LoadIconDocument(Path(dir / "wide.svg"), wideDoc));
    // The circle has a stroke, so it gains stroke-width=1.0 and no fill. The rect has no paint, so
    // it gains the black fill.
    EXPECT_EQ(Attributes(Child(wideDoc.GetRoot(), 0)), "r=1 stroke=red stroke-width=1.0");
    EXPECT_EQ(Attributes(Child(wideDoc.GetRoot(), 1)), "width=2 fill=#000000");
    // White-space text between the elements is dropped.
    EXPECT_EQ(wideDoc.GetRoot()->GetChildren()->GetNext()->GetType(), wxXML_ELEMENT_NODE);

    // A file name beyond ASCII opens as well as a plain one.
    ASSERT_TRUE(testsupport::WriteFile(dir / "gr\xc3\xbcn \xe2\x98\x83.svg", "<svg><rect width='2'/></svg>"));
    wxXmlDocument named;
    ASSERT_TRUE(LoadIconDocument(Path(dir / "gr\xc3\xbcn \xe2\x98\x83.svg"), named));
    EXPECT_EQ(Attributes(Child(named.GetRoot(), 0)), "width=2 fill=#000000");
}

TEST(IconDocument, DefaultFills) {
    struct Case {
        const char* element;
        const char* expected;
    } const cases[] = {
        {"<path d='M0 0'/>", "d=M0 0 fill=#000000"},
        {"<path stroke='#123456'/>", "stroke=#123456 stroke-width=1.0"},
        {"<path style='fill:red'/>", "fill=red"},
        {"<path style='fill-opacity:0.5'/>", "fill-opacity=0.5 fill=#000000"},
        {"<rect stroke='NONE'/>", "stroke=NONE stroke-width=1.0 fill=#000000"},
        {"<path fill='none' stroke='none'/>", "fill=none stroke=none stroke-width=1.0"},
        {"<use href='#a'/>", "href=#a"},
        {"<TEXT>x</TEXT>", "fill=#000000"},
    };
    testsupport::TempDir dir;
    // Each case wraps one element in a bare svg root. The expected string lists the loaded
    // attributes in stored order, with added ones at the end. A style fill becomes an attribute,
    // use gets nothing, and the upper-case TEXT element still gets the black fill.
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::WriteFile(dir / "a.svg", std::string("<svg>") + c.element + "</svg>"));
        wxXmlDocument doc;
        ASSERT_TRUE(LoadIconDocument(Path(dir / "a.svg"), doc)) << c.element;
        EXPECT_EQ(Attributes(Child(doc.GetRoot(), 0)), c.expected) << c.element;
    }
    // A group's paint is inherited: its shapes without paint keep it ("none" included).
    const std::string text = "<svg><g fill='red'><path/><g><circle fill='blue'/></g></g>"
                             "<g fill='none' stroke='#000'><path d='M0 0'/></g>"
                             "<g stroke='none'><rect/></g><g><g><g><path/></g></g></g></svg>";
    // Runs AddDefaultFills alone on a bare XmlTree, so inheritance is checked without the other
    // loading passes.
    XmlTree tree;
    ASSERT_TRUE(tree.Parse(text.data(), text.size()));
    AddDefaultFills(tree, tree.Root());
    wxXmlDocument doc;
    tree.ToDocument(doc);
    const wxXmlNode* group = Child(doc.GetRoot(), 0);
    EXPECT_EQ(Attributes(group), "fill=red");
    // The path under fill='red' gains nothing, because the group's fill already paints it.
    EXPECT_EQ(Attributes(Child(group, 0)), "");
    EXPECT_EQ(Attributes(Child(Child(group, 1), 0)), "fill=blue");
    // fill='none' on the group is inherited like any other paint, so its path gets no default
    // fill.
    EXPECT_EQ(Attributes(Child(Child(doc.GetRoot(), 1), 0)), "d=M0 0");
    // stroke='none' on the group does not count as paint, so the rect still falls back to black.
    EXPECT_EQ(Attributes(Child(Child(doc.GetRoot(), 2), 0)), "fill=#000000");
    // Three groups without paint pass nothing down, so the deepest path gets the default.
    EXPECT_EQ(Attributes(Child(Child(Child(Child(doc.GetRoot(), 3), 0), 0), 0)), "fill=#000000");
}

// currentColor, in any letter case, takes the nearest parseable colour set by an ancestor. A named
// or short colour is written as #rrggbb, while rgba() is kept as written. An unparseable 'bogus'
// colour is passed over for the next ancestor up, and black is used when no ancestor sets a
// colour.
TEST(IconDocument, CurrentColourBecomesTheInheritedColour) {
    struct Case {
        const char* svg;
        const char* expected;  // attributes of the root's first child's first element child (or the child)
    } const cases[] = {
        {"<svg><path fill='currentColor'/></svg>", "fill=#000000"},
        {"<svg color='red'><path stroke='CurrentColor' fill='none'/></svg>", "stroke=#ff0000 fill=none stroke-width=1.0"},
        {"<svg color='red'><g color='#0f0'><path fill='currentColor'/></g></svg>", "fill=#00ff00"},
        {"<svg color='red'><g color='bogus'><path fill='currentColor'/></g></svg>", "fill=#ff0000"},
        {"<svg><g color='rgba(0,0,255,0.5)'><path fill='currentColor'/></g></svg>", "fill=rgba(0,0,255,0.5)"},
        {"<svg><g style='color:blue'><path style='fill:currentColor'/></g></svg>", "fill=#0000ff"},
        {"<svg color='blue'><linearGradient><stop stop-color='currentColor'/></linearGradient></svg>",
         "stop-color=#0000ff"},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::WriteFile(dir / "a.svg", c.svg));
        wxXmlDocument doc;
        ASSERT_TRUE(LoadIconDocument(Path(dir / "a.svg"), doc)) << c.svg;
        const wxXmlNode* node = Child(doc.GetRoot(), 0);
        // When the shape sits inside a g or a linearGradient, the check looks one level further
        // down.
        if (node->GetName() == "g" || node->GetName() == "linearGradient") node = Child(node, 0);
        EXPECT_EQ(Attributes(node), c.expected) << c.svg;
    }
}

// Deeply nested documents are refused before any pass walks them (no stack overflow, no leak).
TEST(IconDocument, DeepNestingIsRefused) {
    testsupport::TempDir dir;
    const struct {
        int groups;
        bool loads;
    } cases[] = {{kMaxIconElementDepth - 2, true}, {kMaxIconElementDepth - 1, false}, {20000, false}};
    for (const auto& c : cases) {
        std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>";
        for (int i = 0; i < c.groups; ++i) svg += "<g fill='red'>";
        svg += "<path d='M0 0h9v9z'/>";
        for (int i = 0; i < c.groups; ++i) svg += "</g>";
        svg += "<style>.a{fill:blue}</style></svg>";
        ASSERT_TRUE(testsupport::WriteFile(dir / "deep.svg", svg));
        wxXmlDocument doc;
        EXPECT_EQ(LoadIconDocument(Path(dir / "deep.svg"), doc), c.loads) << c.groups;
    }
    // The reading stops at the first element past the limit, closed or not, in the plain reader
    // and (text with a reference) in the XML parser alike; an unclosed document within the limit
    // is an ordinary parse error.
    const struct {
        const char* text;
        bool parses, tooDeep;
    } limits[] = {
        {"<svg><g><g/></g><g><g><g/></g></g>text<path/></svg>", true, false},
        {"<svg><g><g/></g><g><g><g><g/></g></g></g>text<path/></svg>", false, true},
        {"<svg>&amp;<g><g><g><g/></g></g></g></svg>", false, true},
        {"<svg><g><g><g><g><g>", false, true},
        {"<svg>&amp;<g><g><g><g><g>", false, true},
        {"<svg><g><g>", false, false},
    };
    for (const auto& c : limits) {
        XmlTree tree;
        // The last argument is the depth limit, 4 here. In the first text the deepest g is at
        // depth 4 (svg, g, g, g) and parses. The second reaches 5 and sets TooDeep. The unclosed
        // "<svg><g><g>" reaches only 3, so it fails without TooDeep.
        EXPECT_EQ(tree.Parse(c.text, std::strlen(c.text), nullptr, nullptr, 4), c.parses) << c.text;
        EXPECT_EQ(tree.TooDeep(), c.tooDeep) << c.text;
    }
}

// Root paint reaches each child that lacks it. stroke currentColor becomes #000000 on the root and
// on the children, and a child's own stroke='red' stays. The .k rule's blue replaces the inherited
// stroke on the third path, which loses its class attribute.
TEST(IconDocument, RootPaintReachesTheShapes) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir / "a.svg",
        "<svg fill='none' stroke='currentColor' stroke-width='2' class='c'><path d='M0 0'/>"
        "<path stroke='red' d='M1 1'/><path class='k' d='M2 2'/><style>.k{stroke:blue}</style></svg>"));
    wxXmlDocument doc;
    ASSERT_TRUE(LoadIconDocument(Path(dir / "a.svg"), doc));
    EXPECT_EQ(Attributes(doc.GetRoot()), "fill=none stroke=#000000 stroke-width=2 class=c");
    EXPECT_EQ(Attributes(Child(doc.GetRoot(), 0)), "d=M0 0 fill=none stroke=#000000 stroke-width=2");
    EXPECT_EQ(Attributes(Child(doc.GetRoot(), 1)), "stroke=red d=M1 1 fill=none stroke-width=2");
    EXPECT_EQ(Attributes(Child(doc.GetRoot(), 2)), "d=M2 2 fill=none stroke-width=2 stroke=blue");
}

// Every packed sample file must load. The count keeps a tree with no .vmvi files from passing with
// no checks made.
TEST(IconDocument, LoadsTheSampleFamily) {
    const fs::path root = testsupport::SampleStockRoot();
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::is_directory(root), "no packed sample family in the build");
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".vmvi") continue;
        wxXmlDocument doc;
        EXPECT_TRUE(LoadIconDocument(Path(entry.path()), doc)) << entry.path();
        ++loaded;
    }
    QUILLORA_SKIP_OR_FAIL_UNLESS(loaded != 0, "the sample family holds no .vmvi files");
}

// Conversion scales the 320-unit view box down by 10. So M10 20h300 becomes M1,2h30, r=80 becomes
// r=8, and the default stroke-width 1.0 given to the class-styled rect becomes 0.1.
TEST(IconDocument, ConvertIconFileToSvg) {
    testsupport::TempDir dir;
    const std::string source =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 320 320'><style>.k{stroke:#00FF00}</style>"
        "<defs><linearGradient id='g\xc3\xa4'><stop offset='0' stop-color='#FF0000'/></linearGradient></defs>"
        "<path id='p\xc3\xb6' d='M10 20h300' fill='url(#g\xc3\xa4)'/><circle cx='160' cy='160' r='80' fill='#FFFFFF'/>"
        "<text>gone</text><rect class='k' width='10' height='10'/></svg>";
    ASSERT_TRUE(packtool::WriteVmviFile(dir / "icon.vmvi", source));
    const wxString out = Path(dir / "icon.svg");
    ASSERT_TRUE(ConvertIconFileToSvg(Path(dir / "icon.vmvi"), out));
    const std::string text = testsupport::ReadFile(dir / "icon.svg");
    // rfind starting at 0 can only match at position 0, so this checks that the declaration is the
    // very first text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE svg PUBLIC"), std::string::npos);

    wxXmlDocument doc;
    ASSERT_TRUE(svgtest::Parse(doc, text));
    const wxXmlNode* root = doc.GetRoot();
    EXPECT_EQ(root->GetAttribute("viewBox"), "0 0 32 32");
    // The output puts defs first and wraps the shapes in a group with id=icon. The text element is
    // dropped, which leaves three shapes.
    const wxXmlNode* defs = Child(root, 0);
    EXPECT_EQ(defs->GetName(), "defs");
    // Non-ASCII ids survive both the packed file and the writer.
    EXPECT_EQ(Child(defs, 0)->GetAttribute("id"), wxString::FromUTF8("g\xc3\xa4"));
    const wxXmlNode* icon = Child(root, 1);
    EXPECT_EQ(Attributes(icon), "id=icon");
    EXPECT_EQ(Attributes(Child(icon, 0)), "d=M1,2h30 id=p\xc3\xb6 fill=url(#g\xc3\xa4)");
    EXPECT_EQ(Attributes(Child(icon, 1)), "cx=16 cy=16 r=8 id=b fill=#FFFFFF");
    EXPECT_EQ(Attributes(Child(icon, 2)), "width=1 height=1 stroke=#00FF00 stroke-width=0.1");
    EXPECT_EQ(Child(icon, 3), nullptr);

    // The xmllint check runs only where that program is available.
    if (testsupport::UseProgram("xmllint")) {
        EXPECT_EQ(testsupport::Run({"xmllint", "--noout", (dir / "icon.svg").string()}).status, 0);
    }

    // An existing destination is refused and left as it was; plain SVG and damaged sources fail.
    EXPECT_FALSE(ConvertIconFileToSvg(Path(dir / "icon.vmvi"), out));
    // The refused second conversion leaves the earlier output unchanged, byte for byte.
    EXPECT_EQ(testsupport::ReadFile(dir / "icon.svg"), text);
    ASSERT_TRUE(testsupport::WriteFile(dir / "plain.svg", source));
    // These sources are refused: plain SVG, a three-byte file too short to be a packed file, and a
    // packed file with broken XML. A destination inside a missing folder is refused as well.
    EXPECT_FALSE(ConvertIconFileToSvg(Path(dir / "plain.svg"), Path(dir / "x.svg")));
    ASSERT_TRUE(testsupport::WriteFile(dir / "short.vmvi", "VMV"));
    EXPECT_FALSE(ConvertIconFileToSvg(Path(dir / "short.vmvi"), Path(dir / "x.svg")));
    ASSERT_TRUE(packtool::WriteVmviFile(dir / "bad.vmvi", "<svg><g></svg>"));
    EXPECT_FALSE(ConvertIconFileToSvg(Path(dir / "bad.vmvi"), Path(dir / "x.svg")));
    EXPECT_FALSE(ConvertIconFileToSvg(Path(dir / "icon.vmvi"), Path(dir / "no" / "x.svg")));
    // None of the failed conversions leaves x.svg behind.
    EXPECT_FALSE(fs::exists(dir / "x.svg"));
}

}  // namespace
