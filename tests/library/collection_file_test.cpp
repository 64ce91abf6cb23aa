// Icon elements, exchanged documents and collection files: the exact written layout, defaults of
// missing elements, round trips, refused documents, pending packs and hostile names.

#include "LibraryTestSupport.h"
#include "TestSupport.h"
#include "library/CollectionFile.h"
#include "library/CollectionItem.h"
#include "library/ColourPalettes.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"
#include "library/RecoveryCopies.h"
#include "platform/FileNameConversion.h"
#include "packtool/PackWriter.h"
#include "utilities/Globals.h"
#include "utilities/XmlText.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace librarytest;
using testsupport::TempDir;

namespace {

// Converts a path through its narrow string as UTF-8, the form every wx call in these tests
// receives.
wxString W(const fs::path& p) { return wxString::FromUTF8(p.string()); }

// An item with every field set (colorize mode 3, both colours, background, dark-mode pairs).
CollectionItem FullItem() {
    IconCompositionSettings s(2, true, wxColour(255, 0, 0), true, wxColour(0, 255, 0), 3, 200, 2, 1, true, true,
                              wxColour(0, 0, 255), 1.5);
    // Two from-colours and two to-colours; they are written as one list that alternates from and
    // to.
    s.SetDarkModeColors({wxColour(0x11, 0x11, 0x11), wxColour(0x22, 0x22, 0x22)},
                        {wxColour(0xEE, 0xEE, 0xEE), wxColour(0xDD, 0xDD, 0xDD)});
    CollectionItem item("Home & \"Garden\" <b>", "home.vmvi", "Quill", "Basics", "plus.vmvi", s);
    // These are set directly on the item and appear as HasBackground, ResourceID and
    // ResourceIDValue in kFullFile.
    item.hasBackground = true;
    item.resourceId = "IDC_HOME";
    item.resourceIdValue = 250;
    return item;
}

// The exact bytes SaveCollectionFile must produce: two-space indents, one element per line,
// LineStroke with six decimals and colours as upper-case hex. The second item has no colour,
// background or transformation elements, since its mode is 2 and its flags are off.
const char* const kFullFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<VelmoraIconCollection>\n"
    "  <Name>Sample</Name>\n"
    "  <Icon>\n"
    "    <Name>Home &amp; \"Garden\" &lt;b&gt;</Name>\n"
    "    <HasBackground>1</HasBackground>\n"
    "    <StockIconName>home.vmvi</StockIconName>\n"
    "    <StockIconFamily>Quill</StockIconFamily>\n"
    "    <StockIconSet>Basics</StockIconSet>\n"
    "    <StockOverlayName>plus.vmvi</StockOverlayName>\n"
    "    <ResourceIDValue>250</ResourceIDValue>\n"
    "    <ResourceID>IDC_HOME</ResourceID>\n"
    "    <LineStroke>1.500000</LineStroke>\n"
    "    <OverlayOffset>2</OverlayOffset>\n"
    "    <Opacity>200</Opacity>\n"
    "    <ColorizeMode>3</ColorizeMode>\n"
    "    <ColorizeOverlay>#00FF00</ColorizeOverlay>\n"
    "    <Colorize>#FF0000</Colorize>\n"
    "    <BackgroundColorize>#0000FF</BackgroundColorize>\n"
    "    <BackgroundShow>1</BackgroundShow>\n"
    "    <StockOverlayPos>2</StockOverlayPos>\n"
    "    <DarkMode>1</DarkMode>\n"
    "    <DarkModeColorTransformation>#111111|#EEEEEE|#222222|#DDDDDD</DarkModeColorTransformation>\n"
    "  </Icon>\n"
    "  <Icon>\n"
    "    <Name>Plain</Name>\n"
    "    <HasBackground>0</HasBackground>\n"
    "    <StockIconName>plain.vmvi</StockIconName>\n"
    "    <StockIconFamily>Quill</StockIconFamily>\n"
    "    <StockIconSet>Basics</StockIconSet>\n"
    "    <StockOverlayName></StockOverlayName>\n"
    "    <ResourceIDValue>100</ResourceIDValue>\n"
    "    <ResourceID>ID_PLAIN</ResourceID>\n"
    "    <LineStroke>0.000000</LineStroke>\n"
    "    <OverlayOffset>2</OverlayOffset>\n"
    "    <Opacity>255</Opacity>\n"
    "    <ColorizeMode>2</ColorizeMode>\n"
    "    <StockOverlayPos>4</StockOverlayPos>\n"
    "    <DarkMode>0</DarkMode>\n"
    "  </Icon>\n"
    "</VelmoraIconCollection>\n";

// Does nothing when xmllint is not installed, so the check adds to a run without being required by
// it; --nonet keeps it from fetching anything.
void ExpectValidXml(const fs::path& file) {
    if (!testsupport::UseProgram("xmllint")) return;
    const auto r = testsupport::Run({"xmllint", "--noout", "--nonet", file.string()});
    EXPECT_EQ(r.status, 0) << r.output;
}

// The names of an element's children, joined by " ".
std::string ChildNames(const wxXmlNode* node) {
    std::string s;
    for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
        s += (s.empty() ? "" : " ") + c->GetName().utf8_string();
    return s;
}

// Maps each regular file's path relative to root to its contents, so two snapshots compare equal
// only if no file below root was added, removed or changed.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[e.path().lexically_relative(root).string()] = testsupport::ReadFile(e.path());
    return files;
}

class RootsFixture : public ::testing::Test {
protected:
    // The roots are globals, so they are saved here and put back in TearDown, which keeps other
    // tests on their own roots.
    void SetUp() override {
        savedStock_ = gStockIconsRoot;
        savedCustom_ = gCustomIconsRoot;
        fs::create_directories(dir_ / "stock");
        fs::create_directories(dir_ / "custom");
        gStockIconsRoot = W(dir_ / "stock");
        gCustomIconsRoot = W(dir_ / "custom");
    }
    void TearDown() override {
        gStockIconsRoot = savedStock_;
        gCustomIconsRoot = savedCustom_;
    }
    // dir_ is created with the fixture, before SetUp makes the stock and custom folders inside it.
    TempDir dir_;
    wxString savedStock_, savedCustom_;
};

}  // namespace

