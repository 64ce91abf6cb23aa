/*
 * Writes a file by way of a hidden temporary beside its target, or in the run's work folder, named
 * "." + stem + "." + 12 random letters or digits + ".part". The temporary is created exclusively,
 * written, then committed by sync, mode, close and rename. The destructor deletes it when it was
 * never committed. RemoveLeftoverTemporaries recognises the same name pattern to clear files left
 * by interrupted runs. SetAsideFile moves a file to a free numbered name.
 */
#include "platform/TempFile.h"

#include "platform/Paths.h"
#include "platform/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// IsTemporaryNameOf counts on exactly this many random characters, so names made with another
// length would not be recognised as leftovers.
constexpr size_t kRandomLength = 12;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsRandomCharacter(wxUniChar c) {
    const wxUint32 v = c.GetValue();
    return (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || (v >= '0' && v <= '9');
}

/// Letters and digits from the system's random source; getrandom never hands out a predictable
/// sequence, unlike a clock- or pid-seeded generator.
std::string RandomText(size_t length) {
    std::vector<unsigned char> bytes(length);
    size_t got = 0;
    while (got < length) {
        const ssize_t n = getrandom(bytes.data() + got, length - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got += size_t(n);
    }
    std::string text(length, 'x');
    // Each byte picks a character by its remainder over the 62 letters and digits: byte 63 gives
    // 63 % 62 = 1, so 'B'.
    for (size_t i = 0; i < length; ++i) text[i] = kAlphabet[bytes[i] % (sizeof(kAlphabet) - 1)];
    return text;
}

/// The part of a target's name its temporary names carry: the whole name unless it is so long
/// that the temporary name would pass the file-name limit of 255 bytes.
wxString TemporaryStem(const wxString& name) {
    // 200 bytes of name plus the two dots, 12 random characters and ".part" make 219 bytes, under
    // the 255 limit. A longer name is cut to 40 characters, then trimmed until it is at most 160
    // bytes.
    if (name.utf8_string().size() <= 200) return name;
    wxString stem = name.Left(40);
    while (stem.utf8_string().size() > 160) stem.RemoveLast();
    return stem;
}

void SplitTarget(const wxString& target, wxString& folder, wxString& name) {
    // "/x" gives folder "/" and name "x"; "a/b/" gives an empty name, which the constructor
    // refuses with EINVAL.
    const int slash = target.Find('/', true);
    if (slash == wxNOT_FOUND) {
        folder = ".";
        name = target;
    } else {
        folder = slash == 0 ? wxString("/") : target.Left(size_t(slash));
        name = target.Mid(size_t(slash) + 1);
    }
}

}  // namespace

unsigned CurrentUmask() {
    // Read from /proc so the process mask is never changed to learn it. It is computed on first
    // call and kept; it is 022 when the line cannot be read.
    static const unsigned mask = [] {
        unsigned value = 022;
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status))
                if (std::strncmp(line, "Umask:", 6) == 0) {
                    value = unsigned(std::strtoul(line + 6, nullptr, 8));
                    break;
                }
            std::fclose(status);
        }
        return value & 0777;
    }();
    return mask;
}

