// File, folder, temp-file, field and size helpers of the installer.

#include "core/FileUtils.h"
#include "core/Registry.h"
#include "core/Sizes.h"
#include "core/TempFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Creates p, or truncates it if it exists, leaving a one-byte file.
void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

// Texts use a comma as the decimal separator, and the tenth is cut rather than rounded: 1048575
// bytes is 0.99999 Mb, giving "0,9"; 104858 bytes is 0.1000003 Mb, giving "0,1", while 104857
// bytes gives "0,0". Negative sizes show as zero.
TEST(InstallSizes, MegabyteTexts)
{
    const struct {
        int64_t value;
        bool kilobytes;
        const char* expected;
    } cases[] = {
        {200000000, false, "190,7 Mb"},      // 190.73 MB: the tenth is 7
        {125000000, false, "119,2 Mb"},
        {1048576, false, "1,0 Mb"},
        {1048575, false, "0,9 Mb"},
        {104857, false, "0,0 Mb"},
        {104858, false, "0,1 Mb"},
        {0, false, "0,0 Mb"},
        {-5, false, "0,0 Mb"},
        {int64_t(5) << 40, false, "5242880,0 Mb"}, // 5 TiB does not overflow
        {2048, true, "2,0 Mb"},
        {1536, true, "1,5 Mb"},
        {1023, true, "0,9 Mb"},
        {-1, true, "0,0 Mb"},
        {int64_t(3) << 32, true, "12582912,0 Mb"},   // 12 TiB of free space in kilobytes
    };
    // The kilobytes flag chooses the function, so the same table checks both byte and kilobyte
    // inputs.
    for (const auto& c : cases)
        EXPECT_EQ(c.kilobytes ? FormatMegabytesFromKB(c.value) : FormatMegabytes(c.value), c.expected)
            << c.value << (c.kilobytes ? " KB" : " bytes");
}

