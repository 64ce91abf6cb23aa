// Browsing the icon sets on disk without a display: the family and set scan of the tree, the
// icon and overlay lists of a set, update lists, custom icons, the search and the selection
// counts. Every case builds its icon-set folders in a temporary folder.
#include "controls/ThumbnailCache.h"
#include "library/BrowsingViews.h"
#include "library/GeneratedIcon.h"
#include "library/IconSearch.h"
#include "library/IconSetLists.h"
#include "library/IconSetTree.h"

#include "packtool/PackWriter.h"
#include "svg/IconRender.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

std::string Info(const std::string& children = "") {
    return "<?xml version=\"1.0\"?>\n<IconSet><Name>S</Name><Family>Fam</Family>" + children + "</IconSet>";
}

void Touch(const fs::path& file, const std::string& svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\"/>") {
    fs::create_directories(file.parent_path());
    if (file.extension() == ".vmvi")
        ASSERT_TRUE(packtool::WriteVmviFile(file, svg));
    else
        ASSERT_TRUE(testsupport::WriteFile(file, svg));
}

void MakeInfo(const fs::path& folder, const std::string& xml = Info()) {
    fs::create_directories(folder);
    ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset", xml));
}

// The file names (without folder) of a list, joined by " ".
std::string Names(const PathList& list) {
    std::string out;
    for (const wxString& path : list) {
        const wxString name = path.AfterLast('/');
        out += (out.empty() ? "" : " ") + name.utf8_string();
    }
    return out;
}

// The last two path components, to show which folder a file came from.
std::string Tails(const PathList& list) {
    std::string out;
    for (const wxString& path : list) {
        const wxString folder = path.BeforeLast('/').AfterLast('/');
        out += (out.empty() ? "" : " ") + (folder + "/" + path.AfterLast('/')).utf8_string();
    }
    return out;
}

void SetModified(const fs::path& file, std::chrono::hours ago) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - ago);
}

class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        gStockIconsRoot = (m_dir / "Stock").string();
        gCustomIconsRoot = (m_dir / "Custom").string();
        fs::create_directories(m_dir / "Stock");
        gIconPanelFilled = false;
        gSearchMode = false;
        gIconFiles.clear();
        gIconFilesSmall.clear();
        ClearIconSetInfoCache();
    }
    void TearDown() override {
        gIconSetList.clear();
        gCurrentIconSetFolder.clear();
        gCurrentCustomIconsFolder.clear();
        gCurrentOverlaysFolder.clear();
        gIconPanelFilled = false;
    }
    // Lists the set Stock/Fam/<set> as the tree selection would.
    void ListSet(const std::string& set) {
        gCurrentIconSetFolder = (m_dir / "Stock/Fam" / set).string();
        gCurrentCustomIconsFolder = (m_dir / "Custom/Fam" / set).string();
        ClearIconSetInfoCache();
        LoadIconSetIcons(nullptr);
    }
    fs::path Stock(const std::string& rel) const { return m_dir / "Stock" / rel; }
    TempDir m_dir;
};

/// The families and their sets as the tree lists them: "[Family: SetA SetB]...".
std::string FamiliesAsText(const std::vector<IconFamilyEntry>& families) {
    std::string shown;
    for (const IconFamilyEntry& family : families) {
        shown += "[" + family.displayName.utf8_string() + ":";
        for (const IconSetEntry& set : family.sets) shown += " " + set.name.utf8_string();
        shown += "]";
    }
    return shown;
}

}  // namespace

