// Thumbnail sizes, cache keys and cache files of vector icons, without a display.

#include "controls/ThumbnailCache.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"
#include "utilities/ImageCache.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* kSquare24 =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
    R"(<rect x="4" y="4" width="16" height="16" fill="#2060C0"/></svg>)";

/// A ".vmvi" file: the magic "VMVI" and one block (byte count, inflated length, zlib stream).
void WriteVmvi(const fs::path& path, const std::string& svg) {
    // compressBound gives the worst-case output length; compress then lowers size to the bytes it
    // actually wrote, and the resize below trims the buffer to that length.
    uLongf size = compressBound(svg.size());
    std::string packed(size, '\0');
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(svg.data()), svg.size()),
              Z_OK);
    packed.resize(size);
    // Encodes a 32-bit value as four little-endian bytes, lowest byte first.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The block's byte count covers the four-byte inflated length plus the zlib stream, hence the
    // extra 4 on the packed size.
    ASSERT_TRUE(testsupport::WriteFile(path, "VMVI" + le32(uint32_t(packed.size() + 4)) + le32(uint32_t(svg.size())) + packed));
}

// Goes through UTF-8 so that the accented folder name reaches wxString unchanged.
wxString Wx(const fs::path& path) { return wxString::FromUTF8(path.string()); }

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // The error_code overload yields no entries for a folder that does not exist instead of
    // throwing, so an absent cache folder reads as an empty set.
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().string());
    return names;
}

/// Keeps the option globals and the current icon set of one test to that test.
class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order here matches the indices TearDown restores from: image cache, dark mode,
        // background.
        saved_ = {gUseImageCache, gIconPanelDarkMode, gIconPanelBackground};
        savedFolder_ = gImageCacheFolder;
        // The cache folder lies inside the test's temporary folder and is not created here; a
        // trailing slash is appended, and one test checks the folder stays absent while the cache
        // is off.
        gImageCacheFolder = Wx(dir_ / "cache") + "/";
        gUseImageCache = true;
        gIconPanelDarkMode = gIconPanelBackground = false;
        gCurrentIconSetInfo.Reset();
        // A folder name with non-ASCII letters makes the key, its hash and the cache file name
        // depend on UTF-8 handling.
        fs::create_directories(dir_ / "Icônes été");
        icon_ = dir_ / "Icônes été" / "square.svg";
        ASSERT_TRUE(testsupport::WriteFile(icon_, kSquare24));
    }
    void TearDown() override {
        gUseImageCache = saved_[0];
        gIconPanelDarkMode = saved_[1];
        gIconPanelBackground = saved_[2];
        gImageCacheFolder = savedFolder_;
        gCurrentIconSetInfo.Reset();
    }

    testsupport::TempDir dir_;
    fs::path icon_;
    std::array<bool, 3> saved_{};
    wxString savedFolder_;
};

TEST(ThumbnailSizes, RenderSizeIsAWholeMultipleOfTheBaseWidthOrShrinksIntoTheCell) {
    struct Case {
        int base, requested, size;
    } cases[] = {{24, 80, 72}, {24, 20, 20}, {24, 0, 24},    {24, 48, 48},  {32, 72, 64},
                 {16, 15, 15}, {48, 200, 192}, {320, 96, 96}, {320, 0, 320}, {64, 96, 64}};
    // Traced cases: base 24 asked for 80 gives 72 (three whole widths, 96 would overshoot); 20 is
    // below the base, so the drawing shrinks to 20; 0 gives the base width; base 64 asked for 96
    // stays at 64.
    for (const Case& c : cases) EXPECT_EQ(ThumbnailRenderSize(c.base, c.requested), c.size) << c.base << " " << c.requested;
}

