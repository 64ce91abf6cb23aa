#pragma once
// Readers of the compressed icon data formats written by PackWriter. Every size read from the
// input is checked against what the input holds and against the caps of PackWriter.h; a reader
// never reads past its input and reports failure as false with an optional reason.

#include "packtool/PackWriter.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace packtool {

/// Reads one block starting at pos and inflates it into out; on success pos is moved behind the
/// block. A stated inflated length smaller than the real data, or an inflated length of 0, fails.
bool ReadZlibBlock(std::string_view bytes, size_t& pos, std::string& out, std::string* error = nullptr);

/// The SVG text of a vector icon file (magic checked before the block is read).
bool ReadVmvi(std::string_view bytes, std::string& svgText, std::string* error = nullptr);

/// The XML text of an icon-set information file.
bool ReadIconSetFile(std::string_view bytes, std::string& xmlText, std::string* error = nullptr);

/// Every entry of an icon pack, in pack order; fails when the end marker is missing, an entry is
/// cut short or has size 0.
bool ReadPack(std::string_view bytes, std::vector<PackEntry>& entries, std::string* error = nullptr);

/// Reads a whole file; false with the reason when it cannot be read.
bool ReadBytes(const std::filesystem::path& path, std::string& bytes, std::string* error = nullptr);

}  // namespace packtool