TEST(CollectionFile, RoundTripKeepsEveryFieldInTheWrittenLayout) {
    // Registered for the whole test because each item's written OverlayOffset is the set's, 2
    // here.
    RegisteredSet set("Quill", "Basics", 2, 1);
    TempDir dir;
    IconCollection c;
    c.InsertItem(FullItem(), -1);
    ASSERT_TRUE(c.AddIcon("Plain", "plain.vmvi", "", "Quill", "Basics", false,
                          IconCompositionSettings(4, false, *wxBLACK, false, *wxBLACK, 2, 255, 2, 0, false, false,
                                                  *wxWHITE, 0.0),
                          -1));
    // The document name comes from this path, giving <Name>Sample</Name>, while the file is
    // written to saved.vmicp; the last check of the test shows that nothing is written at this
    // path.
    c.SetFilePath(W(dir / "Sample.vmicp"));
    const fs::path file = dir / "saved.vmicp";
    ASSERT_TRUE(SaveCollectionFile(c, W(file)));
    EXPECT_EQ(testsupport::ReadFile(file), kFullFile);
    ExpectValidXml(file);

    IconCollection loaded;
    ASSERT_TRUE(LoadCollectionFile(loaded, W(file)));
    EXPECT_EQ(loaded.GetDocumentName(), "Sample");
    ASSERT_EQ(loaded.GetCount(), 2u);
    // Describe covers every stored field, so equality means the load restored each one.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Describe(loaded.GetItem(i)), Describe(c.GetItem(i)));
    // A freshly loaded collection is not marked as modified.
    EXPECT_FALSE(loaded.IsModified());
    loaded.SetFilePath(W(dir / "Sample.vmicp"));
    const fs::path again = dir / "again.vmicp";
    // A second save from the loaded copy must give the same bytes, so loading and saving lose
    // nothing.
    ASSERT_TRUE(SaveCollectionFile(loaded, W(again)));
    EXPECT_EQ(testsupport::ReadFile(again), kFullFile);
    IconCollection reloaded;
    ASSERT_TRUE(LoadCollectionFile(reloaded, W(again)));
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Describe(reloaded.GetItem(i)), Describe(loaded.GetItem(i)));
    EXPECT_FALSE(fs::exists(dir / "Sample.vmicp"));
}

