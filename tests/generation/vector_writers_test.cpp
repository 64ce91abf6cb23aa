// SVG and XAML writers: names, size folders, resource dictionaries (always closed, escaped keys),
// with stand-in compositions so that only the writers are under test.
#include "GenerationFixtures.h"

#include "generation/OutputFiles.h"
#include "generation/VectorWriters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

wxString FakeSvg(const wxString& icon, const wxString&, const IconCompositionSettings&, bool) {
    if (!wxFileExists(icon)) return wxString();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
}
// Same rule as FakeSvg: an existing icon file yields a Viewbox around an empty Canvas with only
// the presentation namespace. The dictionary test counts "<Viewbox x:Key", so the writer must add
// each entry's key itself.
wxString FakeCanvas(const wxString& icon, const wxString&, const IconCompositionSettings&, bool) {
    if (!wxFileExists(icon)) return wxString();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Viewbox "
           "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\" Stretch=\"Uniform\">\n  "
           "<Canvas/>\n</Viewbox>\n";
}
// Same rule again. The DrawingImage carries its own x namespace and the key "icon". The dictionary
// test requires that no x:Key="icon" and exactly one xmlns:x remain, so the writer must drop these
// when it adds the fragment to a dictionary.
wxString FakeDrawing(const wxString& icon, const wxString&, const IconCompositionSettings&, bool) {
    if (!wxFileExists(icon)) return wxString();
    // Declares its namespaces, as a file of its own must.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DrawingImage "
           "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\" "
           "xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\" x:Key=\"icon\">\n  "
           "<DrawingGroup/>\n</DrawingImage>\n";
}

// Counts occurrences of what in text. The search restarts one character after each hit, so
// overlapping matches are counted as well.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class VectorWriters : public ::testing::Test {
protected:
    // Each test starts from default options and the three fixed composers. The previous table is
    // kept in saved so that TearDown can put it back, even after a test that replaces
    // gVectorComposers again.
    void SetUp() override {
        ResetOptions();
        saved = gVectorComposers;
        gVectorComposers = VectorComposers{&FakeSvg, &FakeCanvas, &FakeDrawing};
    }
    // Resets the options and restores the saved composer table, so later tests see the table they
    // had before.
    void TearDown() override {
        ResetOptions();
        gVectorComposers = saved;
    }
    // Runs the standard format steps into out. The flag passed on is true only when
    // CountFormatSteps finds more than one step. The fixture's report member is filled, so tests
    // can read its failures and filesWritten afterwards.
    GenerationOutcome Run(GenerationItemList& list, const fs::path& out, TestObserver& observer) {
        const FormatStepSet steps = MakeStandardFormatSteps();
        return RunFormatSteps(list, wxString::FromUTF8(out.string()), observer, CountFormatSteps(steps) > 1, steps,
                              &report);
    }
    // A file passes when xmllint --noout exits with status 0. When
    // testsupport::UseProgram("xmllint") is false, every file passes.
    bool XmlOk(const fs::path& file) {
        return !testsupport::UseProgram("xmllint") || testsupport::Run({"xmllint", "--noout", file.string()}).status == 0;
    }
    VectorComposers saved;
    GenerationReport report;
};

}  // namespace

TEST_F(VectorWriters, SvgFilesInSizeFoldersWithSafeNames) {
    testsupport::TempDir dir;
    gVectorSvgIcons = true;
    // Both sample items have small versions, so each is written twice, under large/ and small/;
    // list[1] is named arrow-left-check.
    GenerationItemList list = SampleItems(2);
    list[0]->name = "../a/b";
    const wxString family = SampleFamily();
    IconCompositionSettings corner;
    corner.overlayPosition = 2;
    // Unnamed: the icon's name without its overlay-variant marker, and the overlay when it exists.
    list.push_back(std::make_unique<GenerationItem>("", family + "/Line/large/home.o.vmvi",
                                                    family + "/Overlays/large/plus.vmvi", "", "", corner));
    // The named overlay file does not exist, so this item's expected name is plain "home" with no
    // overlay part.
    list.push_back(std::make_unique<GenerationItem>("", family + "/Line/large/home.vmvi",
                                                    family + "/Overlays/large/nothing.vmvi", "", "", corner));
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::Completed);
    // Worked example: the name "../a/b" becomes "_._a_b", so no path part leaves the output
    // folder. The two added items have no small version, so they are written at the root with no
    // size folder; the one with an overlay keeps its corner in "home-plus.2".
    const std::set<std::string> expected = {"large/_._a_b.svg", "small/_._a_b.svg", "large/arrow-left-check.svg",
                                            "small/arrow-left-check.svg", "home-plus.2.svg", "home.svg"};
    EXPECT_EQ(FileTree(dir.path()), expected);
    EXPECT_EQ(list[1]->largeOutputPath, wxString::FromUTF8((dir.path() / "large/arrow-left-check.svg").string()));
    EXPECT_EQ(list[1]->smallOutputPath, wxString::FromUTF8((dir.path() / "small/arrow-left-check.svg").string()));
    // list[2] has no small version, so its small output path stays empty.
    EXPECT_TRUE(list[2]->smallOutputPath.empty());
}

