#pragma once
// Peers that the benchmarks compare with and that come from npm: installed once into the user's
// cache folder (no shell), or taken from a folder named by an environment variable.

#include "platform/Process.h"

#include <wx/string.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

/// The folder that holds `package` under node_modules: the folder named by `variable` when it is
/// set (never installed into), else `folderName` in quillora-bench below the user's cache folder
/// (XDG_CACHE_HOME, else ~/.cache), installed there with npm on first use. Each run installs into
/// a fresh folder of its own and renames it into place, so two runs at once never write in one
/// folder. `expected` is a path inside the folder that shows the package is there. Empty when
/// neither works.
inline std::filesystem::path NpmPackageFolder(const char* variable, const char* folderName, const char* package,
                                              const std::filesystem::path& expected) {
    namespace fs = std::filesystem;
    const char* given = std::getenv(variable);
    if (given && *given) return fs::exists(fs::path(given) / expected) ? fs::path(given) : fs::path();
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const fs::path cache = cacheHome && *cacheHome ? fs::path(cacheHome)
                           : home && *home         ? fs::path(home) / ".cache"
                                                   : fs::path();
    if (cache.empty()) return {};
    const fs::path dir = cache / "quillora-bench" / folderName;
    if (fs::exists(dir / expected)) return dir;
    std::error_code error;
    fs::create_directories(dir.parent_path(), error);
    std::string pattern = dir.string() + ".XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    const fs::path fresh = pattern;
    platform::RunProcess({"npm", "install", "--no-audit", "--no-fund", "--silent", "--prefix",
                          wxString::FromUTF8(fresh.string()), package});
    if (fs::exists(fresh / expected)) fs::rename(fresh, dir, error);  // fails when another run was first
    fs::remove_all(fresh, error);
    return fs::exists(dir / expected) ? dir : fs::path();
}

}  // namespace bench