// GetField splits on the separator with a zero-based index; an empty field, an index past the last
// field or a negative index gives "".
TEST(InstallSizes, Fields)
{
    const struct {
        const char* text;
        int index;
        char sep;
        const char* expected;
    } cases[] = {
        {"Velmora Installation\n\n", 0, '\n', "Velmora Installation"},
        {"a,b,c", 1, ',', "b"}, {"a,b,c", 2, ',', "c"}, {"a,b,c", 3, ',', ""},
        {"a,,c", 1, ',', ""},  {"abc", 0, ',', "abc"}, {"", 0, ',', ""}, {"a,b", -1, ',', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetField(c.text, c.index, c.sep), c.expected) << c.text << " " << c.index;
}

TEST(InstallSizes, FreeSpaceMatchesDf)
{
    testsupport::TempDir dir;
    // The folder need not exist yet: its nearest existing parent is measured.
    const int64_t kb = GetDiskFreeKB((dir.path() / "not/yet/made").string());
    ASSERT_GT(kb, 0);
    // df -k reports available space in 1024-byte blocks, and tail -1 drops the header line,
    // leaving one number for fscanf.
    const std::string cmd = "df -k --output=avail '" + dir.path().string() + "' | tail -1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    long long dfKb = -1;
    ASSERT_EQ(fscanf(p, "%lld", &dfKb), 1);
    pclose(p);
    // Other programs write while this runs: a loose bound.
    EXPECT_NEAR(static_cast<double>(kb), static_cast<double>(dfKb), 1024.0 * 256);
    // An empty path gives -1.
    EXPECT_EQ(GetDiskFreeKB(""), -1);
}

TEST(InstallFiles, FoldersAndFiles)
{
    testsupport::TempDir dir;
    const std::string base = dir.path().string();
    // A trailing slash is accepted, and every missing level is created.
    EXPECT_TRUE(CreateFolderPath(base + "/one/two/"));
    EXPECT_TRUE(IsFolder(base + "/one/two"));
    // Only the folders above the file are made, not the file itself.
    EXPECT_TRUE(CreateParentFolders(base + "/a/b/file.txt"));
    EXPECT_TRUE(IsFolder(base + "/a/b"));
    // A bare name has no folder part to create, so the call returns false.
    EXPECT_FALSE(CreateParentFolders("file.txt"));

    Touch(dir.path() / "blocker");
    // A regular file in the middle of the path stops folder creation.
    EXPECT_FALSE(CreateFolderPath(base + "/blocker/sub/"));
    EXPECT_TRUE(IsRegularFile(base + "/blocker"));
    EXPECT_FALSE(IsRegularFile(base + "/one"));
    EXPECT_FALSE(IsRegularFile(""));
    EXPECT_TRUE(FileFound(base + "/blocker"));
    // FileFound is false for a folder, but true for a link whose target is missing (next lines),
    // so it tests the entry itself.
    EXPECT_FALSE(FileFound(base + "/one"));
    symlink("/nonexistent/target", (base + "/dangling").c_str());
    EXPECT_TRUE(FileFound(base + "/dangling"));
    // The link itself is removed, even though its target does not exist.
    DeleteFileIfExists(base + "/dangling");
    EXPECT_FALSE(FileFound(base + "/dangling"));

    // SplitPath leaves folder as it was when the path has no slash, which the "keep" value checks.
    std::string folder = "keep", name;
    SplitPath("/x/y/z.txt", folder, name);
    EXPECT_EQ(folder, "/x/y");
    EXPECT_EQ(name, "z.txt");
    folder = "keep";
    SplitPath("z.txt", folder, name);
    EXPECT_EQ(folder, "keep");
    EXPECT_EQ(name, "z.txt");
    // "." segments are dropped, and ".." removes the segment before it.
    EXPECT_EQ(MakeFullPath("/x/./y/../z"), "/x/z");
}

TEST(InstallFiles, JournalAndSettingsSnapshotPutBackWhatWasThere)
{
    testsupport::TempDir dir;
    const std::string home = dir.path().string();
    // The snapshot then covers the configuration file under this folder too.
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    std::ofstream(dir.path() / "kept.desktop") << "old entry";
    // A non-default mode, so the rollback can be seen to restore the mode as well as the content.
    chmod((home + "/kept.desktop").c_str(), 0755);
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Other", "Value", "before"));
    RegistrySnapshot snapshot;
    // The snapshot is taken before the journal begins and before any registry change.
    ASSERT_TRUE(snapshot.Take());

    // Remember before Begin is ignored, so this file is left alone by the rollback.
    gFileJournal.Remember(home + "/ignored"); // not active: nothing remembered
    gFileJournal.Begin();
    gFileJournal.Remember(home + "/kept.desktop");
    // A path that does not exist yet is remembered too: the rollback removes the file and the
    // folders made for it.
    gFileJournal.Remember(home + "/new/deeper/entry.desktop");
    std::ofstream(dir.path() / "kept.desktop") << "new entry";
    fs::create_directories(dir.path() / "new/deeper");
    std::ofstream(dir.path() / "new/deeper/entry.desktop") << "made";
    std::ofstream(dir.path() / "ignored") << "not the run's";
    WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Other", "Value", "after");
    WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora", "InstallDir", "/x/");
    WriteRegistryDword(RegistryRoot::CurrentUser, "SOFTWARE\\Velmora\\Quillora\\Options", "ApplicationLanguage", 163);

    // The file rollback runs first, then the registry restore, and both are checked afterwards.
    gFileJournal.RollBack();
    EXPECT_TRUE(snapshot.Restore());
    std::ifstream kept(dir.path() / "kept.desktop");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "old entry");
    EXPECT_EQ(fs::status(dir.path() / "kept.desktop").permissions() & fs::perms::all,
              fs::perms(0755));
    EXPECT_FALSE(fs::exists(dir.path() / "new")); // the folders the run made went with the file
    EXPECT_TRUE(fs::exists(dir.path() / "ignored"));
    std::string value;
    EXPECT_TRUE(ReadRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Other", "Value", value));
    EXPECT_EQ(value, "before");
    // Keys added after the snapshot are gone, and a configuration file that did not exist at the
    // snapshot is removed.
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora"));
    EXPECT_FALSE(fs::exists(dir.path() / "config/Velmora/Quillora.conf")); // it did not exist before
    // RollBack also ends the journal.
    EXPECT_FALSE(gFileJournal.Active());
}

TEST(InstallFiles, OwnLinksAndMovesToAnotherFileSystem)
{
    testsupport::TempDir dir;
    // HOME is saved and restored at the end, because UserOwnLink judges links by the home folder.
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", dir.path().c_str(), 1);
    // Another file system where there is one (/dev/shm is memory), else another folder.
    char templ[] = "/dev/shm/quillora-test-XXXXXX";
    // mkdtemp fills in templ in place; when it fails, a folder in the temporary directory is used
    // instead, so the test still runs without a second file system.
    std::string other = mkdtemp(templ) ? std::string(templ) : (dir.path() / "other").string();
    fs::create_directories(other);
    fs::create_directories(dir.path() / "data");
    // A link inside the data folder, owned by this user under HOME, leading to the other folder.
    fs::create_directory_symlink(other, dir.path() / "data/Stock Icons");
    const std::string root = (dir.path() / "data").string();
    EXPECT_TRUE(UserOwnLink(root + "/Stock Icons"));
    EXPECT_FALSE(UserOwnLink(root)); // not a link
    std::string why;
    // With own links not allowed, the call refuses and the reason names the link.
    EXPECT_FALSE(CreateFoldersBelow(root, "Stock Icons/Family", nullptr, false, &why));
    EXPECT_NE(why.find("Stock Icons is a link"), std::string::npos) << why;
    // With own links allowed, the folders are created inside the link's target.
    EXPECT_TRUE(CreateFoldersBelow(root, "Stock Icons/Family", nullptr, true, &why)) << why;
    EXPECT_TRUE(fs::is_directory(fs::path(other) / "Family"));
    EXPECT_TRUE(ReachedWithoutForeignLinks(root + "/Stock Icons/Family/a.svg", root, true));
    EXPECT_FALSE(ReachedWithoutForeignLinks(root + "/Stock Icons/Family/a.svg", root, false));
    // A path that climbs out of the root with ".." is refused even when own links are allowed.
    EXPECT_FALSE(ReachedWithoutForeignLinks(root + "/../x/a.svg", root, true));

    // A move onto the other file system keeps content, mode and time, and leaves no part file.
    std::ofstream(dir.path() / "from.svg") << "<svg/>";
    chmod((dir.path() / "from.svg").c_str(), 0755);
    // The modification time is set one day back, so the check below shows it was kept rather than
    // reset by the move.
    const auto time = fs::last_write_time(dir.path() / "from.svg") - std::chrono::hours(24);
    fs::last_write_time(dir.path() / "from.svg", time);
    const std::string to = root + "/Stock Icons/Family/a.svg";
    // When the target is on another file system, a rename cannot cross it, so the move must copy
    // content, mode and time itself.
    EXPECT_TRUE(MoveFile((dir.path() / "from.svg").string(), to));
    EXPECT_FALSE(fs::exists(dir.path() / "from.svg"));
    std::ifstream in(to);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "<svg/>");
    EXPECT_EQ(fs::status(to).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(fs::last_write_time(to), time);
    // Exactly one entry in the target folder: no temporary part file is left beside a.svg.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(other) / "Family"), fs::directory_iterator()), 1);
    // Outside the home folder a link is never the user's own.
    setenv("HOME", (dir.path() / "elsewhere").c_str(), 1);
    // With HOME elsewhere, the same link no longer counts as the user's own.
    EXPECT_FALSE(UserOwnLink(root + "/Stock Icons"));
    if (savedHome.empty())
        unsetenv("HOME");
    else
        setenv("HOME", savedHome.c_str(), 1);
    // The other folder may lie outside the temporary folder, so it is removed explicitly.
    fs::remove_all(other);
}

TEST(InstallFiles, WriteAllAndNoFollowCreation)
{
    testsupport::TempDir dir;
    const std::string target = (dir.path() / "victim").string();
    Touch(target);
    const std::string link = (dir.path() / "link").string();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // The path is a link, so CreateFileForWriting returns -1 rather than opening the target.
    EXPECT_EQ(CreateFileForWriting(link), -1); // never writes through a planted link
    std::ifstream victim(target);
    std::string content;
    victim >> content;
    // The link's target keeps its original one-byte content.
    EXPECT_EQ(content, "x");

    const std::string path = (dir.path() / "out.bin").string();
    const int fd = CreateFileForWriting(path);
    ASSERT_GE(fd, 0);
    std::string big(100000, 'q');
    // All 100000 bytes must reach the file, as the size check after close shows.
    EXPECT_TRUE(WriteAll(fd, big.data(), big.size()));
    close(fd);
    EXPECT_EQ(fs::file_size(path), big.size());
    // A bad descriptor makes WriteAll return false.
    EXPECT_FALSE(WriteAll(-1, "a", 1));
}

TEST(InstallFiles, DeleteFileAndEmptyFoldersStopsAtTheInstallFolder)
{
    testsupport::TempDir dir;
    const fs::path root = dir.path() / "Quillora";
    fs::create_directories(root / "share/icons/large");
    fs::create_directories(root / "share/other");
    Touch(root / "share/icons/large/a.png");
    Touch(root / "keep.txt");
    // Removing a.png empties "large" and then "icons", so both go; "share" still holds "other" and
    // stays.
    EXPECT_TRUE(DeleteFileAndEmptyFolders((root / "share/icons/large/a.png").string(), root.string()));
    EXPECT_FALSE(fs::exists(root / "share/icons"));   // emptied folders go
    EXPECT_TRUE(fs::exists(root / "share/other"));    // a folder with other content stays
    EXPECT_TRUE(fs::exists(root / "keep.txt"));

    fs::remove_all(root / "share/other");
    Touch(root / "share/last.txt");
    // With keep.txt gone, the root will be empty after the next delete, which shows that the stop
    // folder is kept even when empty.
    fs::remove(root / "keep.txt");
    DeleteFileAndEmptyFolders((root / "share/last.txt").string(), root.string());
    EXPECT_FALSE(fs::exists(root / "share"));
    EXPECT_TRUE(fs::exists(root));  // the stop folder itself is kept, and nothing above it goes
    EXPECT_TRUE(fs::exists(dir.path()));
}

TEST(InstallFiles, ReplaceFileWholeLeavesTheOldFileOrTheNewOne)
{
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "quillora-uninstall").string();
    std::ofstream(path) << "old program";
    // Replaced whole, with its mode; nothing else is left beside it.
    ASSERT_TRUE(ReplaceFileWhole(path, "new program", 0755));
    EXPECT_EQ(testsupport::ReadFile(path), "new program");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // A write that fails (as on a full disk) keeps the old file as it was and leaves no part.
    {
        // With this variable set to the same label as the call's last argument, the write fails as
        // on a full disk, with errno set to ENOSPC.
        testsupport::ScopedEnv full("QUILLORA_SETUP_TEST_DISK_FULL", "entries");
        EXPECT_FALSE(ReplaceFileWhole(path, "third", 0644, "entries"));
        EXPECT_EQ(errno, ENOSPC);
    }
    // The old content is unchanged and no part file is left.
    EXPECT_EQ(testsupport::ReadFile(path), "new program");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // A planted link is replaced, never written through.
    const std::string victim = (dir.path() / "victim").string();
    std::ofstream(victim) << "theirs";
    const std::string link = (dir.path() / "entry.desktop").string();
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    // The link is replaced by a regular file; its target keeps its own content.
    ASSERT_TRUE(ReplaceFileWhole(link, "ours", 0644));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(testsupport::ReadFile(link), "ours");
    EXPECT_EQ(testsupport::ReadFile(victim), "theirs");
    // A folder that cannot be written: false, errno says why.
    EXPECT_FALSE(ReplaceFileWhole((dir.path() / "missing" / "file").string(), "x", 0644));
    EXPECT_EQ(errno, ENOENT);
}