TEST(CollectionFile, EmptyCollectionsRefusedRootsAndFailedSaves) {
    TempDir dir;
    IconCollection empty;
    const fs::path file = dir / "empty.vmicp";
    ASSERT_TRUE(SaveCollectionFile(empty, W(file)));
    // An empty collection with no path still writes an empty Name element.
    EXPECT_EQ(testsupport::ReadFile(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmoraIconCollection>\n  <Name></Name>\n"
              "</VelmoraIconCollection>\n");
    ExpectValidXml(file);
    IconCollection loaded;
    EXPECT_TRUE(LoadCollectionFile(loaded, W(file)));
    EXPECT_EQ(loaded.GetCount(), 0u);

    // Four kinds of refused input: the clipboard root instead of a collection, the root name in
    // other letter case, an unterminated document, and bytes that are not XML.
    const std::pair<const char*, std::string> refused[] = {
        {"icon list", std::string(kXmlDeclaration) + "\n<VelmoraIconList><Icon/></VelmoraIconList>\n"},
        {"letter case", std::string(kXmlDeclaration) + "\n<velmoraiconcollection/>\n"},
        {"broken", std::string(kXmlDeclaration) + "\n<VelmoraIconCollection><Icon>\n"},
        {"not xml", "PK\x03\x04 zip bytes"},
    };
    for (const auto& [what, text] : refused) {
        ASSERT_TRUE(testsupport::WriteFile(dir / "bad.vmicp", text));
        IconCollection c;
        // A name set beforehand lets each case check that a refused load leaves the collection as
        // it was.
        c.SetDocumentName("kept");
        EXPECT_FALSE(LoadCollectionFile(c, W(dir / "bad.vmicp"))) << what;
        EXPECT_EQ(c.GetDocumentName(), "kept") << what;
    }
    EXPECT_FALSE(LoadCollectionFile(loaded, W(dir / "missing.vmicp")));

    // A save that cannot complete leaves what was at the target and no temporary file behind.
    fs::create_directories(dir / "folder.vmicp");
    ASSERT_TRUE(testsupport::WriteFile(dir / "folder.vmicp" / "inside", "keep"));
    // The target is a folder, so the save fails and the file inside it keeps its contents.
    EXPECT_FALSE(SaveCollectionFile(empty, W(dir / "folder.vmicp")));
    EXPECT_EQ(testsupport::ReadFile(dir / "folder.vmicp" / "inside"), "keep");
    EXPECT_FALSE(SaveCollectionFile(empty, W(dir / "no" / "such" / "x.vmicp")));
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    // Only three entries remain, so neither failed save left a temporary file in the test folder.
    EXPECT_EQ(files, 3u);  // empty.vmicp, bad.vmicp, folder.vmicp
}

TEST(IconItemXml, MissingElementsTakeDefaultsAndTheSetDecides) {
    // With this set registered, items of Quill/Basics take overlay offset 3 whatever the document
    // says, and a missing ColorizeMode becomes 1, as the minimal case shows.
    RegisteredSet set("Quill", "Basics", 3, 1);
    struct Case { const char* what; const char* body; const char* expect; };
    // The minimal case reads only a name, icon, family and set, and gets position 4, opacity 255,
    // stroke 0 and a white background colour; the alias case shows that an unreadable colour still
    // sets its flag but leaves the colour black.
    const Case cases[] = {
        {"installed set, minimal", "",
         "n|i.vmvi|Quill|Basics||pos4|col0 #000000|ovc0 #000000|off3|op255|mode1|ls0.000|bg0 0 0 #FFFFFF|dark0|"},
        {"offset never read, mode kept", "<OverlayOffset>7</OverlayOffset><ColorizeMode>2</ColorizeMode>",
         "n|i.vmvi|Quill|Basics||pos4|col0 #000000|ovc0 #000000|off3|op255|mode2|ls0.000|bg0 0 0 #FFFFFF|dark0|"},
        {"alias and colours", "<ColorizeOverlays>#00ff00</ColorizeOverlays><Colorize>bogus</Colorize>"
                              "<BackgroundColorize>#0000FF</BackgroundColorize><BackgroundShow>2</BackgroundShow>",
         "n|i.vmvi|Quill|Basics||pos4|col1 #000000|ovc1 #00FF00|off3|op255|mode1|ls0.000|bg0 0 1 #0000FF|dark0|"},
        {"last wins, odd token dropped",
         "<StockOverlayPos>1</StockOverlayPos><StockOverlayPos>3</StockOverlayPos><DarkMode>1</DarkMode>"
         "<DarkModeColorTransformation>#000000|#FFFFFF|#123456</DarkModeColorTransformation><Unknown>x</Unknown>",
         "n|i.vmvi|Quill|Basics||pos3|col0 #000000|ovc0 #000000|off3|op255|mode1|ls0.000|bg0 0 0 #FFFFFF|dark1|"
         "#000000>#FFFFFF;"},
        {"numbers as strtol reads them", "<Opacity>12px</Opacity><LineStroke>2.25</LineStroke><DarkMode>yes</DarkMode>",
         "n|i.vmvi|Quill|Basics||pos4|col0 #000000|ovc0 #000000|off3|op12|mode1|ls2.250|bg0 0 0 #FFFFFF|dark0|"},
    };
    for (const Case& k : cases) {
        const wxString text = wxString(kXmlDeclaration) +
                              "\n<VelmoraIconList><Icon><Name>n</Name><StockIconName>i.vmvi</StockIconName>"
                              "<StockIconFamily>Quill</StockIconFamily><StockIconSet>Basics</StockIconSet>" +
                              wxString::FromUTF8(k.body) + "</Icon></VelmoraIconList>";
        IconCollection c;
        ASSERT_EQ(c.LoadFromXmlText(text, -1), 1) << k.what;
        std::string got = Describe(c.GetItem(0));
        // Worked: the description contains "|dark0|id<value> <id>|" before any dark-mode pairs;
        // the erase removes from "|id" up to the next "|", leaving "|dark0|", so the cases do not
        // depend on the resource id.
        const size_t id = got.find("|id");
        got.erase(id, got.find('|', id + 1) - id);
        EXPECT_EQ(got, k.expect)
            << k.what;
    }
    // A set that is not installed: offset 0 and the mode as read.
    IconCollection c;
    // A collection root also yields items; its Name element and the unknown Other element add
    // none.
    ASSERT_EQ(c.LoadFromXmlText(wxString(kXmlDeclaration) +
                                    "<VelmoraIconCollection><Name>x</Name><Icon><StockIconFamily>Other</StockIconFamily>"
                                    "<OverlayOffset>7</OverlayOffset></Icon><Other/></VelmoraIconCollection>",
                                -1),
              1);
    // Without the set installed, the offset in the document is still not used and becomes 0, and
    // the missing mode stays 0.
    EXPECT_EQ(c.GetItem(0).overlayOffset, 0);
    EXPECT_EQ(c.GetItem(0).colorizeMode, 0);
}

TEST(IconItemXml, OptionalElementsAreWrittenOnlyWhenTheyApply) {
    struct Case { const char* what; IconCompositionSettings s; const char* children; };
    // Dark mode on with no colour pairs, to show that the transformation element is left out when
    // the lists are empty.
    IconCompositionSettings darkEmpty;
    darkEmpty.darkMode = 1;
    const Case cases[] = {
        {"mode 2 without colours",
         IconCompositionSettings(0, false, *wxBLACK, false, *wxBLACK, 2, 255, 0, 0, true, true, *wxWHITE, 0),
         "LineStroke OverlayOffset Opacity ColorizeMode StockOverlayPos DarkMode"},
        {"mode 3, background shown, not colorized",
         IconCompositionSettings(0, false, *wxBLACK, false, *wxBLACK, 3, 255, 0, 0, true, false, *wxWHITE, 0),
         "LineStroke OverlayOffset Opacity ColorizeMode BackgroundShow StockOverlayPos DarkMode"},
        {"dark mode with empty lists", darkEmpty,
         "LineStroke OverlayOffset Opacity ColorizeMode StockOverlayPos DarkMode"},
    };
    for (const Case& k : cases) {
        // A bare element on the stack; ChildNames then lists, in order, the children
        // WriteCompositionElements gave it.
        wxXmlNode icon(wxXML_ELEMENT_NODE, "Icon");
        WriteCompositionElements(k.s, &icon);
        EXPECT_EQ(ChildNames(&icon), k.children) << k.what;
    }
    // Reading back the mode-2 item: both colorize flags and the background shown are off.
    CollectionItem item("a", "a.vmvi", "F", "S", "", cases[0].s);
    IconCollection c;
    ASSERT_EQ(c.LoadFromXmlText(ItemsToXml({&item}), -1), 1);
    EXPECT_FALSE(c.GetItem(0).colorize);
    EXPECT_FALSE(c.GetItem(0).colorizeOverlay);
    EXPECT_FALSE(c.GetItem(0).backgroundShow);
}

TEST(IconItemXml, StockDocumentsTakeNamesFromThePath) {
    IconCompositionSettings settings;
    settings.overlayPosition = 4;
    // Three path shapes: a size folder under the set, a set folder with a dotted suffix, and an
    // .svg under a folder named small.
    const std::vector<wxString> icons = {"/root/Fam0/S/Large/F.vmvi", "/root/Fam0/Set.v2/G.vmvi", "/root/Fam0/S/small/H.svg"};
    const wxString text = IconListToXml(icons, settings, true);
    ASSERT_TRUE(HasXmlDeclaration(text));
    std::vector<IconRecord> records;
    ASSERT_TRUE(ReadIconDocument(text, records));
    ASSERT_EQ(records.size(), 3u);
    // The expectations show a Large size folder skipped when naming the set, the suffix after the
    // dot dropped from Set.v2, and the .svg taking small as its set and S as its family.
    const char* expect[][4] = {{"F", "F.vmvi", "S", "Fam0"}, {"G", "G.vmvi", "Set", "Fam0"}, {"H", "H.svg", "small", "S"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].name, expect[i][0]);
        EXPECT_EQ(records[i].iconFile, expect[i][1]);
        EXPECT_EQ(records[i].set, expect[i][2]);
        EXPECT_EQ(records[i].family, expect[i][3]);
        EXPECT_TRUE(records[i].hasBackground);
        // value_or tells an absent field from an empty one: the resource id is present and empty,
        // and its value is present and 0.
        EXPECT_EQ(records[i].resourceId.value_or("absent"), "");
        EXPECT_EQ(records[i].resourceIdValue.value_or(-1), 0);
    }
    wxXmlDocument doc;
    ASSERT_TRUE(ParseXmlText(text, doc));
    // The order every stock item is written in, with no colour or background elements for these
    // default settings.
    EXPECT_EQ(ChildNames(doc.GetRoot()->GetChildren()),
              "Name HasBackground StockIconName StockIconFamily StockIconSet StockOverlayName ResourceIDValue "
              "ResourceID LineStroke OverlayOffset Opacity ColorizeMode StockOverlayPos DarkMode");

    // Two overlays from different families; each record gets position 3.
    const wxString overlays = OverlayListToXml(std::vector<wxString>{"/root/Fam0/Overlays/large/plus.vmvi", "/root/Fam1/Overlays/minus.vmvi"}, 3);
    std::vector<OverlayRecord> records2;
    wxString family;
    ASSERT_TRUE(ReadOverlayDocument(overlays, records2, family));
    ASSERT_EQ(records2.size(), 2u);
    EXPECT_EQ(family, "Fam1");  // the last family read holds for the document
    EXPECT_EQ(records2[0].overlayName, "plus.vmvi");
    EXPECT_EQ(records2[1].overlayPosition, 3);

    // Empty lists give empty text, except ItemsToXml, which still writes a declaration and an
    // empty collection root.
    EXPECT_EQ(IconListToXml({}, settings, false), "");
    EXPECT_EQ(OverlayListToXml({}, 1), "");
    EXPECT_EQ(ItemsToXml({}), wxString(kXmlDeclaration) + "\n<VelmoraIconCollection/>\n");
}

