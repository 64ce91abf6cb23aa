/*
 * Low-level file-system helpers for the installer on POSIX. They make folder chains, refusing or
 * following links by ownership, and check who could change a destination path by walking each
 * component through its links. Files are moved across file systems by copy and rename, and whole
 * files are replaced atomically through a private temporary name. gFileJournal is the only shared
 * state: after Begin it records the first state of each file handed to Remember, so that RollBack
 * can restore them in reverse order or Commit can drop them. Mount points come from
 * /proc/self/mountinfo, and the remaining helpers shorten paths for display and find the XDG
 * folders.
 */
#include "core/FileUtils.h"

#include "core/StringTable.h"
#include "core/TestHooks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Makes every missing folder of `path`, parents first, following links (stat). Only folders this
// call made are appended to `created`, so a caller can remove exactly those. An existing
// non-folder anywhere on the way fails with errno ENOTDIR.
bool CreateFolderPath(const std::string& path, std::vector<std::string>* created)
{
    if (path.empty())
        return false;
    std::string copy = path;
    while (copy.size() > 1 && copy.back() == '/')
        copy.pop_back();
    // Each prefix that ends before a slash is checked, and so is the whole path: "/a/b" gives
    // "/a", then "/a/b". Starting at 1 skips the root "/" itself.
    for (size_t i = 1; i <= copy.size(); ++i) {
        if (i < copy.size() && copy[i] != '/')
            continue;
        const std::string prefix = copy.substr(0, i);
        struct stat st {};
        if (stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                return false;
            }
            continue;
        }
        if (mkdir(prefix.c_str(), 0755) != 0) {
            // EEXIST means another process made the folder between stat and mkdir; the folder is
            // then not recorded as created here.
            if (errno != EEXIST)
                return false;
        } else if (created) {
            created->push_back(prefix);
        }
    }
    return IsFolder(copy);
}

// Unlike CreateFolderPath, the root must already exist, and each component below it is checked
// with lstat. A link is passed only when followOwnLinks is set and UserOwnLink accepts it, so
// nothing is made through a link someone else placed. `why` gets a sentence for the user.
bool CreateFoldersBelow(const std::string& root, const std::string& relative,
                        std::vector<std::string>* created, bool followOwnLinks, std::string* why)
{
    std::string path = root;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!IsFolder(path)) {
        if (why)
            *why = path + " is not a folder";
        return false;
    }
    size_t start = 0;
    while (start < relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos)
            slash = relative.size();
        path += "/" + relative.substr(start, slash - start);
        start = slash + 1;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) {
                if (followOwnLinks && UserOwnLink(path))
                    continue;
                if (why)
                    *why = path + " is a link" +
                           (followOwnLinks ? " that is not your own inside your home folder"
                                           : std::string(", which the installation does not follow"));
                return false;
            }
            if (!S_ISDIR(st.st_mode)) {
                if (why)
                    *why = path + " is a file, not a folder";
                return false;
            }
            continue;
        }
        if (mkdir(path.c_str(), 0755) != 0) {
            if (why)
                *why = path + " cannot be made: " + WriteErrorText(errno);
            return false;
        }
        // mkdir's mode is reduced by the umask; the chmod sets 0755 exactly.
        chmod(path.c_str(), 0755); // whatever the umask says
        if (created)
            created->push_back(path);
    }
    return true;
}

// True only for a link lexically strictly inside HOME whose own owner and target owner are both
// the effective user, and whose target is a folder. With HOME=/home/u, "/home/u/apps" gives rel
// "apps" and is checked, while "/home/u" itself gives "." and a path outside gives ".."; both are
// refused. An unset or relative HOME refuses everything.
bool UserOwnLink(const std::string& path)
{
    const char* home = std::getenv("HOME");
    if (!home || *home != '/')
        return false;
    const fs::path rel = fs::path(path).lexically_normal().lexically_relative(fs::path(home).lexically_normal());
    if (rel.empty() || *rel.begin() == ".." || *rel.begin() == ".")
        return false;
    struct stat link {}, target {};
    return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid == geteuid()
           && stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode) && target.st_uid == geteuid();
}