TEST_F(BrowseTest, FamiliesAndSetsInTreeOrderWithTheNewMark) {
    MakeInfo(Stock("alpha/Overlays"), "<?xml version=\"1.0\"?><IconSet><Family>alpha</Family>"
                                     "<FamilyDisplayName>Alpha Icons</FamilyDisplayName></IconSet>");
    MakeInfo(Stock("alpha/b-set"));
    MakeInfo(Stock("alpha/A-set"));
    MakeInfo(Stock("alpha/overlays"));  // lower case: a set like any other
    MakeInfo(Stock("Zeta/Overlays"), "<?xml version=\"1.0\"?><IconSet><Family>Zeta</Family></IconSet>");
    MakeInfo(Stock("Zeta/fresh"));
    MakeInfo(Stock("Zeta/old"));
    fs::create_directories(Stock("Zeta/no-info"));
    fs::create_directories(Stock("NoInfo/set"));
    fs::create_directories(Stock(".hidden/set"));
    SetModified(Stock("Zeta/fresh/_iconset"), std::chrono::hours(48));
    SetModified(Stock("Zeta/old/_iconset"), std::chrono::hours(96));
    SetModified(Stock("alpha/A-set/_iconset"), std::chrono::hours(96));
    SetModified(Stock("alpha/b-set/_iconset"), std::chrono::hours(96));
    SetModified(Stock("alpha/overlays/_iconset"), std::chrono::hours(96));

    const std::vector<IconFamilyEntry> families = ScanIconSetFamilies(gStockIconsRoot, wxDateTime::UNow());
    std::string shown;
    for (const IconFamilyEntry& family : families) {
        shown += "[" + family.displayName.utf8_string() + (family.hasNewSet ? " new" : "") + ":";
        for (const IconSetEntry& set : family.sets) shown += " " + set.name.utf8_string() + (set.isNew ? "*" : "");
        shown += "]";
    }
    EXPECT_EQ(shown, "[: set][Zeta new: fresh* no-info old][Alpha Icons: A-set b-set overlays]");
    ASSERT_EQ(families.size(), 3u);
    EXPECT_EQ(families[2].overlaysFolder, Stock("alpha/Overlays").string());
    // One record per set in tree order, the families' overlay information left out.
    ASSERT_EQ(gIconSetList.size(), 7u);
    EXPECT_EQ(gIconSetList[1]->Name, "S");
    EXPECT_EQ(gIconSetList[2]->Name, "") << "a set without information keeps a reset record";

    // The window of "new": three days back to now, both ends included.
    const wxDateTime now = wxDateTime::UNow();
    const fs::path edge = Stock("Zeta/fresh/_iconset");
    for (const auto& [hours, expected] : std::vector<std::pair<int, bool>>{{71, true}, {73, false}, {-1, false}}) {
        SetModified(edge, std::chrono::hours(hours));
        EXPECT_EQ(IsIconSetNew(Stock("Zeta/fresh").string(), now), expected) << hours << " hours ago";
    }
    EXPECT_FALSE(IsIconSetNew(Stock("Zeta/no-info").string(), now));
}

