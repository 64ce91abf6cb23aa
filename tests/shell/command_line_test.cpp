// The command line: which arguments take the console path, what each switch and option stores,
// documents outside command-line mode, help and parse errors.
#include "CommandLine.h"
#include "generation/CommandLineRun.h"
#include "generation/GenerationOptions.h"

#include "TestSupport.h"
#include "WxPrinters.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// argv for the parser, with the program's name first.
class Args {
public:
    // The strings are all stored first and only then pointed to, because a push_back into
    // m_storage can reallocate and move the strings, which would leave earlier pointers dangling.
    // The list ends with nullptr, as a C argv does at argv[argc].
    Args(std::initializer_list<const char*> args) {
        m_storage.push_back("quillora");
        for (const char* arg : args) m_storage.push_back(arg);
        for (std::string& s : m_storage) m_pointers.push_back(s.data());
        m_pointers.push_back(nullptr);
    }
    // Counts the program's name too, so Args{} gives argc 1 with argv[1] null.
    int argc() const { return int(m_storage.size()); }
    char** argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_storage;
    std::vector<char*> m_pointers;
};

/// Every global of the command line back to its start-up state.
void ResetCommandLineState() {
    // Clears every flag that the switch table below checks, along with the paths, documents and
    // font fields. Without this, a flag set by one case would still be on in the next, and the
    // count of flags that are on would be wrong.
    gCommandLineMode = gShowCommandLineUsage = gHideProgress = false;
    gCommandLineCollectionFile.clear();
    gCommandLineDestinationFolder.clear();
    gStartupDocuments.clear();
    ResetGenerationOptions();
    gVectorSvgIcons = gBitmapPngIcons = false;
    for (int i = 0; i < kBitmapScaleCount; ++i) *ScaleFlag(i) = false;
    gBitmapCreateSubdirs = false;
    gFontName.clear();
    gFontCharStartIndex.clear();
}

// Resets all state before each parse so that cases are independent. The tests expect -1 when the
// program should go on running, 0 after help and kExitUsageError on a bad argument. The text
// ParseInto produces is copied out only when the caller asks for it.
int Parse(Args args, wxString* text = nullptr) {
    ResetCommandLineState();
    wxString out;
    const int result = CommandLine::ParseInto(args.argc(), args.argv(), out);
    if (text) *text = out;
    return result;
}

}  // namespace

// Only -g, -d (in short, long or joined form) and help take the console path. A bare path, format
// switches and "-dm" do not, and a "-g" after "--" is a plain argument rather than a switch.
TEST(CommandLine, ConsolePathOnlyForGenerationOrHelp) {
    const struct {
        Args args;
        bool console;
    } cases[] = {
        {{}, false},
        {{"/home/user/a.vmicp"}, false},  // a leading "/" is a path
        {{"-png", "-svg"}, false},
        {{"-dm"}, false},  // dark mode, not the destination
        {{"-g", "a.vmicp"}, true},
        {{"-d", "/tmp/out"}, true},
        {{"--destination-folder=/tmp/out"}, true},
        {{"--generate-collection", "a.vmicp"}, true},
        {{"-h"}, true},
        {{"--help"}, true},
        {{"--", "-g"}, false},
    };
    // Each case is copied into c, and WantsConsole is asked with that case's argv.
    for (auto c : cases) EXPECT_EQ(CommandLine::WantsConsole(c.args.argc(), c.args.argv()), c.console);
}

