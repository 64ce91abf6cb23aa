// Size lists, source choices, offsets, names and strip parts: the pure logic of the raster, ICO
// and ICNS writers.
#include "generation/GenerationOptions.h"
#include "generation/IconFileWriter.h"
#include "generation/ImageStrips.h"
#include "generation/ItemComposition.h"
#include "generation/OutputFiles.h"
#include "generation/RasterSizes.h"
#include "generation/RasterWriter.h"

#include <gtest/gtest.h>

namespace {

/// Every size option off, then the given ones on; restored afterwards.
struct SizeOptions {
    // Starts every test from the same known options, with every scale, fixed size and custom size
    // switched off.
    SizeOptions() { Clear(); }
    // Switches subfolders back on after clearing, since the output-name test turns
    // gBitmapCreateSubdirs off part way through.
    ~SizeOptions() {
        Clear();
        gBitmapCreateSubdirs = true;
    }
    // Static so a test can reset mid-way, as the ICNS part does before it switches every fixed
    // size on.
    static void Clear() {
        for (int i = 0; i < kBitmapScaleCount; ++i) *ScaleFlag(i) = false;
        for (int i = 0; i < kFixedBitmapSizeCount; ++i) *FixedSizeFlag(i) = false;
        gBitmapCustom = false;
        gBitmapCustomSizes.clear();
    }
};

// Keeps list order so one EXPECT_EQ can check both which sizes are present and their order.
std::vector<int> Sizes(const std::vector<RasterEntry>& entries) {
    std::vector<int> sizes;
    for (const RasterEntry& e : entries) sizes.push_back(e.size);
    return sizes;
}

}  // namespace

TEST(RasterSizes, ScalesFixedAndCustomSizesInOrderWithSlots) {
    SizeOptions options;
    // 30 × 125 / 100 is 37.5, and the expected 37 shows the fraction is dropped, not rounded up.
    EXPECT_EQ(ScaledSize(30, 125), 37);
    EXPECT_EQ(ScaledSize(30, 150), 45);
    EXPECT_EQ(ScaledSize(30, 1000), 300);
    // Trailing zeros are dropped: 100 gives "1x", 150 gives "1.5x", not "1.50x".
    EXPECT_EQ(ScaleText(100), "1x");
    EXPECT_EQ(ScaleText(125), "1.25x");
    EXPECT_EQ(ScaleText(150), "1.5x");
    EXPECT_EQ(ScaleText(1000), "10x");

    gBitmap125 = gBitmap1000 = true;
    gBitmap16x16 = gBitmap2048x2048 = true;
    gBitmapCustom = true;
    gBitmapCustomSizes = {100, 0, 20000, 7};  // 0 and 20000 are left out
    // Each scale gives the large icon's size and then the small one's (125% of 32 and 16 is 40 and
    // 20; 1000% is 320 and 160), then the fixed sizes, then the custom sizes in the order given.
    const std::vector<RasterEntry> entries = RasterEntries(32, 16);
    EXPECT_EQ(Sizes(entries), (std::vector<int>{40, 20, 320, 160, 16, 2048, 100, 7}));
    // Each scale has a pair of slots, large then small. A custom size keeps its place in the list,
    // so 100 at index 0 gets slot 32 and 7 at index 3 gets slot 35, even though the two sizes
    // between them were dropped.
    const std::vector<int> slots = {2, 3, 14, 15, 16, 31, 32, 35};
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].slot, slots[i]) << i;
    // Only the small icon's scaled entries are small. Fixed entries are never small and have
    // percent 0.
    EXPECT_TRUE(entries[1].small);
    EXPECT_FALSE(entries[4].small);
    EXPECT_EQ(entries[0].percent, 125);
    EXPECT_EQ(entries[4].percent, 0);
    // Without a small icon only large entries.
    EXPECT_EQ(Sizes(RasterEntries(32, 0)), (std::vector<int>{40, 320, 16, 2048, 100, 7}));

    // ICNS: only sizes it has elements for, a second 32 for the small icon, no custom sizes.
    SizeOptions::Clear();
    for (int i = 0; i < kFixedBitmapSizeCount; ++i) *FixedSizeFlag(i) = true;
    gBitmapCustom = true;
    gBitmapCustomSizes = {100};
    // Every fixed size and a custom 100 are on. The ICNS list still leaves out 100 and any size
    // IsIcnsSize rejects.
    const std::vector<RasterEntry> icns = IcnsEntries(32, 16, true);
    EXPECT_EQ(Sizes(icns), (std::vector<int>{16, 32, 32, 48, 64, 128, 256, 512, 1024}));
    EXPECT_TRUE(icns[2].small);
    EXPECT_EQ(Sizes(IcoEntries(32, 0)).size(), 17u);
}