// Decides whether `file` can be reached from `stop` without passing a link of someone else, so
// that deleting it cannot hit a file elsewhere. Any ".." component refuses outright. The stop
// folder itself and the file's own name are not examined, only the folders in between.
bool ReachedWithoutForeignLinks(const std::string& file, const std::string& stop, bool followOwnLinks)
{
    const fs::path path(file);
    for (const auto& part : path)
        if (part == "..")
            return false;
    const fs::path rel = path.parent_path().lexically_normal().lexically_relative(fs::path(stop).lexically_normal());
    // A parent equal to `stop` gives rel "." and passes; a parent outside it gives "..". A
    // relative path against an absolute stop gives an empty rel.
    if (rel.empty() || *rel.begin() == "..")
        return false;
    fs::path walk = fs::path(stop).lexically_normal();
    for (const auto& part : rel) {
        if (part == ".")
            continue;
        walk /= part;
        struct stat st {};
        if (lstat(walk.c_str(), &st) != 0)
            return true; // nothing further down exists to be deleted
        if (S_ISLNK(st.st_mode) && !(followOwnLinks && UserOwnLink(walk.string())))
            return false;
    }
    return true;
}

namespace {

/// True when others than this user may write in the folder `st` describes.
bool OthersMayWrite(const struct stat& st)
{
    // Group write counts only when the group is not this process's effective group.
    return (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != getegid());
}

bool OwnedByUserOrRoot(const struct stat& st) { return st.st_uid == geteuid() || st.st_uid == 0; }

} // namespace

