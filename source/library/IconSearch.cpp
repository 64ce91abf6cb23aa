#include "library/IconSearch.h"

#include "library/IconSetLists.h"
#include "platform/Paths.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

namespace {

// "*" any run of characters, "?" one character, everything else itself; over the whole name.
bool WildcardMatches(const wxString& name, const wxString& pattern) {
    size_t n = 0, p = 0, starP = wxString::npos, starN = 0;
    while (n < name.length()) {
        if (p < pattern.length() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.length() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != wxString::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.length() && pattern[p] == '*') ++p;
    return p == pattern.length();
}

// Adds the matching files of one listing folder (with its small folder when it has one).
void SearchFolder(const wxString& listing, const wxString& smallFolder, const char* extension, const wxString& text) {
    if (!DirExists(listing)) return;
    const bool hasSmall = DirExists(smallFolder);
    for (const wxString& name : ListFolderSorted(listing, EntryKind::kFiles)) {
        if (!name.Lower().EndsWith(extension) || name.find(".o.") != wxString::npos) continue;
        if (!SearchNameMatches(FileStem(name), text)) continue;
        wxString smallPath;
        if (hasSmall) {
            smallPath = platform::FindChildNoCase(smallFolder, name);
            if (!FileExists(smallPath)) continue;
        }
        gSearchResultFiles.push_back(platform::JoinPath(listing, name));
        if (hasSmall) gSearchResultFilesSmall.push_back(smallPath);
    }
}

// The "large" folder of a set, else the set folder.
wxString LargeOrSelf(const wxString& folder) {
    const wxString large = platform::FindChildNoCase(folder, "large");
    return DirExists(large) ? large : folder;
}

}  // namespace

bool SearchNameMatches(const wxString& name, const wxString& text) {
    return WildcardMatches(name, text) || name.find(text) != wxString::npos;
}

void SearchIconSets(const wxString& familyFolder, const wxString& text) {
    gSearchResultFiles.clear();
    gSearchResultFilesSmall.clear();
    // The sets the tree shows for the family: its stock sets and those of one's own, which may
    // have no stock folder (or whose family may have none).
    const wxString customFamily =
        gCustomIconsRoot.empty() ? wxString() : ReplacePathRoot(familyFolder, gStockIconsRoot, gCustomIconsRoot);
    for (const wxString& setName : FamilySetNames(familyFolder, customFamily)) {
        const wxString set = platform::JoinPath(familyFolder, setName);
        if (DirExists(set)) {
            ExtractPendingPack(set);
            SearchFolder(LargeOrSelf(set), platform::FindChildNoCase(set, "small"), ".vmvi", text);
        }
        if (customFamily.empty()) continue;
        const wxString custom = platform::JoinPath(customFamily, setName);
        if (DirExists(custom))
            SearchFolder(LargeOrSelf(custom), platform::FindChildNoCase(custom, "small"), ".svg", text);
    }
}
