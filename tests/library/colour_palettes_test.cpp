// Colour palettes (".vmpal" fixtures, ".aco" files built byte by byte), their menu numbering and
// the recent colours.
#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/log.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WxPrinters.h"
#include "library/ColourPalettes.h"
#include "utilities/Globals.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Fixture palettes live beside the test sources, so the tests do not depend on the working
// directory; the folder holds valid and refused `.vmpal` files and a `notes.txt`.
fs::path FixtureDir() { return testsupport::SourceDir() / "tests/library/palettes"; }

/// A colour-swatch file, one big-endian word at a time.
class AcoBuilder {
public:
    // Writes the high byte first, so 0x1234 becomes the bytes 0x12 then 0x34; only the low 16 bits
    // of the value are kept.
    AcoBuilder& Word(unsigned value) {
        m_bytes += char((value >> 8) & 255);
        m_bytes += char(value & 255);
        return *this;
    }
    // Every entry is the colour-space word and four component words, ten bytes in all; components
    // a space does not use stay zero.
    AcoBuilder& Entry(unsigned space, unsigned w1, unsigned w2 = 0, unsigned w3 = 0, unsigned w4 = 0) {
        return Word(space).Word(w1).Word(w2).Word(w3).Word(w4);
    }
    /// The length words and the UTF-16 units of a name, with its terminating zero.
    AcoBuilder& Name(const std::u16string& name) {
        // The count is two words, a zero high word and then the units including the terminator, so
        // u"White" writes 0, 6, five units and 0; a character beyond the BMP counts as two units.
        Word(0).Word(unsigned(name.size() + 1));
        for (char16_t unit : name) Word(unit);
        return Word(0);
    }
    // Drops bytes from the end, so a file can stop inside an entry or a name; the caller must cut
    // no more than has been written.
    AcoBuilder& Cut(size_t bytes) {
        m_bytes.resize(m_bytes.size() - bytes);
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Bundles the loader's result, the palette it filled and the message it gave, so a failing check
// can print the reason.
struct LoadedAco {
    bool ok = false;
    ColorPalette palette;
    wxString error;
};

// Each load writes into a fresh temporary folder under the given file name, since the palette's
// name comes from that file name ("Web Colours.aco" gives "Web Colours"); the folder goes when the
// function returns, after the load.
LoadedAco LoadAco(const AcoBuilder& file, const char* name = "Swatches.aco") {
    TempDir dir;
    const fs::path path = dir / name;
    EXPECT_TRUE(testsupport::WriteFile(path, file.bytes()));
    LoadedAco result;
    result.ok = LoadAcoPalette(result.palette, wxString::FromUTF8(path.string()), &result.error);
    return result;
}

// Converts the names to UTF-8 strings so they compare against vector literals and print readably
// when a check fails.
std::vector<std::string> Names(const ColorPalette& palette) {
    std::vector<std::string> names;
    for (const wxString& n : palette.names) names.push_back(n.utf8_string());
    return names;
}

TEST(XmlPalette, ReadsSwatchesBreaksAndTheLastName) {
    ColorPalette palette;
    ASSERT_TRUE(LoadXmlPalette(palette, wxString::FromUTF8((FixtureDir() / "_default.vmpal").string())));
    EXPECT_EQ(palette.name, "Default");
    EXPECT_EQ(Names(palette), (std::vector<std::string>{"Tomato", "", "Steel Blue", "No Colour", "Unreadable"}));
    ASSERT_EQ(palette.colours.size(), 5u);
    EXPECT_EQ(palette.colours[0], wxColour(255, 99, 71));
    EXPECT_EQ(palette.colours[1], wxColour(0, 0, 0));  // a break is opaque black
    EXPECT_TRUE(palette.IsBreak(1));
    EXPECT_EQ(palette.colours[2], wxColour(70, 130, 180));
    EXPECT_FALSE(palette.colours[3].IsOk());  // no Color element
    EXPECT_FALSE(palette.colours[4].IsOk());  // unreadable text
}

// Another root element, a cut-off document, a file that does not exist and a file that is not XML
// are all refused, while a well-formed palette with no swatches loads with zero entries.
TEST(XmlPalette, RefusesWhatIsNotAPalette) {
    for (const char* name : {"other-root.vmpal", "truncated.vmpal", "missing.vmpal", "notes.txt"}) {
        ColorPalette palette;
        EXPECT_FALSE(LoadXmlPalette(palette, wxString::FromUTF8((FixtureDir() / name).string()))) << name;
    }
    ColorPalette empty;
    EXPECT_TRUE(LoadXmlPalette(empty, wxString::FromUTF8((FixtureDir() / "Empty.vmpal").string())));
    EXPECT_EQ(empty.size(), 0u);
}

// A version-1 section carries no names, so entries are numbered "Color 1", "Color 2" and so on,
// counting from one.
TEST(AcoPalette, VersionOneNamesEntriesByNumber) {
    AcoBuilder file;
    file.Word(1).Word(3).Entry(0, 0xFF00, 0x0000, 0x00FF).Entry(0, 0x1234, 0x80FF, 0xFFFF).Entry(0, 0, 0, 0);
    const LoadedAco aco = LoadAco(file, "Web Colours.aco");
    ASSERT_TRUE(aco.ok) << aco.error;
    EXPECT_EQ(aco.palette.name, "Web Colours");
    EXPECT_EQ(Names(aco.palette), (std::vector<std::string>{"Color 1", "Color 2", "Color 3"}));
    EXPECT_EQ(aco.palette.colours[0], wxColour(255, 0, 0));  // the high bytes
    // Each 16-bit component keeps only its high byte, with no rounding: 0x1234 gives 0x12, 0x80FF
    // gives 0x80 and 0xFFFF gives 0xFF.
    EXPECT_EQ(aco.palette.colours[1], wxColour(0x12, 0x80, 0xFF));
    EXPECT_EQ(aco.palette.colours[2], wxColour(0, 0, 0));
}

// The version-2 section that follows the version-1 one replaces both names and colours; the zero
// placeholders of the first section do not survive.
TEST(AcoPalette, SecondSectionGivesNamesAndColours) {
    AcoBuilder file;
    file.Word(1).Word(2).Entry(0, 0, 0, 0).Entry(0, 0, 0, 0);  // first section: placeholders
    file.Word(2).Word(2);
    file.Entry(0, 0x1E00, 0x9000, 0xFF00).Name(u"Dodger Blue");
    file.Entry(8, 5000).Name(u"Gr\u00fcn \U0001F600");  // grey at 50 %, a name beyond the BMP
    const LoadedAco aco = LoadAco(file);
    ASSERT_TRUE(aco.ok) << aco.error;
    EXPECT_EQ(Names(aco.palette), (std::vector<std::string>{"Dodger Blue", "Gr\u00fcn \U0001F600"}));
    EXPECT_EQ(aco.palette.colours[0], wxColour(30, 144, 255));
    EXPECT_EQ(aco.palette.colours[1], wxColour(127, 127, 127));  // trunc(0.5 x 255)
}

TEST(AcoPalette, VersionTwoAloneHoldsNamedEntries) {
    AcoBuilder file;
    // A file that begins directly with version 2 is accepted. The second entry's empty name makes
    // it a break.
    file.Word(2).Word(2).Entry(0, 0xFF00, 0xFF00, 0xFF00).Name(u"White").Entry(0, 0, 0x8000, 0).Name(u"");
    const LoadedAco aco = LoadAco(file);
    ASSERT_TRUE(aco.ok) << aco.error;
    EXPECT_EQ(Names(aco.palette), (std::vector<std::string>{"White", ""}));  // an empty name is a break
    EXPECT_EQ(aco.palette.colours[0], wxColour(255, 255, 255));
}

// HSB hue spans 0 to 65535 for one full turn, so 21845 is a third of a turn, which is green. CMYK
// words are inverted, so 65535 means no ink. Grey runs from 0 (white) to 10000 (black), and values
// beyond 10000 are clamped.
TEST(AcoPalette, ConvertsEveryColourSpace) {
    const struct {
        unsigned space, w1, w2, w3, w4;
        wxColour expected;
    } cases[] = {
        {1, 0, 65535, 65535, 0, wxColour(255, 0, 0)},        // HSB: hue 0, full saturation and brightness
        {1, 65535, 65535, 65535, 0, wxColour(255, 0, 0)},    // a hue of a full turn counts as 0
        {1, 21845, 65535, 65535, 0, wxColour(0, 255, 0)},    // a third of the turn
        {1, 0, 0, 65535, 0, wxColour(255, 255, 255)},        // no saturation: white
        {1, 0, 0, 32768, 0, wxColour(127, 127, 127)},
        {2, 65535, 65535, 65535, 65535, wxColour(255, 255, 255)},  // CMYK: no ink
        {2, 65535, 65535, 65535, 0, wxColour(0, 0, 0)},            // full black
        {2, 0, 65535, 65535, 65535, wxColour(0, 255, 255)},        // full cyan
        {8, 0, 0, 0, 0, wxColour(255, 255, 255)},                  // grey 0: white
        {8, 10000, 0, 0, 0, wxColour(0, 0, 0)},
        {8, 12000, 0, 0, 0, wxColour(0, 0, 0)},  // beyond black is still black
    };
    // Each case becomes a one-entry version-1 file, so only the conversion of that single entry is
    // tested.
    for (const auto& c : cases) {
        AcoBuilder file;
        file.Word(1).Word(1).Entry(c.space, c.w1, c.w2, c.w3, c.w4);
        const LoadedAco aco = LoadAco(file);
        ASSERT_TRUE(aco.ok) << aco.error;
        EXPECT_EQ(aco.palette.colours.at(0), c.expected) << "space " << c.space << " words " << c.w1 << " " << c.w2;
        // Whatever the colour space, the loaded colour is fully opaque.
        EXPECT_EQ(aco.palette.colours.at(0).Alpha(), 255);
    }
}

TEST(AcoPalette, RefusesUnknownSpacesAndTruncatedFiles) {
    // Each file must be refused, with its reason appearing in the message. For example, two
    // ten-byte entries after the four-byte header make 24 bytes; Cut(3) leaves the second entry 7
    // of its 10 bytes, which gives "entry 2 of 2". An empty or colour-space-7 second section
    // refuses the whole file, even when the first section was good.
    const struct {
        const char* what;
        AcoBuilder file;
        const char* reason;
    } cases[] = {
        {"Lab entry", AcoBuilder().Word(1).Word(2).Entry(0, 0, 0, 0).Entry(7, 5000, 0, 0), "colour space 7"},
        {"no entries", AcoBuilder().Word(1).Word(0), "no colours"},
        {"version 3", AcoBuilder().Word(3).Word(1).Entry(0, 0, 0, 0), "version 3"},
        {"header only", AcoBuilder().Word(1), "header"},
        {"empty file", AcoBuilder(), "header"},
        {"cut inside an entry", AcoBuilder().Word(1).Word(2).Entry(0, 1, 2, 3).Entry(0, 1, 2, 3).Cut(3),
         "entry 2 of 2"},
        {"fewer entries than declared", AcoBuilder().Word(1).Word(40).Entry(0, 1, 2, 3), "entry 2 of 40"},
        {"cut inside a name", AcoBuilder().Word(2).Word(1).Entry(0, 1, 2, 3).Name(u"Cut short").Cut(4),
         "name of entry 1"},
        {"name length beyond the file", AcoBuilder().Word(2).Word(1).Entry(0, 1, 2, 3).Word(0).Word(0xFFFF),
         "name of entry 1"},
        {"empty second section", AcoBuilder().Word(1).Word(1).Entry(0, 1, 2, 3).Word(2).Word(0), "no colours"},
        {"Lab in the second section",
         AcoBuilder().Word(1).Word(1).Entry(0, 1, 2, 3).Word(2).Word(1).Entry(7, 1, 2, 3).Name(u"Lab"),
         "colour space 7"},
    };
    for (const auto& c : cases) {
        const LoadedAco aco = LoadAco(c.file);
        EXPECT_FALSE(aco.ok) << c.what;
        EXPECT_TRUE(aco.error.Contains(c.reason)) << c.what << ": " << aco.error;
    }
}

// With 130 entries declared and present, the load still succeeds.
TEST(AcoPalette, KeepsAtMostOneHundredEntries) {
    AcoBuilder file;
    file.Word(1).Word(130);
    for (unsigned i = 0; i < 130; ++i) file.Entry(0, i << 8, 0, 0);
    // Silences the wx log output the loader gives while cutting the palette.
    wxLogNull quiet;
    const LoadedAco aco = LoadAco(file);
    ASSERT_TRUE(aco.ok) << aco.error;
    EXPECT_EQ(aco.palette.size(), kMaxPaletteEntries);
    // Entry i has red i, so a last colour of 99 shows that entries 0 to 99 were kept and the
    // remaining 30 dropped.
    EXPECT_EQ(aco.palette.colours.back(), wxColour(99, 0, 0));
}

// The palette list, its folder and its loaded flag are globals. SetUp and TearDown clear the list
// and the flag, so that LoadColorPalettes reads the folder again, and the folder is restored
// afterwards so other tests see it unchanged.
class PaletteFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedFolder = gColorPalettesFolder;
        gColorPalettesLoaded = false;
        gColorPalettes.clear();
    }
    void TearDown() override {
        gColorPalettesFolder = m_savedFolder;
        gColorPalettesLoaded = false;
        gColorPalettes.clear();
    }
    std::vector<std::string> PaletteNames() const {
        std::vector<std::string> names;
        for (const ColorPalette& p : gColorPalettes) names.push_back(p.name.utf8_string());
        return names;
    }
    TempDir m_dir;
    wxString m_savedFolder;
};

