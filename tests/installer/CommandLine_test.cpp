// The installer's command line: switches, folders and the repair form over real argument vectors.

#include "core/CommandLine.h"
#include "core/CommandLineHelp.h"
#include "core/InstallState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The globals the parser sets. The defaults here equal what ResetInstallDefaults leaves, since the
// empty command line expects Outcome{}.
struct Outcome {
    bool repair = false;
    std::string repairDir;
    bool help = false;
    bool quiet = false;
    bool shortcut = true;
    bool launch = true;
    bool extension = true;
    std::string folder;
};

struct Case {
    const char* label;
    std::vector<std::string> args;
    Outcome expected;
};

// The parser writes globals, so they are reset before each parse; otherwise a case would start
// from the previous case's switches. The braced list follows the field order of Outcome.
Outcome ReadArgs(const std::vector<std::string>& args)
{
    ResetInstallDefaults();
    ReadInstallCommandLine(args);
    return {gRepairMode, gRepairDir, gHelpRequested, gQuietMode, gCreateDesktopShortcut,
            gLaunchApplication, gRegisterShellExtension, gCommandLineDir};
}

// In quiet mode launching is off; the shortcut and the extension are on only when the table passes
// true, that is when -s or -t came with -q.
Outcome Quiet(bool shortcut, bool extension, std::string folder = {})
{
    Outcome o;
    o.quiet = true;
    o.launch = false;
    o.shortcut = shortcut;
    o.extension = extension;
    o.folder = std::move(folder);
    return o;
}

Outcome Repair(std::string dir)
{
    Outcome o;
    o.repair = true;
    o.repairDir = std::move(dir);
    return o;
}

Outcome Help()
{
    Outcome o;
    o.help = true;
    return o;
}

Outcome WithFolder(std::string folder)
{
    Outcome o;
    o.folder = std::move(folder);
    return o;
}

TEST(InstallCommandLine, TableOfCases)
{
    // Each case is labelled with the rule it checks, and SCOPED_TRACE adds that label to any
    // failure.
    const std::vector<Case> cases = {
        {"empty keeps every default", {}, Outcome{}},
        {"quiet", {"-q"}, Quiet(false, false)},
        {"upper-case letters act alike", {"/Q", "/S"}, Quiet(true, false)},
        {"s before q", {"/s", "/q"}, Quiet(true, false)},
        {"s after q", {"-q", "-s"}, Quiet(true, false)},
        {"t with q", {"-t", "-q"}, Quiet(false, true)},
        {"s and t without q change nothing", {"-s", "-t"}, Outcome{}},
        {"quiet into a folder", {"-q", "-f", "/home/ann/Apps/Quillora"},
         Quiet(false, false, "/home/ann/Apps/Quillora")},
        {"folder kept as written, with blanks and a final slash", {"/f", "/srv/my apps/"},
         WithFolder("/srv/my apps/")},
        {"folder joined with =", {"--folder=/opt/q"}, WithFolder("/opt/q")},
        {"folder joined to -f", {"-f/opt/q"}, WithFolder("/opt/q")},
        {"folder switch without a folder stores nothing", {"-f"}, Outcome{}},
        {"a switch after -f is not taken as the folder", {"-f", "-q"}, Quiet(false, false)},
        {"a folder holding -s is not a switch", {"-f", "/tmp/temp-s"}, WithFolder("/tmp/temp-s")},
        {"a folder starting with /r is a folder, not a repair", {"-f", "/root/x"}, WithFolder("/root/x")},
        {"a folder below /run", {"-q", "-f", "/run/media/usb-q/Quillora"},
         Quiet(false, false, "/run/media/usb-q/Quillora")},
        {"stray paths are ignored", {"/r2", "/root/x", "/f/x", "/s-t"}, Outcome{}},
        {"joined letters: only the first one counts", {"/qs"}, Outcome{}},
        {"unknown letters are ignored", {"-x", "/z"}, Outcome{}},
        {"help letter", {"-?"}, Help()},
        {"help letter h", {"/H"}, Help()},
        {"help word", {"--help"}, Help()},
        {"help with other switches still quiet but help wins later", {"/help", "/q"},
         [] { Outcome o = Quiet(false, false); o.help = true; return o; }()},
        {"repair with a folder", {"/r", "/home/ann/.local/opt/Velmora/Quillora/"},
         Repair("/home/ann/.local/opt/Velmora/Quillora/")},
        {"repair alone", {"-r"}, Repair("")},
        {"quiet then repair is repair only", {"/q", "/r", "/opt/q"}, Repair("/opt/q")},
        {"upper-case R is not repair", {"/R", "/opt/q"}, Outcome{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome got = ReadArgs(c.args);
        EXPECT_EQ(got.repair, c.expected.repair);
        EXPECT_EQ(got.repairDir, c.expected.repairDir);
        EXPECT_EQ(got.help, c.expected.help);
        EXPECT_EQ(got.quiet, c.expected.quiet);
        EXPECT_EQ(got.shortcut, c.expected.shortcut);
        EXPECT_EQ(got.launch, c.expected.launch);
        EXPECT_EQ(got.extension, c.expected.extension);
        EXPECT_EQ(got.folder, c.expected.folder);
    }
}

// Maps application language codes to installer indexes 1 to 7, where 387 gives 1 and 177 gives 2.
// An unknown code gives 0, and SetInstallLanguage falls back to 2 for any index outside 1 to 7 (0,
// 8 and -1 here).
TEST(InstallLanguageTable, CodesAndFallback)
{
    EXPECT_EQ(LanguageIndexFromApplicationLanguage(387), 1);
    EXPECT_EQ(LanguageIndexFromApplicationLanguage(177), 2);
    EXPECT_EQ(LanguageIndexFromApplicationLanguage(637), 7);
    EXPECT_EQ(LanguageIndexFromApplicationLanguage(1), 0);
    SetInstallLanguage(4);
    EXPECT_EQ(gLanguageIndex, 4);
    for (int bad : {0, 8, -1}) {
        SetInstallLanguage(bad);
        EXPECT_EQ(gLanguageIndex, 2) << bad;
    }
}

} // namespace

// The help text: every language lists the same switches in the same order and the same examples,
// with every macro expanded; an unknown language reads English.
TEST(CommandLineHelp, EveryLanguageListsTheSameSwitches)
{
    // Keeps only the skeleton of the help text: each switch line cut to its switch (up to the
    // first space from column 3) and each example line whole. Translated descriptions then differ
    // freely, while switches, their order and the examples must match.
    const auto shape = [](const std::string& text) {
        std::string lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            // rfind with position 0 tests whether the line starts with the prefix.
            if (line.rfind("  -", 0) == 0)
                lines += line.substr(0, line.find(' ', 3)) + "|";
            else if (line.rfind("  quillora-setup", 0) == 0)
                lines += line + "|";
        }
        return lines;
    };
    const std::string english = CommandLineHelpText(2);
    ASSERT_NE(english.find("Usage: quillora-setup"), std::string::npos);
    // Indexes 0 and 8, outside 1 to 7, get the English text.
    EXPECT_EQ(CommandLineHelpText(0), english);
    EXPECT_EQ(CommandLineHelpText(8), english);
    for (int language = 1; language <= 7; ++language) {
        SCOPED_TRACE(language);
        const std::string text = CommandLineHelpText(language);
        EXPECT_EQ(shape(text), shape(english));
        // No "{" must remain, so every macro in the text has been expanded.
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        // Only index 2 may give exactly the English text; each other language must have its own.
        EXPECT_EQ(language == 2, text == english);
    }
}
