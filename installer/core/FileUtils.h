#pragma once
// File and folder helpers of the installer. Paths use "/"; every function reports failure by its
// result and never shows a message.

#include <cstddef>
#include <string>
#include <vector>

/// Creates every missing folder of `path` (mode 0755). False when a part of the path exists as
/// something other than a folder or a folder cannot be made. `created`, when given, receives each
/// folder made, outermost first.
bool CreateFolderPath(const std::string& path, std::vector<std::string>* created = nullptr);
/// Creates the folders of `relative` (a checked relative path, "/" separators) below the existing
/// folder `root`, mode 0755. Below the root nothing is followed: a part that exists as a link or a
/// file makes it fail. `created` as for CreateFolderPath.
bool CreateFoldersBelow(const std::string& root, const std::string& relative,
                        std::vector<std::string>* created = nullptr);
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
/// The product's per-user data folder, ending with "/": $XDG_DATA_HOME/Velmora/Quillora/.
std::string GetAppDataFolder();
/// $XDG_<kind>_HOME or its default below $HOME ("config" → ~/.config, "data" → ~/.local/share,
/// "cache" → ~/.cache), without a final "/"; empty when neither is set.
std::string XdgFolder(const std::string& kind);
