/*
 * Path helpers for names read from stored data and for files opened below a root. Relative paths
 * are normalized with backslashes turned into slashes, and lookups may ignore case. FolderNames
 * lists a folder once and maps lowered names to their spelling on disk. FolderIndex keeps one
 * listing per folder across lookups, while FindChildNoCase lists again on each miss. OpenFileBelow
 * and MakeFolderBelow walk folders with openat and O_NOFOLLOW, so links below the root are not
 * followed. All byte names pass through wxConvFileName, which UseFileNameConversion points at
 * UTF-8.
 */
#include "platform/Paths.h"
#include "platform/FileNameConversion.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace platform {

wxString FromStoredPath(const wxString& stored) {
    wxString out(stored);
    // "a\\b.txt" becomes "a/b.txt".
    out.Replace("\\", "/");
    return out;
}

wxString JoinPath(const wxString& folder, const wxString& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    // At most one separator is removed at the joint: "a/" with "/b" gives "a/b", "a" with "b"
    // gives "a/b", and "a//" with "b" stays "a//b".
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

void UseFileNameConversion() {
    // The conversion is static because wxConvFileName keeps a pointer to it for the rest of the
    // run.
    static wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    wxConvFileName = &conversion;
}

bool IsSinglePathComponent(const wxString& name) {
    // An accepted name contains no "/", "\\" or NUL and is not "." or "..".
    if (name.empty() || name == "." || name == "..") return false;
    for (wxUniChar c : name)
        if (c == '/' || c == '\\' || c.GetValue() == 0) return false;
    return true;
}

bool NormalizeRelativePath(const wxString& entry, wxString& out) {
    const wxString path = FromStoredPath(entry);
    if (path.empty() || path[0] == '/' || HasControlCharacter(path)) return false;
    if (path.length() >= 2 && path[1] == ':') return false;  // "C:..." from a Windows archive
    wxString result;
    size_t start = 0;
    // Using <= lets the last part be read even when it is empty. For example "a/./b/" gives "a/b",
    // "./" gives nothing and is refused, and any ".." part refuses the whole path.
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

namespace {

std::atomic<size_t> gFolderListings{0};

}  // namespace

size_t FolderListingCount() { return gFolderListings.load(std::memory_order_relaxed); }

FolderNames::FolderNames(const wxString& folder) : folder_(folder) {
    // The count rises even when the folder cannot be opened.
    gFolderListings.fetch_add(1, std::memory_order_relaxed);
    DIR* dir = opendir(folder.empty() ? "." : static_cast<const char*>(folder.fn_str()));
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        const std::string child = e->d_name;
        if (child == "." || child == "..") continue;
        names_.insert(child);
        // When names differ only by case, the smallest byte string is kept, so the result does not
        // depend on the order readdir returns entries.
        const std::string key = wxString(child.c_str(), *wxConvFileName).Lower().utf8_string();
        const auto [at, added] = lowered_.emplace(key, child);
        if (!added && child < at->second) at->second = child;
    }
    closedir(dir);
}

wxString FolderNames::Find(const wxString& name) const {
    const wxString exact = JoinPath(folder_, name);
    if (name.empty()) return exact;
    const wxCharBuffer onDisk = name.fn_str();
    // Data is null when the name cannot be converted to bytes, and then only the case-insensitive
    // lookup is tried.
    if (onDisk.data() && names_.count(onDisk.data())) return exact;
    const auto found = lowered_.find(name.Lower().utf8_string());
    // When nothing matches, the path is returned as given even though no such entry exists.
    return found == lowered_.end() ? exact : JoinPath(folder_, wxString(found->second.c_str(), *wxConvFileName));
}

wxString FindChildNoCase(const wxString& folder, const wxString& name) {
    const wxString exact = JoinPath(folder, name);
    // lstat is checked first, so the folder is listed only when the exact spelling is missing;
    // each such miss lists it again.
    if (PathEntryExists(exact) || name.empty()) return exact;
    return FolderNames(folder).Find(name);
}

wxString FolderIndex::FindChild(const wxString& folder, const wxString& name) {
    const wxString exact = JoinPath(folder, name);
    if (name.empty() || PathEntryExists(exact)) return exact;
    const std::string key = folder.utf8_string();
    auto it = folders_.find(key);
    // The listing is cached under the folder's text and never refreshed, so entries added later
    // are found only by their exact name.
    if (it == folders_.end()) it = folders_.emplace(key, FolderNames(folder)).first;
    return it->second.Find(name);
}

wxString ResolvePathNoCase(const wxString& root, const wxString& relative) {
    const wxString path = FromStoredPath(relative);
    wxString result = root;
    size_t start = 0;
    while (start <= path.length()) {
        size_t end = path.find('/', start);
        if (end == wxString::npos) end = path.length();
        const wxString part = path.Mid(start, end - start);
        // Each part is looked up below the result so far. A part that is not found keeps its given
        // spelling, and later parts are joined below it.
        if (!part.empty()) result = FindChildNoCase(result, part);
        start = end + 1;
    }
    return result;
}

namespace {

std::vector<std::string> Components(const wxString& relative) {
    std::vector<std::string> parts;
    const wxString path = FromStoredPath(relative);
    size_t start = 0;
    while (start <= path.length()) {
        size_t end = path.find('/', start);
        if (end == wxString::npos) end = path.length();
        const wxString part = path.Mid(start, end - start);
        // Parts are stored as bytes on disk; empty and "." parts are dropped.
        if (!part.empty() && part != ".") parts.emplace_back(part.fn_str());
        start = end + 1;
    }
    return parts;
}

/// Opens root, then each of the first count parts below it as a folder without following links
/// (creating missing ones when create is set); the descriptor of the last, or -1 (errno set).
int OpenFolders(const wxString& root, const std::vector<std::string>& parts, size_t count, bool create) {
    // The root itself may be a link, since only the parts below it are opened with O_NOFOLLOW.
    int fd = open(root.empty() ? "." : static_cast<const char*>(root.fn_str()), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (size_t i = 0; fd >= 0 && i < count; ++i) {
        const char* name = parts[i].c_str();
        int next = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // EEXIST covers a folder made by someone else between openat and mkdirat, after which the
        // open is tried again.
        if (next < 0 && errno == ENOENT && create && (mkdirat(fd, name, 0755) == 0 || errno == EEXIST))
            next = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOTDIR) {
            // O_NOFOLLOW on a link reports ENOTDIR on some systems; say which it was.
            struct stat st;
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) errno = ELOOP;
        }
        // close may change errno, so the error from openat is saved and restored for the caller.
        const int saved = errno;
        close(fd);
        errno = saved;
        fd = next;
    }
    return fd;
}

}  // namespace

