#pragma once
// File, folder and path helpers. Paths are in the on-disk form with '/' as separator (see
// platform/Paths.h for converting stored paths and for case-insensitive look-ups). None of these
// helpers shows or logs anything; failures come back as results.

#include <wx/string.h>

#include <cstdint>

class wxFile;

/// The kind of a file by the lower-cased extension of its name; raster kinds use the toolkit's
/// bitmap-type numbers so they can be handed to the image loader as they are.
using ImageFileType = int32_t;
constexpr ImageFileType IMAGE_FILE_UNKNOWN = -1;
constexpr ImageFileType IMAGE_FILE_SVG = 100;
constexpr ImageFileType IMAGE_FILE_VMVI = 101;

/// True when a regular file (not a folder) exists at the path; false for an empty path.
bool FileExists(const wxString& path);
/// True when a folder exists at the path; false for an empty path.
bool DirExists(const wxString& path);
/// True when the folder exists or was created with every missing parent (mode 0755).
bool EnsureDirectory(const wxString& path);
/// Copies the source from its current position to the destination in pieces of 4096 bytes.
/// False (count untouched) when the source length is unknown; otherwise the count starts at 0 and
/// grows by each written piece; false on a read error or a short write, true at end of file.
bool CopyFileData(wxFile& source, wxFile& destination, int32_t* count = nullptr);
/// The type code of the path's extension: 100 svg, 101 vmvi, 17 jpg/jpeg, 13 gif, 1 bmp, 15 png,
/// 21 pcx, 11 tif/tiff, -1 anything else.
ImageFileType GetImageFileType(const wxString& path);

/// The part before the last separator; empty when the path holds none.
wxString GetFolderPath(const wxString& path);
/// At the last separator: folder before it, name after it. Without one the name becomes the whole
/// path and the folder is left as it was.
void SplitFolderAndName(const wxString& path, wxString& folder, wxString& name);
/// The path with its first length(oldRoot) characters replaced by newRoot (the start of the path
/// is not compared with oldRoot).
wxString ReplacePathRoot(const wxString& path, const wxString& oldRoot, const wxString& newRoot);
