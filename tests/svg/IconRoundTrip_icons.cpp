// Round trips of real icons from open icon sets: each icon is loaded, rebuilt into the icon form at
// the working scale, stored as a vector icon file and converted back into a plain SVG file. The
// result must be well-formed (xmllint) and render (rsvg-convert) like the original.
#include "TestSupport.h"
#include "packtool/PackWriter.h"
#include "svg/IconDocument.h"
#include "svg/SvgIconForm.h"
#include "utilities/ZlibBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

namespace fs = std::filesystem;

// Width and height in pixels given to rsvg-convert for both renders of each pair.
constexpr int kRenderSize = 48;
// Largest number of icons taken from any one set.
constexpr size_t kPerSet = 60;

// One open icon set. Its name labels the output folder and the summary line.
struct IconSet {
    const char* name;
    const char* folder;  // below the test icons folder
};
const IconSet kSets[] = {
    {"bootstrap-icons", "bootstrap-icons/icons"},
    {"mdi", "@mdi/svg/svg"},
    {"tabler-outline", "@tabler/icons/icons/outline"},
    {"tabler-filled", "@tabler/icons/icons/filled"},
};

// An even spread of kPerSet files over the sorted listing.
std::vector<fs::path> Sample(const fs::path& folder) {
    std::vector<fs::path> all;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".svg") all.push_back(entry.path());
    // Sorting makes the picks the same on every run, since directory order is unspecified.
    std::sort(all.begin(), all.end());
    std::vector<fs::path> picked;
    // Returning here keeps count from being zero in the division below.
    if (all.empty()) return picked;
    const size_t count = std::min(kPerSet, all.size());
    // The index i*size/count spreads the picks evenly. With 150 files and 60 wanted, i = 0..4
    // picks files 0, 2, 5, 7 and 10. With fewer files than kPerSet, every file is taken once.
    for (size_t i = 0; i < count; ++i) picked.push_back(all[i * all.size() / count]);
    return picked;
}

wxString Path(const fs::path& path) { return wxString::FromUTF8(path.string()); }

// Original icon -> icon form x10 -> .vmvi -> plain SVG. Empty text on success, else the reason.
std::string RoundTrip(const fs::path& source, const fs::path& work, bool useRescale, fs::path& result) {
    wxXmlDocument doc;
    if (!LoadIconDocument(Path(source), doc)) return "does not load";
    // Both branches rebuild the document at factor 10. The caller alternates between them so both
    // are exercised.
    if (useRescale) RescaleSvgDocument(doc, 10);
    else ConvertToIconSvg(doc, 10);
    wxStringOutputStream text;
    // Saved with an indent of 2 before packing.
    if (!doc.Save(text, 2)) return "cannot be written";
    const fs::path vmvi = work / (source.stem().string() + ".vmvi");
    std::string error;
    // The packer's error text becomes part of the returned reason.
    if (!packtool::WriteVmviFile(vmvi, text.GetString().utf8_string(), &error)) return "vmvi: " + error;
    // result is set only once the packed file exists. It names the file the conversion is to
    // write.
    result = work / (source.stem().string() + ".svg");
    if (!ConvertIconFileToSvg(Path(vmvi), Path(result))) return "conversion failed";
    return std::string();
}

struct Difference {
    double mean = -1;  // mean absolute channel difference over all pixels (0..255), composited on white
    int worst = -1;    // largest channel difference of one pixel
    int ink = 0;       // pixels the original covers, so that two blank renders cannot pass
    // Empty unless rendering or reading failed, in which case mean and worst stay at -1.
    std::string error;
};

bool Render(const fs::path& svg, const fs::path& png) {
    // Both renders use the same fixed size, so the pixel loop can compare them one to one.
    const auto run = testsupport::Run({"rsvg-convert", "-w", std::to_string(kRenderSize), "-h",
                                       std::to_string(kRenderSize), "-o", png.string(), svg.string()});
    return run.status == 0;
}