// Walks the full path from "/" one component at a time with lstat, keeping the components still to
// visit in reverse, so that the next one is at the back. The first folder owned by neither this
// user nor root, link owned by another, or folder others may write in is returned with its path
// and owner.
FolderTrust CheckFolderTrust(const std::string& folder)
{
    FolderTrust trust;
    std::vector<std::string> parts;
    for (const auto& part : fs::path(MakeFullPath(folder)).relative_path())
        if (!part.empty())
            parts.push_back(part.string());
    std::reverse(parts.begin(), parts.end()); // the next part at the back
    fs::path walk = "/";
    int links = 0;
    for (;;) {
        struct stat st {};
        // Reaching a missing component ends the walk with the default result, since everything
        // below it will be made by this process.
        if (lstat(walk.c_str(), &st) != 0)
            return trust; // what is missing will be made by this user
        if (S_ISLNK(st.st_mode)) {
            if (!OwnedByUserOrRoot(st))
                return {FolderTrust::OtherLink, walk.string(), unsigned(st.st_uid)};
            std::error_code ec;
            fs::path target = fs::read_symlink(walk, ec);
            // The limit of 40 expansions stops link loops.
            if (ec || ++links > 40)
                return trust; // the folder cannot be made there; that is said where it fails
            // The walk starts again along the link's target, then the rest of the path.
            target = target.is_absolute() ? target : walk.parent_path() / target;
            std::vector<std::string> along;
            for (const auto& part : target.lexically_normal().relative_path())
                if (!part.empty())
                    along.push_back(part.string());
            // The target's components go onto the back, first component last, so they are visited
            // before the rest of the original path. walk restarts at "/" because `target` is now
            // absolute.
            parts.insert(parts.end(), along.rbegin(), along.rend());
            walk = "/";
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            return trust;
        if (!OwnedByUserOrRoot(st))
            return {FolderTrust::OtherOwner, walk.string(), unsigned(st.st_uid)};
        // Writable by others is accepted on an intermediate folder with the sticky bit, such as a
        // 1777 /tmp, because others then cannot rename or delete its entries. The last folder of
        // the path is never accepted this way.
        if (OthersMayWrite(st) && (parts.empty() || !(st.st_mode & S_ISVTX)))
            return {FolderTrust::OthersWrite, walk.string(), unsigned(st.st_uid)};
        if (parts.empty())
            return trust;
        // ".." steps back along the path actually walked, which already went through any links.
        if (parts.back() == "..")
            walk = walk.parent_path();
        else if (parts.back() != ".")
            walk /= parts.back();
        parts.pop_back();
    }
}

std::string FolderTrustText(const FolderTrust& trust)
{
    // Safe gives an empty text.
    switch (trust.kind) {
    case FolderTrust::OtherOwner:
        return "the folder " + trust.path + " belongs to another user (" + std::to_string(trust.owner) + ")";
    case FolderTrust::OtherLink:
        return trust.path + " is a link of another user (" + std::to_string(trust.owner) + ")";
    case FolderTrust::OthersWrite:
        return "other users can write in the folder " + trust.path;
    case FolderTrust::Safe:
        break;
    }
    return {};
}

// Shortens to about maxChars bytes by cutting out a middle part and putting "..." in its place.
// The kept tail is the last "/name", or half of maxChars if that is more. Cut points are moved to
// the start of a UTF-8 character, meaning a byte that is not 10xxxxxx. Example:
// "/home/user/projects/file.txt" (28 bytes) with maxChars 20 gives tail 18 and head 20-10-3 = 7,
// so "/home/u" + "..." + "s/file.txt".
std::string ShortenedPath(const std::string& path, size_t maxChars)
{
    auto isStart = [&](size_t i) { return i >= path.size() || (static_cast<unsigned char>(path[i]) & 0xC0) != 0x80; };
    if (path.size() <= maxChars)
        return path;
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash;
    const size_t keepEnd = std::max<size_t>(path.size() - nameStart, maxChars / 2);
    size_t tail = path.size() - std::min(keepEnd, path.size());
    while (!isStart(tail))
        ++tail;
    size_t head = maxChars > (path.size() - tail) + 3 ? maxChars - (path.size() - tail) - 3 : 0;
    while (head > 0 && !isStart(head))
        --head;
    // Zero head bytes means the name leaves no room for any of the front, so roughly half of
    // maxChars is kept from each end.
    if (head == 0) {
        // The name alone is too long: its middle goes too.
        head = maxChars / 2;
        while (head > 0 && !isStart(head))
            --head;
        tail = path.size() - (maxChars - head - 3);
        while (!isStart(tail))
            ++tail;
    }
    return path.substr(0, head) + "..." + path.substr(tail);
}

// Tries rename first; only EXDEV (different file systems) falls back to copying. The source must
// be a regular file that is not a link.
bool MoveFile(const std::string& from, const std::string& to)
{
    if (rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    // Another file system: a copy beside the destination, renamed into place when complete.
    struct stat st {};
    const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = in < 0 ? errno : EINVAL;
        if (in >= 0)
            close(in);
        errno = e;
        return false;
    }
    std::string folder = to, name;
    SplitPath(to, folder, name);
    std::string temp;
    int out = -1;
    // O_EXCL with up to 100 numbered names per process never reuses a file that already exists;
    // any error other than EEXIST stops trying.
    for (int i = 0; i < 100 && out < 0; ++i) {
        temp = folder + "/.setup-part-" + std::to_string(getpid()) + "-" + std::to_string(i);
        out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        const int e = errno;
        close(in);
        errno = e;
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // A negative read other than EINTR, a failed WriteAll, or TestDiskFull("move") reporting
        // true ends the copy as a failure.
        if (n < 0 || (n > 0 && (TestDiskFull("move") || !WriteAll(out, buffer, static_cast<size_t>(n))))) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
    }
    // The first failure's errno is kept across the later close and unlink calls, so the caller
    // sees why it failed.
    int e = errno;
    ok = ok && fchmod(out, st.st_mode & 07777) == 0;
    // Keeps the source's modification time; UTIME_OMIT leaves the access time as the write set it.
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    if (ok)
        futimens(out, times);
    // The copy is flushed to disk before the rename exposes it under the final name.
    ok = ok && fsync(out) == 0;
    if (!ok)
        e = errno;
    ok = close(out) == 0 && ok;
    close(in);
    if (ok && rename(temp.c_str(), to.c_str()) == 0) {
        // The source is removed only after the copy is complete under its final name; a failure
        // here is not reported.
        unlink(from.c_str());
        return true;
    }
    if (ok)
        e = errno;
    unlink(temp.c_str());
    errno = e;
    return false;
}

// Compares both folders resolved through the links that exist and normalised. A folder that cannot
// be resolved never matches, not even itself.
bool SameFolder(const std::string& a, const std::string& b)
{
    auto canonical = [](const std::string& folder) {
        std::error_code ec;
        std::string p = fs::weakly_canonical(fs::path(folder), ec).lexically_normal().string();
        if (ec)
            return std::string();
        while (p.size() > 1 && p.back() == '/')
            p.pop_back();
        return p;
    };
    const std::string ca = canonical(a);
    return !ca.empty() && ca == canonical(b);
}

namespace {

/// The mount points of this process's mount table (/proc/self/mountinfo), their octal escapes
/// ("\040" for a blank) decoded.
std::vector<std::string> MountPoints()
{
    std::vector<std::string> points;
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    // The fifth field of each line is the mount point, with blanks and other special bytes written
    // as three octal digits.
    while (std::getline(table, line)) {
        // mount id, parent id, major:minor, root, then the mount point.
        std::istringstream fields(line);
        std::string field;
        // Reads up to five fields; `field` ends holding the last one read.
        for (int i = 0; i < 5 && fields >> field; ++i)
            continue;
        std::string point;
        for (size_t i = 0; i < field.size(); ++i) {
            const std::string digits = field[i] == '\\' ? field.substr(i + 1, 3) : std::string();
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                point += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
            } else {
                point += field[i];
            }
        }
        if (!point.empty() && point[0] == '/')
            points.push_back(point);
    }
    return points;
}

/// `folder` made absolute through every link that exists on its way, without a final "/".
std::string ThroughLinks(const std::string& folder)
{
    std::error_code ec;
    std::string path = fs::weakly_canonical(fs::path(MakeFullPath(folder)), ec).lexically_normal().string();
    // When resolving fails, the plain absolute path is used without link resolution.
    if (ec)
        path = MakeFullPath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// Returns the longest mount point that equals the folder or contains it at a slash boundary, with
// "/" as the default. With "/home" and "/home2" both mounted, "/home2/x" gives "/home2", because
// "/home/" is not a prefix of it.
std::string MountPointOf(const std::string& folder)
{
    const std::string path = ThroughLinks(folder);
    std::string best = "/";
    for (const std::string& point : MountPoints()) {
        const bool holds = point == "/" || path == point || path.rfind(point + "/", 0) == 0;
        if (holds && point.size() > best.size())
            best = point;
    }
    return best;
}

bool IsMountPoint(const std::string& folder)
{
    const std::string path = ThroughLinks(folder);
    for (const std::string& point : MountPoints())
        if (point == path)
            return true;
    return false;
}

// Quota exhaustion reads the same as a full disk, and EPERM the same as EACCES; other codes use
// strerror's text.
std::string WriteErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EFBIG:
        return "the file size limit is reached";
    default:
        return std::strerror(error);
    }
}

