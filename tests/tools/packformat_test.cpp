// Writers and readers of the compressed icon formats: round trips, exact byte layouts checked
// against Python's zlib and struct, and rejection of damaged input.

#include "packtool/PackReader.h"
#include "packtool/PackWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace packtool;
using testsupport::TempDir;

namespace {

// mt19937 is fully specified by the standard, so a seed gives the same bytes on every platform.
// Each byte is the low 8 bits of one output.
std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// Reads the four bytes at pos as a little-endian unsigned value; pos + 4 must not pass the end of
// s.
uint32_t U32At(const std::string& s, size_t pos)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(s[pos + i])) << (8 * i);
    return v;
}

// A block with the given stated inflated length around a real zlib stream of data.
std::string BlockStating(const std::string& data, uint32_t stated)
{
    // Bytes 4 to 7 of a block hold the inflated length, the field that follows the count in a VMVI
    // file. Only that field is overwritten, so the stream and its count stay real.
    std::string block = MakeZlibBlock(data);
    for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<char>((stated >> (8 * i)) & 0xFF);
    return block;
}

}  // namespace

// Each input goes through the bare block and both file formats and must come back unchanged.
TEST(PackFormat, BlocksRoundTripAnyBytes)
{
    const std::string cases[] = {
        "x",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"320\"/>",
        std::string("a\0b\0\xff", 5),
        RandomBytes(200000, 7),              // incompressible
        std::string(3u * 1024 * 1024, 'q'),  // compresses far below its size
    };
    for (const std::string& data : cases) {
        std::string block = MakeZlibBlock(data);
        ASSERT_FALSE(block.empty());
        // Two blocks back to back: the position must land exactly behind each.
        std::string two = block + MakeZlibBlock("second");
        size_t pos = 0;
        std::string out;
        ASSERT_TRUE(ReadZlibBlock(two, pos, out));
        EXPECT_EQ(out, data);
        EXPECT_EQ(pos, block.size());
        ASSERT_TRUE(ReadZlibBlock(two, pos, out));
        EXPECT_EQ(out, "second");
        EXPECT_EQ(pos, two.size());

        std::string text;
        ASSERT_TRUE(ReadVmvi(MakeVmvi(data), text));
        EXPECT_EQ(text, data);
        ASSERT_TRUE(ReadIconSetFile(MakeIconSetFile(data), text));
        EXPECT_EQ(text, data);
    }
}

TEST(PackFormat, PackRoundTripAndExactLayout)
{
    // The names include a slash, and one entry's data is larger than 65535 bytes.
    std::vector<PackEntry> entries = {{"a", "xy"}, {"large/Home.vmvi", RandomBytes(70000, 3)}, {"_iconset", "I"}};
    std::string pack = MakePack(entries);
    std::vector<PackEntry> back;
    std::string error;
    ASSERT_TRUE(ReadPack(pack, back, &error)) << error;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].name, "large\\Home.vmvi");  // stored with the pack's separator
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back[i].data, entries[i].data);

    // The 13 bytes are the magic, a byte 1, the name a, the size 2 in four little-endian bytes,
    // the data xy and a final zero byte. An empty pack is the magic and that zero byte alone.
    EXPECT_EQ(MakePack({{"a", "xy"}}), std::string("VMPK\x01" "a\x02\x00\x00\x00" "xy\x00", 13));
    EXPECT_EQ(MakePack({}), std::string("VMPK\x00", 5));

    TempDir dir;
    ASSERT_TRUE(WritePackFile(dir / "_data", entries, &error)) << error;
    std::string onDisk;
    ASSERT_TRUE(ReadBytes(dir / "_data", onDisk));
    // The file on disk holds exactly the bytes MakePack builds.
    EXPECT_EQ(onDisk, pack);
}