TEST_F(RootsFixture, HostileNamesMakeErrorItemsAndTouchNothingOutside) {
    // A pack and an icon outside the roots, where the hostile names point.
    fs::create_directories(dir_ / "outside" / "large");
    ASSERT_TRUE(packtool::WritePackFile(dir_ / "outside" / "_data", {{"evil.vmvi", "x"}}));
    ASSERT_TRUE(packtool::WriteVmviFile(dir_ / "outside" / "large" / "evil.vmvi",
                                        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                                        "<rect width='16' height='16'/></svg>"));
    const std::string outside = (dir_ / "outside").string();
    // Five hostile references: family "..", an icon name climbing out of the set, an absolute
    // family path, an overlay name climbing out of the roots, and an icon name climbing with
    // backslashes.
    const std::string doc = std::string(kXmlDeclaration) +
        "\n<VelmoraIconCollection><Name>&lt;script&gt;</Name>"
        "<Icon><Name>a</Name><StockIconName>evil.vmvi</StockIconName><StockIconFamily>..</StockIconFamily>"
        "<StockIconSet>outside</StockIconSet></Icon>"
        "<Icon><Name>b</Name><StockIconName>../../outside/large/evil.vmvi</StockIconName>"
        "<StockIconFamily>F</StockIconFamily><StockIconSet>S</StockIconSet></Icon>"
        "<Icon><Name>c</Name><StockIconName>evil.vmvi</StockIconName><StockIconFamily>" + outside +
        "</StockIconFamily><StockIconSet>large</StockIconSet></Icon>"
        "<Icon><Name>\"&lt;b&gt;'</Name><StockIconName>x.svg</StockIconName><StockIconFamily>F</StockIconFamily>"
        "<StockIconSet>S</StockIconSet><StockOverlayName>../../../outside/evil.vmvi</StockOverlayName></Icon>"
        "<Icon><Name>d</Name><StockIconName>e\\..\\..\\v.vmvi</StockIconName><StockIconFamily>F</StockIconFamily>"
        "<StockIconSet>S</StockIconSet></Icon>"
        "</VelmoraIconCollection>";
    ASSERT_TRUE(testsupport::WriteFile(dir_ / "hostile.vmicp", doc));
    // Taken before loading and compared after both the load and the paste, to show that the
    // outside pack was not unpacked and no file changed.
    const auto before = FilesBelow(dir_.path());
    IconCollection c;
    ASSERT_TRUE(LoadCollectionFile(c, W(dir_ / "hostile.vmicp")));
    // The entity in the Name element is decoded on load; the text is kept, not interpreted.
    EXPECT_EQ(c.GetDocumentName(), "<script>");
    ASSERT_EQ(c.GetCount(), 5u);
    for (size_t i = 0; i < c.GetCount(); ++i) {
        CollectionItem& item = c.GetItem(i);
        // Every item loads but is marked as an error, with empty paths and no SVG, and asking for
        // a thumbnail neither succeeds nor clears the mark.
        EXPECT_TRUE(item.error) << i;
        EXPECT_EQ(item.GetIconFilePath(true), "") << i;
        EXPECT_EQ(item.GetOverlayFilePath(true), "") << i;
        EXPECT_EQ(item.GetSvgCode(true), "") << i;
        EXPECT_FALSE(LoadCollectionThumbnail(item, 32, true)) << i;
        EXPECT_TRUE(item.error) << i;
    }
    // The same document pasted as text gives the same error items.
    IconCollection pasted;
    EXPECT_TRUE(pasted.PasteIconsXml(wxString::FromUTF8(doc)));
    for (size_t i = 0; i < pasted.GetCount(); ++i) EXPECT_TRUE(pasted.GetItem(i).error) << i;
    EXPECT_EQ(FilesBelow(dir_.path()), before);

    // Markup in names survives a save and load as text.
    c.SetFilePath(W(dir_ / "copy.vmicp"));
    ASSERT_TRUE(SaveCollectionFile(c, W(dir_ / "copy.vmicp")));
    ExpectValidXml(dir_ / "copy.vmicp");
    IconCollection again;
    ASSERT_TRUE(LoadCollectionFile(again, W(dir_ / "copy.vmicp")));
    // Names and overlay names stay text, so the hostile overlay name is saved and restored
    // unchanged while still being refused as a path.
    EXPECT_EQ(again.GetItem(3).name, "\"<b>'");
    EXPECT_EQ(again.GetItem(3).overlayName, "../../../outside/evil.vmvi");
}

