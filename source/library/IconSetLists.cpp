#include "library/IconSetLists.h"

#include "library/IconSetTree.h"
#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPack.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <unordered_set>

PathList gIconFiles;
PathList gIconFilesSmall;
PathList gOverlayFiles;
PathList gOverlayFilesSmall;
wxString gCurrentIconSetFolder;
wxString gCurrentOverlaysFolder;
wxString gCurrentCustomIconsFolder;
bool gSearchMode = false;
PathList gSearchResultFiles;
PathList gSearchResultFilesSmall;
wxString gIconToLocate;

namespace {

bool HasExtension(const wxString& name, const char* extension) { return name.Lower().EndsWith(extension); }

// A listed icon file: ".vmvi" (or ".svg" for the user's own), not an overlay variant.
bool IsListedIcon(const wxString& name, const char* extension) {
    return HasExtension(name, extension) && name.find(".o.") == wxString::npos;
}

// The "large" folder of a set, or the set folder itself when it has none.
wxString ListingFolderOf(const wxString& folder) {
    const wxString large = platform::FindChildNoCase(folder, "large");
    return DirExists(large) ? large : folder;
}

// The "Overlays" folder of the family whose (stock) folder this is, below the custom root for a
// family of one's own.
wxString OverlaysFolderOfFamily(const wxString& familyFolder) {
    return FamilyOverlaysFolder(familyFolder.AfterLast('/'), GetFolderPath(familyFolder), gCustomIconsRoot);
}

// One look at a shown file: whether it is still a regular file, and its modification time as the
// thumbnail items record it (whole seconds x 1000).
bool StatShownFile(const wxString& path, int64_t& time) {
    struct stat st;
    if (path.empty() || stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    time = int64_t(st.st_mtime) * 1000;
    return true;
}

// Where the first entry of the list whose name compares greater than the key is, starting at
// `from`; -1 when there is none.
int FirstGreaterStem(const PathList& list, const wxString& key, size_t from = 0) {
    for (size_t i = from; i < list.size(); ++i)
        if (FileStem(list[i]).compare(key) > 0) return int(i);
    return -1;
}

void InsertAt(PathList& list, int index, const wxString& path) {
    if (index < 0 || size_t(index) >= list.size())
        list.push_back(path);
    else
        list.insert(list.begin() + index, path);
}

// The overlay files of a listing folder, one ".vmvi" path per overlay, sorted.
PathList ListOverlays(const wxString& folder) {
    PathList list;
    for (const wxString& name : ListFolderSorted(folder, EntryKind::kFiles)) {
        if (!HasExtension(name, ".4.vmvi") || name.find(".mask.") != wxString::npos) continue;
        list.push_back(platform::JoinPath(folder, name.Left(name.length() - 7) + ".vmvi"));
    }
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

std::vector<wxString> ListFolderSorted(const wxString& folder, EntryKind kind) {
    std::vector<wxString> names;
    if (folder.empty()) return names;
    DIR* dir = opendir(folder.fn_str());
    if (!dir) return names;
    const wxCharBuffer base = folder.fn_str();
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;  // hidden entries, "." and ".."
        // The entry's type from the listing; links and unknown types are followed with a stat.
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat st;
            const std::string path = std::string(base.data()) + "/" + entry->d_name;
            if (stat(path.c_str(), &st) != 0) continue;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if ((kind == EntryKind::kFiles && type == DT_REG) || (kind == EntryKind::kFolders && type == DT_DIR))
            names.emplace_back(entry->d_name, *wxConvFileName);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<wxString> FolderNamesOfBoth(const wxString& first, const wxString& second) {
    const std::vector<wxString> a = ListFolderSorted(first, EntryKind::kFolders);
    const std::vector<wxString> b = ListFolderSorted(second, EntryKind::kFolders);
    std::vector<wxString> names;
    names.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(names));
    return names;
}

std::vector<wxString> FamilySetNames(const wxString& stockFamily, const wxString& customFamily) {
    std::vector<wxString> names = FolderNamesOfBoth(stockFamily, customFamily);
    // The overlays folder of either family folder, however spelled ("overlays" in a family of one's
    // own), holds the family's overlays (FamilyOverlaysFolder), not a set.
    std::vector<wxString> overlays = {"Overlays"};
    for (const wxString& family : {stockFamily, customFamily}) {
        const wxString folder = family.empty() ? wxString() : platform::FindChildNoCase(family, "Overlays");
        if (!folder.empty() && DirExists(folder)) overlays.push_back(folder.AfterLast('/'));
    }
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const wxString& name) {
                                   return std::find(overlays.begin(), overlays.end(), name) != overlays.end() ||
                                          !platform::IsSinglePathComponent(name);
                               }),
                names.end());
    return names;
}

