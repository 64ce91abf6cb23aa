/*
 * Implements the collection item: building it from names and settings, copying its composition
 * fields to and from an IconCompositionSettings record, finding its icon and overlay files below
 * the icon roots, composing its SVG or XAML code, and rendering its thumbnail. Every path lookup
 * first checks HasValidNames, so an item whose names are not single path components gets empty
 * paths, and so no code and no render. LoadCollectionThumbnail reads the thumbnail cache first,
 * then renders. After a failed render it unpacks the "_data" pack found by GetPackPathForIconFile
 * and renders once more.
 */
#include "library/CollectionItem.h"

#include "platform/Paths.h"
#include "svg/IconComposition.h"
#include "svg/IconRender.h"
#include "svg/ImageCacheKey.h"
#include "svg/XamlComposition.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPack.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"
#include "utilities/ImageCache.h"

namespace {

// An unset colour (a property sheet or document that gave none) composes as the default.
wxColour ValidOr(const wxColour& colour, const wxColour& fallback) { return colour.IsOk() ? colour : fallback; }

// Case-insensitive match, so "Large" or "SMALL" size folders are also stepped over by
// GetPackPathForIconFile.
bool IsSizeFolderName(const wxString& name) {
    return name.CmpNoCase("large") == 0 || name.CmpNoCase("small") == 0;
}

// The settings the composed code of an item is made with: the item's values, the colorization of
// the icon file's set, no dark-mode map, no forced clipping.
IconCompositionSettings CodeSettings(const CollectionItem& item, const wxString& iconPath) {
    // Starting from the drawing settings means the line stroke is already the one the icon's set
    // allows.
    IconCompositionSettings own;
    item.GetDrawingSettings(own, iconPath);
    // The set's colorization takes the place of the item's own colorizeMode, and any nonzero dark
    // mode becomes 1 (2 gives 1). The dark-mode colour lists are not passed on.
    return IconCompositionSettings(own.overlayPosition, own.colorize, own.colorizeColor, own.colorizeOverlay,
                                   own.overlayColor, GetIconSetColorization(iconPath), own.opacity, own.overlayOffset,
                                   own.darkMode != 0 ? 1 : 0, own.backgroundShow, own.backgroundColorize,
                                   own.backgroundColor, own.lineStroke);
}

}  // namespace

// customIcon is true only when GetImageFileType reports the icon file as SVG; any other type
// counts as a stock icon.
CollectionItem::CollectionItem(const wxString& name_, const wxString& iconFile_, const wxString& family_,
                               const wxString& set_, const wxString& overlayName_,
                               const IconCompositionSettings& settings, int32_t displaySize_)
    : name(name_),
      customIcon(GetImageFileType(iconFile_) == IMAGE_FILE_SVG),
      iconFile(iconFile_),
      family(family_),
      set(set_),
      overlayName(overlayName_),
      displaySize(displaySize_) {
    // Goes through SetCompositionSettings so the field mapping is written in one place only.
    SetCompositionSettings(settings);
    // An item with bad names is marked as an error at once, because no path will ever be formed
    // for it.
    error = !HasValidNames();
}

void CollectionItem::Assign(const CollectionItem& other) {
    // The error flag describes this live item's last load, not the copied record's, so it survives
    // the copy.
    const bool keptError = error;
    *this = other;
    error = keptError;
}

void CollectionItem::GetCompositionSettings(IconCompositionSettings& s) const {
    s.overlayPosition = overlayPosition;
    s.colorize = colorize;
    // Colours that were never set fall back here, on the way out: black for the icon and overlay,
    // white for the background.
    s.colorizeColor = ValidOr(iconColour, *wxBLACK);
    s.colorizeOverlay = colorizeOverlay;
    s.overlayColor = ValidOr(overlayColour, *wxBLACK);
    s.colorizeMode = colorizeMode;
    s.opacity = opacity;
    s.overlayOffset = overlayOffset;
    s.darkMode = darkMode;
    s.lineStroke = lineStroke;
    s.backgroundShow = backgroundShow;
    s.backgroundColorize = backgroundColorize;
    s.backgroundColor = ValidOr(backgroundColour, *wxWHITE);
    s.SetDarkModeColors(darkModeFromColors, darkModeToColors);
}

void CollectionItem::GetDrawingSettings(IconCompositionSettings& s, const wxString& iconPath) const {
    GetCompositionSettings(s);
    // Only the returned record's stroke changes; the item's lineStroke field keeps its stored
    // value.
    s.lineStroke = GetIconLineStroke(iconPath, lineStroke);
}

void CollectionItem::SetCompositionSettings(const IconCompositionSettings& s) {
    overlayPosition = s.overlayPosition;
    colorize = s.colorize;
    // Colours are stored as given, even when invalid; GetCompositionSettings supplies the defaults
    // when they are read back.
    iconColour = s.colorizeColor;
    colorizeOverlay = s.colorizeOverlay;
    overlayColour = s.overlayColor;
    colorizeMode = s.colorizeMode;
    opacity = s.opacity;
    overlayOffset = s.overlayOffset;
    darkMode = s.darkMode;
    lineStroke = s.lineStroke;
    backgroundShow = s.backgroundShow;
    backgroundColorize = s.backgroundColorize;
    backgroundColour = s.backgroundColor;
    CopyColorList(darkModeFromColors, s.darkModeFromColors);
    CopyColorList(darkModeToColors, s.darkModeToColors);
}