TEST(InstallFiles, FolderTrustFindsWhatAnotherUserCouldChange)
{
    testsupport::TempDir dir;
    const fs::path root = dir.path();
    // The test root gets mode 0755 so that only the folders made below decide each result.
    fs::permissions(root, fs::perms(0755));
    fs::create_directories(root / "own/Quillora");
    fs::create_directories(root / "open");
    // A world-writable folder without the sticky bit lets other users rename or replace entries in
    // it, so any folder below it is reported as OthersWrite.
    fs::permissions(root / "open", fs::perms(0777));
    fs::create_directories(root / "sticky/mine");
    // A sticky, world-writable folder is accepted on the way to the target, but the folder itself
    // is still reported.
    fs::permissions(root / "sticky", fs::perms(01777));
    fs::permissions(root / "sticky/mine", fs::perms(0755));
    struct Case {
        fs::path folder;
        FolderTrust::Kind kind;
        fs::path matter;
    };
    std::vector<Case> cases = {
        {root / "own/Quillora", FolderTrust::Safe, {}},
        {root / "own/Quillora/not/made/yet", FolderTrust::Safe, {}},
        {root / "open/Quillora", FolderTrust::OthersWrite, root / "open"},  // on the way, not sticky
        {root / "sticky/mine/Quillora", FolderTrust::Safe, {}},             // sticky on the way: fine
        {root / "sticky", FolderTrust::OthersWrite, root / "sticky"},       // the folder itself
    };
    // Another user's folder and link: only the superuser can make them here.
    if (geteuid() == 0) {
        // The other user's id, used for the chown calls below.
        constexpr uid_t kOther = 65534;
        fs::create_directories(root / "theirs/Quillora");
        ASSERT_EQ(chown((root / "theirs").c_str(), kOther, kOther), 0);
        fs::create_directories(root / "rootfolder");
        // lchown changes the owner of the link itself, so the link, not its target, belongs to the
        // other user.
        ASSERT_EQ(symlink((root / "rootfolder").c_str(), (root / "sticky/Quillora").c_str()), 0);
        ASSERT_EQ(lchown((root / "sticky/Quillora").c_str(), kOther, kOther), 0);
        cases.push_back({root / "theirs/Quillora", FolderTrust::OtherOwner, root / "theirs"});
        cases.push_back({root / "sticky/Quillora", FolderTrust::OtherLink, root / "sticky/Quillora"});
        // A folder below another user's link reports the link.
        cases.push_back({root / "sticky/Quillora/sub", FolderTrust::OtherLink, root / "sticky/Quillora"});
    }
    // A link of this user is followed: what matters is where it leads.
    fs::create_directory_symlink(root / "open", root / "own/to-open");
    cases.push_back({root / "own/to-open/Quillora", FolderTrust::OthersWrite, root / "open"});
    for (const Case& c : cases) {
        const FolderTrust trust = CheckFolderTrust(c.folder.string());
        EXPECT_EQ(trust.kind, c.kind) << c.folder;
        // For each unsafe result, the reported path must be the folder that matters, and the text
        // shown to the user must contain it.
        if (c.kind != FolderTrust::Safe) {
            EXPECT_EQ(trust.path, c.matter.string()) << c.folder;
            EXPECT_NE(FolderTrustText(trust).find(c.matter.string()), std::string::npos) << FolderTrustText(trust);
        }
    }
}

