/*
 * Deletes old-format files from the thumbnail cache folder and trims the current ".v05" files to
 * the configured size, oldest first. OpenFolder opens the folder once without following links, and
 * every stat and deletion is done relative to that descriptor. A pass runs in three steps: one
 * listing sorts names into earlier-format lists and current keys; the earlier-format files are
 * deleted; then the current files are removed in CacheFileKey order. A stop request can end any
 * step early.
 */
#include "library/CacheTrimmer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Also sets the number of earlier-format lists, which is kCurrentVersion - 1.
constexpr int kCurrentVersion = 5;  // ".v05"; ".v01" to ".v04" are earlier formats

// 1 to 5 for a name ending in ".v01" to ".v05", 0 for anything else.
int CacheVersionOf(const char* name) {
    const size_t length = std::strlen(name);
    if (length < 4) return 0;
    const char* tail = name + length - 4;
    // Only the last four bytes are checked. "a.v03" gives 3, and both ".v06" and ".V05" give 0.
    if (tail[0] != '.' || tail[1] != 'v' || tail[2] != '0' || tail[3] < '1' || tail[3] > '5') return 0;
    return tail[3] - '0';
}

// The opened cache folder: one descriptor for stat and unlink, a second one for listing.
class OpenFolder {
public:
    explicit OpenFolder(const wxString& folder) {
        const wxScopedCharBuffer path = folder.utf8_str();
        // O_NOFOLLOW makes a symbolic link in the folder's place fail here instead of being
        // entered.
        m_fd = ::open(path.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) return;
        // fdopendir takes over the descriptor it is given, and closedir later closes it. The
        // listing therefore gets a duplicate, so m_fd stays open for fstatat and unlinkat. If dup
        // or fdopendir fails, m_dir stays null and IsOk is false.
        const int listFd = ::dup(m_fd);
        if (listFd >= 0 && !(m_dir = ::fdopendir(listFd))) ::close(listFd);
    }
    ~OpenFolder() {
        if (m_dir) ::closedir(m_dir);
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool IsOk() const { return m_fd >= 0 && m_dir; }
    int Fd() const { return m_fd; }
    DIR* Dir() const { return m_dir; }

private:
    int m_fd = -1;
    DIR* m_dir = nullptr;
};

bool Asked(const std::function<bool()>& stopRequested) { return stopRequested && stopRequested(); }

}  // namespace

uint32_t PackCacheFileTime(int64_t secondsSinceEpoch) {
    const time_t seconds = time_t(secondsSinceEpoch);
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return 0;
    const uint32_t year = uint32_t(std::clamp(local.tm_year + 1900, 0, 4095));
    // The year is clamped to 12 bits so it fits above bit 20. Month takes 4 bits, day 5, hour 5
    // and minute 6. A failed conversion gives 0, which sorts before every real time.
    return year << 20 | uint32_t(local.tm_mon) << 16 | uint32_t(local.tm_mday) << 11 |
           uint32_t(local.tm_hour) << 6 | uint32_t(local.tm_min);
}

CacheTrimResult TrimCacheFolder(const wxString& folder, const CacheTrimSettings& settings,
                                const std::function<bool()>& stopRequested) {
    CacheTrimResult result;
    if (folder.empty() || folder[0] != '/' || folder == "/") {
        result.folderRefused = true;
        return result;
    }
    OpenFolder dir(folder);
    if (!dir.IsOk()) {
        // A missing or unreadable folder holds nothing to trim; a link in its place is refused.
        struct stat info {};
        // A folder that exists but cannot be opened is not refused. Only a non-directory, such as
        // a link, at the path is refused.
        result.folderRefused = ::lstat(folder.utf8_str().data(), &info) == 0 && !S_ISDIR(info.st_mode);
        return result;
    }

    // One listing serves every format: the earlier ones by version, the current one with keys.
    std::array<std::vector<std::string>, kCurrentVersion - 1> oldFiles;
    std::vector<CacheFileKey> current;
    while (const dirent* entry = ::readdir(dir.Dir())) {
        const int version = CacheVersionOf(entry->d_name);
        if (version == 0) continue;
        // Some file systems report DT_UNKNOWN, so the fstatat below decides for those entries.
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        struct stat info {};
        if (::fstatat(dir.Fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (version < kCurrentVersion) {
            oldFiles[size_t(version - 1)].emplace_back(entry->d_name);
        } else {
            current.push_back({PackCacheFileTime(int64_t(info.st_mtime)), uint64_t(info.st_size), entry->d_name});
            result.totalBefore += uint64_t(info.st_size);
        }
        if (Asked(stopRequested)) {
            result.stopped = true;
            // Stopping during listing or old-file deletion leaves the current files untouched, so
            // the total is reported unchanged.
            result.totalAfter = result.totalBefore;
            return result;
        }
    }

    for (const auto& names : oldFiles) {
        for (const std::string& name : names) {
            if (::unlinkat(dir.Fd(), name.c_str(), 0) == 0) ++result.oldFilesDeleted;
            if (Asked(stopRequested)) {
                result.stopped = true;
                result.totalAfter = result.totalBefore;
                return result;
            }
        }
    }

    const uint64_t megabytes =
        settings.useCache ? uint64_t(std::clamp<int64_t>(settings.spaceMegabytes, 0, kMaxCacheSpaceMegabytes)) : 0;
    const uint64_t limit = megabytes << 20;
    const uint64_t tenth = limit / 10;
    uint64_t total = result.totalBefore;
    result.totalAfter = total;
    // Trimming starts only at limit + 10 %. With 250 MiB the limit is 262144000 bytes, so trimming
    // starts at 288358400 and stops once 235929600 or less remain. With the cache off the limit is
    // 0, this test never returns, and deletion runs until the total reaches 0.
    if (total < limit + tenth) return result;

    std::sort(current.begin(), current.end());
    const uint64_t low = limit - tenth;
    for (size_t i = 0; i < current.size() && total > low; ++i) {
        // A file that cannot be deleted still counts as removed, so one stuck file cannot keep
        // the pass deleting everything younger than it.
        total -= current[i].size;
        if (::unlinkat(dir.Fd(), current[i].name.c_str(), 0) == 0) ++result.currentFilesDeleted;
        // There is no stop check after the last file, so a pass that got that far is not marked
        // stopped.
        if (i + 1 < current.size() && Asked(stopRequested)) {
            result.stopped = true;
            break;
        }
    }
    result.totalAfter = total;
    return result;
}
