// The bitmap encoders: exact byte layouts, and the files read back by independent decoders
// (Pillow, icotool, icns2png, identify) with our pixels.
#include "utilities/BitmapEncoders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <wx/file.h>

#include "TestSupport.h"

namespace {

using testsupport::TempDir;

// Reads four bytes at offset at as little-endian; the caller must keep at + 4 within s. For
// example, the bytes 36 04 00 00 give 1078.
uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
    return v;
}
// Big-endian counterpart of Le32, used for the icns headers.
uint32_t Be32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | uint8_t(s[at + i]);
    return v;
}

/// A test picture with a flat area (runs for the packers), gradients (literals), fully transparent,
/// half transparent and opaque pixels. The same size always gives the same picture.
wxImage Pattern(int w, int h, bool alpha = true) {
    // The top third is one flat colour and the rest varies with x and y. Alpha is 0 where (x + y)
    // % 5 == 0, otherwise 128 in columns with x % 3 == 0, and 255 elsewhere; for example, (3, 1)
    // gets 128.
    wxImage image(w, h);
    if (alpha) image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (y < h / 3) {
                image.SetRGB(x, y, 30, 144, 255);
            } else {
                image.SetRGB(x, y, (x * 255) / w, (y * 255) / h, (x * 7 + y * 13 + w) & 0xFF);
            }
            if (alpha) image.SetAlpha(x, y, (x + y) % 5 == 0 ? 0 : (x % 3 == 0 ? 128 : 255));
        }
    return image;
}

/// Leaves the source pixels beside the encoded files for the checking script.
void SaveSource(const TempDir& dir, const wxImage& image) {
    // Writes the pixels as RGBA rows, top to bottom, with alpha 255 when the image has none. The
    // file name depends on the size alone, so two images of the same size in one folder must be
    // identical.
    std::string raw;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            raw += char(image.GetRed(x, y));
            raw += char(image.GetGreen(x, y));
            raw += char(image.GetBlue(x, y));
            raw += char(image.HasAlpha() ? image.GetAlpha(x, y) : 255);
        }
    ASSERT_TRUE(testsupport::WriteFile(
        dir / ("src_" + std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + ".rgba"), raw));
}

/// Runs the Pillow checks of one kind over files in `dir`, whose source pixels lie beside them.
testsupport::RunResult CheckWithPillow(const std::string& kind, const std::vector<std::filesystem::path>& files,
                                       const TempDir& dir) {
    // Runs the checking script with the system python3, passing the kind, the folder with the
    // source pixels, and then the files to check.
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     (testsupport::SourceDir() / "tests/utilities/check_bitmaps.py").string(), kind,
                                     dir.path().string()};
    for (const auto& file : files) argv.push_back(file.string());
    return testsupport::Run(argv);
}

// Narrows each int to a byte so that expected packets can be written as plain lists.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(uint8_t(b));
    return v;
}

bool HavePillow() {
    // Pillow counts as present when python3 can import PIL without error.
    return testsupport::Run({"/usr/bin/python3", "-c", "import PIL"}).status == 0;
}

}  // namespace

// The tests show the packet layout: a header below 0x80 is followed by header + 1 literal bytes,
// and a header of 0x80 or more repeats the next byte header - 0x80 + 3 times. So 129 nines become
// one literal and a 128-byte run, and the leftover bytes at the front become literals.
TEST(IcnsRleEncode, PacketsFormedFromTheEnd) {
    const std::vector<uint8_t> five(5, 7), abc = {1, 2, 3}, many(129, 9), some(130, 4);
    EXPECT_EQ(IcnsRleEncode(five.data(), five.size()), Bytes({0x82, 7}));
    EXPECT_EQ(IcnsRleEncode(abc.data(), abc.size()), Bytes({0x02, 1, 2, 3}));
    EXPECT_EQ(IcnsRleEncode(many.data(), many.size()), Bytes({0x00, 9, 0xFD, 9}));
    EXPECT_EQ(IcnsRleEncode(some.data(), some.size()), Bytes({0x01, 4, 4, 0xFD, 4}));
    EXPECT_TRUE(IcnsRleEncode(nullptr, 0).empty());

    // A long stretch of different bytes is split into literal packets of at most 128, the short
    // one first.
    std::vector<uint8_t> ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i * 3 % 251 + (i & 1));
    const std::vector<uint8_t> packed = IcnsRleEncode(ramp.data(), ramp.size());
    // The 300 bytes hold no repeats, so they cost 300 data bytes plus three headers, split as 44 +
    // 128 + 128.
    ASSERT_EQ(packed.size(), 303u);
    // The short packet comes first with header 43, that is 44 - 1; the next header, at offset 1 +
    // 44, is 127 for 128 literals.
    EXPECT_EQ(packed[0], 300 - 256 - 1);
    EXPECT_EQ(packed[1 + 44], 127);
}

