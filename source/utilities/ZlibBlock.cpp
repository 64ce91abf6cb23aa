/*
 * Reads one size-prefixed block at a wxFile's current position and inflates its zlib stream with
 * zlib's uncompress into a malloc'd buffer that ends in a zero byte. ReadMagicBlockFile opens a
 * path, checks its first four bytes against a magic number, lets ReadZlibBlock read from offset 4,
 * and copies the inflated bytes into a std::string before freeing the buffer. Every refusal in
 * ReadZlibBlock goes through RefuseBlock, which logs, fills the optional reason and returns 0, so
 * 0 means failure to every caller.
 */
#include "utilities/ZlibBlock.h"

#include <wx/file.h>
#include <wx/log.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

bool ReadExactly(wxFile& file, void* data, size_t count) {
    const ssize_t got = file.Read(data, count);
    return got != wxInvalidOffset && size_t(got) == count;
}

namespace {

// A refused block: why (when asked) holds the reason, which is also logged.
uint32_t RefuseBlock(wxString* why, const wxString& reason) {
    if (why) *why = reason;
    wxLogWarning("Compressed block: %s.", reason);
    return 0;
}

}  // namespace

uint32_t ReadZlibBlock(unsigned char** buffer, wxFile& file, size_t maxInflated, size_t* statedLength, wxString* why) {
    unsigned char head[4];
    if (!ReadExactly(file, head, sizeof head)) return RefuseBlock(why, "the file ends inside the block size");
    const size_t count = LittleEndian32(head);
    // A count of 4 or less leaves no byte of zlib stream after the length field; the upper cap is
    // 16 MiB of stream plus those 4 bytes.
    if (count <= 4 || count > kMaxCompressedBlock + 4)
        return RefuseBlock(why, wxString::Format("invalid block size %zu", count));
    std::vector<unsigned char> input(count);
    if (!ReadExactly(file, input.data(), count))
        return RefuseBlock(why, wxString::Format("the file ends inside a block of %zu bytes", count));
    const size_t stated = LittleEndian32(input.data());
    if (statedLength) *statedLength = stated;
    if (stated == 0) return RefuseBlock(why, "invalid inflated length 0");
    // The stated length is checked against the smaller of the caller's cap and kMaxInflatedBlock
    // before any memory is taken, so a header that claims more is refused without inflating.
    if (stated > std::min(maxInflated, kMaxInflatedBlock))
        return RefuseBlock(why, wxString::Format("inflated length %zu is more than the %zu bytes allowed", stated,
                                                 std::min(maxInflated, kMaxInflatedBlock)));
    std::unique_ptr<unsigned char, decltype(&std::free)> output(
        static_cast<unsigned char*>(std::malloc(stated + 10)), &std::free);
    if (!output) return RefuseBlock(why, "out of memory");
    // uncompress takes the space it may fill and writes back what it produced; stream data beyond
    // the stated length makes it return an error instead of writing past the buffer.
    uLongf inflated = uLongf(stated);
    const int rc = uncompress(output.get(), &inflated, input.data() + 4, uLong(count - 4));
    if (rc != Z_OK || inflated == 0)
        return RefuseBlock(why, wxString::Format("the data does not inflate (zlib error %d)", rc));
    // inflated is at most stated, so the terminating zero fits in the spare bytes; release hands
    // the buffer to the caller, who frees it with free().
    output.get()[inflated] = 0;
    *buffer = output.release();
    return uint32_t(inflated);
}

uint16_t ReadUInt16BE(wxFile& file) {
    unsigned char bytes[2] = {0, 0};
    file.Read(bytes, 2);
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

bool ReadMagicBlockFile(const wxString& path, uint32_t magic, std::string& data, size_t maxInflated,
                        size_t* statedLength, wxString* why) {
    if (path.empty() || !wxFile::Exists(path)) return false;
    wxFile file;
    {
        // wxLogNull silences the toolkit's own open error only inside this scope, so the warnings
        // below still get logged.
        wxLogNull quiet;  // a missing or unreadable file is an ordinary "no"
        if (!file.Open(path, wxFile::read)) return false;
    }
    unsigned char head[4];
    if (!ReadExactly(file, head, sizeof head) || LittleEndian32(head) != magic) {
        if (why) *why = "it is not a file of the expected kind (wrong magic number)";
        wxLogWarning("'%s' is not a file of the expected kind (wrong magic number).", path);
        return false;
    }
    unsigned char* buffer = nullptr;
    const uint32_t length = ReadZlibBlock(&buffer, file, maxInflated, statedLength, why);
    if (length == 0) {
        wxLogWarning("'%s' holds no readable compressed data.", path);
        return false;
    }
    data.assign(reinterpret_cast<const char*>(buffer), length);
    std::free(buffer);
    return true;
}

bool ReadVmviFile(const wxString& path, std::string& svg, size_t maxInflated, size_t* statedLength) {
    return ReadMagicBlockFile(path, kVmviMagic, svg, maxInflated, statedLength);
}