wxString FileStem(const wxString& path) {
    const size_t slash = path.find_last_of('/');
    const size_t start = slash == wxString::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == wxString::npos || dot < start) return path.Mid(start);
    return path.Mid(start, dot - start);
}

bool ApplyIconSetUpdateList(const wxString& folder) {
    const wxString listPath = platform::FindChildNoCase(folder, "_update");
    if (!FileExists(listPath)) return false;
    wxTextFile list;
    {
        wxLogNull quiet;
        if (!list.Open(listPath)) return false;
    }
    std::vector<wxString> doomed;
    for (size_t i = 0; i < list.GetLineCount(); ++i) {
        const wxString& line = list[i];
        if (!line.StartsWith("-")) continue;
        const wxString name = line.Mid(1);
        // Only a plain file name of this folder: an update list never reaches elsewhere.
        if (platform::IsSinglePathComponent(name)) doomed.push_back(name);
    }
    list.Close();
    for (const wxString& name : doomed) {
        const wxString path = platform::FindChildNoCase(folder, name);
        if (platform::IsSymlink(path) || FileExists(path)) {
            wxLogNull quiet;
            wxRemoveFile(path);
        }
    }
    wxLogNull quiet;
    wxRemoveFile(listPath);
    return true;
}

bool PassesFilledFilter(const wxString& path, bool hasFilledVersion, bool filled) {
    if (!hasFilledVersion) return true;
    const size_t slash = path.find_last_of('/');
    const wxString name = slash == wxString::npos ? path : path.Mid(slash + 1);
    const bool isFilled = name.find("_filled.") != wxString::npos || name.find("-filled.") != wxString::npos;
    return isFilled == filled;
}

void ExtractPendingPack(const wxString& folder) {
    const wxString pack = platform::FindChildNoCase(folder, "_data");
    if (FileExists(pack)) ExtractIconPackAndRemove(pack);
}

