/*
 * Checks loading of an icon set's _iconset file into IconSetInfo: elements read in order, icons
 * from a listing or a folder scan, failed loads that reset the record and are reported once, line
 * strokes kept in the configuration store, and icon files borrowing the family's overlay settings.
 * The fixture points the roots at a temporary folder and gives each test an emptied store, deleted
 * afterwards. Loads are remembered per folder, so tests rewrite files between loads to show that
 * changes still arrive.
 */
#include "utilities/IconSetInfo.h"
#include "utilities/RefusedIconSetInfo.h"

#include "packtool/PackWriter.h"
#include "platform/ConfigStore.h"
#include "utilities/Globals.h"
#include "TestSupport.h"

#include <wx/fileconf.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// Wraps the children in the IconSet root the loader requires, after an XML declaration.
std::string Xml(const std::string& children) { return "<?xml version=\"1.0\"?>\n<IconSet>" + children + "</IconSet>"; }

// Each icon path may include a size folder, created first; by default the set has no icons.
void MakeSet(const fs::path& folder, const std::string& xml, const std::vector<std::string>& icons = {}) {
    fs::create_directories(folder);
    ASSERT_TRUE(packtool::WriteIconSetFile(folder / "_iconset", xml));
    for (const std::string& icon : icons) {
        fs::create_directories((folder / icon).parent_path());
        ASSERT_TRUE(packtool::WriteVmviFile(folder / icon, "<svg/>"));
    }
}

// UTF-8 std::strings let failures print the names and compare with plain literals.
std::vector<std::string> Names(const wxArrayString& list) {
    std::vector<std::string> out;
    for (const wxString& s : list) out.push_back(s.utf8_string());
    return out;
}

// Sets the folder globals below a temporary root and gives the tests a configuration store.
class IconSetInfoTest : public ::testing::Test {
protected:
    // DeleteAll drops entries earlier tests left in the store, such as stored line strokes.
    void SetUp() override {
        gStockIconsRoot = (m_dir / "Stock").string();
        gCustomIconsRoot = (m_dir / "Custom").string();
        gConfig = platform::CreateConfigStore();
        gConfig->DeleteAll();
    }
    // The global is nulled so nothing later uses the freed store.
    void TearDown() override {
        delete gConfig;
        gConfig = nullptr;
    }
    TempDir m_dir;
};

}  // namespace

