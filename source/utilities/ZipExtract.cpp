/*
 * Extracts a zip archive into a folder within limits on the number of entries and the bytes they
 * inflate to, skipping symbolic links and refusing names that are absolute or leave the folder.
 * ScanCentralDirectory reads the archive's central directory itself to learn what the toolkit's
 * entry records lack: link bits, names stored as absolute, and stated sizes. ExtractZipFiles
 * checks those totals before inflating anything, then walks the entries with the toolkit's zip
 * stream and counts the bytes as they are copied. ExtractZipFilesAndRemove deletes the archive
 * only after a full extraction.
 */
#include "utilities/ZipExtract.h"

#include "platform/Paths.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// Larger directories are not read, and the scan then reports nothing.
constexpr size_t kMaxCentralDirectory = size_t(16) << 20;

// Reads a little-endian integer of 2 or 4 bytes, as zip records store them: the bytes 50 4B 05 06
// give 0x06054b50.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// What the central directory tells of entries beyond the toolkit's entry records: which are
// symbolic links (the entries do not keep the file-type bits of Unix archives) and which had
// absolute names (the reader drops a leading "/"). Both by internal name.
struct CentralDirectoryScan {
    std::set<wxString> links;
    std::map<wxString, wxString> absolute;  // internal name -> name as stored
    uint64_t entries = 0;
    uint64_t inflated = 0;  // the sum of the sizes the directory states
    uint64_t largest = 0;   // the largest size it states for one entry
    std::map<wxString, uint64_t> claimed;  // internal name -> the largest size stated for it
};

// On any failure to open or read, the scan comes back empty: no entries, links or claims, so only
// the counting during extraction limits the archive.
CentralDirectoryScan ScanCentralDirectory(const wxString& zipPath) {
    CentralDirectoryScan scan;
    std::set<wxString>& links = scan.links;
    wxFile file;
    {
        wxLogNull quiet;
        if (!file.Open(zipPath)) return scan;
    }
    const wxFileOffset length = file.Length();
    if (length < 22) return scan;
    // The end-of-central-directory record is 22 bytes, followed by a comment of at most 65535
    // bytes, so it lies within this tail.
    const size_t tail = size_t(std::min<wxFileOffset>(length, 22 + 65535));
    std::vector<unsigned char> end(tail);
    if (file.Seek(length - wxFileOffset(tail)) == wxInvalidOffset || file.Read(end.data(), tail) != ssize_t(tail))
        return scan;
    // Searches backwards from the last place a whole record fits; the first step moves at to tail
    // - 22.
    size_t at = tail - 22 + 1;
    do {
        --at;
        if (Le(&end[at], 4) == 0x06054b50) break;
    } while (at > 0);
    if (Le(&end[at], 4) != 0x06054b50) return scan;
    // Within that record, the directory's size is at offset 12 and its file offset at 16.
    const size_t dirSize = Le(&end[at + 12], 4), dirOffset = Le(&end[at + 16], 4);
    if (dirSize > kMaxCentralDirectory || wxFileOffset(dirOffset) + wxFileOffset(dirSize) > length) return scan;
    std::vector<unsigned char> dir(dirSize);
    if (file.Seek(wxFileOffset(dirOffset)) == wxInvalidOffset || file.Read(dir.data(), dirSize) != ssize_t(dirSize))
        return scan;
    // Each central header is 46 fixed bytes, followed by the name, extra field and comment, whose
    // lengths are at offsets 28, 30 and 32.
    for (size_t p = 0; p + 46 <= dirSize && Le(&dir[p], 4) == 0x02014b50;) {
        const size_t nameLength = Le(&dir[p + 28], 2);
        const size_t next = p + 46 + nameLength + Le(&dir[p + 30], 2) + Le(&dir[p + 32], 2);
        if (next > dirSize) break;
        const char* raw = reinterpret_cast<const char*>(&dir[p + 46]);
        // Bit 11 of the general-purpose flags marks a UTF-8 name; other names are decoded with the
        // local charset.
        const bool utf8 = Le(&dir[p + 8], 2) & 0x800;
        const wxString name = utf8 ? wxString::FromUTF8(raw, nameLength) : wxString(raw, wxConvLocal, nameLength);
        const wxString internal = wxZipEntry::GetInternalName(name, wxPATH_UNIX);
        const bool unix = dir[p + 5] == wxZIP_SYSTEM_UNIX;
        // Byte 5 names the system that made the entry; for Unix, the high 16 bits of the external
        // attributes at offset 38 hold the file mode.
        if (unix && ((Le(&dir[p + 38], 4) >> 16) & S_IFMT) == S_IFLNK) links.insert(internal);
        ++scan.entries;
        // Offset 24 holds the 32-bit uncompressed size.
        scan.inflated += Le(&dir[p + 24], 4);
        scan.largest = std::max<uint64_t>(scan.largest, Le(&dir[p + 24], 4));
        // A name listed twice keeps the larger of its stated sizes.
        uint64_t& claim = scan.claimed[internal];
        claim = std::max<uint64_t>(claim, Le(&dir[p + 24], 4));
        const wxString stored = platform::FromStoredPath(name);
        if (stored.StartsWith("/") || (stored.length() >= 2 && stored[1] == ':')) scan.absolute[internal] = name;
        p = next;
    }
    return scan;
}

