// The vmpack program and the family conversion behind it, run as the build runs them.

#include "packtool/FamilyConverter.h"
#include "packtool/PackReader.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The program is run from the build tree, so the vmpack binary must have been built beforehand.
std::string Vmpack() { return (BinaryDir() / "tools" / "packtool" / "vmpack").string(); }

// Both texts end in a newline, so the round trips below compare the exact bytes, trailing newline
// included.
const char* kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"320\"/>\n";
const char* kXml = "<IconSet><Name>S</Name></IconSet>\n";

}  // namespace

// vmvi and iconset pack their source files, and cat must print the original text back on standard
// output for either kind.
TEST(Vmpack, CommandsRoundTripThroughFiles)
{
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "a.svg", kSvg));
    ASSERT_TRUE(WriteFile(dir / "set.xml", kXml));
    EXPECT_EQ(testsupport::Run({Vmpack(), "vmvi", (dir / "a.svg").string(), (dir / "a.vmvi").string()}).status, 0);
    EXPECT_EQ(testsupport::Run({Vmpack(), "iconset", (dir / "set.xml").string(), (dir / "_iconset").string()}).status, 0);
    RunResult cat = testsupport::Run({Vmpack(), "cat", (dir / "a.vmvi").string()});
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.output, kSvg);
    cat = testsupport::Run({Vmpack(), "cat", (dir / "_iconset").string()});
    EXPECT_EQ(cat.output, kXml);

    // pack takes the output data file followed by sources: a file given as path=name is stored
    // under that name, while a folder adds its files under their relative paths.
    fs::create_directories(dir / "tree" / "large");
    ASSERT_TRUE(WriteFile(dir / "tree" / "large" / "b.vmvi", "B"));
    ASSERT_TRUE(WriteFile(dir / "tree" / "_iconset", "I"));
    const std::string data = (dir / "_data").string();
    EXPECT_EQ(testsupport::Run({Vmpack(), "pack", data, (dir / "a.vmvi").string() + "=large/Home.vmvi",
                   (dir / "tree").string()}).status, 0);
    RunResult list = testsupport::Run({Vmpack(), "list", data});
    EXPECT_EQ(list.status, 0);
    // Each line of list is the stored size, a tab and the name with backslash separators; the
    // one-byte texts "I" and "B" are listed with size 1.
    EXPECT_EQ(list.output, std::to_string(fs::file_size(dir / "a.vmvi")) +
                               "\tlarge\\Home.vmvi\n1\t_iconset\n1\tlarge\\b.vmvi\n");
}

// Each case must fail with a non-zero status and a message that contains "vmpack: ": a missing
// input, an empty SVG, a five-byte file that cat and list must reject, an empty source given to
// pack, a stored name that climbs out with "..", and a family source that does not exist.
TEST(Vmpack, FailuresExitNonZeroWithAReason)
{
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "empty.svg", ""));
    ASSERT_TRUE(WriteFile(dir / "junk", "VMVI\x01"));
    const std::vector<std::vector<std::string>> cases = {
        {"vmvi", (dir / "missing.svg").string(), (dir / "x.vmvi").string()},
        {"vmvi", (dir / "empty.svg").string(), (dir / "x.vmvi").string()},
        {"cat", (dir / "junk").string()},
        {"list", (dir / "junk").string()},
        {"pack", (dir / "_data").string(), (dir / "empty.svg").string()},
        {"pack", (dir / "_data").string(), (dir / "junk").string() + "=../escape"},
        {"family", (dir / "nowhere").string(), (dir / "out").string()},
    };
    // args is taken by value so that inserting the program path leaves cases itself unchanged.
    for (std::vector<std::string> args : cases) {
        args.insert(args.begin(), Vmpack());
        RunResult r = testsupport::Run(args);
        // After the insert, args[1] is the subcommand, which labels any failure.
        EXPECT_NE(r.status, 0) << args[1];
        EXPECT_NE(r.output.find("vmpack: "), std::string::npos) << args[1] << ": " << r.output;
    }
    // An unknown command exits with status 2, which is stricter than the plain non-zero status
    // required above.
    EXPECT_EQ(testsupport::Run({Vmpack(), "bogus"}).status, 2);
    // Failed commands leave no partial output behind, neither the .vmvi from the empty SVG nor the
    // data file from the failed packs.
    EXPECT_FALSE(fs::exists(dir / "x.vmvi"));
    EXPECT_FALSE(fs::exists(dir / "_data"));
}

TEST(Vmpack, FamilyConvertsTheSourceTree)
{
    TempDir dir;
    const fs::path src = dir / "src", dest = dir / "dest";
    fs::create_directories(src / "Set" / "large");
    fs::create_directories(src / "Overlays" / "small");
    ASSERT_TRUE(WriteFile(src / "Set" / "iconset.xml", kXml));
    ASSERT_TRUE(WriteFile(src / "Set" / "large" / "home.svg", kSvg));
    ASSERT_TRUE(WriteFile(src / "Set" / "large" / "home.o.svg", kSvg));
    ASSERT_TRUE(WriteFile(src / "Overlays" / "small" / "plus.2.mask.svg", kSvg));
    ASSERT_TRUE(WriteFile(src / "Set" / "README.txt", "not an icon"));

    packtool::FamilyResult result;
    std::string error;
    // Every SVG counts as an icon, the .o. variant and the overlay mask included, which gives 3;
    // only Set has an iconset.xml, so there is 1 set.
    ASSERT_TRUE(packtool::ConvertFamily(src, dest, result, &error)) << error;
    EXPECT_EQ(result.icons, 3);
    EXPECT_EQ(result.iconSets, 1);
    for (const char* icon : {"Set/large/home.vmvi", "Set/large/home.o.vmvi", "Overlays/small/plus.2.mask.vmvi"}) {
        std::string text;
        EXPECT_TRUE(packtool::ReadVmvi(ReadFile(dest / icon), text)) << icon;
        EXPECT_EQ(text, kSvg);
    }
    std::string xml;
    EXPECT_TRUE(packtool::ReadIconSetFile(ReadFile(dest / "Set" / "_iconset"), xml));
    EXPECT_EQ(xml, kXml);
    // Files that are neither SVG nor iconset.xml are not copied into the destination.
    EXPECT_FALSE(fs::exists(dest / "Set" / "README.txt"));

    // A source without icons converts nothing and says so.
    fs::create_directories(dir / "bare");
    // A source folder holding no icons makes the conversion fail, and the error text says "no
    // icons".
    EXPECT_FALSE(packtool::ConvertFamily(dir / "bare", dir / "out", result, &error));
    EXPECT_NE(error.find("no icons"), std::string::npos);
}
