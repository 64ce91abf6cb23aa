#pragma once
// Compressed blocks and the files made of a magic number and one block: vector icon files
// (".vmvi", magic "VMVI", an SVG document) and icon-set information files ("_iconset", magic
// "INFO", an XML document).
//
// A block at the current file position, integers little-endian:
//   4 bytes  n: byte count of what follows (inflated length field + zlib stream)
//   4 bytes  inflated length
//   n - 4    zlib stream (RFC 1950)
// Blocks are capped at 16 MiB compressed and 64 MiB inflated.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxFile;

/// The four magic bytes of a file, read as one little-endian 32-bit number.
constexpr uint32_t MagicNumber(const char (&four)[5]) {
    return uint32_t(uint8_t(four[0])) | uint32_t(uint8_t(four[1])) << 8 | uint32_t(uint8_t(four[2])) << 16 |
           uint32_t(uint8_t(four[3])) << 24;
}
constexpr uint32_t kVmviMagic = MagicNumber("VMVI");
constexpr uint32_t kIconSetInfoMagic = MagicNumber("INFO");
constexpr uint32_t kIconPackMagic = MagicNumber("VMPK");

constexpr size_t kMaxCompressedBlock = size_t(16) << 20;
constexpr size_t kMaxInflatedBlock = size_t(64) << 20;

/// Reads one block from the file's current position and inflates it into a new buffer of
/// inflated length + 10 bytes from malloc (free it with free()); the data is followed by a zero
/// byte. Returns the number of bytes inflated and stores the buffer; on any failure (short read,
/// size beyond the caps, inflate error, more data than the stated length, nothing inflated)
/// returns 0, stores nothing and logs a warning. The file is left behind the block when it was
/// read whole. A block whose stated inflated length exceeds maxInflated is refused before anything
/// is inflated; statedLength, when given, receives the stated length of every block read that far;
/// why, when given, receives the reason of a failure (as logged).
uint32_t ReadZlibBlock(unsigned char** buffer, wxFile& file, size_t maxInflated = kMaxInflatedBlock,
                       size_t* statedLength = nullptr, wxString* why = nullptr);

/// Reads exactly count bytes; false on a read error or a short read.
bool ReadExactly(wxFile& file, void* data, size_t count);

/// The little-endian 32-bit number in the four bytes at p.
constexpr uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/// Reads two bytes, the first the high-order one; a missing byte counts as 0.
uint16_t ReadUInt16BE(wxFile& file);

/// Reads a file made of the given magic number and one block into data (the inflated bytes).
/// False, data untouched, when the file cannot be opened, its magic differs or its block fails
/// (maxInflated, statedLength and why as for ReadZlibBlock; why is left alone for a file that
/// does not exist or cannot be opened).
bool ReadMagicBlockFile(const wxString& path, uint32_t magic, std::string& data,
                        size_t maxInflated = kMaxInflatedBlock, size_t* statedLength = nullptr,
                        wxString* why = nullptr);

/// The SVG bytes of a ".vmvi" vector icon file (ReadMagicBlockFile with "VMVI").
bool ReadVmviFile(const wxString& path, std::string& svg, size_t maxInflated = kMaxInflatedBlock,
                  size_t* statedLength = nullptr);