// The most bytes the archive may inflate to in all.
uint64_t InflatedBound(const wxString& zipPath, const ZipLimits& limits) {
    // An unknown size counts as 0, so the bound falls to ratioFloor, within maxInflated.
    const wxULongLong size = wxFileName::GetSize(zipPath);
    const uint64_t archive = size == wxInvalidSize ? 0 : size.GetValue();
    // Saturates instead of overflowing. Example: a 1 MB archive with maxRatio 100, ratioFloor 50
    // MB and maxInflated 1 GB gives min(1 GB, max(50 MB, 100 MB)) = 100 MB.
    const uint64_t byRatio = archive > UINT64_MAX / std::max<uint64_t>(limits.maxRatio, 1) ? UINT64_MAX : archive * limits.maxRatio;
    return std::min(limits.maxInflated, std::max(limits.ratioFloor, byRatio));
}

wxString Bytes(uint64_t count) { return wxFileName::GetHumanReadableSize(wxULongLong(count)); }

}  // namespace

// False on a refusal that stops the reading or on an I/O failure; files already written stay. A
// refused entry that is skipped leaves the others extracted and makes the result false.
bool ExtractZipFiles(const wxString& zipPath, const wxString& destinationFolder, const ZipLimits& limits) {
    std::unique_ptr<wxFileInputStream> file;
    {
        wxLogNull quiet;
        file = std::make_unique<wxFileInputStream>(zipPath);
    }
    if (!file->IsOk()) {
        wxLogError("Can not open file '%s'.", zipPath);
        return false;
    }
    const CentralDirectoryScan scan = ScanCentralDirectory(zipPath);
    const uint64_t bound = InflatedBound(zipPath, limits);
    // These checks rest on the directory's stated figures; the loop below enforces the same limits
    // on what actually arrives.
    if (scan.entries > limits.maxEntries) {
        wxLogError("Refusing the zip archive '%s': it lists %llu entries, more than %llu.", zipPath,
                   static_cast<unsigned long long>(scan.entries), static_cast<unsigned long long>(limits.maxEntries));
        return false;
    }
    if (scan.inflated > bound) {
        wxLogError("Refusing the zip archive '%s': it unpacks to %s, more than %s.", zipPath, Bytes(scan.inflated),
                   Bytes(bound));
        return false;
    }
    if (scan.largest > limits.maxEntryInflated) {
        wxLogError("Refusing the zip archive '%s': an entry unpacks to %s, more than %s.", zipPath, Bytes(scan.largest),
                   Bytes(limits.maxEntryInflated));
        return false;
    }
    wxZipInputStream zip(*file);
    bool complete = true;
    uint64_t entries = 0, inflated = 0;
    std::vector<char> buffer(size_t(64) << 10);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        if (++entries > limits.maxEntries) {
            wxLogError("Refusing the rest of the zip archive '%s': it holds more than %llu entries.", zipPath,
                       static_cast<unsigned long long>(limits.maxEntries));
            return false;
        }
        const wxString name = entry->GetName(wxPATH_UNIX);
        // Matched by internal name, since the entry record itself does not say it is a link.
        if (scan.links.count(entry->GetInternalName())) {
            wxLogWarning("Skipping the symbolic link '%s' in '%s'.", name, zipPath);
            continue;
        }
        wxString relative;
        const auto absolute = scan.absolute.find(entry->GetInternalName());
        if (absolute != scan.absolute.end() || !platform::NormalizeRelativePath(name, relative)) {
            wxLogError("Refusing the unsafe zip entry '%s'.", absolute != scan.absolute.end() ? absolute->second : name);
            complete = false;
            continue;
        }
        const wxString target = platform::JoinPath(destinationFolder, relative);
        // Folders are opened without following links: a link among them (one already in the
        // destination, or made by an earlier entry) would lead the entry out of it.
        if (entry->IsDir()) {
            // Only a symbolic link on the way marks the result incomplete; other failures to make
            // the folder are passed over.
            if (!platform::MakeFolderBelow(destinationFolder, relative) && errno == ELOOP) {
                wxLogError("Refusing the zip entry '%s': a folder on its way is a symbolic link.", name);
                complete = false;
            }
            continue;
        }
        // An entry with a nonzero size that the stream cannot read ends the whole extraction.
        if (!zip.CanRead() && entry->GetSize() != 0) {
            wxLogError("Can not read zip entry '%s'.", name);
            return false;
        }
        const int fd = platform::OpenFileBelow(destinationFolder, relative, false);
        if (fd < 0 && errno == ELOOP) {
            wxLogError("Refusing the zip entry '%s': a folder on its way is a symbolic link.", name);
            complete = false;
            continue;
        }
        if (fd < 0) {
            wxLogError("Can not create file '%s'.", target);
            return false;
        }
        wxFileOutputStream out(fd);
        // Copied in pieces and counted: the directory's sizes may lie. An entry stops one byte
        // past the size its directory states (the entry's own header when the directory names it
        // not), so a lying entry costs no more than it claims.
        const auto stated = scan.claimed.find(entry->GetInternalName());
        // Example: a directory size of 100 gives a claim of 100; an entry it does not list uses
        // its header size; an unknown size uses maxEntryInflated.
        const uint64_t claim = std::min<uint64_t>(
            limits.maxEntryInflated, stated != scan.claimed.end() ? stated->second
                                     : entry->GetSize() >= 0  ? uint64_t(entry->GetSize())
                                                              : limits.maxEntryInflated);
        bool written = true;
        uint64_t entryInflated = 0;
        for (;;) {
            // Reads at most one byte past the claim: with a claim of 100, the first read asks for
            // 101 bytes, and if all arrive, entryInflated 101 > 100 refuses the entry.
            const size_t want = size_t(std::min<uint64_t>(buffer.size(), claim + 1 - entryInflated));
            const size_t got = zip.Read(buffer.data(), want).LastRead();
            if (got == 0) break;
            inflated += got;
            entryInflated += got;
            // The partial file is closed and removed before the whole extraction stops.
            if (inflated > bound || entryInflated > claim) {
                out.Close();
                {
                    wxLogNull quiet;
                    wxRemoveFile(target);
                }
                if (inflated > bound)
                    wxLogError("Refusing the rest of the zip archive '%s': '%s' makes it unpack to more than %s.",
                               zipPath, name, Bytes(bound));
                else if (claim < limits.maxEntryInflated)
                    wxLogError("Refusing the rest of the zip archive '%s': '%s' unpacks to more than the %llu bytes "
                               "its directory states.",
                               zipPath, name, static_cast<unsigned long long>(claim));
                else
                    wxLogError("Refusing the rest of the zip archive '%s': '%s' unpacks to more than %s.", zipPath,
                               name, Bytes(limits.maxEntryInflated));
                return false;
            }
            if (!out.WriteAll(buffer.data(), got)) {
                written = false;
                break;
            }
        }
        // End of stream is the normal end of an entry's data.
        const bool readOk = zip.GetLastError() == wxSTREAM_NO_ERROR || zip.GetLastError() == wxSTREAM_EOF;
        if (!readOk) {
            wxLogError("Can not read zip entry '%s'.", name);
            return false;
        }
        if (!written || !out.Close()) {
            wxLogError("Can not create file '%s'.", target);
            return false;
        }
    }
    // GetNextEntry returns null both at the end and on a read error; only the error counts as a
    // failure.
    if (zip.GetLastError() == wxSTREAM_READ_ERROR) {
        wxLogError("Can not read zip entry in '%s'.", zipPath);
        return false;
    }
    return complete;
}

// Uses the default limits. The archive is deleted only when every entry was extracted; a failed
// deletion is silenced and still returns true.
bool ExtractZipFilesAndRemove(const wxString& zipPath, const wxString& destinationFolder) {
    if (!ExtractZipFiles(zipPath, destinationFolder)) return false;
    wxLogNull quiet;
    wxRemoveFile(zipPath);
    return true;
}