TEST_F(RootsFixture, PendingPacksAreUnpackedOnceBesideExistingFiles) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16'/></svg>";
    const fs::path set = dir_ / "stock" / "Fam" / "Set";
    fs::create_directories(set / "large");
    ASSERT_TRUE(packtool::WriteVmviFile(set / "large" / "home.vmvi", svg));
    std::string vmvi = packtool::MakeVmvi(svg);
    // The pack entry's name uses a backslash; once unpacked it lands as large/extra.vmvi beside
    // the file already there.
    ASSERT_TRUE(packtool::WritePackFile(set / "_data", {{"large\\extra.vmvi", vmvi}}));

    IconCollection source;
    source.AddIcon("home", "home.vmvi", "", "Fam", "Set", false, IconCompositionSettings(), -1);
    ASSERT_TRUE(SaveCollectionFile(source, W(dir_ / "c.vmicp")));
    IconCollection c;
    ASSERT_TRUE(LoadCollectionFile(c, W(dir_ / "c.vmicp")));
    // Loading a collection that uses the set unpacks the set's pending pack and removes the pack
    // file.
    EXPECT_FALSE(fs::exists(set / "_data"));
    EXPECT_TRUE(fs::exists(set / "large" / "extra.vmvi"));
    IconCollection again;
    // A second load, with no pack left, must still succeed.
    ASSERT_TRUE(LoadCollectionFile(again, W(dir_ / "c.vmicp")));

    // A thumbnail whose icon is still packed: the first render fails, the pack is unpacked and
    // removed, the second render succeeds. A second failure gives the error flag.
    gUseImageCache = false;
    const fs::path other = dir_ / "stock" / "Fam" / "Other";
    fs::create_directories(other / "large");
    ASSERT_TRUE(packtool::WritePackFile(other / "_data", {{"large\\packed.vmvi", vmvi}}));
    CollectionItem packed("p", "packed.vmvi", "Fam", "Other", "", IconCompositionSettings());
    // Succeeds although the icon was packed at first, and the pack is gone afterwards.
    EXPECT_TRUE(LoadCollectionThumbnail(packed, 32, false));
    EXPECT_TRUE(packed.image.IsOk());
    EXPECT_FALSE(packed.error);
    EXPECT_FALSE(fs::exists(other / "_data"));
    CollectionItem missing("m", "missing.vmvi", "Fam", "Other", "", IconCompositionSettings());
    // An icon that is in neither the folder nor a pack fails and sets the error flag.
    EXPECT_FALSE(LoadCollectionThumbnail(missing, 32, false));
    EXPECT_TRUE(missing.error);
    // Unset colours (a sheet or document that gave none) compose as the defaults.
    CollectionItem unset(packed);
    // Default-constructed colours are not valid; the thumbnail still renders, composing them as
    // the defaults.
    unset.iconColour = unset.overlayColour = unset.backgroundColour = wxColour();
    unset.overlayName = "plus.vmvi";
    EXPECT_TRUE(LoadCollectionThumbnail(unset, 32, true));
    // A copy made after loading has the picture at once.
    CollectionItem copy(packed);
    // IsSameAs holds only when both images share the same data, so the copy took the loaded
    // picture rather than rendering its own.
    EXPECT_TRUE(copy.image.IsSameAs(packed.image));
    gUseImageCache = true;
}