TEST(CommandLine, EverySwitchTurnsOnItsOwnFlagOnly) {
    // Maps each switch name, without its dash, to the global it must turn on. The scale and
    // fixed-size switches are added below.
    std::vector<std::pair<std::string, bool*>> table = {
        {"svg", &gVectorSvgIcons},        {"xaml", &gVectorXamlIcons},   {"resdir", &gVectorXamlDictionary},
        {"wpf", &gVectorXamlGeometry},    {"ps", &gVectorPsIcons},       {"eps", &gVectorEpsIcons},
        {"pdf", &gVectorPdfIcons},        {"font", &gVectorFontIcons},   {"css", &gCreateCss},
        {"png", &gBitmapPngIcons},        {"bmp", &gBitmapBmpIcons},     {"bmp24", &gBitmapBmp24Icons},
        {"jpg", &gBitmapJpgIcons},        {"ico", &gBitmapIcoIcons},     {"icns", &gBitmapIcnsIcons},
        {"sf", &gBitmapCreateSubdirs},    {"ghd", &gBitmapHotAndDisabled}, {"gis", &gSaveAsImageStrips},
        {"dm", &gDarkModeIcons},          {"hp", &gHideProgress},
    };
    // The order matches ScaleFlag's indices: 0 is 1x, 3 is 2x and 4 is 3x, which the scale test
    // below relies on.
    const char* scales[] = {"s1x", "s125x", "s15x", "s2x", "s3x", "s4x", "s5x", "s10x"};
    for (int i = 0; i < kBitmapScaleCount; ++i) table.push_back({scales[i], ScaleFlag(i)});
    // Names are built from the size table, so a size of 256 gives the switch "s256p", passed as
    // "-s256p".
    for (int i = 0; i < kFixedBitmapSizeCount; ++i)
        table.push_back({"s" + std::to_string(kFixedBitmapSizes[i]) + "p", FixedSizeFlag(i)});

    // With no -g, each switch is parsed in interactive mode. That shows a switch sets its own flag
    // even when no generation run will follow.
    for (const auto& [name, flag] : table) {
        // Short form "-name" in interactive mode (no collection) keeps the other flags off.
        const std::string dashed = "-" + name;
        ASSERT_EQ(Parse({dashed.c_str()}), -1) << name;
        EXPECT_FALSE(gCommandLineMode) << name;
        int on = 0;
        // Counts over the whole table, so a switch that also set any other listed flag, or a flag
        // left on by the reset, makes the count exceed 1.
        for (const auto& [other, otherFlag] : table) on += *otherFlag ? 1 : 0;
        EXPECT_TRUE(*flag) << name;
        EXPECT_EQ(on, 1) << name << " turned on other flags";
    }
    // Long forms.
    ASSERT_EQ(Parse({"--format-jpeg", "--size-2048p", "--size-125x", "--raster-image-strip"}), -1);
    EXPECT_TRUE(gBitmapJpgIcons);
    EXPECT_TRUE(gBitmap2048x2048);
    EXPECT_TRUE(gBitmap125);
    EXPECT_TRUE(gSaveAsImageStrips);
}

TEST(CommandLine, GenerationRunStartsFromDefaultsWithFormatsOff) {
    // These are set before Parse. The flags staying off afterwards shows that a run with -g starts
    // from defaults and keeps only the formats named on its own line.
    gVectorSvgIcons = gBitmapPngIcons = gBitmapIcoIcons = true;  // as a store might have left them
    ASSERT_EQ(Parse({"-g", "/c/Logos.vmicp", "--destination-folder", "/tmp/out dir", "-png", "doc.vmicp"}), -1);
    EXPECT_TRUE(gCommandLineMode);
    EXPECT_EQ(gCommandLineCollectionFile, "/c/Logos.vmicp");
    EXPECT_EQ(gCommandLineDestinationFolder, "/tmp/out dir");
    EXPECT_TRUE(gBitmapPngIcons);
    EXPECT_FALSE(gVectorSvgIcons);
    EXPECT_FALSE(gBitmapIcoIcons);
    // These are the defaults of a generation run when no scale is named: the four scales from 1x
    // to 2x are on and 3x is off. Subfolders are on, and the font is "Icons" starting at index
    // "xE000".
    EXPECT_TRUE(gBitmap100 && gBitmap125 && gBitmap150 && gBitmap200);
    EXPECT_FALSE(gBitmap300);
    EXPECT_TRUE(gBitmapCreateSubdirs);
    EXPECT_EQ(gFontName, "Icons");
    EXPECT_EQ(gFontCharStartIndex, "xE000");
    // "doc.vmicp" is a bare argument that would otherwise be a document to open.
    EXPECT_TRUE(gStartupDocuments.empty()) << "documents are dropped in command-line mode";
}

