/*
 * Checks how icon and overlay files are found below the stock and custom roots, which the fixture
 * points into a fresh temporary folder for each test. A lookup goes from family to set to an
 * optional size folder, matching folder and file names without regard to case and returning the
 * path as spelled on disk, or an empty string. Overlays come from the family's overlays folder
 * with an optional position suffix, and helpers derive overlay-variant and mask names from a path.
 */
#include "utilities/IconPaths.h"

#include "utilities/Globals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Parent folders are created first, so a case can name any depth.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    testsupport::WriteFile(path, "x");
}

class IconPathsTest : public ::testing::Test {
protected:
    // Runs before each test, so every test gets roots inside its own TempDir.
    void SetUp() override {
        gStockIconsRoot = (m_dir / "Stock").string();
        gCustomIconsRoot = (m_dir / "Custom").string();
    }
    // Absolute path below the temporary folder, for comparing with a lookup's result.
    wxString Path(const char* relative) const { return (m_dir / relative).string(); }
    TempDir m_dir;
};

}  // namespace

TEST_F(IconPathsTest, IconFiles) {
    Touch(m_dir / "Custom/F/S/star.svg");
    Touch(m_dir / "Stock/F/S/star.vmvi");
    Touch(m_dir / "Stock/F/T/Large/Home.vmvi");
    Touch(m_dir / "Stock/F/T/SMALL/home.vmvi");
    struct Case { const char* name; const char* family; const char* set; bool large; const char* expected; };
    const Case cases[] = {
        {"star.svg", "F", "S", true, "Custom/F/S/star.svg"},      // SVG icons live under the custom root
        {"star.svg", "F", "S", false, ""},                        // no small folder: no small icons
        {"star.vmvi", "F", "S", true, "Stock/F/S/star.vmvi"},     // no large folder: the set folder
        {"star.vmvi", "F", "S", false, ""},                       // even though the file exists
        {"home.vmvi", "F", "T", true, "Stock/F/T/Large/Home.vmvi"},  // folders and files of any case
        {"HOME.vmvi", "f", "t", false, "Stock/F/T/SMALL/home.vmvi"},
        {"missing.vmvi", "F", "T", true, ""},
        {"star.vmvi", "..", "F", true, ""},                       // names must be single components
        {"../S/star.vmvi", "F", "T", true, ""},
        {"star.vmvi", "F/S", "", true, ""},
    };
    // An empty expectation stands for the empty wxString of a failed lookup; a large icon falls
    // back to the set folder without a large folder, while a small icon needs a small folder.
    for (const Case& c : cases)
        EXPECT_EQ(GetIconFilePath(c.name, c.family, c.set, c.large), *c.expected ? Path(c.expected) : wxString())
            << c.name << " " << c.family << "/" << c.set << (c.large ? " large" : " small");
    // Once a large folder exists it wins over the set folder.
    Touch(m_dir / "Custom/F/S/large/star.svg");
    EXPECT_EQ(GetIconFilePath("star.svg", "F", "S", true), Path("Custom/F/S/large/star.svg"));
}

