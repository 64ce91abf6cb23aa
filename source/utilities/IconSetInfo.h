#pragma once
// The information of one icon set, read from the "_iconset" file of its folder (magic "INFO" and
// one compressed block holding an XML document with the root element IconSet).

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

/// A list of colours. Copies of a colour share its data and count their users without locking:
/// a list copied on one thread and dropped on another needs UnshareColours first.
using ColorList = std::vector<wxColour>;

/// The colour with data of its own, shared with no other copy; an invalid colour stays invalid.
wxColour UnsharedColour(const wxColour& colour);

/// Gives every colour of the list data of its own (UnsharedColour).
void UnshareColours(ColorList& colours);

class IconSetInfo {
public:
    wxString Name;
    wxString Family;
    wxString FamilyDisplayName;
    int32_t Version = -1;
    int32_t Subversion = -1;
    wxString Date;
    wxString Author;
    wxString Copyright;
    wxString Copyright2;
    int32_t Size = 0;       ///< pixel size of the large icons
    int32_t SizeSmall = 0;  ///< pixel size of the small icons; non-zero: "large" and "small" folders
    int32_t Colorization = 0;
    int32_t IconCount = 0;  ///< icons found (limited by NIcons)
    bool HasNoOverlays = false;
    int32_t OverlayOffset = 1;
    bool AdjustableLineStroke = false;
    double DefaultLineStroke = 1.0;
    double LineStroke = 1.0;  ///< the current line stroke
    int32_t GradientLayer = 0;
    int32_t AutoOvResize = 0;
    ColorList DarkModeFromColors;  ///< dark-mode map: sources ...
    ColorList DarkModeToColors;    ///< ... and their targets at the same index
    bool HasFilledVersion = false;
    bool HasBackgroundOption = false;
    wxArrayString IconFiles;  ///< icon file names with extension, without folder
    int32_t NIcons = 0;       ///< limit on the icons shown, 0 none
    wxString UrlLink;
    wxString UrlLabel;

    /// Every field back to its default.
    void Reset();

    /// Fills the record from a set folder's "_iconset" file and icon files. True when the
    /// information file was read; false leaves a reset record. Looks up "_iconset" and "large"
    /// without regard to case. With a configuration store, the line stroke of an adjustable set
    /// comes from (and is written back to) "IconSets/<Family>/LineStroke"; otherwise it is 0.
    bool LoadInfo(const wxString& setFolder);

    /// LoadInfo of gStockIconsRoot/family/set; false when family or set is not a single path
    /// component.
    bool LoadStockInfo(const wxString& family, const wxString& set);

    /// Loads the set that holds the icon file (a "large" or "small" folder in the path is
    /// skipped; a set under gCustomIconsRoot takes the stock set of the same family and set
    /// names), then takes the overlay parameters of the family's "Overlays" folder when that
    /// folder has information: dark-mode map, line-stroke fields, HasNoOverlays, OverlayOffset,
    /// Colorization, GradientLayer and AutoOvResize.
    bool LoadInfoForIconFile(const wxString& iconFilePath);

    double GetLineStroke() const { return LineStroke; }

    /// Writes LineStroke to "IconSets/<Family>/LineStroke" and flushes the store; false when
    /// Family is empty or there is no store.
    bool SaveLineStroke() const;
};

/// The Colorization of the icon file's set (LoadInfoForIconFile), 0 when it does not load.
int32_t GetIconSetColorization(const wxString& iconFilePath);

/// The line stroke an icon file is composed with when an item stores `stored`: the stored value
/// where the icon's set (LoadInfoForIconFile) says its stroke is adjustable, else 0 (the icon
/// keeps its own stroke widths). Sets of one's own without a stock set of their names, and sets
/// whose stroke is fixed, thus ignore the value older items stored for them.
double GetIconLineStroke(const wxString& iconFilePath, double stored);

/// The first record of gIconSetList with this family and name (exact comparison), or null. The
/// record stays owned by the list.
IconSetInfo* FindIconSet(const wxString& family, const wxString& name);

/// True when the stock set's Version x 100 + Subversion is below version x 100 + subversion, or
/// when the set cannot be loaded.
bool IsIconSetOlderThan(const wxString& family, const wxString& set, int32_t version, int32_t subversion);

/// Forgets the memoised contents of set folders (LoadInfo remembers each folder's information
/// and icon list until its "_iconset" or icon folder changes).
void ClearIconSetInfoCache();

/// The set shown in the icons view; loaded by the icon library.
extern IconSetInfo gCurrentIconSetInfo;
/// The stock icon sets, one record each; owned and filled by the icon library, only searched here.
extern std::vector<std::unique_ptr<IconSetInfo>> gIconSetList;