// Checks that text is well-formed UTF-8 by lead-byte pattern and continuation bytes, so a
// shortened path can be shown not to have cut a character.
bool ValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is
        // 4, and any other lead is invalid. For example, 0xC3 >> 5 is 6, so 2.
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence that runs past the end of the text is invalid.
        if (length == 0 || i + length > text.size())
            return false;
        // Each following byte must have the form 10xxxxxx.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(InstallFiles, ShortenedPathsKeepTheNameAndFit)
{
    // 60 two-byte characters, 120 bytes in all.
    std::string accents;
    for (int i = 0; i < 60; ++i)
        accents += "\xc3\xa9";
    // Too long for 90 bytes, so the middle must be cut while the start and the folder and file
    // names at the end are kept.
    const std::string deep = "/home/someone/" + std::string(150, 'd') + "/Quillora/usage.html";
    const struct {
        std::string path;
        size_t max;
        std::string start, end;
    } cases[] = {
        {"/short/usage.html", 90, "/short/usage.html", "/short/usage.html"},
        {deep, 90, "/home/someone/ddd", "dd/Quillora/usage.html"},
        {"/a/" + std::string(200, 'n') + ".html", 60, "/a/nnn", "nnn.html"},
        // Characters of several bytes are never cut.
        {"/home/" + std::string(50, 'x') + "/" + accents + "/f", 80, "/home/xx", "/f"},
    };
    for (const auto& c : cases) {
        // Each result must fit max bytes, start with the expected head, end with the expected tail
        // and stay valid UTF-8. The accented path is 179 bytes, so the cut for 80 falls among the
        // two-byte characters.
        const std::string shown = ShortenedPath(c.path, c.max);
        EXPECT_LE(shown.size(), c.max) << shown;
        EXPECT_EQ(shown.rfind(c.start, 0), 0u) << shown;
        EXPECT_EQ(shown.substr(shown.size() - c.end.size()), c.end) << shown;
        EXPECT_TRUE(ValidUtf8(shown)) << shown;
    }
}

