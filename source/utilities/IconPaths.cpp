/*
 * Builds the paths of icon, overlay, mask and overlay-variant files below the stock and custom
 * icon roots. Lookups go from a root to the family, then to the set or "Overlays" folder, all
 * through the case-blind FindChildNoCase. SizeFolder then picks the large or small folder, and
 * ExistingFile returns the path only when the file exists. Derived names come from ReplaceInName,
 * which edits only the file-name part, so folder names are never changed.
 */
#include "utilities/IconPaths.h"

#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

namespace {

// The folder holding the icons of the given size: the "large" or "small" child when it exists; a
// missing "large" folder means the folder itself, a missing "small" one means none (empty).
wxString SizeFolder(const wxString& folder, bool large) {
    const wxString sized = platform::FindChildNoCase(folder, large ? "large" : "small");
    if (DirExists(sized)) return sized;
    return large ? folder : wxString();
}

wxString ExistingFile(const wxString& folder, const wxString& name) {
    // An empty folder means this size has no icons, so nothing is looked up.
    if (folder.empty()) return wxString();
    const wxString path = platform::FindChildNoCase(folder, name);
    return FileExists(path) ? path : wxString();
}

// Applies the replacements in order to the file-name part of the path.
wxString ReplaceInName(const wxString& path, std::initializer_list<std::pair<const char*, const char*>> replacements) {
    wxString folder, name;
    SplitFolderAndName(path, folder, name);
    for (const auto& [from, to] : replacements) name.Replace(from, to);
    // A bare file name comes back without a folder, while a path with any separator gets its
    // folder joined again; "plus.vmvi" stays bare and "/a/plus.vmvi" keeps "/a".
    return folder.empty() && path.find(platform::kPathSeparator) == wxString::npos ? name
                                                                                     : folder + platform::kPathSeparator + name;
}

// Any other position, such as 0, gives null, which leaves the name without a corner.
const char* CornerSuffix(int32_t position) {
    switch (position) {
        case 1: return ".1.vmvi";
        case 2: return ".2.vmvi";
        case 3: return ".3.vmvi";
        case 4: return ".4.vmvi";
        default: return nullptr;
    }
}

}  // namespace

wxString GetIconFilePath(const wxString& fileName, const wxString& family, const wxString& set, bool large) {
    // Each part must be a single component, so a lookup cannot climb out of the roots.
    if (!platform::IsSinglePathComponent(fileName) || !platform::IsSinglePathComponent(family) ||
        !platform::IsSinglePathComponent(set))
        return wxString();
    // SVG files are looked for under the custom root and every other type under the stock root.
    const wxString& root = GetImageFileType(fileName) == IMAGE_FILE_SVG ? gCustomIconsRoot : gStockIconsRoot;
    if (root.empty()) return wxString();
    const wxString folder = platform::FindChildNoCase(platform::FindChildNoCase(root, family), set);
    return ExistingFile(SizeFolder(folder, large), fileName);
}

wxString FamilyOverlaysFolder(const wxString& family, const wxString& stockRoot, const wxString& customRoot) {
    if (!platform::IsSinglePathComponent(family) || stockRoot.empty()) return wxString();
    const wxString stockFamily = platform::FindChildNoCase(stockRoot, family);
    // The stock path is returned even when its family folder is missing but there is no custom
    // root, so the folder given back may not exist.
    if (DirExists(stockFamily) || customRoot.empty()) return platform::FindChildNoCase(stockFamily, "Overlays");
    return platform::FindChildNoCase(platform::FindChildNoCase(customRoot, family), "Overlays");
}

wxString GetOverlayFilePath(const wxString& fileName, const wxString& family, int32_t position, bool large) {
    if (!platform::IsSinglePathComponent(fileName)) return wxString();
    const wxString folder = FamilyOverlaysFolder(family, gStockIconsRoot, gCustomIconsRoot);
    if (folder.empty()) return wxString();
    wxString name = fileName;
    // Only a ".vmvi" name changes; with position 2, "plus.vmvi" becomes "plus.2.vmvi".
    if (const char* suffix = CornerSuffix(position)) name.Replace(".vmvi", suffix);
    return ExistingFile(SizeFolder(folder, large), name);
}

bool SetOverlayPositionSuffix(wxString& path, int32_t position) {
    if (path.empty()) return false;
    // Any old corner is removed first, so "plus.3.vmvi" set to position 1 becomes "plus.1.vmvi"
    // and not "plus.3.1.vmvi".
    path = ReplaceInName(path, {{".1.vmvi", ".vmvi"}, {".2.vmvi", ".vmvi"}, {".3.vmvi", ".vmvi"}, {".4.vmvi", ".vmvi"}});
    if (const char* suffix = CornerSuffix(position)) path = ReplaceInName(path, {{".vmvi", suffix}});
    return true;
}

wxString GetMaskFilePath(const wxString& overlayPath) {
    // For example, "plus.2.vmvi" becomes "plus.2.mask.vmvi".
    return ReplaceInName(overlayPath, {{".vmvi", ".mask.vmvi"}, {".svg", ".mask.svg"}, {".png", ".mask.png"}});
}

wxString GetOverlayVariantFilePath(const wxString& iconPath) {
    // For example, "star.svg" becomes "star.o.svg".
    return ReplaceInName(iconPath, {{".vmvi", ".o.vmvi"}, {".svg", ".o.svg"}, {".png", ".o.png"}});
}