TEST_F(BrowseTest, IconListsOfASet) {
    struct Case {
        const char* what;
        std::string info;
        std::vector<std::string> files;  // below the set folder
        bool filled;
        std::string expected;       // large list
        std::string expectedSmall;  // small list
    };
    const Case cases[] = {
        {"flat set, variants and other files left out", Info(), {"b.vmvi", "a.vmvi", "a.o.vmvi", "note.txt"}, false,
         "a.vmvi b.vmvi", ""},
        {"large and small: an icon without its small version is left out", Info("<SizeSmall>16</SizeSmall>"),
         {"large/a.vmvi", "large/b.vmvi", "large/c.vmvi", "small/a.vmvi", "small/c.vmvi"}, false, "a.vmvi c.vmvi",
         "a.vmvi c.vmvi"},
        {"large without small", Info(), {"large/a.vmvi", "large/b.vmvi"}, false, "a.vmvi b.vmvi", ""},
        {"size folders found in any letter case", Info(), {"LARGE/a.vmvi", "Small/a.vmvi"}, false, "a.vmvi", "a.vmvi"},
        {"icon-count cap of a scanned folder",
         Info("<IconDirectory>a</IconDirectory><NIcons>3</NIcons><IconDirectory></IconDirectory>"),
         {"a.vmvi", "b.vmvi", "c.vmvi", "d.vmvi", "e.vmvi"}, false, "a.vmvi b.vmvi c.vmvi", ""},
        {"filled filter off", Info("<HasFilledVersion>1</HasFilledVersion>"),
         {"star.vmvi", "star_filled.vmvi", "star-filled.vmvi"}, false, "star.vmvi", ""},
        {"filled filter on", Info("<HasFilledVersion>1</HasFilledVersion>"),
         {"star.vmvi", "star_filled.vmvi", "star-filled.vmvi"}, true, "star-filled.vmvi star_filled.vmvi", ""},
        {"without filled versions every file passes", Info(), {"star.vmvi", "star_filled.vmvi"}, true,
         "star.vmvi star_filled.vmvi", ""},
        {"the information's icon list keeps its order", Info("<IconDirectory>c;a;missing</IconDirectory>"),
         {"a.vmvi", "b.vmvi", "c.vmvi"}, false, "c.vmvi a.vmvi", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string set = "set" + std::to_string(n++);
        MakeInfo(Stock("Fam/" + set), c.info);
        for (const std::string& file : c.files) Touch(Stock("Fam/" + set + "/" + file));
        gIconPanelFilled = c.filled;
        ListSet(set);
        EXPECT_EQ(Names(gIconFiles), c.expected) << c.what;
        EXPECT_EQ(Names(gIconFilesSmall), c.expectedSmall) << c.what;
    }

    // A missing set folder empties the lists.
    ListSet("absent");
    EXPECT_TRUE(gIconFiles.empty());
    EXPECT_TRUE(gIconFilesSmall.empty());
}

TEST_F(BrowseTest, PendingPackIsUnpackedBeforeListing) {
    MakeInfo(Stock("Fam/packed"));
    const std::string vmvi = packtool::MakeVmvi("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\"/>");
    ASSERT_TRUE(packtool::WritePackFile(Stock("Fam/packed/_data"), {{"a.vmvi", vmvi}, {"b.vmvi", vmvi}}));
    ListSet("packed");
    EXPECT_EQ(Names(gIconFiles), "a.vmvi b.vmvi");
    EXPECT_FALSE(fs::exists(Stock("Fam/packed/_data")));

    // A pack that fails stays for a later attempt.
    MakeInfo(Stock("Fam/broken"));
    ASSERT_TRUE(testsupport::WriteFile(Stock("Fam/broken/_data"), "VMPK\x05"));
    ListSet("broken");
    EXPECT_TRUE(fs::exists(Stock("Fam/broken/_data")));
}

TEST_F(BrowseTest, CustomIconsMergeByName) {
    MakeInfo(Stock("Fam/mix"));
    for (const char* name : {"a.vmvi", "c.vmvi", "e.vmvi"}) Touch(Stock(std::string("Fam/mix/") + name));
    for (const char* name : {"b.svg", "d.svg", "f.svg", "a-b.svg", "skip.o.svg", "note.png"})
        Touch(m_dir / "Custom/Fam/mix" / name);
    ListSet("mix");
    EXPECT_EQ(Names(gIconFiles), "a.vmvi a-b.svg b.svg c.vmvi d.svg e.vmvi f.svg");

    // Custom small versions: an SVG without its small twin stays out; the two lists stay parallel.
    MakeInfo(Stock("Fam/sized"), Info("<SizeSmall>16</SizeSmall>"));
    for (const char* name : {"large/a.vmvi", "small/a.vmvi", "large/c.vmvi", "small/c.vmvi"})
        Touch(Stock(std::string("Fam/sized/") + name));
    for (const char* name : {"large/b.svg", "small/b.svg", "large/d.svg"}) Touch(m_dir / "Custom/Fam/sized" / name);
    ListSet("sized");
    EXPECT_EQ(Tails(gIconFiles), "large/a.vmvi large/b.svg large/c.vmvi");
    EXPECT_EQ(Tails(gIconFilesSmall), "small/a.vmvi small/b.svg small/c.vmvi");
}

// Sets of one's own need no stock folder: the tree lists them among the stock families and sets
// by name, a family of one's own by its folder name, and choosing such a set lists its icons from
// the custom root without making any folder below the stock root.
TEST_F(BrowseTest, OwnSetsWithoutStockFoldersAreListedAndBrowsed) {
    MakeInfo(Stock("Fam/a-set"));
    fs::create_directories(Stock("Fam/Overlays"));
    for (const char* name : {"Tabler/Outline/large/home.svg", "Tabler/Outline/large/bell.svg",
                             "Tabler/Filled/bell.svg", "Fam/mine/star.svg", "Fam/a-set/a-b.svg"})
        Touch(m_dir / "Custom" / name);

    const std::vector<IconFamilyEntry> families =
        ScanIconSetFamilies(gStockIconsRoot, wxDateTime::UNow(), gCustomIconsRoot);
    const std::string shown = FamiliesAsText(families);
    EXPECT_EQ(shown, "[: a-set mine][Tabler: Filled Outline]");
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families[1].sets[1].path, Stock("Tabler/Outline").string()) << "the place a stock set would have";
    EXPECT_EQ(gIconSetList.size(), 4u);

    const struct {
        const char* set;
        const char* icons;
    } cases[] = {
        {"Tabler/Outline", "large/bell.svg large/home.svg"},
        {"Tabler/Filled", "Filled/bell.svg"},
        {"Fam/mine", "mine/star.svg"},
    };
    for (const auto& c : cases) {
        // As the tree's selection sets the folders.
        gCurrentIconSetFolder = Stock(c.set).string();
        gCurrentCustomIconsFolder = (m_dir / "Custom" / c.set).string();
        gCurrentOverlaysFolder = Stock(fs::path(c.set).parent_path().string() + "/Overlays").string();
        ClearIconSetInfoCache();
        LoadIconSetIcons(nullptr);
        EXPECT_EQ(Tails(gIconFiles), c.icons) << c.set;
        EXPECT_FALSE(gCurrentIconSetInfo.AdjustableLineStroke) << c.set;
        LoadOverlayFiles();
        EXPECT_TRUE(gOverlayFiles.empty()) << c.set;
    }
    EXPECT_FALSE(fs::exists(Stock("Tabler"))) << "nothing is made below the stock root for a family of one's own";
    EXPECT_FALSE(fs::exists(Stock("Fam/mine")));
}