TEST_F(IconPathsTest, OverlayFilesAndNames) {
    Touch(m_dir / "Stock/F/Overlays/large/plus.2.vmvi");
    Touch(m_dir / "Stock/F/Overlays/large/plus.vmvi");
    Touch(m_dir / "Stock/F/Overlays/large/ring.svg");
    Touch(m_dir / "Stock/G/overlays/dot.vmvi");
    struct Case { const char* name; const char* family; int position; bool large; const char* expected; };
    const Case cases[] = {
        {"plus.vmvi", "F", 2, true, "Stock/F/Overlays/large/plus.2.vmvi"},
        {"plus.vmvi", "F", 3, true, ""},  // only the plain drawing exists
        {"plus.vmvi", "F", 0, true, "Stock/F/Overlays/large/plus.vmvi"},
        {"plus.vmvi", "F", 7, true, "Stock/F/Overlays/large/plus.vmvi"},
        {"plus.vmvi", "F", 2, false, ""},  // no small folder
        {"ring.svg", "F", 1, true, "Stock/F/Overlays/large/ring.svg"},
        {"dot.vmvi", "G", 0, true, "Stock/G/overlays/dot.vmvi"},
        {"dot.vmvi", "../G", 0, true, ""},
    };
    // Position 3 has no plain fallback, yet 0 and 7 both give the plain name; an SVG overlay takes
    // no suffix; family G has no large folder, so its overlays folder is used directly.
    for (const Case& c : cases)
        EXPECT_EQ(GetOverlayFilePath(c.name, c.family, c.position, c.large), *c.expected ? Path(c.expected) : wxString())
            << c.name << " at " << c.position;

    struct Suffix { const char* in; int position; const char* out; };
    for (const Suffix& s : {Suffix{"/a/plus.3.vmvi", 1, "/a/plus.1.vmvi"}, Suffix{"/a/plus.3.vmvi", 0, "/a/plus.vmvi"},
                            Suffix{"/a/plus.vmvi", 4, "/a/plus.4.vmvi"}, Suffix{"plus.2.vmvi", 2, "plus.2.vmvi"},
                            Suffix{"/a.vmvi.d/plus.vmvi", 1, "/a.vmvi.d/plus.1.vmvi"}, Suffix{"/a/ring.svg", 2, "/a/ring.svg"}}) {
        // The suffix replaces an existing number, 0 removes it, only the file name is touched (not
        // the dotted folder "a.vmvi.d"), and an SVG path stays as it is yet still returns true.
        wxString path = s.in;
        EXPECT_TRUE(SetOverlayPositionSuffix(path, s.position));
        EXPECT_EQ(path, s.out) << s.in << " at " << s.position;
    }
    wxString empty;
    EXPECT_FALSE(SetOverlayPositionSuffix(empty, 1));

    EXPECT_EQ(GetOverlayVariantFilePath("/a/b/icon.vmvi"), "/a/b/icon.o.vmvi");
    EXPECT_EQ(GetOverlayVariantFilePath("/a/b/icon.svg"), "/a/b/icon.o.svg");
    // ".mask" goes after the position suffix: plus.4.vmvi gives plus.4.mask.vmvi.
    EXPECT_EQ(GetMaskFilePath("/x/plus.4.vmvi"), "/x/plus.4.mask.vmvi");
    EXPECT_EQ(GetMaskFilePath("/x/plus.png"), "/x/plus.mask.png");
}

TEST_F(IconPathsTest, SampleFamilyOfTheBuild) {
    gStockIconsRoot = testsupport::SampleStockRoot().string();
    const fs::path line = testsupport::SampleStockRoot() / "Quill Basics/Line";
    // The sample family comes from a build target and must be built first.
    ASSERT_TRUE(fs::is_directory(line)) << "build the sample_family target";
    for (const char* size : {"large", "small"}) {
        const wxString home = GetIconFilePath("home.vmvi", "Quill Basics", "Line", *size == 'l');
        EXPECT_EQ(home, (line / size / "home.vmvi").string());
        EXPECT_EQ(GetIconFilePath("HOME.vmvi", "quill basics", "LINE", *size == 'l'), home);  // any case
        EXPECT_TRUE(fs::is_regular_file(GetOverlayVariantFilePath(home).utf8_string())) << size;
    }
    for (int position = 1; position <= 4; ++position)
        for (bool large : {true, false}) {
            const wxString overlay = GetOverlayFilePath("check.vmvi", "Quill Basics", position, large);
            ASSERT_FALSE(overlay.empty()) << position << large;
            EXPECT_TRUE(overlay.EndsWith(wxString::Format("/check.%d.vmvi", position)));
            // Every position 1 to 4 has an overlay in both sizes, each with its mask file.
            EXPECT_TRUE(fs::is_regular_file(GetMaskFilePath(overlay).utf8_string())) << GetMaskFilePath(overlay);
        }
}
