#pragma once
// One entry of an icon collection: a base icon of a stock set or of the user's own SVG icons, an
// optional overlay of the same family, the composition settings of the pair, and the name and
// resource identifier under which the combination is generated. A plain record: the collection
// model owns it, the collection view's grid items point at it, undo records keep copies of it.

#include "svg/IconCompositionSettings.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>

class CollectionItem {
public:
    wxString name;              ///< display name; the cell label
    bool usesLargeImages = true;
    bool customIcon = false;    ///< an ".svg" icon below gCustomIconsRoot
    wxString iconFile;          ///< icon file name in its set folder
    wxString family;
    wxString set;
    wxString overlayName;       ///< overlay file name without corner suffix; empty: no overlay
    int32_t overlayPosition = 0;
    bool colorize = false;
    wxColour iconColour{0, 0, 0};
    bool colorizeOverlay = false;
    wxColour overlayColour{0, 0, 0};
    int32_t overlayOffset = 0;
    int32_t opacity = 255;
    int32_t colorizeMode = 0;
    double lineStroke = 0.0;
    bool hasBackground = false;
    bool backgroundShow = true;
    bool backgroundColorize = false;
    wxColour backgroundColour{255, 255, 255};
    int32_t darkMode = 0;
    ColorList darkModeFromColors;
    ColorList darkModeToColors;
    int32_t resourceIdValue = 0;
    wxString resourceId;
    wxImage image;              ///< the rendered thumbnail; copies share its pixels
    int32_t displaySize = 72;
    bool error = false;         ///< the last load failed, or the names cannot form a path

    CollectionItem() = default;
    /// Stores the names and settings; custom icon from the icon file's type. An item whose icon,
    /// family, set or overlay name is not a single path component is an error item from the start.
    CollectionItem(const wxString& name, const wxString& iconFile, const wxString& family, const wxString& set,
                   const wxString& overlayName, const IconCompositionSettings& settings, int32_t displaySize = 72);

    /// Every field of the other item; the image is shared and the error flag kept as it is.
    void Assign(const CollectionItem& other);

    /// The composition fields into the record (dark-mode lists copied; force clipping untouched).
    void GetCompositionSettings(IconCompositionSettings& settings) const;
    void SetCompositionSettings(const IconCompositionSettings& settings);
    /// The settings the item's icon file is drawn with: GetCompositionSettings, the stored line
    /// stroke kept only where the icon's set has an adjustable stroke (GetIconLineStroke). The
    /// stored value itself stays as it is, so documents keep what they hold.
    void GetDrawingSettings(IconCompositionSettings& settings, const wxString& iconPath) const;

    /// True when icon file, family, set and (when set) overlay name are single path components,
    /// so that the item's files lie below the icon roots.
    bool HasValidNames() const;

    /// root/family/set[/large|small]/icon file (root by the custom flag); the size folder is
    /// taken when it exists, a missing "small" folder gives empty text. The file itself is not
    /// tested. Empty for an item whose names cannot form a path.
    wxString GetIconFilePath(bool large) const;
    /// The family's "Overlays" folder (FamilyOverlaysFolder: the stock family's, else that of the
    /// family of one's own)[/large|small]/overlay name with the position's corner suffix; empty
    /// without overlay or when the names cannot form a path.
    wxString GetOverlayFilePath(bool large) const;

    /// The composed SVG, or XAML canvas, of the large or small image, with the colorization of
    /// the icon file's set; empty when there is no icon path.
    wxString GetSvgCode(bool large) const;
    wxString GetXamlCode(bool large) const;
};

/// Renders the item's thumbnail at the size (already scaled for the screen) unless it has an
/// image and force is false. Uses the thumbnail cache when gUseImageCache is on. A failed render
/// unpacks the set's "_data" pack once (the pack is removed only after a complete unpack) and
/// tries again; a second failure sets the error flag and keeps the previous image. An error item
/// whose names cannot form a path is never rendered. True when the item has a fresh or kept image.
bool LoadCollectionThumbnail(CollectionItem& item, int size, bool force);

/// The "_data" pack beside an icon or overlay file: the file's folder, without a final "large"
/// or "small" folder, + "_data" (found without regard to case). Empty for an empty path.
wxString GetPackPathForIconFile(const wxString& filePath);
