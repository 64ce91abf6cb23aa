#pragma once
// Names and files of generated output: item names made safe as file names, XML escaping, the
// scale texts of raster names, and files that appear whole or not at all (written under a
// temporary name beside their place and renamed).

#include "platform/TempFile.h"

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>

/// The most bytes of a name a file system holds (NAME_MAX).
constexpr size_t kMaxFileNameBytes = 255;

/// The most bytes a cleaned name (SanitizeFileName) takes in UTF-8. The rest of kMaxFileNameBytes
/// holds every suffix a run adds to it: the number that tells it from another item's name
/// ("_2"), the scale or size and "_small"/"_large" of raster files, the extension, the font's
/// "-stylesheet.css".
constexpr size_t kMaxCleanNameBytes = 180;

/// The name as one safe file-name component: a byte of a file name that is not UTF-8 becomes its
/// Latin-1 character, separators ("/" and "\\"), control characters and lone surrogates become
/// "_", ".." becomes "_." until none is left, a name of only dots or an empty name becomes "_",
/// and the result is cut on a character boundary to kMaxCleanNameBytes bytes of UTF-8. Cleaning a
/// cleaned name changes nothing.
wxString SanitizeFileName(const wxString& name);

/// The name cut at its end, on a character boundary, to at most maxBytes bytes of UTF-8.
wxString CutToUtf8Bytes(const wxString& name, size_t maxBytes);

/// The text escaped for XML content and attribute values (& < > " ').
wxString EscapeXml(const wxString& text);

/// The file name of a path without its folder and its last extension.
wxString FileNamePart(const wxString& path);

/// The path with the overlay-variant marker removed: ".o.vmvi" -> ".vmvi", ".o.svg" -> ".svg",
/// ".o.png" -> ".png".
wxString WithoutOverlayVariantMarker(const wxString& path);

/// The scale text of a percentage: 100 "1x", 125 "1.25x", 150 "1.5x", 1000 "10x".
wxString ScaleText(int percent);

/// Saves the image (type 1 BMP, 15 PNG, 17 JPEG) at the resolution in pixels per inch under a
/// temporary name and renames it into place; false (nothing left behind) on any failure.
bool SaveImageFileWhole(const wxImage& image, const wxString& path, int type, int ppi);

/// Writes UTF-8 text (no byte-order mark) the same way.
bool WriteTextFileWhole(const wxString& path, const wxString& text);

/// Copies the file at `from` to `to` the same way: `to` is the old file or the whole copy, never
/// a part of it (a full disk leaves nothing new behind).
bool CopyFileWhole(const wxString& from, const wxString& to);

/// Moves the file at `from` to `to`, replacing what is there: renamed on one file system, else
/// copied whole with CopyFileWhole and the original removed. False (`to` untouched) on failure.
bool MoveFileWhole(const wxString& from, const wxString& to);

/// A file written under a temporary name and moved to its place by Commit; removed when the
/// object goes away uncommitted. The temporary file is made new and exclusive under an
/// unpredictable name (platform::TemporaryFile), so nothing planted there can redirect the write,
/// in the run's work folder beside the path while a run lives (platform::RunWorkFolders), so
/// that a killed run's half-written files are removed by the next run.
class WholeFile {
public:
    explicit WholeFile(wxString path);
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    /// False when the temporary file could not be made.
    bool IsOk() const { return m_file.IsOk(); }
    /// Appends the bytes to the temporary file; false on any short write (a full disk).
    bool Write(const void* data, size_t size);
    /// The temporary file's path, for writers that write the file by name (encoders, outside
    /// programs); the object's own descriptor is closed then. Empty when it could not be made.
    const wxString& TemporaryPath();
    const wxString& Path() const { return m_path; }
    /// Renames the temporary file to the path in one step (replacing a file or link there, never
    /// writing through it); true on success. On failure the temporary file is gone and the path
    /// holds what it held before.
    bool Commit();

private:
    wxString m_path;
    platform::TemporaryFile m_file;
};
