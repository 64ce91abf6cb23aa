#pragma once
// Writers of the compressed icon data formats: the zlib block, the vector icon file (.vmvi),
// the icon-set information file (_iconset) and the icon pack (_data).
//
// Every builder returns the complete bytes of the file; an empty result means the input cannot be
// stored (empty data, data too large, an unusable entry name) and the optional error text says why.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace packtool {

/// Largest compressed stream a block may carry and largest inflated length, as the readers cap them.
inline constexpr size_t kMaxCompressedSize = 16u * 1024 * 1024;
inline constexpr size_t kMaxInflatedSize = 64u * 1024 * 1024;

/// Magic numbers at the start of the files (the four bytes as written).
inline constexpr std::string_view kVmviMagic = "VMVI";
inline constexpr std::string_view kIconSetMagic = "INFO";
inline constexpr std::string_view kPackMagic = "VMPK";

/// One file of an icon pack: its name relative to the pack's folder and its whole content.
struct PackEntry {
    std::string name;  // sub-folders separated by "\" in the pack; "/" is accepted on writing
    std::string data;
};

/// A compressed block: 4-byte little-endian count (compressed length + 4), 4-byte little-endian
/// inflated length, then the zlib stream. Empty when data is empty or too large.
std::string MakeZlibBlock(std::string_view data, std::string* error = nullptr);

/// A vector icon file: "VMVI" followed by one block holding the SVG text.
std::string MakeVmvi(std::string_view svgText, std::string* error = nullptr);

/// An icon-set information file: "INFO" followed by one block holding the XML text.
std::string MakeIconSetFile(std::string_view xmlText, std::string* error = nullptr);

/// An icon pack: "VMPK", the entries (1-byte name length, name, 4-byte little-endian size, data)
/// and a zero end marker. Entry names must be 1 to 255 bytes, relative, without "..", and each
/// entry must hold at least one byte; "/" in a name is stored as "\".
std::string MakePack(const std::vector<PackEntry>& entries, std::string* error = nullptr);

/// Writes bytes to a file, replacing it; false (with the reason) when not all could be written.
bool WriteBytes(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

/// Builds and writes the file in one step; false when building or writing fails.
bool WriteVmviFile(const std::filesystem::path& path, std::string_view svgText, std::string* error = nullptr);
bool WriteIconSetFile(const std::filesystem::path& path, std::string_view xmlText, std::string* error = nullptr);
bool WritePackFile(const std::filesystem::path& path, const std::vector<PackEntry>& entries,
                   std::string* error = nullptr);

}  // namespace packtool
