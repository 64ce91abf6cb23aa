// Locators of outside programs (with fake executables on a temporary PATH), the process runner
// and the detection of Inkscape's command form.

#include "generation/ExternalPrograms.h"
#include "generation/InkscapeExport.h"
#include "platform/Process.h"
#include "platform/ProgramSearch.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

/// Writes a shell script (the fake program) and makes it executable unless told otherwise.
fs::path FakeProgram(const fs::path& path, const std::string& body, bool executable = true) {
    // Makes the parent folder first, so a fake can sit in a new subfolder of the temporary folder,
    // such as tmp/first/inkscape.
    fs::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, before chmod runs.
    // The shebang line lets the system run the file with /bin/sh.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // 0755 sets the execute bits; 0644 leaves a plain file without them, which the locators have
    // to pass over (see the "plain" folder below).
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
}

// Converts through UTF-8, so it compares equal with what the locators return for the same path.
wxString W(const fs::path& path) { return wxString::FromUTF8(path.string()); }

std::string Slurp(const fs::path& path) {
    // Binary mode keeps the bytes as written; a file that does not exist gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ProgramSearch, PathFoldersComeFirstThenFixedPlacesAndFlatpak) {
    testsupport::TempDir tmp;
    // The relative entry and the repeated /usr/bin check that entries are filtered and
    // deduplicated, not copied as they stand.
    testsupport::ScopedEnv path("PATH", (tmp / "a").string() + ":relative:" + (tmp / "b").string() + ":/usr/bin");
    testsupport::ScopedEnv data("XDG_DATA_HOME", (tmp / "data").string());
    const std::vector<wxString> folders = platform::ProgramSearchFolders();
    // Order: PATH folders as given, then the fixed install folders not already listed, then the
    // user's flatpak exports under XDG_DATA_HOME, then the system's.
    const std::vector<wxString> expected = {W(tmp / "a"), W(tmp / "b"), "/usr/bin", "/usr/local/bin", "/snap/bin",
                                            W(tmp / "data/flatpak/exports/bin"), "/var/lib/flatpak/exports/bin"};
    EXPECT_EQ(folders, expected);  // the relative entry is never searched, /usr/bin only once
}

TEST(Locators, EnvironmentVariableThenPathThenFallThrough) {
    testsupport::TempDir tmp;
    const fs::path first = FakeProgram(tmp / "first/inkscape", "exit 0");
    const fs::path second = FakeProgram(tmp / "second/inkscape", "exit 0");
    FakeProgram(tmp / "plain/inkscape", "exit 0", false);  // not executable: skipped
    fs::create_directories(tmp / "dir/inkscape");            // a folder: skipped
    // The space in the name checks that a path named by the variable is taken whole.
    const fs::path chosen = FakeProgram(tmp / "chosen/my inkscape", "exit 0");
    // The first two folders hold only unusable entries, so the first executable along PATH is the
    // one in first/, ahead of the one in second/.
    testsupport::ScopedEnv path("PATH", (tmp / "plain").string() + ":" + (tmp / "dir").string() + ":" + (tmp / "first").string() +
                               ":" + (tmp / "second").string());
    wxString found;
    {
        // An empty variable counts as not set: the search goes on to PATH.
        testsupport::ScopedEnv variable("INKSCAPE_EXE", "");
        EXPECT_TRUE(FindInkscape(found));
        EXPECT_EQ(found, W(first));  // first PATH folder with an executable wins
    }
    {
        testsupport::ScopedEnv variable("INKSCAPE_EXE", (tmp / "missing").string());
        EXPECT_TRUE(FindInkscape(found));
        EXPECT_EQ(found, W(first));  // a missing file named by the variable is skipped
    }
    {
        testsupport::ScopedEnv variable("INKSCAPE_EXE", chosen.string());
        EXPECT_TRUE(FindInkscape(found));
        EXPECT_EQ(found, W(chosen));  // an existing file named by the variable wins
    }
    // Same for the editors, each with its own variable and names.
    const fs::path designer = FakeProgram(tmp / "second/affinity-designer", "exit 0");
    const fs::path stelvane = FakeProgram(tmp / "first/stelvane", "exit 0");
    {
        testsupport::ScopedEnv variable("AFFINITY_DESIGNER_EXE", (tmp / "missing").string());
        EXPECT_TRUE(FindAffinityDesigner(found));
        EXPECT_EQ(found, W(designer));
    }
    {
        testsupport::ScopedEnv variable("AFFINITY_DESIGNER_EXE", chosen.string());
        EXPECT_TRUE(FindAffinityDesigner(found));
        EXPECT_EQ(found, W(chosen));
    }
    // Found through PATH alone, in first/.
    EXPECT_TRUE(FindStelvane(found));
    EXPECT_EQ(found, W(stelvane));
    {
        // No fake of this name is on PATH: only the variable can find it.
        testsupport::ScopedEnv variable("ADOBE_ILLUSTRATOR_EXE", chosen.string());
        EXPECT_TRUE(FindIllustrator(found));
        EXPECT_EQ(found, W(chosen));
    }
}

