#pragma once
// Housekeeping of the thumbnail cache folder: files of the earlier cache formats are deleted, and
// the current ".v05" files are kept within the size chosen in the preferences, oldest first.

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>

/// What one trimming pass should do. Copied before a pass starts, so the pass reads nothing shared.
struct CacheTrimSettings {
    bool useCache = true;        ///< off: every current file goes
    int64_t spaceMegabytes = 250;  ///< the limit; clamped to 0..kMaxCacheSpaceMegabytes
};

/// The largest cache size the trimmer accepts (1 TiB); larger settings are taken as this.
constexpr int64_t kMaxCacheSpaceMegabytes = int64_t(1) << 20;

/// What a pass found and did.
struct CacheTrimResult {
    uint64_t oldFilesDeleted = 0;    ///< ".v01" to ".v04" files removed
    uint64_t currentFilesDeleted = 0;  ///< ".v05" files removed
    uint64_t totalBefore = 0;        ///< bytes of ".v05" files found
    uint64_t totalAfter = 0;         ///< bytes left by the count (failed deletions count as removed)
    bool stopped = false;            ///< the pass ended on a stop request
    bool folderRefused = false;      ///< the folder was not an absolute, real folder: nothing done
};

/// The sort position of a current cache file: its modification time in local time packed as
/// year << 20 | month(0-11) << 16 | day << 11 | hour << 6 | minute, then its size, then its name.
/// Files compare in that order, so the oldest minute comes first and, within a minute, the
/// smaller file, then the name in byte order.
struct CacheFileKey {
    uint32_t packedTime = 0;
    uint64_t size = 0;
    std::string name;
    auto operator<=>(const CacheFileKey&) const = default;
};

/// Packs a time (seconds since the epoch) as described for CacheFileKey, in local time.
uint32_t PackCacheFileTime(int64_t secondsSinceEpoch);

/// One pass over the folder. Only plain files directly inside it are looked at and deleted
/// (symbolic links and folders are left alone; deletion goes through the opened folder, so a
/// folder swapped for a link while the pass runs cannot send it elsewhere). The folder must be an
/// absolute path to a real folder, else nothing happens and folderRefused is set. The limit is
/// spaceMegabytes MiB when the cache is on, else 0; once the ".v05" files reach limit + limit / 10
/// the oldest go until at most limit - limit / 10 remain. stopRequested (may be empty) is asked
/// after each file listed and each deletion; when it answers true the pass ends at once.
CacheTrimResult TrimCacheFolder(const wxString& folder, const CacheTrimSettings& settings,
                                const std::function<bool()>& stopRequested = {});
