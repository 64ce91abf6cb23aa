#pragma once
// Conversion of an icon family's source tree (SVG icons and "iconset.xml" files) into its
// installed form (.vmvi icons and "_iconset" files), keeping the folder layout.

#include <filesystem>
#include <string>

namespace packtool {

/// What a conversion did.
struct FamilyResult {
    int icons = 0;     // .vmvi files written
    int iconSets = 0;  // _iconset files written
};

/// Converts every "*.svg" below source into the same relative path with ".vmvi", and every
/// "iconset.xml" into "_iconset" in the same folder. Other files are left out. The destination
/// folders are created. False (with the reason) on the first file that cannot be read or written,
/// or when the source holds nothing to convert.
bool ConvertFamily(const std::filesystem::path& source, const std::filesystem::path& destination,
                   FamilyResult& result, std::string* error = nullptr);

}  // namespace packtool