// Scales are listed as indices into ScaleFlag and sizes as pixel counts. Naming any scale or size
// replaces the default four scales, so "-s256p" alone leaves no scale on.
TEST(CommandLine, NamedScalesAndSizesAreExactlyThoseWritten) {
    // Which scales (1, 1.25, 1.5, 2, 3, 4, 5, 10) and fixed sizes end up on in a generation run.
    const struct {
        Args args;
        std::vector<int> scales;
        std::vector<int> sizes;
    } cases[] = {
        {{"-g", "a.vmicp", "-d", "/o", "-png"}, {0, 1, 2, 3}, {}},  // none named: the default scales
        {{"-g", "a.vmicp", "-d", "/o", "-png", "-s256p"}, {}, {256}},
        {{"-g", "a.vmicp", "-d", "/o", "-png", "--size-16p", "-s256p"}, {}, {16, 256}},
        {{"-g", "a.vmicp", "-d", "/o", "-png", "-s3x"}, {4}, {}},
        {{"-g", "a.vmicp", "-d", "/o", "-ico", "-s1x", "-s48p"}, {0}, {48}},
    };
    for (auto c : cases) {
        ASSERT_EQ(Parse(c.args), -1);
        std::vector<int> scales, sizes;
        // Indices are gathered in ascending order, so the vector comparison checks exactly which
        // flags are on and in what order.
        for (int i = 0; i < kBitmapScaleCount; ++i)
            if (*ScaleFlag(i)) scales.push_back(i);
        for (int i = 0; i < kFixedBitmapSizeCount; ++i)
            if (*FixedSizeFlag(i)) sizes.push_back(kFixedBitmapSizes[i]);
        EXPECT_EQ(scales, c.scales);
        EXPECT_EQ(sizes, c.sizes);
    }
    // The help text has to state the rule these cases check.
    wxString text;
    EXPECT_EQ(Parse({"--help"}, &text), 0);
    EXPECT_NE(text.Find("exactly the scales and sizes named"), wxNOT_FOUND) << text;
}

TEST(CommandLine, ValuesColoursAndDocuments) {
    // "-ic" and "-oc" each turn on their colourising switch and store the parsed colour. "#102030"
    // gives red 0x10, green 0x20 and blue 0x30, and "red" gives 255, 0, 0.
    ASSERT_EQ(Parse({"-d", "/o", "-fn", "My Font", "-fi", "57344", "-ic", "#102030", "-oc", "red"}), -1);
    EXPECT_EQ(gFontName, "My Font");
    EXPECT_EQ(gFontCharStartIndex, "57344");
    EXPECT_TRUE(gSaveAsMonochromeIcons);
    EXPECT_EQ(gColourMonochromeIcons, wxColour(0x10, 0x20, 0x30));
    EXPECT_TRUE(gSaveAsMonochromeColorizeOverlays);
    EXPECT_EQ(gColourMonochromeOverlays, wxColour(255, 0, 0));

    // An unparseable colour is not a parse error. The switch still turns on, but the stored colour
    // is not IsOk.
    ASSERT_EQ(Parse({"-d", "/o", "-ic", "no-such-colour"}), -1);
    EXPECT_TRUE(gSaveAsMonochromeIcons);
    EXPECT_FALSE(gColourMonochromeIcons.IsOk());

    // Bare arguments outside command-line mode become start-up documents, kept in the order given
    // and left exactly as written.
    ASSERT_EQ(Parse({"/a/one.vmicp", "two.vmicp"}), -1);
    EXPECT_FALSE(gCommandLineMode);
    EXPECT_EQ(gStartupDocuments, (std::vector<wxString>{"/a/one.vmicp", "two.vmicp"}));
}

TEST(CommandLine, HelpWinsAndErrorsGiveTheUsage) {
    wxString text;
    // Help stops parsing with result 0 even after -g, and the collection is not stored.
    EXPECT_EQ(Parse({"-g", "a.vmicp", "-h"}, &text), 0);
    EXPECT_TRUE(gShowCommandLineUsage);
    EXPECT_TRUE(gCommandLineCollectionFile.empty()) << "nothing else is stored";
    EXPECT_NE(text.Find("--generate-collection"), wxNOT_FOUND);
    EXPECT_NE(text.Find("Generate raster images at size 2048x2048 pixels"), wxNOT_FOUND);

    // The cases are an unknown short switch, -g with no value, and an unknown long option. Each
    // must return kExitUsageError with text that names the offending switch and includes the
    // usage.
    const struct {
        Args args;
        const char* message;
    } errors[] = {
        {{"-nosuch"}, "nosuch"},
        {{"-g"}, "g"},
        {{"--format-gif"}, "format-gif"},
    };
    for (auto e : errors) {
        EXPECT_EQ(Parse(e.args, &text), kExitUsageError) << e.message;
        EXPECT_NE(text.Find(e.message), wxNOT_FOUND) << text;
        EXPECT_NE(text.Find("Usage"), wxNOT_FOUND) << text;
    }
}

