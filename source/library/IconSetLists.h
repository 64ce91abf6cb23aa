#pragma once
// The files the two browsing views show, worked out from the icon-set folders on disk:
//   <set folder>            "_iconset", an optional pack "_data", and the icons ("*.vmvi") or
//   <set folder>/large|small the icons of sets with small versions, each with an optional "_update"
//   <family>/Overlays[/large|small]  the family's overlays, one file per corner: "name.1.vmvi" to
//                           "name.4.vmvi", masks "name.N.mask.vmvi"
//   <custom root>/<family>/<set>[/large|small]  the user's own "*.svg" icons for that set
// Fixed folder and file names are looked up without regard to case; listings are sorted by name
// (character code) so that the order never depends on the file system. Files named "*.o.*" are
// the overlay variants of icons and never listed.
//
// Nothing here touches a window: the main window fills the views from these lists.

#include <wx/string.h>

#include <cstdint>
#include <vector>

class vmTreeDirData;

using PathList = std::vector<wxString>;

/// The (large) icon files of the icons view, index i = item i.
extern PathList gIconFiles;
/// Their small versions, parallel to gIconFiles; empty when the set has none.
extern PathList gIconFilesSmall;
/// One path per overlay of the family in its ".vmvi" form, sorted; index i = item i of the
/// overlays view.
extern PathList gOverlayFiles;
/// The small overlays, sorted; empty without a "small" folder.
extern PathList gOverlayFilesSmall;
/// Folders of the selected tree node: the set (or family) folder, the family's "Overlays" folder
/// and the custom-icons counterpart of the set folder.
extern wxString gCurrentIconSetFolder;
extern wxString gCurrentOverlaysFolder;
extern wxString gCurrentCustomIconsFolder;
/// The selected tree node is a search-results node.
extern bool gSearchMode;
/// Large and small paths found by the last search.
extern PathList gSearchResultFiles;
extern PathList gSearchResultFilesSmall;
/// Name (without folder and extension) of an icon the next fill of the icons view selects.
extern wxString gIconToLocate;

/// What a folder listing returns.
enum class EntryKind { kFiles, kFolders };
/// The names of the folder's files or folders (hidden ones left out), sorted by character code.
/// Empty when the folder cannot be read.
std::vector<wxString> ListFolderSorted(const wxString& folder, EntryKind kind);

/// The sorted union, without repeats, of the folder names below two folders (either may be empty
/// or missing).
std::vector<wxString> FolderNamesOfBoth(const wxString& first, const wxString& second);

/// The set folder names of a family as the tree shows them: those of its stock folder and of its
/// folder below the custom root (either may be missing), sorted, each once; "Overlays", the overlays
/// folder of either as FindChildNoCase finds it (e.g. "overlays"), and names that are not single path
/// components are left out.
std::vector<wxString> FamilySetNames(const wxString& stockFamily, const wxString& customFamily);

/// The name of a path without folder and without its last extension.
wxString FileStem(const wxString& path);

/// Applies the folder's update list "_update" and deletes it: every line "-name" deletes that file
/// of the folder. A name is taken only when it is one plain file name (no separator, no "..",
/// not absolute) that stays inside the folder; other lines are ignored. False, nothing deleted,
/// when there is no list or it cannot be read.
bool ApplyIconSetUpdateList(const wxString& folder);

/// The filled filter: with a set that has filled variants, a path passes when it names a filled
/// variant ("_filled." or "-filled.") exactly when `filled` is on; every path passes otherwise.
bool PassesFilledFilter(const wxString& path, bool hasFilledVersion, bool filled);

/// Unpacks a pending pack "_data" of the folder and removes it after a complete unpack; a pack
/// that fails stays for a later attempt.
void ExtractPendingPack(const wxString& folder);

/// Reloads gCurrentIconSetInfo and rebuilds gIconFiles / gIconFilesSmall for
/// gCurrentIconSetFolder. In search mode the lists are those of the selected search-results node
/// (`selected`, may be null). Otherwise a pending pack is unpacked, update lists applied, the
/// filled filter and the icon-count cap (NIcons) applied, icons whose small version is missing
/// left out, and the custom icons merged (LoadCustomIcons).
void LoadIconSetIcons(const vmTreeDirData* selected);

/// Merges the custom SVG icons of gCurrentCustomIconsFolder into gIconFiles / gIconFilesSmall by
/// name (each before the first entry whose name compares greater).
void LoadCustomIcons();

/// Rebuilds gOverlayFiles / gOverlayFilesSmall for gCurrentOverlaysFolder (and loads the
/// family's overlay information into gCurrentIconSetInfo). A family of one's own has its
/// "Overlays" folder below the custom root (FamilyOverlaysFolder) and is read the same way; only
/// a stock family's missing folder is created.
void LoadOverlayFiles();

/// One shown item of the icons view as the custom-icon refresh sees it.
struct ShownIcon {
    wxString path;
    bool loaded = false;   ///< its thumbnail is loaded
    int64_t fileTime = 0;  ///< modification time recorded at the load (ms)
    bool failed = false;   ///< its last load failed (it shows the error badge)
};

/// One step of following the icon files on disk: what the view must do.
struct CustomIconsRefresh {
    enum class Action { kNone, kRemove, kReload, kAdd } action = Action::kNone;
    int removeIndex = -1;      ///< kRemove: the item whose file vanished
    std::vector<int> reload;   ///< kReload: items whose file changed
    int insertIndex = -1;      ///< kAdd: where the new icon goes (-1: appended)
    wxString path, smallPath;  ///< kAdd: its file (and small file with small versions)
};

/// Decides one refresh step for the items shown (at most one removal or one addition). Reads
/// gCurrentCustomIconsFolder and gIconFiles; changes nothing.
CustomIconsRefresh PlanCustomIconsRefresh(const std::vector<ShownIcon>& shown);
/// One step over a part of a long list: checks the items [from, from + limit) only (from 0
/// again when `from` is past the end) and looks for new files only when that part reaches the
/// end of the list, so that each step costs at most `limit` file checks. `next` receives where
/// the following step begins (0 after the end). The plan's indices are those of the whole list.
CustomIconsRefresh PlanCustomIconsRefresh(const std::vector<ShownIcon>& shown, size_t from, size_t limit,
                                          size_t& next);

/// Applies a kRemove or kAdd plan to gIconFiles / gIconFilesSmall.
void ApplyCustomIconsRefresh(const CustomIconsRefresh& plan);
