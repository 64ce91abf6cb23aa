#pragma once
// Program-wide option and folder globals and the configuration store. Each option global is
// named after its configuration key with a "g" in front; the defaults are set here, the program
// reads the stored values at start-up and writes them back at exit.

#include <wx/string.h>

#include <cstdint>

class wxFileConfig;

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

/// Screen pixels per inch / 96; 1.0 until the main window computes it.
extern double gDpiScale;
/// The effective interface theme: 1 light, 2 dark.
extern int gInterfaceColorMode;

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
/// "Options/Image/BmpSaveHeaderV4", default false.
extern bool gBmpSaveHeaderV4;

/// Sets gUserDataFolder, gStockIconsRoot and gCustomIconsRoot to their defaults from the XDG
/// folders.
void SetDefaultFolderGlobals();

/// Reads "Folders/StockIconsRootPathname" and "Folders/CustomIconsRootPathname" from gConfig
/// (stored paths may use "\\"; a trailing separator is dropped). Globals stay as they are for
/// missing keys or without a store.
void ReadFolderGlobals();
