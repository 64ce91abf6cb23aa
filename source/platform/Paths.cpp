#include "platform/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

namespace platform {

wxString FromStoredPath(const wxString& stored) {
    wxString out(stored);
    out.Replace("\\", "/");
    return out;
}

wxString JoinPath(const wxString& folder, const wxString& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    const bool folderEnds = folder.Last() == kPathSeparator;
    const bool nameStarts = name[0] == kPathSeparator;
    if (folderEnds && nameStarts) return folder + name.Mid(1);
    if (folderEnds || nameStarts) return folder + name;
    return folder + kPathSeparator + name;
}

namespace {

bool HasControlCharacter(const wxString& text) {
    for (wxUniChar c : text)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7F) return true;
    return false;
}

}  // namespace

bool IsSinglePathComponent(const wxString& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != wxString::npos || name.find('\\') != wxString::npos) return false;
    return !HasControlCharacter(name);
}

bool NormalizeRelativePath(const wxString& entry, wxString& out) {
    const wxString path = FromStoredPath(entry);
    if (path.empty() || path[0] == '/' || HasControlCharacter(path)) return false;
    if (path.length() >= 2 && path[1] == ':') return false;  // "C:..." from a Windows archive
    wxString result;
    size_t start = 0;
    while (start <= path.length()) {
        size_t end = path.find('/', start);
        if (end == wxString::npos) end = path.length();
        const wxString part = path.Mid(start, end - start);
        if (part == "..") return false;
        if (!part.empty() && part != ".") result = JoinPath(result, part);
        start = end + 1;
    }
    if (result.empty()) return false;
    out = result;
    return true;
}

wxString FindChildNoCase(const wxString& folder, const wxString& name) {
    const wxString exact = JoinPath(folder, name);
    if (PathEntryExists(exact) || name.empty()) return exact;
    const wxString dirPath = folder.empty() ? wxString(".") : folder;
    DIR* dir = opendir(dirPath.fn_str());
    if (!dir) return exact;
    std::string best;
    bool found = false;
    while (dirent* e = readdir(dir)) {
        const std::string child = e->d_name;
        if (child == "." || child == "..") continue;
        if (!wxString(child.c_str(), *wxConvFileName).IsSameAs(name, false)) continue;
        if (!found || child < best) best = child;
        found = true;
    }
    closedir(dir);
    return found ? JoinPath(folder, wxString(best.c_str(), *wxConvFileName)) : exact;
}

wxString ResolvePathNoCase(const wxString& root, const wxString& relative) {
    const wxString path = FromStoredPath(relative);
    wxString result = root;
    size_t start = 0;
    while (start <= path.length()) {
        size_t end = path.find('/', start);
        if (end == wxString::npos) end = path.length();
        const wxString part = path.Mid(start, end - start);
        if (!part.empty()) result = FindChildNoCase(result, part);
        start = end + 1;
    }
    return result;
}

bool PathEntryExists(const wxString& path) {
    struct stat st;
    return !path.empty() && lstat(path.fn_str(), &st) == 0;
}

bool IsSymlink(const wxString& path) {
    struct stat st;
    return !path.empty() && lstat(path.fn_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace platform