TEST_F(RootsFixture, ItemPathsFollowTheRootsAndSizeFolders) {
    fs::create_directories(dir_ / "stock" / "Fam" / "WithSizes" / "Large");
    fs::create_directories(dir_ / "stock" / "Fam" / "WithSizes" / "small");
    fs::create_directories(dir_ / "stock" / "Fam" / "Flat");
    fs::create_directories(dir_ / "stock" / "Fam" / "Overlays" / "large");
    struct Case { const char* what; const char* icon; const char* set; const char* overlay; int pos;
                  const char* large; const char* small; const char* overlayLarge; };
    // Size folders are found whatever their letter case, Large for large and small for small, and
    // a flat set has no small path. An overlay name gets its position inserted, plus.3.vmvi for
    // position 3, but not for position 0; overlays are found under the family's Overlays/large.
    const Case cases[] = {
        {"size folders", "a.vmvi", "WithSizes", "plus.vmvi", 3, "stock/Fam/WithSizes/Large/a.vmvi",
         "stock/Fam/WithSizes/small/a.vmvi", "stock/Fam/Overlays/large/plus.3.vmvi"},
        {"flat set", "a.vmvi", "Flat", "", 0, "stock/Fam/Flat/a.vmvi", "", ""},
        {"custom icon", "c.svg", "Flat", "plus.vmvi", 0, "custom/Fam/Flat/c.svg", "", "stock/Fam/Overlays/large/plus.vmvi"},
    };
    const std::string root = dir_.path().string() + "/";
    // Strips the temporary root and its slash so expectations are relative; an empty path stays
    // empty.
    const auto rel = [&](const wxString& p) { return p.empty() ? std::string() : p.utf8_string().substr(root.size()); };
    for (const Case& k : cases) {
        IconCompositionSettings s;
        s.overlayPosition = k.pos;
        CollectionItem item("n", k.icon, "Fam", k.set, k.overlay, s);
        EXPECT_EQ(rel(item.GetIconFilePath(true)), k.large) << k.what;
        EXPECT_EQ(rel(item.GetIconFilePath(false)), k.small) << k.what;
        EXPECT_EQ(rel(item.GetOverlayFilePath(true)), k.overlayLarge) << k.what;
    }
    // A family of one's own keeps its overlays below the custom root, as the browser finds them.
    fs::create_directories(dir_ / "custom" / "Own" / "Overlays" / "large");
    IconCompositionSettings s;
    s.overlayPosition = 2;
    const CollectionItem own("n", "bell.svg", "Own", "Set", "star.vmvi", s);
    // The small overlay of the family comes from the Overlays folder itself, without a size
    // folder.
    EXPECT_EQ(rel(own.GetOverlayFilePath(true)), "custom/Own/Overlays/large/star.2.vmvi");
    EXPECT_EQ(rel(own.GetOverlayFilePath(false)), "custom/Own/Overlays/star.2.vmvi");
}

// An item of a family of one's own with one of the family's overlays shows it: in its thumbnail
// and in the SVG code it copies, drawn over the icon's own 24-unit canvas.
TEST_F(RootsFixture, OwnFamilyItemShowsItsOverlay) {
    const fs::path overlays = dir_ / "custom/Own/Overlays/large";
    fs::create_directories(overlays);
    // The sample's star overlay already has position 2 in its name, matching overlayPosition 2
    // below.
    fs::copy_file(testsupport::SampleStockRoot() / "Quill Basics/Overlays/large/star.2.vmvi", overlays / "star.2.vmvi");
    fs::create_directories(dir_ / "custom/Own/Set");
    ASSERT_TRUE(testsupport::WriteFile(dir_ / "custom/Own/Set/bell.svg",
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                       "<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\"/></svg>"));
    IconCompositionSettings s;
    s.overlayPosition = 2;
    CollectionItem plain("p", "bell.svg", "Own", "Set", "", s), starred("s", "bell.svg", "Own", "Set", "star.vmvi", s);
    const bool cache = gUseImageCache;
    // With the image cache off both thumbnails are rendered, so the comparison is not served from
    // a stored picture.
    gUseImageCache = false;
    ASSERT_TRUE(LoadCollectionThumbnail(plain, 48, false));
    ASSERT_TRUE(LoadCollectionThumbnail(starred, 48, false));
    gUseImageCache = cache;
    EXPECT_FALSE(starred.image.IsSameAs(plain.image));
    // The star's yellow near the top right corner.
    EXPECT_GT(starred.image.GetRed(38, 10), 200);
    EXPECT_LT(starred.image.GetBlue(38, 10), 100);
    const wxString code = starred.GetSvgCode(true);
    // The copied code keeps the icon's 24-unit viewBox and carries the overlay as a group with the
    // id overlay.
    EXPECT_TRUE(code.Contains("viewBox=\"0 0 24 24\"")) << code;
    EXPECT_TRUE(code.Contains("<g id=\"overlay\">")) << code;
}

