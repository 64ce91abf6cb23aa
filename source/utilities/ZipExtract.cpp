#include "utilities/ZipExtract.h"

#include "platform/Paths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

bool IsSymlinkEntry(const wxZipEntry& entry) {
    return entry.GetSystemMadeBy() == wxZIP_SYSTEM_UNIX &&
           ((entry.GetExternalAttributes() >> 16) & S_IFMT) == S_IFLNK;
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
    wxZipInputStream zip(*file);
    bool complete = true;
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        const wxString name = entry->GetName(wxPATH_UNIX);
        if (IsSymlinkEntry(*entry)) {
            wxLogWarning("Skipping the symbolic link '%s' in '%s'.", name, zipPath);
            continue;
        }
        wxString relative;
        if (!platform::NormalizeRelativePath(name, relative)) {
            wxLogError("Refusing the unsafe zip entry '%s'.", name);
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
