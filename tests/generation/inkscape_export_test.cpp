// PS, EPS and PDF icons of the sample family through the real Inkscape, checked with
// Ghostscript and pdfinfo.

#include "ExternalFixtures.h"
#include "GenerationFixtures.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/InkscapeExport.h"
#include "svg/IconRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

/// The four numbers after the key ("%%BoundingBox:" or "Page size:"), or empty.
std::vector<double> NumbersAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return {};
    std::istringstream line(text.substr(at + key.size(), text.find('\n', at) - at - key.size()));
    std::vector<double> numbers;
    std::string word;
    while (line >> word)
        try {
            numbers.push_back(std::stod(word));
        } catch (...) {
        }
    return numbers;
}

class InkscapeSteps : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLORA_REQUIRE_PROGRAM("gs");
        QUILLORA_REQUIRE_PROGRAM("pdfinfo");
        QUILLORA_SKIP_OR_FAIL_UNLESS(FindInkscape(gInkscapeExePathname), "Inkscape is not installed");
        external::UseTestComposer();
        fixtures::ResetOptions();
    }
};

}  // namespace

TEST_F(InkscapeSteps, SampleFamilyGivesPsEpsAndPdfWithTheIconsBox) {
    GenerationItemList list = fixtures::SampleItems(2, true);
    testsupport::TempDir out;
    // A file of the user's named like an intermediate SVG stays untouched.
    const std::string name = list[0]->name.utf8_string();
    fs::create_directories(out / "pdf/large");
    std::ofstream(out / ("pdf/large/" + name + ".svg")) << "user's own file";

    gVectorPsIcons = gVectorEpsIcons = gVectorPdfIcons = true;
    FormatStepSet steps;
    AddInkscapeSteps(steps);
    HeadlessGenerationObserver observer;
    GenerationReport report;
    EXPECT_EQ(RunFormatSteps(list, wxString::FromUTF8(out.path().string()), observer, true, steps, &report),
              GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();
    EXPECT_EQ(report.filesWritten, 3u * 2u * list.size());
    EXPECT_TRUE(gInkscapeNewCommandLine);  // Inkscape 1.2 reports version 1
    EXPECT_EQ(external::Slurp(out / ("pdf/large/" + name + ".svg")), "user's own file");

    const std::set<std::string> files = fixtures::FileTree(out.path());
    for (const auto& item : list)
        for (const char* size : {"large", "small"}) {
            const std::string base = item->name.utf8_string();
            const wxString icon = std::string(size) == "large" ? item->largeIconPath : item->smallIconPath;
            const double side = GetSvgIconWidth(icon) / 10.0 * 0.75;  // nominal pixels in points
            SCOPED_TRACE(base + " " + size);
            for (const char* kind : {"ps", "eps", "pdf"})
                EXPECT_TRUE(files.count(std::string(kind) + "/" + size + "/" + base + "." + kind));

            const fs::path pdf = out / "pdf" / size / (base + ".pdf");
            const testsupport::RunResult info = testsupport::Run({"pdfinfo", pdf.string()});
            ASSERT_EQ(info.status, 0) << info.output;
            const std::vector<double> page = NumbersAfter(info.output, "Page size:");
            ASSERT_GE(page.size(), 2u) << info.output;
            EXPECT_NEAR(page[0], side, 1.0);
            EXPECT_NEAR(page[1], side, 1.0);

            for (const char* kind : {"ps", "eps", "pdf"}) {
                const fs::path file = out / kind / size / (base + "." + kind);
                const testsupport::RunResult gs = testsupport::Run(
                    {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", file.string()});
                ASSERT_EQ(gs.status, 0) << kind << gs.output;
                const std::vector<double> drawn = NumbersAfter(gs.output, "%%HiResBoundingBox:");
                ASSERT_EQ(drawn.size(), 4u) << gs.output;
                EXPECT_LT(drawn[0], drawn[2]);  // something is drawn
                EXPECT_LT(drawn[1], drawn[3]);
                if (std::string(kind) == "ps") {  // the page is the icon's
                    const std::string text = external::Slurp(file);
                    const size_t at = text.find("%%DocumentMedia:");
                    ASSERT_NE(at, std::string::npos);
                    double width = 0, height = 0;
                    ASSERT_EQ(std::sscanf(text.c_str() + at, "%%%%DocumentMedia: %*s %lf %lf", &width, &height), 2);
                    EXPECT_NEAR(width, side, 1.0);
                    EXPECT_NEAR(height, side, 1.0);
                }
                if (std::string(kind) == "eps") {  // the declared box is the icon's page, holding the drawing
                    const std::vector<double> box = NumbersAfter(external::Slurp(file), "%%BoundingBox:");
                    ASSERT_EQ(box.size(), 4u);
                    EXPECT_LE(box[0], drawn[0] + 1);
                    EXPECT_LE(box[1], drawn[1] + 1);
                    EXPECT_GE(box[2], drawn[2] - 1);
                    EXPECT_GE(box[3], drawn[3] - 1);
                    EXPECT_NEAR(box[0], 0, 0.01) << kind;
                    EXPECT_NEAR(box[1], 0, 0.01) << kind;
                    EXPECT_NEAR(box[2], side, 1.0) << kind;
                    EXPECT_NEAR(box[3], side, 1.0) << kind;
                } else {
                    EXPECT_GE(drawn[0], -1);
                    EXPECT_LE(drawn[2], side + 1);
                    EXPECT_LE(drawn[3], side + 1);
                }
            }
        }
    // No work folder is left behind.
    for (const auto& file : files) EXPECT_EQ(file.find(".quillora-"), std::string::npos) << file;
}

// Every canvas from 8 to 64 units, whole points or not (a 14-unit canvas is a page of 10.5
// points): PostScript and EPS, drawn by Ghostscript at offset 0, put the icon where pdftoppm draws
// the PDF, nothing cut, on a page the canvas's size; the EPS declares that page in whole points
// (%%BoundingBox, enclosing the drawing) and exactly (%%HiResBoundingBox). The icon's bands touch
// the canvas's top and bottom, its disk lies in the middle; all black, so that both readers draw
// them alike.
TEST_F(InkscapeSteps, EveryCanvasSitsOnItsPageAsInThePdf) {
    testsupport::TempDir dir;
    GenerationItemList list;
    for (int units = 8; units <= 64; ++units) {
        const std::string u = std::to_string(units), band = std::to_string(units / 5.0);
        const fs::path icon = dir / "own" / ("canvas-" + u + ".svg");
        fs::create_directories(icon.parent_path());
        ASSERT_TRUE(testsupport::WriteFile(
            icon, "<svg xmlns='http://www.w3.org/2000/svg' width='" + u + "' height='" + u + "' viewBox='0 0 " + u +
                      " " + u + "'><rect width='" + u + "' height='" + band + "' fill='#000'/><rect y='" +
                      std::to_string(units - units / 5.0) + "' width='" + std::to_string(units / 2.0) +
                      "' height='" + band + "' fill='#000'/><circle cx='" + std::to_string(units / 2.0) +
                      "' cy='" + std::to_string(units / 2.0) + "' r='" + std::to_string(units / 5.0) +
                      "' fill='#000'/></svg>"));
        list.push_back(std::make_unique<GenerationItem>("canvas-" + u, wxString::FromUTF8(icon.string()), "", "", "",
                                                        IconCompositionSettings()));
    }
    gVectorPsIcons = gVectorEpsIcons = gVectorPdfIcons = true;
    FormatStepSet steps;
    AddInkscapeSteps(steps);
    HeadlessGenerationObserver observer;
    GenerationReport report;
    const fs::path out = dir / "out";
    ASSERT_EQ(RunFormatSteps(list, wxString::FromUTF8(out.string()), observer, true, steps, &report),
              GenerationOutcome::Completed);
    EXPECT_TRUE(report.failures.empty()) << report.failures.front();

    std::vector<std::string> rows;
    for (int units = 8; units <= 64; ++units) {
        const std::string name = "canvas-" + std::to_string(units);
        const double points = units * 0.75;
        SCOPED_TRACE(name);
        const std::string eps = external::Slurp(out / "eps" / (name + ".eps"));
        const std::vector<double> box = NumbersAfter(eps, "%%BoundingBox:"), exact = NumbersAfter(eps, "%%HiResBoundingBox:");
        EXPECT_EQ(box, (std::vector<double>{0, 0, std::ceil(points), std::ceil(points)}));
        EXPECT_EQ(exact, (std::vector<double>{0, 0, points, points}));
        const std::string ps = external::Slurp(out / "ps" / (name + ".ps"));
        double width = 0, height = 0;
        const size_t media = ps.find("%%DocumentMedia:");
        ASSERT_NE(media, std::string::npos);
        ASSERT_EQ(std::sscanf(ps.c_str() + media, "%%%%DocumentMedia: %*s %lf %lf", &width, &height), 2);
        EXPECT_EQ(width, points);
        EXPECT_EQ(height, points);
        const std::string pdf = (out / "pdf" / (name + ".pdf")).string();
        for (const char* kind : {"ps", "eps"})
            rows.insert(rows.end(), {kind, (out / kind / (name + "." + kind)).string(), pdf});
    }
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/generation/page_placement.py").string()};
    argv.insert(argv.end(), rows.begin(), rows.end());
    const testsupport::RunResult placed = testsupport::Run(argv);
    ASSERT_EQ(placed.status, 0) << placed.output;
    std::istringstream lines(placed.output);
    size_t compared = 0;
    double difference = 0, rise = 0;
    for (std::string file; lines >> difference >> rise >> file; ++compared) {
        std::printf("%.4f %+.3f pt %s\n", difference, rise, fs::path(file).filename().string().c_str());
        // The readers' edges differ by up to 0.032 on the smallest pages; an icon a quarter point
        // off its place rises 0.2 pt and differs by 0.04 to 0.55.
        EXPECT_LT(difference, 0.04) << file;
        EXPECT_LT(std::fabs(rise), 0.02) << file;
    }
    EXPECT_EQ(compared, rows.size() / 3) << placed.output;
}

// Inkscape that cannot be run: the reason is said once a step, and each file the step would have
// written is named; the run counts the files, not the reasons.
TEST_F(InkscapeSteps, InkscapeThatCannotRunNamesEveryFileAndCountsOnlyThem) {
    GenerationItemList list = fixtures::SampleItems(2, true);
    testsupport::TempDir out;
    const wxString kept = gInkscapeExePathname;
    gInkscapeExePathname = wxString::FromUTF8((out / "no-inkscape").string());
    gVectorSvgIcons = gVectorPsIcons = gVectorPdfIcons = true;
    FormatStepSet steps = MakeStandardFormatSteps();
    AddInkscapeSteps(steps);
    HeadlessGenerationObserver observer;
    GenerationReport report;
    EXPECT_EQ(RunFormatSteps(list, wxString::FromUTF8(out.path().string()), observer, true, steps, &report),
              GenerationOutcome::Completed);
    gInkscapeExePathname = kept;
    std::set<std::string> named, expected;
    size_t reasons = 0;
    for (const wxString& failure : report.failures) {
        wxString rest;
        if (failure.StartsWith("Inkscape cannot be run: ")) ++reasons;
        else if (failure.StartsWith("File not written: ", &rest) && rest.EndsWith(" (Inkscape cannot be run)"))
            named.insert(rest.BeforeLast('(').Trim().utf8_string());
    }
    for (const auto& item : list)
        for (const char* size : {"large", "small"})
            for (const char* kind : {"ps", "pdf"})
                expected.insert((out / kind / size / (item->name.utf8_string() + "." + kind)).string());
    EXPECT_EQ(named, expected);
    EXPECT_EQ(reasons, 2u) << "one a step";
    EXPECT_EQ(report.FailedOutputs(), expected.size()) << "every other line a file";
    EXPECT_EQ(report.filesWritten, 2 * list.size()) << "the SVG files";
}

TEST_F(InkscapeSteps, OnAFullDiskEachFileNotWrittenIsNamedOnce) {
    // Writes past a few bytes fail, as on a full disk: no icon can be composed for Inkscape. Each
    // PS, EPS and PDF file is named once, by its place in the output, never by the work file
    // composed for it.
    GenerationItemList list = fixtures::SampleItems(2, true);
    testsupport::TempDir out;
    gVectorPsIcons = gVectorEpsIcons = gVectorPdfIcons = true;
    FormatStepSet steps;
    AddInkscapeSteps(steps);
    HeadlessGenerationObserver observer;
    GenerationReport report;
    GenerationOutcome outcome;
    {
        testsupport::FileSizeLimit full(64);
        outcome = RunFormatSteps(list, wxString::FromUTF8(out.path().string()), observer, true, steps, &report);
    }
    EXPECT_EQ(outcome, GenerationOutcome::NothingWritten);
    std::multiset<std::string> named, expected;
    for (const wxString& failure : report.failures) {
        EXPECT_EQ(failure.Find(".quillora-"), wxNOT_FOUND) << failure;
        wxString path;
        if (failure.StartsWith("File not written: ", &path)) named.insert(path.utf8_string());
    }
    for (const auto& item : list)
        for (const char* size : {"large", "small"})
            for (const char* kind : {"ps", "eps", "pdf"})
                expected.insert((out / kind / size / (item->name.utf8_string() + "." + kind)).string());
    EXPECT_EQ(named, expected);
    EXPECT_EQ(report.failures.size(), expected.size() + 1) << "one line a file, and the run's summary";
    for (const auto& file : fixtures::FileTree(out.path())) ADD_FAILURE() << "left behind: " << file;
}

TEST_F(InkscapeSteps, SingleConversionChecksInkscapesResult) {
    GenerationItemList list = fixtures::SampleItems(1, false);
    testsupport::TempDir out;
    gInkscapeNewCommandLine = true;
    EXPECT_TRUE(WriteEpsIconFiles(*list[0], wxString::FromUTF8(out.path().string())));
    EXPECT_EQ(fixtures::FileTree(out.path()), (std::set<std::string>{list[0]->name.utf8_string() + ".eps"}));

    // An "Inkscape" that ends without writing anything is a failure, and the SVG is cleaned up.
    const fs::path fake = out / "fake-inkscape";
    std::ofstream(fake) << "#!/bin/sh\nexit 0\n";
    fs::permissions(fake, fs::perms::owner_all);
    const wxString kept = gInkscapeExePathname;
    gInkscapeExePathname = wxString::FromUTF8(fake.string());
    testsupport::TempDir out2;
    EXPECT_FALSE(WritePdfIconFiles(*list[0], wxString::FromUTF8(out2.path().string())));
    EXPECT_TRUE(fixtures::FileTree(out2.path()).empty());
    // One that ends normally after its write was cut (a file-size limit) leaves a file without
    // its trailer: not taken, and named.
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in --export-filename=*) "
                           "printf '%%!PS-Adobe-3.0\\n%%%%Pages: 1\\n' > \"${a#--export-filename=}\";; esac; done\n";
    GenerationReport report;
    gGenerationReport = &report;
    EXPECT_FALSE(WritePsIconFiles(*list[0], wxString::FromUTF8(out2.path().string())));
    gGenerationReport = nullptr;
    EXPECT_TRUE(fixtures::FileTree(out2.path()).empty());
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(report.failures[0].EndsWith(".ps whole")) << report.failures[0];
    gInkscapeExePathname = "/nonexistent/inkscape";
    EXPECT_FALSE(ConvertSvgToPdf(wxString::FromUTF8((out / "x.svg").string())));
    gInkscapeExePathname = kept;
}

TEST_F(InkscapeSteps, ConvertsInFewBatchesSharedOverTheProcessors) {
    // Inkscape's start costs as much as converting a hundred icons: a step gives each processor
    // one batch of its share, never batches so small that the starts dominate, and every file is
    // converted once. A logging stand-in writes what the real one would and records each start.
    testsupport::TempDir out;
    const fs::path log = out / "starts.log";
    const fs::path fake = out / "logging-inkscape";
    std::ofstream(fake) << "#!/bin/sh\n"
                           "if [ \"$1\" = --version ]; then echo 'Inkscape 1.2.2 (b0a8486541, 2022-12-01)'; exit 0; fi\n"
                           "n=0\n"
                           "for f in \"$@\"; do case \"$f\" in *.svg) n=$((n+1)); printf '%%PDF-1.4\\nxref\\n0 1\\n"
                           "0000000000 65535 f \\ntrailer\\n<< /Size 1 >>\\nstartxref\\n9\\n%%%%EOF\\n' > \"${f%.svg}.pdf\";; "
                           "esac; done\n"
                           "echo $n >> '" << log.string() << "'\n";
    fs::permissions(fake, fs::perms::owner_all);
    const wxString kept = gInkscapeExePathname;
    gInkscapeExePathname = wxString::FromUTF8(fake.string());
    gInkscapeNewCommandLine = true;

    const GenerationItemList sample = fixtures::SampleItems(1, false);
    const unsigned processors = GenerationWorkerCount();
    for (const size_t count : {size_t(7), size_t(250), size_t(1300)}) {
        SCOPED_TRACE(count);
        GenerationItemList list;
        for (size_t i = 0; i < count; ++i) {
            const GenerationItem& s = *sample[0];
            list.push_back(std::make_unique<GenerationItem>(s.name + wxString::Format("-%zu", i), s.largeIconPath,
                                                            s.largeOverlayPath, wxString(), wxString(), s.settings));
        }
        fs::remove(log);
        testsupport::TempDir folder;
        gVectorPdfIcons = true;
        gVectorPsIcons = gVectorEpsIcons = false;
        FormatStepSet steps;
        AddInkscapeSteps(steps);
        HeadlessGenerationObserver observer;
        GenerationReport report;
        ASSERT_EQ(RunFormatSteps(list, wxString::FromUTF8(folder.path().string()), observer, false, steps, &report),
                  GenerationOutcome::Completed);
        EXPECT_EQ(report.filesWritten, count);
        std::vector<size_t> batches;
        std::istringstream starts(external::Slurp(log));
        for (size_t n; starts >> n;) batches.push_back(n);
        size_t converted = 0;
        for (size_t n : batches) {
            converted += n;
            EXPECT_GE(n, std::min<size_t>(count, 100)) << "a batch too small for Inkscape's start";
            EXPECT_LE(n, 400u) << "a command line too long";
        }
        EXPECT_EQ(converted, count);
        EXPECT_LE(batches.size(), std::max<size_t>(processors, (count + 399) / 400));
    }
    gInkscapeExePathname = kept;
}

// Inkscape converts a step's files after its last item; the run shows how far it is meanwhile and
// lets the user cancel. A cancel confirmed while Inkscape works stops it at once: its process
// ends, and neither the files it began nor the work folders stay. A cancel confirmed during the
// items ends the step as promptly: Inkscape never starts and the composed files go.
TEST(InkscapeStepEnd, ShowsProgressAndACancelStopsInkscape) {
    external::UseTestComposer();
    fixtures::ResetOptions();
    const wxString kept = gInkscapeExePathname;
    struct Case {
        const char* name;
        int standInSeconds;
        int cancelAtItem;  // 0: while Inkscape works
        size_t inkscapeStarts;
    } cases[] = {{"cancelled while Inkscape works", 60, 0, 1}, {"cancelled during the items", 60, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tmp, out;
        const fs::path pids = tmp / "pids";
        gInkscapeExePathname = wxString::FromUTF8(testsupport::WriteSlowStandIn(tmp.path(), pids, c.standInSeconds).string());
        gVectorPdfIcons = true;
        gVectorPsIcons = gVectorEpsIcons = false;
        GenerationItemList list = fixtures::SampleItems(3, false);
        FormatStepSet steps;
        AddInkscapeSteps(steps);
        fixtures::CancellingObserver observer("Inkscape", pids, c.cancelAtItem);
        EXPECT_EQ(RunFormatSteps(list, wxString::FromUTF8(out.path().string()), observer, false, steps),
                  GenerationOutcome::Cancelled);
        const double seconds = observer.SecondsSincePressed();
        EXPECT_EQ(observer.questions, 1);
        if (c.inkscapeStarts > 0) {
            EXPECT_TRUE(std::any_of(observer.messages.begin(), observer.messages.end(), [&](const wxString& m) {
                return m.Contains("PDF Icons... (Inkscape: 0 of 1 runs ended)");
            })) << "no progress while Inkscape worked";
        }
        const std::vector<int> started = testsupport::StandInPids(pids);
        EXPECT_EQ(started.size(), c.inkscapeStarts);
        for (int pid : started) EXPECT_FALSE(testsupport::ProcessExists(pid)) << "Inkscape still runs";
        size_t pdf = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".quillora-"), std::string::npos) << entry.path();
            if (entry.path().extension() == ".pdf") {
                ++pdf;
                EXPECT_NE(testsupport::ReadFile(entry.path()).find("whole"), std::string::npos) << entry.path();
            }
        }
        EXPECT_EQ(pdf, 0u);
        EXPECT_LT(seconds, testsupport::StoppedWithinSeconds(c.standInSeconds)) << "the run went on after the cancel";
    }
    gInkscapeExePathname = kept;
}
