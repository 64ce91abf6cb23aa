/*
 * Splits separator-delimited text, measures free space with statvfs, and formats sizes as whole
 * units plus a truncated tenth, with a comma between them.
 */
#include "core/Sizes.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

// Example: GetField("a|b|c", 1, '|') gives "b", index 2 gives "c", and index 3 gives "".
std::string GetField(const std::string& text, int index, char separator)
{
    if (index < 0)
        return {};
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        size_t sep = text.find(separator, start);
        if (sep == std::string::npos)
            return {};
        start = sep + 1;
    }
    size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int64_t GetDiskFreeKB(const std::string& path)
{
    if (path.empty())
        return -1;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec)
        return -1;
    // The target folder usually does not exist yet: measure the nearest folder that does.
    while (!std::filesystem::exists(p, ec) && p.has_relative_path())
        p = p.parent_path();
    struct statvfs st {};
    if (statvfs(p.c_str(), &st) != 0)
        return -1;
    // Blocks available to unprivileged users times the fragment size, multiplied in 64 bits before
    // dividing.
    return static_cast<int64_t>(static_cast<uint64_t>(st.f_bavail) * st.f_frsize / 1024u);
}

namespace {

/// Whole units and truncated tenths of `value` / `unit`.
std::string FormatTenths(int64_t value, int64_t unit)
{
    if (value < 0)
        value = 0;
    const int64_t whole = value / unit;
    // Example: 1572864 bytes gives whole 1 and tenths (524288 × 10) / 1048576 = 5, so "1,5 Mb".
    const int64_t tenths = (value % unit) * 10 / unit;
    return std::to_string(whole) + "," + std::to_string(tenths) + " Mb";
}

} // namespace

std::string FormatMegabytes(int64_t bytes) { return FormatTenths(bytes, 1024 * 1024); }

std::string FormatMegabytesFromKB(int64_t kilobytes) { return FormatTenths(kilobytes, 1024); }