TEST(BmpEncoder, HeaderLayouts) {
    const wxImage image = Pattern(16, 16);
    std::vector<uint8_t> v3 = EncodeDibImage(image, 96, false, false);
    // With alpha the pixels take 32 bits: a 14-byte file header plus a 40-byte info header give
    // 54, and 16 * 16 * 4 = 1024 pixel bytes make 1078.
    ASSERT_EQ(v3.size(), 1078u);
    std::string s(v3.begin(), v3.end());
    EXPECT_EQ(Le32(s, 2), 1078u);
    EXPECT_EQ(Le32(s, 10), 54u);
    EXPECT_EQ(Le32(s, 34), 1024u);
    // Offset 38 holds the horizontal resolution in pixels per metre: 96 / 0.0254 = 3779.5,
    // truncated to 3779.
    EXPECT_EQ(Le32(s, 38), 3779u);

    std::vector<uint8_t> v4 = EncodeDibImage(image, 72, true, false);
    ASSERT_EQ(v4.size(), 1146u);
    s.assign(v4.begin(), v4.end());
    // With the 108-byte header, pixels start at 14 + 108 = 122, and 122 + 1024 = 1146.
    EXPECT_EQ(Le32(s, 10), 122u);
    EXPECT_EQ(Le32(s, 14), 108u);
    EXPECT_EQ(Le32(s, 34), 1024u);
    // Offset 42 is the vertical resolution; 72 / 0.0254 = 2834.6 gives 2834.
    EXPECT_EQ(Le32(s, 42), 2834u);
    // Offset 66 is the alpha channel mask, which follows the red, green and blue masks at 54, 58
    // and 62.
    EXPECT_EQ(Le32(s, 66), 0xFF000000u);

    // 3 x 1 without alpha: rows of 9 colour bytes and 3 zero bytes.
    wxImage small(3, 1);
    small.SetRGB(0, 0, 1, 2, 3);
    small.SetRGB(1, 0, 4, 5, 6);
    small.SetRGB(2, 0, 7, 8, 9);
    std::vector<uint8_t> rgb = EncodeDibImage(small, 96, false, false);
    ASSERT_EQ(rgb.size(), 54u + 12u);
    // Without alpha each pixel is written blue, green, red, and the 9-byte row is padded with
    // zeros to the next multiple of 4, giving 12.
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin() + 54, rgb.end()), Bytes({3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));

    // The default resolution comes from the option global.
    gDefaultSaveBitmapPPI = 72;
    // A resolution of 0 takes gDefaultSaveBitmapPPI. The temporary vector lives until the end of
    // the full expression, so its data stays valid while the 66 bytes are copied.
    s = std::string(reinterpret_cast<const char*>(EncodeDibImage(small, 0, false, false).data()), 66);
    EXPECT_EQ(Le32(s, 38), 2834u);
    // Set back to 96 so that later tests see the value used above.
    gDefaultSaveBitmapPPI = 96;

    EXPECT_TRUE(EncodeDibImage(wxImage(), 96, false, false).empty());
}

TEST(BmpEncoder, PillowReadsOurPixels) {
    QUILLORA_SKIP_OR_FAIL_UNLESS(HavePillow(), "Pillow is not installed");
    TempDir dir;
    struct Case {
        int w, h;
        bool alpha, v4;
    } cases[] = {{16, 16, true, false}, {16, 16, true, true}, {37, 5, false, false}, {3, 1, false, true},
                 {33, 17, true, false}, {33, 17, true, true}};
    std::vector<std::filesystem::path> files;
    for (const Case& c : cases) {
        const wxImage image = Pattern(c.w, c.h, c.alpha);
        SaveSource(dir, image);
        files.push_back(dir / ("test" + std::to_string(files.size()) + ".bmp"));
        // SaveImageFile takes no header choice, so the global is switched around each call and
        // then put back.
        const bool kept = gBmpSaveHeaderV4;
        gBmpSaveHeaderV4 = c.v4;
        ASSERT_TRUE(SaveImageFile(image, files.back().string(), wxBITMAP_TYPE_BMP, 0));
        gBmpSaveHeaderV4 = kept;
    }
    auto r = CheckWithPillow("bmp", files, dir);
    EXPECT_EQ(r.status, 0) << r.output;
    // 40-byte and 108-byte headers, 24 and 32 bits.
    for (const char* kind : {"bmp40/24", "bmp40/32", "bmp108/32"})
        EXPECT_NE(r.output.find(kind), std::string::npos) << kind << "\n" << r.output;
}