TEST_F(PaletteFolder, DefaultFirstThenTheOthersByName) {
    // All fixtures are copied, the refused ones included, so the load must skip them and must not
    // fail as a whole.
    for (const auto& entry : fs::directory_iterator(FixtureDir())) fs::copy(entry.path(), m_dir / entry.path().filename().string());
    testsupport::WriteFile(m_dir / "Basic.aco", AcoBuilder().Word(1).Word(1).Entry(0, 0xFF00, 0, 0).bytes());
    testsupport::WriteFile(m_dir / "Lab.aco", AcoBuilder().Word(1).Word(1).Entry(7, 0, 0, 0).bytes());
    // A dot-file copy of a valid palette, which must not appear in the list.
    testsupport::WriteFile(m_dir / ".hidden.vmpal", testsupport::ReadFile(FixtureDir() / "Alpha.vmpal"));
    gColorPalettesFolder = wxString::FromUTF8(m_dir.path().string());

    LoadColorPalettes();
    // The "Default" palette comes first and the rest follow by name. Neither Lab.aco (colour space
    // 7) nor the hidden file appears.
    EXPECT_EQ(PaletteNames(), (std::vector<std::string>{"Default", "Alpha", "Basic", "Empty"}));

    // The folder is read once per run: a new file shows only after a restart.
    fs::remove(m_dir / "Alpha.vmpal");
    LoadColorPalettes();
    // Still four palettes, because the loaded flag stays set and the second call reads nothing.
    EXPECT_EQ(gColorPalettes.size(), 4u);
}

