// The sample stock icon family as the build installs it: every packed file inflates back to its
// source, is well-formed XML, and the family has the layout the icon library expects.

#include "packtool/PackReader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

const fs::path kSources = SourceDir() / "data" / "icons";

// The size check comes first so that s.size() - tail.size() cannot wrap around when tail is longer
// than s; an empty tail always matches.
bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Returns regular files only, as paths relative to root and sorted, so the source and packed trees
// can be compared by the same keys in a fixed order; folders themselves are left out, and a root
// that does not exist makes the iterator throw.
std::vector<fs::path> FilesBelow(const fs::path& root)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(root));
    std::sort(files.begin(), files.end());
    return files;
}

// The families of the source tree (one folder each).
std::vector<std::string> Families()
{
    std::vector<std::string> names;
    // Only folders count as families, loose files are ignored, and the names come in whatever
    // order the directory iterator yields.
    for (const auto& e : fs::directory_iterator(kSources))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

// Each source file predicts one packed file at the same relative path: iconset.xml becomes
// _iconset beside it and anything else takes the .vmvi extension, so Set/large/home.svg maps to
// Set/large/home.vmvi and Set/iconset.xml to Set/_iconset.
TEST(SampleFamily, PackedFilesInflateToTheirSources)
{
    // Without this guard an empty source tree would let the loop below pass without checking
    // anything.
    ASSERT_FALSE(Families().empty());
    for (const std::string& family : Families()) {
        const fs::path src = kSources / family, packed = SampleStockRoot() / family;
        ASSERT_TRUE(fs::is_directory(packed)) << packed << " (build the sample_family target)";
        // Gathers every packed path the sources call for, so the installed tree can be compared
        // against it as a whole once the family is done.
        std::set<fs::path> expected;
        for (const fs::path& rel : FilesBelow(src)) {
            const bool info = rel.filename() == "iconset.xml";
            const fs::path target = info ? rel.parent_path() / "_iconset" : fs::path(rel).replace_extension(".vmvi");
            expected.insert(target);
            std::string text, error;
            const std::string bytes = ReadFile(packed / target);
            // The reader is picked by the kind of file, and on failure error holds the reason
            // printed by the assertion.
            const bool ok = info ? packtool::ReadIconSetFile(bytes, text, &error)
                                 : packtool::ReadVmvi(bytes, text, &error);
            ASSERT_TRUE(ok) << target << ": " << error;
            // The inflated text must equal the source file byte for byte.
            EXPECT_EQ(text, ReadFile(src / rel)) << target;
        }
        const std::vector<fs::path> installed = FilesBelow(packed);
        // Comparing sets catches installed files that no source accounts for as well as predicted
        // files that were never installed.
        EXPECT_EQ(std::set<fs::path>(installed.begin(), installed.end()), expected) << "stray or missing files";
    }
}

// Iconset files are checked one by one with an XPath query, while every inflated SVG is gathered
// for a single xmllint run at the end.
TEST(SampleFamily, InflatedFilesAreWellFormedXml)
{
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    TempDir dir;
    // Starts as the command and its flag; each inflated SVG written to the temporary folder is
    // appended as a further argument.
    std::vector<std::string> svgCheck = {"xmllint", "--noout"};
    for (const std::string& family : Families()) {
        int n = 0;
        for (const fs::path& rel : FilesBelow(SampleStockRoot() / family)) {
            std::string text;
            const std::string bytes = ReadFile(SampleStockRoot() / family / rel);
            if (rel.filename() == "_iconset") {
                ASSERT_TRUE(packtool::ReadIconSetFile(bytes, text)) << rel;
                const fs::path xml = dir / ("info" + std::to_string(n++) + ".xml");
                ASSERT_TRUE(WriteFile(xml, text));
                // The XPath joins the root element name with its Size and SizeSmall children,
                // separated by spaces; xmllint prints the result followed by a newline, hence the
                // expected "IconSet 32 16\n".
                RunResult root = testsupport::Run({"xmllint", "--xpath", "concat(name(/*),' ',/*/Size,' ',/*/SizeSmall)", xml.string()});
                EXPECT_EQ(root.status, 0) << rel << root.output;
                EXPECT_EQ(root.output, "IconSet 32 16\n") << rel;
                // Skips the icon checks, which would otherwise try to read the iconset file as a
                // .vmvi.
                continue;
            }
            ASSERT_TRUE(packtool::ReadVmvi(bytes, text)) << rel;
            // Icons are drawn at ten times their nominal size: 32 px large, 16 px small.
            const bool large = rel.parent_path().filename() == "large";
            ASSERT_TRUE(large || rel.parent_path().filename() == "small") << rel;
            const std::string size = large ? "320" : "160";
            // rfind with position 0 can only match at the very start, so the text must begin with
            // "<svg " and no XML declaration or whitespace may come before it.
            EXPECT_EQ(text.rfind("<svg ", 0), 0u) << rel;
            // The three attributes must appear together in exactly this order and spacing, for
            // example width="160" height="160" viewBox="0 0 160 160" for a small icon.
            EXPECT_NE(text.find("width=\"" + size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\""),
                      std::string::npos) << rel;
            const fs::path svg = dir / ("icon" + std::to_string(n++) + ".svg");
            ASSERT_TRUE(WriteFile(svg, text));
            svgCheck.push_back(svg.string());
        }
    }
    // More than two entries means at least one SVG path follows the command and its flag.
    ASSERT_GT(svgCheck.size(), 2u);
    RunResult r = testsupport::Run(svgCheck);
    EXPECT_EQ(r.status, 0) << r.output;
    // With --noout, xmllint prints nothing for well-formed files, so any output at all counts as a
    // failure.
    EXPECT_EQ(r.output, "");
}

TEST(SampleFamily, SetsAndOverlaysAreComplete)
{
    for (const std::string& family : Families()) {
        const fs::path root = SampleStockRoot() / family;
        ASSERT_TRUE(fs::exists(root / "Overlays" / "_iconset")) << family;
        int sets = 0;
        for (const auto& e : fs::directory_iterator(root)) {
            // Overlays has its own layout and is checked after this loop; loose files are not
            // sets.
            if (!e.is_directory() || e.path().filename() == "Overlays") continue;
            ++sets;
            EXPECT_TRUE(fs::exists(e.path() / "_iconset")) << e.path();
            // Every icon comes in both sizes; overlay variants stand beside an icon of that name.
            std::set<std::string> large, small;
            // The directory iterator throws if a set has no large or small folder, which fails the
            // test.
            for (const auto& f : fs::directory_iterator(e.path() / "large")) large.insert(f.path().filename().string());
            for (const auto& f : fs::directory_iterator(e.path() / "small")) small.insert(f.path().filename().string());
            EXPECT_EQ(large, small) << e.path();
            int icons = 0, variants = 0;
            for (const std::string& name : large) {
                // A variant's base is the text before its first ".o.", so home.o.vmvi requires
                // home.vmvi; because large and small must hold the same names, checking large is
                // enough.
                if (name.find(".o.") != std::string::npos) {
                    ++variants;
                    EXPECT_TRUE(large.count(name.substr(0, name.find(".o.")) + ".vmvi")) << name;
                } else {
                    ++icons;
                }
            }
            // Each set must hold at least 24 plain icons and at least one overlay variant.
            EXPECT_GE(icons, 24) << e.path();
            EXPECT_GE(variants, 1) << e.path();
        }
        EXPECT_GE(sets, 1) << family;

        // Each overlay: the four corner drawings and a mask for each, large and small.
        std::map<std::string, int> overlays;
        // The map keeps its counts across both sizes, so that each base ends up with the number of
        // its files in large and small together.
        for (const char* size : {"large", "small"}) {
            for (const auto& f : fs::directory_iterator(root / "Overlays" / size)) {
                const std::string name = f.path().filename().string();
                ASSERT_TRUE(EndsWith(name, ".vmvi")) << name;
                // The base is the name up to its first dot, so plus.2.mask.vmvi and plus.3.vmvi
                // both count towards plus.
                const std::string base = name.substr(0, name.find('.'));
                ++overlays[base];
            }
            // On the small pass this loop also checks bases that were seen only in large, so an
            // overlay missing from one size is caught.
            for (const auto& [base, count] : overlays)
                for (int corner = 1; corner <= 4; ++corner)
                    for (const char* tail : {".vmvi", ".mask.vmvi"}) {
                        const std::string file = base + "." + std::to_string(corner) + tail;
                        EXPECT_TRUE(fs::exists(root / "Overlays" / size / file)) << size << "/" << file;
                    }
        }
        EXPECT_GE(overlays.size(), 6u) << family;
        // 16 is 4 corners times a drawing and a mask, times 2 sizes; a stray file such as
        // plus.5.vmvi would raise the count above 16.
        for (const auto& [base, count] : overlays) EXPECT_EQ(count, 16) << base << ": 4 corners + 4 masks, 2 sizes";
    }
}
