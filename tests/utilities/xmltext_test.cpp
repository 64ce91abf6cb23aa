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
    const char* bad[] = {"", "<a>", "<a></b>", "<a x='1' x='2'/>", "text", "<a/><b/>"};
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