TEST(CommandLine, UsagePageAndHelpListTheSameEntriesAndExitCodes) {
    // The usage page (Help > Command Line Usage) and --help must not drift apart: the page's
    // name column lists exactly the names the parser accepts, and its exit-code table is the
    // program's table, which --help prints too.
    const std::string page = testsupport::ReadFile(testsupport::SourceDir() / "data" / "pages" / "usage.html");
    ASSERT_FALSE(page.empty());
    // Name cells before this offset list switches, and cells after it are rows of the exit-code
    // table.
    const size_t exitSection = page.find("<h2>Exit codes</h2>");
    ASSERT_NE(exitSection, std::string::npos);

    // The non-greedy groups capture the first cell's text and the cell after it, so two rows on
    // one line stay two matches.
    const std::regex cell(R"(<td class="name"><code>(.*?)</code></td><td>(.*?)</td>)");
    std::set<std::string> pageNames;
    std::vector<std::pair<int, std::string>> pageCodes;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::string names = (*it)[1];
        // A match's position is where it starts, so any row that begins after the "Exit codes"
        // heading is read as a number and its meaning.
        if (size_t(it->position()) > exitSection) {
            pageCodes.emplace_back(std::stoi(names), (*it)[2]);
            continue;
        }
        // "-g, --generate-collection FILE": each comma-separated part starts with a name.
        std::stringstream parts(names);
        // Each comma-separated part has its leading spaces trimmed and is cut at the first space
        // after that. For example, " --generate-collection FILE" becomes "--generate-collection".
        // An all-blank part fails the assertion.
        for (std::string part; std::getline(parts, part, ',');) {
            const size_t start = part.find_first_not_of(' ');
            ASSERT_NE(start, std::string::npos) << names;
            // When there is no space, find returns npos, and substr then takes the rest of the
            // part. So "-h" stays "-h".
            pageNames.insert(part.substr(start, part.find(' ', start) - start));
        }
    }
    std::set<std::string> programNames;
    for (const wxString& name : CommandLine::EntryNames()) programNames.insert(name.ToStdString());
    // Comparing sets ignores order and duplicates, so the check is only that both sides hold the
    // same names.
    EXPECT_EQ(pageNames, programNames);

    // Every name the program accepts is one the parser knows (alone, or with its value).
    const std::set<std::string> kWithValue = {"-g",  "--generate-collection", "-d",  "--destination-folder",
                                              "-fn", "--font-name",           "-fi", "--font-index",
                                              "-ic", "--icon-colorization",   "-oc", "--overlay-colorization"};
    // Help is skipped because it returns 0, not -1. Every other name must parse cleanly, given the
    // dummy value "x" when it takes one.
    for (const std::string& name : programNames) {
        if (name == "-h" || name == "--help") continue;
        const bool takesValue = kWithValue.count(name) > 0;
        wxString text;
        if (takesValue)
            EXPECT_EQ(Parse({name.c_str(), "x"}, &text), -1) << name << ": " << text;
        else
            EXPECT_EQ(Parse({name.c_str()}, &text), -1) << name << ": " << text;
    }

    std::vector<std::pair<int, std::string>> programCodes;
    for (const CommandLine::ExitCode& exit : CommandLine::ExitCodes()) programCodes.emplace_back(exit.code, exit.meaning);
    // Comparing vectors checks order as well, so the page's table must list the codes in the
    // program's order.
    EXPECT_EQ(pageCodes, programCodes);
    std::vector<int> codes;
    for (const auto& code : programCodes) codes.push_back(code.first);
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 255}));

    // --help lists every exit code with its meaning.
    wxString help;
    ASSERT_EQ(Parse({"--help"}, &help), 0);
    for (const CommandLine::ExitCode& exit : CommandLine::ExitCodes())
        EXPECT_NE(help.Find(wxString::Format("  %-5d%s", exit.code, exit.meaning)), wxNOT_FOUND) << exit.code;
}

