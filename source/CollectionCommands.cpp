/*
 * Makes the collection view's decisions without touching a window: the index where added icons go,
 * the items that selected icons and overlays make, the overlay corner a command id sets, the width
 * that size labels show, and the context menu as a tree of ContextMenuEntry values.
 * CollectionContextMenuEntries builds a fixed list of entries and, for a single selected item,
 * adds Copy and Save submenus through CopyMenu and SaveMenu. Each of those submenus holds two
 * vector entries, a separator and the three scaled bitmap entries from AppendScales, so it uses
 * five consecutive ids from its first id.
 */
#include "CollectionCommands.h"

#include "SelectionQueries.h"
#include "utilities/CommandIds.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

// selected is taken by value, so sorting it leaves the caller's vector alone. Example with count
// 5: {3, 1} sorts to {1, 3}; 3 + 1 = 4 is below 5, so the result is 1. With {4, 0}, 4 + 1 >= 5, so
// the result is 5, the end.
int CollectionInsertionPoint(std::vector<int> selected, int count) {
    if (selected.empty()) return count;
    std::sort(selected.begin(), selected.end());
    // Because the test is >=, a selected index at or past count also sends the new items to the
    // end.
    if (selected.back() + 1 >= count) return count;
    return selected.front();
}

std::vector<NewCollectionItem> ItemsForSelection(const std::vector<wxString>& iconPaths,
                                                 const std::vector<wxString>& overlayPaths) {
    std::vector<NewCollectionItem> items;
    // With no overlays there is one pass per icon, and the test on overlayPaths inside the loop
    // keeps it from being indexed. Two icons and three overlays make six items.
    const size_t passes = overlayPaths.empty() ? 1 : overlayPaths.size();
    for (const wxString& icon : iconPaths) {
        const wxFileName iconName(icon);
        wxString family, set;
        // The family and set are worked out once per icon and shared by every overlay variant of
        // that icon.
        FamilyAndSetOfIconPath(icon, family, set);
        for (size_t j = 0; j < passes; ++j) {
            NewCollectionItem item;
            item.iconPath = icon;
            item.iconFile = iconName.GetFullName();
            item.displayName = iconName.GetName();
            if (!overlayPaths.empty()) {
                const wxFileName overlay(overlayPaths[j]);
                // Example: icon "/a/star.svg" with overlay "/b/plus.svg" gives displayName
                // "star-plus", iconFile "star.svg" and overlayFile "plus.svg".
                item.displayName += "-" + overlay.GetName();
                item.overlayFile = overlay.GetFullName();
            }
            item.family = family;
            item.set = set;
            items.push_back(item);
        }
    }
    return items;
}

int32_t OverlayPositionOfCommand(int id) {
    switch (id) {
        case cmd::kCollectionOverlayTopLeft:
        case cmd::kGenerationOverlayTopLeft:
        case cmd::kOverlayKeyTopLeft:
            return 1;
        case cmd::kCollectionOverlayTopRight:
        case cmd::kGenerationOverlayTopRight:
        case cmd::kOverlayKeyTopRight:
            return 2;
        case cmd::kCollectionOverlayBottomLeft:
        case cmd::kGenerationOverlayBottomLeft:
        case cmd::kOverlayKeyBottomLeft:
            return 3;
        case cmd::kCollectionOverlayBottomRight:
        case cmd::kGenerationOverlayBottomRight:
        case cmd::kOverlayKeyBottomRight:
            return 4;
        default:
            return 0;
    }
}

int32_t LabelWidthOfIcon(int32_t drawingWidth, bool vectorIconFile) {
    // Example: a vector drawing 480 wide labels as 48 and a raster one as 480; a vector width of
    // 15 gives 1, because of integer division.
    return vectorIconFile ? drawingWidth / 10 : drawingWidth;
}