FileJournal gFileJournal;

void FileJournal::Begin()
{
    m_entries.clear();
    m_active = true;
}

// Does nothing between RollBack or Commit and the next Begin. The whole content and permission
// bits of an existing regular file are kept in memory.
void FileJournal::Remember(const std::string& path)
{
    if (!m_active)
        return;
    // A path already remembered keeps its first entry, so a second write in the same run cannot
    // replace the state to return to.
    for (const Entry& e : m_entries)
        if (e.path == path)
            return; // the first state is the one to go back to
    Entry entry;
    entry.path = path;
    // Collects the parent folders that do not exist yet, nearest first, up to the first one that
    // does, so that RollBack can remove them deepest first.
    for (fs::path folder = fs::path(path).parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        struct stat st {};
        if (lstat(folder.c_str(), &st) == 0)
            break;
        entry.missingFolders.push_back(folder.string());
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return; // never written through (writes do not follow links), so nothing to undo
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        entry.existed = true;
        entry.content = text.str();
        entry.mode = st.st_mode & 07777;
    }
    m_entries.push_back(std::move(entry));
}

void FileJournal::RollBack()
{
    // Works in reverse order of Remember, undoing the latest change first. Files that did not
    // exist are deleted, but only if they are regular files now. Existing ones are rewritten whole
    // with their old content and mode.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        struct stat st {};
        const bool present = lstat(it->path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (!it->existed) {
            if (present)
                unlink(it->path.c_str());
            for (const std::string& folder : it->missingFolders)
                if (rmdir(folder.c_str()) != 0)
                    break; // not empty: someone else's files are in it now
            continue;
        }
        ReplaceFileWhole(it->path, it->content, it->mode);
    }
    m_entries.clear();
    m_active = false;
}

void FileJournal::Commit()
{
    m_entries.clear();
    m_active = false;
}

// False for a name with no slash or directly under "/", where there is no folder to make.
bool CreateParentFolders(const std::string& filePath)
{
    const size_t slash = filePath.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    return CreateFolderPath(filePath.substr(0, slash));
}

