#include "utilities/Globals.h"

#include "platform/Folders.h"
#include "platform/Paths.h"

#include <wx/fileconf.h>

wxFileConfig* gConfig = nullptr;

wxString gUserDataFolder;
wxString gStockIconsRoot;
wxString gCustomIconsRoot;
wxString gImageCacheFolder;

double gDpiScale = 1.0;
int gInterfaceColorMode = 1;

bool gCreateTransparentAreasWhenColorizing = true;
bool gApplyOverlaysWithoutMasks = true;
bool gShowGenerationPanelAnchorPoints = false;
bool gShowGenerationPanelControlPoints = false;
int32_t gDefaultSaveBitmapPPI = 96;
bool gBmpSaveHeaderV4 = false;

void SetDefaultFolderGlobals() {
    gUserDataFolder = platform::UserDataFolder();
    gStockIconsRoot = gUserDataFolder + "Stock Icons";
    gCustomIconsRoot = platform::JoinPath(platform::DocumentsFolder(), "Icons");
}

namespace {

void ReadFolder(const wxString& key, wxString& folder) {
    wxString stored;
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
