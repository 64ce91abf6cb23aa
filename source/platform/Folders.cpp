/*
 * Works out the program's per-user folders from the XDG environment variables, falling back to
 * fixed places below the home folder, which comes from $HOME or else the password database. The
 * documents folder is searched for in three places in turn: the variable, the documents line of
 * user-dirs.dirs, then Documents below home. Bytes taken from the environment and from
 * user-dirs.dirs become text through wxConvFileName, the conversion every other file function here
 * uses.
 */
#include "platform/Folders.h"

#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {

namespace {

// An XDG variable counts only when it holds an absolute path.
wxString XdgVariable(const char* name) {
    const char* value = std::getenv(name);
    // A missing, empty or relative value yields an empty string, and XdgBase then falls back to a
    // place below the home folder.
    if (!value || value[0] != '/') return wxString();
    return wxString(value, *wxConvFileName);
}

wxString XdgBase(const char* variable, const char* fallbackBelowHome) {
    wxString base = XdgVariable(variable);
    if (base.empty()) base = JoinPath(HomeFolder(), fallbackBelowHome);
    return base;
}

wxString WithTrailingSeparator(const wxString& path) {
    // "/a/b" becomes "/a/b/", "/a/b/" is returned unchanged, and an empty path becomes "/".
    return (!path.empty() && path.Last() == kPathSeparator) ? path : path + kPathSeparator;
}

// The documents entry of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
wxString DocumentsFromUserDirs() {
    const wxString file = JoinPath(XdgBase("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs");
    // A missing file reads no lines, so the loop is skipped and the result is empty.
    std::ifstream in(file.fn_str());
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        // Only lines that start exactly with the key count: a line with leading spaces or an
        // "export " prefix is skipped, and the first usable line wins.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            return HomeFolder() + wxString(value.substr(5).c_str(), *wxConvFileName);
        if (!value.empty() && value[0] == '/') return wxString(value.c_str(), *wxConvFileName);
    }
    return wxString();
}

}  // namespace

wxString HomeFolder() {
    // $HOME counts only when it is absolute; otherwise the password entry of the current user is
    // used, and "/" is the last resort.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return wxString(home, *wxConvFileName);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return wxString(pw->pw_dir, *wxConvFileName);
    return "/";
}

wxString UserDataFolder() {
    return WithTrailingSeparator(JoinPath(XdgBase("XDG_DATA_HOME", ".local/share"), "Velmora/Quillora"));
}

wxString ImageCacheFolder() {
    return WithTrailingSeparator(JoinPath(XdgBase("XDG_CACHE_HOME", ".cache"), "Velmora/Quillora/ImageCache"));
}

wxString DocumentsFolder() {
    wxString docs = XdgVariable("XDG_DOCUMENTS_DIR");
    if (docs.empty()) docs = DocumentsFromUserDirs();
    if (docs.empty()) docs = JoinPath(HomeFolder(), "Documents");
    while (docs.length() > 1 && docs.Last() == kPathSeparator) docs.RemoveLast();
    return docs;
}

wxString UserConfigFile() { return JoinPath(XdgBase("XDG_CONFIG_HOME", ".config"), "Velmora/Quillora.conf"); }

wxString GlobalConfigFile() { return "/etc/xdg/Velmora/Quillora.conf"; }

}  // namespace platform
