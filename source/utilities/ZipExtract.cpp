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
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr size_t kMaxCentralDirectory = size_t(16) << 20;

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
};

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
    const size_t tail = size_t(std::min<wxFileOffset>(length, 22 + 65535));
    std::vector<unsigned char> end(tail);
    if (file.Seek(length - wxFileOffset(tail)) == wxInvalidOffset || file.Read(end.data(), tail) != ssize_t(tail))
        return scan;
    size_t at = tail - 22 + 1;
    do {
        --at;
        if (Le(&end[at], 4) == 0x06054b50) break;
    } while (at > 0);
    if (Le(&end[at], 4) != 0x06054b50) return scan;
    const size_t dirSize = Le(&end[at + 12], 4), dirOffset = Le(&end[at + 16], 4);
    if (dirSize > kMaxCentralDirectory || wxFileOffset(dirOffset) + wxFileOffset(dirSize) > length) return scan;
    std::vector<unsigned char> dir(dirSize);
    if (file.Seek(wxFileOffset(dirOffset)) == wxInvalidOffset || file.Read(dir.data(), dirSize) != ssize_t(dirSize))
        return scan;
    for (size_t p = 0; p + 46 <= dirSize && Le(&dir[p], 4) == 0x02014b50;) {
        const size_t nameLength = Le(&dir[p + 28], 2);
        const size_t next = p + 46 + nameLength + Le(&dir[p + 30], 2) + Le(&dir[p + 32], 2);
        if (next > dirSize) break;
        const char* raw = reinterpret_cast<const char*>(&dir[p + 46]);
        const bool utf8 = Le(&dir[p + 8], 2) & 0x800;
        const wxString name = utf8 ? wxString::FromUTF8(raw, nameLength) : wxString(raw, wxConvLocal, nameLength);
        const wxString internal = wxZipEntry::GetInternalName(name, wxPATH_UNIX);
        const bool unix = dir[p + 5] == wxZIP_SYSTEM_UNIX;
        if (unix && ((Le(&dir[p + 38], 4) >> 16) & S_IFMT) == S_IFLNK) links.insert(internal);
        const wxString stored = platform::FromStoredPath(name);
        if (stored.StartsWith("/") || (stored.length() >= 2 && stored[1] == ':')) scan.absolute[internal] = name;
        p = next;
    }
    return scan;
}

}  // namespace

bool ExtractZipFiles(const wxString& zipPath, const wxString& destinationFolder) {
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
    wxZipInputStream zip(*file);
    bool complete = true;
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        const wxString name = entry->GetName(wxPATH_UNIX);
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
        if (entry->IsDir()) {
            wxFileName::Mkdir(target, 0755, wxPATH_MKDIR_FULL);
            continue;
        }
        if (!zip.CanRead() && entry->GetSize() != 0) {
            wxLogError("Can not read zip entry '%s'.", name);
            return false;
        }
        if (platform::IsSymlink(target)) unlink(target.fn_str());
        std::unique_ptr<wxFileOutputStream> stream;
        {
            wxLogNull quiet;  // the message below says it
            stream = std::make_unique<wxFileOutputStream>(target);
        }
        wxFileOutputStream& out = *stream;
        if (!out.IsOk()) {
            wxLogError("Can not create file '%s'.", target);
            return false;
        }
        out.Write(zip);
        const bool readOk = zip.GetLastError() == wxSTREAM_NO_ERROR || zip.GetLastError() == wxSTREAM_EOF;
        if (!readOk) {
            wxLogError("Can not read zip entry '%s'.", name);
            return false;
        }
        if (!out.Close()) {
            wxLogError("Can not create file '%s'.", target);
            return false;
        }
        chmod(target.fn_str(), 0644);
    }
    if (zip.GetLastError() == wxSTREAM_READ_ERROR) {
        wxLogError("Can not read zip entry in '%s'.", zipPath);
        return false;
    }
    return complete;
}

bool ExtractZipFilesAndRemove(const wxString& zipPath, const wxString& destinationFolder) {
    if (!ExtractZipFiles(zipPath, destinationFolder)) return false;
    wxLogNull quiet;
    wxRemoveFile(zipPath);
    return true;
}