Difference Compare(const fs::path& original, const fs::path& converted, const fs::path& work) {
    Difference d;
    // The PNG names come from the converted file's stem, so pairs in one folder do not overwrite
    // each other.
    const fs::path a = work / (converted.stem().string() + ".a.png");
    const fs::path b = work / (converted.stem().string() + ".b.png");
    if (!Render(original, a) || !Render(converted, b)) {
        d.error = "rsvg-convert failed";
        return d;
    }
    wxImage ia(Path(a), wxBITMAP_TYPE_PNG), ib(Path(b), wxBITMAP_TYPE_PNG);
    if (!ia.IsOk() || !ib.IsOk() || ia.GetSize() != ib.GetSize()) {
        d.error = "renders differ in size or cannot be read";
        return d;
    }
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < ia.GetHeight(); ++y) {
        for (int x = 0; x < ia.GetWidth(); ++x) {
            // An image without alpha counts as fully opaque.
            const int alphaA = ia.HasAlpha() ? ia.GetAlpha(x, y) : 255;
            const int alphaB = ib.HasAlpha() ? ib.GetAlpha(x, y) : 255;
            // Only the original is counted, and any nonzero alpha counts as ink. A render without
            // alpha therefore counts every pixel.
            if (alphaA > 0) ++d.ink;
            const unsigned char ca[3] = {ia.GetRed(x, y), ia.GetGreen(x, y), ia.GetBlue(x, y)};
            const unsigned char cb[3] = {ib.GetRed(x, y), ib.GetGreen(x, y), ib.GetBlue(x, y)};
            for (int c = 0; c < 3; ++c) {
                // Blends each channel over white. Alpha 0 gives 255 whatever the colour, alpha 255
                // gives the channel itself, and a channel of 0 at alpha 128 gives 127.
                const double va = (ca[c] * alphaA + 255.0 * (255 - alphaA)) / 255.0;
                const double vb = (cb[c] * alphaB + 255.0 * (255 - alphaB)) / 255.0;
                const double diff = std::fabs(va - vb);
                sum += diff;
                worst = std::max(worst, int(std::lround(diff)));
            }
        }
    }
    // Averaged over three channels of every pixel, which is 6912 values for a 48 by 48 render.
    d.mean = sum / (3.0 * ia.GetWidth() * ia.GetHeight());
    d.worst = worst;
    return d;
}

// Renders and compares each pair, four at a time.
std::vector<Difference> CompareAll(const std::vector<fs::path>& originals, const std::vector<fs::path>& converted,
                                   const fs::path& work) {
    // Sized up front so each thread writes only its own slots, with thread t taking i = t, t+4,
    // t+8 and so on.
    std::vector<Difference> results(originals.size());
    std::vector<std::future<void>> jobs;
    const size_t threads = 4;
    for (size_t t = 0; t < threads; ++t) {
        jobs.push_back(std::async(std::launch::async, [&, t] {
            for (size_t i = t; i < originals.size(); i += threads)
                results[i] = Compare(originals[i], converted[i], work);
        }));
    }
    // get waits for each job and rethrows anything the job threw.
    for (auto& job : jobs) job.get();
    return results;
}

// The vector icon files of the sample family become plain SVG files that render like them.
TEST(IconRoundTrip, SampleFamilyToPlainSvg) {
    const fs::path root = testsupport::SampleStockRoot();
    QUILLORA_SKIP_OR_FAIL_UNLESS(fs::is_directory(root), "no packed sample family in the build");
    QUILLORA_REQUIRE_PROGRAM("rsvg-convert");
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    testsupport::TempDir work;
    std::vector<fs::path> originals, converted;
    std::vector<std::string> xmllintArgs = {"xmllint", "--noout"};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".vmvi") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < files.size(); i += 2) {  // every second file keeps the run short
        const fs::directory_entry entry(files[i]);
        // Numbered stems keep names unique even when files in different subfolders share a name.
        const std::string stem = std::to_string(originals.size());
        std::string svg;
        // The SVG text stored in the packed file is rendered as the reference.
        ASSERT_TRUE(ReadVmviFile(Path(entry.path()), svg)) << entry.path();
        ASSERT_TRUE(testsupport::WriteFile(work / (stem + ".orig.svg"), svg));
        ASSERT_TRUE(ConvertIconFileToSvg(Path(entry.path()), Path(work / (stem + ".svg")))) << entry.path();
        originals.push_back(work / (stem + ".orig.svg"));
        converted.push_back(work / (stem + ".svg"));
        xmllintArgs.push_back(converted.back().string());
    }
    QUILLORA_SKIP_OR_FAIL_UNLESS(!originals.empty(), "the sample family holds no .vmvi files");
    // One xmllint run checks every converted file at once.
    const auto lint = testsupport::Run(xmllintArgs);
    EXPECT_EQ(lint.status, 0) << lint.output;
    const std::vector<Difference> results = CompareAll(originals, converted, work.path());
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        // A failed pair stops the test, since its -1 values would make the thresholds meaningless.
        ASSERT_TRUE(results[i].error.empty()) << originals[i] << ": " << results[i].error;
        // Same limits as the open sets: a mean below 1.0 and no channel off by more than 64.
        EXPECT_LT(results[i].mean, 1.0) << originals[i];
        EXPECT_LE(results[i].worst, 64) << originals[i];
        sum += results[i].mean;
        worst = std::max(worst, results[i].worst);
    }
    // The emptiness check above guarantees at least one result, so the average divides by a
    // nonzero count.
    std::printf("sample family    %3zu icons at %d px: mean difference %.4f, worst pixel %d\n", results.size(),
                kRenderSize, sum / results.size(), worst);
}

