#pragma once
// Program-wide option and folder globals and the configuration store. Each option global is
// named after its configuration key with a "g" in front; the defaults are set here, the program
// reads the stored values at start-up and writes them back at exit.

#include <wx/string.h>

#include <wx/colour.h>

#include <cstdint>
#include <vector>

class wxFileConfig;
class wxWindow;

/// The configuration store (platform::CreateConfigStore); null outside the program's run.
extern wxFileConfig* gConfig;

/// Per-user data folder, ends with '/': platform::UserDataFolder().
extern wxString gUserDataFolder;
/// "Folders/StockIconsRootPathname": the stock icon sets, no trailing separator; default
/// gUserDataFolder + "Stock Icons".
extern wxString gStockIconsRoot;
/// "Folders/CustomIconsRootPathname": the user's own icons, no trailing separator; default the
/// documents folder + "/Icons".
extern wxString gCustomIconsRoot;
/// The thumbnail image cache, ends with '/'; empty until the main window sets it to
/// platform::ImageCacheFolder().
extern wxString gImageCacheFolder;

/// The main window as the lower layers see it (parent of message boxes and save dialogs, target
/// of posted commands); set and cleared together with gMainFrame. Null while there is none.
extern wxWindow* gMainWindow;

/// Screen pixels per inch / 96; 1.0 until the main window computes it.
extern double gDpiScale;
/// The effective interface theme: 1 light, 2 dark.
extern int gInterfaceColorMode;

/// "Options/UseImageCache", default true: thumbnail cache files are read and written only when on.
extern bool gUseImageCache;
/// "Options/ImageCacheSpace", default 250: the thumbnail cache limit in megabytes.
extern int32_t gImageCacheSpace;
/// "Options/IconDisplaySize", default 72: thumbnail size of the icons view in pixels.
extern int gIconDisplaySize;
/// "Options/IconPanelDarkMode", default false: icons shown in their dark-mode colours.
extern bool gIconPanelDarkMode;
/// "Options/IconPanelFilled", default false: the filled variants of a set are listed.
extern bool gIconPanelFilled;
/// "Options/IconPanelBackground", default false: icons shown with their background.
extern bool gIconPanelBackground;
/// "Options/IndexProperties", default true: collection properties index names and IDs.
extern bool gIndexProperties;
/// The generation pane's overlay position, 1 to 4, default 4 (bottom-right).
extern int gGenerationPaneOverlayPos;
/// Set when the preferences changed the cache options; the next timer tick checks the cache.
extern bool gCacheCheckRequested;

/// "Options/CreateTransparentAreasWhenColorizing", default true.
extern bool gCreateTransparentAreasWhenColorizing;
/// "Options/ApplyOverlaysWithoutMasks", default true.
extern bool gApplyOverlaysWithoutMasks;
/// "Options/ShowGenerationPanelAnchorPoints", default false.
extern bool gShowGenerationPanelAnchorPoints;
/// "Options/ShowGenerationPanelControlPoints", default false.
extern bool gShowGenerationPanelControlPoints;
/// "Options/Image/DefaultSaveBitmapPPI", default 96.
extern int32_t gDefaultSaveBitmapPPI;
/// "Options/Image/BmpSaveHeaderV4", default true: BMP files of images with alpha carry the
/// 108-byte header with an alpha mask, the form outside readers take as RGBA (with the 40-byte
/// header they drop the alpha). A stored false asks for the 40-byte header.
extern bool gBmpSaveHeaderV4;

/// The user data folder + "Color Palettes", no trailing separator; set while the main window is
/// built.
extern wxString gColorPalettesFolder;
/// The user's documents folder + "/Quillora Collections"; created at start-up.
extern wxString gCollectionsFolder;
/// "Folders/CurrentOpenSaveDir": folder of the last collection opened or saved.
extern wxString gCurrentOpenSaveDir;

/// Sets gUserDataFolder, gStockIconsRoot and gCustomIconsRoot to their defaults from the XDG
/// folders.
void SetDefaultFolderGlobals();

/// Reads "Folders/StockIconsRootPathname" and "Folders/CustomIconsRootPathname" from gConfig
/// (stored paths may use "\\"; a trailing separator is dropped). Globals stay as they are for
/// missing keys or without a store.
void ReadFolderGlobals();

// The rest of the "Options" group; the application object loads them at start-up and writes them
// back at exit (see Options.h of the shell for keys, defaults and the writing rules).

/// "Options/ApplicationLanguage": the interface language as the toolkit's language code (English
/// is 177).
extern int gApplicationLanguage;
/// "Options/ShowInfoEndOfGeneration", default true: the end-of-generation dialog is shown.
extern bool gShowInfoEndOfGeneration;
/// "Options/UseVelmoraColorPicker", default true: colours are chosen with the program's picker.
extern bool gUseVelmoraColorPicker;
/// "Options/ShowDialogEditOriginalIconCopy", default true: ask before copying a stock icon to edit.
extern bool gShowDialogEditOriginalIconCopy;
/// "Options/InterfaceColorRequestedMode", default 0: 0 follow the desktop, 1 light, 2 dark.
extern int gInterfaceColorRequestedMode;
/// "Options/ProxyWithAuthentication", default false, and the proxy's user name and password.
extern bool gProxyWithAuthentication;
extern wxString gProxyAuthenticationUsername;
extern wxString gProxyAuthenticationPassword;
/// "Options/ShowGenerationPanelGrid", default true: the grid behind the generation preview.
extern bool gShowGenerationPanelGrid;
/// "Options/UpdateAutoApplication" and "Options/UpdateAutoStockIcons", default true: what an
/// automatic update check installs. Stored only by the preferences.
extern bool gUpdateAutoApplication;
extern bool gUpdateAutoStockIcons;
/// "Options/ColorizeIcons", "Options/ColorizeIconsLinked", "Options/ColorizeOverlays",
/// "Options/ColorizeBackground": false at program start.
extern bool gColorizeIcons;
extern bool gColorizeIconsLinked;
extern bool gColorizeOverlays;
extern bool gColorizeBackground;
/// "Options/OpacityIcons", default 255.
extern int gOpacityIcons;

/// Per-user folder of data that may be rebuilt (the parent of the image cache), ends with '/'.
extern wxString gLocalDataFolder;
/// Folder of the running program, ends with '/'.
extern wxString gProgramFolder;

/// The recent colours of the colour choosers, newest first (at most 44);
/// "Persistent_Options/RecentColors/...".
/// An entry may be an invalid colour (a stored value that could not be read keeps its place).
extern std::vector<wxColour> gRecentColors;
