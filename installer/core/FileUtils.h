#pragma once
// File and folder helpers of the installer. Paths use "/"; every function reports failure by its
// result and never shows a message.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Creates every missing folder of `path` (mode 0755). False (errno set, ENOTDIR when a part of
/// the path exists as something other than a folder) when a folder cannot be made. `created`, when given, receives each
/// folder made, outermost first.
bool CreateFolderPath(const std::string& path, std::vector<std::string>* created = nullptr);
/// Creates the folders of `relative` (a checked relative path, "/" separators) below the existing
/// folder `root`, mode 0755. Below the root no link is followed, except, with `followOwnLinks`, a
/// link that UserOwnLink accepts; a part that exists as another link or as a file makes it fail,
/// and `why` (when given) says which part and why. `created` as for CreateFolderPath.
bool CreateFoldersBelow(const std::string& root, const std::string& relative,
                        std::vector<std::string>* created = nullptr, bool followOwnLinks = false,
                        std::string* why = nullptr);
/// True when `path` is a link the user set up for themselves: the link lies inside their home
/// folder, belongs to them, and leads to a folder that belongs to them.
bool UserOwnLink(const std::string& path);
/// True when no part of `file`'s folder below `stop` is a link other than one UserOwnLink accepts
/// (with `followOwnLinks`; without it, no link at all), and the path holds no "..".
bool ReachedWithoutForeignLinks(const std::string& file, const std::string& stop, bool followOwnLinks);
/// What would let another user change the files installed in a folder.
struct FolderTrust {
    enum Kind { Safe, OtherOwner, OtherLink, OthersWrite } kind = Safe;
    std::string path; ///< the folder or link on the way that is the matter
    unsigned owner = 0; ///< its owner (OtherOwner, OtherLink)
};
/// Checks `folder` and every folder and link on the way to it that exists (links followed): a
/// folder or link that belongs to a user other than this one or root, a folder on the way that
/// others may write without the sticky bit, or the folder itself writable by others (the sticky
/// bit does not help there: they could put files in the program's place). Group write counts as
/// others' unless the group is this user's own.
FolderTrust CheckFolderTrust(const std::string& folder);
/// What CheckFolderTrust found, in English (empty when Safe).
std::string FolderTrustText(const FolderTrust& trust);
/// `path` at most about `maxChars` long for a question: its middle is left out ("...") while the
/// file name and the start of its folder stay. UTF-8 characters are not cut.
std::string ShortenedPath(const std::string& path, size_t maxChars);
/// Moves a file, also to another file system (copied beside its destination, then renamed into
/// place, then the source removed); mode and modification time are kept. False (errno set, the
/// destination untouched) on failure.
bool MoveFile(const std::string& from, const std::string& to);
/// True when both name the same folder, seen through every link (a final "/" does not matter).
bool SameFolder(const std::string& a, const std::string& b);
/// The mount point of the file system `folder` lies on (through its links, from the system's
/// table of mounts): the longest mount point that holds it; "/" when the table cannot be read.
std::string MountPointOf(const std::string& folder);
/// True when a file system is mounted at `folder` now.
bool IsMountPoint(const std::string& folder);
/// A short reason for a failed write: "the disk is full" for ENOSPC and EDQUOT, "the disk is
/// read-only", "permission denied", "the file size limit is reached" (EFBIG), otherwise the
/// system's text.
std::string WriteErrorText(int error);
/// Creates the folders above the file `filePath`; false when the path has no folder part.
bool CreateParentFolders(const std::string& filePath);
/// True for a non-empty path naming an existing file that is not a folder (links are followed).
bool IsRegularFile(const std::string& path);
/// True when the path names an existing folder.
bool IsFolder(const std::string& path);
/// True when something that is not a folder (also a dangling link) exists at `path`.
bool FileFound(const std::string& path);
/// Opens `path` for writing, created or truncated (mode 0644), never following a final link;
/// -1 on failure.
int CreateFileForWriting(const std::string& path);
/// Writes `bytes` as the whole of `path` (mode `mode`): into a new file beside it, synced, then
/// renamed over it, so that whatever stops the run leaves the old file or the new one whole, never
/// a part. A final link is replaced, not followed. With `diskFullPlace`, a test can make the write
/// fail there as on a full disk. False (errno set, `path` untouched) on failure.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, unsigned mode,
                      const char* diskFullPlace = nullptr);
/// True when `name` is that of a new copy of the file named `of` that ReplaceFileWhole writes
/// beside it (left behind when the run was stopped before the rename).
bool IsReplacementOf(const std::string& name, const std::string& of);
/// Removes the new copies of `file` that a run stopped outright left beside it before it could
/// rename them in (IsReplacementOf; regular files of this user only). Called while the run holds
/// the lock that keeps other writers of the file away.
void RemoveUnfinishedReplacements(const std::string& file);
/// Opens an existing file for reading; -1 on failure.
int OpenFileForReading(const std::string& path);
/// Writes all `count` bytes; true only when every byte was written.
bool WriteAll(int fd, const void* bytes, size_t count);
/// Deletes `path` when FileFound finds it.
void DeleteFileIfExists(const std::string& path);
/// Deletes the file, then removes its folder and the folders above it while they are empty, never
/// going above `stopFolder` (which itself is kept). Returns true.
bool DeleteFileAndEmptyFolders(const std::string& filePath, const std::string& stopFolder);
/// Removes `folder` and the folders above it while they are empty, never reaching `stopFolder`
/// (which is kept) and never leaving it.
void RemoveEmptyFoldersUpTo(const std::string& folder, const std::string& stopFolder);
/// The absolute, normalised form of `path`; `path` unchanged when it cannot be made.
std::string MakeFullPath(const std::string& path);
/// Splits at the last "/": folder (without the "/") and name; without a "/", name = path and
/// folder is left unchanged.
void SplitPath(const std::string& path, std::string& folder, std::string& name);
/// What a run wrote outside its copy engine (the uninstaller, menu entries, the document type),
/// with what each file held before, so that a failed or interrupted run can put it back. Only
/// active between Begin and Commit / RollBack; Remember does nothing otherwise.
class FileJournal {
public:
    void Begin();
    /// Called before `path` (or the folders above it) is written.
    void Remember(const std::string& path);
    /// Removes what the run created (files, and the folders above them that it made once they are
    /// empty) and writes back what it replaced, newest first.
    void RollBack();
    /// Keeps what the run wrote.
    void Commit();
    bool Active() const { return m_active; }

private:
    struct Entry {
        std::string path;
        bool existed = false;
        std::string content;
        unsigned mode = 0644;
        std::vector<std::string> missingFolders; ///< folders above it that did not exist, innermost first
    };
    std::vector<Entry> m_entries;
    bool m_active = false;
};
/// The journal of the running installation.
extern FileJournal gFileJournal;

/// The product's per-user data folder, ending with "/": $XDG_DATA_HOME/Velmora/Quillora/.
std::string GetAppDataFolder();
/// $XDG_<kind>_HOME or its default below $HOME ("config" → ~/.config, "data" → ~/.local/share,
/// "cache" → ~/.cache), without a final "/"; empty when neither is set.
std::string XdgFolder(const std::string& kind);
