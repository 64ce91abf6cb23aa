/*
 * Checks unpacking of icon packs: the magic "VMPK", then entries of a one-byte name length, the
 * name, a four-byte little-endian size and the data, ended by a zero name length. Entries land
 * below the pack's folder with backslashes as slashes and names in lower case, and
 * ExtractIconPackAndRemove deletes the pack only on success. Malformed packs, names leaving the
 * folder and symbolic links are refused, while entries already written stay.
 */
#include "utilities/IconPack.h"

#include "packtool/PackWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Low byte first: 10 becomes the bytes 0A 00 00 00.
std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// One raw pack entry, whatever its name (the fixture writer refuses unsafe names).
std::string Entry(const std::string& name, const std::string& data) {
    // The length goes in a single char, so only names shorter than 256 bytes are encoded
    // faithfully.
    return char(name.size()) + name + Le32(uint32_t(data.size())) + data;
}

// Every regular file below the root, relative, with its content.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    // Keys are relative to the root, so root/Set/a.vmvi becomes "Set/a.vmvi"; folders themselves
    // give no entry.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[e.path().lexically_relative(root).string()] = testsupport::ReadFile(e.path());
    return files;
}

}  // namespace

TEST(IconPack, FixtureWriterPacksUnpackExactly) {
    TempDir dir;
    fs::create_directories(dir / "Set");
    const std::vector<packtool::PackEntry> entries = {
        {"_iconset", "INFO-bytes"}, {"Large\\Home.vmvi", "large home"}, {"small/Home.vmvi", "small home"},
        {"a.vmvi", std::string(70000, 'z')}};
    ASSERT_TRUE(packtool::WritePackFile(dir / "Set/_data", entries));
    EXPECT_TRUE(ExtractIconPackAndRemove((dir / "Set/_data").string()));
    EXPECT_FALSE(fs::exists(dir / "Set/_data"));
    const std::map<std::string, std::string> expected = {
        {"_iconset", "INFO-bytes"}, {"large/home.vmvi", "large home"}, {"small/home.vmvi", "small home"},
        {"a.vmvi", std::string(70000, 'z')}};
    EXPECT_EQ(FilesBelow(dir / "Set"), expected);
    struct stat st;
    ASSERT_EQ(stat((dir / "Set/large/home.vmvi").c_str(), &st), 0);
    // Unpacked files must have mode 0644: read and write for the owner, read for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(IconPack, BadPacksFailAndStayWithinTheirFolder) {
    const std::string good = Entry("a.vmvi", "A");
    struct Case { const char* what; std::string bytes; bool ok; std::vector<std::string> files; };
    // Entries before the fault stay written, so a pack broken after the good entry leaves a.vmvi,
    // while a zero-size or oversized first entry leaves nothing.
    const Case cases[] = {
        {"empty pack", "VMPK" + std::string(1, '\0'), true, {}},
        {"wrong magic", "VMPX" + good + '\0', false, {}},
        {"short magic", "VM", false, {}},
        {"no end marker", "VMPK" + good, false, {"a.vmvi"}},
        {"ends inside a name", "VMPK" + good + "\x05" "ab", false, {"a.vmvi"}},
        {"ends inside a size", "VMPK" + good + "\x01" "b" + "\x01\x00", false, {"a.vmvi"}},
        {"ends inside data", "VMPK" + good + "\x01" "b" + Le32(10) + "abc", false, {"a.vmvi"}},
        {"size 0", "VMPK" + Entry("b", "") + '\0', false, {}},
        {"size beyond cap", "VMPK" + std::string("\x01" "b") + Le32(0xFFFFFFFFu) + "x" + '\0', false, {}},
        {"climbs out", "VMPK" + good + Entry("..\\evil", "E") + '\0', false, {"a.vmvi"}},
        {"climbs out deeper", "VMPK" + Entry("a\\..\\..\\evil", "E") + '\0', false, {}},
        {"absolute", "VMPK" + Entry("/tmp/evil", "E") + '\0', false, {}},
        {"absolute backslash", "VMPK" + Entry("\\evil", "E") + '\0', false, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directories(dir / "Fam/Set");
        testsupport::WriteFile(dir / "Fam/Set/_data", c.bytes);
        EXPECT_EQ(ExtractIconPackAndRemove((dir / "Fam/Set/_data").string()), c.ok) << c.what;
        // The pack file is removed on success and kept on failure.
        EXPECT_EQ(fs::exists(dir / "Fam/Set/_data"), !c.ok) << c.what << ": a failed pack is kept";
        std::vector<std::string> files;
        for (const auto& [name, data] : FilesBelow(dir.path()))
            if (name != "Fam/Set/_data") files.push_back(name.substr(std::string("Fam/Set/").size()));
        EXPECT_EQ(files, c.files) << c.what;
        // This pass over the whole temporary folder catches any file written beside or above the
        // set, such as one from "..\\evil".
        for (const auto& [name, data] : FilesBelow(dir.path()))
            EXPECT_EQ(name.rfind("Fam/Set/", 0), 0u) << c.what << " wrote " << name;
    }
    // A pack that cannot be opened fails.
    EXPECT_FALSE(ExtractIconPack("/nonexistent/_data"));
}

TEST(IconPack, ReplacesFilesButNeverWritesThroughLinks) {
    TempDir dir;
    fs::create_directories(dir / "Set");
    testsupport::WriteFile(dir / "outside", "keep");
    fs::create_symlink(dir / "outside", dir / "Set/a.vmvi");
    testsupport::WriteFile(dir / "Set/b.vmvi", "old");
    testsupport::WriteFile(dir / "Set/_data", "VMPK" + Entry("A.vmvi", "new a") + Entry("b.vmvi", "new b") + '\0');
    // "A.vmvi" lowers to a.vmvi, the name of the existing link; the link gives way to a regular
    // file and the file outside keeps "keep".
    EXPECT_TRUE(ExtractIconPack((dir / "Set/_data").string()));
    EXPECT_EQ(testsupport::ReadFile(dir / "outside"), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / "Set/a.vmvi"));
    EXPECT_EQ(testsupport::ReadFile(dir / "Set/a.vmvi"), "new a");
    EXPECT_EQ(testsupport::ReadFile(dir / "Set/b.vmvi"), "new b");

    // A folder of the set that is a link (to a folder outside, or to one inside) is never written
    // through: the entry is refused and the pack kept.
    for (const char* linkTarget : {"../elsewhere", "."}) {
        TempDir other;
        fs::create_directories(other / "elsewhere");
        fs::create_directories(other / "Set");
        fs::create_symlink(linkTarget, other / "Set/sub");
        testsupport::WriteFile(other / "Set/_data", "VMPK" + Entry("Sub\\x.vmvi", "X") + '\0');
        // "Sub\\x.vmvi" becomes sub/x.vmvi, whose folder is the link, whether it points outside or
        // back at the set itself.
        EXPECT_FALSE(ExtractIconPackAndRemove((other / "Set/_data").string())) << linkTarget;
        EXPECT_TRUE(fs::exists(other / "Set/_data"));
        EXPECT_FALSE(fs::exists(other / "elsewhere/x.vmvi"));
        EXPECT_FALSE(fs::exists(other / "Set/x.vmvi"));
    }
}
