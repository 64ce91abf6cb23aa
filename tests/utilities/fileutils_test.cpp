/*
 * Checks the path and file helpers on literal paths and on a TempDir folder: image type by
 * extension, splitting a path into folder and name, swapping a path's root, existence tests,
 * creating nested folders and their permissions, and copying an open file from its current
 * position while counting bytes.
 */
#include "utilities/FileUtils.h"

#include "TestSupport.h"

#include <wx/file.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::TempDir;

TEST(FileUtils, ImageFileTypeByExtension) {
    struct Case { const char* path; ImageFileType type; };
    for (const Case& c : {Case{"/a/b/icon.SVG", 100}, Case{"x.Vmvi", 101}, Case{"p.JPEG", 17}, Case{"p.jpg", 17},
                          Case{"t.tif", 11}, Case{"t.tiff", 11}, Case{"g.gif", 13}, Case{"b.bmp", 1},
                          Case{"p.png", 15}, Case{"p.pcx", 21}, Case{"noextension", -1}, Case{"z.svgz", -1},
                          Case{"/dir.svg/noext", -1}, Case{"", -1}})
        EXPECT_EQ(GetImageFileType(c.path), c.type) << c.path;
}

TEST(FileUtils, FolderAndNameSplitting) {
    struct Case { const char* path; const char* folder; };
    for (const Case& c : {Case{"/a/b.svg", "/a"}, Case{"a/b/c.svg", "a/b"}, Case{"b.svg", ""}, Case{"/b.svg", ""}})
        EXPECT_EQ(GetFolderPath(c.path), c.folder) << c.path;

    // A bare name leaves the folder argument as it was, which is why it starts as "kept".
    wxString folder = "kept", name;
    SplitFolderAndName("bare.svg", folder, name);
    EXPECT_EQ(folder, "kept");
    EXPECT_EQ(name, "bare.svg");
    SplitFolderAndName("/x/y/z.vmvi", folder, name);
    EXPECT_EQ(folder, "/x/y");
    EXPECT_EQ(name, "z.vmvi");

    EXPECT_EQ(ReplacePathRoot("/docs/Icons/F/S", "/docs/Icons", "/data/Stock"), "/data/Stock/F/S");
    EXPECT_EQ(ReplacePathRoot("/abc", "/abc", "/new"), "/new");
    // A root longer than the path removes nothing: the new root is only put in front, "R" + "ab".
    EXPECT_EQ(ReplacePathRoot("ab", "longer", "R"), "Rab");
}

TEST(FileUtils, ExistenceAndFolders) {
    TempDir dir;
    const wxString root = dir.path().string();
    testsupport::WriteFile(dir / "file", "x");
    EXPECT_TRUE(FileExists(root + "/file"));
    EXPECT_FALSE(FileExists(root));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DirExists(root));
    EXPECT_FALSE(DirExists(root + "/file"));
    EXPECT_FALSE(DirExists(""));

    EXPECT_TRUE(EnsureDirectory(root + "/a/b/c"));
    EXPECT_TRUE(DirExists(root + "/a/b/c"));
    EXPECT_TRUE(EnsureDirectory(root + "/a/b/c"));  // already there
    EXPECT_FALSE(EnsureDirectory(root + "/file/sub"));
    struct stat st;
    ASSERT_EQ(stat((root + "/a/b").fn_str(), &st), 0);
    // Masking 0022 on both sides ignores group and other write bits, so a 0775 folder made under a
    // 0002 umask passes as well as 0755.
    EXPECT_EQ(st.st_mode & 0777 & ~0022u, 0755u & ~0022u);
}

TEST(FileUtils, CopyFileDataCountsWhatItWrites) {
    TempDir dir;
    const std::string big(10000, 'q');
    struct Case { const char* name; std::string content; };
    for (const Case& c : {Case{"empty", ""}, Case{"big", big}}) {
        testsupport::WriteFile(dir / c.name, c.content);
        wxFile source((dir / c.name).string());
        wxFile target;
        ASSERT_TRUE(target.Create((dir / (std::string(c.name) + ".copy")).string(), true));
        // Starting at -5 shows the count is set, not added to: the empty file must report 0, not
        // -5.
        int32_t count = -5;
        EXPECT_TRUE(CopyFileData(source, target, &count));
        target.Close();
        EXPECT_EQ(count, int32_t(c.content.size())) << c.name;
        EXPECT_EQ(testsupport::ReadFile(dir / (std::string(c.name) + ".copy")), c.content);
    }
    // From the current position on.
    wxFile source((dir / "big").string());
    // 9000 of the 10,000 bytes are skipped, leaving 1000 to copy.
    source.Seek(9000);
    wxFile target;
    ASSERT_TRUE(target.Create((dir / "tail").string(), true));
    int32_t count = 0;
    EXPECT_TRUE(CopyFileData(source, target, &count));
    EXPECT_EQ(count, 1000);
}
