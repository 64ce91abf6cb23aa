/*
 * Chooses a private temporary folder and creates uniquely numbered files in it.
 * GetWritableTempFolder tries three places in turn and accepts one only when Probe can create a
 * file there and delete it again. GetInstallTempFolder keeps the choice in gTempFolder until
 * ResetInstallTempFolder clears it. Names are folder, prefix, a four-digit number and the
 * extension. CreateUniqueTempFile claims a name with an exclusive open, while
 * MakeUniqueTempFileName only checks that it is free. WriteBytesToTempFile builds on
 * CreateUniqueTempFile and deletes its file when a write or the close fails.
 */
#include "core/TempFiles.h"

#include "core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace {

std::string gTempFolder;

/// True when `folder` is a real folder (not a link) owned by us with no access for others.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat st {};
    // lstat does not follow a link, so a link to a folder fails S_ISDIR, and a folder owned by
    // another user is refused.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // Access for group and others is removed rather than refused: mode 0755 becomes 0700. Only a
    // failing chmod rejects the folder.
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

/// Creates `folder` (ending with "/") with its parents, the last level private.
bool MakePrivateFolder(const std::string& folder)
{
    std::string f = folder;
    // Trailing slashes are stripped so that SplitPath yields the last level, and mkdir and lstat
    // act on the folder itself. A lone "/" is kept.
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    std::string parent, name;
    SplitPath(f, parent, name);
    if (!parent.empty() && !CreateFolderPath(parent))
        return false;
    // An existing folder is reused, but it must still pass IsPrivateFolder, which rejects links
    // and folders of other owners.
    if (mkdir(f.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(f);
}

/// Accepts `folder` when a probe file can be created there and deleted again.
bool Probe(const std::string& folder)
{
    // The folder is passed explicitly, so the probe never depends on the cached folder.
    TempFile probe = CreateUniqueTempFile("tmp", folder, "inst");
    if (probe.fd < 0)
        return false;
    close(probe.fd);
    const bool ok = IsRegularFile(probe.path);
    unlink(probe.path.c_str());
    // Success needs a regular file that no longer exists after unlink.
    return ok && !FileFound(probe.path);
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Candidate(const std::string& folder, const std::string& prefix, const std::string& ext,
                      int n)
{
    char number[8];
    // "%04d" gives 0001 to 9999, and the buffer holds these four digits and the terminator.
    std::snprintf(number, sizeof number, "%04d", n);
    return folder + prefix + number + "." + ext;
}

} // namespace

bool GetWritableTempFolder(std::string& folder)
{
    folder.clear();
    if (std::string cache = XdgFolder("cache"); !cache.empty()) {
        std::string c = cache + "/Velmora/Installer/";
        if (MakePrivateFolder(c) && Probe(c)) {
            folder = c;
            return true;
        }
    }
    {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp replaces the trailing XXXXXX and creates the
        // folder with mode 0700.
        std::string templ = WithSlash(tmp && *tmp ? tmp : "/tmp") + "velmora-inst-XXXXXX";
        // mkdtemp rewrites its argument, so it needs a writable, NUL-terminated copy.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) {
            std::string c = WithSlash(buf.data());
            if (Probe(c)) {
                folder = c;
                return true;
            }
            // The new folder is removed when it fails the probe. rmdir removes it only if it is
            // empty.
            rmdir(buf.data());
        }
    }
    if (std::string data = XdgFolder("data"); !data.empty()) {
        std::string c = data + "/Velmora/Installer/";
        if (MakePrivateFolder(c) && Probe(c)) {
            folder = c;
            return true;
        }
    }
    return false;
}

std::string GetInstallTempFolder()
{
    // A failure leaves gTempFolder empty, so the next call searches again.
    if (gTempFolder.empty())
        GetWritableTempFolder(gTempFolder);
    return gTempFolder;
}

void ResetInstallTempFolder() { gTempFolder.clear(); }

std::string MakeUniqueTempFileName(const std::string& extension, const std::string& folder,
                                   const std::string& prefix)
{
    const std::string ext = Lower(extension);
    const std::string dir = WithSlash(folder.empty() ? GetInstallTempFolder() : folder);
    const std::string pre = prefix.empty() ? "inst" : prefix;
    for (int n = 1; n <= 9999; ++n) {
        std::string name = Candidate(dir, pre, ext, n);
        // Folders count as taken too. The name is only checked here, not reserved.
        if (!FileFound(name) && !IsFolder(name))
            return name;
    }
    return {};
}

TempFile CreateUniqueTempFile(const std::string& extension, const std::string& folder,
                              const std::string& prefix)
{
    const std::string ext = Lower(extension);
    const std::string base = folder.empty() ? GetInstallTempFolder() : folder;
    if (base.empty())
        return {};
    const std::string dir = WithSlash(base);
    const std::string pre = prefix.empty() ? "inst" : prefix;
    for (int n = 1; n <= 9999; ++n) {
        std::string name = Candidate(dir, pre, ext, n);
        // An existing name fails with EEXIST, and a link at that name fails with ELOOP under
        // O_NOFOLLOW. These cases and EISDIR move on to the next number, and any other error ends
        // the search.
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return {name, fd};
        if (errno != EEXIST && errno != ELOOP && errno != EISDIR)
            return {};
    }
    return {};
}

std::string WriteBytesToTempFile(const void* bytes, size_t size)
{
    TempFile t = CreateUniqueTempFile("tmp", "", "");
    if (t.fd < 0)
        return {};
    bool ok = true;
    const char* p = static_cast<const char*>(bytes);
    // Bytes are written in chunks of at most 0x7FFF. For example, 70000 bytes go as 32767, 32767
    // and 4466. The loop stops at the first failed write.
    for (size_t done = 0; ok && done < size; done += 0x7FFF)
        ok = WriteAll(t.fd, p + done, std::min<size_t>(0x7FFF, size - done));
    // close runs even after a failed write, so the descriptor is released, and a failing close
    // also counts as failure.
    ok = (close(t.fd) == 0) && ok;
    if (!ok) {
        unlink(t.path.c_str());
        return {};
    }
    return t.path;
}
