#pragma once
// Unpacking of ZIP archives (downloaded icon-set updates).

#include <wx/string.h>

/// Unpacks every entry of the archive below the destination folder, in archive order: folder
/// entries become folders (0755, with missing parents), file entries files (0644). An archive
/// must list its folders before the files in them. Entries whose names are absolute or climb out
/// with ".." are refused and symbolic links skipped (both logged), so nothing is ever written
/// outside the destination. Logs "Can not open file '...'.",
/// "Can not read zip entry '...'." or "Can not create file '...'." at error level and returns
/// false on those failures; entries unpacked before a failure stay. True when every entry was
/// unpacked (a refused entry makes the result false, a skipped link does not).
bool ExtractZipFiles(const wxString& zipPath, const wxString& destinationFolder);

/// Unpacks the archive and removes the archive file only when ExtractZipFiles succeeded.
bool ExtractZipFilesAndRemove(const wxString& zipPath, const wxString& destinationFolder);
