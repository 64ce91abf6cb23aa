#pragma once
// Unpacking of ZIP archives (downloaded icon-set updates).

#include <wx/string.h>

#include <cstdint>

/// What one archive may unpack to. An archive that lists more entries, one of whose entries
/// inflates to more than maxEntryInflated, or whose entries inflate to more bytes in all than the bound (the smaller of maxInflated and the larger of
/// ratioFloor and maxRatio x the archive's size), is refused with an error: nothing is written
/// when its directory says so already, and unpacking stops (the file being written removed)
/// when the inflated data goes beyond what its directory claimed.
struct ZipLimits {
    uint64_t maxEntries = 100000;
    uint64_t maxInflated = uint64_t(4) << 30;
    uint64_t ratioFloor = uint64_t(64) << 20;
    uint64_t maxRatio = 100;
    /// The most bytes one entry may inflate to (a file larger than this is no icon-set file).
    uint64_t maxEntryInflated = uint64_t(64) << 20;
};

/// Unpacks every entry of the archive below the destination folder, in archive order: folder
/// entries become folders (0755, with missing parents), file entries files (0644). An archive
/// must list its folders before the files in them. Entries whose names are absolute or climb out
/// with ".." are refused and symbolic links skipped (both logged), so nothing is ever written
/// outside the destination. Logs "Can not open file '...'.",
/// "Can not read zip entry '...'." or "Can not create file '...'." at error level and returns
/// false on those failures; entries unpacked before a failure stay. True when every entry was
/// unpacked (a refused entry makes the result false, a skipped link does not). The limits bound
/// the entry count and the inflated size (see ZipLimits).
bool ExtractZipFiles(const wxString& zipPath, const wxString& destinationFolder, const ZipLimits& limits = ZipLimits());

/// Unpacks the archive and removes the archive file only when ExtractZipFiles succeeded.
bool ExtractZipFilesAndRemove(const wxString& zipPath, const wxString& destinationFolder);
