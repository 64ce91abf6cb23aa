/*
 * Reads the packed formats back: a vector icon or icon-set file is its magic followed by one zlib
 * block, and a pack is its magic followed by named entries and ended by a zero name length. A
 * block is a little-endian byte count, covering a 4-byte inflated length and the compressed bytes,
 * then that length, then the data, and ReadZlibBlock checks each field against the limits before
 * inflating. Every reader reports a failure through Fail, which fills the message only when a
 * string is passed.
 */
#include "packtool/PackReader.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace packtool {
namespace {

bool Fail(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

// Little-endian: the bytes 01 02 00 00 give 513. The size test is written so it cannot wrap below
// zero, and pos moves only on success.
bool ReadU32(std::string_view bytes, size_t& pos, uint32_t& value)
{
    if (pos > bytes.size() || bytes.size() - pos < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
    pos += 4;
    return true;
}

// Only the start of the file is checked for the magic; bytes after the block are not looked at.
bool ReadMagicAndBlock(std::string_view bytes, std::string_view magic, const char* what, std::string& out,
                       std::string* error)
{
    if (bytes.size() < magic.size() || bytes.substr(0, magic.size()) != magic)
        return Fail(error, std::string("not ") + what + " (magic '" + std::string(magic) + "' missing)");
    size_t pos = magic.size();
    return ReadZlibBlock(bytes, pos, out, error);
}

}  // namespace

bool ReadZlibBlock(std::string_view bytes, size_t& pos, std::string& out, std::string* error)
{
    // Works on a copy of pos so that the caller's position moves only when the whole block is
    // read.
    size_t at = pos;
    uint32_t count = 0, inflated = 0;
    if (!ReadU32(bytes, at, count)) return Fail(error, "block cut short in its byte count");
    // The count includes the 4-byte inflated length, so a count below 4 cannot hold it, and this
    // test also keeps count - 4 from wrapping.
    if (count < 4) return Fail(error, "block byte count below 4");
    if (count - 4 > kMaxCompressedSize) return Fail(error, "block larger than the limit");
    if (bytes.size() - at < count) return Fail(error, "block cut short: fewer bytes than its count");
    // This read cannot fail, as the test above left at least count bytes, and count is at least 4.
    ReadU32(bytes, at, inflated);
    if (inflated == 0) return Fail(error, "block states an inflated length of 0");
    if (inflated > kMaxInflatedSize) return Fail(error, "block inflates beyond the limit");
    // The stated length is an upper bound: uncompress fails with a buffer error when the data
    // inflates to more than this buffer holds.
    std::string result(inflated, '\0');
    uLongf resultSize = inflated;
    int rc = uncompress(reinterpret_cast<Bytef*>(result.data()), &resultSize,
                        reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uLong>(count - 4));
    if (rc != Z_OK) return Fail(error, std::string("block does not inflate: ") + zError(rc));
    if (resultSize == 0) return Fail(error, "block inflates to nothing");
    // Data that inflates to less than the stated length is kept at its true size.
    result.resize(resultSize);
    out = std::move(result);
    // Starting at pos 4 with a count of 10, the two reads leave at at 12 and the 6 data bytes end
    // at 18, which is where the next read starts.
    pos = at + (count - 4);
    return true;
}

bool ReadVmvi(std::string_view bytes, std::string& svgText, std::string* error)
{
    return ReadMagicAndBlock(bytes, kVmviMagic, "a vector icon file", svgText, error);
}

bool ReadIconSetFile(std::string_view bytes, std::string& xmlText, std::string* error)
{
    return ReadMagicAndBlock(bytes, kIconSetMagic, "an icon-set information file", xmlText, error);
}

// Each entry is a one-byte name length (1 to 255), the name, a 4-byte size and the data. Names are
// kept as they are, duplicates included, and bytes after the end marker are ignored. On failure,
// entries keeps those read before it.
bool ReadPack(std::string_view bytes, std::vector<PackEntry>& entries, std::string* error)
{
    entries.clear();
    if (bytes.size() < kPackMagic.size() || bytes.substr(0, kPackMagic.size()) != kPackMagic)
        return Fail(error, "not an icon pack (magic 'VMPK' missing)");
    size_t pos = kPackMagic.size();
    for (;;) {
        // A pack that holds no entries is still its magic plus a single zero byte; running out of
        // bytes before that byte is an error.
        if (pos >= bytes.size()) return Fail(error, "pack ends before its end marker");
        size_t nameLength = static_cast<unsigned char>(bytes[pos++]);
        if (nameLength == 0) return true;
        if (bytes.size() - pos < nameLength) return Fail(error, "pack cut short in an entry name");
        PackEntry entry;
        entry.name.assign(bytes.substr(pos, nameLength));
        pos += nameLength;
        uint32_t size = 0;
        if (!ReadU32(bytes, pos, size)) return Fail(error, "pack cut short in the size of '" + entry.name + "'");
        if (size == 0) return Fail(error, "pack entry '" + entry.name + "' has size 0");
        if (bytes.size() - pos < size) return Fail(error, "pack cut short in the data of '" + entry.name + "'");
        entry.data.assign(bytes.substr(pos, size));
        pos += size;
        entries.push_back(std::move(entry));
    }
}

bool ReadBytes(const std::filesystem::path& path, std::string& bytes, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(error, "cannot open '" + path.string() + "'");
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Only a read error counts; reaching the end of the file is how the copy above normally stops.
    if (file.bad()) return Fail(error, "cannot read '" + path.string() + "'");
    return true;
}

}  // namespace packtool