TEST_F(BrowseTest, FamiliesOfOnesOwnBesideStockOnesAreListedOnceWithTheirOverlaysAndFound) {
    // The stock sample family, and below the custom root: families of one's own sorting before it
    // (one with a copy of the stock overlays folder, whose information names the stock family),
    // sets of one's own inside it, and icons beside its stock set.
    MakeInfo(Stock("Quill Basics/Overlays"), "<?xml version=\"1.0\"?><IconSet><Name>Overlays</Name>"
                                             "<Family>Quill Basics</Family></IconSet>");
    Touch(Stock("Quill Basics/Overlays/large/pin.4.vmvi"));
    MakeInfo(Stock("Quill Basics/Line"));
    Touch(Stock("Quill Basics/Line/large/bell.vmvi"));
    const fs::path custom = m_dir / "Custom";
    MakeInfo(custom / "Bootstrap/Overlays", "<?xml version=\"1.0\"?><IconSet><Name>Overlays</Name>"
                                            "<Family>Quill Basics</Family></IconSet>");
    for (const char* corner : {"1", "4"}) Touch(custom / (std::string("Bootstrap/Overlays/large/pin.") + corner + ".vmvi"));
    Touch(custom / "Bootstrap/Icons/bell.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"/>");
    Touch(custom / "Aaa/Set/bell-ring.svg");
    // A family whose overlays folder is spelled in lower case: its overlays, not a set of its own.
    Touch(custom / "Feather/overlays/large/pin.4.vmvi");
    Touch(custom / "Feather/Icons/feather.svg");
    for (const char* name : {"Doodles/abacus-doodle.svg", "Line/large/abacus.svg", "Tabler/large/abacus-2.svg"})
        Touch(custom / "Quill Basics" / name);

    const std::vector<IconFamilyEntry> families =
        ScanIconSetFamilies(gStockIconsRoot, wxDateTime::UNow(), gCustomIconsRoot);
    const std::string shown = FamiliesAsText(families);
    EXPECT_EQ(shown, "[Aaa: Set][Bootstrap: Icons][Feather: Icons][Quill Basics: Doodles Line Tabler]")
        << "each once, in name order";
    ASSERT_EQ(families.size(), 4u);
    EXPECT_EQ(families[0].overlaysFolder, (custom / "Aaa/Overlays").string());
    EXPECT_EQ(families[1].overlaysFolder, (custom / "Bootstrap/Overlays").string());
    EXPECT_EQ(families[2].overlaysFolder, (custom / "Feather/overlays").string());
    EXPECT_EQ(families[3].overlaysFolder, Stock("Quill Basics/Overlays").string());

    // The overlays of each family: its own folder's, none for a family without one (and nothing
    // made for it), the stock family's for a set of one's own inside it.
    const struct {
        int family;
        const char* overlays;
    } overlayCases[] = {{1, "large/pin.vmvi"}, {0, ""}, {2, "large/pin.vmvi"}, {3, "large/pin.vmvi"}};
    for (const auto& c : overlayCases) {
        gCurrentOverlaysFolder = families[size_t(c.family)].overlaysFolder;
        LoadOverlayFiles();
        EXPECT_EQ(Tails(gOverlayFiles), c.overlays) << gCurrentOverlaysFolder;
    }
    EXPECT_FALSE(fs::exists(custom / "Aaa/Overlays"));
    EXPECT_FALSE(fs::exists(Stock("Aaa")));
    EXPECT_EQ(GetOverlayFilePath("pin.vmvi", "Bootstrap", 1, true), (custom / "Bootstrap/Overlays/large/pin.1.vmvi").string());
    EXPECT_EQ(GetOverlayFilePath("pin.vmvi", "Quill Basics", 4, true), Stock("Quill Basics/Overlays/large/pin.4.vmvi").string());

    // Find searches every set the tree shows for the family.
    const struct {
        const char* family;
        const char* text;
        const char* found;
    } searches[] = {
        {"Bootstrap", "bell", "Icons/bell.svg"},
        {"Aaa", "bell", "Set/bell-ring.svg"},
        {"Quill Basics", "abacus", "Doodles/abacus-doodle.svg large/abacus.svg large/abacus-2.svg"},
        {"Quill Basics", "bell", "large/bell.vmvi"},
    };
    for (const auto& c : searches) {
        SearchIconSets(Stock(c.family).string(), c.text);
        EXPECT_EQ(Tails(gSearchResultFiles), c.found) << c.family << " " << c.text;
    }

    // A set of one's own has no information: the preview takes the size its icons state.
    const struct {
        std::string file, svg;
        int size;
    } sizes[] = {
        {"a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"/>", 16},
        {"b.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 48 48\"/>", 24},
        {"c.vmvi", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"320\"/>", 32},
        {"d.svg", "not an icon", 0},
    };
    for (const auto& c : sizes) {
        Touch(m_dir / "sizes" / c.file, c.svg);
        EXPECT_EQ(GetIconNominalSize(wxString((m_dir / "sizes" / c.file).string())), c.size) << c.file;
    }
}

TEST_F(BrowseTest, UpdateListDeletesOnlyPlainFilesOfItsFolder) {
    const fs::path folder = m_dir / "set/large";
    for (const char* name : {"a.vmvi", "b.vmvi", "c.vmvi", "Mixed.vmvi"}) Touch(folder / name);
    Touch(m_dir / "set/outside.vmvi");
    Touch(m_dir / "victim.vmvi");
    fs::create_directories(folder / "sub");
    Touch(folder / "sub/deep.vmvi");
    ASSERT_TRUE(testsupport::WriteFile(folder / "_update",
                                       "-a.vmvi\n+b.vmvi\nx\n\n-../outside.vmvi\n-" + (m_dir / "victim.vmvi").string() +
                                           "\n-sub/deep.vmvi\n-..\\victim.vmvi\n-..\n-missing.vmvi\n-mixed.VMVI\n-sub"));
    EXPECT_TRUE(ApplyIconSetUpdateList(wxString(folder.string())));
    EXPECT_FALSE(fs::exists(folder / "a.vmvi"));
    EXPECT_FALSE(fs::exists(folder / "Mixed.vmvi")) << "names are found without regard to case";
    EXPECT_FALSE(fs::exists(folder / "_update"));
    for (const fs::path& kept : {folder / "b.vmvi", folder / "c.vmvi", m_dir / "set/outside.vmvi", m_dir / "victim.vmvi",
                                 folder / "sub/deep.vmvi", folder / "sub"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_FALSE(ApplyIconSetUpdateList(wxString(folder.string()))) << "the list is gone";

    // A list that cannot be read stays, and nothing is deleted.
    if (geteuid() != 0) {
        ASSERT_TRUE(testsupport::WriteFile(folder / "_update", "-b.vmvi\n"));
        ASSERT_EQ(chmod((folder / "_update").c_str(), 0), 0);
        EXPECT_FALSE(ApplyIconSetUpdateList(wxString(folder.string())));
        EXPECT_TRUE(fs::exists(folder / "b.vmvi"));
        EXPECT_TRUE(fs::exists(folder / "_update"));
    }

    // The set's lists apply the update lists of its "large" and "small" folders first.
    MakeInfo(Stock("Fam/upd"), Info("<SizeSmall>16</SizeSmall>"));
    for (const char* name : {"large/a.vmvi", "large/b.vmvi", "small/a.vmvi", "small/b.vmvi"})
        Touch(Stock(std::string("Fam/upd/") + name));
    ASSERT_TRUE(testsupport::WriteFile(Stock("Fam/upd/small/_UPDATE"), "-b.vmvi\r\n"));
    ListSet("upd");
    EXPECT_EQ(Names(gIconFiles), "a.vmvi") << "b lost its small version";
    EXPECT_FALSE(fs::exists(Stock("Fam/upd/small/b.vmvi")));
}

TEST_F(BrowseTest, OverlayListsOfAFamily) {
    for (const char* name : {"large/pin.1.vmvi", "large/pin.4.vmvi", "large/pin.mask.4.vmvi", "large/pin.4.mask.vmvi",
                             "large/arrow.4.vmvi", "large/Zed.4.VMVI", "small/pin.4.vmvi"})
        Touch(Stock(std::string("Fam/Overlays/") + name));
    MakeInfo(Stock("Fam/Overlays"));
    ASSERT_TRUE(testsupport::WriteFile(Stock("Fam/Overlays/large/_update"), "-arrow.4.vmvi\n"));
    gCurrentOverlaysFolder = Stock("Fam/Overlays").string();
    LoadOverlayFiles();
    EXPECT_EQ(Tails(gOverlayFiles), "large/Zed.vmvi large/pin.vmvi");
    EXPECT_EQ(Tails(gOverlayFilesSmall), "small/pin.vmvi");
    EXPECT_EQ(gCurrentIconSetInfo.Family, "Fam") << "the record holds the family's overlay information";

    // Without size folders the overlays folder itself is listed; a missing folder is created.
    gCurrentOverlaysFolder = Stock("Other/Overlays").string();
    LoadOverlayFiles();
    EXPECT_TRUE(gOverlayFiles.empty());
    EXPECT_TRUE(fs::is_directory(Stock("Other/Overlays")));
}

TEST_F(BrowseTest, SearchTable) {
    for (const char* name : {"set1/arrow-left.vmvi", "set1/left-arrow.vmvi", "set1/Arrow-up.vmvi", "set1/arrow.o.vmvi",
                             "set2/large/arrow-right.vmvi", "set2/small/arrow-right.vmvi", "set2/large/arrowhead.vmvi",
                             "Overlays/arrow-over.4.vmvi", "overlays/arrow-lower.vmvi"})
        Touch(Stock(std::string("Fam/") + name));
    Touch(m_dir / "Custom/Fam/set1/my-arrow.svg");
    Touch(Stock("Other/set/arrow-other.vmvi"));
    struct Case {
        const char* text;
        std::string expected;
        std::string expectedSmall;
    };
    // The sets as the tree shows them: "Overlays" is the family's overlays, "overlays" a set.
    const Case cases[] = {
        {"arrow", "arrow-lower.vmvi arrow-left.vmvi left-arrow.vmvi my-arrow.svg arrow-right.vmvi", "arrow-right.vmvi"},
        {"arrow*", "arrow-lower.vmvi arrow-left.vmvi arrow-right.vmvi", "arrow-right.vmvi"},
        {"?rrow-left", "arrow-left.vmvi", ""},
        {"Arrow", "Arrow-up.vmvi", ""},
        {"*-*", "arrow-lower.vmvi Arrow-up.vmvi arrow-left.vmvi left-arrow.vmvi my-arrow.svg arrow-right.vmvi",
         "arrow-right.vmvi"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SearchIconSets(Stock("Fam").string(), c.text);
        EXPECT_EQ(Names(gSearchResultFiles), c.expected) << c.text;
        EXPECT_EQ(Names(gSearchResultFilesSmall), c.expectedSmall) << c.text;
    }

    // A pending pack of a set is unpacked and removed before its files are listed.
    const std::string vmvi = packtool::MakeVmvi("<svg/>");
    fs::create_directories(Stock("Fam/set3"));
    ASSERT_TRUE(packtool::WritePackFile(Stock("Fam/set3/_data"), {{"packed-arrow.vmvi", vmvi}}));
    SearchIconSets(Stock("Fam").string(), "packed");
    EXPECT_EQ(Names(gSearchResultFiles), "packed-arrow.vmvi");
    EXPECT_FALSE(fs::exists(Stock("Fam/set3/_data")));

    // Search mode lists the results of the selected search-results node as they are.
    vmTreeDirData node(Stock("Fam").string(), Stock("Fam/Overlays").string(), false, true, false, "x");
    node.searchResults = {"/a/one.vmvi", "/a/two.vmvi"};
    gSearchMode = true;
    gCurrentIconSetFolder = Stock("Fam").string();
    LoadIconSetIcons(&node);
    EXPECT_EQ(Names(gIconFiles), "one.vmvi two.vmvi");
    EXPECT_TRUE(gIconFilesSmall.empty());
    EXPECT_EQ(gCurrentIconSetInfo.Name, "<search results>");
}

TEST(BrowseSelection, CombinationCountsAndSmallLists) {
    struct Case {
        int icons, overlays, index;
        int32_t count, clampedIndex;
    };
    const Case cases[] = {{3, 0, 0, 3, 0}, {3, 1, 0, 3, 0}, {3, 2, 1, 6, 1}, {0, 5, 0, 0, 0}, {3, 0, 5, 3, 2},
                          {0, 0, 4, 0, 0}, {2, 3, 5, 6, 5}};
    for (const Case& c : cases) {
        gSelectedIconFiles.assign(size_t(c.icons), "i");
        gSelectedOverlayFiles.assign(size_t(c.overlays), "o");
        gCurrentCombinationIndex = c.index;
        UpdateSelectionCounts();
        EXPECT_EQ(gCombinationCount, c.count) << c.icons << " x " << c.overlays;
        EXPECT_EQ(gCurrentCombinationIndex, c.clampedIndex) << c.icons << " x " << c.overlays << " at " << c.index;
    }

    PathList out, outSmall;
    CollectSelectedFiles({"a", "b", "c"}, {"as", "bs", "cs"}, {0, 2, 7, -1}, out, outSmall);
    EXPECT_EQ(Names(out), "a c");
    EXPECT_EQ(Names(outSmall), "as cs");
    CollectSelectedFiles({"a", "b", "c"}, {"as"}, {0, 2}, out, outSmall);
    EXPECT_EQ(Names(out), "a c");
    EXPECT_TRUE(outSmall.empty()) << "a shorter small list is never used";
}

TEST_F(BrowseTest, CustomIconRefreshStepByStep) {
    MakeInfo(Stock("Fam/live"));
    for (const char* name : {"a.vmvi", "c.vmvi"}) Touch(Stock(std::string("Fam/live/") + name));
    const fs::path custom = m_dir / "Custom/Fam/live";
    Touch(custom / "b.svg");
    ListSet("live");
    ASSERT_EQ(Names(gIconFiles), "a.vmvi b.svg c.vmvi");
    auto shown = [] {
        std::vector<ShownIcon> items;
        for (const wxString& path : gIconFiles) items.push_back({path, true, wxThumbnailItem::ReadFileTime(path)});
        return items;
    };
    using Action = CustomIconsRefresh::Action;
    EXPECT_EQ(PlanCustomIconsRefresh(shown()).action, Action::kNone);
    EXPECT_EQ(PlanCustomIconsRefresh({}).action, Action::kNone) << "an empty view is left alone";

    // A new file named with a blank sorts as if the blank were a "-".
    Touch(custom / "b x.svg");
    Touch(custom / "bz.svg");
    CustomIconsRefresh plan = PlanCustomIconsRefresh(shown());
    ASSERT_EQ(plan.action, Action::kAdd);
    EXPECT_EQ(plan.path.AfterLast('/'), "b x.svg");
    EXPECT_EQ(plan.insertIndex, 2) << "b-x sorts after b and before c";
    ApplyCustomIconsRefresh(plan);
    plan = PlanCustomIconsRefresh(shown());
    ASSERT_EQ(plan.action, Action::kAdd) << "one addition per step";
    ApplyCustomIconsRefresh(plan);
    EXPECT_EQ(Names(gIconFiles), "a.vmvi b.svg b x.svg bz.svg c.vmvi");

    // A changed file is reloaded; a vanished one removed, one per step.
    std::vector<ShownIcon> items = shown();
    SetModified(custom / "b.svg", std::chrono::hours(5));
    EXPECT_EQ(PlanCustomIconsRefresh(items).reload, std::vector<int>{1});
    items[1].loaded = false;
    EXPECT_EQ(PlanCustomIconsRefresh(items).action, Action::kNone) << "a thumbnail not loaded yet needs no reload";
    items[1].failed = true;
    EXPECT_EQ(PlanCustomIconsRefresh(items).reload, std::vector<int>{1}) << "a failed file that changed is tried again";
    items = shown();
    items[1].loaded = false;
    items[1].failed = true;
    EXPECT_EQ(PlanCustomIconsRefresh(items).action, Action::kNone) << "an unchanged failed file is not";
    fs::remove(custom / "b.svg");
    fs::remove(custom / "bz.svg");
    plan = PlanCustomIconsRefresh(shown());
    ASSERT_EQ(plan.action, Action::kRemove);
    EXPECT_EQ(plan.removeIndex, 1);
    ApplyCustomIconsRefresh(plan);
    plan = PlanCustomIconsRefresh(shown());
    ASSERT_EQ(plan.action, Action::kRemove);
    ApplyCustomIconsRefresh(plan);
    EXPECT_EQ(Names(gIconFiles), "a.vmvi b x.svg c.vmvi");

    // A long list is checked a part per step: a change shows up in the step whose part holds it,
    // new files are looked for in the step that reaches the end, and the parts go round.
    Touch(custom / "d.svg");
    items = shown();  // a.vmvi, b x.svg, c.vmvi
    SetModified(custom / "b x.svg", std::chrono::hours(7));
    size_t next = 99;
    EXPECT_EQ(PlanCustomIconsRefresh(items, 0, 1, next).action, Action::kNone) << "a.vmvi alone is unchanged";
    EXPECT_EQ(next, 1u);
    EXPECT_EQ(PlanCustomIconsRefresh(items, next, 1, next).reload, std::vector<int>{1});
    EXPECT_EQ(next, 2u);
    items[1].fileTime = wxThumbnailItem::ReadFileTime(items[1].path);
    plan = PlanCustomIconsRefresh(items, next, 1, next);
    EXPECT_EQ(plan.action, Action::kAdd) << "the part that reaches the end looks for new files";
    EXPECT_EQ(plan.path.AfterLast('/'), "d.svg");
    EXPECT_EQ(next, 0u);
    EXPECT_EQ(PlanCustomIconsRefresh(items, 7, 2, next).action, Action::kNone) << "past the end: from the start";
    EXPECT_EQ(next, 2u);
}

TEST(BrowseThumbnails, DarkModeThumbnailsShowWhatThePreviewShows) {
    // A green disc with a white check, as overlays often are: in dark mode the colour modes that
    // drop white parts (0 and 2) lose the check, the others keep it. The overlays view's
    // thumbnail and the generation preview must agree for every mode of the set.
    TempDir dir;
    const fs::path file = dir / "check.svg";
    Touch(file, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
                "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#16A34A\"/>"
                "<path d=\"M14 32 H50\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"12\"/></svg>");
    const bool savedDark = gIconPanelDarkMode, savedCache = gUseImageCache, savedColorize = gColorizeIcons;
    gIconPanelDarkMode = true;
    gUseImageCache = false;
    gColorizeIcons = false;
    const wxString path = wxString::FromUTF8(file.string());
    for (int mode : {0, 1, 2}) {
        gCurrentIconSetInfo.Reset();
        gCurrentIconSetInfo.Colorization = mode;
        gCurrentIconSetInfo.DarkModeFromColors = {wxColour(0x16, 0xA3, 0x4A), *wxWHITE};
        gCurrentIconSetInfo.DarkModeToColors = {wxColour(0x4A, 0xDE, 0x80), wxColour(0xF0, 0xF0, 0xF0)};
        const wxImage thumbnail = RenderThumbnail(path, 64, false);
        const wxImage preview = RenderIconImage(path, wxString(), 64, GetCurrentCompositionSettings());
        ASSERT_TRUE(thumbnail.IsOk() && preview.IsOk()) << mode;
        // The middle of the check's bar is lighter than the disc beside it where the check shows.
        const auto shown = [](const wxImage& image) { return image.GetRed(32, 32) > image.GetRed(32, 14) + 40; };
        EXPECT_EQ(shown(thumbnail), shown(preview)) << "mode " << mode;
        EXPECT_EQ(shown(thumbnail), mode == 1) << "mode " << mode;
        EXPECT_NEAR(thumbnail.GetGreen(32, 14), preview.GetGreen(32, 14), 8) << "mode " << mode;
    }
    gCurrentIconSetInfo.Reset();
    gIconPanelDarkMode = savedDark;
    gUseImageCache = savedCache;
    gColorizeIcons = savedColorize;
}
