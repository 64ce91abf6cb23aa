/*
 * Builds the exact bytes of the icon formats and writes them to disk. Each builder reports failure
 * as an empty string, with the reason in the optional error text. The Write functions then skip
 * writing entirely, so the error they return is the builder's. MakeVmvi and MakeIconSetFile share
 * MagicAndBlock, which puts a four-byte magic before one MakeZlibBlock block. MakePack checks
 * every name through StoredEntryName before copying it.
 */
#include "packtool/PackWriter.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>

namespace packtool {
namespace {

void SetError(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
}

void AppendU32(std::string& out, uint32_t v)
{
    // Little-endian, lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A name is stored as given, with "/" turned into "\"; it must stay inside the pack's folder.
bool StoredEntryName(std::string_view name, std::string& stored, std::string* error)
{
    if (name.empty() || name.size() > 255) {
        SetError(error, "entry name must be 1 to 255 bytes: '" + std::string(name) + "'");
        return false;
    }
    stored.assign(name);
    for (char& c : stored) {
        if (c == '/') c = '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            SetError(error, "entry name holds a control character: '" + std::string(name) + "'");
            return false;
        }
    }
    // A leading separator or a drive letter such as "C:icons" makes the name absolute.
    if (stored.front() == '\\' || (stored.size() > 1 && stored[1] == ':')) {
        SetError(error, "entry name is absolute: '" + std::string(name) + "'");
        return false;
    }
    // Walks the parts between separators, so a doubled or trailing separator yields an empty part:
    // "a\" fails on its second pass with start 2 and end 2. After the last part, start passes the
    // size and the loop ends.
    size_t start = 0;
    while (start <= stored.size()) {
        size_t end = stored.find('\\', start);
        if (end == std::string::npos) end = stored.size();
        std::string_view part(stored.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") {
            SetError(error, "entry name has an empty, '.' or '..' part: '" + std::string(name) + "'");
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string MagicAndBlock(std::string_view magic, std::string_view data, std::string* error)
{
    std::string block = MakeZlibBlock(data, error);
    if (block.empty()) return {};
    return std::string(magic) + block;
}

bool BuildAndWrite(const std::filesystem::path& path, const std::string& bytes, std::string* error)
{
    return !bytes.empty() && WriteBytes(path, bytes, error);
}

}  // namespace

std::string MakeZlibBlock(std::string_view data, std::string* error)
{
    if (data.empty()) {
        SetError(error, "nothing to compress: a block of 0 bytes cannot be read back");
        return {};
    }
    // Checked before the casts below, so the length fits both uLong and the 32-bit header field.
    if (data.size() > kMaxInflatedSize) {
        SetError(error, "data of " + std::to_string(data.size()) + " bytes exceeds the block limit");
        return {};
    }
    // compressBound gives the worst-case output size; compress2 then lowers packedSize to the
    // bytes it really produced.
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::string packed(packedSize, '\0');
    int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                       Z_BEST_COMPRESSION);
    if (rc != Z_OK) {
        SetError(error, std::string("zlib compression failed: ") + zError(rc));
        return {};
    }
    if (packedSize > kMaxCompressedSize) {
        SetError(error, "compressed data exceeds the block limit");
        return {};
    }
    packed.resize(packedSize);
    std::string out;
    out.reserve(8 + packed.size());
    // The first field counts the stream plus the 4-byte inflated-length field after it: 1000 bytes
    // packed to 50 give 54, 1000, then the 50 bytes, 58 in all.
    AppendU32(out, static_cast<uint32_t>(packed.size() + 4));
    AppendU32(out, static_cast<uint32_t>(data.size()));
    out += packed;
    return out;
}

std::string MakeVmvi(std::string_view svgText, std::string* error)
{
    return MagicAndBlock(kVmviMagic, svgText, error);
}

std::string MakeIconSetFile(std::string_view xmlText, std::string* error)
{
    return MagicAndBlock(kIconSetMagic, xmlText, error);
}

std::string MakePack(const std::vector<PackEntry>& entries, std::string* error)
{
    std::string out(kPackMagic);
    std::string stored;
    for (const PackEntry& entry : entries) {
        if (!StoredEntryName(entry.name, stored, error)) return {};
        // Size 0 is refused because ReadPack fails on it, and the size field holds only 32 bits.
        if (entry.data.empty() || entry.data.size() > 0xFFFFFFFFu) {
            SetError(error, "entry '" + entry.name + "' must hold 1 byte to 4 GiB");
            return {};
        }
        // One byte suffices because StoredEntryName capped the name at 255 bytes; no stored name
        // is empty, which leaves the zero byte free as the end marker.
        out.push_back(static_cast<char>(stored.size()));
        out += stored;
        AppendU32(out, static_cast<uint32_t>(entry.data.size()));
        out += entry.data;
    }
    // An empty entry list still yields the magic and this marker, five bytes, and writes
    // successfully.
    out.push_back('\0');
    return out;
}

bool WriteBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        SetError(error, "cannot create '" + path.string() + "'");
        return false;
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that failed on flush.
    file.close();
    if (!file) {
        SetError(error, "cannot write all of '" + path.string() + "'");
        return false;
    }
    return true;
}

bool WriteVmviFile(const std::filesystem::path& path, std::string_view svgText, std::string* error)
{
    return BuildAndWrite(path, MakeVmvi(svgText, error), error);
}

bool WriteIconSetFile(const std::filesystem::path& path, std::string_view xmlText, std::string* error)
{
    return BuildAndWrite(path, MakeIconSetFile(xmlText, error), error);
}

bool WritePackFile(const std::filesystem::path& path, const std::vector<PackEntry>& entries, std::string* error)
{
    return BuildAndWrite(path, MakePack(entries, error), error);
}

}  // namespace packtool