TEST_F(IconSetInfoTest, ElementRulesOfTheInformationFile) {
    const fs::path set = m_dir / "Stock/Fam/Set";
    struct Case {
        const char* what;
        std::string children;
        std::vector<std::string> icons;
        std::function<void(const IconSetInfo&)> check;
    };
    // Elements apply in document order: a later Family sets FamilyDisplayName again, overwriting
    // one given earlier, and an IconDirectory resets NIcons.
    const Case cases[] = {
        {"display name before family", "<FamilyDisplayName>Shown</FamilyDisplayName><Family>Fam</Family>", {},
         [](const IconSetInfo& i) { EXPECT_EQ(i.FamilyDisplayName, "Fam"); }},
        {"display name after family", "<Family>Fam</Family><FamilyDisplayName>Shown</FamilyDisplayName>", {},
         [](const IconSetInfo& i) { EXPECT_EQ(i.FamilyDisplayName, "Shown"); }},
        {"icon directory with escapes", "<IconDirectory>a;b\\;c;;d;missing</IconDirectory>", {"a.vmvi", "b;c.vmvi", "d.vmvi"},
         [](const IconSetInfo& i) {
             // Semicolons split the listing, "\\;" keeps a semicolon in a name, the empty item of
             // ";;" is skipped, "missing" is dropped as no file exists, and ".vmvi" is appended to
             // each name.
             EXPECT_EQ(Names(i.IconFiles), (std::vector<std::string>{"a.vmvi", "b;c.vmvi", "d.vmvi"}));
             EXPECT_EQ(i.IconCount, 3);
         }},
        {"NIcons before the directory is ignored", "<NIcons>2</NIcons><IconDirectory>a</IconDirectory>", {"a.vmvi"},
         [](const IconSetInfo& i) { EXPECT_EQ(i.NIcons, 0); }},
        {"NIcons after the directory is kept", "<IconDirectory>a</IconDirectory><NIcons>2</NIcons>", {"a.vmvi"},
         [](const IconSetInfo& i) { EXPECT_EQ(i.NIcons, 2); }},
        {"a second directory resets NIcons",
         "<IconDirectory>a</IconDirectory><NIcons>2</NIcons><IconDirectory>a</IconDirectory>", {"a.vmvi"},
         [](const IconSetInfo& i) { EXPECT_EQ(i.NIcons, 0); }},
        {"NIcons limits the count of a scanned folder",
         "<IconDirectory>a</IconDirectory><NIcons>2</NIcons><IconDirectory></IconDirectory>", {"a.vmvi", "b.vmvi", "c.vmvi"},
         [](const IconSetInfo& i) {
             // All three scanned files are listed, yet IconCount stops at the 2 given between the
             // two directories.
             EXPECT_EQ(i.IconFiles.size(), 3u);
             EXPECT_EQ(i.IconCount, 2);
         }},
        {"dark-mode pairs", "<DarkModeColorTransformation>#000000|#FFFFFF|#212121</DarkModeColorTransformation>", {},
         [](const IconSetInfo& i) {
             // Colours pair as from|to; the odd third colour #212121 has no partner and is
             // dropped.
             ASSERT_EQ(i.DarkModeFromColors.size(), 1u);
             ASSERT_EQ(i.DarkModeToColors.size(), 1u);
             EXPECT_EQ(i.DarkModeFromColors[0], wxColour(0, 0, 0));
             EXPECT_EQ(i.DarkModeToColors[0], wxColour(255, 255, 255));
         }},
        {"dark-mode tokens that are no colours", "<DarkModeColorTransformation>nocolour|rgb(1,2,3)</DarkModeColorTransformation>", {},
         [](const IconSetInfo& i) {
             // A token that is no colour becomes black rather than dropping the pair, and
             // rgb(1,2,3) is read too.
             ASSERT_EQ(i.DarkModeFromColors.size(), 1u);
             EXPECT_EQ(i.DarkModeFromColors[0], wxColour(0, 0, 0));
             EXPECT_EQ(i.DarkModeToColors[0], wxColour(1, 2, 3));
         }},
        {"url label and link", "<Url>Site|page.html</Url>", {},
         [](const IconSetInfo& i) { EXPECT_EQ(i.UrlLabel, "Site"); EXPECT_EQ(i.UrlLink, "page.html"); }},
        {"url with two bars", "<Url>a|b|c</Url>", {},
         [](const IconSetInfo& i) { EXPECT_EQ(i.UrlLabel, "a|b"); EXPECT_EQ(i.UrlLink, "c"); }},
        {"url link alone", "<Url>page.html</Url>", {},
         [](const IconSetInfo& i) { EXPECT_EQ(i.UrlLabel, ""); EXPECT_EQ(i.UrlLink, "page.html"); }},
        {"small icons without a large folder", "<SizeSmall>24</SizeSmall>", {"x.vmvi"},
         [](const IconSetInfo& i) { EXPECT_TRUE(i.IconFiles.empty()); EXPECT_EQ(i.IconCount, 0); }},
        {"scan sorts by character code and skips overlay variants", "", {"x.vmvi", "x.o.vmvi", "B.vmvi", "a.vmvi", "n.svg"},
         [](const IconSetInfo& i) {
             // Character-code order puts "B" before "a"; the ".o." variant and the SVG file are
             // left out.
             EXPECT_EQ(Names(i.IconFiles), (std::vector<std::string>{"B.vmvi", "a.vmvi", "x.vmvi"}));
         }},
        {"scan of a Large folder", "<SizeSmall>16</SizeSmall>", {"Large/b.vmvi", "Large/a.vmvi", "top.vmvi"},
         [](const IconSetInfo& i) { EXPECT_EQ(Names(i.IconFiles), (std::vector<std::string>{"a.vmvi", "b.vmvi"})); }},
        {"numbers the way strtol and the C locale read them",
         "<Size> 32px</Size><Version>-2</Version><Subversion>x</Subversion><DefaultLineStroke>2.5</DefaultLineStroke>"
         "<HasNoOverlays>7</HasNoOverlays><Colorization>3</Colorization><Unknown>1</Unknown><!-- c -->",
         {},
         [](const IconSetInfo& i) {
             // " 32px" reads as 32 since leading space is skipped and reading stops at "px"; "x"
             // gives 0; 7 counts as true; the unknown element and the comment are ignored.
             EXPECT_EQ(i.Size, 32);
             EXPECT_EQ(i.Version, -2);
             EXPECT_EQ(i.Subversion, 0);
             EXPECT_DOUBLE_EQ(i.DefaultLineStroke, 2.5);
             EXPECT_TRUE(i.HasNoOverlays);
             EXPECT_EQ(i.Colorization, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty set folder, so icons of an earlier case cannot appear.
        fs::remove_all(set);
        MakeSet(set, Xml(c.children), c.icons);
        IconSetInfo info;
        ASSERT_TRUE(info.LoadInfo(set.string()));
        c.check(info);
    }
}

TEST_F(IconSetInfoTest, FailedLoadsLeaveAResetRecordAndAreSaidOnce) {
    const fs::path set = m_dir / "Stock/Fam/Set";
    const std::string full = Xml("<Name>S</Name><Family>Fam</Family><DarkModeColorTransformation>#000000|#FFFFFF"
                                 "</DarkModeColorTransformation>");
    struct Case { const char* what; std::string bytes; const char* says; };
    const std::string good = packtool::MakeIconSetFile(full);
    // "wrong magic" swaps the first four bytes, "does not inflate" keeps a 12-byte head and fills
    // the rest with 'x', and "cut short" keeps the first half.
    const Case cases[] = {
        {"wrong magic", "VMVI" + good.substr(4), "wrong magic number"},
        {"block does not inflate", good.substr(0, 12) + std::string(good.size() - 12, 'x'), "does not inflate"},
        {"cut short", good.substr(0, good.size() / 2), "the file ends inside a block"},
        {"not XML", packtool::MakeIconSetFile("<IconSet><Name>"), "does not hold a readable XML document"},
        {"other root", packtool::MakeIconSetFile("<Other><Name>S</Name></Other>"), "no IconSet element"},
        {"empty file", "", "wrong magic number"},
        // A million levels, refused by its stated size before it is inflated.
        {"deep", testsupport::ReadFile(testsupport::SourceDir() / "tests/utilities/fixtures/deep-iconset"),
         "inflated length 2800033 is more than the 2097152 bytes allowed"},
    };
    // Emptying the refusal list first keeps entries of earlier tests out of the counts below.
    TakeRefusedIconSetInfo();
    for (const Case& c : cases) {
        // Each round starts from a good load, so the checks below show that a failed load clears
        // what was there.
        MakeSet(set, full, {"a.vmvi"});
        IconSetInfo info;
        ASSERT_TRUE(info.LoadInfo(set.string()));
        testsupport::WriteFile(set / "_iconset", c.bytes);
        EXPECT_FALSE(info.LoadInfo(set.string())) << c.what;
        EXPECT_EQ(info.Name, "") << c.what;
        EXPECT_TRUE(info.IconFiles.empty()) << c.what;
        EXPECT_TRUE(info.DarkModeFromColors.empty() && info.DarkModeToColors.empty()) << c.what;
        EXPECT_EQ(info.Version, -1) << c.what;
        // Said once, naming the set and why, however often the set is asked for.
        EXPECT_FALSE(info.LoadInfo(set.string())) << c.what;
        // Three failed loads of the set, two direct and one through an icon inside it, yet only
        // one refusal is recorded.
        EXPECT_FALSE(IconSetInfo().LoadInfoForIconFile((set / "a.vmvi").string())) << c.what;
        const std::vector<RefusedIconSetInfo> refused = TakeRefusedIconSetInfo();
        ASSERT_EQ(refused.size(), 1u) << c.what;
        // The set is named by family and set folder relative to the stock root; path is the full
        // file path.
        EXPECT_EQ(refused[0].set, "Fam/Set") << c.what;
        EXPECT_EQ(refused[0].path, (set / "_iconset").string()) << c.what;
        const std::string line = RefusedIconSetInfoLine(refused[0]).utf8_string();
        EXPECT_NE(line.find(c.says), std::string::npos) << c.what << ": " << line;
        EXPECT_NE(line.find("\"Fam/Set\""), std::string::npos) << line;
    }
    IconSetInfo info;
    // An empty path and an absent folder fail; family ".." and set "a/b" are refused as no single
    // folder names.
    EXPECT_FALSE(info.LoadInfo(""));
    EXPECT_FALSE(info.LoadInfo((m_dir / "nowhere").string()));
    EXPECT_FALSE(info.LoadStockInfo("..", "Set"));
    EXPECT_FALSE(info.LoadStockInfo("Fam", "a/b"));
}

TEST_F(IconSetInfoTest, TextIsUtf8OrWindows1252) {
    const fs::path set = m_dir / "Stock/Fam/Set";
    // The declared windows-1252 encoding decides how the raw bytes are read; the second file
    // declares none and its bytes are read as UTF-8.
    MakeSet(set, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><IconSet><Author>M\xFCller \x80</Author></IconSet>");
    IconSetInfo info;
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(info.Author, wxString::FromUTF8("Müller €"));
    MakeSet(set, Xml("<Author>M\xC3\xBCller</Author>"));
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(info.Author, wxString::FromUTF8("Müller"));
}

TEST_F(IconSetInfoTest, LineStrokeFollowsTheConfiguration) {
    const fs::path set = m_dir / "Stock/Fam/Set";
    IconSetInfo info;
    MakeSet(set, Xml("<Family>Fam</Family><AdjustableLineStroke>0</AdjustableLineStroke>"));
    ASSERT_TRUE(info.LoadInfo(set.string()));
    // Without AdjustableLineStroke the stroke is 0 and nothing is written to the store.
    EXPECT_EQ(info.GetLineStroke(), 0.0);
    EXPECT_FALSE(gConfig->HasEntry("IconSets/Fam/LineStroke"));

    MakeSet(set, Xml("<Family>Fam</Family><AdjustableLineStroke>1</AdjustableLineStroke>"
                     "<DefaultLineStroke>1.5</DefaultLineStroke>"));
    ASSERT_TRUE(info.LoadInfo(set.string()));
    // Loading an adjustable set stores its default under IconSets/<family>/LineStroke, so the
    // family name picks the store group.
    EXPECT_EQ(info.GetLineStroke(), 1.5);
    double stored = 0;
    EXPECT_TRUE(gConfig->Read("IconSets/Fam/LineStroke", &stored));
    EXPECT_EQ(stored, 1.5);

    info.LineStroke = 2.25;
    // The next load then prefers the stored 2.25 over the file's default 1.5.
    EXPECT_TRUE(info.SaveLineStroke());
    // Saved at once: a fresh store over the same file sees it.
    std::unique_ptr<wxFileConfig> other(platform::CreateConfigStore());
    EXPECT_TRUE(other->Read("IconSets/Fam/LineStroke", &stored));
    EXPECT_EQ(stored, 2.25);
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(info.GetLineStroke(), 2.25);

    // A family that is no plain folder name never names another group of the store.
    MakeSet(set, Xml("<Family>../Options</Family><AdjustableLineStroke>1</AdjustableLineStroke>"));
    ASSERT_TRUE(info.LoadInfo(set.string()));
    // "../Options" is no plain folder name: the stroke falls back to 1.0 and neither load nor save
    // touches the store.
    EXPECT_EQ(info.GetLineStroke(), 1.0);
    EXPECT_FALSE(gConfig->HasEntry("Options/LineStroke"));
    EXPECT_FALSE(info.SaveLineStroke());

    // Without a store the line stroke stays 1.0.
    delete gConfig;
    gConfig = nullptr;
    MakeSet(set, Xml("<Family>Fam</Family><AdjustableLineStroke>0</AdjustableLineStroke>"));
    ASSERT_TRUE(info.LoadInfo(set.string()));
    // With no store even a non-adjustable set reports 1.0, not the 0 seen at the start.
    EXPECT_EQ(info.GetLineStroke(), 1.0);
    EXPECT_FALSE(info.SaveLineStroke());
}

TEST_F(IconSetInfoTest, SetsAreLoadedOnSeveralThreadsAtOnce) {
    // A generation run loads the sets of its items on every worker: the stored line strokes are
    // read (and the first time written) meanwhile, and the remembered records copied and dropped.
    constexpr int kSets = 4;
    // Each of the four sets has its own family Fam0 to Fam3 and default stroke s + 1, so the
    // stroke tells which set was read.
    const auto folder = [&](int s) { return (m_dir / ("Stock/Fam" + std::to_string(s)) / "Set").string(); };
    for (int s = 0; s < kSets; ++s)
        MakeSet(folder(s), Xml("<Family>Fam" + std::to_string(s) + "</Family><AdjustableLineStroke>1"
                               "</AdjustableLineStroke><DefaultLineStroke>" + std::to_string(s + 1) +
                               "</DefaultLineStroke><DarkModeColorTransformation>#000000|#FFFFFF|#102030|#405060"
                               "</DarkModeColorTransformation>"));
    // Colours count the copies of their data without locking: records loaded on different
    // threads must share none (the run crashed freeing such a colour twice).
    IconSetInfo first, second;
    // Two loads of one folder must give equal colours with separate reference data.
    ASSERT_TRUE(first.LoadInfo(folder(0)) && second.LoadInfo(folder(0)));
    ASSERT_EQ(first.DarkModeToColors.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        EXPECT_NE(first.DarkModeFromColors[c].GetRefData(), second.DarkModeFromColors[c].GetRefData());
        EXPECT_NE(first.DarkModeToColors[c].GetRefData(), second.DarkModeToColors[c].GetRefData());
        EXPECT_EQ(first.DarkModeToColors[c], second.DarkModeToColors[c]);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Eight threads make 400 loads each, 3200 in all, and (t + i) % 4 spreads them so every set is
    // loaded by several threads at once.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 400; ++i) {
                const int s = (t + i) % kSets;
                IconSetInfo info;
                // Any failed load, wrong stroke or wrong second target colour counts into the
                // atomic, checked once after all threads join.
                if (!info.LoadInfo(folder(s)) || info.GetLineStroke() != double(s + 1) ||
                    info.DarkModeToColors.size() != 2u || info.DarkModeToColors[1] != wxColour(0x40, 0x50, 0x60))
                    ++wrong;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int s = 0; s < kSets; ++s) {
        double stored = 0;
        // Each family's stored stroke ends as its default s + 1.
        EXPECT_TRUE(gConfig->Read("IconSets/Fam" + std::to_string(s) + "/LineStroke", &stored));
        EXPECT_EQ(stored, double(s + 1));
    }
}

TEST_F(IconSetInfoTest, IconFilesTakeTheirSetAndTheFamilyOverlays) {
    MakeSet(m_dir / "Stock/Fam/Set",
            Xml("<Name>Set</Name><Family>Fam</Family><SizeSmall>16</SizeSmall><Colorization>2</Colorization>"
                "<OverlayOffset>3</OverlayOffset><Author>A</Author><Version>2</Version><Subversion>5</Subversion>"
                "<DarkModeColorTransformation>#010101|#020202</DarkModeColorTransformation>"),
            {"large/x.vmvi", "small/x.vmvi"});
    const wxString icon = (m_dir / "Stock/Fam/Set/large/x.vmvi").string();
    IconSetInfo info;
    // The icon sits in the large folder, so its set is the folder above.
    ASSERT_TRUE(info.LoadInfoForIconFile(icon));
    EXPECT_EQ(info.Colorization, 2);
    EXPECT_EQ(info.OverlayOffset, 3);
    EXPECT_EQ(GetIconSetColorization(icon), 2);

    MakeSet(m_dir / "Stock/Fam/OVERLAYS",
            Xml("<Name>Overlays</Name><Family>Fam</Family><Colorization>1</Colorization><OverlayOffset>0</OverlayOffset>"
                "<HasNoOverlays>1</HasNoOverlays><GradientLayer>4</GradientLayer><AutoOvResize>5</AutoOvResize>"
                "<AdjustableLineStroke>1</AdjustableLineStroke><DefaultLineStroke>0.75</DefaultLineStroke>"
                "<Author>B</Author><DarkModeColorTransformation>#0A0A0A|#0B0B0B|#0C0C0C|#0D0D0D"
                "</DarkModeColorTransformation>"));
    // With an Overlays set in the family, found as "OVERLAYS", overlay settings come from it while
    // name and author stay those of the icon's set, for stock and custom icons, in size folders of
    // any case or directly in the set folder.
    for (const char* path : {"Stock/Fam/Set/large/x.vmvi", "Stock/Fam/Set/Small/x.vmvi", "Custom/Fam/Set/large/x.svg",
                             "Custom/Fam/Set/x.svg"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(info.LoadInfoForIconFile((m_dir / path).string()));
        EXPECT_EQ(info.Name, "Set");
        EXPECT_EQ(info.Author, "A");  // not an overlay parameter
        EXPECT_EQ(info.Colorization, 1);
        EXPECT_EQ(info.OverlayOffset, 0);
        EXPECT_TRUE(info.HasNoOverlays);
        EXPECT_EQ(info.GradientLayer, 4);
        EXPECT_EQ(info.AutoOvResize, 5);
        EXPECT_TRUE(info.AdjustableLineStroke);
        EXPECT_EQ(info.DefaultLineStroke, 0.75);
        EXPECT_EQ(info.GetLineStroke(), 0.75);
        ASSERT_EQ(info.DarkModeFromColors.size(), 2u);
        EXPECT_EQ(info.DarkModeToColors[1], wxColour(13, 13, 13));
    }
    // No set exists for family Other, and a bare name has no folder to search.
    EXPECT_FALSE(info.LoadInfoForIconFile((m_dir / "Custom/Other/Set/x.svg").string()));
    EXPECT_FALSE(info.LoadInfoForIconFile("x.vmvi"));

    // Version then subversion compare as numbers: 2.5 is older than 2.10 but not than 2.5 or 1.99;
    // a missing set counts as older.
    EXPECT_TRUE(IsIconSetOlderThan("Fam", "Set", 2, 10));
    EXPECT_FALSE(IsIconSetOlderThan("Fam", "Set", 2, 5));
    EXPECT_FALSE(IsIconSetOlderThan("Fam", "Set", 1, 99));
    EXPECT_TRUE(IsIconSetOlderThan("Fam", "Missing", 0, 0));
}

TEST_F(IconSetInfoTest, ReloadingInPlaceAndTheProgramWideList) {
    MakeSet(m_dir / "Stock/Fam/Dark", Xml("<Name>Dark</Name><Family>Fam</Family><DarkModeColorTransformation>"
                                          "#000000|#FFFFFF</DarkModeColorTransformation>"));
    MakeSet(m_dir / "Stock/Fam/Plain", Xml("<Name>Plain</Name><Family>Fam</Family>"));
    ASSERT_TRUE(gCurrentIconSetInfo.LoadStockInfo("Fam", "Dark"));
    EXPECT_EQ(gCurrentIconSetInfo.DarkModeFromColors.size(), 1u);
    // Loading another set into the same record replaces its dark-mode lists rather than appending.
    ASSERT_TRUE(gCurrentIconSetInfo.LoadStockInfo("Fam", "Plain"));
    EXPECT_TRUE(gCurrentIconSetInfo.DarkModeFromColors.empty());
    EXPECT_TRUE(gCurrentIconSetInfo.DarkModeToColors.empty());

    for (const char* name : {"Dark", "Plain"}) {
        gIconSetList.push_back(std::make_unique<IconSetInfo>());
        gIconSetList.back()->LoadStockInfo("Fam", name);
    }
    ASSERT_NE(FindIconSet("Fam", "Plain"), nullptr);
    EXPECT_EQ(FindIconSet("Fam", "Plain")->Name, "Plain");
    // Family names match with case, so "fam" finds nothing.
    EXPECT_EQ(FindIconSet("fam", "Plain"), nullptr);
    EXPECT_EQ(FindIconSet("Fam", "Other"), nullptr);
    // Both program-wide values are cleared so later tests do not see them.
    gIconSetList.clear();
    gCurrentIconSetInfo.Reset();
}

// Loads are remembered per folder, yet every change of the information file or the icon folder
// shows at the next load.
TEST_F(IconSetInfoTest, RememberedFoldersFollowChanges) {
    const fs::path set = m_dir / "Stock/Fam/Set";
    MakeSet(set, Xml("<Name>One</Name><SizeSmall>16</SizeSmall>"), {"large/a.vmvi"});
    IconSetInfo info;
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(info.IconCount, 1);
    // A file added after the first load shows at the next one, although the folder was remembered.
    packtool::WriteVmviFile(set / "large/b.vmvi", "<svg/>");
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(info.IconCount, 2);
    fs::remove(set / "large/a.vmvi");
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(Names(info.IconFiles), std::vector<std::string>{"b.vmvi"});
    // The rewritten file drops SizeSmall, so the next load scans the set folder instead of large.
    packtool::WriteIconSetFile(set / "_iconset", Xml("<Name>Two</Name>"));
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(info.Name, "Two");
    EXPECT_TRUE(info.IconFiles.empty());  // the set folder itself holds no icons
    fs::remove(set / "_iconset");
    EXPECT_FALSE(info.LoadInfo(set.string()));
    // A folder long unchanged and found without the file is not read again, until a file comes.
    fs::last_write_time(set, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_FALSE(info.LoadInfo(set.string()));
    // A file named in another case still counts, and adding it changes the folder, so the next
    // load reads it.
    packtool::WriteIconSetFile(set / "_IconSet", Xml("<Name>Three</Name>"));
    ASSERT_TRUE(info.LoadInfo(set.string()));
    EXPECT_EQ(info.Name, "Three");
}

TEST_F(IconSetInfoTest, SampleFamilyOfTheBuild) {
    gStockIconsRoot = testsupport::SampleStockRoot().string();
    const fs::path line = testsupport::SampleStockRoot() / "Quill Basics/Line";
    ASSERT_TRUE(fs::is_directory(line)) << "build the sample_family target";
    IconSetInfo info;
    ASSERT_TRUE(info.LoadStockInfo("Quill Basics", "Line"));
    EXPECT_EQ(info.Name, "Line");
    EXPECT_EQ(info.Family, "Quill Basics");
    EXPECT_EQ(info.Size, 32);
    EXPECT_EQ(info.SizeSmall, 16);
    size_t icons = 0;
    // The expected count comes from the large folder itself: .vmvi files without ".o.".
    for (const auto& e : fs::directory_iterator(line / "large"))
        if (e.path().extension() == ".vmvi" && e.path().string().find(".o.") == std::string::npos) ++icons;
    EXPECT_EQ(info.IconCount, int32_t(icons));
    EXPECT_GT(icons, 0u);
    EXPECT_EQ(info.DarkModeFromColors.size(), 18u);
    EXPECT_EQ(info.DarkModeFromColors[0], wxColour(0x1F, 0x29, 0x37));
    EXPECT_EQ(info.DarkModeToColors[3], wxColour(0x11, 0x18, 0x27));
    EXPECT_EQ(info.GetLineStroke(), 1.5);

    // An icon of the small folder loads the same set, now with the family's overlay settings.
    ASSERT_TRUE(info.LoadInfoForIconFile((line / "small" / info.IconFiles[0].utf8_string()).string()));
    EXPECT_EQ(info.Name, "Line");
    EXPECT_EQ(info.Colorization, 0);
    EXPECT_EQ(info.OverlayOffset, 1);
    EXPECT_EQ(info.DarkModeToColors.size(), 18u);
}

// A listing of 100,000 names, nearly all absent, is matched against a folder read once: the
// present files are found whatever the case of their names.
TEST_F(IconSetInfoTest, LongIconDirectoryAgainstAFolderReadOnce) {
    const fs::path set = m_dir / "Stock/Fam/Set";
    std::string listing;
    std::vector<std::string> icons;
    // The first name has no leading semicolon: missing0;missing1; and so on to missing99999.
    for (int i = 0; i < 100000; ++i) listing += (i ? ";missing" : "missing") + std::to_string(i);
    for (int i = 0; i < 300; ++i) icons.push_back("Icon" + std::to_string(i) + ".vmvi");
    listing += ";icon7;ICON250;Icon299;absent";
    MakeSet(set, Xml("<IconDirectory>" + listing + "</IconDirectory>"), icons);
    IconSetInfo info;
    ASSERT_TRUE(info.LoadInfo(set.string()));
    // Matching ignores case, but the result keeps the listing's spelling and order, "icon7" for
    // the file Icon7.vmvi, and "absent" is dropped.
    EXPECT_EQ(Names(info.IconFiles), (std::vector<std::string>{"icon7.vmvi", "ICON250.vmvi", "Icon299.vmvi"}));
    EXPECT_EQ(info.IconCount, 3);
}