TEST_F(VectorWriters, DictionariesAreWholeAndClosedWhateverHappensToTheLastItem) {
    struct Case {
        bool small;
        bool geometry;
        size_t failing;  // items failing from the end of the list
        int cancelAt;    // update at which Cancel is confirmed, -1 none
        int entries;
    };
    // Worked cases. Failing 1 breaks only the last of three items, leaving 2 entries. Cancelling
    // at update 2 also leaves 2 entries. Failing 3 leaves 0 entries. In every case the dictionary
    // must still open and close exactly once.
    const Case cases[] = {{false, false, 0, -1, 3}, {true, true, 0, -1, 3}, {false, false, 1, -1, 2},
                          {true, false, 0, 2, 2}, {false, true, 3, -1, 0}};
    for (const Case& c : cases) {
        ResetOptions();
        gVectorXamlIcons = gVectorXamlDictionary = true;
        gVectorXamlGeometry = c.geometry;
        testsupport::TempDir dir;
        GenerationItemList list = SampleItems(3, c.small);
        list[0]->name = "a<b&\"c";
        // Failing items are counted from the end. Failing 3 therefore breaks every item, including
        // the one with the escaped name.
        for (size_t i = 3 - c.failing; i < 3; ++i) list[i]->largeIconPath = "/nonexistent/x.vmvi";
        TestObserver observer;
        observer.cancelAtUpdate = c.cancelAt;
        const GenerationOutcome outcome = Run(list, dir.path(), observer);
        EXPECT_EQ(outcome, c.cancelAt >= 0 ? GenerationOutcome::Cancelled : GenerationOutcome::Completed);
        for (const char* size : {"large", "small"}) {
            // Without small versions there is one dictionary at the output root; with them there
            // is one in each size folder.
            if (!c.small && std::string(size) == "small") continue;
            const fs::path file = dir.path() / (c.small ? std::string(size) : "") /
                                  ("icons." + std::string(size) + ".resource.dictionary.xaml");
            const std::string text = testsupport::ReadFile(file);
            SCOPED_TRACE(file.string() + "\n" + text);
            // Exactly one opening tag, with xmlns:x aligned under xmlns by 20 spaces.
            EXPECT_EQ(Count(text, "<ResourceDictionary xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\"\n" +
                                      std::string(20, ' ') + "xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\">\n"),
                      1);
            EXPECT_EQ(Count(text, "\n</ResourceDictionary>\n"), 1);
            // The fragments' own XML declarations, their extra namespaces and the "icon" key must
            // all be gone; each entry carries the item's key instead.
            EXPECT_EQ(Count(text, "<?xml"), 0);
            EXPECT_EQ(Count(text, "x:Key="), c.entries);
            EXPECT_EQ(Count(text, "x:Key=\"icon\""), 0);
            EXPECT_EQ(Count(text, "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\""), 1);
            EXPECT_EQ(Count(text, "xmlns:x="), 1);
            const std::string suffix = c.small ? "-" + std::string(size) : "";
            if (c.entries > 0) {
                // The name a<b&"c must appear escaped as an attribute value. With small versions,
                // the size is appended to the key, e.g. "a&lt;b&amp;&quot;c-small".
                EXPECT_EQ(Count(text, "x:Key=\"a&lt;b&amp;&quot;c" + suffix + "\""), 1);
            }
            if (c.entries > 1) {
                EXPECT_EQ(Count(text, "x:Key=\"arrow-left-check" + suffix + "\""), 1);
            }
            // geometry selects DrawingImage entries; otherwise each entry is a Viewbox.
            EXPECT_EQ(Count(text, c.geometry ? "<DrawingImage x:Key" : "<Viewbox x:Key"), c.entries);
            EXPECT_TRUE(XmlOk(file));
        }
        // No ".part" file may remain anywhere in the output, even after a cancelled run or failed
        // items.
        for (const std::string& f : FileTree(dir.path())) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
    }
}