bool CollectionItem::HasValidNames() const {
    // An empty overlay name is allowed, since it means no overlay; the other three names must pass
    // the check.
    return platform::IsSinglePathComponent(iconFile) && platform::IsSinglePathComponent(family) &&
           platform::IsSinglePathComponent(set) &&
           (overlayName.empty() || platform::IsSinglePathComponent(overlayName));
}

wxString CollectionItem::GetIconFilePath(bool large) const {
    if (!HasValidNames()) return wxString();
    // Custom items look below gCustomIconsRoot, stock items below gStockIconsRoot; an unset root
    // gives no path.
    const wxString& root = customIcon ? gCustomIconsRoot : gStockIconsRoot;
    if (root.empty()) return wxString();
    wxString folder = platform::ResolvePathNoCase(root, family + "/" + set);
    const wxString sized = platform::FindChildNoCase(folder, large ? "large" : "small");
    // A large image without a "large" folder falls back to the set folder itself. Example:
    // root/Family/Set/icon.svg. A small image without a "small" folder has no path at all.
    if (DirExists(sized))
        folder = sized;
    else if (!large)
        return wxString();
    // The icon file's name is matched without regard to case, like the folders above it.
    return platform::FindChildNoCase(folder, iconFile);
}

wxString CollectionItem::GetOverlayFilePath(bool large) const {
    if (overlayName.empty() || !HasValidNames()) return wxString();
    // The family's overlays: the stock family's, or those of a family of one's own.
    wxString folder = FamilyOverlaysFolder(family, gStockIconsRoot, gCustomIconsRoot);
    // No overlays folder for the family means no overlay path, even when an overlay name is set.
    if (folder.empty()) return wxString();
    const wxString sized = platform::FindChildNoCase(folder, large ? "large" : "small");
    // Unlike the icon path, a missing size folder is allowed for both sizes; the overlays folder
    // itself is used instead.
    if (DirExists(sized)) folder = sized;
    wxString path = platform::JoinPath(folder, overlayName);
    // The corner suffix is added after joining. Whether the file exists is not checked here.
    SetOverlayPositionSuffix(path, overlayPosition);
    return path;
}

wxString CollectionItem::GetSvgCode(bool large) const {
    const wxString iconPath = GetIconFilePath(large);
    if (iconPath.empty()) return wxString();
    // An empty overlay path composes the icon alone.
    return ComposeIconSvg(iconPath, GetOverlayFilePath(large), CodeSettings(*this, iconPath),
                          gApplyOverlaysWithoutMasks);
}

wxString CollectionItem::GetXamlCode(bool large) const {
    const wxString iconPath = GetIconFilePath(large);
    if (iconPath.empty()) return wxString();
    return ComposeIconXamlCanvas(iconPath, GetOverlayFilePath(large), CodeSettings(*this, iconPath),
                                 gApplyOverlaysWithoutMasks);
}

wxString GetPackPathForIconFile(const wxString& filePath) {
    if (filePath.empty()) return wxString();
    wxString folder = GetFolderPath(filePath);
    wxString parent, last;
    SplitFolderAndName(folder, parent, last);
    // Example: ".../Set/large/icon.svg" gives folder ".../Set/large", last "large", so the search
    // moves to ".../Set" and finds ".../Set/_data". A size folder with no parent is kept as it is.
    if (IsSizeFolderName(last) && !parent.empty()) folder = parent;
    return platform::FindChildNoCase(folder, "_data");
}

bool LoadCollectionThumbnail(CollectionItem& item, int size, bool force) {
    // An existing image is kept unless the caller forces a fresh render.
    if (item.image.IsOk() && !force) return true;
    if (!item.HasValidNames()) {
        item.error = true;
        return false;
    }
    // Whether large or small images are used comes from the item, not from the size argument.
    const wxString iconPath = item.GetIconFilePath(item.usesLargeImages);
    const wxString overlayPath = item.GetOverlayFilePath(item.usesLargeImages);
    IconCompositionSettings settings;
    item.GetDrawingSettings(settings, iconPath);
    // The key covers size, both paths and all drawing settings, so a change to any of them selects
    // a different cache file.
    const wxString cacheName = GetCacheFileName(BuildImageCacheKey(size, size, iconPath, overlayPath, settings));
    if (gUseImageCache) {
        wxImage cached;
        if (LoadCachedImage(cached, cacheName)) {
            item.image = cached;
            return true;
        }
    }
    bool unpacked = false;
    // Runs at most twice: a render, one unpack, then a second render.
    for (;;) {
        // An empty icon path produces no image. It also leads to an empty pack path below.
        wxImage image = iconPath.empty() ? wxImage() : RenderIconImage(iconPath, overlayPath, size, settings);
        if (image.IsOk()) {
            if (gUseImageCache) SaveCachedImage(image, cacheName);
            item.image = image;
            item.error = false;
            return true;
        }
        const wxString pack = GetPackPathForIconFile(iconPath);
        if (unpacked || !FileExists(pack)) {
            item.error = true;
            return false;
        }
        unpacked = true;
        // Remembered renderings are dropped so the retry works from the freshly unpacked files.
        ExtractIconPackAndRemove(pack);
        ForgetRememberedRenderings();
    }
}