void LoadIconSetIcons(const vmTreeDirData* selected) {
    const wxString folder = gCurrentIconSetFolder;
    if (folder.empty()) {
        gCurrentIconSetInfo.LoadInfo(wxString());
        return;
    }
    if (gSearchMode) {
        gCurrentIconSetInfo.LoadInfo(OverlaysFolderOfFamily(folder));
        gCurrentIconSetInfo.Name = "<search results>";
        if (selected) {
            gSearchResultFiles = selected->searchResults;
            gSearchResultFilesSmall = selected->searchResultsSmall;
        }
        gIconFiles = gSearchResultFiles;
        gIconFilesSmall = gSearchResultFilesSmall;
        return;
    }
    ExtractPendingPack(folder);

    // An icon set always uses its family's dark-mode colour transformation.
    IconSetInfo family;
    family.LoadInfo(OverlaysFolderOfFamily(GetFolderPath(folder)));
    gCurrentIconSetInfo.LoadInfo(folder);
    gCurrentIconSetInfo.DarkModeFromColors = family.DarkModeFromColors;
    gCurrentIconSetInfo.DarkModeToColors = family.DarkModeToColors;

    gIconFiles.clear();
    gIconFilesSmall.clear();
    if (!DirExists(folder)) {
        // A set of one's own without a stock folder: its icons are all below the custom root.
        LoadCustomIcons();
        return;
    }

    wxString listing = folder;
    wxString smallFolder;
    const wxString large = platform::FindChildNoCase(folder, "large");
    if (DirExists(large)) {
        listing = large;
        ApplyIconSetUpdateList(listing);
        const wxString small = platform::FindChildNoCase(folder, "small");
        if (DirExists(small)) {
            ApplyIconSetUpdateList(small);
            smallFolder = small;
        }
    }
    const bool hasSmall = !smallFolder.empty();
    const IconSetInfo& info = gCurrentIconSetInfo;
    const size_t cap = info.NIcons > 0 ? size_t(info.NIcons) : 0;

    const auto take = [&](const wxString& name) {
        if (cap != 0 && gIconFiles.size() >= cap) return;
        const wxString path = platform::FindChildNoCase(listing, name);
        if (!FileExists(path) || !PassesFilledFilter(path, info.HasFilledVersion, gIconPanelFilled)) return;
        wxString smallPath;
        if (hasSmall) {
            smallPath = platform::FindChildNoCase(smallFolder, name);
            if (!FileExists(smallPath)) return;
            gIconFilesSmall.push_back(smallPath);
        }
        gIconFiles.push_back(path);
    };
    if (info.IconFiles.empty()) {
        for (const wxString& name : ListFolderSorted(listing, EntryKind::kFiles))
            if (IsListedIcon(name, ".vmvi")) take(name);
    } else {
        for (const wxString& name : info.IconFiles)
            if (platform::IsSinglePathComponent(name)) take(name);
    }
    LoadCustomIcons();
}

