#pragma once
// Cabinet files ("MSCF") read through libmspack with I/O callbacks of our own: a cabinet comes from
// a block of memory (the payload carried inside the installer) or from a file. Entry names are
// checked before anything is written: a name that is absolute, holds "..", or would leave the
// target folder after normalisation makes the whole cabinet fail.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

/// Where a cabinet's bytes come from: `data`/`size` when `data` is set, else the file `path`.
struct CabinetSource {
    const unsigned char* data = nullptr;
    size_t size = 0;
    std::string path;

    static CabinetSource FromMemory(const void* bytes, size_t size);
    static CabinetSource FromFile(const std::string& path);
};

/// One file of a cabinet.
struct CabinetEntry {
    std::string name;         ///< checked relative path, "/" separators, UTF-8
    uint32_t size = 0;        ///< uncompressed size
    bool executable = false;  ///< the cabinet marks the file as a program (attribute 0x40)
    std::time_t modified = 0; ///< the stored date and time, taken as local time
};

/// Results of reading or extracting a cabinet (0 is success).
enum CabinetResult : int {
    kCabinetOk = 0,
    kCabinetNoContext = 1,   ///< the decompressor could not be made
    kCabinetCannotOpen = 2,  ///< the cabinet's bytes cannot be read
    kCabinetNotACabinet = 3, ///< no cabinet header, or a damaged one
    kCabinetCopyFailed = 4,  ///< an unsafe name, damaged data, a failed write or a cancel
};

/// The checked form of a stored entry name: "\" becomes "/"; names that are empty, absolute, hold
/// an empty, "." or ".." part, or a control character are refused (false). Names not flagged as
/// UTF-8 (or not valid UTF-8) are read as Windows-1252.
bool CheckedEntryName(const std::string& stored, bool utf8Flag, std::string& name);

/// Lists the files of a cabinet; fails (kCabinetCopyFailed) when any name is refused.
int ListCabinet(const CabinetSource& source, std::vector<CabinetEntry>& entries,
                std::string* error = nullptr);

/// Hooks of an extraction, called on the extracting thread.
struct CabinetHooks {
    /// Asked before each file and between writes; false stops the extraction (kCabinetCopyFailed).
    std::function<bool()> keepGoing;
    /// A file is about to be written to `path`.
    std::function<void(const CabinetEntry& entry, const std::string& path)> fileStarted;
    /// `count` more bytes were written.
    std::function<void(size_t count)> bytesWritten;
};

/// Extracts every file of the cabinet below `folder` (an existing folder that holds none of the
/// names yet: files are created exclusively and never through a link). Folders are made 0755,
/// files 0644, or 0755 when marked executable, with the stored time. `written` receives the
/// relative names in cabinet order, also those of a run that failed part-way.
int ExtractCabinet(const CabinetSource& source, const std::string& folder, const CabinetHooks& hooks,
                   std::vector<std::string>& written, std::string* error = nullptr);
