#include "core/RunLock.h"

#include "core/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

const char* const kStagingPrefix = ".setup-new-";
const char* const kBackupPrefix = ".setup-old-";
std::atomic<bool> gAnotherRunFound{false};

namespace {

namespace fs = std::filesystem;

constexpr size_t kRandomLength = 6; // mkdtemp's six characters
constexpr time_t kOldFormAge = 24 * 60 * 60;

std::string WithoutSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool AllRandom(const std::string& text)
{
    if (text.size() != kRandomLength)
        return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

/// The process id a work folder's name carries (prefix + digits + "-" + six characters), 0 for the
/// older form (prefix + six characters), -1 for any other name.
long WorkFolderProcess(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string rest = name.substr(prefix.size());
    if (AllRandom(rest))
        return 0;
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 || !AllRandom(rest.substr(dash + 1)))
        return -1;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 ? pid : -1;
}

/// True while a process of that id exists (one of another user included).
bool ProcessRuns(long pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

/// The locks of this process's work folders, by folder.
std::mutex gWorkLocksMutex;
std::map<std::string, int> gWorkLocks;

/// Moves every file below `backup` whose place below `root` is empty back into it (never through
/// a link, never making a folder).
void PutBackMissing(const fs::path& backup, const fs::path& root)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(backup, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        const fs::path dest = root / it->path().lexically_relative(backup);
        struct stat st {};
        if (lstat(dest.c_str(), &st) != 0 && errno == ENOENT
            && ReachedWithoutForeignLinks(dest.string(), root.string(), false) && IsFolder(dest.parent_path()))
            rename(it->path().c_str(), dest.c_str());
    }
}

/// Locks the open file `fd` without waiting; closes it unless the lock was taken (errno kept).
LockResult LockOpened(int fd)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return LockResult::Taken;
    const int e = errno;
    close(fd);
    errno = e;
    return e == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
}

} // namespace

LockResult RunLock::TakeFile(const std::string& file)
{
    Release();
    std::string folder = file, name;
    SplitPath(file, folder, name);
    // The file is removed when the run ends; a run that opened it just before that retries on the
    // file that takes its place.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::vector<std::string> created;
        if (!CreateFolderPath(folder, &created))
            return LockResult::Failed;
        m_createdFolders.insert(m_createdFolders.end(), created.begin(), created.end());
        const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            return LockResult::Failed;
        }
        if (const LockResult r = LockOpened(fd); r != LockResult::Taken)
            return r;
        struct stat held {}, named {};
        if (fstat(fd, &held) == 0 && stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            m_file = file;
            return LockResult::Taken;
        }
        close(fd);
    }
    return LockResult::Failed;
}

LockResult RunLock::TakeFolder(const std::string& folder)
{
    Release();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LockResult::Failed;
    const LockResult r = LockOpened(fd);
    if (r == LockResult::Taken)
        m_fd = fd;
    return r;
}

void RunLock::Release()
{
    if (m_fd >= 0) {
        // Removed while still held, so no other run takes a lock on a file that is going away.
        if (!m_file.empty())
            unlink(m_file.c_str());
        close(m_fd);
    }
    for (auto it = m_createdFolders.rbegin(); it != m_createdFolders.rend(); ++it)
        if (rmdir(it->c_str()) != 0)
            break;
    m_fd = -1;
    m_file.clear();
    m_createdFolders.clear();
}

std::string SettingsLockFile()
{
    const std::string config = XdgFolder("config");
    return config.empty() ? std::string() : config + "/Velmora/Installer/setup.lock";
}

std::string MakeRunWorkFolder(const std::string& parent, const char* prefix)
{
    std::string name = WithoutSlash(parent) + "/" + prefix + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(name.data()))
        return {};
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (fd >= 0)
            close(fd);
        rmdir(name.c_str());
        errno = e;
        return {};
    }
    std::lock_guard<std::mutex> lock(gWorkLocksMutex);
    gWorkLocks[name] = fd;
    return name;
}

void ReleaseRunWorkFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(gWorkLocksMutex);
    if (const auto it = gWorkLocks.find(folder); it != gWorkLocks.end()) {
        close(it->second);
        gWorkLocks.erase(it);
    }
}

void RemoveRunWorkFolder(const std::string& folder)
{
    if (folder.empty())
        return;
    std::error_code ec;
    fs::remove_all(folder, ec); // never follows links
    ReleaseRunWorkFolder(folder);
}

std::vector<std::string> RemoveDeadRunWorkFolders(const std::string& parent, bool putBack)
{
    std::vector<std::string> removed;
    const std::string folder = WithoutSlash(parent);
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return removed;
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return removed;
    }
    std::vector<std::pair<std::string, bool>> candidates; // name, is a backup folder
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        for (const char* prefix : {kStagingPrefix, kBackupPrefix}) {
            const long pid = WorkFolderProcess(name, prefix);
            if (pid < 0)
                continue;
            struct stat st {};
            if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
                || st.st_uid != geteuid())
                continue;
            if (pid > 0 ? ProcessRuns(pid) : now - st.st_mtime < kOldFormAge)
                continue;
            candidates.emplace_back(name, prefix == kBackupPrefix);
        }
    }
    for (const auto& [name, backup] : candidates) {
        // A run in another process namespace shows no process here, but holds its lock.
        const int lock = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0)
            continue;
        if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
            const fs::path path = fs::path(folder) / name;
            if (backup && putBack)
                PutBackMissing(path, folder);
            std::error_code ec;
            fs::remove_all(path, ec);
            if (!ec)
                removed.push_back(path.string());
        }
        close(lock);
    }
    closedir(dir); // closes dirFd too
    return removed;
}

std::string LeftoverRemovedText(const std::string& folder)
{
    return "removed " + folder + ", left behind by an installation that was stopped";
}
