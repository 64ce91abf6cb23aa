/*
 * Tests for zip extraction: entries that try to leave the destination, symbolic links, archives
 * made by the zip command, missing and truncated archives, linked folders already in the
 * destination, and archives that inflate past set limits. Archives are built by fixture helpers
 * from entry specs, where "name=content" is a file, "name/" a folder and "name->target" a link;
 * most tests need /usr/bin/python3 to build them. Each test compares a FilesBelow snapshot of the
 * destination with the expected map and searches the LogCapture text for the expected message.
 * ExtractZipFilesAndRemove deletes the archive only when extraction succeeds.
 */
#include "utilities/ZipExtract.h"

#include "LogCapture.h"
#include "TestSupport.h"
#include "ZipFixture.h"

#include <wx/log.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

using testsupport::LogCapture;
using testsupport::MakeZip;
using testsupport::MakeZips;
using testsupport::ZipSpec;


// Keys are paths relative to root. A link is recorded as "<link>" and tested before is_directory,
// which would follow it; the iterator does not descend through directory links, so a link's target
// is never walked. Folders get a trailing '/' and empty content.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = e.path().lexically_relative(root).string();
        if (e.is_symlink()) files[rel] = "<link>";
        else if (e.is_directory()) files[rel + "/"] = "";
        else files[rel] = testsupport::ReadFile(e.path());
    }
    return files;
}

}  // namespace

// Refused entries fail the whole call, yet the other entries are still written: "ok" survives next
// to "../x". The destination sits two levels below dir, so any escape still lands inside dir,
// where the later loop catches it.
TEST(ZipExtract, HostileArchivesStayInTheDestination) {
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists("/usr/bin/python3"), "/usr/bin/python3 is not installed");
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        bool ok;
        std::map<std::string, std::string> files;  // below the destination
        const char* logged;
    };
    // A file under "sub/" with no "sub/" folder entry is not written, so extraction does not
    // create missing parent folders itself. Likewise "d/x" fails after the link "d" is skipped.
    const Case cases[] = {
        {"plain", {"Set/", "Set/large/", "Set/large/a.vmvi=A", "top.txt=T"}, true,
         {{"Set/", ""}, {"Set/large/", ""}, {"Set/large/a.vmvi", "A"}, {"top.txt", "T"}}, nullptr},
        {"climbs out", {"../x=E", "ok=O"}, false, {{"ok", "O"}}, "Refusing the unsafe zip entry '../x'."},
        {"climbs out inside", {"a/", "a/../../x=E"}, false, {{"a/", ""}}, "unsafe zip entry"},
        {"absolute", {"/abs=A", "ok=O"}, false, {{"ok", "O"}}, "Refusing the unsafe zip entry '/abs'."},
        {"drive letter", {"C:\\x=A"}, false, {}, "unsafe zip entry"},
        {"link", {"link->/etc/passwd", "ok=O"}, true, {{"ok", "O"}}, "Skipping the symbolic link 'link'"},
        {"link then file through it", {"d->..", "d/x=E"}, false, {}, "Can not create file '"},
        {"no folder entry", {"sub/f.txt=F"}, false, {}, "Can not create file '"},
    };
    TempDir archives;
    std::vector<ZipSpec> specs;
    // All archives are built in one MakeZips call and named by index, so case i uses specs[i].
    for (const Case& c : cases) specs.push_back({archives / (std::to_string(specs.size()) + ".zip"), c.entries});
    MakeZips(specs);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        TempDir dir;
        // Each case works on its own copy because a successful extraction deletes the archive.
        fs::copy_file(specs[i].first, dir / "a.zip");
        const fs::path dest = dir / "out/deep";
        fs::create_directories(dest);
        LogCapture log;
        EXPECT_EQ(ExtractZipFilesAndRemove((dir / "a.zip").string(), dest.string()), c.ok) << c.what;
        EXPECT_EQ(fs::exists(dir / "a.zip"), !c.ok) << c.what << ": the archive is removed only after success";
        EXPECT_EQ(FilesBelow(dest), c.files) << c.what;
        std::map<std::string, std::string> all = FilesBelow(dir.path());
        // The prefix test (rfind at 0) accepts only the archive, "out/" and paths under
        // "out/deep".
        for (const auto& [name, content] : all)
            EXPECT_TRUE(name == "a.zip" || name == "out/" || name.rfind("out/deep", 0) == 0) << c.what << " wrote " << name;
        if (c.logged) {
            EXPECT_NE(log.text.find(c.logged), std::string::npos) << c.what << ": " << log.text;
        }
        // A successful case may log skipped links but no "Can not" error.
        if (c.ok) {
            EXPECT_EQ(log.text.find("Can not"), std::string::npos) << log.text;
        }
    }
}

