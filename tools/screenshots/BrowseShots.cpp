/*
 * Gives a screenshot run a private home holding a copy of the sample stock icons kept beside the
 * executable. UseSampleStockIcons reads HOME, so UseShotsHome must run first for the copy to land
 * there.
 */
#include "BrowseShots.h"

#include "Screenshots.h"

#include "utilities/Globals.h"

#include <wx/fileconf.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

void shots::UseShotsHome(const char* name) {
    const std::string base = (RunFolder() + "/" + name).utf8_string();
    std::error_code ec;
    // A failure to create the folder is ignored; the variables are still set, overwriting
    // inherited values.
    fs::create_directories(base, ec);
    setenv("HOME", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/.cache").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (base + "/Documents").c_str(), 1);
}

bool shots::UseSampleStockIcons(const wxString& set) {
    const fs::path program = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const fs::path sample = program.parent_path() / "data" / "Stock Icons";
    const char* home = std::getenv("HOME");
    if (!gConfig || !home || !fs::is_directory(sample)) return false;
    const fs::path stock = fs::path(home) / "Sample Stock Icons";
    std::error_code ec;
    // Copied only while the target is missing, so later calls keep the first copy.
    if (!fs::exists(stock)) fs::copy(sample, stock, fs::copy_options::recursive, ec);
    if (ec) return false;
    gConfig->Write("Folders/StockIconsRootPathname", wxString::FromUTF8(stock.string()));
    gConfig->Write("Folders/CurrentStockIcons", wxString::FromUTF8((stock / set.utf8_string()).string()));
    return true;
}
