// The icon-font files (first code, configuration, style sheet, demo page) and the font step run
// with the real FontForge, its fonts checked with fontTools.

#include "ExternalFixtures.h"
#include "GenerationFixtures.h"
#include "generation/EotFont.h"
#include "generation/ExternalPrograms.h"
#include "generation/WoffFont.h"
#include "generation/GenerationOptions.h"
#include "generation/IconFontFiles.h"
#include "generation/IconFontStep.h"
#include "generation/IconFontWeb.h"
#include "generation/SfntTables.h"
#include "platform/Process.h"
#include "svg/IconRender.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

wxString W(const fs::path& path) { return wxString::FromUTF8(path.string()); }

testsupport::RunResult JsonTool(const fs::path& file) {
    return testsupport::Run({"/usr/bin/python3", "-m", "json.tool", file.string()});
}

/// Runs the fontTools oracle over a font folder.
testsupport::RunResult CheckFonts(const fs::path& folder, const std::string& file, const std::string& family,
                                  uint32_t first, size_t count, int em, bool css, int emptyAllowed = 0) {
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/generation/font_check.py").string(),
                                     folder.string(), file, family, std::to_string(first), std::to_string(count),
                                     std::to_string(em), std::to_string(emptyAllowed)};
    if (css) argv.push_back("css");
    return testsupport::Run(argv);
}