TEST(Locators, NothingFoundGivesEmptyPathAndFalse) {
    testsupport::TempDir tmp;
    testsupport::ScopedEnv path("PATH", (tmp / "empty").string());
    // The variable names a file that does not exist, and PATH holds an empty folder, so every
    // place fails.
    testsupport::ScopedEnv variable("ADOBE_ILLUSTRATOR_EXE", (tmp / "missing").string());
    testsupport::ScopedEnv stelvane("STELVANE_EXE", "");
    // The stale value shows that a failed search clears the out argument and does not leave it as
    // it was.
    wxString found = "stale";
    EXPECT_FALSE(FindIllustrator(found));
    EXPECT_TRUE(found.empty());
    found = "stale";
    EXPECT_FALSE(FindStelvane(found));
    EXPECT_TRUE(found.empty());
}

TEST(Locators, FallThroughToTheSystemFolders) {
    // PATH without the programs: the fixed install places still find Debian's Inkscape and FontForge.
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists("/usr/bin/inkscape"), "Inkscape is not installed in /usr/bin");
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::exists("/usr/bin/fontforge"), "FontForge is not installed in /usr/bin");
    testsupport::TempDir tmp;
    // PATH points at an empty folder, so only the fixed system folders can find the programs.
    testsupport::ScopedEnv path("PATH", (tmp / "empty").string());
    testsupport::ScopedEnv variable("INKSCAPE_EXE", "");
    wxString found;
    EXPECT_TRUE(FindInkscape(found));
    EXPECT_EQ(found, "/usr/bin/inkscape");
    EXPECT_EQ(FindFontForge(), "/usr/bin/fontforge");
    // Besides its result, the call is expected to set gFontForgeAvailable, which is checked next.
    EXPECT_TRUE(LocateGenerationPrograms());
    EXPECT_TRUE(gFontForgeAvailable);
}

TEST(Process, ArgumentsArriveWholeInTheWorkingFolderWithoutStandardInput) {
    testsupport::TempDir tmp;
    // The fake writes its working folder, then each argument in brackets on its own line, then
    // tries to read a line from standard input, and exits with 3.
    const fs::path program =
        FakeProgram(tmp / "bin/args", "pwd > args.txt; for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> args.txt; done\n"
                                      "read answer && echo \"$answer\" >> args.txt; exit 3");
    fs::create_directories(tmp / "work dir");
    // A space, quotes, a command substitution, a semicolon and a non-ASCII letter: each has to
    // arrive as one unchanged argument, which holds only if no shell reparses the list.
    const platform::ProcessResult result = platform::RunProcess(
        {W(program), "a b", "\"quoted\"", "$(touch pwned)", "; rm -rf x", wxString::FromUTF8("ü")}, W(tmp / "work dir"));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_FALSE(result.Succeeded());
    // Nothing follows the last argument: the read found no input, so no answer line was added.
    EXPECT_EQ(Slurp(tmp / "work dir/args.txt"),
              (tmp / "work dir").string() + "\n[a b]\n[\"quoted\"]\n[$(touch pwned)]\n[; rm -rf x]\n[ü]\n");
    // The command substitution was never run, so the file it names does not exist.
    EXPECT_FALSE(fs::exists(tmp / "work dir/pwned"));

    // A program that cannot be started reports started as false, with no exit status to rely on.
    const platform::ProcessResult missing = platform::RunProcess({W(tmp / "bin/none")});
    EXPECT_FALSE(missing.started);
    // The third argument asks for the output to be captured; an empty working folder is passed.
    const platform::ProcessResult output = platform::RunProcess({"/bin/echo", "hello"}, wxString(), true);
    EXPECT_TRUE(output.Succeeded());
    EXPECT_EQ(output.output, "hello\n");
}