int OpenFileBelow(const wxString& root, const wxString& relative, bool createFolders, int mode) {
    const std::vector<std::string> parts = Components(relative);
    if (parts.empty()) {
        errno = EINVAL;
        return -1;
    }
    // Every part except the last must be a folder.
    const int folder = OpenFolders(root, parts, parts.size() - 1, createFolders);
    if (folder < 0) return -1;
    const char* name = parts.back().c_str();
    struct stat st;
    // A link at the final name is removed, so the open below creates a regular file rather than
    // failing on O_NOFOLLOW.
    if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) unlinkat(folder, name, 0);
    const int fd = openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    const int saved = errno;
    // fchmod applies mode to an existing file as well, and the umask does not cut it down.
    if (fd >= 0) fchmod(fd, mode);
    close(folder);
    errno = saved;
    return fd;
}

bool MakeFolderBelow(const wxString& root, const wxString& relative) {
    const std::vector<std::string> parts = Components(relative);
    // An empty relative path opens only the root and succeeds when the root is a folder.
    const int fd = OpenFolders(root, parts, parts.size(), true);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool PathEntryExists(const wxString& path) {
    struct stat st;
    // lstat counts a link as existing even when its target is missing.
    return !path.empty() && lstat(path.fn_str(), &st) == 0;
}

bool IsSymlink(const wxString& path) {
    struct stat st;
    return !path.empty() && lstat(path.fn_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool MakePrivateFolder(const wxString& folder, SharedFolder shared) {
    const wxCharBuffer name = folder.fn_str();
    if (folder.empty() || !name) return false;
    if (::mkdir(name, 0700) != 0 && errno != EEXIST) {
        if (errno != ENOENT) return false;
        // A missing parent (e.g. a fresh data folder): make the parents, then the folder itself;
        // the check below tells whether it is there.
        wxLogNull quiet;
        // Errors are silenced and the result ignored, because the lstat check below decides.
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    }
    struct stat info {};
    // The folder must be a real folder, not a link, owned by the current user.
    if (::lstat(name, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
    if ((info.st_mode & 07777) == 0700) return true;
    // For example, a 0755 folder is tightened to 0700, while a 0775 folder is refused under Refuse
    // and tightened otherwise.
    if (shared == SharedFolder::Refuse && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
    return ::chmod(name, 0700) == 0;
}

}  // namespace platform