// Icon files hold one entry per size: the first in list order; ICNS keeps the small icon's 32
// pixels right after the large icon's.
TEST(RasterSizes, IconFilesHoldOneEntryPerSize) {
    // Writes each entry as size, then "s" if small, then "@" and its slot, so a whole kept list
    // compares as one string.
    auto describe = [](const std::vector<RasterEntry>& entries) {
        std::string out;
        for (const RasterEntry& e : entries)
            out += (out.empty() ? "" : " ") + std::to_string(e.size) + (e.small ? "s" : "") + "@" + std::to_string(e.slot);
        return out;
    };
    // Entries are given as size, small, slot, percent. The first of each size in list order is
    // kept. For ICO the small 32 at slot 3 is dropped because 32 is already present. For ICNS it
    // is moved right after the large 32, even when it comes first, as the third case shows.
    const struct {
        std::vector<RasterEntry> entries;
        bool icns;
        const char* kept;
    } cases[] = {
        {{{32, false, 0, 100}, {16, true, 1, 100}, {64, false, 2, 200}, {32, true, 3, 200}, {16, false, 16, 0},
          {32, false, 18, 0}, {64, false, 20, 0}, {32, false, 33, 0}},
         false, "32@0 16s@1 64@2"},
        {{{32, false, 0, 100}, {16, true, 1, 100}, {64, false, 2, 200}, {32, true, 3, 200}, {16, false, 16, 0},
          {32, false, 18, 0}, {32, true, 18, 0}, {64, false, 20, 0}},
         true, "32@0 32s@3 16s@1 64@2"},
        {{{32, true, 1, 200}, {48, false, 0, 150}, {32, false, 18, 0}}, true, "48@0 32@18 32s@1"},
        {{}, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(OneEntryPerSize(c.entries, c.icns)), c.kept) << c.kept;
    // 1024 has an ICNS element and 24 has none, which is why IcnsEntries skipped sizes such as 24.
    EXPECT_TRUE(IsIcnsSize(1024));
    EXPECT_FALSE(IsIcnsSize(24));
}

TEST(RasterSizes, SourceChoices) {
    // Each case gives the mode, the target size, the small flag, the scale percent, whether a
    // small icon exists, and l10, with the source the choice must return.
    struct Case {
        CompositionMode mode;
        int size;
        bool small;
        int percent;
        bool hasSmall;
        int l10;
        RenderSource expected;
    };
    const CompositionMode R = CompositionMode::RasterFile, I = CompositionMode::IconFile;
    const Case cases[] = {
        {R, 2048, false, 0, false, 480, RenderSource::Direct},     // 48-pixel icon, fixed 2048
        {R, 512, false, 0, false, 480, RenderSource::Cache1024},   // above 10 x 48
        {R, 400, false, 0, false, 480, RenderSource::LargeCache},  // custom 400
        {R, 16, false, 0, true, 480, RenderSource::SmallCache},    // fixed below 32 with a small icon
        {R, 24, false, 0, false, 480, RenderSource::LargeCache},
        {R, 60, true, 125, true, 480, RenderSource::SmallCache},   // scales go by the small flag
        {R, 4800, false, 1000, true, 480, RenderSource::LargeCache},
        {I, 96, false, 0, false, 320, RenderSource::Cache1024},    // 32-pixel icon: 96 > 80
        {I, 64, false, 0, false, 320, RenderSource::LargeCache},
        {I, 40, false, 125, false, 320, RenderSource::LargeCache},
        {I, 32, true, 0, true, 320, RenderSource::SmallCache},
        {I, 2048, false, 0, true, 320, RenderSource::Direct},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRenderSource(c.mode, c.size, c.small, c.percent, c.hasSmall, c.l10), c.expected)
            << c.size << " " << c.percent;
}

// Without the variant, a nonzero offset moves by the factor in the position's direction: position
// 1 goes to +10,+10 and position 4 to −10,−10. With the variant the move runs from 0 to twice the
// factor, so 1 goes to +20,+20 and 4 to 0,0. An offset of 0 or position 0 gives no move.
TEST(RasterSizes, IconOffsetsAwayFromTheOverlay) {
    struct Case {
        int position, offset, factor;
        bool variant;
        int dx, dy;
    };
    const Case cases[] = {
        {1, 2, 10, false, 10, 10}, {2, 2, 10, false, -10, 10}, {3, 1, 10, false, 10, -10},
        {4, 1, 10, false, -10, -10}, {1, 0, 10, false, 0, 0},  {4, 0, 10, false, 0, 0},
        {1, 2, 10, true, 20, 20},    {2, 2, 10, true, 0, 20},   {3, 2, 10, true, 20, 0},
        {4, 2, 10, true, 0, 0},      {1, 0, 10, true, 0, 0},    {0, 3, 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at 7 makes the cases that expect 0 prove that the function writes both outputs
        // rather than leaving them untouched.
        int dx = 7, dy = 7;
        IconOffsetForOverlay(c.position, c.offset, c.factor, c.variant, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.position << " " << c.offset << " " << c.variant;
        EXPECT_EQ(dy, c.dy) << c.position << " " << c.offset << " " << c.variant;
    }
}

TEST(RasterSizes, OutputNamesWithAndWithoutSizeFolders) {
    SizeOptions options;
    wxString folder, name, suffix;
    // A 150% entry of the 40-pixel large icon, and a fixed 48.
    const RasterEntry scale{60, false, 4, 150};
    const RasterEntry fixed{48, false, 21, 0};
    // With subfolders, the scale text or "48px" becomes a folder. The "large" folder is added only
    // when the fourth argument is true, and the name stays bare.
    gBitmapCreateSubdirs = true;
    RasterOutputName("/out", "home", scale, true, folder, name, suffix);
    EXPECT_EQ(folder, "/out/1.5x/large");
    EXPECT_EQ(name, "home");
    RasterOutputName("/out", "home", fixed, true, folder, name, suffix);
    EXPECT_EQ(folder, "/out/48px/large");
    RasterOutputName("/out", "home", fixed, false, folder, name, suffix);
    EXPECT_EQ(folder, "/out/48px");
    // Without subfolders the same parts move into the name. Scales add "_large" or "_small" only
    // when the fourth argument is true. Fixed sizes never get that part, so the name is
    // "home@48px" and the suffix holds only "@48px".
    gBitmapCreateSubdirs = false;
    RasterOutputName("/out", "home", scale, true, folder, name, suffix);
    EXPECT_EQ(folder, "/out");
    EXPECT_EQ(name, "home_large@1.5x");
    RasterOutputName("/out", "home", RasterEntry{30, true, 5, 150}, true, folder, name, suffix);
    EXPECT_EQ(name, "home_small@1.5x");
    RasterOutputName("/out", "home", scale, false, folder, name, suffix);
    EXPECT_EQ(name, "home@1.5x");
    RasterOutputName("/out", "home", fixed, true, folder, name, suffix);
    EXPECT_EQ(name, "home@48px");
    EXPECT_EQ(suffix, "@48px");
}

TEST(OutputFiles, NamesAreSafeAndTextIsEscaped) {
    // Separators and control characters become underscores, while other non-ASCII letters stay. A
    // leading dot and the first of two dots in a row become underscores: ".." gives "_.", "..."
    // gives "__.", "a....b" gives "a_._.b". An empty name becomes "_".
    const std::pair<const char*, const char*> names[] = {
        {"home-plus", "home-plus"}, {"a/b", "a_b"},         {"..", "_."},   {"../../etc/x", "_.__._etc_x"},
        {"", "_"},                  {".", "_"},            {"a\\b", "a_b"}, {"tab\there", "tab_here"},
        {"Häuser", "Häuser"},       {"x..y", "x_.y"},      {"...", "__."},  {"a....b", "a_._.b"},
        {"ctl\x01\x1bx", "ctl__x"},  {"c1\xc2\x85x", "c1_x"},
    };
    for (const auto& [in, out] : names) {
        const wxString clean = SanitizeFileName(wxString::FromUTF8(in));
        EXPECT_EQ(clean, wxString::FromUTF8(out)) << in;
        EXPECT_EQ(SanitizeFileName(clean), clean) << in << ": cleaned again";
    }
    // Long names are cut on a character boundary to the bytes a file name holds with the run's
    // suffixes: 180 ASCII characters, 60 of three bytes, 90 of two; a character of four bytes is
    // never split.
    const struct {
        wxString name;
        size_t characters;
    } cuts[] = {
        {wxString('a', 300), 180},
        {wxString(wxUniChar(0x5B57), 180), 60},
        {wxString(wxUniChar(0xE9), 200), 90},
        {"ab" + wxString(wxUniChar(0x1F600), 60), 2 + 44},
    };
    // For the emoji case, 2 bytes plus 44 four-byte characters makes 178 bytes, and a 45th would
    // reach 182, past the 180 the other cases fill. The result must also equal a prefix of the
    // input, so long names are only cut, never altered.
    for (const auto& c : cuts) {
        const wxString clean = SanitizeFileName(c.name);
        EXPECT_EQ(clean.length(), c.characters);
        EXPECT_LE(clean.utf8_string().size(), kMaxCleanNameBytes);
        EXPECT_EQ(clean, c.name.Left(c.characters));
    }
    // All five XML special characters are replaced by their entities.
    EXPECT_EQ(EscapeXml("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    // The folder and only the last extension are removed, so "home.o.vmvi" keeps "home.o". After
    // the marker is removed, the same stem comes out as "home".
    EXPECT_EQ(FileNamePart("/x/y/home.o.vmvi"), "home.o");
    EXPECT_EQ(FileNamePart(WithoutOverlayVariantMarker("/x/y/home.o.svg")), "home");
}

TEST(ImageStrips, PartsStayWithinTheLimits) {
    // A part holds every cell when all of them fit, here all three. Otherwise it holds as many as
    // the width and pixel limits allow, but never fewer than one.
    EXPECT_EQ(StripCellsPerPart(16, 16, 3), 3u);
    EXPECT_EQ(StripCellsPerPart(16, 16, 100000), size_t(kMaxStripWidth / 16));
    EXPECT_EQ(StripCellsPerPart(2048, 2048, 200), 2u);    // 2 x 4 M pixels fit into 8 M
    EXPECT_EQ(StripCellsPerPart(4096, 4096, 200), 1u);    // one cell even when it alone is larger
    EXPECT_EQ(StripCellsPerPart(256, 256, 200), 125u);    // 32000 / 256
}