// True for anything that is not a folder, links followed, such as a device.
bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a link counts, even a dangling one, and a link to a folder counts as well.
bool FileFound(const std::string& path)
{
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// O_NOFOLLOW makes the open fail when the last component is a link, so the write never lands on a
// link's target; an existing file is truncated.
int CreateFileForWriting(const std::string& path)
{
    return open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

namespace {

const char* const kReplacementSuffix = ".new-";
constexpr size_t kReplacementRandom = 6; // mkostemp's six characters

} // namespace

// Matches exactly `of` + ".new-" + six characters, the names ReplaceFileWhole makes: "a.conf"
// matches "a.conf.new-Ab3xYz".
bool IsReplacementOf(const std::string& name, const std::string& of)
{
    const std::string prefix = of + kReplacementSuffix;
    return name.size() == prefix.size() + kReplacementRandom && name.compare(0, prefix.size(), prefix) == 0;
}

// Removes temporary files left by an interrupted ReplaceFileWhole of `file`, but only regular
// files owned by the effective user.
void RemoveUnfinishedReplacements(const std::string& file)
{
    const fs::path path(file);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec)) {
        struct stat st {};
        if (IsReplacementOf(entry.path().filename().string(), path.filename().string())
            && lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            unlink(entry.path().c_str());
    }
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, unsigned mode, const char* diskFullPlace)
{
    // A name of its own, so that no other writer of the same file removes or overwrites it
    // before it is renamed into place.
    std::string temp = path + kReplacementSuffix + std::string(kReplacementRandom, 'X');
    // mkostemp fills in the six X's, makes the file with mode 0600 and fails instead of reusing an
    // existing name.
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // When diskFullPlace is given, TestDiskFull reporting true makes the write fail before
    // anything is written.
    bool ok = !(diskFullPlace && TestDiskFull(diskFullPlace)) && WriteAll(fd, bytes.data(), bytes.size());
    ok = ok && fchmod(fd, static_cast<mode_t>(mode)) == 0;
    ok = ok && fsync(fd) == 0;
    int e = errno;
    ok = close(fd) == 0 && ok;
    if (ok)
        TestHoldPoint("replace");
    // rename swaps the name in one step, so readers see the whole old file or the whole new one;
    // the data was flushed first.
    if (ok && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    if (ok)
        e = errno;
    unlink(temp.c_str());
    errno = e;
    return false;
}

int OpenFileForReading(const std::string& path)
{
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// Loops over short writes and retries EINTR. A write that returns 0 counts as failure, so the loop
// cannot spin.
bool WriteAll(int fd, const void* bytes, size_t count)
{
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = write(fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

void DeleteFileIfExists(const std::string& path)
{
    if (FileFound(path))
        unlink(path.c_str());
}

// Removes folderPath and its parents, deepest first, while they are empty and strictly inside
// stopFolder. /opt/app/a/b with stop /opt/app tries b, then a, and stops at /opt/app. A trailing
// slash on either path is dropped first.
void RemoveEmptyFoldersUpTo(const std::string& folderPath, const std::string& stopFolder)
{
    fs::path stop = fs::path(stopFolder).lexically_normal();
    if (!stop.has_filename())
        stop = stop.parent_path();
    fs::path folder = fs::path(folderPath).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    // Only folders strictly inside the stop folder are removed, and only while they are empty.
    while (!stop.empty() && folder != stop && folder.has_relative_path()) {
        const fs::path rel = folder.lexically_relative(stop);
        if (rel.empty() || *rel.begin() == "..")
            break;
        if (rmdir(folder.c_str()) != 0)
            break;
        folder = folder.parent_path();
    }
}

bool DeleteFileAndEmptyFolders(const std::string& filePath, const std::string& stopFolder)
{
    unlink(filePath.c_str());
    RemoveEmptyFoldersUpTo(fs::path(filePath).lexically_normal().parent_path().string(), stopFolder);
    return true;
}

// Relative paths are resolved against the current folder and ".." is removed lexically, without
// looking at links. An empty path, or one that cannot be resolved, comes back unchanged.
std::string MakeFullPath(const std::string& path)
{
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec || path.empty())
        return path;
    return full.lexically_normal().string();
}

// Without a slash only `name` is set; `folder` keeps whatever the caller put in it.
void SplitPath(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        name = path;
        return;
    }
    folder = path.substr(0, slash);
    name = path.substr(slash + 1);
}

// "config" reads XDG_CONFIG_HOME and uses it only when it is absolute. Otherwise it falls back to
// ~/.config, ~/.cache, or ~/.local/share for "data" and any other kind. Returns empty when HOME is
// unset or empty.
std::string XdgFolder(const std::string& kind)
{
    std::string var = "XDG_" + kind + "_HOME";
    for (char& c : var)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = std::getenv(var.c_str()); v && *v == '/')
        return v;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    const std::string h = home;
    if (kind == "config")
        return h + "/.config";
    if (kind == "cache")
        return h + "/.cache";
    return h + "/.local/share";
}

// Ends with a slash; empty when no data folder can be found.
std::string GetAppDataFolder()
{
    std::string base = XdgFolder("data");
    if (base.empty())
        return {};
    return base + "/Velmora/" + LoadResourceText(5004) + "/";
}
