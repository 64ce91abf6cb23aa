/*
 * Tests the path helpers that the rest of the program builds file names with. It covers turning
 * stored paths with backslashes into slash paths, joining a folder and a name, and deciding
 * whether a string is exactly one path component. It also covers normalizing relative entries
 * while refusing any that leave their root, and finding children by name regardless of case in a
 * real temporary folder.
 */
#include "platform/Paths.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::TempDir;

TEST(Paths, StoredPathsAndJoining) {
    EXPECT_EQ(platform::FromStoredPath("Fam\\Set\\large\\a.vmvi"), "Fam/Set/large/a.vmvi");
    struct Case { const char* folder; const char* name; const char* joined; };
    // At the seam exactly one slash is kept, however many the two sides bring; an empty side
    // yields the other side unchanged, and a root folder keeps its leading slash.
    for (const Case& c : {Case{"a", "b", "a/b"}, Case{"a/", "b", "a/b"}, Case{"a/", "/b", "a/b"},
                          Case{"", "b", "b"}, Case{"a", "", "a"}, Case{"/", "x", "/x"}})
        EXPECT_EQ(platform::JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(Paths, SinglePathComponent) {
    // A file system holds every control character but NUL in a name: such files are found.
    for (const char* good : {"Family", "home-2", "a b", "ünïcode", "x.vmvi", "..x", "tab\there", "ctl\x01\x1bx.svg"})
        EXPECT_TRUE(platform::IsSinglePathComponent(wxString::FromUTF8(good))) << good;
    // The embedded NUL is built with wxUniChar(0) so that the wxString really holds it instead of
    // ending at it.
    for (const wxString& bad : {wxString(), wxString("."), wxString(".."), wxString("a/b"), wxString("a\\b"),
                                wxString("/abs"), wxString("nul") + wxUniChar(0) + "x.svg"})
        EXPECT_FALSE(platform::IsSinglePathComponent(bad)) << bad;
}

TEST(Paths, NormalizeRelativePathRefusesEscapes) {
    struct Case { const char* entry; const char* normalized; };  // nullptr: refused
    // Backslashes become slashes, and empty, "." and trailing segments drop out; any "..", a
    // leading separator, a drive prefix, a line break, or a result with no segments is refused.
    for (const Case& c : {Case{"Large\\Home.vmvi", "Large/Home.vmvi"}, Case{"a//b/./c", "a/b/c"},
                          Case{"dir/", "dir"}, Case{"./x", "x"}, Case{"../x", nullptr},
                          Case{"a/../../x", nullptr}, Case{"a/..", nullptr}, Case{"..\\x", nullptr},
                          Case{"/abs", nullptr}, Case{"\\abs", nullptr}, Case{"C:\\x", nullptr},
                          Case{"", nullptr}, Case{".", nullptr}, Case{"a\nb", nullptr}}) {
        // The sentinel shows that a refused entry leaves the output argument unchanged.
        wxString out = "untouched";
        const bool ok = platform::NormalizeRelativePath(c.entry, out);
        EXPECT_EQ(ok, c.normalized != nullptr) << c.entry;
        EXPECT_EQ(out, c.normalized ? c.normalized : "untouched") << c.entry;
    }
}

TEST(Paths, CaseInsensitiveChildLookup) {
    TempDir dir;
    fs::create_directories(dir / "Fam/Set/Large");
    fs::create_directories(dir / "Fam/OVERLAYS");
    testsupport::WriteFile(dir / "Fam/Set/Large/Home.vmvi", "x");
    testsupport::WriteFile(dir / "Fam/Set/_ICONSET", "x");
    const wxString root = dir.path().string();
    EXPECT_EQ(platform::FindChildNoCase(root + "/Fam", "Overlays"), root + "/Fam/OVERLAYS");
    EXPECT_EQ(platform::FindChildNoCase(root + "/Fam/Set", "_iconset"), root + "/Fam/Set/_ICONSET");
    // Each backslash-separated component is matched case-insensitively in turn, so the real
    // spelling of every folder and file comes back.
    EXPECT_EQ(platform::ResolvePathNoCase(root, "fam\\set\\large\\home.VMVI"), root + "/Fam/Set/Large/Home.vmvi");
    // Missing children and unreadable folders give the plain joined path.
    EXPECT_EQ(platform::FindChildNoCase(root + "/Fam", "small"), root + "/Fam/small");
    EXPECT_EQ(platform::FindChildNoCase(root + "/nope", "x"), root + "/nope/x");
    // An exact match wins over a case-insensitive one.
    fs::create_directories(dir / "Fam/overlays");
    // With both OVERLAYS and overlays present, each query returns the child whose spelling matches
    // exactly.
    EXPECT_EQ(platform::FindChildNoCase(root + "/Fam", "overlays"), root + "/Fam/overlays");
    EXPECT_EQ(platform::FindChildNoCase(root + "/Fam", "Overlays"), root + "/Fam/OVERLAYS");
}
