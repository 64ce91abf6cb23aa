/*
 * Checks the folder globals built from the launcher's XDG folders, that a stored stock root gets
 * forward slashes and loses its trailing one, that a missing entry or store leaves the globals
 * alone, and the defaults of several option globals.
 */
#include "utilities/Globals.h"

#include "platform/ConfigStore.h"

#include <wx/fileconf.h>

#include <gtest/gtest.h>

#include <cstdlib>

// The test launcher points the XDG variables at a fresh folder.
TEST(Globals, FolderDefaultsAndStoredFolders) {
    SetDefaultFolderGlobals();
    const wxString data = wxString(std::getenv("XDG_DATA_HOME")) + "/Velmora/Quillora/";
    EXPECT_EQ(gUserDataFolder, data);
    EXPECT_EQ(gStockIconsRoot, data + "Stock Icons");
    EXPECT_EQ(gCustomIconsRoot, wxString(std::getenv("XDG_DOCUMENTS_DIR")) + "/Icons");

    gConfig = platform::CreateConfigStore();
    gConfig->Write("Folders/StockIconsRootPathname", "\\srv\\icons\\stock\\");
    ReadFolderGlobals();
    EXPECT_EQ(gStockIconsRoot, "/srv/icons/stock");
    EXPECT_EQ(gCustomIconsRoot, wxString(std::getenv("XDG_DOCUMENTS_DIR")) + "/Icons");  // no stored value
    // Deleting and nulling the store makes the next read run without one.
    delete gConfig;
    gConfig = nullptr;
    ReadFolderGlobals();  // without a store nothing changes
    EXPECT_EQ(gStockIconsRoot, "/srv/icons/stock");

    EXPECT_TRUE(gApplyOverlaysWithoutMasks);
    EXPECT_TRUE(gCreateTransparentAreasWhenColorizing);
    EXPECT_FALSE(gShowGenerationPanelAnchorPoints);
    EXPECT_EQ(gDefaultSaveBitmapPPI, 96);
    EXPECT_EQ(gDpiScale, 1.0);
}