TEST_F(VectorWriters, XamlFilesUseTheCanvasFormAndKeepTheirDeclaration) {
    testsupport::TempDir dir;
    gVectorXamlIcons = true;
    gVectorXamlGeometry = true;  // ignored without dictionaries
    GenerationItemList list = SampleItems(1, false);
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::Completed);
    const std::string text = testsupport::ReadFile(dir.path() / "arrow-down.xaml");
    // rfind at position 0 checks that the text starts with the declaration followed directly by
    // the Viewbox. So a standalone file keeps its declaration and the canvas form.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Viewbox", 0), 0u) << text;
}

TEST_F(VectorWriters, MissingCompositionIsReportedNotWritten) {
    testsupport::TempDir dir;
    // With an empty composer table, nothing can be composed. The run must end as NothingWritten
    // and name the missing composition in its first failure.
    gVectorComposers = VectorComposers{};
    gVectorSvgIcons = true;
    GenerationItemList list = SampleItems(1);
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::NothingWritten);
    ASSERT_FALSE(observer.finished.failures.empty());
    EXPECT_NE(observer.finished.failures[0].Find("composition is not available"), wxNOT_FOUND);
}

TEST(WholeFiles, PlantedLinksAtTemporaryNamesAndTargetsAreNeverWrittenThrough) {
    testsupport::TempDir dir;
    // Every planted link points to this file, and its content must still be "precious" at the end.
    const fs::path outside = dir / "outside.txt";
    ASSERT_TRUE(testsupport::WriteFile(outside, "precious"));
    const fs::path out = dir / "out";
    fs::create_directories(out);
    // Links at every name a predictable scheme would use (process id and counter, or ".part"),
    // and at one of the targets itself.
    for (const char* name : {"a.svg", "b.xaml"}) {
        // Each link name ends in ".part". The loop below also covers 200 counter values with this
        // process's id.
        fs::create_symlink(outside, out / (std::string(name) + ".part"));
        for (int n = 0; n < 200; ++n)
            fs::create_symlink(outside, out / ("." + std::string(name) + "." + std::to_string(getpid()) + "-" +
                                               std::to_string(n) + ".part"));
    }
    // And at names of the present form guessed ahead (the letters are drawn anew for each file).
    for (const char* guess : {".a.svg.AAAAAAAAAAAA.part", ".a.svg.aaaaaaaaaaaa.part", ".b.xaml.000000000000.part"})
        fs::create_symlink(outside, out / guess);
    // The target b.xaml itself is a link. Writing must replace the link with a regular file, not
    // write through it.
    fs::create_symlink(outside, out / "b.xaml");
    // Three rounds cover writing again over files already in place.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(WriteTextFileWhole(wxString::FromUTF8((out / "a.svg").string()), "<svg/>"));
        EXPECT_TRUE(WriteTextFileWhole(wxString::FromUTF8((out / "b.xaml").string()), "<Canvas/>"));
        // A WholeFile that is built and destroyed with nothing written must leave neither c.svg
        // nor any temporary file.
        WholeFile unused(wxString::FromUTF8((out / "c.svg").string()));
    }
    EXPECT_EQ(testsupport::ReadFile(outside), "precious");
    EXPECT_EQ(testsupport::ReadFile(out / "a.svg"), "<svg/>");
    EXPECT_FALSE(fs::is_symlink(out / "b.xaml")) << "the link is replaced, not written through";
    EXPECT_EQ(testsupport::ReadFile(out / "b.xaml"), "<Canvas/>");
    EXPECT_FALSE(fs::exists(out / "c.svg"));
    size_t regular = 0;
    // Planted links are skipped here, so only a.svg and b.xaml may count.
    for (const auto& entry : fs::directory_iterator(out)) regular += entry.is_regular_file() && !entry.is_symlink();
    EXPECT_EQ(regular, 2u) << "no temporary file is left";
}