TEST(PackFormat, VmviLayoutReadByPython)
{
    QUILLORA_REQUIRE_PROGRAM("/usr/bin/python3");
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 320 320\"><path d=\"M0 0h9\"/></svg>";
    const std::string vmvi = MakeVmvi(svg);
    ASSERT_GE(vmvi.size(), 12u);
    EXPECT_EQ(vmvi.substr(0, 4), "VMVI");
    EXPECT_EQ(U32At(vmvi, 4), vmvi.size() - 8);  // compressed length + 4
    EXPECT_EQ(U32At(vmvi, 8), svg.size());
    EXPECT_EQ(static_cast<unsigned char>(vmvi[12]) & 0x0F, 8);  // zlib header: deflate method

    TempDir dir;
    ASSERT_TRUE(WriteVmviFile(dir / "a.vmvi", svg));
    // Unpacks the 12-byte header as little-endian and checks the magic and the count. It then
    // inflates from byte 12 with zlib, checks the length, and prints the text for comparison.
    const char* script =
        "import struct,sys,zlib\n"
        "b=open(sys.argv[1],'rb').read()\n"
        "m,n,l=struct.unpack('<4sII',b[:12])\n"
        "assert m==b'VMVI' and n==len(b)-8, (m,n,len(b))\n"
        "t=zlib.decompress(b[12:])\n"
        "assert len(t)==l\n"
        "sys.stdout.write(t.decode())\n";
    auto r = testsupport::Run({"/usr/bin/python3", "-c", script, (dir / "a.vmvi").string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, svg);
}

TEST(PackFormat, ReadersRejectDamagedInput)
{
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    const std::string vmvi = MakeVmvi(svg);
    std::string out;
    std::string error;

    // Every truncation fails, and never with a partial result.
    for (size_t n = 0; n < vmvi.size(); ++n) {
        out = "untouched";
        EXPECT_FALSE(ReadVmvi(vmvi.substr(0, n), out)) << n;
        EXPECT_EQ(out, "untouched");
    }
    EXPECT_FALSE(ReadVmvi("VMVJ" + vmvi.substr(4), out, &error));
    EXPECT_NE(error.find("magic"), std::string::npos);
    EXPECT_FALSE(ReadIconSetFile(vmvi, out));  // a vector icon is no icon-set file
    EXPECT_FALSE(ReadVmvi(MakeIconSetFile(svg), out));

    size_t pos = 0;
    // A count below 4 cannot even cover the inflated-length field.
    EXPECT_FALSE(ReadZlibBlock(std::string("\x03\0\0\0\x01\0\0\0", 8), pos, out));  // n below 4
    EXPECT_FALSE(ReadZlibBlock(std::string("\xff\xff\xff\xff\x01\0\0\0", 8), pos, out));  // n beyond the input
    // Failed reads leave pos where it was.
    EXPECT_EQ(pos, 0u);
    // A complete stream whose count claims ten bytes more than the input holds.
    std::string overclaimed = MakeZlibBlock(svg);
    overclaimed[0] = static_cast<char>(overclaimed[0] + 10);
    EXPECT_FALSE(ReadZlibBlock(overclaimed, pos, out));
    // Ten padding bytes make the raised count fit, so the same block reads. This moves pos, hence
    // the reset after it.
    EXPECT_TRUE(ReadZlibBlock(overclaimed + std::string(10, '\0'), pos, out));
    pos = 0;

    // Stated length smaller than the data fails; larger succeeds with the real length; 0 fails.
    EXPECT_FALSE(ReadZlibBlock(BlockStating(svg, static_cast<uint32_t>(svg.size() - 1)), pos, out));
    ASSERT_TRUE(ReadZlibBlock(BlockStating(svg, static_cast<uint32_t>(svg.size() + 100)), pos, out));
    EXPECT_EQ(out, svg);
    pos = 0;
    EXPECT_FALSE(ReadZlibBlock(BlockStating(svg, 0), pos, out));
    EXPECT_FALSE(ReadZlibBlock(BlockStating(svg, 0xFFFFFFFFu), pos, out));  // beyond the inflate cap

    std::string corrupt = vmvi;
    // The last four bytes of a zlib stream are its Adler-32 checksum.
    corrupt[corrupt.size() - 1] ^= 0x55;  // Adler-32 no longer matches
    EXPECT_FALSE(ReadVmvi(corrupt, out));

    const std::string pack = MakePack({{"a", "xy"}, {"b", "z"}});
    std::vector<PackEntry> entries;
    // Every truncated prefix of a two-entry pack fails.
    for (size_t n = 0; n < pack.size(); ++n) EXPECT_FALSE(ReadPack(pack.substr(0, n), entries)) << n;
    // Ten bytes: the magic, a byte 1, the name a, a zero size and the final zero byte.
    EXPECT_FALSE(ReadPack(std::string("VMPK\x01" "a\0\0\0\0\0", 10), entries, &error));  // size 0
    EXPECT_NE(error.find("size 0"), std::string::npos);
    EXPECT_FALSE(ReadPack("VMPX" + pack.substr(4), entries));
}

TEST(PackFormat, WritersRefuseWhatCannotBeReadBack)
{
    std::string error;
    EXPECT_TRUE(MakeZlibBlock("", &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(MakeVmvi("").empty());
    // Empty, 256 characters, parent steps with either separator, absolute paths, a drive prefix,
    // an empty component and a control character.
    const std::string badNames[] = {"", std::string(256, 'n'), "../x", "large\\..\\x", "/abs", "\\abs",
                                    "C:x", "a//b", "a\nb"};
    for (const std::string& name : badNames) EXPECT_TRUE(MakePack({{name, "d"}}).empty()) << name;
    // A name of 255 characters is still accepted.
    EXPECT_FALSE(MakePack({{std::string(255, 'n'), "d"}}).empty());
    // Empty entry data is refused, matching ReadPack's rejection of size 0.
    EXPECT_TRUE(MakePack({{"a", ""}}).empty());

    TempDir dir;
    // The parent directory does not exist, so the file cannot be created.
    EXPECT_FALSE(WriteVmviFile(dir / "missing" / "a.vmvi", "<svg/>", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.vmvi"));
    // Empty content is refused without leaving a file behind.
    EXPECT_FALSE(WriteVmviFile(dir / "a.vmvi", "", &error));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.vmvi"));
}
