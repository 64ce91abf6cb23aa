/*
 * Naming and file helpers for the user's editable icons. They compute copy names, rename number
 * formats and sorted insert positions, and the small-variant path of a large icon. They also write
 * the editable copy, importing `.vmvi` files and copying any other file.
 */
#include "EditableIcons.h"

#include "svg/SvgIconForm.h"
#include "utilities/FileUtils.h"

#include <wx/filefn.h>
#include <wx/filename.h>

wxString CopyNameBase(const wxString& name) {
    const int dash = name.Find('-', true);
    // A dash that is missing or is the last character keeps the name whole, so "arrow-" stays
    // "arrow-".
    if (dash == wxNOT_FOUND || size_t(dash) + 1 >= name.length()) return name;
    const wxUniChar next = name[size_t(dash) + 1];
    // Only the first character after the dash is tested, so "star-3a" also gives "star".
    if (next < '0' || next > '9') return name;
    return name.Left(size_t(dash));
}

wxString FirstFreeCopyName(const wxString& base, const std::function<bool(const wxString&)>& taken) {
    // Numbering starts at 2 because the uncopied name counts as the first; at most 254 candidates
    // are tried.
    for (int n = 2; n <= 255; ++n) {
        const wxString candidate = wxString::Format("%s-%d", base, n);
        if (!taken(candidate)) return candidate;
    }
    return wxString();
}

wxString RenameNumberFormat(size_t n) {
    // The zero padding matches the digit count of n. For 25 icons, "%s-%02d" gives "-01" to "-25",
    // which sort correctly as text.
    if (n >= 1000) return "%s-%04d";
    if (n >= 100) return "%s-%03d";
    if (n >= 10) return "%s-%02d";
    return "%s-%d";
}

size_t SortedInsertIndex(const std::vector<wxString>& paths, const wxString& name) {
    for (size_t i = 0; i < paths.size(); ++i)
        if (wxFileName(paths[i]).GetName().compare(name) > 0) return i;
    return paths.size();
}

wxString SmallTwinPath(const wxString& largePath) {
    wxString path = largePath;
    path.Replace("/Large/", "/Small/");
    path.Replace("/large/", "/small/");
    return path;
}

bool WriteEditableCopy(const wxString& source, const wxString& target) {
    if (!FileExists(source) || !EnsureDirectory(GetFolderPath(target))) return false;
    // Files that are not VMVI are copied with overwrite set.
    if (GetImageFileType(source) != IMAGE_FILE_VMVI) return wxCopyFile(source, target, true);
    // The copy's drawing is rebuilt at the plain scale: a drawing kept at the stored scale behind a
    // viewBox would take line-stroke widths ten times thinner than its original.
    return ImportSvgIcon(source, target);
}

bool IconNameTaken(const wxString& folder, const wxString& name) {
    wxString dashed = name;
    dashed.Replace(" ", "-");
    for (const wxString& candidate : {name, dashed})
        for (const char* extension : {".svg", ".vmvi"})
            if (FileExists(folder + "/" + candidate + extension)) return true;
    return false;
}