// One long value in each kind of document the library reads: a collection file (16 MB), a
// document on the clipboard and a palette (8 MB each). A reader that rescans the value for every
// piece it is given takes minutes on each (over 300 s at 8 MB), and the test would time out.
TEST(LongValueDocuments, LoadWholeInOnePass) {
    TempDir dir;
    // 16 MiB of one letter for the collection's name and 8 MiB for the value in each of the other
    // two documents.
    const std::string name(16u << 20, 'n');
    const std::string shorter(8u << 20, 's');
    const std::string collection = std::string(kXmlDeclaration) + "\n<VelmoraIconCollection>\n  <Name>" + name +
                                   "</Name>\n  <Icon><Name>a&amp;b</Name><StockIconName>x.vmvi</StockIconName>"
                                   "</Icon>\n</VelmoraIconCollection>\n";
    ASSERT_TRUE(testsupport::WriteFile(dir / "long.vmicp", collection));
    IconCollection loaded;
    ASSERT_TRUE(LoadCollectionFile(loaded, W(dir / "long.vmicp")));
    EXPECT_EQ(loaded.GetDocumentName().length(), name.size());
    ASSERT_EQ(loaded.GetCount(), 1u);
    // The entity in the short item name is still decoded after the long value.
    EXPECT_EQ(loaded.GetItem(0).name, "a&b");

    std::vector<IconRecord> records;
    // No declaration and an empty second Icon element, which still yields a record.
    const std::string clipboard = "<VelmoraIconList><Icon><Name>" + shorter + "</Name></Icon><Icon/></VelmoraIconList>";
    ASSERT_TRUE(ReadIconDocument(wxString::FromUTF8(clipboard), records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name.length(), shorter.size());

    const std::string palette = "<VelmoraPalette><Name>Long</Name><Swatch><Name>" + shorter +
                                "</Name><Color>#102030</Color></Swatch></VelmoraPalette>";
    ASSERT_TRUE(testsupport::WriteFile(dir / "long.vmpal", palette));
    ColorPalette colours;
    ASSERT_TRUE(LoadXmlPalette(colours, W(dir / "long.vmpal")));
    ASSERT_EQ(colours.names.size(), 1u);
    EXPECT_EQ(colours.names[0].length(), shorter.size());
    // The swatch colour that follows the long name is read as well.
    EXPECT_EQ(colours.colours[0], wxColour(0x10, 0x20, 0x30));
}

// Small documents read as the toolkit's own loader reads them: the encoding of the declaration,
// a byte-order mark, entities and CDATA, whitespace-only text.
TEST(LongValueDocuments, SmallDocumentsReadAsTheToolkitReadsThem) {
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><VelmoraIconCollection><Name>Caf\xe9</Name>"
                    "</VelmoraIconCollection>"},
        {"bom", "\xef\xbb\xbf<VelmoraIconCollection><Name>B\xc3\xb6m</Name></VelmoraIconCollection>"},
        {"entities and cdata", "<VelmoraIconCollection>\n <Name>&lt;a&gt; &#x263A;<![CDATA[&x]]></Name>\n"
                               "</VelmoraIconCollection>"},
        {"cdata first", "<VelmoraIconCollection><Name><![CDATA[<c>]]> d</Name></VelmoraIconCollection>"},
        {"blank name", "<VelmoraIconCollection><Name>  </Name></VelmoraIconCollection>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::WriteFile(dir / "doc.vmicp", c.bytes));
        wxXmlDocument toolkit;
        // Whatever the toolkit makes of each case is the expectation, so the test states no rule
        // of its own about encodings or whitespace.
        ASSERT_TRUE(toolkit.Load(W(dir / "doc.vmicp")));
        const wxString expected = toolkit.GetRoot()->GetChildren()->GetNodeContent();
        IconCollection loaded;
        ASSERT_TRUE(LoadCollectionFile(loaded, W(dir / "doc.vmicp")));
        EXPECT_EQ(loaded.GetDocumentName(), expected);
    }
}

namespace {

// Every character the file system or the Name field can hand the program, as the text the program
// holds: file names are decoded as the program decodes them, typed names are taken as they are.
struct NameCase {
    const char* what;
    std::string bytes;  // the file name's bytes without ".svg", or the typed name in UTF-8
    bool typed;         // entered in the Name field (no file can be named so)
};

wxString Held(const NameCase& c) {
    // The NUL case is built with an explicit length of 5, so the NUL and the x after it stay in
    // the text.
    if (c.typed) return c.bytes == std::string("nul\0x", 5) ? wxString(L"nul\0x", 5) : wxString::FromUTF8(c.bytes);
    // File-name cases are decoded from bytes with wxConvFileName, as the program decodes file
    // names.
    return wxString(c.bytes.c_str(), *wxConvFileName);
}

std::string Shown(const wxString& text) {
    std::string s;
    // Worked: "ctl\x01" shows as "ctl<1>", so failures name each code point and texts compare code
    // point by code point.
    for (wxUniChar c : text) s += wxString::Format(c.GetValue() < 0x20 || c.GetValue() > 0x7E ? "<%X>" : "%c",
                                                   c.GetValue()).utf8_string();
    return s;
}

}  // namespace

