// Font glyphs of open icon sets we did not draw (installed by scripts/test-icons.sh) against the
// icons themselves: FontForge builds the font, fontTools reads each glyph's outlines, rsvg-convert
// renders both (glyph_compare.py).

#include "ExternalFixtures.h"
#include "GenerationFixtures.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "generation/IconFontStep.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A spread of each set: a fault in the font step (an em square, a lost hole, a filled stroke, a
// glyph in the wrong place) shows in every icon of a kind, so a few dozen per set find it; every
// icon of the sets made the test run for minutes.
constexpr size_t kPerSet = 40;
constexpr int kSize = 48;
// Glyphs are flattened outlines of the same drawing: they differ along edges only. An em square,
// a lost hole or a filled stroke differs by far more than these.
constexpr double kIconTolerance = 0.2;
constexpr double kMeanTolerance = 0.05;

std::vector<fs::path> Sample(const fs::path& folder) {
    std::vector<fs::path> all;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".svg") all.push_back(entry.path());
    std::sort(all.begin(), all.end());
    std::vector<fs::path> picked;
    const size_t count = std::min(kPerSet, all.size());
    for (size_t i = 0; i < count; ++i) picked.push_back(all[i * all.size() / count]);
    return picked;
}

}  // namespace

TEST(IconSetGlyphs, GlyphsLookLikeTheirIcons) {
    const fs::path icons = testsupport::TestIconsDir();
    QUILLORA_SKIP_OR_FAIL_UNLESS(!icons.empty(), "the open icon sets are not installed (scripts/test-icons.sh)");
    gFontForgeExePathname = FindFontForge();
    QUILLORA_SKIP_OR_FAIL_UNLESS(!gFontForgeExePathname.empty(), "FontForge is not installed");
    gFontForgeAvailable = true;
    fixtures::ResetOptions();
    testsupport::TempDir data, out;
    gVectorFontIcons = true;
    gCreateCss = false;
    gFontName = "Icon Sets";
    gFontCharStartIndex = "xE000";
    gUserDataFolder = wxString::FromUTF8((data.path() / "").string());

    // Glyph files are named after the items: the sets' names are kept apart by a prefix.
    std::vector<fs::path> files;
    GenerationItemList list;
    for (const auto& [prefix, folder] : {std::pair{"bi-", "bootstrap-icons/icons"}, std::pair{"mdi-", "@mdi/svg/svg"},
                                         std::pair{"ti-", "@tabler/icons/icons/outline"}}) {
        const std::vector<fs::path> sample = Sample(icons / folder);
        ASSERT_FALSE(sample.empty()) << folder;
        for (const fs::path& file : sample) {
            files.push_back(file);
            list.push_back(std::make_unique<GenerationItem>(wxString::FromUTF8(prefix + file.stem().string()),
                                                            wxString::FromUTF8(file.string()), "", "", "",
                                                            IconCompositionSettings()));
        }
    }
    FormatStepSet steps;
    AddFontStep(steps, false);
    HeadlessGenerationObserver observer;
    GenerationReport report;
    ASSERT_EQ(RunFormatSteps(list, wxString::FromUTF8(out.path().string()), observer, false, steps, &report),
              GenerationOutcome::Completed);

    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/generation/glyph_compare.py").string(),
                                     (out / "Icon Sets.ttf").string(), "0xE000", std::to_string(kSize)};
    for (const fs::path& file : files) argv.push_back(file.string());
    const testsupport::RunResult result = testsupport::Run(argv);
    ASSERT_EQ(result.status, 0) << result.output;

    std::istringstream lines(result.output);
    std::string line;
    double sum = 0, worst = 0;
    std::string worstIcon;
    size_t count = 0;
    while (std::getline(lines, line)) {
        double difference = 1;
        char icon[4096] = {0};
        if (std::sscanf(line.c_str(), "%lf %4095[^\n]", &difference, icon) != 2) continue;
        ++count;
        sum += difference;
        if (difference > worst) {
            worst = difference;
            worstIcon = icon;
        }
        EXPECT_LT(difference, kIconTolerance) << icon;
    }
    ASSERT_EQ(count, files.size()) << result.output;
    std::printf("glyphs at %d px: %zu icons, mean difference %.4f, worst %.4f (%s)\n", kSize, count, sum / count,
                worst, worstIcon.c_str());
    EXPECT_LT(sum / count, kMeanTolerance);
}