TEST(ThumbnailSizes, RasterPicturesShrinkToFitAndNeverGrow) {
    struct Case {
        wxSize image, area, shown;
    } cases[] = {{{300, 150}, {80, 80}, {80, 40}}, {{50, 50}, {80, 80}, {50, 50}}, {{150, 300}, {80, 80}, {40, 80}},
                 {{81, 80}, {80, 80}, {80, 79}},   {{1000, 1}, {80, 80}, {80, 1}}};
    // 300x150 in 80x80 scales by 80/300 to 80x40; 50x50 stays as is; 81x80 becomes 80x79; 1000x1
    // keeps a height of one pixel rather than dropping to zero.
    for (const Case& c : cases) EXPECT_EQ(FitThumbnailImage(c.image, c.area), c.shown) << c.image.x << "x" << c.image.y;
}

TEST_F(ThumbnailCacheTest, BaseWidthOfVectorFiles) {
    WriteVmvi(dir_ / "wide.vmvi", R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240"/>)");
    ASSERT_TRUE(testsupport::WriteFile(dir_ / "broken.svg", "<svg"));
    EXPECT_EQ(ThumbnailBaseWidth(Wx(icon_)), 24);
    // The inflated document declares a width of 240, yet the expected base width is 24.
    EXPECT_EQ(ThumbnailBaseWidth(Wx(dir_ / "wide.vmvi")), 24);
    // A file that cannot be parsed or does not exist falls back to a base width of 32.
    EXPECT_EQ(ThumbnailBaseWidth(Wx(dir_ / "broken.svg")), 32);
    EXPECT_EQ(ThumbnailBaseWidth(Wx(dir_ / "missing.svg")), 32);
}