TEST(BmpEncoder, WritesAreCheckedAndNothingHalfWritten) {
    TempDir dir;
    const wxImage image = Pattern(8, 8);
    // A folder that does not exist and an empty image must both fail, and the failed write must
    // leave no x.bmp behind.
    EXPECT_FALSE(WriteDibImage(image, (dir / "missing/folder/x.bmp").string(), 96, false, nullptr, false));
    EXPECT_FALSE(WriteDibImage(wxImage(), (dir / "x.bmp").string(), 96, false, nullptr, false));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
    EXPECT_FALSE(SaveImageFile(image, (dir / "x.gif").string(), 13, 0));
    // A path that names a folder or a device is never replaced.
    std::filesystem::create_directory(dir / "folder.ico");
    EXPECT_FALSE(WriteIcoFile({image}, (dir / "folder.ico").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ico"));

    // A file opened read-only refuses the write, and the failure is reported.
    testsupport::WriteFile(dir / "ro.bin", "");
    wxFile readOnly((dir / "ro.bin").string(), wxFile::read);
    ASSERT_TRUE(readOnly.IsOpened());
    EXPECT_FALSE(WriteDibImage(image, "", 96, false, &readOnly, false));
    size_t count = 99;
    // The count is set to 0 when the write fails; starting it at 99 shows that it was written.
    EXPECT_FALSE(WritePngData(image, "", &readOnly, &count));
    EXPECT_EQ(count, 0u);

    // A full disk: /dev/full accepts opening and fails every write.
    if (std::filesystem::exists("/dev/full")) {
        // /dev/full is a Linux device, hence the existence check around this part.
        wxFile full("/dev/full", wxFile::write);
        ASSERT_TRUE(full.IsOpened());
        EXPECT_FALSE(WriteDibImage(image, "", 96, false, &full, false));
    }

    // Into an open file at its position, PNG bytes counted.
    wxFile out((dir / "both.bin").string(), wxFile::write);
    // An empty file name together with an open wxFile writes at the file's current position. The 8
    // x 8 DIB takes 54 + 8 * 8 * 4 = 310 bytes, and the PNG that follows must take exactly count
    // bytes.
    ASSERT_TRUE(WriteDibImage(image, "", 96, false, &out, false));
    ASSERT_TRUE(WritePngData(image, "", &out, &count));
    out.Close();
    const std::string both = testsupport::ReadFile(dir / "both.bin");
    ASSERT_EQ(both.size(), 54 + 256 + count);
    EXPECT_EQ(both.substr(54 + 256, 4), "\x89PNG");
}

TEST(ImageFiles, PngAndJpegThroughTheToolkit) {
    TempDir dir;
    const wxImage image = Pattern(20, 10);
    ASSERT_TRUE(SaveImageFile(image, (dir / "a.png").string(), wxBITMAP_TYPE_PNG, 0));
    ASSERT_TRUE(SaveImageFile(image, (dir / "a.jpg").string(), wxBITMAP_TYPE_JPEG, 0));
    wxImage png((dir / "a.png").string(), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(png.IsOk());
    // Pixel (1, 0) has alpha 255, since (1 + 0) % 5 and 1 % 3 are both non-zero. At (7, 8), red is
    // 7 * 255 / 20 = 89, because row 8 lies below the flat top third.
    EXPECT_EQ(png.GetAlpha(1, 0), image.GetAlpha(1, 0));
    EXPECT_EQ(png.GetRed(7, 8), image.GetRed(7, 8));
    // Every JPEG starts with the bytes FF D8.
    EXPECT_EQ(testsupport::ReadFile(dir / "a.jpg").substr(0, 2), "\xFF\xD8");
}

/// Grey levels (R = G = B) with every alpha kind; transparent pixels keep a grey of their own.
wxImage GreyPattern(int w, int h, bool alpha) {
    // The left half is black and the right half a varying grey. Alpha is 0 where (x + 2y) % 7 ==
    // 0, and (5x + y) & 0xFF elsewhere, which also yields other values such as 255.
    wxImage image(w, h);
    if (alpha) image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int g = x < w / 2 ? 0 : (x * 31 + y * 17) & 0xFF;
            image.SetRGB(x, y, g, g, g);
            if (alpha) image.SetAlpha(x, y, (x + 2 * y) % 7 == 0 ? 0 : (x * 5 + y) & 0xFF);
        }
    return image;
}

TEST(ImageFiles, PngFilesDecodeToTheSamePixels) {
    QUILLORA_SKIP_OR_FAIL_UNLESS(HavePillow(), "Pillow is not installed");
    TempDir dir;
    wxImage noise(64, 64);
    noise.InitAlpha();
    uint32_t state = 1;
    for (int i = 0; i < 64 * 64; ++i) {
        // A linear congruential generator seeded with 1 makes the noise the same on every run; the
        // top byte of each step is one colour channel, and the alpha takes bits 16 to 23 of the
        // state after the blue step.
        for (int c = 0; c < 3; ++c) noise.GetData()[i * 3 + c] = uint8_t((state = state * 1103515245u + 12345u) >> 24);
        noise.GetAlpha()[i] = uint8_t(state >> 16);
    }
    // Files saved as files may store grey images as grey; PNGs for icon containers stay truecolour.
    const struct Case {
        wxImage image;
        bool asFile;
        const char* mode;
    } cases[] = {{Pattern(20, 10), true, "RGBA"},       {Pattern(21, 9, false), true, "RGB"},
                 {GreyPattern(300, 3, true), true, "LA"}, {GreyPattern(7, 5, false), true, "L"},
                 {GreyPattern(1, 1, true), true, "LA"},   {GreyPattern(19, 11, true), false, "RGBA"},
                 {Pattern(33, 40), false, "RGBA"},      {noise, true, "RGBA"}};
    std::vector<std::filesystem::path> files;
    for (const Case& c : cases) {
        SaveSource(dir, c.image);
        files.push_back(dir / ("test" + std::to_string(files.size()) + ".png"));
        if (c.asFile) {
            ASSERT_TRUE(SaveImageFile(c.image, files.back().string(), wxBITMAP_TYPE_PNG, 0));
        } else {
            const std::vector<uint8_t> png = EncodePng(c.image);
            ASSERT_TRUE(testsupport::WriteFile(files.back(), std::string(png.begin(), png.end())));
        }
    }
    auto r = CheckWithPillow("png", files, dir);
    ASSERT_EQ(r.status, 0) << r.output;
    size_t at = 0;
    for (const Case& c : cases) {
        const std::string line = "png " + std::string(c.mode) + " " + std::to_string(c.image.GetWidth()) + "x" +
                                 std::to_string(c.image.GetHeight()) + "\n";
        // The search continues from the previous match, so the script must report the files in the
        // same order as the cases.
        at = r.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << r.output;
    }
}

TEST(IcoEncoder, DirectoryLayout) {
    TempDir dir;
    const auto file = dir / "a.ico";
    ASSERT_TRUE(WriteIcoFile({Pattern(16, 16), Pattern(256, 256)}, file.string()));
    const std::string s = testsupport::ReadFile(file);
    // The first four bytes are the reserved word 0 and the type 1, read together as 0x00010000.
    EXPECT_EQ(Le32(s, 0), 0x00010000u);
    EXPECT_EQ(uint8_t(s[6]), 16);
    // Each directory entry is 16 bytes, starting at offset 6; a 16 x 16 entry takes 40 + 1024 + 64
    // = 1128 bytes, where 64 is the 1-bit mask of 16 rows at 4 bytes each.
    EXPECT_EQ(Le32(s, 6 + 8), 1128u);
    EXPECT_EQ(Le32(s, 6 + 12), 6u + 32u);
    // A width byte of 0 stands for 256; that entry is stored as a PNG placed after the first
    // image.
    EXPECT_EQ(uint8_t(s[22]), 0);
    EXPECT_EQ(Le32(s, 22 + 12), 38u + 1128u);
    EXPECT_EQ(Le32(s, 22 + 8), s.size() - 38 - 1128);
    EXPECT_EQ(s.substr(38 + 1128, 4), "\x89PNG");
    // The icon DIB: double height, no resolution.
    EXPECT_EQ(Le32(s, 38 + 8), 32u);
    // Offset 20 of the DIB is the image size: 1024 colour bytes plus the 64-byte mask.
    EXPECT_EQ(Le32(s, 38 + 20), 16u * 16u * 4u + 64u);

    EXPECT_FALSE(WriteIcoFile({}, (dir / "empty.ico").string()));
    // One bad image fails the whole write, and no file is left behind.
    EXPECT_FALSE(WriteIcoFile({Pattern(16, 16), wxImage()}, (dir / "bad.ico").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.ico"));
}

TEST(IcoEncoder, DecodersReadEveryEntry) {
    QUILLORA_SKIP_OR_FAIL_UNLESS(HavePillow(), "Pillow is not installed");
    TempDir dir;
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 72, 96, 128, 256};
    std::vector<wxImage> images;
    for (int s : sizes) {
        images.push_back(Pattern(s, s));
        SaveSource(dir, images.back());
    }
    const auto file = dir / "all.ico";
    ASSERT_TRUE(WriteIcoFile(images, file.string()));
    auto r = CheckWithPillow("ico", {file}, dir);
    EXPECT_EQ(r.status, 0) << r.output;

    // Each external decoder is used only when UseProgram allows it; icotool lists width, height
    // and bit depth, and identify prints each frame's geometry.
    if (testsupport::UseProgram("icotool")) {
        r = testsupport::Run({"icotool", "-l", file.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        for (int s : sizes) {
            const std::string entry = "--width=" + std::to_string(s) + " --height=" + std::to_string(s) +
                                      " --bit-depth=32";
            EXPECT_NE(r.output.find(entry), std::string::npos) << entry << "\n" << r.output;
        }
    }
    if (testsupport::UseProgram("identify")) {
        r = testsupport::Run({"identify", file.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        for (int s : sizes) {
            const std::string geometry = " " + std::to_string(s) + "x" + std::to_string(s) + " ";
            EXPECT_NE(r.output.find(geometry), std::string::npos) << geometry << "\n" << r.output;
        }
    }
}

TEST(IcnsEncoder, ElementOrderAndLengths) {
    std::vector<wxImage> images;
    for (int s : {16, 32, 32, 48, 128, 256, 512}) images.push_back(Pattern(s, s));
    const std::vector<uint8_t> bytes = EncodeIcns(images);
    const std::string s(bytes.begin(), bytes.end());
    ASSERT_EQ(s.substr(0, 4), "icns");
    // The big-endian length at offset 4 must equal the whole file size.
    EXPECT_EQ(Be32(s, 4), s.size());
    std::vector<std::string> codes;
    // Each element is a four-byte code and a big-endian length that counts its own 8-byte header,
    // and the walk advances by that length.
    for (size_t at = 8; at + 8 <= s.size();) {
        codes.push_back(s.substr(at, 4));
        const uint32_t length = Be32(s, at + 4);
        if (codes.back() == "it32") {
            // The it32 data begins with four zero bytes.
            EXPECT_EQ(Be32(s, at + 8), 0u);
        }
        if (codes.back().find("mk") != std::string::npos) {
            const uint32_t side = codes.back() == "s8mk" ? 16 : codes.back() == "l8mk" ? 32
                                : codes.back() == "h8mk" ? 48 : 128;
            // A mask holds one byte per pixel after its 8-byte header, so s8mk is 8 + 16 * 16 =
            // 264 bytes long.
            EXPECT_EQ(length, 8 + side * side) << codes.back();
        }
        // A length of 8 or less would stop the walk from moving past the header, so the assertion
        // ends the loop instead.
        ASSERT_GT(length, 8u);
        at += length;
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"h8mk", "icp4", "icp5", "ic07", "ic08", "ic09", "ic11", "ic13",
                                               "ic14", "ih32", "il32", "is32", "it32", "l8mk", "s8mk", "t8mk"}));

    // Widths the format has no element for give nothing; an image without alpha cannot be packed.
    EXPECT_TRUE(EncodeIcns({Pattern(20, 20)}).empty());
    std::vector<IcnsElement> elements;
    // A failed collection leaves the element list empty.
    EXPECT_FALSE(CollectIcnsElements({Pattern(48, 48, false)}, elements));
    EXPECT_TRUE(elements.empty());
    // IcnsTypeCode and IcnsTypeIndex are inverses; the types from kIcnsFirstPngType on hold PNG
    // data, which puts icp4 among them and t8mk before them.
    EXPECT_EQ(IcnsTypeIndex(IcnsTypeCode(30)), 30);
    EXPECT_GE(IcnsTypeIndex("icp4"), kIcnsFirstPngType);
    EXPECT_LT(IcnsTypeIndex("t8mk"), kIcnsFirstPngType);
}

TEST(IcnsEncoder, DecodersReadEveryElement) {
    QUILLORA_SKIP_OR_FAIL_UNLESS(HavePillow(), "Pillow is not installed");
    TempDir dir;
    const int sizes[] = {16, 32, 32, 48, 64, 128, 256, 512, 1024};
    std::vector<wxImage> images;
    for (int s : sizes) {
        images.push_back(Pattern(s, s));
        SaveSource(dir, images.back());
    }
    const auto file = dir / "all.icns";
    ASSERT_TRUE(WriteIcnsFile(images, file.string()));
    auto r = CheckWithPillow("icns", {file}, dir);
    ASSERT_EQ(r.status, 0) << r.output;
    // The script prints "icns-" and the code for each element it decoded; the list includes icp6
    // for 64 and ic10 for 1024, which the layout test does not produce.
    for (const char* code : {"icp4", "is32", "icp5", "il32", "ic11", "ih32", "icp6", "ic07", "it32", "ic08",
                             "ic13", "ic09", "ic14", "ic10"})
        EXPECT_NE(r.output.find(std::string("icns-") + code + " "), std::string::npos) << code << "\n" << r.output;

    if (testsupport::UseProgram("icns2png")) {
        // icns2png knows the classic packed elements and their masks.
        r = testsupport::Run({"icns2png", "-l", file.string()});
        ASSERT_EQ(r.status, 0) << r.output;
        for (const char* code : {"is32", "s8mk", "il32", "l8mk", "ih32", "h8mk", "it32", "t8mk"})
            EXPECT_NE(r.output.find(code), std::string::npos) << code << "\n" << r.output;
    }
}

TEST(ClipboardDibV5, BlockLayoutAndPillowDecode) {
    const wxImage image = Pattern(13, 7);
    const std::vector<uint8_t> block = CreateClipboardDibV5(image);
    // The block has no file header: a 124-byte header followed by 13 * 7 pixels of 4 bytes each.
    ASSERT_EQ(block.size(), 124u + 13u * 4u * 7u);
    const std::string s(block.begin(), block.end());
    EXPECT_EQ(Le32(s, 0), 124u);
    EXPECT_EQ(Le32(s, 20), 13u * 4u * 7u);
    EXPECT_EQ(Le32(s, 24), 3779u);
    // Offset 52 is the alpha mask, after the colour masks at 40, 44 and 48; offset 24 holds 96 dpi
    // as 3779 pixels per metre, and offsets 56 and 108 are header fields with fixed values.
    EXPECT_EQ(Le32(s, 52), 0xFF000000u);
    EXPECT_EQ(Le32(s, 56), 0x73524742u);
    EXPECT_EQ(Le32(s, 108), 4u);
    // Without alpha every pixel is opaque.
    const std::vector<uint8_t> opaque = CreateClipboardDibV5(Pattern(2, 2, false));
    // Byte 124 + 3 is the alpha of the first pixel, stored after its blue, green and red.
    EXPECT_EQ(opaque[124 + 3], 255);
    EXPECT_TRUE(CreateClipboardDibV5(wxImage()).empty());

    // The layout checks above run even without Pillow; only the decoding check that follows is
    // skipped.
    QUILLORA_SKIP_OR_FAIL_UNLESS(HavePillow(), "Pillow is not installed");
    TempDir dir;
    SaveSource(dir, image);
    ASSERT_TRUE(testsupport::WriteFile(dir / "block.bin", s));
    auto r = CheckWithPillow("dibv5", {dir / "block.bin"}, dir);
    EXPECT_EQ(r.status, 0) << r.output;
}
