#include "EditableIcons.h"

#include "utilities/FileUtils.h"
#include "utilities/ZlibBlock.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

wxString CopyNameBase(const wxString& name) {
    const int dash = name.Find('-', true);
    if (dash == wxNOT_FOUND || size_t(dash) + 1 >= name.length()) return name;
    const wxUniChar next = name[size_t(dash) + 1];
    if (next < '0' || next > '9') return name;
    return name.Left(size_t(dash));
}

wxString FirstFreeCopyName(const wxString& base, const std::function<bool(const wxString&)>& taken) {
    for (int n = 2; n <= 255; ++n) {
        const wxString candidate = wxString::Format("%s-%d", base, n);
        if (!taken(candidate)) return candidate;
    }
    return wxString();
}

wxString RenameNumberFormat(size_t n) {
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

namespace {

/// A length attribute's number ("240", "240px", "24.5"); false for other units or no number.
bool ParseLength(const wxString& text, double& value) {
    wxString number = text;
    number.Trim(true).Trim(false);
    if (number.EndsWith("px")) number.RemoveLast(2);
    return !number.empty() && number.ToCDouble(&value);
}

wxString FormatNumber(double value) { return wxString::FromCDouble(value); }

/// The SVG text of a ".vmvi" file drawn at its nominal size: width and height a tenth of the
/// stored ones, with a view box over the stored drawing when it had none.
bool NominalSvgOfVectorIcon(const wxString& path, wxString& svg) {
    std::string bytes;
    if (!ReadVmviFile(path, bytes)) return false;
    wxXmlDocument document;
    wxStringInputStream input(wxString::FromUTF8(bytes.data(), bytes.size()));
    if (!document.Load(input) || !document.GetRoot() || document.GetRoot()->GetName() != "svg") return false;
    wxXmlNode* root = document.GetRoot();
    double width = 0, height = 0;
    if (ParseLength(root->GetAttribute("width"), width) && ParseLength(root->GetAttribute("height"), height) &&
        width > 0 && height > 0) {
        if (!root->HasAttribute("viewBox"))
            root->AddAttribute("viewBox", "0 0 " + FormatNumber(width) + " " + FormatNumber(height));
        root->DeleteAttribute("width");
        root->DeleteAttribute("height");
        root->AddAttribute("width", FormatNumber(width / 10));
        root->AddAttribute("height", FormatNumber(height / 10));
    }
    wxStringOutputStream output;
    if (!document.Save(output, 2)) return false;
    svg = output.GetString();
    return true;
}

}  // namespace

bool WriteEditableCopy(const wxString& source, const wxString& target) {
    if (!FileExists(source) || !EnsureDirectory(GetFolderPath(target))) return false;
    if (GetImageFileType(source) != IMAGE_FILE_VMVI) return wxCopyFile(source, target, true);
    wxString svg;
    if (!NominalSvgOfVectorIcon(source, svg)) return false;
    wxFFile file(target, "wb");
    const wxScopedCharBuffer utf8 = svg.utf8_str();
    const bool written = file.IsOpened() && file.Write(utf8.data(), utf8.length()) == utf8.length() && file.Close();
    if (!written) wxRemoveFile(target);
    return written;
}

bool IconNameTaken(const wxString& folder, const wxString& name) {
    wxString dashed = name;
    dashed.Replace(" ", "-");
    for (const wxString& candidate : {name, dashed})
        for (const char* extension : {".svg", ".vmvi"})
            if (FileExists(folder + "/" + candidate + extension)) return true;
    return false;
}
