/*
 * Unpacks an icon pack into the folder that holds it. ExtractIconPack checks the 4-byte magic and
 * then reads entries one after another (name length, name, 4-byte size, data) until a zero name
 * length ends the pack. Each entry is written whole through WriteWholeFile below that folder. Any
 * error logs a warning through Fail and stops at once, and files already written stay.
 * ExtractIconPackAndRemove deletes the pack only after ExtractIconPack succeeded.
 */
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

#include <cerrno>
#include <vector>

namespace {

// Logs the warning and returns false, so every error path of ExtractIconPack ends in a single
// return.
bool Fail(const wxString& packPath, const wxString& why) {
    wxLogWarning("Icon pack '%s': %s", packPath, why);
    return false;
}

// Writes a whole file below the folder, creating the folders on its way, never through a
// symbolic link (at the file or among the folders). False with errno set (ELOOP for a link).
bool WriteWholeFile(const wxString& folder, const wxString& relative, const std::vector<char>& data) {
    const int fd = platform::OpenFileBelow(folder, relative, true);
    if (fd < 0) return false;
    wxFile out(fd);
    const bool ok = out.Write(data.data(), data.size()) == data.size() && out.Close();
    // ELOOP stays only for a link refused at open, which returned earlier; a write or close
    // failure that happens to leave ELOOP is turned into EIO so the caller does not report a
    // symbolic link.
    if (!ok && errno == ELOOP) errno = EIO;
    return ok;
}

}  // namespace

bool ExtractIconPack(const wxString& packPath) {
    if (!FileExists(packPath)) return false;
    const wxString folder = GetFolderPath(packPath);
    wxFile pack;
    {
        // wxLogNull keeps wx's own message about a failed open quiet for this scope; Fail logs the
        // pack's warning instead.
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
        // The length is one byte, so it is at most 255 and always fits this buffer.
        char name[256];
        if (!ReadExactly(pack, name, nameLength)) return Fail(packPath, "ends inside an entry name.");
        const wxString storedName = platform::DecodeText(name, nameLength);
        wxString relative;
        if (!platform::NormalizeRelativePath(storedName, relative))
            return Fail(packPath, wxString::Format("refusing the unsafe entry name '%s'.", storedName));
        // Used only in messages; the file itself is written from the folder and the same
        // lower-cased relative name.
        const wxString target = platform::JoinPath(folder, relative.Lower());
        unsigned char sizeBytes[4];
        if (!ReadExactly(pack, sizeBytes, 4)) return Fail(packPath, "ends inside an entry size.");
        const size_t size = LittleEndian32(sizeBytes);
        // Checked before allocating, so a damaged size field cannot ask for up to 4 GiB.
        if (size == 0 || size > kMaxInflatedBlock)
            return Fail(packPath, wxString::Format("entry '%s' has the invalid size %zu.", storedName, size));
        std::vector<char> data(size);
        if (!ReadExactly(pack, data.data(), size))
            return Fail(packPath, wxString::Format("ends inside the data of '%s'.", storedName));
        if (!WriteWholeFile(folder, relative.Lower(), data))
            return Fail(packPath, errno == ELOOP ? wxString::Format("refusing '%s': a folder on its way is a symbolic link.", target)
                                                 : wxString::Format("cannot write '%s'.", target));
    }
}

bool ExtractIconPackAndRemove(const wxString& packPath) {
    if (!ExtractIconPack(packPath)) return false;
    // A failed removal stays silent and the result is still true, because the pack was fully
    // unpacked.
    wxLogNull quiet;
    wxRemoveFile(packPath);
    return true;
}
