// What the preferences' OK does to the option globals, and which keys their command stores.
#include <gtest/gtest.h>

#include "Preferences.h"
#include "TestSupport.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "utilities/Globals.h"

#include <wx/fileconf.h>

#include <functional>
#include <set>
#include <string>

namespace {

/// Known option globals before each case.
void ResetGlobals() {
    // Each case starts from these known values, so what one case's apply writes into the globals
    // never carries over into the next.
    gUpdateAutoApplication = true;
    gUpdateAutoStockIcons = true;
    gShowInfoEndOfGeneration = true;
    gShowDialogEditOriginalIconCopy = true;
    gCreateTransparentAreasWhenColorizing = true;
    gUseVelmoraColorPicker = true;
    gApplyOverlaysWithoutMasks = true;
    gUseImageCache = true;
    // The "slider moved and moved back" case sets 250 again, equal to this value, so it expects no
    // cache check; 400 differs and expects one.
    gImageCacheSpace = 250;
    gCacheCheckRequested = false;
    gProxyWithAuthentication = false;
    gProxyAuthenticationUsername = "";
    gProxyAuthenticationPassword = "";
    gIconFormatSeparatorChar = "@";
    gVectorEditorPathnameNew = "/usr/bin/inkscape";
    // The "same language" case picks 177 again, so it expects no language change; 387 and 302
    // differ and expect one.
    gApplicationLanguage = 177;
    // Requested mode 0 and effective mode 1 differ on purpose: the cases change only the requested
    // theme and then check that the effective one stays 1.
    gInterfaceColorRequestedMode = 0;
    gInterfaceColorMode = 1;
}

// Each case edits one field of the choices as they stand now, applies them, and compares the two
// outcome flags and the cache request with the expected ones.
TEST(PreferencesApply, FlagsAndCacheRequestFollowWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(PreferenceChoices&)> edit;
        bool languageChanged, themeChanged, cacheRequested;
    };
    // Language code 0 means nothing was chosen, so it counts as no change; requested theme 2
    // against the reset 0 counts as a theme change.
    const Case cases[] = {
        {"nothing touched", [](PreferenceChoices&) {}, false, false, false},
        {"slider moved and moved back", [](PreferenceChoices& c) { c.imageCacheSpace = 250; }, false, false, false},
        {"slider moved", [](PreferenceChoices& c) { c.imageCacheSpace = 400; }, false, false, true},
        {"cache unticked", [](PreferenceChoices& c) { c.useImageCache = false; }, false, false, true},
        {"language chosen", [](PreferenceChoices& c) { c.languageCode = 387; }, true, false, false},
        {"same language", [](PreferenceChoices& c) { c.languageCode = 177; }, false, false, false},
        {"no language selected", [](PreferenceChoices& c) { c.languageCode = 0; }, false, false, false},
        {"dark theme while following the system", [](PreferenceChoices& c) { c.requestedTheme = 2; }, false, true,
         false},
        {"language and theme", [](PreferenceChoices& c) { c.languageCode = 302; c.requestedTheme = 1; }, true, true,
         false},
    };
    for (const Case& c : cases) {
        ResetGlobals();
        // Taking the choices from the globals just reset makes an untouched field equal to the
        // value in force, so only the edited field can raise a flag.
        PreferenceChoices choices = CurrentPreferenceChoices();
        c.edit(choices);
        const PreferenceOutcome outcome = ApplyPreferenceChoices(choices);
        EXPECT_EQ(outcome.languageChanged, c.languageChanged) << c.what;
        EXPECT_EQ(outcome.themeChanged, c.themeChanged) << c.what;
        EXPECT_EQ(gCacheCheckRequested, c.cacheRequested) << c.what;
        EXPECT_EQ(gInterfaceColorMode, 1) << c.what << ": the effective theme never changes here";
    }
    // A language left unselected keeps the language in force.
    ResetGlobals();
    // Apart from the flags, code 0 must also leave the language global at its reset value of 177.
    PreferenceChoices none = CurrentPreferenceChoices();
    none.languageCode = 0;
    ApplyPreferenceChoices(none);
    EXPECT_EQ(gApplicationLanguage, 177);
}

// With the proxy off, the username and password are still copied, spaces included, and empty
// separator and editor texts are kept empty rather than replaced.
TEST(PreferencesApply, TextsAreCopiedAsTypedEvenWithTheProxyOff) {
    ResetGlobals();
    PreferenceChoices c = CurrentPreferenceChoices();
    c.proxyWithAuthentication = false;
    c.proxyUsername = " user ";
    c.proxyPassword = "secret";
    c.separatorChar = "";
    c.vectorEditor = "";
    c.applyOverlaysWithoutMasks = false;
    c.showInfoEndOfGeneration = false;
    ApplyPreferenceChoices(c);
    EXPECT_EQ(gProxyAuthenticationUsername, " user ");
    EXPECT_EQ(gProxyAuthenticationPassword, "secret");
    EXPECT_EQ(gIconFormatSeparatorChar, "");
    EXPECT_EQ(gVectorEditorPathnameNew, "");
    EXPECT_FALSE(gApplyOverlaysWithoutMasks);
    EXPECT_FALSE(gShowInfoEndOfGeneration);
}

TEST(PreferencesStore, WritesExactlyTheNineKeysAndNeverThePassword) {
    ResetGlobals();
    // A password is set so the raw file can later be searched for it.
    gProxyAuthenticationPassword = "secret";
    gProxyAuthenticationUsername = "user";
    gInterfaceColorRequestedMode = 2;
    gIconFormatSeparatorChar = "_";
    gUseVelmoraColorPicker = false;
    testsupport::TempDir dir;
    const std::string path = (dir / "q.conf").string();
    {
        wxFileConfig config("Quillora", "Velmora", wxString::FromUTF8(path.c_str()), wxString(),
                            wxCONFIG_USE_LOCAL_FILE);
        WritePreferenceOptions(config);
    }
    wxFileConfig config("Quillora", "Velmora", wxString::FromUTF8(path.c_str()), wxString(), wxCONFIG_USE_LOCAL_FILE);
    std::set<std::string> keys;
    config.SetPath("/Options");
    wxString name;
    long index = 0;
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
        keys.insert(name.utf8_string());
    EXPECT_EQ(keys, (std::set<std::string>{"UpdateAutoApplication", "UpdateAutoStockIcons", "ShowInfoEndOfGeneration",
                                           "CreateTransparentAreasWhenColorizing", "UseVelmoraColorPicker",
                                           "ApplyOverlaysWithoutMasks", "IconFormatSeparatorChar",
                                           "ShowDialogEditOriginalIconCopy", "InterfaceColorRequestedMode"}));
    EXPECT_EQ(config.GetNumberOfGroups(), 0u);
    EXPECT_EQ(config.Read("InterfaceColorRequestedMode", -1L), 2);
    EXPECT_EQ(config.Read("IconFormatSeparatorChar", ""), "_");
    EXPECT_FALSE(config.ReadBool("UseVelmoraColorPicker", true));
    // The raw file text is searched, so the password must be missing under every key and group,
    // not only under /Options.
    EXPECT_EQ(testsupport::ReadFile(path).find("secret"), std::string::npos);
}

}  // namespace
