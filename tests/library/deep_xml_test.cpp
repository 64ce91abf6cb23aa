// Every reader of XML refuses a document nested a million levels deep while it reads it, closed
// or left open: the toolkit's tree frees its nodes by recursion, so such a document, once read,
// overflowed the stack when it was freed. The reading stops at the depth limit and says why.

#include "TestSupport.h"
#include "LogCapture.h"
#include "packtool/PackWriter.h"
#include "library/CollectionFile.h"
#include "library/ColourPalettes.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"
#include "library/RecoveryCopies.h"
#include "svg/IconDocument.h"
#include "utilities/IconSetInfo.h"
#include "utilities/XmlText.h"
#include "utilities/XmlTree.h"

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

std::string Repeat(const std::string& text, size_t count) {
    std::string result;
    result.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) result += text;
    return result;
}

// What a reader said: its result and its message (empty when it gives none).
struct Outcome {
    bool refused = false;
    std::string message;
};

}  // namespace

TEST(DeepXml, EveryReaderRefusesAMillionLevelsClosedOrOpen) {
    constexpr size_t kLevels = 1000000;
    testsupport::TempDir dir;
    const std::string tooDeep = "nested more than " + std::to_string(kMaxXmlElementDepth) + " levels deep";
    static constexpr const char* kTooDeep = "the reason";

    struct Reader {
        const char* name;
        const char* root;
        const char* nested;  // the element repeated, a plausible one of the format
        const char* says;    // what its message holds (kTooDeep: the parser's reason)
        std::function<Outcome(const std::string& text, const fs::path& folder)> read;
    };
    const auto inFile = [](const fs::path& folder, const char* name, const std::string& text) {
        const fs::path path = folder / name;
        EXPECT_TRUE(testsupport::WriteFile(path, text));
        return W(path);
    };
    const Reader readers[] = {
        {"collection file", "VelmoraIconCollection", "Icon", kTooDeep,
         [&](const std::string& text, const fs::path& folder) {
             IconCollection collection;
             wxString why;
             const bool loaded = LoadCollectionFile(collection, inFile(folder, "deep.vmicp", text), &why);
             return Outcome{!loaded && collection.GetCount() == 0, why.utf8_string()};
         }},
        {"recovery list", "QuilloraRecovery", "Document", kTooDeep,
         [&](const std::string& text, const fs::path& folder) {
             const fs::path recovery = folder / "Recovery";
             fs::create_directories(recovery);
             fs::permissions(recovery, fs::perms::owner_all);
             inFile(recovery, "recovery.xml", text);
             wxString setAside;
             const bool none = ReadRecoveryList(W(recovery), &setAside).empty();
             // Set aside, so that the next start does not meet it again.
             const bool moved = !fs::exists(recovery / "recovery.xml") && fs::exists(recovery / "recovery.xml.unreadable");
             return Outcome{none && moved, setAside.utf8_string()};
         }},
        {"palette", "VelmoraPalette", "Swatch", kTooDeep,
         [&](const std::string& text, const fs::path& folder) {
             ColorPalette palette;
             wxString why;
             const bool loaded = LoadXmlPalette(palette, inFile(folder, "deep.vmpal", text), &why);
             return Outcome{!loaded, why.utf8_string()};
         }},
        // Refused by its size before it is inflated: the information is a kilobyte or so.
        {"icon-set information", "IconSet", "IconSet", "bytes allowed",
         [&](const std::string& text, const fs::path& folder) {
             const fs::path set = folder / "Set";
             fs::create_directories(set);
             EXPECT_TRUE(packtool::WriteIconSetFile(set / "_iconset", text));
             testsupport::LogCapture log;
             IconSetInfo info;
             return Outcome{!info.LoadInfo(W(set)), log.text};
         }},
        {"clipboard icons", "VelmoraIconCollection", "Icon", "",
         [&](const std::string& text, const fs::path&) {
             std::vector<IconRecord> records;
             return Outcome{!ReadIconDocument(wxString::FromUTF8(text), records) && records.empty(), ""};
         }},
        {"clipboard overlays", "VelmoraOverlayCollection", "Overlay", "",
         [&](const std::string& text, const fs::path&) {
             std::vector<OverlayRecord> overlays;
             wxString family;
             return Outcome{!ReadOverlayDocument(wxString::FromUTF8(text), overlays, family), ""};
         }},
        {"drag and drop", "VelmoraIconCollection", "Icon", "",
         [&](const std::string& text, const fs::path&) {
             IconCollection collection;
             const auto result = collection.DropXml(-1, wxString::FromUTF8(text), false, false);
             return Outcome{result == IconCollection::DropResult::kRefused && collection.GetCount() == 0, ""};
         }},
        {"icon file", "svg", "g", "nested too deeply",
         [&](const std::string& text, const fs::path& folder) {
             testsupport::LogCapture log;
             XmlTree tree;
             return Outcome{!LoadIconTree(inFile(folder, "deep.svg", text), tree), log.text};
         }},
        {"any XML file (EPS page box, font glyphs)", "svg", "g", kTooDeep,
         [&](const std::string& text, const fs::path& folder) {
             wxXmlDocument document;
             wxString why;
             return Outcome{!LoadXmlFile(inFile(folder, "deep.xml", text), document, &why), why.utf8_string()};
         }},
    };
    // The closed form is read by the plain reader; in the open one an entity reference hands the
    // text to the full parser. Both start with the declaration pasted and dropped text carries.
    struct Form {
        const char* name;
        const char* afterRoot;
        bool closed;
    } forms[] = {{"closed", "", true}, {"unclosed", "&amp;", false}};
    for (const Form& form : forms) {
        // The closed form also at the limit, which every reader reads: the refusal is the depth's.
        for (const size_t levels : {kLevels, size_t(kMaxXmlElementDepth - 1)}) {
            if (!form.closed && levels != kLevels) continue;
            for (const Reader& reader : readers) {
                SCOPED_TRACE(std::string(reader.name) + ", " + form.name + ", " + std::to_string(levels) + " levels");
                const std::string open = std::string("<") + reader.nested + ">";
                const std::string close = std::string("</") + reader.nested + ">";
                std::string text = kXmlDeclaration;
                text.append("<").append(reader.root).append(">").append(form.afterRoot).append(Repeat(open, levels));
                if (form.closed) text.append(Repeat(close, levels)).append("</").append(reader.root).append(">");
                const fs::path folder = dir / (std::string(form.name) + std::to_string(levels) + "-" + reader.name);
                fs::create_directories(folder);
                const Outcome outcome = reader.read(text, folder);
                EXPECT_EQ(outcome.refused, levels == kLevels) << outcome.message;
                if (!outcome.refused) continue;
                // The readers that give a message say why; the clipboard and a drop refuse silently.
                const std::string says = reader.says == kTooDeep ? tooDeep : reader.says;
                EXPECT_NE(outcome.message.find(says), std::string::npos) << outcome.message;
            }
        }
    }
}
