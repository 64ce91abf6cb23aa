#include "utilities/FileUtils.h"

#include "platform/Paths.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <array>

bool FileExists(const wxString& path) {
    struct stat st;
    return !path.empty() && stat(path.fn_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const wxString& path) {
    struct stat st;
    return !path.empty() && stat(path.fn_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EnsureDirectory(const wxString& path) {
    if (path.empty()) return false;
    if (DirExists(path)) return true;
    wxLogNull quiet;  // failure is reported through the result
    // Another thread (items written in parallel) may make the same folder or one of its parents
    // meanwhile: the folder existing afterwards is what counts, and a parent made by the other
    // thread between two checks is passed the second time.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL) || DirExists(path)) return DirExists(path);
    return false;
}

bool CopyFileData(wxFile& source, wxFile& destination, int32_t* count) {
    if (source.Length() < 0) return false;
    if (count) *count = 0;
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t got = source.Read(buffer.data(), buffer.size());
        if (got == wxInvalidOffset) return false;
        if (got == 0) return true;
        const size_t written = destination.Write(buffer.data(), size_t(got));
        if (count) *count += int32_t(written);
        if (written != size_t(got)) return false;
    }
}

ImageFileType GetImageFileType(const wxString& path) {
    // The extension of the name after the last separator, compared with wide literals: no copy
    // of the path and no conversion of the literals (renderers ask this for every icon).
    const size_t at = path.rfind(platform::kPathSeparator);
    const size_t dot = path.rfind('.');
    if (dot == wxString::npos || (at != wxString::npos && dot < at)) return IMAGE_FILE_UNKNOWN;
    const wxString ext = path.Mid(dot + 1).Lower();
    if (ext == L"svg") return IMAGE_FILE_SVG;
    if (ext == L"vmvi") return IMAGE_FILE_VMVI;
    if (ext == L"jpg" || ext == L"jpeg") return 17;
    if (ext == L"gif") return 13;
    if (ext == L"bmp") return 1;
    if (ext == L"png") return 15;
    if (ext == L"pcx") return 21;
    if (ext == L"tif" || ext == L"tiff") return 11;
    return IMAGE_FILE_UNKNOWN;
}

wxString GetFolderPath(const wxString& path) {
    const size_t at = path.rfind(platform::kPathSeparator);
    return at == wxString::npos ? wxString() : path.Left(at);
}

void SplitFolderAndName(const wxString& path, wxString& folder, wxString& name) {
    const size_t at = path.rfind(platform::kPathSeparator);
    if (at == wxString::npos) {
        name = path;
        return;
    }
    folder = path.Left(at);
    name = path.Mid(at + 1);
}

wxString ReplacePathRoot(const wxString& path, const wxString& oldRoot, const wxString& newRoot) {
    if (oldRoot.length() > path.length()) return newRoot + path;
    return newRoot + path.Mid(oldRoot.length());
}