TEST(CommandLine, ArgumentsThatAreNotUtf8AreFoundAndShownEscaped) {
    const struct {
        const char* bytes;
        // Valid multi-byte sequences of two, three and four bytes must pass. The overlong,
        // surrogate, truncated and beyond-U+10FFFF forms must each be reported.
        const char* shown;  // empty: valid UTF-8
    } cases[] = {
        {"/a/plain.vmicp", ""},
        {"/a/d \xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80.vmicp", ""},
        {"/a/caf\xE9.vmicp", "/a/caf\\xE9.vmicp"},
        {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong slash
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xE2\x82", "\\xE2\\x82"},                    // cut short
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {"-g", ""},
    };
    for (const auto& c : cases) {
        std::string program = "quillora", arg = c.bytes;
        // argv is built by hand so the raw bytes reach the function unchanged. The expected form
        // keeps the valid bytes as they are and writes each bad byte as \xHH.
        char* argv[] = {program.data(), arg.data(), nullptr};
        const std::vector<wxString> found = CommandLine::UnreadableArguments(2, argv);
        // An empty "shown" string marks an argument that must not be reported.
        if (*c.shown == 0) {
            EXPECT_TRUE(found.empty()) << c.bytes;
        } else {
            ASSERT_EQ(found.size(), 1u) << c.shown;
            // The escaped form is plain ASCII, so FromUTF8 gives the exact string to compare
            // against.
            EXPECT_EQ(found[0], wxString::FromUTF8(c.shown));
        }
    }
}

// The start-up checks of a run, in their order: a collection given, its file there, a destination
// given. A collection whose name is not valid UTF-8 fails the file check (it is said plainly, never
// looked for under another name); another such name is a bad value.
TEST(CommandLine, StartupChecksComeInOrderWithTheirMessages) {
    testsupport::TempDir dir;
    const std::string there = (dir / "there.vmicp").string(), missing = (dir / "missing.vmicp").string();
    // The name includes the byte 0xE9 on its own, which is not valid UTF-8, so it cannot be read
    // as UTF-8.
    const std::string out = (dir / "out").string(), latin1 = (dir / "caf\xE9.vmicp").string();
    const std::string latin1Out = (dir / "caf\xE9").string();
    // Only "there" and the Latin-1 file are written, so "missing" really is absent and "out" need
    // not exist.
    testsupport::WriteFile(there, "<VelmoraIconCollection/>");
    testsupport::WriteFile(latin1, "<VelmoraIconCollection/>");
    // In this joined form the whole argument, option included, is what cannot be read, so the
    // message quotes all of it.
    const std::string joined = "--generate-collection=" + latin1;
    // The start of the message for the unreadable names, with 0xE9 shown escaped as \xE9.
    const std::string unreadable = "Error: The name \"" + (dir / "caf\\xE9").string();
    const struct {
        Args args;
        int code;
        std::string message;  // the start of the one line said
    } cases[] = {
        {{"-d", out.c_str(), "-png"}, kExitUsageError,
         "Command Line Error: You must specify an icon collection file (*.VMICP)."},
        {{"-g", missing.c_str()}, kExitUsageError,
         "Command Line Error: Icon collection file not found (\"" + missing + "\")."},
        {{"-g", missing.c_str(), "-d", out.c_str(), "-png"}, kExitUsageError,
         "Command Line Error: Icon collection file not found (\"" + missing + "\")."},
        {{"-g", there.c_str(), "-png"}, kExitUsageError,
         "Command Line Error: You must specify a destination folder to generate icons in a collection."},
        {{"-g", latin1.c_str(), "-d", out.c_str(), "-png"}, kExitUsageError, unreadable + ".vmicp\" cannot be read"},
        {{joined.c_str(), "-png"}, kExitUsageError,
         "Error: The name \"--generate-collection=" + (dir / "caf\\xE9.vmicp").string() + "\" cannot be read"},
        {{"-g", there.c_str(), "-d", latin1Out.c_str(), "-png"}, kExitBadArguments, unreadable + "\" cannot be read"},
    };
    // The readability check runs first. Only when it returns -1 are the arguments parsed and the
    // run started from the stored globals. Either path must say exactly one line and end with the
    // expected code.
    for (auto c : cases) {
        std::vector<wxString> said;
        const MessageSink sink = [&](const wxString& line) { said.push_back(line); };
        int code = CommandLine::CheckReadableArguments(c.args.argc(), c.args.argv(), sink);
        if (code == -1) {
            ASSERT_EQ(Parse(c.args), -1) << c.message;
            code = RunCommandLineGeneration(sink);
        }
        EXPECT_EQ(code, c.code) << c.message;
        ASSERT_EQ(said.size(), 1u) << c.message;
        // Only the start of the line is compared, because the message goes on past the part that
        // is checked.
        EXPECT_TRUE(said[0].utf8_string().starts_with(c.message)) << said[0] << "\n" << c.message;
    }
    // Clears the globals this test left set so they do not carry into later tests.
    ResetCommandLineState();
}
