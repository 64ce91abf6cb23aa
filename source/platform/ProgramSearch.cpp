/*
 * Builds an ordered list of absolute folders to search, from PATH first, then fixed install places
 * and the Flatpak export folders, with each folder kept once at its first position. FindProgram
 * walks that list and, within each folder, tries the names in order, returning the first
 * executable regular file it finds.
 */
#include "platform/ProgramSearch.h"

#include "platform/Folders.h"
#include "platform/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

bool IsExecutableFile(const wxString& path) {
    if (path.empty()) return false;
    const std::string p = path.utf8_string();
    struct stat st {};
    // stat follows symbolic links, so a link to an executable counts; access then checks execute
    // permission for this process.
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

std::vector<wxString> ProgramSearchFolders() {
    std::vector<wxString> folders;
    auto add = [&folders](const wxString& folder) {
        // Relative PATH entries (and the empty one, meaning the current folder) are not searched.
        if (folder.empty() || !folder.StartsWith("/")) return;
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    };
    if (const char* path = std::getenv("PATH")) {
        const wxString list = wxString::FromUTF8(path);
        size_t start = 0;
        // Using <= also visits the piece after a trailing ':'; for "/a::/b" the pieces are "/a",
        // "" and "/b", and add drops the empty one.
        while (start <= list.length()) {
            size_t end = list.find(':', start);
            if (end == wxString::npos) end = list.length();
            add(list.substr(start, end - start));
            start = end + 1;
        }
    }
    add("/usr/local/bin");
    add("/usr/bin");
    add("/snap/bin");
    wxString dataHome;
    // A relative or empty XDG_DATA_HOME is ignored in favour of the home folder's .local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') dataHome = wxString::FromUTF8(xdg);
    else dataHome = JoinPath(HomeFolder(), ".local/share");
    add(JoinPath(dataHome, "flatpak/exports/bin"));
    add("/var/lib/flatpak/exports/bin");
    return folders;
}

wxString FindProgram(const std::vector<wxString>& names) {
    for (const wxString& folder : ProgramSearchFolders())
        for (const wxString& name : names) {
            // A name holding '/' or ".." is skipped, so a candidate never lies outside the
            // searched folder.
            if (!IsSinglePathComponent(name)) continue;
            const wxString candidate = JoinPath(folder, name);
            if (IsExecutableFile(candidate)) return candidate;
        }
    return wxString();
}

}  // namespace platform