TEST_F(PaletteFolder, ShippedPalettesLoadWholeWithNamedValidColours) {
    // The palettes the installer and the sample data put into the user's folder (data/palettes).
    const fs::path shipped = testsupport::SourceDir() / "data/palettes";
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        // The shipped folder must hold `.vmpal` files only, so no other format is copied.
        ASSERT_EQ(entry.path().extension(), ".vmpal") << entry.path();
        fs::copy(entry.path(), m_dir / entry.path().filename().string());
        ++files;
    }
    ASSERT_GE(files, 3u);
    gColorPalettesFolder = wxString::FromUTF8(m_dir.path().string());
    {
        wxLogNull quiet;  // a warning about a cut palette would go unseen
        LoadColorPalettes();
    }
    // No shipped file may be refused, since refused files would simply be missing from the count.
    ASSERT_EQ(gColorPalettes.size(), files) << "every shipped file is a palette";
    EXPECT_EQ(PaletteNames().front(), "Basic Colors") << "the default palette comes first";
    std::set<std::string> paletteNames;
    for (const ColorPalette& palette : gColorPalettes) {
        SCOPED_TRACE(palette.name.utf8_string());
        EXPECT_TRUE(paletteNames.insert(palette.name.utf8_string()).second) << "palette names differ";
        ASSERT_GE(palette.size(), 8u);
        // Strictly fewer than the limit, so no shipped palette is ever cut.
        ASSERT_LT(palette.size(), kMaxPaletteEntries) << "the whole palette fits its menu";
        std::set<std::string> names, colours;
        for (size_t i = 0; i < palette.size(); ++i) {
            if (palette.IsBreak(i)) {
                // A break must not come first or last, and must not follow another break.
                EXPECT_TRUE(i > 0 && i + 1 < palette.size() && !palette.IsBreak(i - 1)) << "a break between colours";
                continue;
            }
            EXPECT_TRUE(palette.colours[i].IsOk()) << palette.names[i];
            EXPECT_TRUE(names.insert(palette.names[i].utf8_string()).second) << palette.names[i];
            // The HTML string serves as the key, so two entries with the same colour but different
            // names are caught.
            EXPECT_TRUE(colours.insert(palette.colours[i].GetAsString(wxC2S_HTML_SYNTAX).utf8_string()).second)
                << palette.names[i];
        }
    }
}