TEST_F(VectorWriters, FullDiskNamesEveryFileNotWrittenAndLeavesNothingPartial) {
    // Every write beyond the limit fails as on a full disk (without the limit reaching the test's
    // own files: they are read after it is lifted). Each form: files of their own and dictionaries.
    struct Case {
        bool dictionary;
        bool svg;
        size_t limit;
    } cases[] = {{false, true, 0}, {false, true, 60}, {true, false, 0}, {true, false, 300}, {false, false, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dictionary " << c.dictionary << " svg " << c.svg << " limit " << c.limit);
        ResetOptions();
        gVectorSvgIcons = c.svg;
        gVectorXamlIcons = true;
        gVectorXamlDictionary = c.dictionary;
        testsupport::TempDir dir;
        // Three items, each with a small version, so every output is expected under both large/
        // and small/.
        GenerationItemList list = SampleItems(3, true);
        std::vector<std::string> names;
        for (const auto& item : list) names.push_back(item->name.utf8_string());
        TestObserver observer;
        GenerationOutcome outcome;
        {
            // The limit lasts only for this scope, so the checks below can read the files again.
            testsupport::FileSizeLimit full(c.limit);
            outcome = Run(list, dir.path(), observer);
        }
        // A file at its final name is whole; every other file the run had to write is named.
        std::set<std::string> named;
        for (const wxString& failure : report.failures) named.insert(failure.utf8_string());
        size_t expected = 0;
        // check counts each file the run had to write. The file must either exist and pass XmlOk,
        // or appear exactly once as "File not written: " followed by its path.
        const auto check = [&](const fs::path& file) {
            ++expected;
            if (fs::exists(file)) {
                EXPECT_TRUE(XmlOk(file)) << file;
            } else {
                EXPECT_EQ(named.count("File not written: " + file.string()), 1u) << file;
            }
        };
        for (const char* size : {"large", "small"}) {
            // With SVG output also on, the XAML size folders move into an xaml/ folder beside
            // svg/. Otherwise they sit at the root.
            const fs::path xaml = c.svg ? dir.path() / "xaml" / size : dir.path() / size;
            if (c.dictionary) {
                check(xaml / ("icons." + std::string(size) + ".resource.dictionary.xaml"));
                continue;
            }
            for (const std::string& name : names) {
                check(xaml / (name + ".xaml"));
                if (c.svg) check(dir.path() / "svg" / size / (name + ".svg"));
            }
        }
        // Every expected file that was not written needs at least one failure. Worked example with
        // XAML and SVG: 3 names × 2 sizes × 2 formats = 12 expected; with 5 written, at least 7
        // failures are required.
        EXPECT_GE(report.failures.size(), expected - report.filesWritten);
        // One written file is enough for Completed; none gives NothingWritten.
        EXPECT_EQ(outcome, report.filesWritten == 0 ? GenerationOutcome::NothingWritten : GenerationOutcome::Completed);
        for (const std::string& f : FileTree(dir.path())) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
    }
}

TEST(WholeFiles, MovesAcrossFileSystemsOnAFullDiskLeaveTheTargetAsItWas) {
    // Work files of outside programs (fonts) are made on another file system than the output:
    // the move is then a copy, which on a full disk must not leave a part under the final name.
    testsupport::TempDir dir;
    // /dev/shm is used as a second file system when its device differs from the temporary
    // directory's.
    const fs::path shm = "/dev/shm";
    struct stat a, b;
    // Equal st_dev values mean a single file system, where the move would not need a copy, so the
    // test skips.
    if (::stat(shm.c_str(), &a) != 0 || ::stat(dir.path().c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    // The source lies outside the temporary directory, so it is removed explicitly at the end.
    const fs::path source = shm / ("quillora-move-" + std::to_string(getpid()) + ".svg");
    // 200000 bytes, far above the 1000 limit, so the copy fails partway.
    const std::string font(200000, 'g');
    ASSERT_TRUE(testsupport::WriteFile(source, font));
    struct Case {
        const char* before;  // the target's content before the move; null: no target
        unsigned long long limit;
        bool moved;
    } cases[] = {{nullptr, 1000, false}, {"old font", 1000, false}, {nullptr, 0, false}, {"old font", 1ull << 30, true}};
    for (const Case& c : cases) {
        const fs::path target = dir / "Icons.svg";
        fs::remove(target);
        if (c.before) { ASSERT_TRUE(testsupport::WriteFile(target, c.before)); }
        // A successful move consumes the source, so the source is written again before any case
        // that needs it.
        if (!fs::exists(source)) { ASSERT_TRUE(testsupport::WriteFile(source, font)); }
        bool moved;
        {
            testsupport::FileSizeLimit full(c.limit);
            moved = MoveFileWhole(wxString::FromUTF8(source.string()), wxString::FromUTF8(target.string()));
        }
        EXPECT_EQ(moved, c.moved) << c.limit;
        if (c.moved) {
            EXPECT_EQ(testsupport::ReadFile(target), font);
            EXPECT_FALSE(fs::exists(source));
        } else {
            EXPECT_EQ(fs::exists(target), c.before != nullptr);
            if (c.before) { EXPECT_EQ(testsupport::ReadFile(target), c.before); }
            EXPECT_EQ(testsupport::ReadFile(source), font) << "the source stays for another try";
        }
        // The target's folder must hold no ".part" file after any case.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    }
    fs::remove(source);
}