TEST_F(RootsFixture, EveryCharacterComesBackThroughSaveReopenCopyPasteAndRecovery) {
    const NameCase cases[] = {
        {"C0 controls", "ctl\x01\x1b" "x", false},
        {"every C0 control", [] { std::string s = "all"; for (char c = 1; c < 0x20; ++c) s += c; return s; }(), false},
        {"tab, line feed, carriage return", "w\t\n\r" "x", false},
        {"DEL and C1", "del\x7f\xc2\x85x", false},
        {"U+FFFE and U+FFFF", "nc\xef\xbf\xbe\xef\xbf\xbfx", false},
        {"lone surrogates", "sur\xed\xa0\x80\xed\xbf\xbfx", false},
        {"bytes that are not UTF-8", "bad\xff\xfe\x80x", false},
        {"CDATA end", "c]]>x", false},
        {"quotes", "q\"'x", false},
        {"markup", "m<&>x&amp;", false},
        {"the pair mark, alone and before a pair's second half", "k\xf4\x8f\xbf\xbd\xf4\x8f\xbf\xbd\xf4\x80\x80\x81x",
         false},
        {"NUL typed", std::string("nul\0x", 5), true},
        {"controls typed", "typed\x02\x1f", true},
    };
    const fs::path recovery = dir_ / "Recovery";
    // Set up before the loop, ahead of every name decoded below.
    platform::UseFileNameConversion();
    const fs::path setFolder = dir_ / "custom" / "Own" / "Set" / "large";
    fs::create_directories(setFolder);
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString held = Held(c);
        ASSERT_FALSE(held.empty());
        // The icon's file itself, under its bytes: the reopened item finds it, as every view and
        // the command line look it up.
        const fs::path onDisk = setFolder / (c.typed ? std::string("t") : c.bytes + ".svg");
        ASSERT_TRUE(testsupport::WriteFile(onDisk, "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'/>"));
        // Added as the icons view adds a selected icon of one's own set.
        IconCollection collection;
        const wxString iconPath = W(dir_ / "custom" / "Own" / "Set" / "large") + "/" + (c.typed ? wxString("t") : held) + ".svg";
        ASSERT_TRUE(collection.PasteIconsXml(IconListToXml({iconPath}, IconCompositionSettings(), false)));
        ASSERT_EQ(collection.GetCount(), 1u);
        if (c.typed) collection.GetItem(0).name = held;
        const CollectionItem& added = collection.GetItem(0);
        EXPECT_EQ(Shown(added.name), Shown(held));
        if (!c.typed) {
            EXPECT_EQ(Shown(added.iconFile), Shown(held + ".svg"));
        }
        // The description of the freshly added item is the yardstick for the reopened, pasted and
        // recovered copies.
        const std::string expected = Describe(added);

        // Saved under a name holding the same characters (the document's name), and reopened.
        const wxString file = W(dir_.path()) + "/doc-" + (c.typed ? wxString("typed") : held) + ".vmicp";
        // The path holds the same characters, and the document name taken from it must come back
        // as well.
        collection.SetFilePath(file);
        ASSERT_TRUE(SaveCollectionFile(collection, W(dir_ / "saved.vmicp")));
        ExpectValidXml(dir_ / "saved.vmicp");
        // A byte that is not UTF-8 is stored as its pair, never as a character of its own.
        const std::string saved = testsupport::ReadFile(dir_ / "saved.vmicp");
        // For each held byte, the saved text must contain the mark followed by that character.
        for (wxUniChar ch : held)
            if (IsHeldFileNameByte(ch.GetValue()))
                EXPECT_NE(saved.find((wxString(wxUniChar(kXmlCharacterMark)) + ch).utf8_string()), std::string::npos)
                    << std::hex << ch.GetValue();
        IconCollection reopened;
        wxString why;
        ASSERT_TRUE(LoadCollectionFile(reopened, W(dir_ / "saved.vmicp"), &why)) << why;
        ASSERT_EQ(reopened.GetCount(), 1u);
        EXPECT_EQ(Describe(reopened.GetItem(0)), expected);
        // The document name is the base name of the path set before saving.
        EXPECT_EQ(Shown(reopened.GetDocumentName()), Shown(wxFileName(file).GetName()));
        if (!c.typed) {
            // fn_str turns the found path back into bytes, which must equal the bytes the file was
            // created under.
            const wxCharBuffer found = reopened.GetItem(0).GetIconFilePath(true).fn_str();
            ASSERT_TRUE(found.data());
            EXPECT_EQ(std::string(found.data()), onDisk.string());
        }

        // Copied and pasted.
        IconCollection pasted;
        ASSERT_TRUE(pasted.PasteIconsXml(ItemsToXml({&reopened.GetItem(0)})));
        ASSERT_EQ(pasted.GetCount(), 1u);
        EXPECT_EQ(Shown(pasted.GetItem(0).name), Shown(held));
        // Only the fields before the id part are compared.
        EXPECT_EQ(Describe(pasted.GetItem(0)).substr(0, expected.find("|id")), expected.substr(0, expected.find("|id")));

        // Written as a recovery copy with its list, and read back.
        fs::remove_all(recovery);
        // The recovery list carries this document name and the original path set above.
        collection.SetDocumentName(held);
        // One recovery copy is written for the one collection.
        ASSERT_EQ(WriteRecoveryCopies({&collection}, W(recovery)), 1u);
        ExpectValidXml(recovery / "recovery.xml");
        const std::vector<RecoveryEntry> entries = ReadRecoveryList(W(recovery));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(Shown(entries[0].originalPath), Shown(file));
        EXPECT_EQ(Shown(entries[0].documentName), Shown(held));
        ExpectValidXml(fs::path(entries[0].copyPath.utf8_string()));
        IconCollection recovered;
        ASSERT_TRUE(LoadCollectionFile(recovered, entries[0].copyPath, &why)) << why;
        ASSERT_EQ(recovered.GetCount(), 1u);
        EXPECT_EQ(Describe(recovered.GetItem(0)), expected);
    }
}

TEST(CollectionFile, ReportedFileSavedAgainCarriesItsControlCharactersAsPairs) {
    // The file an earlier build wrote for an icon named "ctl<01><1B>x.svg": raw control characters,
    // which no XML reader takes. Read with them as the text it meant, it is written again exactly
    // as before except that each of them is now a pair, and it reads back as it was.
    const std::string reported = testsupport::ReadFile(testsupport::SourceDir() / "tests/library/fixtures/control-character-name.vmicp");
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir / "reported.vmicp", reported));
    IconCollection refused;
    wxString why;
    EXPECT_FALSE(LoadCollectionFile(refused, W(dir / "reported.vmicp"), &why));
    EXPECT_NE(why.Find("line 5"), wxNOT_FOUND) << why;

    // Worked: '\x01' becomes the mark followed by U+100001, and '\x1b' becomes the mark followed
    // by U+10001B.
    const auto pair = [](char c) { return wxString(wxUniChar(kXmlCharacterMark)) + wxUniChar(0x100000 + c); };
    std::string paired;
    for (char c : reported)
        paired += c == '\x01' || c == '\x1b' ? pair(c).utf8_string() : std::string(1, c);
    ASSERT_TRUE(testsupport::WriteFile(dir / "paired.vmicp", paired));
    IconCollection collection;
    ASSERT_TRUE(LoadCollectionFile(collection, W(dir / "paired.vmicp"), &why)) << why;
    ASSERT_EQ(collection.GetCount(), 7u);
    // Each pair reads back as the control character it stands for, in the name and in the icon
    // file alike.
    EXPECT_EQ(collection.GetItem(0).name, wxString(L"ctl\x01\x1bx"));
    EXPECT_EQ(collection.GetItem(0).iconFile, wxString(L"ctl\x01\x1bx.svg"));
    collection.SetFilePath(W(dir / "Mine.vmicp"));
    ASSERT_TRUE(SaveCollectionFile(collection, W(dir / "again.vmicp")));
    // The overlay offset is the set's, and the reporter's sets are not installed here.
    std::string expected = paired;
    // "<OverlayOffset>" is 15 characters long, so at + 15 is the digit; each 1 becomes 0, the
    // offset of a set that is not installed.
    for (size_t at; (at = expected.find("<OverlayOffset>1<")) != std::string::npos;) expected[at + 15] = '0';
    // Apart from those offsets, the file is written back byte for byte, pairs included.
    EXPECT_EQ(testsupport::ReadFile(dir / "again.vmicp"), expected);
    ExpectValidXml(dir / "again.vmicp");
}