TEST_F(PaletteFolder, MissingFolderOrDefaultGivesFewerPalettes) {
    gColorPalettesFolder = wxString::FromUTF8((m_dir / "absent").string());
    LoadColorPalettes();
    EXPECT_TRUE(gColorPalettes.empty());

    // The loaded flag is reset by hand so the second call reads the new folder, which holds a
    // palette but no default.
    gColorPalettesLoaded = false;
    fs::copy(FixtureDir() / "Alpha.vmpal", m_dir / "Alpha.vmpal");
    gColorPalettesFolder = wxString::FromUTF8(m_dir.path().string());
    LoadColorPalettes();
    EXPECT_EQ(PaletteNames(), (std::vector<std::string>{"Alpha"}));
}

TEST_F(PaletteFolder, MenuIdsNumberEntriesAndDecodeWithinBounds) {
    ColorPalette first;
    first.Append(*wxRED, "Red");
    first.Append(*wxGREEN, "Green");
    first.Append(*wxBLACK, "");  // a break takes an index but no colour
    first.Append(*wxBLUE, "Blue");
    gColorPalettes.push_back(first);
    ColorPalette second;
    second.Append(wxColour(1, 2, 3), "Dark");
    second.Append(wxColour(), "Unreadable");
    gColorPalettes.push_back(second);

    // An id is 7000 + 100 × palette + entry + 1, so (1, 0) gives 7101.
    EXPECT_EQ(PaletteMenuId(0, 0), 7001);
    EXPECT_EQ(PaletteMenuId(0, 3), 7004);
    EXPECT_EQ(PaletteMenuId(1, 0), 7101);
    EXPECT_EQ(PaletteMenuId(0, 100), -1);  // never wraps into the next palette
    EXPECT_EQ(PaletteMenuId(9, 99), -1);   // would be "Choose Color..."
    EXPECT_EQ(PaletteMenuId(20, 0), 9001);
    EXPECT_EQ(PaletteMenuId(20, 1), -1);
    // The cases here show the optional third argument acting as a highest allowed id. With 8001
    // passed, 8001 is returned and 8002 refused; without it, 9001 is returned and 9002 refused.
    EXPECT_EQ(PaletteMenuId(10, 0, 8001), 8001);
    EXPECT_EQ(PaletteMenuId(10, 1, 8001), -1);

    // Decoding looks entries up in gColorPalettes. A break (7003), an unset colour (7102), an
    // index past a palette's end (7005, 7103), a palette that does not exist (7201) and entry
    // index -1 (7000) all fail.
    const struct {
        int id;
        bool found;
        wxColour colour;
    } cases[] = {
        {7001, true, *wxRED},   {7002, true, *wxGREEN},   {7003, false, {}}, {7004, true, *wxBLUE},
        {7005, false, {}},      {7101, true, {1, 2, 3}},  {7102, false, {}}, {7103, false, {}}, {7201, false, {}},
        {8000, false, {}},      {7000, false, {}},        {-1, false, {}},   {1000000, false, {}},
    };
    for (const auto& c : cases) {
        // Prefilled with 9,9,9 so the check can see that a failed lookup leaves the output
        // unchanged.
        wxColour colour(9, 9, 9);
        EXPECT_EQ(PaletteColourFromMenuId(c.id, &colour), c.found) << c.id;
        EXPECT_EQ(colour, c.found ? c.colour : wxColour(9, 9, 9)) << c.id;
    }
}

