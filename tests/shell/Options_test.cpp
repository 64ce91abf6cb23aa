// The option table: defaults, stored values, colours, the machine-wide fallback, the tools and
// what is written at exit.
#include <gtest/gtest.h>

#include "Options.h"
#include "TestSupport.h"
#include "controls/ThemeColours.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"

#include <wx/fileconf.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Each test builds its own Store, so both config files sit in a fresh temporary directory and
// nothing on disk carries over between tests; the option globals are shared, which is why tests
// reset them before returning.
struct Store {
    testsupport::TempDir dir;
    fs::path user = dir / "user.conf";
    fs::path global = dir / "global.conf";

    // Both flags are set, so a key missing from user.conf is read from global.conf, while writes
    // land in user.conf, as the machine-wide test shows. Each call makes a new reader, which the
    // recent-colours test uses to see a file rewritten after the first open.
    std::unique_ptr<wxFileConfig> Open() {
        return std::make_unique<wxFileConfig>("Quillora", "Velmora", user.string(), global.string(),
                                              wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    }
    /// The user's file as written, for checks that must not go through the store's own reader.
    std::string UserText() const { return testsupport::ReadFile(user); }
};

// Neither file exists yet, so every option read here falls back to its table default.
TEST(Options, FirstStartGivesTheDefaultsAndExitWritesEveryExitKey) {
    Store store;
    auto config = store.Open();
    // Globals left in odd states by an earlier run of the code: the defaults replace them, except
    // for the colorize flags, which are never given a default.
    gIconDisplaySize = 5;
    // These presets differ from the defaults, so the checks below show that LoadOptions overwrote
    // them rather than finding the expected values already there.
    gIconFormatSeparatorChar = "#";
    gColourColorizeBackground = *wxRED;
    gColorizeIcons = true;
    gCacheCheckRequested = true;
    LoadOptions(*config);
    EXPECT_EQ(gIconDisplaySize, 72);
    EXPECT_EQ(gIconFormatSeparatorChar, "@");
    EXPECT_EQ(gColourColorizeBackground, wxColour(255, 255, 255));
    EXPECT_EQ(gColourColorizeIcons, wxColour(60, 60, 60));
    EXPECT_EQ(gGenerationPaneOverlayPos, 4);
    EXPECT_EQ(gImageCacheSpace, 250);
    EXPECT_EQ(gOpacityIcons, 255);
    EXPECT_TRUE(gShowGenerationPanelGrid);
    // The preset true survives loading because this flag has no default; it is cleared at the end
    // so later tests start from false.
    EXPECT_TRUE(gColorizeIcons);
    EXPECT_FALSE(gCacheCheckRequested);

    // None of these keys was in the file before, so each one found afterwards was written by
    // WriteOptionsAtExit itself.
    WriteOptionsAtExit(*config);
    for (const char* key : ExitWriteOrder()) EXPECT_TRUE(config->HasEntry(key)) << key;
    // The two update keys stay absent because they are not in the exit order, while the open/save
    // folder and the recent-colour count are written at exit even though they are not plain option
    // rows.
    EXPECT_FALSE(config->HasEntry("Options/UpdateAutoApplication"));
    EXPECT_FALSE(config->HasEntry("Options/UpdateAutoStockIcons"));
    EXPECT_TRUE(config->HasEntry("Folders/CurrentOpenSaveDir"));
    EXPECT_TRUE(config->HasEntry("Persistent_Options/RecentColors/Count"));
    gColorizeIcons = false;
}

// Checks the exit order against the table both ways: a key marked writtenAtExit must appear
// exactly once, and any other key must not appear, so a duplicate or a stray entry fails here.
TEST(Options, ExitOrderCoversEveryOptionWrittenAtExitOnce) {
    const auto& order = ExitWriteOrder();
    for (const OptionEntry& entry : OptionTable()) {
        // Wrapping in wxString compares the order's const char* with the entry key by text, not by
        // pointer.
        const auto count = std::count_if(order.begin(), order.end(), [&](const char* k) { return wxString(k) == entry.key; });
        EXPECT_EQ(count, entry.writtenAtExit ? 1 : 0) << entry.key;
    }
}

TEST(Options, StoredValuesAndColoursAreTakenAsTheyAre) {
    Store store;
    testsupport::WriteFile(store.user,
                           "[Options]\n"
                           "IconDisplaySize=0\n"
                           "OpacityIcons=300\n"
                           "ColorColorizeIcons=1971210\n"  // 0x1E140A: red 10, green 20, blue 30
                           "ColorizeOverlays=1\n"
                           "IconFormatSeparatorChar=_\n"
                           "InterfaceColorRequestedMode=7\n"
                           "ImageCacheSpace=not a number\n");
    auto config = store.Open();
    LoadOptions(*config);
    // A size of zero and an opacity of 300 load unchanged, so these keys are not clamped to a
    // range on load; only the unparsable cache space falls back to its default 250.
    EXPECT_EQ(gIconDisplaySize, 0);
    EXPECT_EQ(gOpacityIcons, 300);
    EXPECT_EQ(gColourColorizeIcons, wxColour(10, 20, 30));
    // A missing overlay colour keeps its own default, not the icon colour.
    EXPECT_EQ(gColourColorizeOverlays, wxColour(60, 60, 60));
    EXPECT_TRUE(gColorizeOverlays);
    EXPECT_EQ(gIconFormatSeparatorChar, "_");
    EXPECT_EQ(gInterfaceColorRequestedMode, 7);
    EXPECT_EQ(gImageCacheSpace, 250);

    // Colours go back as the same integer, opaque; alpha is not stored.
    gColourColorizeIcons = wxColour(10, 20, 30, 40);
    WriteOptionsAtExit(*config);
    EXPECT_NE(store.UserText().find("ColorColorizeIcons=1971210"), std::string::npos) << store.UserText();
    // The same round trip checked at the helper level, without going through a file.
    EXPECT_EQ(ColourFromStoredInt(ColourToStoredInt(wxColour(1, 2, 3))), wxColour(1, 2, 3));
    gColorizeOverlays = false;
    gIconFormatSeparatorChar = "@";
}

TEST(Options, MachineWideValuesAreReadAndThenStoredForTheUser) {
    Store store;
    // Only the machine-wide file has values; the user file does not exist yet.
    testsupport::WriteFile(store.global, "[Options]\nIconPanelFilled=1\nUpdateAutoStockIcons=0\n");
    auto config = store.Open();
    LoadOptions(*config);
    EXPECT_TRUE(gIconPanelFilled);
    EXPECT_FALSE(gUpdateAutoStockIcons);
    // IconPanelFilled was read from global.conf but is written into the user's file at exit.
    WriteOptionsAtExit(*config);
    const std::string user = store.UserText();
    EXPECT_NE(user.find("IconPanelFilled=1"), std::string::npos) << user;
    // Stored only by the preferences, never at exit.
    EXPECT_EQ(user.find("UpdateAutoStockIcons"), std::string::npos) << user;
    gIconPanelFilled = false;
    gUpdateAutoStockIcons = true;
}

// The password is loaded for use in memory, but the file written at exit must not contain it,
// while the username is kept.
TEST(Options, TheProxyPasswordNeverStaysInTheFile) {
    Store store;
    testsupport::WriteFile(store.user, "[Options]\nProxyAuthenticationUsername=ann\nProxyAuthenticationPassword=secret\n");
    auto config = store.Open();
    LoadOptions(*config);
    EXPECT_EQ(gProxyAuthenticationUsername, "ann");
    EXPECT_EQ(gProxyAuthenticationPassword, "secret");  // usable for this run
    WriteOptionsAtExit(*config);
    // Checked on the raw text through UserText, so a value the reader might skip or hide still
    // counts.
    EXPECT_EQ(store.UserText().find("secret"), std::string::npos) << store.UserText();
    EXPECT_NE(store.UserText().find("ProxyAuthenticationUsername=ann"), std::string::npos);
    gProxyAuthenticationUsername.clear();
    gProxyAuthenticationPassword.clear();
}

TEST(Options, RecentColoursKeepTheirNumbering) {
    Store store;
    testsupport::WriteFile(store.user,
                           "[Persistent_Options/RecentColors]\nCount=3\nColor1=rgb(1, 2, 3)\nColor3=rgb(7, 8, 9)\n");
    auto config = store.Open();
    gRecentColors.clear();
    ReadRecentColours(*config);
    // Count=3 gives three slots even though only Color1 and Color3 exist; the gap becomes an
    // invalid colour in slot 1 instead of moving Color3 up to second place.
    ASSERT_EQ(gRecentColors.size(), 3u);
    EXPECT_EQ(gRecentColors[0], wxColour(1, 2, 3));
    EXPECT_FALSE(gRecentColors[1].IsOk());
    EXPECT_EQ(gRecentColors[2], wxColour(7, 8, 9));
    WriteOptionsAtExit(*config);
    const std::string user = store.UserText();
    EXPECT_NE(user.find("Color1=rgb(1, 2, 3)"), std::string::npos) << user;
    // The invalid slot is written as an empty value, so the numbering 1 to 3 survives the next
    // read.
    EXPECT_NE(user.find("Color2=\n"), std::string::npos) << user;
    EXPECT_NE(user.find("Color3=rgb(7, 8, 9)"), std::string::npos) << user;
    gRecentColors.clear();

    // A stored count beyond the list's 44 entries reads only the first 44.
    testsupport::WriteFile(store.user, "[Persistent_Options/RecentColors]\nCount=2000000000\nColor44=#2C2C2C\n"
                                       "Color45=#2D2D2D\n");
    // A new reader is opened so the rewritten file is seen; the list was cleared above so these
    // entries do not add to the old ones.
    ReadRecentColours(*store.Open());
    ASSERT_EQ(gRecentColors.size(), 44u);
    // Color44 becomes the last entry and Color45 is ignored; the hex form is read as well as the
    // rgb() form.
    EXPECT_EQ(gRecentColors.back(), wxColour(44, 44, 44));
    gRecentColors.clear();
}

TEST(Options, AToolWhoseStoredFileIsGoneIsSearchedAgain) {
    Store store;
    // A stand-in editor the locator finds through its environment variable.
    const fs::path inkscape = store.dir / "inkscape";
    testsupport::WriteFile(inkscape, "#!/bin/sh\n");
    // owner_all includes execute permission, so the file can pass as a runnable program.
    fs::permissions(inkscape, fs::perms::owner_all);
    testsupport::ScopedEnv env("INKSCAPE_EXE", inkscape.string());
    // The stored path points to a file that does not exist, so the locator drops it and searches
    // again; the Stelvane path is stored empty.
    testsupport::WriteFile(store.user, "[Options]\nInkscapeExePathname=/nowhere/inkscape\nStelvaneExePathname=\n");
    auto config = store.Open();
    // Preset to false so the true result below shows the locator set it.
    gInkscapeNewCommandLine = false;
    LocateExternalTools(*config);
    EXPECT_EQ(gInkscapeExePathname, wxString(inkscape.string()));
    EXPECT_TRUE(gInkscapeAvailable);
    EXPECT_TRUE(gInkscapeNewCommandLine);
    ASSERT_FALSE(gEditorNames.empty());
    EXPECT_EQ(gEditorNames.back(), "Inkscape");
    EXPECT_EQ(gEditorPaths.back(), gInkscapeExePathname);
    // The name and path lists run in parallel, one path for each name.
    EXPECT_EQ(gEditorNames.size(), gEditorPaths.size());
    // No default editor stored: the first editor found becomes it.
    EXPECT_EQ(gVectorEditorPathnameNew, gEditorPaths.front());
}

TEST(Options, FoldersAreDerivedCreatedAndStoredRootsLeftAlone) {
    testsupport::TempDir home;
    // The XDG variables send every derived folder into the temporary home.
    testsupport::ScopedEnv data("XDG_DATA_HOME", (home / "data").string());
    testsupport::ScopedEnv cache("XDG_CACHE_HOME", (home / "cache").string());
    testsupport::ScopedEnv docs("XDG_DOCUMENTS_DIR", (home / "docs").string());
    {
        Store store;
        auto config = store.Open();
        SetUpProgramFolders(*config);
        // Setup creates each of these folders, not just their names.
        for (const wxString& folder : {gCollectionsFolder, gLocalDataFolder, gUserDataFolder, gColorPalettesFolder,
                                       gImageCacheFolder, gStockIconsRoot, gCustomIconsRoot})
            EXPECT_TRUE(wxDirExists(folder)) << folder;
        EXPECT_EQ(gStockIconsRoot, wxString((home / "data/Velmora/Quillora/Stock Icons").string()));
        EXPECT_EQ(gImageCacheFolder, wxString((home / "cache/Velmora/Quillora/ImageCache/").string()));
        // Derived folders end in a slash, while the stock icons root does not.
        EXPECT_EQ(gLocalDataFolder, wxString((home / "cache/Velmora/Quillora/").string()));
        EXPECT_EQ(gCurrentOpenSaveDir, gCollectionsFolder);
        // The derived roots are stored back into the config for later runs.
        EXPECT_EQ(config->Read("Folders/StockIconsRootPathname", ""), gStockIconsRoot);
        EXPECT_EQ(config->Read("Folders/ImageCache", ""), gImageCacheFolder);
    }
    {
        Store store;
        const fs::path missing = home / "elsewhere" / "Stock";
        // A stored root is used exactly as given: it is neither replaced by the derived path nor
        // created.
        testsupport::WriteFile(store.user, "[Folders]\nStockIconsRootPathname=" + missing.string() + "\n");
        auto config = store.Open();
        SetUpProgramFolders(*config);
        EXPECT_EQ(gStockIconsRoot, wxString(missing.string()));
        EXPECT_FALSE(fs::exists(missing));
    }
}

// The collections folder bears its name in the interface language; a folder made under the
// English name before stays in use.
TEST(Options, CollectionsFolderIsNamedInTheInterfaceLanguage) {
    // The trailing slash makes this a folder prefix under which the catalogues are looked up.
    const wxString program = wxString::FromUTF8((testsupport::BinaryDir().string() + "/").c_str());
    // Stops the test if the German catalogue cannot be chosen; the message names the build target
    // that produces it.
    ASSERT_EQ(ChooseInterfaceLanguageIn(kLanguageGerman, program), kLanguageGerman) << "build quillora_catalogues";
    // Runs once with no earlier folder and once with an English-named folder already present.
    for (const bool englishBefore : {false, true}) {
        testsupport::TempDir home;
        testsupport::ScopedEnv data("XDG_DATA_HOME", (home / "data").string());
        testsupport::ScopedEnv cache("XDG_CACHE_HOME", (home / "cache").string());
        testsupport::ScopedEnv docs("XDG_DOCUMENTS_DIR", (home / "docs").string());
        if (englishBefore) fs::create_directories(home / "docs" / "Quillora Collections");
        Store store;
        auto config = store.Open();
        SetUpProgramFolders(*config);
        const fs::path expected = home / "docs" / (englishBefore ? "Quillora Collections" : "Quillora-Sammlungen");
        EXPECT_EQ(gCollectionsFolder.utf8_string(), expected.string() + "/") << englishBefore;
        EXPECT_TRUE(fs::is_directory(expected)) << englishBefore;
        // The German folder is created only when no English one existed, so an existing folder is
        // never duplicated under a second name.
        EXPECT_EQ(fs::exists(home / "docs" / "Quillora-Sammlungen"), !englishBefore) << englishBefore;
    }
    // Leaves German behind so later tests do not run in that language.
    EndInterfaceLanguage();
}

}  // namespace
