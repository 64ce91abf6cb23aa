#pragma once
// Text fields, free disk space and size texts of the installer.

#include <cstdint>
#include <string>

/// The index-th field (from 0) of `text` split at `separator`; the last field runs to the end of the
/// text; an index past the last field gives an empty text.
std::string GetField(const std::string& text, int index, char separator);

/// Free space, in kilobytes, of the file system that holds `path` (or its nearest existing
/// parent); -1 when it cannot be read. 64-bit, so large disks are reported in full.
int64_t GetDiskFreeKB(const std::string& path);

/// "M,T Mb": whole megabytes and the truncated tenth of a megabyte of `bytes`; "0,0 Mb" below zero.
std::string FormatMegabytes(int64_t bytes);
/// The same for a size in kilobytes; the failure value -1 (and any negative size) gives "0,0 Mb".
std::string FormatMegabytesFromKB(int64_t kilobytes);