// Resets the temporary folder the installer keeps, before and after each test, so each test
// resolves it from its own environment.
class InstallTempFiles : public ::testing::Test {
protected:
    void SetUp() override { ResetInstallTempFolder(); }
    void TearDown() override { ResetInstallTempFolder(); }
};

TEST_F(InstallTempFiles, PrivateFolderAndProbeLeavesNothing)
{
    testsupport::TempDir dir;
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    // The folder lies below the cache home, ends in a slash, has mode 0700, and is empty: nothing
    // used to test it is left behind.
    const std::string folder = GetInstallTempFolder();
    EXPECT_EQ(folder, dir.path().string() + "/Velmora/Installer/");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(InstallTempFiles, UnusableCacheFallsBackToAPrivateTempFolder)
{
    // The cache's "Velmora" is a file here (a read-only folder does not stop root), so the first
    // candidate cannot be used.
    testsupport::TempDir cache, tmp;
    // A file named like the vendor folder blocks the cache path; mode bits alone would not stop a
    // test run as root.
    Touch(cache.path() / "Velmora");
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    setenv("TMPDIR", tmp.path().c_str(), 1);
    std::string folder;
    EXPECT_TRUE(GetWritableTempFolder(folder));
    // TMPDIR is cleared right after the call, so later tests do not inherit it.
    unsetenv("TMPDIR");
    // The fallback is a new folder with a fixed prefix under TMPDIR, with mode 0700 and empty, and
    // the blocking file is left in place.
    EXPECT_EQ(folder.rfind(tmp.path().string() + "/velmora-inst-", 0), 0u) << folder;
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_regular_file(cache.path() / "Velmora"));
}

