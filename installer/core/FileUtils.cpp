#include "core/FileUtils.h"

#include "core/StringTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

bool CreateFolderPath(const std::string& path, std::vector<std::string>* created)
{
    if (path.empty())
        return false;
    std::string copy = path;
    while (copy.size() > 1 && copy.back() == '/')
        copy.pop_back();
    for (size_t i = 1; i <= copy.size(); ++i) {
        if (i < copy.size() && copy[i] != '/')
            continue;
        const std::string prefix = copy.substr(0, i);
        struct stat st {};
        if (stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
            continue;
        }
        if (mkdir(prefix.c_str(), 0755) != 0) {
            if (errno != EEXIST)
                return false;
        } else if (created) {
            created->push_back(prefix);
        }
    }
    return IsFolder(copy);
}

bool CreateFoldersBelow(const std::string& root, const std::string& relative,
                        std::vector<std::string>* created)
{
    std::string path = root;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!IsFolder(path))
        return false;
    size_t start = 0;
    while (start < relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos)
            slash = relative.size();
        path += "/" + relative.substr(start, slash - start);
        start = slash + 1;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
            continue;
        }
        if (mkdir(path.c_str(), 0755) != 0)
            return false;
        chmod(path.c_str(), 0755); // whatever the umask says
        if (created)
            created->push_back(path);
    }
    return true;
}

bool CreateParentFolders(const std::string& filePath)
{
    const size_t slash = filePath.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    return CreateFolderPath(filePath.substr(0, slash));
}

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

bool FileFound(const std::string& path)
{
    struct stat st {};
    return !path.empty() && lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int CreateFileForWriting(const std::string& path)
{
    return open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
}

int OpenFileForReading(const std::string& path)
{
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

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

std::string MakeFullPath(const std::string& path)
{
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec || path.empty())
        return path;
    return full.lexically_normal().string();
}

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

std::string GetAppDataFolder()
{
    std::string base = XdgFolder("data");
    if (base.empty())
        return {};
    return base + "/Velmora/" + LoadResourceText(5004) + "/";
}
