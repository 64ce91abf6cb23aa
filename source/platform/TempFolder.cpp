#include "platform/TempFolder.h"

#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr size_t kRandomLength = 6;  // mkdtemp's six characters
constexpr time_t kOldFormAge = 24 * 60 * 60;

bool IsRandomCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool AllRandom(const std::string& text) {
    if (text.size() != kRandomLength) return false;
    for (char c : text)
        if (!IsRandomCharacter(c)) return false;
    return true;
}

/// The process id a run folder's name carries (prefix + digits + "-" + six characters), 0 for the
/// older form (prefix + six characters), -1 for any other name.
long RunFolderProcess(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string rest = name.substr(prefix.size());
    if (AllRandom(rest)) return 0;
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 || !AllRandom(rest.substr(dash + 1))) return -1;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return -1;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0 ? pid : -1;
}

/// True while a process of that id exists (one of another user included).
bool ProcessRuns(long pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

std::atomic<RunWorkFolders*> gCurrentRun{nullptr};

// The files go first, on several threads when there are many: on a file system that discards
// freed blocks at once (mounted with "discard"), each removal of a file already written to disk
// waits for the device, and those waits overlap only when several removals run together (a few
// thousand glyph files took 11 s one by one, 0.4 s sixteen at a time). Returns why the folder
// stays, or nothing when it is gone.
std::error_code RemoveTreeError(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->symlink_status(ignored).type() != fs::file_type::directory) files.push_back(it->path());
    }
    constexpr size_t kFilesPerThread = 32, kMostThreads = 16;
    const size_t threads = std::min(kMostThreads, files.size() / kFilesPerThread);
    if (threads > 1) {
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i; (i = next++) < files.size();) ::unlink(files[i].c_str());
        };
        // This thread works too; a thread the system cannot start leaves its share to the others
        // (this runs in destructors, where an exception would end the program).
        std::vector<std::thread> pool;
        try {
            for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
        } catch (const std::system_error&) {
        }
        work();
        for (std::thread& thread : pool) thread.join();
    }
    // What is left (the folders, any file the threads did not take): one by one.
    error.clear();
    fs::remove_all(folder, error);
    return error;
}

}  // namespace

bool RemoveTree(const std::filesystem::path& folder) { return !RemoveTreeError(folder); }

TempFolder::TempFolder(const wxString& parent, const wxString& prefix, bool ownedByRun) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(parent.utf8_string()), error);
    const wxString stem = ownedByRun ? prefix + wxString::Format("%ld-", long(::getpid())) : prefix;
    std::string name = JoinPath(parent, stem + "XXXXXX").utf8_string();
    if (!mkdtemp(name.data())) return;
    m_path = wxString::FromUTF8(name);
    if (!ownedByRun) return;
    // Held for the folder's life; the system lets go of it when the process ends in any way.
    m_lock = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        if (m_lock >= 0) ::close(m_lock);
        m_lock = -1;
        std::filesystem::remove_all(std::filesystem::path(name), error);
        m_path.clear();
    }
}

TempFolder::~TempFolder() {
    if (!m_path.empty()) {
        RemoveTree(std::filesystem::path(m_path.utf8_string()));
    }
    if (m_lock >= 0) ::close(m_lock);
}

size_t RemoveDeadRunFolders(const wxString& parent, const wxString& prefix) {
    const std::string folder = parent.utf8_string();
    const std::string head = prefix.utf8_string();
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    std::vector<std::string> candidates;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = RunFolderProcess(name, head);
        if (pid < 0) continue;
        struct stat st;
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (pid > 0 ? ProcessRuns(pid) : now - st.st_mtime < kOldFormAge) continue;
        candidates.push_back(name);
    }
    size_t removed = 0;
    for (const std::string& name : candidates) {
        // A run in another process namespace shows no process here, but holds its lock.
        const int lock = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            // An outside program the killed run started may still be writing into the folder, so
            // a file can appear while it is emptied: it is emptied again, at once a few times,
            // then a little later each time for a second or so, until that program has ended
            // (once the folder is gone, nothing more is written in it). A folder that cannot be
            // emptied for another reason (a file it may not remove) is not waited for.
            const std::filesystem::path path = std::filesystem::path(folder) / name;
            const auto appeared = [](const std::error_code& error) {
                return error == std::errc::directory_not_empty || error == std::errc::file_exists;
            };
            std::error_code error = RemoveTreeError(path);
            for (int attempt = 1; attempt < 5 && appeared(error); ++attempt) error = RemoveTreeError(path);
            for (int wait = 5; appeared(error) && wait <= 640; wait *= 2) {
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                error = RemoveTreeError(path);
            }
            if (!error) ++removed;
        }
        ::close(lock);
    }
    ::closedir(dir);  // closes dirFd too
    return removed;
}

RunWorkFolders::RunWorkFolders(const wxString& prefix) : m_prefix(prefix) {
    RunWorkFolders* none = nullptr;
    m_current = gCurrentRun.compare_exchange_strong(none, this);
}

RunWorkFolders::~RunWorkFolders() {
    if (m_current) gCurrentRun.store(nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folders.clear();  // removes each folder with what is in it
}

RunWorkFolders* RunWorkFolders::Current() { return gCurrentRun.load(); }

wxString RunWorkFolders::In(const wxString& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto known = m_folders.find(folder);
    if (known != m_folders.end()) return known->second->Path();
    // A file written inside one of the run's work folders (a writer that writes its temporary
    // file by name) already has its owner.
    for (const auto& [parent, work] : m_folders)
        if (work->Path() == folder) return folder;
    struct stat st;
    if (::stat(folder.utf8_string().c_str(), &st) != 0) return wxString();
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return wxString();
    }
    RemoveDeadRunFolders(folder, m_prefix);
    errno = 0;
    auto work = std::make_unique<TempFolder>(folder, m_prefix, true);
    if (!work->IsValid()) {
        if (errno == 0) errno = EIO;
        return wxString();
    }
    const wxString path = work->Path();
    m_folders.emplace(folder, std::move(work));
    return path;
}

}  // namespace platform
