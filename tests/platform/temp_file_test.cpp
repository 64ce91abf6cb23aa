// Temporary files beside a target: made new, private and unpredictable; committed in one rename
// that replaces a link at the target instead of writing through it; failures leave the target
// whole; leftovers of killed writes are found by their names and removed without following links.
#include "platform/TempFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::FileSizeLimit;
using testsupport::WriteFile;

namespace {

wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

unsigned ModeOf(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(TempFile, NewPrivateUnpredictableFilesCommittedInOneRename) {
    TempDir dir;
    const fs::path target = dir / "doc.vmicp";
    ASSERT_TRUE(WriteFile(target, "old"));
    fs::permissions(target, fs::perms(0640));

    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        platform::TemporaryFile file(W(target));
        ASSERT_TRUE(file.IsOk()) << file.Error();
        const std::string name = fs::path(file.Path().utf8_string()).filename().string();
        EXPECT_TRUE(platform::IsTemporaryNameOf(wxString::FromUTF8(name), "doc.vmicp")) << name;
        EXPECT_EQ(ModeOf(file.Path().utf8_string()), 0600u);
        EXPECT_TRUE(seen.insert(name).second) << "a name came twice: " << name;
    }
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"doc.vmicp"}) << "uncommitted files are removed";

    {
        platform::TemporaryFile file(W(target), true);
        ASSERT_TRUE(file.Write("new text", 8));
        struct stat before;
        ::stat(target.c_str(), &before);
        ASSERT_TRUE(file.Commit());
        struct stat after;
        ::stat(target.c_str(), &after);
        EXPECT_NE(before.st_ino, after.st_ino) << "replaced by rename, not rewritten in place";
    }
    EXPECT_EQ(ReadFile(target), "new text");
    EXPECT_EQ(ModeOf(target), 0640u) << "the replaced file's mode is kept";
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"doc.vmicp"});

    // A new file takes 0666 less the umask; an explicit mode wins.
    {
        platform::TemporaryFile file(W(dir / "fresh"));
        ASSERT_TRUE(file.Write("x", 1) && file.Commit());
        EXPECT_EQ(ModeOf(dir / "fresh"), 0666u & ~platform::CurrentUmask());
        platform::TemporaryFile other(W(dir / "fresh"));
        ASSERT_TRUE(other.Commit(0600));
        EXPECT_EQ(ModeOf(dir / "fresh"), 0600u);
    }
}

TEST(TempFile, LinksAtTheTargetAreReplacedAndFailuresKeepTheTarget) {
    TempDir dir;
    const fs::path outside = dir / "outside.txt";
    ASSERT_TRUE(WriteFile(outside, "precious"));
    fs::create_directories(dir / "out");
    const fs::path target = dir / "out" / "icon.svg";
    fs::create_symlink(outside, target);

    platform::TemporaryFile file(W(target));
    ASSERT_TRUE(file.Write("<svg/>", 6) && file.Commit());
    EXPECT_EQ(ReadFile(outside), "precious");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadFile(target), "<svg/>");

    // Writing by name after the descriptor is closed reaches the private file, not a link.
    {
        platform::TemporaryFile byName(W(target));
        ASSERT_TRUE(byName.CloseDescriptor());
        ASSERT_TRUE(WriteFile(byName.Path().utf8_string(), "<svg id='2'/>"));
        ASSERT_TRUE(byName.Commit());
    }
    EXPECT_EQ(ReadFile(target), "<svg id='2'/>");

    // A write that fails (as on a full disk) or is never committed leaves the target as it was
    // and no temporary file behind.
    {
        FileSizeLimit full(4);
        platform::TemporaryFile failing(W(target));
        ASSERT_TRUE(failing.IsOk());
        EXPECT_FALSE(failing.Write("0123456789", 10));
        EXPECT_EQ(failing.Error(), EFBIG);
    }
    // A folder in the target's place is not replaced.
    fs::create_directories(dir / "out" / "folder.svg");
    {
        platform::TemporaryFile onFolder(W(dir / "out" / "folder.svg"));
        ASSERT_TRUE(onFolder.IsOk());
        EXPECT_FALSE(onFolder.Commit());
    }
    EXPECT_EQ(ReadFile(target), "<svg id='2'/>");
    EXPECT_EQ(Names(dir / "out"), (std::set<std::string>{"icon.svg", "folder.svg"}));

    // No file can be made in a missing folder; nothing is created on the way.
    platform::TemporaryFile missing(W(dir / "no" / "such" / "x"));
    EXPECT_FALSE(missing.IsOk());
    EXPECT_FALSE(missing.Commit());
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(TempFile, LeftoversOfKilledWritesAreRemovedByName) {
    TempDir dir;
    const fs::path outside = dir / "outside.txt";
    ASSERT_TRUE(WriteFile(outside, "precious"));
    fs::create_directories(dir / "docs");
    const fs::path docs = dir / "docs";
    ASSERT_TRUE(WriteFile(docs / "a.vmicp", "doc"));
    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry entries[] = {
        {".a.vmicp.Ab3dEf9hIj0K.part", true},   // a killed save's file
        {".a.vmicp.zzzzzzzzzzzz.part", true},
        {".a.vmicp.Ab3dEf9hIj0.part", false},   // 11 characters
        {".a.vmicp.Ab3dEf9hIj0K-.part", false},  // 13
        {".a.vmicp.Ab3dEf9h_j0K.part", false},  // not a letter or digit
        {".b.vmicp.Ab3dEf9hIj0K.part", false},  // another document's
        {"a.vmicp.Ab3dEf9hIj0K.part", false},
        {".a.vmicp.Ab3dEf9hIj0K.partx", false},
    };
    for (const Entry& e : entries) ASSERT_TRUE(WriteFile(docs / e.name, "x"));
    // A link with a leftover's name is removed as a link; what it points to stays.
    fs::create_symlink(outside, docs / ".a.vmicp.LinkLinkLink.part");

    EXPECT_EQ(platform::RemoveLeftoverTemporaries(W(docs / "a.vmicp")), 3u);
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(docs / e.name), !e.removed) << e.name;
    EXPECT_FALSE(fs::is_symlink(docs / ".a.vmicp.LinkLinkLink.part"));
    EXPECT_EQ(ReadFile(outside), "precious");
    EXPECT_EQ(ReadFile(docs / "a.vmicp"), "doc");
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(W(dir / "missing" / "a.vmicp")), 0u);

    // Very long names keep the temporary name within the file-name limit and still match.
    const std::string longName(230, 'n');
    platform::TemporaryFile file(W(docs / longName));
    ASSERT_TRUE(file.IsOk()) << file.Error();
    const wxString made = wxString::FromUTF8(fs::path(file.Path().utf8_string()).filename().string());
    EXPECT_LE(made.length(), 255u);
    EXPECT_TRUE(platform::IsTemporaryNameOf(made, wxString(longName)));
}