/// The first limit bootstrap icons in name order; none without the test icon sets.
std::vector<fs::path> BootstrapIconFiles(size_t limit) {
    std::vector<fs::path> files;
    const fs::path icons = testsupport::TestIconsDir();
    if (icons.empty()) return files;
    for (const auto& entry : fs::directory_iterator(icons / "bootstrap-icons/icons"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    files.resize(std::min(files.size(), limit));
    return files;
}

/// One generation item per icon file, named after the file.
GenerationItemList ItemsOf(const std::vector<fs::path>& files) {
    GenerationItemList list;
    for (const fs::path& file : files)
        list.push_back(std::make_unique<GenerationItem>(wxString::FromUTF8(file.stem().string()), W(file), "", "", "",
                                                        IconCompositionSettings()));
    return list;
}

}  // namespace

TEST(IconFontFiles, FirstCodeTextsAndRange) {
    struct Case {
        const char* text;
        int64_t code;
    } cases[] = {{"xE000", 0xE000}, {"XE000", 0xE000}, {"57344", 57344}, {"  57344abc", 57344}, {"xe0zz", 0xE0},
                 {"x", 0},           {"", 0},           {"abc", 0},       {"-5", -5},            {"xFFFFFFFFFFFF", 0x100000000LL}};
    for (const Case& c : cases) EXPECT_EQ(ParseFirstCodePoint(c.text), c.code) << c.text;

    wxString error, advice;
    EXPECT_TRUE(CheckCodePointRange(0xE000, 3, error, &advice));
    EXPECT_TRUE(advice.empty());
    EXPECT_TRUE(CheckCodePointRange(0xF000, 3000, error, &advice));  // runs past the private-use area
    EXPECT_FALSE(advice.empty());
    EXPECT_TRUE(CheckCodePointRange(0x10FFFD, 3, error));
    EXPECT_FALSE(CheckCodePointRange(0x10FFFE, 3, error));
    EXPECT_NE(error.Find("Unicode range"), wxNOT_FOUND);
    EXPECT_FALSE(CheckCodePointRange(0, 3, error));
    EXPECT_FALSE(CheckCodePointRange(0xD700, 0x200, error));  // into the surrogates
    EXPECT_FALSE(CheckCodePointRange(0x100000000LL, 1, error));
}

TEST(IconFontFiles, ConfigurationIsValidJsonWithEscapedNamesAndCommasBetweenEntries) {
    testsupport::TempDir tmp;
    const wxString hostile = "My \"Icons\" \\ \x01 <b>";
    for (size_t count : {size_t(0), size_t(1), size_t(3)}) {
        const fs::path path = tmp / ("c" + std::to_string(count) + ".json");
        auto config = BeginFontConfig(W(path), hostile, 320);
        ASSERT_TRUE(config);
        for (size_t i = 0; i < count; ++i) config->AddGlyph(0xE000 + uint32_t(i), wxString::Format("g\"%zu", i), 320);
        ASSERT_TRUE(EndFontConfig(std::move(config), hostile));
        const testsupport::RunResult check = JsonTool(path);
        EXPECT_EQ(check.status, 0) << check.output;
        const std::string text = external::Slurp(path);
        EXPECT_NE(text.find("{ \"props\":\r\n  { \"ascent\": 240\r\n  , \"descent\": 80\r\n  , \"em\": 320\r\n"),
                  std::string::npos);
        EXPECT_NE(text.find("\"family\": \"My \\\"Icons\\\" \\\\ \\u0001 <b>\""), std::string::npos);
        if (count == 3) {
            EXPECT_NE(text.find("  \"0xE000\": { \"src\": \"g\\\"0.svg\", \"width\": 320 } , \r\n"), std::string::npos);
            EXPECT_NE(text.find("  \"0xE002\": { \"src\": \"g\\\"2.svg\", \"width\": 320 }  \r\n"), std::string::npos);
        }
    }
    EXPECT_FALSE(BeginFontConfig(W(tmp / "missing/folder/default.json"), "Icons", 320));
    EXPECT_TRUE(WriteFontScript(W(tmp / "svgtofonts")));
    const testsupport::RunResult compiled =
        testsupport::Run({"/usr/bin/python3", "-c", "import sys; compile(open(sys.argv[1]).read(), 'svgtofonts', 'exec')",
                          (tmp / "svgtofonts").string()});
    EXPECT_EQ(compiled.status, 0) << compiled.output;
}

TEST(IconFontFiles, StyleSheetAndDemoPageNameEveryGlyphEscaped) {
    testsupport::TempDir tmp;
    const std::vector<wxString> glyphs = {"/w/add.svg", "/w/two words.svg", "/w/a<b>&\"c.svg"};
    const wxString font = "Font's \"name\"";
    ASSERT_TRUE(WriteFontStylesheet(W(tmp / "s.css"), font, glyphs, 0xE000));
    ASSERT_TRUE(WriteFontDemoPage(W(tmp / "hex.html"), font, glyphs, 0xE000, true));
    ASSERT_TRUE(WriteFontDemoPage(W(tmp / "dec.html"), font, glyphs, 0xE000, false));
    const std::string css = external::Slurp(tmp / "s.css");
    EXPECT_NE(css.find("font-family: 'Font\\'s \\\"name\\\"';"), std::string::npos);
    EXPECT_NE(css.find(".fi-add:before {\n  content: \"\\E000\" }\n \n"), std::string::npos);
    EXPECT_NE(css.find(".fi-two-words:before {\n  content: \"\\E001\" }"), std::string::npos);
    EXPECT_NE(css.find(".fi-a\\3C b\\3E \\26 \\22 c:before {\n  content: \"\\E002\" }"), std::string::npos);
    const std::string hex = external::Slurp(tmp / "hex.html"), dec = external::Slurp(tmp / "dec.html");
    EXPECT_NE(hex.find("<h1>Velmora Quillora - Icon font \"Font&apos;s &quot;name&quot;\"</h1>"), std::string::npos)
        << hex.substr(0, 2000);
    for (const char* code : {"&amp;#xE000;", "&amp;#xE001;", "&amp;#xE002;"}) EXPECT_NE(hex.find(code), std::string::npos);
    for (const char* code : {"&amp;#57344;", "&amp;#57345;", "&amp;#57346;"}) EXPECT_NE(dec.find(code), std::string::npos);
    EXPECT_NE(hex.find("<i class=\"fi fi-a&lt;b&gt;&amp;&quot;c t64\"></i><p>a&lt;b&gt;&amp;&quot;c<br>"),
              std::string::npos);
}

// Font file names are URLs in the style sheet and the demo page: URL-significant characters of the
// font name are percent-encoded, and the SVG font is named by the id FontForge gives it.
TEST(IconFontFiles, FontUrlsAreEscaped) {
    testsupport::TempDir tmp;
    const std::vector<wxString> glyphs = {"/w/add.svg"};
    const struct {
        const char* font;
        const char* file;  // the URL of the TrueType file
        const char* svg;   // the URL of the SVG font
    } cases[] = {
        {"Plain", "Plain.ttf", "Plain.svg#Plain-Regular"},
        {"My #1 Font?", "My%20%231%20Font%3F.ttf", "My%20%231%20Font%3F.svg#My%231Font%3F-Regular"},
        {"100% \"B\"", "100%25%20%22B%22.ttf", "100%25%20%22B%22.svg#100%22B%22-Regular"},
        {"Caf\u00e9", "Caf%C3%A9.ttf", "Caf%C3%A9.svg#Caf-Regular"},
    };
    for (const auto& c : cases) {
        const wxString font = wxString::FromUTF8(c.font);
        ASSERT_TRUE(WriteFontStylesheet(W(tmp / "s.css"), font, glyphs, 0xE000));
        ASSERT_TRUE(WriteFontDemoPage(W(tmp / "d.html"), font, glyphs, 0xE000, true));
        const std::string css = external::Slurp(tmp / "s.css"), html = external::Slurp(tmp / "d.html");
        EXPECT_NE(css.find(std::string("url(\"") + c.file + "\") format(\"truetype\")"), std::string::npos) << c.font;
        EXPECT_NE(css.find(std::string("url(\"") + c.svg + "\") format(\"svg\")"), std::string::npos) << c.font;
        const std::string stem = std::string(c.file).substr(0, std::strlen(c.file) - 4);
        EXPECT_NE(html.find("<link rel=\"stylesheet\" href=\"" + stem + "-stylesheet.css\""), std::string::npos)
            << c.font;
    }
}

TEST(IconFontFiles, EotAndWoffRefuseWhatIsNotAFont) {
    std::string header("\x00\x01\x00\x00\x00\x05", 6);  // claims five tables, holds none
    header.resize(40, '\0');
    std::string outside("\x00\x01\x00\x00\x00\x01", 6);  // one table, lying past the end
    outside.resize(12, '\0');
    outside += std::string("glyf\0\0\0\0\0\0\x01\0\0\0\0\x10", 16);
    for (const std::string& data : {std::string(), std::string(64, 'x'), header, outside}) {
        EXPECT_TRUE(MakeEotFromTrueType(data).empty()) << data.size();
        EXPECT_TRUE(MakeWoffFromTrueType(data).empty()) << data.size();
    }
}

namespace {

/// The font laid out again from its tables, table `tag` cut to its first `keep` bytes and its
/// byte `change` (when inside) altered; the directory states the new offsets and lengths, and
/// the checksums of what is there unless the altered byte is to be caught by its checksum. A
/// writer that lost part of a table's data leaves such a font.
std::string Relaid(const std::string& font, const char* tag, size_t keep, size_t change = std::string::npos) {
    std::string out = font.substr(0, 12);
    const size_t count = sfnt::TableCount(font);
    std::string data;
    for (size_t i = 0; i < count; ++i) {
        sfnt::Table table = sfnt::TableAt(font, i);
        std::string bytes = font.substr(table.offset, table.length);
        const bool cut = font.compare(12 + 16 * i, 4, tag) == 0;
        if (cut && keep < bytes.size()) bytes.resize(keep);
        table.offset = 12 + 16 * count + data.size();
        table.length = bytes.size();
        data += bytes;
        data.resize((data.size() + 3) / 4 * 4, '\0');
        if (cut && change < bytes.size()) data[table.offset - 12 - 16 * count + change] ^= 0x5a;
        else table.checksum = sfnt::TableChecksum(std::string(12 + 16 * count, '\0') + data, table);
        for (uint32_t value : {table.tag, table.checksum, uint32_t(table.offset), uint32_t(table.length)})
            for (int shift : {24, 16, 8, 0}) out += char((value >> shift) & 0xff);
    }
    return out + data;
}

}  // namespace

// Only whole fonts are taken from FontForge: a font cut inside a table (as FontForge leaves one
// when a write fails, its directory made from what it wrote) or with a table changed is refused.
// fontTools, reading every table and every glyph, agrees on each.
TEST(IconFontFiles, OnlyWholeFontsAreAccepted) {
    testsupport::TempDir dir;
    const char* script =
        "import fontforge, sys\n"
        "f = fontforge.font()\n"
        "for i in range(400):\n"
        "    g = f.createChar(0xE000 + i, 'g%d' % i)\n"
        "    p = g.glyphPen()\n"
        "    for k in range(4):\n"
        "        x = (i * 37 + k * 101) % 800\n"
        "        p.moveTo((x, k * 100)); p.lineTo((x + 150, k * 100 + 30)); p.lineTo((x + 70, k * 100 + 160))\n"
        "        p.closePath()\n"
        "    g.width = 1000\n"
        "for name in sys.argv[1:]: f.generate(name)\n";
    const testsupport::RunResult made = testsupport::Run(
        {"/usr/bin/python3", "-c", script, (dir / "whole.otf").string(), (dir / "whole.ttf").string()});
    QUILLORA_SKIP_OR_FAIL_UNLESS(made.status == 0, "FontForge's Python module (python3-fontforge for /usr/bin/python3) "
                                                   "cannot make fonts: "
                                                       << made.output);
    const std::string otf = testsupport::ReadFile(dir / "whole.otf"), ttf = testsupport::ReadFile(dir / "whole.ttf");
    const struct {
        const char* label;
        std::string font;
        bool whole;
    } cases[] = {
        {"OpenType font", otf, true},
        {"TrueType font", ttf, true},
        {"laid out again whole", Relaid(otf, "CFF ", std::string::npos), true},
        {"CFF table cut inside its charstrings", Relaid(otf, "CFF ", sfnt::FindTable(otf, "CFF ").length / 2), false},
        {"CFF table cut after its header", Relaid(otf, "CFF ", 6), false},
        {"glyf table cut", Relaid(ttf, "glyf", sfnt::FindTable(ttf, "glyf").length / 2), false},
        {"a byte of the widths changed", Relaid(ttf, "hmtx", std::string::npos, 9), false},
        {"a byte of the charstrings changed",
         Relaid(otf, "CFF ", std::string::npos, sfnt::FindTable(otf, "CFF ").length / 2), false},
        {"file cut off", otf.substr(0, otf.size() - 100), false},
    };
    const char* readAll =
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "f = TTFont(sys.argv[1], checkChecksums=2)\n"
        "for tag in f.keys(): f[tag]\n"
        "if 'CFF ' in f:\n"
        "    cs = f['CFF '].cff[0].CharStrings\n"
        "    for name in f.getGlyphOrder(): cs[name].decompile()\n"
        "if 'glyf' in f:\n"
        "    for name in f.getGlyphOrder(): f['glyf'][name].expand(f['glyf'])\n";
    for (const auto& c : cases) {
        EXPECT_EQ(sfnt::IsWholeFont(c.font), c.whole) << c.label;
        const fs::path file = dir / "font";
        ASSERT_TRUE(testsupport::WriteFile(file, c.font));
        EXPECT_EQ(testsupport::Run({"/usr/bin/python3", "-c", readAll, file.string()}).status == 0, c.whole)
            << c.label << ": fontTools disagrees";
    }
}

// Outlines made together on several threads are byte for byte those made one file at a time.
TEST(IconFontFiles, GlyphsFlattenedTogetherEqualOneByOne) {
    const std::vector<fs::path> files = BootstrapIconFiles(200);
    QUILLORA_SKIP_OR_FAIL_UNLESS(!files.empty(), "the open icon sets are not installed (scripts/test-icons.sh)");
    testsupport::TempDir one, together;
    std::vector<wxString> paths;
    for (const fs::path& file : files) {
        fs::copy_file(file, one.path() / file.filename());
        fs::copy_file(file, together.path() / file.filename());
        ASSERT_TRUE(FlattenGlyphFiles({W(one.path() / file.filename())}));
        paths.push_back(W(together.path() / file.filename()));
    }
    ASSERT_TRUE(FlattenGlyphFiles(paths));
    for (const fs::path& file : files)
        EXPECT_EQ(testsupport::ReadFile(one.path() / file.filename()), testsupport::ReadFile(together.path() / file.filename()))
            << file.filename();
    EXPECT_FALSE(FlattenGlyphFiles({W(one.path() / "missing.svg")}));
}

class FontStepRun : public ::testing::Test {
protected:
    void SetUp() override {
        gFontForgeExePathname = FindFontForge();
        gFontForgeAvailable = !gFontForgeExePathname.empty();
        QUILLORA_SKIP_OR_FAIL_UNLESS(gFontForgeAvailable, "FontForge is not installed");
        external::UseTestComposer();
        fixtures::ResetOptions();
        gVectorFontIcons = true;
        gCreateCss = true;
        gFontName = "Quill Test";
        gFontCharStartIndex = "xE000";
        gUserDataFolder = wxString::FromUTF8((data.path() / "").string());
    }

    GenerationOutcome Run(GenerationItemList& list, const fs::path& out, GenerationReport& report) {
        FormatStepSet steps;
        AddFontStep(steps, false);
        HeadlessGenerationObserver observer;
        return RunFormatSteps(list, W(out), observer, false, steps, &report);
    }

    testsupport::TempDir data;
};

TEST_F(FontStepRun, SampleFamilyInTwoSizes) {
    GenerationItemList list = fixtures::SampleItems(1000, true);
    testsupport::TempDir out;
    GenerationReport report;
    ASSERT_EQ(Run(list, out.path(), report), GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();
    const int em = GetSvgIconWidth(list[0]->largeIconPath);
    for (const char* size : {"large", "small"}) {
        const testsupport::RunResult check =
            CheckFonts(out / size, "Quill Test", "Quill Test", 0xE000, list.size(), em, true);
        EXPECT_EQ(check.status, 0) << size << ": " << check.output;
    }
    EXPECT_EQ(report.filesWritten, 2u * 8u);  // six fonts, style sheet and demo page per size
    // The run's work folder is gone.
    EXPECT_TRUE(fs::is_empty(data.path() / "Script"));
}

TEST_F(FontStepRun, FirstCodeOutsideUnicodeFailsClearly) {
    GenerationItemList list = fixtures::SampleItems(3, false);
    testsupport::TempDir out;
    gFontCharStartIndex = "x10FFFF";
    GenerationReport report;
    EXPECT_EQ(Run(list, out.path(), report), GenerationOutcome::NothingWritten);
    ASSERT_FALSE(report.failures.empty());
    EXPECT_NE(report.failures.front().Find("Unicode range"), wxNOT_FOUND);
    EXPECT_TRUE(fixtures::FileTree(out.path()).empty());
}

TEST_F(FontStepRun, FontForgeThatCannotStartOrWritesNothing) {
    GenerationItemList list = fixtures::SampleItems(2, false);
    testsupport::TempDir out;
    gFontForgeExePathname = "/nonexistent/fontforge";
    GenerationReport report;
    EXPECT_EQ(Run(list, out.path(), report), GenerationOutcome::NothingWritten);
    EXPECT_NE(report.failures.front().Find("FontForge cannot be started"), wxNOT_FOUND) << report.failures.front();
    EXPECT_EQ(report.failures.size(), 1u + 8u + 1u);  // why, each font and page, "No file was written."
    EXPECT_TRUE(fixtures::FileTree(out.path()).empty());

    const fs::path fake = out / "fake-fontforge";
    std::ofstream(fake) << "#!/bin/sh\nexit 0\n";
    fs::permissions(fake, fs::perms::owner_all);
    gFontForgeExePathname = W(fake);
    GenerationReport report2;
    testsupport::TempDir out2;
    fs::create_directories(out2 / "font");
    gFontName = "../evil/Name";  // becomes one safe file name inside the output folder
    Run(list, out2 / "font", report2);
    // Every font is named, and the style sheet and demo page, which would link none.
    std::vector<std::string> named;
    for (const wxString& failure : report2.failures) named.push_back(failure.utf8_string());
    for (const char* file : {"Name.ttf", "Name.otf", "Name.svg", "Name.woff2", "Name.woff", "Name.eot",
                             "Name-stylesheet.css", "Name-demo.html"})
        EXPECT_EQ(std::count_if(named.begin(), named.end(),
                                [&](const std::string& line) {
                                    return (line + " ").find((out2 / "font" / "_._evil_").string() + file + " ") !=
                                           std::string::npos;
                                }),
                  1)
            << file;
    EXPECT_EQ(named.size(), 9u) << testing::PrintToString(named);  // and "No file was written."
    EXPECT_TRUE(fixtures::FileTree(out2.path()).empty());
}

// A font step that cannot begin (its work folder cannot be made: a file stands in its way) names
// its fonts and pages; the run goes on, and the PNG step after it writes its files.
TEST_F(FontStepRun, FontsThatCannotBeginAreNamedAndTheLaterFormatsWritten) {
    GenerationItemList list = fixtures::SampleItems(2, false);
    ASSERT_TRUE(testsupport::WriteFile(data.path() / "Script", "in the way"));
    gBitmapPngIcons = true;
    gBitmap16x16 = true;
    FormatStepSet steps = MakeStandardFormatSteps();
    AddFontStep(steps, false);
    HeadlessGenerationObserver observer;
    testsupport::TempDir out;
    GenerationReport report;
    EXPECT_EQ(RunFormatSteps(list, W(out.path()), observer, true, steps, &report), GenerationOutcome::Completed);
    ASSERT_FALSE(report.failures.empty());
    EXPECT_NE(report.failures.front().Find("work folder cannot be created"), wxNOT_FOUND) << report.failures.front();
    for (const char* file : {"Quill Test.ttf", "Quill Test.woff2", "Quill Test-demo.html"}) {
        const wxString named = W(out.path() / "font" / file);
        EXPECT_TRUE(std::any_of(report.failures.begin(), report.failures.end(),
                                [&](const wxString& line) { return line.Contains(named + " ("); }))
            << file;
    }
    // The reason is said, not counted: every output the run counts as failed is a file named.
    EXPECT_EQ(report.reasons, 1u);
    EXPECT_EQ(report.FailedOutputs(), size_t(std::count_if(report.failures.begin(), report.failures.end(),
                                                             [](const wxString& line) {
                                                                 return line.StartsWith("File not written: ");
                                                             })));
    EXPECT_EQ(report.filesWritten, list.size());
    EXPECT_EQ(fixtures::FileTree(out / "png").size(), list.size());
}

TEST_F(FontStepRun, FiveHundredBootstrapIcons) {
    const std::vector<fs::path> files = BootstrapIconFiles(500);
    QUILLORA_SKIP_OR_FAIL_UNLESS(!files.empty(), "the open icon sets are not installed (scripts/test-icons.sh)");
    GenerationItemList list = ItemsOf(files);
    testsupport::TempDir out;
    gFontName = "Bootstrap <Test>";
    gFontCharStartIndex = "61440";  // 0xF000, given in decimal
    GenerationReport report;
    ASSERT_EQ(Run(list, out.path(), report), GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();
    // Every glyph has outlines (icons drawn with quadratic segments included).
    const testsupport::RunResult check =
        CheckFonts(out.path(), "Bootstrap <Test>", "Bootstrap <Test>", 0xF000, list.size(), 160, true);
    EXPECT_EQ(check.status, 0) << check.output;
}

// A large font is built by several FontForge runs together (some import the glyphs, others
// generate the fonts); its fonts hold exactly what one run of the script over "default.json"
// makes of the same glyph files.
TEST_F(FontStepRun, SeveralFontForgeRunsMakeTheFontsOfOne) {
    const std::vector<fs::path> files = BootstrapIconFiles(600);
    QUILLORA_SKIP_OR_FAIL_UNLESS(files.size() >= 600, "the open icon sets are not installed (scripts/test-icons.sh)");
    GenerationItemList list = ItemsOf(files);
    testsupport::TempDir out, one;
    gFontName = "Split";
    GenerationReport report;
    ASSERT_EQ(Run(list, out.path(), report), GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();

    auto config = BeginFontConfig(W(one.path() / "default.json"), "Split", 160);
    ASSERT_TRUE(config);
    for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_TRUE(WriteGlyphSvgFiles(*list[i], W(one.path()), list[i]->name));
        config->AddGlyph(0xE000 + uint32_t(i), list[i]->name, 160);
    }
    ASSERT_TRUE(EndFontConfig(std::move(config), "Split"));
    ASSERT_TRUE(WriteFontScript(W(one.path() / "svgtofonts")));
    ASSERT_TRUE(platform::RunProcess({gFontForgeExePathname, "-lang=py", "-script", "svgtofonts", "default.json"},
                                     W(one.path()))
                    .Succeeded());
    const testsupport::RunResult same = testsupport::Run(
        {"/usr/bin/python3", (testsupport::SourceDir() / "tests/generation/font_same.py").string(),
         out.path().string(), one.path().string(), "Split"});
    EXPECT_EQ(same.status, 0) << same.output;
}

// When the runs that import part of the glyphs fail, one run over the whole configuration still
// builds every font.
TEST_F(FontStepRun, FailedImportRunsFallBackToOneRun) {
    const std::vector<fs::path> files = BootstrapIconFiles(600);
    QUILLORA_SKIP_OR_FAIL_UNLESS(files.size() >= 600, "the open icon sets are not installed (scripts/test-icons.sh)");
    GenerationItemList list = ItemsOf(files);
    testsupport::TempDir out;
    const fs::path wrapper = data.path() / "fontforge-without-parts";
    std::ofstream(wrapper) << "#!/bin/sh\ncase \"$4\" in part-*) exit 3;; esac\nexec \"" << gFontForgeExePathname.utf8_string()
                           << "\" \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    gFontForgeExePathname = W(wrapper);
    gFontName = "Fallback";
    GenerationReport report;
    ASSERT_EQ(Run(list, out.path(), report), GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();
    const testsupport::RunResult check = CheckFonts(out.path(), "Fallback", "Fallback", 0xE000, list.size(), 160, true);
    EXPECT_EQ(check.status, 0) << check.output;
}

// Icons of different sets share names: each keeps its own glyph (left and right half squares here,
// and a third of the same name in other letter case), the style sheet names them apart.
TEST_F(FontStepRun, SameNamedIconsKeepTheirOwnGlyphs) {
    testsupport::TempDir sets, out;
    const char* const kSquares[] = {"<rect x='0' y='0' width='100' height='320'/>",
                                    "<rect x='220' y='0' width='100' height='320'/>",
                                    "<rect x='110' y='100' width='100' height='100'/>"};
    GenerationItemList list;
    for (int i = 0; i < 3; ++i) {
        const fs::path file = sets.path() / ("set" + std::to_string(i)) / (i == 2 ? "Same.svg" : "same.svg");
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(testsupport::WriteFile(file, std::string("<svg xmlns='http://www.w3.org/2000/svg' width='32' "
                                                             "height='32' viewBox='0 0 320 320'>") +
                                                     kSquares[i] + "</svg>"));
        list.push_back(std::make_unique<GenerationItem>(W(file.stem()), W(file), "", "", "", IconCompositionSettings()));
    }
    GenerationReport report;
    ASSERT_EQ(Run(list, out.path(), report), GenerationOutcome::Completed);
    fs::path ttf;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".ttf") ttf = entry.path();
    ASSERT_FALSE(ttf.empty());
    const testsupport::RunResult bounds = testsupport::Run(
        {"/usr/bin/python3", "-c",
         "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1]); g = f.getGlyphSet(); c = f.getBestCmap()\n"
         "from fontTools.pens.boundsPen import BoundsPen\n"
         "for code in (0xE000, 0xE001, 0xE002):\n"
         "    p = BoundsPen(g); g[c[code]].draw(p); print(' '.join('%d' % round(v * 10 / f['head'].unitsPerEm) for v in p.bounds))\n",
         ttf.string()});
    ASSERT_EQ(bounds.status, 0) << bounds.output;
    // xMin yMin xMax yMax in tenths of the em (y grows upwards from the baseline, 2 tenths above the bottom).
    EXPECT_EQ(bounds.output, "0 -2 3 8\n7 -2 10 8\n3 1 7 4\n");
    std::string css;
    for (const auto& entry : fs::directory_iterator(out.path())) {
        if (entry.path().extension() != ".css") continue;
        std::ifstream in(entry.path());
        css.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const char* rule : {"same:before", "same-2:before", "-3:before"})
        EXPECT_NE(css.find(rule), std::string::npos) << rule << "\n" << css;
}

// FontForge builds the font after the step's last item; the run shows how far it is meanwhile.
// A cancel confirmed while FontForge works stops it at once: its process ends, no font is
// written and the run's work folder goes.
TEST_F(FontStepRun, ACancelWhileFontForgeWorksStopsIt) {
    GenerationItemList list = fixtures::SampleItems(3, false);
    testsupport::TempDir tmp, out;
    const fs::path pids = tmp / "pids";
    const int standInSeconds = 60;
    gFontForgeExePathname = W(testsupport::WriteSlowStandIn(tmp.path(), pids, standInSeconds));
    FormatStepSet steps;
    AddFontStep(steps, false);
    fixtures::CancellingObserver observer("FontForge", pids);
    EXPECT_EQ(RunFormatSteps(list, W(out.path()), observer, false, steps), GenerationOutcome::Cancelled);
    EXPECT_LT(observer.SecondsSincePressed(), testsupport::StoppedWithinSeconds(standInSeconds))
        << "FontForge was not stopped";
    EXPECT_EQ(observer.questions, 1);
    EXPECT_TRUE(std::any_of(observer.messages.begin(), observer.messages.end(),
                            [](const wxString& m) { return m.Contains("Icon Font... (FontForge: 0 of 1 runs ended)"); }))
        << "no progress while FontForge worked";
    const std::vector<int> started = testsupport::StandInPids(pids);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(testsupport::ProcessExists(started[0])) << "FontForge still runs";
    EXPECT_TRUE(fixtures::FileTree(out.path()).empty());
    EXPECT_TRUE(fs::is_empty(data.path() / "Script")) << "the run's work folder stays";
}
