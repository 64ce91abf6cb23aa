// The one-pass XML reader builds the tree the toolkit's loader builds, and stays linear on the
// inputs that make the toolkit's loader quadratic (long attributes, long text, many siblings).
#include "utilities/XmlText.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <string>

namespace {

// Every node below node in document order as "type name [attributes] content" lines.
std::string Dump(const wxXmlNode* node, int depth = 0) {
    std::string out;
    for (; node; node = node->GetNext()) {
        out += std::string(depth * 2, ' ') + std::to_string(node->GetType()) + " " + node->GetName().utf8_string();
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
            out += " " + a->GetName().utf8_string() + "=[" + a->GetValue().utf8_string() + "]";
        out += " {" + node->GetContent().utf8_string() + "}\n";
        out += Dump(node->GetChildren(), depth + 1);
    }
    return out;
}

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace

TEST(XmlText, SameTreeAsTheToolkitsLoader) {
    const std::string cases[] = {
        "<svg a='1' b=\"2\"><g>\n  <path d='M0 0'/>\n</g>text &amp; more<!-- note --><?pi data?></svg>",
        "<?xml version='1.0' encoding='UTF-8'?>\n<!-- before --><r><style><![CDATA[ .a{fill:red} ]]></style>"
        "<t>K\xC3\xA4se &lt;&#65;&gt;</t><e x='&quot;q&quot;'/>   </r>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><r n='K\xE4se'>\xE4</r>",
        "<?xml version='1.0' encoding='windows-1252'?><r n='\x80'>\x93q\x94</r>",
        // Plain ASCII text, read without the XML parser: the same tree.
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone='no' ?>\n<!--a-b-->\n<svg\n  x = '1'\ty=\"a\tb\nc\"\n>"
        "\n <g/>t1<!---->t2 > ] ]> <path\td='M0 0'\n/>  <e></e ><f>x</f\n></svg>\n<!-- after -->\n",
        "<r/>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        wxXmlDocument ours, theirs;
        ASSERT_TRUE(ParseXmlText(text.data(), text.size(), ours));
        wxMemoryInputStream input(text.data(), text.size());
        ASSERT_TRUE(theirs.Load(input));
        EXPECT_EQ(Dump(ours.GetRoot()), Dump(theirs.GetRoot()));
    }
}

TEST(XmlText, ErrorsAndUnexpandedEntities) {
    const char* bad[] = {"", "<a>", "<a></b>", "<a x='1' x='2'/>", "text", "<a/><b/>", "<a x='1'y='2'/>",
                         "<a>]]></a>", "<a><!-- a -- b --></a>", "<a x='<'/>", "<a/>x", "<a></a", "<1a/>",
                         "<a/ >", "<?xml version='1.0' encoding='UTF-8' version='1.0'?><a/>", " <?xml version='1.0'?><a/>"};
    for (const char* text : bad) {
        wxXmlDocument document;
        wxString error;
        EXPECT_FALSE(ParseXmlText(text, strlen(text), document, nullptr, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // A document's own entities are not expanded: a billion laughs stays small.
    std::string laughs = "<!DOCTYPE r [<!ENTITY a 'ha'>";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY " + std::string(1, char('a' + i)) + " '" + Repeat("&" + std::string(1, char('a' + i - 1)) + ";", 10) + "'>";
    laughs += "]><r>&j;</r>";
    wxXmlDocument document;
    if (ParseXmlText(laughs.data(), laughs.size(), document)) {
        ASSERT_TRUE(document.GetRoot());
        EXPECT_LT(document.GetRoot()->GetNodeContent().length(), 100u);
    }
}

TEST(XmlText, LongTokensTextAndSiblingsStayLinear) {
    const std::string path = "<svg><path d='M0 0" + Repeat(" l1 1", 1600000) + "'/></svg>";  // 8 MB
    const std::string text = "<r><t>" + Repeat("#123456|#654321|", 100000) + "</t></r>";
    const std::string siblings = "<r>" + Repeat("<e a='1'/>\n", 200000) + "</r>";
    wxXmlDocument a, b, c;
    ASSERT_TRUE(ParseXmlText(path.data(), path.size(), a));
    EXPECT_EQ(a.GetRoot()->GetChildren()->GetAttribute("d").length(), 4u + 5u * 1600000u);
    ASSERT_TRUE(ParseXmlText(text.data(), text.size(), b));
    EXPECT_EQ(b.GetRoot()->GetChildren()->GetNodeContent().length(), 16u * 100000u);
    ASSERT_TRUE(ParseXmlText(siblings.data(), siblings.size(), c));
    int count = 0;
    for (const wxXmlNode* n = c.GetRoot()->GetChildren(); n; n = n->GetNext()) ++count;
    EXPECT_EQ(count, 200000);
}

TEST(XmlText, AppenderAndMoveKeepTheTree) {
    const std::string text = "<?xml version='1.0' encoding='UTF-8'?><!-- note --><r><a/><b/></r>";
    wxXmlDocument source;
    ASSERT_TRUE(ParseXmlText(text.data(), text.size(), source));
    wxXmlNode* root = source.GetRoot();
    XmlChildAppender children(root);
    for (const char* name : {"c", "d"}) children.Append(new wxXmlNode(wxXML_ELEMENT_NODE, name));
    wxXmlNode* empty = new wxXmlNode(wxXML_ELEMENT_NODE, "e");
    XmlChildAppender(empty).Append(new wxXmlNode(wxXML_ELEMENT_NODE, "f"));
    children.Append(empty);
    EXPECT_EQ(Dump(root), "1 r {}\n  1 a {}\n  1 b {}\n  1 c {}\n  1 d {}\n  1 e {}\n    1 f {}\n");
    for (const wxXmlNode* n = root->GetChildren(); n; n = n->GetNext()) EXPECT_EQ(n->GetParent(), root);

    // The target loses everything it held (the comment before its root too) and gains the tree.
    wxXmlDocument target;
    const std::string old = "<!-- old --><old/>";
    ASSERT_TRUE(ParseXmlText(old.data(), old.size(), target));
    target.SetDoctype(wxXmlDoctype("svg", "sys", "pub"));
    source.SetDoctype(wxXmlDoctype("r", "s", "p"));
    MoveXmlDocument(source, target);
    EXPECT_EQ(source.GetRoot(), nullptr);
    EXPECT_EQ(target.GetRoot(), root);
    EXPECT_EQ(target.GetDoctype().GetRootName(), "r");
    EXPECT_EQ(Dump(target.GetDocumentNode()->GetChildren()), Dump(root));
    MoveXmlDocument(source, target);  // an empty document empties the target
    EXPECT_EQ(target.GetRoot(), nullptr);
}

namespace {

// The toolkit's own saving of the document, as bytes.
std::string ToolkitBytes(const wxXmlDocument& document, int indentStep, bool& saved) {
    wxMemoryOutputStream stream;
    saved = document.Save(stream, indentStep);
    std::string bytes(stream.GetLength(), '\0');
    if (!bytes.empty()) stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

// Saving writes what the toolkit writes, byte for byte, for the documents written directly (elements,
// attributes and text with every character that needs escaping, any indentation) and for those left
// to the toolkit (comments, CDATA, a document type, other encodings, characters it cannot encode).
TEST(XmlText, SavingWritesWhatTheToolkitWrites) {
    const std::string cases[] = {
        "<r/>",
        "<Viewbox xmlns='x' Stretch='Uniform'><Canvas Width='320' Height='320'><Rectangle Canvas.Left='0'/>"
        "<Canvas><Path Data='F1 M0 0 L1 1Z' Fill='#FF000000'/></Canvas></Canvas></Viewbox>",
        "<r a='&lt;&gt;&amp;&quot;&apos;&#9;&#10;&#13;x' b=''>t &lt;&gt;&amp;\"'&#9;&#13;\n<c/>tail</r>",
        "<r>only text</r>",
        "<r><a>one</a><b><c/>x</b><d/></r>",
        "<r k='K\xC3\xA4se \xE2\x82\xAC \xF0\x9F\x98\x80'>\xC3\xA4\xF0\x9F\x98\x80</r>",
        "<!-- before --><r><!-- c --><s><![CDATA[ .a{fill:red} ]]></s><?pi data?></r>",
        "<!DOCTYPE r SYSTEM 'r.dtd'><r/>",
    };
    for (const std::string& text : cases) {
        for (const char* encoding : {"UTF-8", "utf-8", "ISO-8859-1"}) {
            wxXmlDocument document;
            ASSERT_TRUE(ParseXmlText(text.data(), text.size(), document, "UTF-8")) << text;
            document.SetVersion("1.0");
            document.SetFileEncoding(encoding);
            for (int indent : {-1, 0, 2, 3}) {
                bool saved = false;
                const std::string expected = ToolkitBytes(document, indent, saved);
                std::string bytes;
                EXPECT_EQ(SaveXmlBytes(document, bytes, indent), saved) << text << " " << encoding << " " << indent;
                // A failed save leaves nothing (the toolkit leaves what it wrote up to the failure).
                EXPECT_EQ(bytes, saved ? expected : std::string()) << text << " " << encoding << " " << indent;
                if (std::string(encoding) != "ISO-8859-1") {
                    EXPECT_EQ(SaveXmlText(document, indent).utf8_string(), saved ? expected : std::string())
                        << text << " " << indent;
                }
            }
        }
    }
    // A character the toolkit cannot encode (a lone surrogate) fails the save as the toolkit's does.
    wxXmlDocument document;
    document.SetVersion("1.0");
    document.SetFileEncoding("UTF-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "r");
    root->AddAttribute("a", wxString(wxUniChar(0xD800)));
    document.SetRoot(root);
    bool saved = true;
    const std::string expected = ToolkitBytes(document, 2, saved);
    std::string bytes;
    EXPECT_EQ(SaveXmlBytes(document, bytes, 2), saved);
    EXPECT_EQ(bytes.empty(), !saved);
    EXPECT_EQ(SaveXmlText(document, 2).empty(), !saved);
}
