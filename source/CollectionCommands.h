#pragma once
// The decisions behind the collection commands of the main window, kept apart from the windows:
// where new items go in a collection, the items that a set of selected icons and overlays makes,
// and the entries of the collection view's context menu with the sizes its bitmap entries show.

#include <wx/string.h>

#include <cstdint>
#include <vector>

class wxMenu;

/// Where added icons go in a collection of count items with the selected indices (any order):
/// the end without selection or when the last selected index is the last item, else the first
/// selected index.
int CollectionInsertionPoint(std::vector<int> selected, int count);

/// One collection item to be made from a selected icon and (optionally) overlay.
struct NewCollectionItem {
    wxString displayName;  ///< icon base name, then "-" and the overlay's base name
    wxString iconFile;     ///< icon name with extension
    wxString overlayFile;  ///< overlay name with extension; empty for none
    wxString family;
    wxString set;
    wxString iconPath;     ///< the full icon path (its set decides colorization and dark mode)
};

/// Every icon with every overlay, icon-major (icon 1 with overlay 1, icon 1 with overlay 2, icon 2
/// with overlay 1, ...); each icon once when no overlay is given.
std::vector<NewCollectionItem> ItemsForSelection(const std::vector<wxString>& iconPaths,
                                                 const std::vector<wxString>& overlayPaths);

/// The overlay position a collection or generation command sets: 1 top-left, 2 top-right,
/// 3 bottom-left, 4 bottom-right; the label, picture and result of each id agree (the
/// "Bottom-Right" ids set 4, the "Bottom-Left" ids set 3). 0 for any other id.
int32_t OverlayPositionOfCommand(int id);

/// One entry of a context menu as data: an item (id, text, bitmap name), a separator (id 0, no
/// text) or a submenu (id 0, its text, children).
struct ContextMenuEntry {
    int id = 0;
    wxString text;
    wxString bitmap;  ///< name of the global bitmap bundle ("Cut", "Ov1", ...); empty for none
    std::vector<ContextMenuEntry> children;
    bool IsSeparator() const { return id == 0 && text.empty(); }
    bool IsSubmenu() const { return id == 0 && !text.empty(); }
};

/// The pixel width the size labels use for an icon file: the drawing's width, divided by 10 for a
/// vector icon file (type 101), integer division.
int32_t LabelWidthOfIcon(int32_t drawingWidth, bool vectorIconFile);

/// The collection view's context menu. hasItem: exactly one item is selected; then hasSmall tells
/// whether it has a small image, and width is its large image's label width (small: width / 2).
/// Texts are untranslated, but for the bitmap sizes, whose format is translated before the size
/// goes in.
std::vector<ContextMenuEntry> CollectionContextMenuEntries(bool hasItem, bool hasSmall, int32_t width);

/// Appends the entries to the menu as the collection view's pop-up shows them: texts through the
/// message catalogue, pictures from the theme's bitmaps, sub-menus and separators. Defined with
/// the main window's collection commands.
void AppendContextMenuEntries(wxMenu* menu, const std::vector<ContextMenuEntry>& entries);
