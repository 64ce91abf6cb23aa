/*
 * Tests for reading a length-prefixed zlib block from an open file: a little-endian word n counts
 * the stated-length word plus the zlib stream, followed by that stated inflated length and the
 * stream. ReadZlibBlock returns the inflated length with a NUL-terminated buffer freed with
 * std::free, or 0 with the buffer left null. Further tests check magic-tagged block files, the
 * big-endian 16-bit reader, and files written by the pack tool's writer.
 */
#include "utilities/ZlibBlock.h"

#include "TestSupport.h"

#include <wx/file.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>

using testsupport::TempDir;

namespace {

// Least significant byte first.
std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// Starts with compressBound capacity; compress lowers `size` to the real stream length before the
// resize.
std::string Deflate(const std::string& data) {
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
    out.resize(size);
    return out;
}

// A block stating the given inflated length around the zlib stream of data.
std::string Block(const std::string& data, uint32_t statedLength) {
    const std::string stream = Deflate(data);
    // The first word adds 4 because it also counts the stated-length word: a 20-byte stream gives
    // 24.
    return Le32(uint32_t(stream.size() + 4)) + Le32(statedLength) + stream;
}

}  // namespace

TEST(ZlibBlock, ReadsBlocksAndRejectsBadOnes) {
    const std::string svg = "<svg width=\"320\" height=\"320\"/>";
    const uint32_t n = uint32_t(svg.size());
    const std::string good = Block(svg, n);
    struct Case { const char* what; std::string bytes; uint32_t expected; };
    // A stated length above the real one is accepted and the real length returned. A smaller or
    // zero one, one above kMaxInflatedBlock, an n of 4 (no stream) and an empty inflation all give
    // 0.
    const Case cases[] = {
        {"exact length", good, n},
        {"stated length larger", Block(svg, n + 100), n},
        {"stated length smaller", Block(svg, n - 1), 0},
        {"stated length zero", Block(svg, 0), 0},
        {"stated length beyond cap", Block(svg, uint32_t(kMaxInflatedBlock + 1)), 0},
        {"empty file", "", 0},
        {"ends inside n", good.substr(0, 3), 0},
        {"n below 4", Le32(3) + "abc", 0},
        {"n of 4", Le32(4) + Le32(10), 0},
        {"n beyond cap", Le32(0xFFFFFFFFu) + good, 0},
        {"ends inside the stream", good.substr(0, good.size() - 3), 0},
        {"garbage stream", Le32(12) + Le32(5) + "notzlib!", 0},
        {"inflates to nothing", Block("", 10), 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir / "block";
        // "TAIL" follows every block so a successful read can prove the file position ends exactly
        // after the block.
        ASSERT_TRUE(testsupport::WriteFile(path, c.bytes + "TAIL"));
        wxFile file(path.string());
        unsigned char* buffer = nullptr;
        const uint32_t length = ReadZlibBlock(&buffer, file);
        EXPECT_EQ(length, c.expected) << c.what;
        if (c.expected) {
            ASSERT_NE(buffer, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), length), svg) << c.what;
            // The byte after the data must be the terminating 0.
            EXPECT_EQ(buffer[length], 0) << c.what;
            char tail[4];
            EXPECT_EQ(file.Read(tail, 4), 4);  // the file is left just behind the block
            EXPECT_EQ(std::string(tail, 4), "TAIL");
            std::free(buffer);
        } else {
            EXPECT_EQ(buffer, nullptr) << c.what;
        }
    }
}

// ReadVmviFile accepts only the "VMVI" tag; the "INFO" file reads through ReadMagicBlockFile with
// kIconSetInfoMagic. Each failure, including a short file, a missing file and a folder, leaves
// `data` as it was.
TEST(ZlibBlock, MagicFilesAreCheckedBeforeTheBlock) {
    TempDir dir;
    const std::string svg = "<svg/>";
    testsupport::WriteFile(dir / "good.vmvi", "VMVI" + Block(svg, 6));
    testsupport::WriteFile(dir / "info.vmvi", "INFO" + Block(svg, 6));
    testsupport::WriteFile(dir / "short.vmvi", "VMV");
    std::string data = "untouched";
    EXPECT_TRUE(ReadVmviFile((dir / "good.vmvi").string(), data));
    EXPECT_EQ(data, svg);
    data = "untouched";
    for (const char* bad : {"info.vmvi", "short.vmvi", "missing.vmvi"}) {
        EXPECT_FALSE(ReadVmviFile((dir / bad).string(), data)) << bad;
        EXPECT_EQ(data, "untouched");
    }
    EXPECT_TRUE(ReadMagicBlockFile((dir / "info.vmvi").string(), kIconSetInfoMagic, data));
    EXPECT_FALSE(ReadVmviFile(dir.path().string(), data));  // a folder
}

TEST(ZlibBlock, ReadUInt16BigEndian) {
    TempDir dir;
    testsupport::WriteFile(dir / "u16", std::string("\x12\x34\xFF", 3));
    wxFile file((dir / "u16").string());
    // High byte first: 0x12, 0x34 gives 0x1234. The second call sees 0xFF and then the end, giving
    // 0xFF00.
    EXPECT_EQ(ReadUInt16BE(file), 0x1234);
    EXPECT_EQ(ReadUInt16BE(file), 0xFF00);  // a missing byte counts as 0
}

#include "packtool/PackWriter.h"

#include <random>

// Files made by the project's fixture writer read back exactly.
TEST(ZlibBlock, FixtureWriterFilesReadBack) {
    // A fixed seed keeps the 1 MiB of noise, which barely compresses, the same on every run; the 3
    // MiB run of 'a' is the opposite, highly compressible case.
    std::mt19937 random(7);
    std::string noise(1 << 20, '\0');
    for (char& c : noise) c = char(random());
    const std::string texts[] = {"<svg/>", "<svg><title>K\xC3\xA4se \xE2\x82\xAC</title></svg>", noise,
                                 std::string(3 << 20, 'a')};
    TempDir dir;
    for (const std::string& text : texts) {
        ASSERT_TRUE(packtool::WriteVmviFile(dir / "x.vmvi", text));
        std::string read;
        EXPECT_TRUE(ReadVmviFile((dir / "x.vmvi").string(), read));
        EXPECT_EQ(read, text);
        ASSERT_TRUE(packtool::WriteIconSetFile(dir / "_iconset", text));
        EXPECT_FALSE(ReadVmviFile((dir / "_iconset").string(), read));  // "INFO" is not "VMVI"
        read.clear();
        EXPECT_TRUE(ReadMagicBlockFile((dir / "_iconset").string(), kIconSetInfoMagic, read));
        EXPECT_EQ(read, text);
    }
}
