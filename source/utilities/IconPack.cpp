#include "utilities/IconPack.h"

#include "platform/Paths.h"
#include "platform/Text.h"
#include "utilities/FileUtils.h"
#include "utilities/ZlibBlock.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

bool Fail(const wxString& packPath, const wxString& why) {
    wxLogWarning("Icon pack '%s': %s", packPath, why);
    return false;
}

// Writes a whole file, never through a symbolic link that happens to sit at the target.
bool WriteWholeFile(const wxString& path, const std::vector<char>& data) {
    if (platform::IsSymlink(path)) unlink(path.fn_str());
    wxLogNull quiet;
    wxFile out;
    if (!out.Create(path, true, wxS_IRUSR | wxS_IWUSR | wxS_IRGRP | wxS_IROTH)) return false;
    const bool ok = out.Write(data.data(), data.size()) == data.size() && out.Close();
    chmod(path.fn_str(), 0644);
    return ok;
}

}  // namespace

bool ExtractIconPack(const wxString& packPath) {
    if (!FileExists(packPath)) return false;
    const wxString folder = GetFolderPath(packPath);
    wxFile pack;
    {
        wxLogNull quiet;
        if (!pack.Open(packPath, wxFile::read)) return Fail(packPath, "cannot be opened.");
    }
    unsigned char magic[4];
    if (!ReadExactly(pack, magic, 4) || LittleEndian32(magic) != kIconPackMagic)
        return Fail(packPath, "not an icon pack (wrong magic number).");
    for (;;) {
        unsigned char nameLength = 0;
        if (!ReadExactly(pack, &nameLength, 1)) return Fail(packPath, "ends before its end marker.");
        if (nameLength == 0) return true;
        char name[256];
        if (!ReadExactly(pack, name, nameLength)) return Fail(packPath, "ends inside an entry name.");
        const wxString storedName = platform::DecodeText(name, nameLength);
        wxString relative;
        if (!platform::NormalizeRelativePath(storedName, relative))
            return Fail(packPath, wxString::Format("refusing the unsafe entry name '%s'.", storedName));
        const wxString target = platform::JoinPath(folder, relative.Lower());
        const wxString targetFolder = GetFolderPath(target);
        if (!targetFolder.empty() && !EnsureDirectory(targetFolder))
            return Fail(packPath, wxString::Format("cannot create the folder '%s'.", targetFolder));
        unsigned char sizeBytes[4];
        if (!ReadExactly(pack, sizeBytes, 4)) return Fail(packPath, "ends inside an entry size.");
        const size_t size = LittleEndian32(sizeBytes);
        if (size == 0 || size > kMaxInflatedBlock)
            return Fail(packPath, wxString::Format("entry '%s' has the invalid size %zu.", storedName, size));
        std::vector<char> data(size);
        if (!ReadExactly(pack, data.data(), size))
            return Fail(packPath, wxString::Format("ends inside the data of '%s'.", storedName));
        if (!WriteWholeFile(target, data))
            return Fail(packPath, wxString::Format("cannot write '%s'.", target));
    }
}

bool ExtractIconPackAndRemove(const wxString& packPath) {
    if (!ExtractIconPack(packPath)) return false;
    wxLogNull quiet;
    wxRemoveFile(packPath);
    return true;
}