TEST_F(InstallTempFiles, ForeignOrOpenCacheFolderIsMadePrivate)
{
    testsupport::TempDir cache;
    fs::create_directories(cache.path() / "Velmora/Installer");
    // An existing world-writable folder at the cache location.
    chmod((cache.path() / "Velmora/Installer").c_str(), 0777);
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    std::string folder;
    ASSERT_TRUE(GetWritableTempFolder(folder));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The folder returned has mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link in place of the private folder is never used.
    testsupport::TempDir other, tmp;
    fs::create_directories(other.path() / "Velmora");
    fs::create_directories(other.path() / "elsewhere");
    // A link at the private folder's place makes the call fall back to TMPDIR.
    fs::create_directory_symlink(other.path() / "elsewhere", other.path() / "Velmora/Installer");
    setenv("XDG_CACHE_HOME", other.path().c_str(), 1);
    setenv("TMPDIR", tmp.path().c_str(), 1);
    ASSERT_TRUE(GetWritableTempFolder(folder));
    unsetenv("TMPDIR");
    EXPECT_EQ(folder.rfind(tmp.path().string() + "/velmora-inst-", 0), 0u) << folder;
}

TEST_F(InstallTempFiles, NamesAreUniqueLowerCaseAndExclusive)
{
    testsupport::TempDir dir;
    const std::string folder = dir.path().string();
    // The extension is lower-cased, an empty prefix becomes "inst", and the counter has four
    // digits, starting at 0001.
    EXPECT_EQ(MakeUniqueTempFileName("TMP", folder, ""), folder + "/inst0001.tmp");
    Touch(dir.path() / "inst0001.tmp");
    // A trailing slash on the folder is accepted, and the counter skips the existing 0001.
    EXPECT_EQ(MakeUniqueTempFileName("tmp", folder + "/", "inst"), folder + "/inst0002.tmp");
    EXPECT_EQ(MakeUniqueTempFileName("cab", folder, "pay"), folder + "/pay0001.cab");

    // A link planted at the next free name is skipped, and its target never created.
    const std::string target = folder + "/planted-target";
    // A dangling link at the next free name: creation must skip it, not create its target.
    ASSERT_EQ(symlink(target.c_str(), (folder + "/inst0002.tmp").c_str()), 0);
    TempFile t = CreateUniqueTempFile("TMP", folder, "");
    ASSERT_GE(t.fd, 0);
    close(t.fd);
    // The link's name is skipped, so the file gets 0003, is created with mode 0600, and the link's
    // target is never created.
    EXPECT_EQ(t.path, folder + "/inst0003.tmp");
    EXPECT_FALSE(fs::exists(target));
    struct stat st {};
    ASSERT_EQ(stat(t.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(InstallTempFiles, AllNamesTaken)
{
    testsupport::TempDir dir;
    // All 9999 four-digit names for prefix "x" are taken.
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "x%04d.tmp", n);
        close(open((dir.path() / name).c_str(), O_CREAT | O_WRONLY, 0600));
    }
    // With every number taken, the name is "" and the create returns a negative descriptor;
    // another prefix still starts at 0001.
    EXPECT_EQ(MakeUniqueTempFileName("tmp", dir.path().string(), "x"), "");
    EXPECT_LT(CreateUniqueTempFile("tmp", dir.path().string(), "x").fd, 0);
    EXPECT_EQ(MakeUniqueTempFileName("tmp", dir.path().string(), "y"), dir.path().string() + "/y0001.tmp");
}

TEST_F(InstallTempFiles, WriteBytesToTempFile)
{
    testsupport::TempDir dir;
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    // 70000 bytes of i * 7, wrapping past 255 and including zero bytes, so the file write must be
    // binary-safe.
    std::string payload(70000, '\0');
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);
    const std::string path = WriteBytesToTempFile(payload.data(), payload.size());
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, payload);
}

} // namespace
