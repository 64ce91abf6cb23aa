#pragma once
// The ids of the program's windows and commands. Menus, toolbar tools, accelerators and context
// menus raise wxEVT_MENU with these ids at the main window; views and panels that want the main
// window to act post a wxEVT_MENU event with the id to gMainWindow.

#include <wx/defs.h>

namespace cmd {

// Windows whose events the main window binds by id.
constexpr int kStartupTimer = 10;
constexpr int kIconsView = 1000;
constexpr int kOverlaysView = 1001;
constexpr int kCollectionView = 1002;  ///< every collection view shares this id
constexpr int kIconSetTree = 1003;
constexpr int kIconSizeSlider = 1022;
constexpr int kDarkModeIconsSwitch = 1023;
constexpr int kFilledSwitch = 1024;
constexpr int kBackgroundSwitch = 1025;

// The toolkit's stock commands.
constexpr int kExit = wxID_EXIT;                ///< 5006
constexpr int kHelp = wxID_HELP;                ///< 5009
constexpr int kAbout = wxID_ABOUT;              ///< 5014
constexpr int kPreferences = wxID_PREFERENCES;  ///< 5022
constexpr int kRecentFirst = 5051;              ///< the ten recent-file entries: 5051 to 5060
constexpr int kRecentLast = 5060;

// The program's commands.
constexpr int kNewCollection = 6001;
constexpr int kOpenCollection = 6002;
constexpr int kSaveCollection = 6003;
constexpr int kSaveCollectionAs = 6004;
constexpr int kCloseCollection = 6005;
constexpr int kCreateCollectionIconFiles = 6006;
constexpr int kAddGeneratedIconsToCollection = 6007;
constexpr int kAddCurrentIconToCollection = 6008;
constexpr int kAddSelectedIconsToCollection = 6009;
constexpr int kApplyOverlaysToCollection = 6010;
constexpr int kCollectionProperties = 6011;
constexpr int kUndo = 6012;
constexpr int kRedo = 6013;
constexpr int kCut = 6014;
constexpr int kCopy = 6015;
constexpr int kPaste = 6016;
constexpr int kDelete = 6017;
constexpr int kProperties = 6018;
constexpr int kSelectAll = 6019;
constexpr int kSelectNone = 6020;
constexpr int kSortAscending = 6021;
constexpr int kSortDescending = 6022;
constexpr int kFind = 6023;
constexpr int kEditIcon = 6025;
constexpr int kEditIconWithFirst = 6027;  ///< one per external editor, 6027 to 6036
constexpr int kEditIconWithLast = 6036;
constexpr int kDeleteIcons = 6037;
constexpr int kRenameIcons = 6038;
constexpr int kDuplicateForEdition = 6039;
constexpr int kLocateIconInSet = 6040;
constexpr int kViewInFolder = 6041;
constexpr int kDarkModeIcons = 6042;
constexpr int kCollectionOverlayTopLeft = 6043;
constexpr int kCollectionOverlayTopRight = 6044;
constexpr int kCollectionOverlayBottomRight = 6045;
constexpr int kCollectionOverlayBottomLeft = 6046;
constexpr int kGenerationOverlayTopLeft = 6047;
constexpr int kGenerationOverlayTopRight = 6048;
constexpr int kGenerationOverlayBottomRight = 6049;
constexpr int kGenerationOverlayBottomLeft = 6050;
constexpr int kNoOverlay = 6051;
constexpr int kOverlayKeyTopLeft = 6052;      ///< F5
constexpr int kOverlayKeyTopRight = 6053;     ///< F6
constexpr int kOverlayKeyBottomRight = 6054;  ///< F8
constexpr int kOverlayKeyBottomLeft = 6055;   ///< F7
constexpr int kCopySaveFirst = 6056;          ///< the forty copy and save items, 6056 to 6095
constexpr int kCopySaveLast = 6095;
constexpr int kRemoveOverlay = 6096;
constexpr int kRestoreDefaultLayout = 6097;
constexpr int kToggleGenerationPane = 6098;
constexpr int kToggleCollectionsPane = 6099;
constexpr int kToggleGrid = 6100;
constexpr int kToggleAnchorPoints = 6101;
constexpr int kToggleControlPoints = 6102;
constexpr int kCreateGeneratedIconFiles = 6103;
constexpr int kCheckForUpdates = 6105;
constexpr int kSuggest = 6106;
constexpr int kEditWithStelvane = 6107;
constexpr int kDownloadUpdates = 6108;
constexpr int kWhatsNew = 6109;
constexpr int kCommandLineUsage = 6110;
constexpr int kChangeLanguage = 6111;
constexpr int kStartupCommand = 6125;

}  // namespace cmd
