#pragma once
// Peers that the benchmarks compare with and that come from npm: installed once into a fixed
// temporary folder (no shell), or taken from a folder named by an environment variable.

#include "platform/Process.h"

#include <wx/string.h>

#include <cstdlib>
#include <filesystem>

namespace bench {

/// The folder that holds `package` under node_modules: the folder named by `variable` when it is
/// set (never installed into), else <temp>/`folderName`, installed there with npm on first use.
/// `expected` is a path inside the folder that shows the package is there. Empty when neither
/// works.
inline std::filesystem::path NpmPackageFolder(const char* variable, const char* folderName, const char* package,
                                              const std::filesystem::path& expected) {
    namespace fs = std::filesystem;
    const char* given = std::getenv(variable);
    const bool named = given && *given;
    const fs::path dir = named ? fs::path(given) : fs::temp_directory_path() / folderName;
    if (fs::exists(dir / expected)) return dir;
    if (named) return {};
    std::error_code error;
    fs::create_directories(dir, error);
    platform::RunProcess({"npm", "install", "--no-audit", "--no-fund", "--silent", "--prefix",
                          wxString::FromUTF8(dir.string()), package});
    return fs::exists(dir / expected) ? dir : fs::path();
}

}  // namespace bench