void LoadCustomIcons() {
    const wxString custom = gCurrentCustomIconsFolder;
    if (custom.empty() || !DirExists(custom)) return;
    const wxString smallFolder = platform::FindChildNoCase(custom, "small");
    const bool hasSmall = DirExists(smallFolder);
    const wxString listing = ListingFolderOf(custom);

    // Taken in name order, each icon goes before the first entry whose name compares greater;
    // the next one can only go after it, so the search goes on from there.
    std::vector<std::pair<wxString, wxString>> icons;  // stem, file name
    for (const wxString& name : ListFolderSorted(listing, EntryKind::kFiles))
        if (IsListedIcon(name, ".svg")) icons.emplace_back(FileStem(name), name);
    std::stable_sort(icons.begin(), icons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t from = 0;
    for (const auto& [stem, name] : icons) {
        wxString smallPath;
        if (hasSmall) {
            smallPath = platform::FindChildNoCase(smallFolder, name);
            if (!FileExists(smallPath)) continue;
        }
        const int index = FirstGreaterStem(gIconFiles, stem, from);
        InsertAt(gIconFiles, index, platform::JoinPath(listing, name));
        if (hasSmall) InsertAt(gIconFilesSmall, index, smallPath);
        from = index < 0 ? gIconFiles.size() : size_t(index) + 1;
    }
}

void LoadOverlayFiles() {
    const wxString folder = gCurrentOverlaysFolder;
    if (folder.empty()) return;
    gCurrentIconSetInfo.LoadInfo(folder);
    gOverlayFiles.clear();
    gOverlayFilesSmall.clear();
    // A stock family's overlays folder is made when missing; a family of one's own (below the
    // custom root only) gets nothing made for it: without an "Overlays" folder it has no overlays.
    if (!gStockIconsRoot.empty() && folder.StartsWith(gStockIconsRoot + "/")) {
        const wxString family = GetFolderPath(folder);
        const bool ownFamily = !DirExists(family) && !gCustomIconsRoot.empty() &&
                               DirExists(ReplacePathRoot(family, gStockIconsRoot, gCustomIconsRoot));
        if (!ownFamily) EnsureDirectory(folder);
    }
    if (!DirExists(folder)) return;
    ExtractPendingPack(folder);

    const wxString listing = ListingFolderOf(folder);
    ApplyIconSetUpdateList(listing);
    gOverlayFiles = ListOverlays(listing);

    const wxString small = platform::FindChildNoCase(folder, "small");
    if (DirExists(small)) {
        ApplyIconSetUpdateList(small);
        gOverlayFilesSmall = ListOverlays(small);
    }
}

CustomIconsRefresh PlanCustomIconsRefresh(const std::vector<ShownIcon>& shown) {
    size_t next = 0;
    return PlanCustomIconsRefresh(shown, 0, shown.size(), next);
}

CustomIconsRefresh PlanCustomIconsRefresh(const std::vector<ShownIcon>& shown, size_t from, size_t limit,
                                          size_t& next) {
    CustomIconsRefresh plan;
    next = 0;
    if (shown.empty()) return plan;
    if (from >= shown.size()) from = 0;
    const size_t end = shown.size() - from <= limit ? shown.size() : from + limit;
    next = end < shown.size() ? end : 0;
    for (size_t i = from; i < end; ++i) {
        int64_t time = 0;
        if (!StatShownFile(shown[i].path, time)) {
            plan.action = CustomIconsRefresh::Action::kRemove;
            plan.removeIndex = int(i);
            return plan;
        }
        // A file that failed to draw is tried again once it changed, and only then.
        if ((shown[i].loaded || shown[i].failed) && time != shown[i].fileTime) plan.reload.push_back(int(i));
    }
    if (!plan.reload.empty()) {
        plan.action = CustomIconsRefresh::Action::kReload;
        return plan;
    }
    // New files are looked for once per pass over the list.
    if (end < shown.size()) return plan;

    const wxString custom = gCurrentCustomIconsFolder;
    if (custom.empty() || !DirExists(custom)) return plan;
    const wxString smallFolder = platform::FindChildNoCase(custom, "small");
    const bool hasSmall = DirExists(smallFolder);
    const wxString listing = ListingFolderOf(custom);
    std::unordered_set<std::wstring> shownStems;
    shownStems.reserve(shown.size());
    for (const ShownIcon& icon : shown) shownStems.insert(FileStem(icon.path).ToStdWstring());

    for (const wxString& name : ListFolderSorted(listing, EntryKind::kFiles)) {
        if (!IsListedIcon(name, ".svg")) continue;
        const wxString stem = FileStem(name);
        if (shownStems.count(stem.ToStdWstring())) continue;
        wxString smallPath;
        if (hasSmall) {
            smallPath = platform::FindChildNoCase(smallFolder, name);
            if (!FileExists(smallPath)) continue;
        }
        wxString key = stem;
        key.Replace(" ", "-");
        plan.action = CustomIconsRefresh::Action::kAdd;
        plan.insertIndex = FirstGreaterStem(gIconFiles, key);
        plan.path = platform::JoinPath(listing, name);
        plan.smallPath = smallPath;
        return plan;
    }
    return plan;
}

void ApplyCustomIconsRefresh(const CustomIconsRefresh& plan) {
    using Action = CustomIconsRefresh::Action;
    if (plan.action == Action::kRemove) {
        const size_t i = size_t(plan.removeIndex);
        if (i < gIconFiles.size()) gIconFiles.erase(gIconFiles.begin() + plan.removeIndex);
        if (i < gIconFilesSmall.size()) gIconFilesSmall.erase(gIconFilesSmall.begin() + plan.removeIndex);
    } else if (plan.action == Action::kAdd) {
        InsertAt(gIconFiles, plan.insertIndex, plan.path);
        if (!plan.smallPath.empty()) InsertAt(gIconFilesSmall, plan.insertIndex, plan.smallPath);
    }
}
