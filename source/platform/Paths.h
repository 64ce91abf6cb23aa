#pragma once
// The one home of path handling on disk. Quillora keeps '/' as the separator on disk; paths that
// come from stored text (collection documents, icon packs, archives, the configuration) may hold
// "\\" and are converted on input with FromStoredPath. Never do string surgery on "\\" elsewhere.
//
// Linux file names are case-sensitive while icon-set data names its folders and files without
// regard to case ("large", "Large", "_iconset", ...): look such children up with FindChildNoCase.

#include <wx/string.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform {

/// The separator of paths on disk.
constexpr char kPathSeparator = '/';

/// A path as read from stored text, in the on-disk form: every "\\" becomes '/'.
wxString FromStoredPath(const wxString& stored);

/// folder + '/' + name without doubling a separator; an empty folder gives the name alone and an
/// empty name gives the folder.
wxString JoinPath(const wxString& folder, const wxString& name);

/// True when the name is exactly one path component: not empty, not "." or "..", no '/', "\\" or
/// NUL. Family, set and file names must pass before they become paths. Other control characters
/// pass: a file system holds them, and a file of such a name is found as any other.
bool IsSinglePathComponent(const wxString& name);

/// Normalises a relative entry name from an archive or pack: "\\" becomes '/', empty and "."
/// components are dropped. False (out untouched) for an absolute name, a drive-letter name, any
/// ".." component, control characters, or a name that normalises to nothing; the result then can
/// never leave the folder it is joined to.
bool NormalizeRelativePath(const wxString& entry, wxString& out);

/// The path of the child of folder whose name equals name, ignoring case. An exact match wins;
/// among several case-insensitive matches the first in byte order wins. When no child matches
/// (or the folder cannot be read), JoinPath(folder, name) is returned, so the result always names
/// the child that callers would create.
wxString FindChildNoCase(const wxString& folder, const wxString& name);

/// The names of one folder's children, read once, for many case-insensitive lookups in a row
/// (a folder read per lookup makes a list of n names cost n folder reads).
class FolderNames {
public:
    explicit FolderNames(const wxString& folder);
    /// What FindChildNoCase(folder, name) gave when the folder was read.
    wxString Find(const wxString& name) const;

private:
    wxString folder_;
    std::unordered_set<std::string> names_;                   // as on disk
    std::unordered_map<std::string, std::string> lowered_;    // lower-cased UTF-8 -> first match in byte order
};

/// FindChildNoCase over many folders with each folder read at most once while the index lives:
/// one generation run looks up the same set folders for every item of its list. An exact name
/// is still found without a read; a folder's listing is taken only when a name is not there as
/// given, and kept. Not thread-safe: one index per thread.
class FolderIndex {
public:
    /// What FindChildNoCase(folder, name) gives, with the folder read at most once.
    wxString FindChild(const wxString& folder, const wxString& name);

private:
    std::unordered_map<std::string, FolderNames> folders_;  // by the folder's UTF-8 path
};

/// How many folder listings FolderNames (and so FindChildNoCase) has read since the program
/// started; for tests and measurements of how often a run reads its folders.
size_t FolderListingCount();

/// Resolves a relative path (separated by '/' or "\\") below root one component at a time with
/// FindChildNoCase.
wxString ResolvePathNoCase(const wxString& root, const wxString& relative);

/// Opens the file at relative (a NormalizeRelativePath result, '/' between components) below
/// root for writing, created with the mode or emptied. Every folder on the way below root is
/// opened without following symbolic links, so nothing is ever written where a link among them
/// points; missing folders are created (0755) when createFolders is set. A link at the file
/// itself is removed first and replaced by the file. Returns the descriptor (the caller closes
/// it), or -1 with errno set: ELOOP when a folder on the way is a symbolic link.
int OpenFileBelow(const wxString& root, const wxString& relative, bool createFolders, int mode = 0644);

/// Creates the folder at relative below root with every missing folder on the way (0755), never
/// through a symbolic link. False with errno set (ELOOP: a folder on the way is a link).
bool MakeFolderBelow(const wxString& root, const wxString& relative);

/// True when something exists at the path without following a final symbolic link.
bool PathEntryExists(const wxString& path);

/// True when a symbolic link is at the path.
bool IsSymlink(const wxString& path);

/// What MakePrivateFolder does with an existing folder of the user that others may write into.
enum class SharedFolder {
    Narrow,  ///< made 0700
    Refuse,  ///< refused: what it holds may have been put there by someone else
};

/// Creates the folder (and missing parents) when missing, mode 0700. An existing folder must be a
/// real folder (not a symbolic link) owned by the user; a mode other than 0700 is narrowed to it,
/// except that one others may write into is refused with SharedFolder::Refuse. False when the
/// folder cannot be made or is refused.
bool MakePrivateFolder(const wxString& folder, SharedFolder shared = SharedFolder::Narrow);

}  // namespace platform
