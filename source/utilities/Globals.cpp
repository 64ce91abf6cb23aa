/*
 * Defines the program-wide option, folder and window globals with their start-up defaults, and
 * fills the folder globals. SetDefaultFolderGlobals derives them from the platform folders.
 * ReadFolderGlobals then replaces the two icon roots with stored values, so it must run after the
 * defaults are set and once gConfig is open.
 */
#include "utilities/Globals.h"

#include "platform/Folders.h"
#include "platform/Paths.h"

#include <wx/fileconf.h>

wxFileConfig* gConfig = nullptr;

wxString gUserDataFolder;
wxString gStockIconsRoot;
wxString gCustomIconsRoot;
wxString gImageCacheFolder;
wxString gColorPalettesFolder;
wxString gCollectionsFolder;
wxString gCurrentOpenSaveDir;

wxWindow* gMainWindow = nullptr;

double gDpiScale = 1.0;
int gInterfaceColorMode = 1;

bool gUseImageCache = true;
int32_t gImageCacheSpace = 250;
int gIconDisplaySize = 72;
bool gIconPanelDarkMode = false;
bool gIconPanelFilled = false;
bool gIconPanelBackground = false;
bool gIndexProperties = true;
int gGenerationPaneOverlayPos = 4;
bool gCacheCheckRequested = false;

bool gCreateTransparentAreasWhenColorizing = true;
bool gApplyOverlaysWithoutMasks = true;
bool gShowGenerationPanelAnchorPoints = false;
bool gShowGenerationPanelControlPoints = false;
int32_t gDefaultSaveBitmapPPI = 96;
bool gBmpSaveHeaderV4 = true;

void SetDefaultFolderGlobals() {
    gUserDataFolder = platform::UserDataFolder();
    // gUserDataFolder ends with a separator, so plain concatenation gives the folder path.
    gStockIconsRoot = gUserDataFolder + "Stock Icons";
    gCustomIconsRoot = platform::JoinPath(platform::DocumentsFolder(), "Icons");
}

namespace {

void ReadFolder(const wxString& key, wxString& folder) {
    wxString stored;
    // A missing or empty key leaves the default in place.
    if (!gConfig->Read(key, &stored) || stored.empty()) return;
    stored = platform::FromStoredPath(stored);
    while (stored.length() > 1 && stored.Last() == platform::kPathSeparator) stored.RemoveLast();
    folder = stored;
}

}  // namespace

void ReadFolderGlobals() {
    if (!gConfig) return;
    ReadFolder("Folders/StockIconsRootPathname", gStockIconsRoot);
    ReadFolder("Folders/CustomIconsRootPathname", gCustomIconsRoot);
}

int gApplicationLanguage = 177;
bool gShowInfoEndOfGeneration = true;
bool gUseVelmoraColorPicker = true;
bool gShowDialogEditOriginalIconCopy = true;
int gInterfaceColorRequestedMode = 0;
bool gProxyWithAuthentication = false;
wxString gProxyAuthenticationUsername;
wxString gProxyAuthenticationPassword;
bool gShowGenerationPanelGrid = true;
bool gUpdateAutoApplication = true;
bool gUpdateAutoStockIcons = true;
bool gColorizeIcons = false;
bool gColorizeIconsLinked = false;
bool gColorizeOverlays = false;
bool gColorizeBackground = false;
int gOpacityIcons = 255;

wxString gLocalDataFolder;
wxString gProgramFolder;
std::vector<wxColour> gRecentColors;
