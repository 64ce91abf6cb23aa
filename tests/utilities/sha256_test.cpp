/*
 * Checks SHA-256 against fixed digests and against the sha256sum program, then checks the image
 * cache that is built on top of it. The cache tests set the global gImageCacheFolder, derive file
 * names from keys with GetCacheFileName, and pass those names to SaveCachedImage and
 * LoadCachedImage. They cover a save and load round trip, failed loads that leave the target image
 * untouched, names that would leave the folder, an empty cache folder, and symbolic links planted
 * in the folder. Each test clears the global at its end.
 */
#include "utilities/ImageCache.h"
#include "utilities/Sha256.h"

#include "utilities/Globals.h"
#include "TestSupport.h"

#include <wx/image.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

std::string Hex(const Sha256Digest& d) {
    std::string out;
    // Two lowercase hex digits per byte, so the 32-byte digest becomes the 64 characters printed
    // by sha256sum.
    for (uint8_t b : d) out += wxString::Format("%02x", b).utf8_string();
    return out;
}

}  // namespace

TEST(Sha256, NistVectorsAndSha256sum) {
    struct Case { std::string message; const char* digest; };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(Sha256(c.message.data(), c.message.size())), c.digest) << c.message.size() << " bytes";
        // The wxString path is checked only on the short messages, which leaves out the
        // million-byte case.
        if (c.message.size() < 100) {
            EXPECT_EQ(Sha256Hex(wxString::FromUTF8(c.message)), c.digest);
        }
    }
    // Non-ASCII keys hash as UTF-8, the same as sha256sum of the UTF-8 bytes.
    QUILLORA_REQUIRE_PROGRAM("sha256sum");
    TempDir dir;
    for (const char* key : {"K\xC3\xA4se", "K\xC3\xA9se", "\xE6\x97\xA5\xE6\x9C\xAC|32|#FF0000", "\xF0\x9F\x98\x80"}) {
        testsupport::WriteFile(dir / "key", key);
        // sha256sum prints the 64 hex digits first and then the file name, which is why only the
        // first 64 characters are compared.
        const auto sum = testsupport::Run({"sha256sum", (dir / "key").string()});
        ASSERT_EQ(sum.status, 0);
        EXPECT_EQ(Sha256Hex(wxString::FromUTF8(key)), sum.output.substr(0, 64)) << key;
    }
    EXPECT_NE(Sha256Hex(wxString::FromUTF8("K\xC3\xA4se")), Sha256Hex(wxString::FromUTF8("K\xC3\xA9se")));
}

TEST(ImageCache, NamesAndFiles) {
    // Every key, the empty one included, gives 32 lowercase hex characters followed by ".v05": 36
    // characters in all, with the first non-hex character at index 32.
    for (const char* key : {"", "icon|32|x", "\xE2\x82\xAC"}) {
        const wxString name = GetCacheFileName(wxString::FromUTF8(key));
        EXPECT_EQ(name.length(), 36u);
        EXPECT_TRUE(name.EndsWith(".v05"));
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 32u);
    }
    TempDir dir;
    // The cache folder does not exist yet; the later check that it holds one file shows that
    // saving creates it.
    gImageCacheFolder = (dir / "cache").string() + "/";
    wxImage image(3, 2);
    image.SetRGB(1, 1, 10, 20, 30);
    image.SetAlpha();
    // In a 3 by 2 image, alpha index 4 is row 1, column 1 (1*3+1), the same pixel set by SetRGB,
    // so the round trip checks colour and alpha on one pixel.
    image.GetAlpha()[4] = 77;
    const wxString name = GetCacheFileName("key");
    wxImage untouched(1, 1);
    // A failed load leaves the target as it was, still 1 pixel wide.
    EXPECT_FALSE(LoadCachedImage(untouched, name));  // no file yet
    EXPECT_EQ(untouched.GetWidth(), 1);
    ASSERT_TRUE(SaveCachedImage(image, name));
    wxImage loaded;
    ASSERT_TRUE(LoadCachedImage(loaded, name));
    EXPECT_EQ(loaded.GetWidth(), 3);
    EXPECT_EQ(loaded.GetRed(1, 1), 10);
    EXPECT_EQ(loaded.GetBlue(1, 1), 30);
    ASSERT_TRUE(loaded.HasAlpha());
    EXPECT_EQ(loaded.GetAlpha(1, 1), 77);
    // Exactly one entry after the save, so no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cache"), fs::directory_iterator()), 1);

    testsupport::WriteFile(dir / "cache/broken.v05", "not a png");
    // A file that is not a PNG fails to load and leaves the target untouched.
    EXPECT_FALSE(LoadCachedImage(untouched, "broken.v05"));
    EXPECT_EQ(untouched.GetWidth(), 1);
    // A name that climbs out of the folder is refused, and nothing is written next to it.
    EXPECT_FALSE(SaveCachedImage(image, "../escape.v05"));
    EXPECT_FALSE(fs::exists(dir / "escape.v05"));
    gImageCacheFolder.clear();
    // With the cache folder cleared, saving fails.
    EXPECT_FALSE(SaveCachedImage(image, name));
}

TEST(ImageCache, PlantedLinksAreNeverWrittenThrough) {
    TempDir dir;
    gImageCacheFolder = (dir / "cache").string() + "/";
    fs::create_directories(dir / "cache");
    const fs::path outside = dir / "outside.txt";
    ASSERT_TRUE(testsupport::WriteFile(outside, "precious"));
    wxImage image(4, 4);
    const wxString names[] = {GetCacheFileName("a"), GetCacheFileName("b")};
    // A link at the temporary name a predictable scheme would use, and one at a cache file.
    fs::create_symlink(outside, dir / "cache" / (names[0].utf8_string() + ".part"));
    fs::create_symlink(outside, dir / "cache" / names[1].utf8_string());
    // Both saves succeed, yet the outside file keeps its text, and the second name is left as a
    // plain entry instead of the link.
    for (const wxString& name : names) EXPECT_TRUE(SaveCachedImage(image, name));
    EXPECT_EQ(testsupport::ReadFile(outside), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "cache" / names[1].utf8_string()));
    wxImage loaded;
    EXPECT_TRUE(LoadCachedImage(loaded, names[1]));
    // Cleared so that other tests do not find a cache folder set.
    gImageCacheFolder.clear();
}
