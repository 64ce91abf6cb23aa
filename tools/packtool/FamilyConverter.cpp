/*
 * Walks a family's source folder, gathers its regular files that are not links, sorts them, and
 * turns each SVG icon and each "iconset.xml" into its installed form at the same relative path
 * below the destination. InstalledName decides what each file becomes, or that it is skipped.
 * ReadBytes supplies the text, and WriteVmviFile or WriteIconSetFile writes the result. The first
 * failure stops the walk, so files handled before it stay written, and result holds the counts up
 * to that point.
 */
#include "packtool/FamilyConverter.h"

#include "packtool/PackReader.h"
#include "packtool/PackWriter.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace packtool {
namespace {

namespace fs = std::filesystem;

bool Fail(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

// The installed name of a source file, or an empty path when the file is not converted.
fs::path InstalledName(const fs::path& relative)
{
    const std::string name = relative.filename().string();
    // The name is tested before the extension, so "a/iconset.xml" becomes "a/_iconset" with no
    // extension and "a/b.svg" becomes "a/b.vmvi"; the comparison is exact, so "B.SVG" is skipped.
    if (name == "iconset.xml") return relative.parent_path() / "_iconset";
    if (relative.extension() == ".svg") {
        fs::path out = relative;
        return out.replace_extension(".vmvi");
    }
    return {};
}

}  // namespace

bool ConvertFamily(const fs::path& source, const fs::path& destination, FamilyResult& result, std::string* error)
{
    result = {};
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return Fail(error, "no source folder '" + source.string() + "'");

    std::vector<fs::path> files;
    // The iterator reports errors through ec, which ends the loop; the check after the loop turns
    // that into a listing failure.
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so the extra test leaves out linked files; an error in
        // either test also sets ec and ends the listing.
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
    }
    if (ec) return Fail(error, "cannot list '" + source.string() + "': " + ec.message());
    // Sorting fixes the order of the work, so the output and the first failure reported do not
    // depend on the order the folder lists its files in.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        const fs::path relative = file.lexically_relative(source);
        const fs::path installed = InstalledName(relative);
        if (installed.empty()) continue;
        std::string text;
        if (!ReadBytes(file, text, error)) return false;
        const fs::path target = destination / installed;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return Fail(error, "cannot create '" + target.parent_path().string() + "': " + ec.message());
        const bool isInfo = installed.filename() == "_iconset";
        std::string why;
        const bool ok = isInfo ? WriteIconSetFile(target, text, &why) : WriteVmviFile(target, text, &why);
        if (!ok) return Fail(error, file.string() + ": " + why);
        ++(isInfo ? result.iconSets : result.icons);
    }
    // An empty source, or one holding only other files, fails even though no step went wrong.
    if (result.icons == 0 && result.iconSets == 0)
        return Fail(error, "no icons or icon-set files below '" + source.string() + "'");
    return true;
}

}  // namespace packtool