int CreateExclusiveFile(const wxString& folder, const wxString& prefix, const wxString& suffix, wxString& path) {
    // A fresh random name is tried each time; only a name collision (EEXIST) is retried. After 100
    // collisions the call fails with errno EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString candidate = JoinPath(folder, prefix + wxString::FromAscii(RandomText(kRandomLength).c_str()) + suffix);
        const int fd = ::open(candidate.utf8_string().c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            path = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool IsTemporaryNameOf(const wxString& fileName, const wxString& targetName) {
    const wxString head = "." + TemporaryStem(targetName) + ".";
    const wxString tail = ".part";
    // The length alone rules out most names before any prefix or character check.
    if (fileName.length() != head.length() + kRandomLength + tail.length()) return false;
    if (!fileName.StartsWith(head) || !fileName.EndsWith(tail)) return false;
    for (size_t i = head.length(); i < head.length() + kRandomLength; ++i)
        if (!IsRandomCharacter(fileName[i])) return false;
    return true;
}

size_t RemoveLeftoverTemporaries(const wxString& target) {
    wxString folder, name;
    SplitTarget(target, folder, name);
    const int dirFd = ::open(folder.utf8_string().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryNameOf(wxString::FromUTF8(entry->d_name), name)) continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Links are removed whoever owns them, and unlinkat removes only the link itself. Regular
        // files are removed only when owned by the effective user.
        if ((S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) || S_ISLNK(st.st_mode))
            leftovers.emplace_back(entry->d_name);
    }
    size_t removed = 0;
    // Names are gathered first and removed afterwards, so unlinking never happens while readdir
    // walks the folder.
    for (const std::string& leftover : leftovers)
        if (::unlinkat(dirFd, leftover.c_str(), 0) == 0) ++removed;
    ::closedir(dir);  // closes dirFd too
    return removed;
}

TemporaryFile::TemporaryFile(const wxString& target, bool syncToDisk, TemporaryPlace place)
    : m_target(target), m_sync(syncToDisk) {
    wxString folder, name;
    SplitTarget(target, folder, name);
    if (name.empty()) {
        m_error = EINVAL;
        return;
    }
    // Only an active run redirects the temporary. When the run's folder cannot be made,
    // construction fails rather than falling back beside the target.
    if (place == TemporaryPlace::RunWorkFolder)
        if (RunWorkFolders* run = RunWorkFolders::Current()) {
            // Never beside the target instead: a file there would carry no owner.
            folder = run->In(folder);
            if (folder.empty()) {
                m_error = errno ? errno : EIO;
                return;
            }
        }
    m_fd = CreateExclusiveFile(folder, "." + TemporaryStem(name) + ".", ".part", m_path);
    if (m_fd < 0) m_error = errno;
}

TemporaryFile::~TemporaryFile() {
    if (m_fd >= 0) ::close(m_fd);
    // The unlink is skipped after a commit, because the path then names the target. Commit's
    // discard clears the path, so it is not unlinked twice.
    if (!m_committed && !m_path.empty()) ::unlink(m_path.utf8_string().c_str());
}

bool TemporaryFile::Fail(int error) {
    m_error = error ? error : EIO;
    return false;
}

bool TemporaryFile::Write(const void* data, size_t size) {
    if (m_fd < 0) return Fail(EBADF);
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, at, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        // A write that stores nothing and reports no error is taken as a full disk, so the loop
        // cannot spin.
        if (n == 0) return Fail(ENOSPC);
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool TemporaryFile::CloseDescriptor() {
    // A second close reports the state left by earlier calls.
    if (m_fd < 0) return IsOk();
    const int fd = m_fd;
    m_fd = -1;
    // A delayed write error (a full disk on some file systems) shows at close.
    return ::close(fd) == 0 || Fail(errno);
}

bool TemporaryFile::Commit(int mode) {
    // A commit is allowed once, and only while no error was recorded.
    if (!IsOk() || m_committed) return Fail(EBADF);
    const std::string path = m_path.utf8_string();
    const std::string target = m_target.utf8_string();
    // Closes, deletes the temporary and clears its path, so every failure below leaves nothing on
    // disk.
    const auto discard = [&](int error) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        ::unlink(path.c_str());
        m_path.clear();
        return Fail(error);
    };
    // An existing regular target keeps its mode (0640 stays 0640). Otherwise a new file gets 0666
    // less the umask: with umask 022 that is 0644.
    if (mode == kKeepMode) {
        struct stat st;
        mode = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? int(st.st_mode & 07777)
                                                                       : int(0666 & ~CurrentUmask());
    }
    // After CloseDescriptor the data was written through the path; the reopen refuses a link put
    // in its place.
    if (m_fd < 0) {
        // Written by name: reopen without following links to flush and set the mode.
        m_fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) return discard(errno);
    }
    if (m_sync && ::fsync(m_fd) != 0) return discard(errno);
    if (::fchmod(m_fd, mode_t(mode)) != 0) return discard(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return discard(errno);
    // The rename replaces the target in one step, so readers see either the old file or the whole
    // new one.
    if (::rename(path.c_str(), target.c_str()) != 0) return discard(errno);
    m_committed = true;
    // Syncing the folder makes the rename itself durable. Its failure is ignored because the file
    // is already in place.
    if (m_sync) {
        wxString folder, name;
        SplitTarget(m_target, folder, name);
        const int dirFd = ::open(folder.utf8_string().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    return true;
}

wxString SetAsideFile(const wxString& path, const wxString& suffix) {
    // Enough numbers for every start of a lifetime; past them the file stays where it is.
    constexpr int kMaxNumber = 10000;
    for (int number = 1; number <= kMaxNumber; ++number) {
        // The first try is path + suffix, then path + suffix + "-2", "-3" and so on.
        const wxString aside = path + suffix + (number > 1 ? wxString::Format("-%d", number) : wxString());
        if (::renameat2(AT_FDCWD, path.fn_str(), AT_FDCWD, aside.fn_str(), RENAME_NOREPLACE) == 0) return aside;
        // Here link fails with EEXIST on a taken name, so the same loop moves on to the next
        // number.
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the exclusive rename: a new link is made only under a free name.
            if (::link(path.fn_str(), aside.fn_str()) == 0) {
                if (::unlink(path.fn_str()) == 0) return aside;
                const int error = errno;
                ::unlink(aside.fn_str());
                errno = error;
                return wxString();
            }
        }
        if (errno != EEXIST) return wxString();
    }
    errno = EEXIST;
    return wxString();
}

}  // namespace platform