TEST_F(ThumbnailCacheTest, CacheFileIsNamedByTheSha256OfTheKeyInUtf8) {
    // Rendering with the cache on writes the picture, so the cache folder should afterwards hold
    // exactly one file.
    const wxImage image = RenderThumbnail(Wx(icon_), 72, false);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(72, 72));

    const wxString key = ThumbnailCacheKey(Wx(icon_), 72, 72, false);
    ASSERT_TRUE(key.Contains("Icônes été")) << key;
    const fs::path keyFile = dir_ / "key.txt";
    // The key file goes into the test folder, not the cache folder, and has no trailing newline,
    // so sha256sum hashes exactly the key's UTF-8 bytes.
    ASSERT_TRUE(testsupport::WriteFile(keyFile, std::string(key.utf8_str())));
    const testsupport::RunResult sum = testsupport::Run({"sha256sum", keyFile.string()});
    ASSERT_EQ(sum.status, 0) << sum.output;
    // The cache name is the first 32 of the 64 hex digits sha256sum prints, followed by ".v05".
    const std::string name = sum.output.substr(0, 32) + ".v05";
    EXPECT_EQ(FilesIn(dir_ / "cache"), std::set<std::string>{name});
    EXPECT_EQ(std::string(GetCacheFileName(key).utf8_str()), name);

    wxImage stored;
    ASSERT_TRUE(stored.LoadFile(Wx(dir_ / "cache" / name), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(stored.GetSize(), wxSize(72, 72));
    // A missing source file yields an empty key.
    EXPECT_TRUE(ThumbnailCacheKey(Wx(dir_ / "missing.svg"), 72, 72, false).empty());
}

TEST_F(ThumbnailCacheTest, CachedPicturesAreReadOnlyWhileTheCacheIsOn) {
    // The planted file takes the name the 48-pixel, not-kept-proportions rendering would look up.
    const wxString name = GetCacheFileName(ThumbnailCacheKey(Wx(icon_), 48, 48, false));
    // A planted picture of the right name: solid red where the rendering would be blue.
    wxImage red(48, 48);
    red.SetRGB(wxRect(0, 0, 48, 48), 255, 0, 0);
    fs::create_directories(dir_ / "cache");
    ASSERT_TRUE(red.SaveFile(Wx(dir_ / "cache") + "/" + name, wxBITMAP_TYPE_PNG));

    const wxImage cached = RenderThumbnail(Wx(icon_), 48, false);
    ASSERT_TRUE(cached.IsOk());
    // The centre pixel is red, so the planted file was read instead of rendering; a fresh
    // rendering puts the blue square (0x20, 0x60, 0xC0) there.
    EXPECT_EQ(cached.GetRed(24, 24), 255);

    // With the cache off, nothing may be read or written: the timestamp and the file count below
    // check both.
    gUseImageCache = false;
    const auto before = fs::last_write_time(dir_ / "cache" / std::string(name.utf8_str()));
    const wxImage rendered = RenderThumbnail(Wx(icon_), 48, false);
    ASSERT_TRUE(rendered.IsOk());
    EXPECT_EQ(rendered.GetBlue(24, 24), 0xC0) << "the planted picture was read";
    // A different size and kept proportions would each get their own cache name, so a write would
    // raise the file count above one.
    RenderThumbnail(Wx(icon_), 72, false);
    RenderThumbnail(Wx(icon_), 48, true);
    EXPECT_EQ(FilesIn(dir_ / "cache").size(), 1u) << "a picture was written";
    EXPECT_EQ(fs::last_write_time(dir_ / "cache" / std::string(name.utf8_str())), before);
}

TEST_F(ThumbnailCacheTest, NoCacheFolderIsMadeWhileTheCacheIsOff) {
    gUseImageCache = false;
    // Rendering still succeeds without the cache.
    EXPECT_TRUE(RenderThumbnail(Wx(icon_), 48, false).IsOk());
    EXPECT_FALSE(fs::exists(dir_ / "cache"));
}

TEST_F(ThumbnailCacheTest, EveryInputOfTheRenderingChangesTheKey) {
    const wxString path = Wx(icon_);
    // Each case changes one input from this plain key; every resulting key must be new to the set
    // and the plain key must come back after the reset, so no case leaks into the next.
    const wxString plain = ThumbnailCacheKey(path, 48, 48, false);
    struct Case {
        const char* what;
        // Captureless lambdas convert to this plain function pointer.
        void (*set)();
        int size;
        bool keep;
    } cases[] = {
        {"size", [] {}, 72, false},
        {"kept proportions", [] {}, 48, true},
        {"dark mode", [] { gIconPanelDarkMode = true; }, 48, false},
        {"dark-mode colours",
         [] {
             gIconPanelDarkMode = true;
             gCurrentIconSetInfo.DarkModeFromColors = {wxColour(0x20, 0x60, 0xC0)};
             gCurrentIconSetInfo.DarkModeToColors = {wxColour(0xE0, 0xE0, 0xE0)};
         },
         48, false},
        {"line stroke of an adjustable set",
         [] {
             gCurrentIconSetInfo.AdjustableLineStroke = true;
             gCurrentIconSetInfo.DefaultLineStroke = 1.5;
         },
         48, false},
        {"background option of the set", [] { gCurrentIconSetInfo.HasBackgroundOption = true; }, 48, false},
        {"background shown",
         [] {
             gCurrentIconSetInfo.HasBackgroundOption = true;
             gIconPanelBackground = true;
         },
         48, false},
    };
    // The set starts with the plain key, so a case whose key equals it fails the insert.
    std::set<std::string> keys{std::string(plain.utf8_str())};
    for (const Case& c : cases) {
        c.set();
        const wxString key = ThumbnailCacheKey(path, c.size, c.size, c.keep);
        EXPECT_TRUE(keys.insert(std::string(key.utf8_str())).second) << c.what << ": " << key;
        gIconPanelDarkMode = gIconPanelBackground = false;
        gCurrentIconSetInfo.Reset();
        EXPECT_EQ(ThumbnailCacheKey(path, 48, 48, false), plain) << c.what;
    }
    // The background only counts where the set has the option (it is not drawn otherwise).
    gIconPanelBackground = true;
    // With the option unset, turning the background on leaves the key equal to the plain one.
    EXPECT_EQ(ThumbnailCacheKey(path, 48, 48, false), plain);
}

}  // namespace
