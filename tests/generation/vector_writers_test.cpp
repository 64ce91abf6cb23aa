// SVG and XAML writers: names, size folders, resource dictionaries (always closed, escaped keys),
// with stand-in compositions so that only the writers are under test.
#include "GenerationFixtures.h"

#include "generation/OutputFiles.h"
#include "generation/VectorWriters.h"

#include <gtest/gtest.h>

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

wxString FakeSvg(const wxString& icon, const wxString&, const IconCompositionSettings&, bool) {
    if (!wxFileExists(icon)) return wxString();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
}
wxString FakeCanvas(const wxString& icon, const wxString&, const IconCompositionSettings&, bool) {
    if (!wxFileExists(icon)) return wxString();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Viewbox "
           "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\" Stretch=\"Uniform\">\n  "
           "<Canvas/>\n</Viewbox>\n";
}
wxString FakeDrawing(const wxString& icon, const wxString&, const IconCompositionSettings&, bool) {
    if (!wxFileExists(icon)) return wxString();
    // Declares its namespaces, as a file of its own must.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DrawingImage "
           "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\" "
           "xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\" x:Key=\"icon\">\n  "
           "<DrawingGroup/>\n</DrawingImage>\n";
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class VectorWriters : public ::testing::Test {
protected:
    void SetUp() override {
        ResetOptions();
        saved = gVectorComposers;
        gVectorComposers = VectorComposers{&FakeSvg, &FakeCanvas, &FakeDrawing};
    }
    void TearDown() override {
        ResetOptions();
        gVectorComposers = saved;
    }
    GenerationOutcome Run(GenerationItemList& list, const fs::path& out, TestObserver& observer) {
        const FormatStepSet steps = MakeStandardFormatSteps();
        return RunFormatSteps(list, wxString::FromUTF8(out.string()), observer, CountFormatSteps(steps) > 1, steps,
                              &report);
    }
    bool XmlOk(const fs::path& file) {
        return !testsupport::HaveProgram("xmllint") || testsupport::Run({"xmllint", "--noout", file.string()}).status == 0;
    }
    VectorComposers saved;
    GenerationReport report;
};

}  // namespace

TEST_F(VectorWriters, SvgFilesInSizeFoldersWithSafeNames) {
    testsupport::TempDir dir;
    gVectorSvgIcons = true;
    GenerationItemList list = SampleItems(2);
    list[0]->name = "../a/b";
    const wxString family = SampleFamily();
    IconCompositionSettings corner;
    corner.overlayPosition = 2;
    // Unnamed: the icon's name without its overlay-variant marker, and the overlay when it exists.
    list.push_back(std::make_unique<GenerationItem>("", family + "/Line/large/home.o.vmvi",
                                                    family + "/Overlays/large/plus.vmvi", "", "", corner));
    list.push_back(std::make_unique<GenerationItem>("", family + "/Line/large/home.vmvi",
                                                    family + "/Overlays/large/nothing.vmvi", "", "", corner));
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::Completed);
    const std::set<std::string> expected = {"large/_._a_b.svg", "small/_._a_b.svg", "large/arrow-left-check.svg",
                                            "small/arrow-left-check.svg", "home-plus.2.svg", "home.svg"};
    EXPECT_EQ(FileTree(dir.path()), expected);
    EXPECT_EQ(list[1]->largeOutputPath, wxString::FromUTF8((dir.path() / "large/arrow-left-check.svg").string()));
    EXPECT_EQ(list[1]->smallOutputPath, wxString::FromUTF8((dir.path() / "small/arrow-left-check.svg").string()));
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
    const Case cases[] = {{false, false, 0, -1, 3}, {true, true, 0, -1, 3}, {false, false, 1, -1, 2},
                          {true, false, 0, 2, 2}, {false, true, 3, -1, 0}};
    for (const Case& c : cases) {
        ResetOptions();
        gVectorXamlIcons = gVectorXamlDictionary = true;
        gVectorXamlGeometry = c.geometry;
        testsupport::TempDir dir;
        GenerationItemList list = SampleItems(3, c.small);
        list[0]->name = "a<b&\"c";
        for (size_t i = 3 - c.failing; i < 3; ++i) list[i]->largeIconPath = "/nonexistent/x.vmvi";
        TestObserver observer;
        observer.cancelAtUpdate = c.cancelAt;
        const GenerationOutcome outcome = Run(list, dir.path(), observer);
        EXPECT_EQ(outcome, c.cancelAt >= 0 ? GenerationOutcome::Cancelled : GenerationOutcome::Completed);
        for (const char* size : {"large", "small"}) {
            if (!c.small && std::string(size) == "small") continue;
            const fs::path file = dir.path() / (c.small ? std::string(size) : "") /
                                  ("icons." + std::string(size) + ".resource.dictionary.xaml");
            const std::string text = testsupport::ReadFile(file);
            SCOPED_TRACE(file.string() + "\n" + text);
            EXPECT_EQ(Count(text, "<ResourceDictionary xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\"\n" +
                                      std::string(20, ' ') + "xmlns:x=\"http://schemas.microsoft.com/winfx/2006/xaml\">\n"),
                      1);
            EXPECT_EQ(Count(text, "\n</ResourceDictionary>\n"), 1);
            EXPECT_EQ(Count(text, "<?xml"), 0);
            EXPECT_EQ(Count(text, "x:Key="), c.entries);
            EXPECT_EQ(Count(text, "x:Key=\"icon\""), 0);
            EXPECT_EQ(Count(text, "xmlns=\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\""), 1);
            EXPECT_EQ(Count(text, "xmlns:x="), 1);
            const std::string suffix = c.small ? "-" + std::string(size) : "";
            if (c.entries > 0) {
                EXPECT_EQ(Count(text, "x:Key=\"a&lt;b&amp;&quot;c" + suffix + "\""), 1);
            }
            if (c.entries > 1) {
                EXPECT_EQ(Count(text, "x:Key=\"arrow-left-check" + suffix + "\""), 1);
            }
            EXPECT_EQ(Count(text, c.geometry ? "<DrawingImage x:Key" : "<Viewbox x:Key"), c.entries);
            EXPECT_TRUE(XmlOk(file));
        }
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
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Viewbox", 0), 0u) << text;
}

TEST_F(VectorWriters, MissingCompositionIsReportedNotWritten) {
    testsupport::TempDir dir;
    gVectorComposers = VectorComposers{};
    gVectorSvgIcons = true;
    GenerationItemList list = SampleItems(1);
    TestObserver observer;
    EXPECT_EQ(Run(list, dir.path(), observer), GenerationOutcome::NothingWritten);
    ASSERT_FALSE(observer.finished.failures.empty());
    EXPECT_NE(observer.finished.failures[0].Find("composition is not available"), wxNOT_FOUND);
}