// Adding a colour that is already in the list moves it to the front instead of adding a duplicate.
TEST(RecentColours, NewestFirstMovedToTheFrontAtMost44) {
    gRecentColors.clear();
    AddRecentColor(*wxRED);
    AddRecentColor(*wxBLUE);
    AddRecentColor(*wxRED);
    ASSERT_EQ(gRecentColors.size(), 2u);
    EXPECT_EQ(gRecentColors[0], *wxRED);
    EXPECT_EQ(gRecentColors[1], *wxBLUE);

    // Equal means the same alpha too; an unset colour equals only another unset one.
    AddRecentColor(wxColour(255, 0, 0, 128));
    AddRecentColor(wxColour());
    AddRecentColor(wxColour());
    // The list holds unset, half-transparent red, red and blue: the two unset colours merged into
    // one, and the two reds with different alpha stayed apart.
    EXPECT_EQ(gRecentColors.size(), 4u);
    EXPECT_FALSE(gRecentColors[0].IsOk());

    gRecentColors.clear();
    // Forty-five additions against a limit of 44 push out the oldest colour, red 0.
    for (int i = 0; i < 45; ++i) AddRecentColor(wxColour(i, 0, 0));
    ASSERT_EQ(gRecentColors.size(), kMaxRecentColours);
    EXPECT_EQ(gRecentColors.front(), wxColour(44, 0, 0));
    EXPECT_EQ(gRecentColors.back(), wxColour(1, 0, 0));  // the oldest, 0, was pushed out
    // Colour 20 is already in the list, so it moves to the front and nothing is pushed out; the
    // oldest, 1, stays last.
    AddRecentColor(wxColour(20, 0, 0));
    EXPECT_EQ(gRecentColors.size(), kMaxRecentColours);
    EXPECT_EQ(gRecentColors.front(), wxColour(20, 0, 0));
    EXPECT_EQ(gRecentColors.back(), wxColour(1, 0, 0));
    // Cleared so the global list does not carry into other tests.
    gRecentColors.clear();
}

}  // namespace