namespace {

// The id is nonzero and children stay empty, so the entry counts as neither separator nor submenu;
// the empty default bitmap means no picture.
ContextMenuEntry Item(int id, const char* text, const char* bitmap = "") { return ContextMenuEntry{id, text, bitmap, {}}; }
ContextMenuEntry Separator() { return ContextMenuEntry{}; }
// The id 0 marks this as a submenu only while text is non-empty; with empty text it would count as
// a separator.
ContextMenuEntry Submenu(const wxString& text, std::vector<ContextMenuEntry> children) {
    return ContextMenuEntry{0, text, wxString(), std::move(children)};
}

/// The three bitmap sizes at 1:1, 2:1 and 10:1 of an image w pixels wide, from the first id.
void AppendScales(std::vector<ContextMenuEntry>& entries, int firstId, int32_t w) {
    const struct {
        const char* format;
        int32_t factor;
    } scales[] = {{wxTRANSLATE("Bitmap at Scale 1:1 (%dx%d)"), 1},
                  {wxTRANSLATE("Bitmap at Scale 2:1 (%dx%d)"), 2},
                  {wxTRANSLATE("Bitmap at Scale 10:1 (%dx%d)"), 10}};
    // The format is translated before the size goes in: the formatted text is in no catalogue.
    for (int i = 0; i < 3; ++i) {
        // Example with w = 32: the labels read 32x32, 64x64 and 320x320, on ids firstId, firstId +
        // 1 and firstId + 2.
        const int32_t size = w * scales[i].factor;
        entries.push_back(
            ContextMenuEntry{firstId + i, wxString::Format(wxGetTranslation(scales[i].format), size, size), wxString(), {}});
    }
}

ContextMenuEntry CopyMenu(const wxString& text, int firstId, int32_t w) {
    // Ids run firstId for SVG code, firstId + 1 for XAML code, then the three bitmap scales from
    // firstId + 2, for five ids in all.
    std::vector<ContextMenuEntry> children{Item(firstId, "Vector SVG Code"), Item(firstId + 1, "Vector XAML Code"), Separator()};
    AppendScales(children, firstId + 2, w);
    return Submenu(text, std::move(children));
}

ContextMenuEntry SaveMenu(const wxString& text, int firstId, int32_t w) {
    // Same id layout as CopyMenu: two vector entries, then the scales from firstId + 2.
    std::vector<ContextMenuEntry> children{Item(firstId, "Vector SVG"), Item(firstId + 1, "Vector XAML"), Separator()};
    AppendScales(children, firstId + 2, w);
    return Submenu(text, std::move(children));
}

}  // namespace

std::vector<ContextMenuEntry> CollectionContextMenuEntries(bool hasItem, bool hasSmall, int32_t width) {
    std::vector<ContextMenuEntry> entries{
        Item(cmd::kCreateCollectionIconFiles, "Create Collection Icon Files...\tF4", "GenerateIcons"),
        Separator(),
        Item(cmd::kCut, "Cut", "Cut"),
        Item(cmd::kCopy, "Copy", "Copy"),
        Item(cmd::kPaste, "Paste", "Paste"),
        Item(cmd::kDelete, "Delete", "Delete"),
        Separator(),
        Item(cmd::kSelectAll, "Select All"),
        Item(cmd::kSelectNone, "Select None"),
        Separator(),
        Submenu(wxTRANSLATE("Sort"), {Item(cmd::kSortAscending, "Ascending"), Item(cmd::kSortDescending, "Descending")}),
        Separator(),
        Item(cmd::kCollectionOverlayTopLeft, "Overlay Position: Top-Left\tF5", "Ov1"),
        Item(cmd::kCollectionOverlayTopRight, "Overlay Position: Top-Right\tF6", "Ov2"),
        // Label, picture and result agree: the picture OvN shows the badge in corner N, and the
        // bottom-left id sets corner 3, the bottom-right id corner 4.
        Item(cmd::kCollectionOverlayBottomLeft, "Overlay Position: Bottom-Left\tF7", "Ov3"),
        Item(cmd::kCollectionOverlayBottomRight, "Overlay Position: Bottom-Right\tF8", "Ov4"),
        Item(cmd::kRemoveOverlay, "Remove Overlay"),
    };
    // The fixed entries above are always present; the image submenus are added only for a single
    // selected item.
    if (hasItem) {
        // Integer division: width 48 gives 24, so the small labels read 24x24, 48x48 and 240x240
        // against 48x48, 96x96 and 480x480 for the large image.
        const int32_t small = width / 2;
        entries.push_back(Separator());
        if (hasSmall) {
            // Each block uses five ids, so the large copy ids 6076 to 6080, the small copy ids
            // 6081 to 6085, the large save ids 6086 to 6090 and the small save ids 6091 to 6095
            // follow each other without overlap.
            entries.push_back(CopyMenu(wxTRANSLATE("Copy Large Image as"), 6076, width));
            entries.push_back(SaveMenu(wxTRANSLATE("Save Large Image as"), 6086, width));
            entries.push_back(Separator());
            entries.push_back(CopyMenu(wxTRANSLATE("Copy Small Image as"), 6081, small));
            entries.push_back(SaveMenu(wxTRANSLATE("Save Small Image as"), 6091, small));
        } else {
            // Without a small image, the single submenus keep the large image's first ids, so the
            // same ids stand for the only image.
            entries.push_back(CopyMenu(wxTRANSLATE("Copy Image as"), 6076, width));
            entries.push_back(SaveMenu(wxTRANSLATE("Save Image as"), 6086, width));
        }
    }
    // Properties always closes the menu after a separator, whether or not image entries were
    // added.
    entries.push_back(Separator());
    entries.push_back(Item(cmd::kProperties, "Properties", "Properties"));
    return entries;
}