TEST(IconRoundTrip, OpenIconSets) {
    const fs::path icons = testsupport::TestIconsDir();
    // An empty path means the icon sets were not fetched.
    QUILLORA_SKIP_OR_FAIL_UNLESS(!icons.empty(), "test icon sets not installed (scripts/test-icons.sh)");
    QUILLORA_REQUIRE_PROGRAM("rsvg-convert");
    QUILLORA_REQUIRE_PROGRAM("xmllint");
    testsupport::TempDir work;

    size_t total = 0;
    for (const IconSet& set : kSets) {
        // A set that is not installed is skipped here, but the final total check still demands
        // enough icons.
        if (!fs::is_directory(icons / set.folder)) continue;
        const std::vector<fs::path> sample = Sample(icons / set.folder);
        const fs::path folder = work / set.name;
        fs::create_directories(folder);

        // The conversions run here (the toolkit's XML classes stay on one thread); the renders and
        // comparisons run in parallel.
        std::vector<fs::path> converted(sample.size());
        std::vector<std::string> xmllintArgs = {"xmllint", "--noout"};
        for (size_t i = 0; i < sample.size(); ++i) {
            // Odd-indexed icons take the rescale path and even ones the icon-form path.
            const std::string error = RoundTrip(sample[i], folder, i % 2 == 1, converted[i]);
            ASSERT_TRUE(error.empty()) << sample[i] << ": " << error;
            xmllintArgs.push_back(converted[i].string());
        }
        const auto lint = testsupport::Run(xmllintArgs);
        EXPECT_EQ(lint.status, 0) << lint.output;

        const std::vector<Difference> results = CompareAll(sample, converted, folder);

        // meanWorst keeps the largest single-icon mean, reported beside the set average.
        double meanSum = 0, meanWorst = 0;
        int worst = 0;
        std::string worstName;
        for (size_t i = 0; i < sample.size(); ++i) {
            const Difference& d = results[i];
            ASSERT_TRUE(d.error.empty()) << sample[i] << ": " << d.error;
            EXPECT_GT(d.ink, 0) << sample[i] << " renders blank";
            EXPECT_LT(d.mean, 1.0) << sample[i] << " differs on average by " << d.mean;
            EXPECT_LE(d.worst, 64) << sample[i] << " has a pixel differing by " << d.worst;
            meanSum += d.mean;
            meanWorst = std::max(meanWorst, d.mean);
            // Remembers which icon holds the worst pixel, for the summary line.
            if (d.worst > worst) worst = d.worst, worstName = sample[i].filename().string();
        }
        total += sample.size();
        std::printf("%-16s %3zu icons at %d px: mean difference %.4f, worst icon mean %.4f, worst pixel %d (%s)\n",
                    set.name, sample.size(), kRenderSize, sample.empty() ? 0.0 : meanSum / sample.size(),
                    meanWorst, worst, worstName.c_str());
    }
    // Each set gives at most 60 icons, so three sets reach only 180. Passing needs all four sets
    // installed.
    EXPECT_GE(total, 200u);
}

}  // namespace