// The stored paths start with "Fam/" because zip runs from inside src. The snapshots must match,
// including the UTF-8 file name and the 50000-byte file, and the extracted file and folder must
// have modes 0644 and 0755.
TEST(ZipExtract, UnpacksArchivesOfTheZipCommand) {
    QUILLORA_REQUIRE_PROGRAM("zip");
    TempDir dir;
    fs::create_directories(dir / "src/Fam/Set/large");
    testsupport::WriteFile(dir / "src/Fam/_iconset", "info");
    testsupport::WriteFile(dir / "src/Fam/Set/large/K\xC3\xA4se.vmvi", std::string(50000, 'k'));
    testsupport::WriteFile(dir / "src/Fam/Set/readme.txt", "hello");
    fs::current_path(dir / "src");
    const auto zipped = testsupport::Run({"zip", "-qr", (dir / "a.zip").string(), "Fam"});
    ASSERT_EQ(zipped.status, 0) << zipped.output;
    fs::create_directories(dir / "out");
    EXPECT_TRUE(ExtractZipFiles((dir / "a.zip").string(), (dir / "out").string()));
    EXPECT_EQ(FilesBelow(dir / "out"), FilesBelow(dir / "src"));
    struct stat st;
    ASSERT_EQ(stat((dir / "out/Fam/Set/readme.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(stat((dir / "out/Fam/Set").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // Moves the working directory off the temporary tree before TempDir goes out of scope.
    fs::current_path("/");
}

// A missing archive fails with "Can not open file"; without python3 the test ends there, skipping
// the truncated-archive case.
TEST(ZipExtract, UnreadableArchives) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(ExtractZipFiles((dir / "missing.zip").string(), dir.path().string()));
    EXPECT_NE(log.text.find("Can not open file '"), std::string::npos) << log.text;
    if (!fs::exists("/usr/bin/python3")) return;
    // A damaged entry (its data cut short) fails and the archive stays.
    MakeZip(dir / "a.zip", {"big=" + std::string(5000, 'x') + "0123456789abcdefghijklmnopqrstuvwxyz"});
    std::string bytes = testsupport::ReadFile(dir / "a.zip");
    // Only the first 60 bytes are kept, far short of the 5000-byte entry, and the failed call must
    // leave cut.zip in place.
    bytes.resize(60);
    testsupport::WriteFile(dir / "cut.zip", bytes);
    fs::create_directories(dir / "out");
    EXPECT_FALSE(ExtractZipFilesAndRemove((dir / "cut.zip").string(), (dir / "out").string()));
    EXPECT_TRUE(fs::exists(dir / "cut.zip"));
}

// A folder in the destination that is a link leads nowhere: entries below it are refused, whether
// the link points out of the destination or back into it, and the rest is unpacked.
TEST(ZipExtract, NeverWritesThroughLinkedFolders) {
    // Runs once with a link leading out to a sibling folder and once with a link back into out
    // itself. In both runs entries under "sub" are refused, nothing reaches "elsewhere", "ok" is
    // written, the link stays and the call returns false.
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists("/usr/bin/python3"), "/usr/bin/python3 is not installed");
    TempDir dir;
    MakeZip(dir / "a.zip", {"sub/", "sub/x=E", "sub/deeper/", "ok=O"});
    for (const char* linkTarget : {"../elsewhere", "."}) {
        SCOPED_TRACE(linkTarget);
        TempDir run;
        fs::create_directories(run / "out");
        fs::create_directories(run / "elsewhere");
        // The link target is relative to the link's folder, so "../elsewhere" resolves to
        // run/elsewhere and "." to out.
        fs::create_symlink(linkTarget, run / "out/sub");
        LogCapture log;
        EXPECT_FALSE(ExtractZipFiles((dir / "a.zip").string(), (run / "out").string()));
        EXPECT_NE(log.text.find("Refusing the zip entry 'sub/x': a folder on its way is a symbolic link."), std::string::npos)
            << log.text;
        EXPECT_TRUE(fs::is_empty(run / "elsewhere"));
        EXPECT_EQ(FilesBelow(run / "out"), (std::map<std::string, std::string>{{"ok", "O"}, {"sub", "<link>"}}));
    }
}

// Archives that inflate far beyond their size, or list too many entries, are refused with an
// error: before anything is written when their directory says so, and while unpacking (the file
// being written removed) once an entry passes the size its directory states.
TEST(ZipExtract, BombsAreRefusedWithinTheLimits) {
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists("/usr/bin/python3"), "/usr/bin/python3 is not installed");
    // zip path, entry count, MiB of zeros per entry, stated size (-1: the real one).
    const char* script = R"(
import sys, zipfile, struct
path, count, mib, stated = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(count):
        with z.open('f%d' % i, 'w') as f:
            for _ in range(mib): f.write(bytes(1 << 20))
if stated >= 0:
    data = bytearray(open(path, 'rb').read())
    for sig, at in ((b'PK\x03\x04', 22), (b'PK\x01\x02', 24)):
        p = data.find(sig)
        while p >= 0:
            data[p + at:p + at + 4] = struct.pack('<I', stated)
            p = data.find(sig, p + 4)
    open(path, 'wb').write(bytes(data))
)";
    struct Case {
        const char* what;
        int count, mib, stated;
        ZipLimits limits;
        bool ok;
        const char* logged;
    };
    // Each custom ZipLimits changes only the fields set below it from a default-built value.
    ZipLimits small;
    small.ratioFloor = 1 << 20;
    small.maxRatio = 1;
    ZipLimits fewEntries;
    fewEntries.maxEntries = 3;
    ZipLimits smallEntries;
    // 2 << 20 is 2 MiB. The case with two 3 MiB entries is refused while two entries of exactly 2
    // MiB pass, so the per-entry cap is inclusive.
    smallEntries.maxEntryInflated = 2 << 20;
    const Case cases[] = {
        {"128 MiB from a small archive", 1, 128, -1, ZipLimits(), false, "it unpacks to 128"},
        {"within the limits", 2, 1, -1, ZipLimits(), true, nullptr},
        {"too many entries", 5, 0, -1, fewEntries, false, "it lists 5 entries, more than 3"},
        {"understated sizes beyond the bound", 1, 3, 1000, small, false, "'f0' unpacks to more than the 1000 bytes"},
        {"an entry beyond the entry cap", 2, 3, -1, smallEntries, false, "an entry unpacks to 3"},
        {"an entry understating its size", 1, 3, 1000, smallEntries, false, "'f0' unpacks to more than the 1000 bytes"},
        // Within every bound, but stopped where its claim ends, not after inflating it all.
        {"an entry claiming 100 bytes", 1, 8, 100, ZipLimits(), false,
         "'f0' unpacks to more than the 100 bytes its directory states"},
        {"entries at the entry cap", 2, 2, -1, smallEntries, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto made = testsupport::Run({"/usr/bin/python3", "-c", script, (dir / "a.zip").string(),
                                            std::to_string(c.count), std::to_string(c.mib), std::to_string(c.stated)});
        ASSERT_EQ(made.status, 0) << made.output;
        fs::create_directories(dir / "out");
        LogCapture log;
        EXPECT_EQ(ExtractZipFiles((dir / "a.zip").string(), (dir / "out").string(), c.limits), c.ok) << log.text;
        // Every refusal, including one caught midway through inflating, leaves nothing in out, so
        // a partly written file is removed.
        if (c.logged) {
            EXPECT_NE(log.text.find(c.logged), std::string::npos) << "[" << log.text << "]";
            EXPECT_TRUE(FilesBelow(dir / "out").empty()) << "nothing of a refused archive stays";
        } else {
            // On success exactly one file per entry is written.
            EXPECT_EQ(FilesBelow(dir / "out").size(), size_t(c.count));
        }
    }
}