TEST(Process, ItsProcessorTimeIsReadWhileItRunsAndKeptOnceItEnded) {
    testsupport::TempDir tmp;
    // A name with parentheses and spaces, as /proc shows it before the times.
    const fs::path program = FakeProgram(tmp / "bin/a) 1 2 (b", "while [ ! -e stop ]; do :; done");
    // Before any process has run, the reading is 0.
    platform::ProcessTime time;
    EXPECT_EQ(time.Seconds(), 0.0);
    platform::ProcessResult result;
    // RunProcess returns only when the program ends, so it runs on its own thread while this
    // thread reads the time passed as the last argument.
    std::thread waiter([&] { result = platform::RunProcess({W(program)}, W(tmp.path()), false, nullptr, &time); });
    // It works until told to stop: its time grows meanwhile.
    const auto start = std::chrono::steady_clock::now();
    double seen = 0;
    // The shell loop keeps one processor busy; the loop polls every 20 ms until 0.3 s of processor
    // time show, or 60 s of wall time pass.
    while ((seen = time.Seconds()) < 0.3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A single-threaded loop cannot use more processor time than the wall time that went by.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The program runs in tmp, so its relative test for stop sees this file and the loop ends.
    std::ofstream(tmp / "stop") << "";
    waiter.join();
    EXPECT_TRUE(result.Succeeded());
    EXPECT_GE(seen, 0.3);
    EXPECT_LE(seen, wall + 0.1);  // one process, one processor at most
    const double last = time.Seconds();
    EXPECT_GE(last, seen);
    // After the stop, only a few more moments of work can be added.
    EXPECT_LT(last, seen + 5.0);
    EXPECT_EQ(time.Seconds(), last) << "the reading of an ended program stays";
}

TEST(Launcher, OpensTheFileWholeWithoutWaiting) {
    testsupport::TempDir tmp;
    // The editor notes the file it was given only once the test lets it go on (or after 10 s): a
    // launcher that waited for the editor would return only after the note was there.
    const fs::path editor = FakeProgram(tmp / "editor",
                                        "dir=$(dirname \"$0\"); i=0\n"
                                        "while [ ! -e \"$dir/go\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done\n"
                                        "printf '%s' \"$1\" > \"$dir/opened.tmp\" && mv \"$dir/opened.tmp\" \"$dir/opened.txt\"");
    // A space and quotes in the name check that the path reaches the editor as one argument.
    const std::string file = (tmp / "my icons/star \"1\".svg").string();
    EXPECT_TRUE(LaunchExternalEditor(W(editor), wxString::FromUTF8(file)));
    // The editor waits for go before it writes, so the note is still missing here only if the
    // launcher returned without waiting. Writing to .tmp and then renaming means opened.txt never
    // appears half written.
    EXPECT_FALSE(fs::exists(tmp / "opened.txt"));  // did not wait
    ASSERT_TRUE(testsupport::WriteFile(tmp / "go", ""));
    // Polls for up to 10 s (200 x 50 ms), the same span the editor waits at most.
    for (int i = 0; i < 200 && !fs::exists(tmp / "opened.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Slurp(tmp / "opened.txt"), file);
    // An editor that does not exist gives false.
    EXPECT_FALSE(LaunchExternalEditor(W(tmp / "no-editor"), "x.svg"));
}

TEST(InkscapeCommand, FormFollowsTheReportedVersion) {
    testsupport::TempDir tmp;
    struct Case {
        const char* output;
        bool detected;
        InkscapeCommandForm form;
    } cases[] = {
        {"Inkscape 1.2.2 (b0a8486541, 2022-12-01)", true, InkscapeCommandForm::Modern},
        {"Inkscape 0.92.4 (5da689c313, 2019-01-14)", true, InkscapeCommandForm::Legacy},
        {"Inkscape 2.0", true, InkscapeCommandForm::Modern},
        {"something else", false, InkscapeCommandForm::Modern},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each fake prints its line whatever arguments it gets, standing for the version output.
        const fs::path program = FakeProgram(tmp / ("ink" + std::to_string(n++)), std::string("echo '") + c.output + "'");
        // The form is checked only for detected cases; an undetected one may leave it as it was.
        InkscapeCommandForm form = InkscapeCommandForm::Modern;
        EXPECT_EQ(DetectInkscapeCommandForm(W(program), form), c.detected) << c.output;
        if (c.detected) {
            EXPECT_EQ(form, c.form) << c.output;
        }
    }
    InkscapeCommandForm form;
    EXPECT_FALSE(DetectInkscapeCommandForm(W(tmp / "missing"), form));

    using V = std::vector<wxString>;
    // Modern form: the input comes first, and the output is one argument joined to
    // --export-filename=, space and all.
    EXPECT_EQ(InkscapeExportArguments(VectorExportKind::Eps, InkscapeCommandForm::Modern, "/x/ink", "/o/a b.svg",
                                      "/o/a b.eps"),
              (V{"/x/ink", "/o/a b.svg", "--export-type=eps", "--export-area-page", "--export-filename=/o/a b.eps"}));
    // Legacy form: the input follows -f, and the output is a separate argument after --export-ps.
    EXPECT_EQ(InkscapeExportArguments(VectorExportKind::Ps, InkscapeCommandForm::Legacy, "/x/ink", "/o/a.svg", "/o/a.ps"),
              (V{"/x/ink", "-f", "/o/a.svg", "--export-area-page", "--export-ps", "/o/a.ps"}));
}
