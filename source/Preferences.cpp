/*
 * Carries the preference values between the option globals and a PreferenceChoices value, and
 * stores some of them. CurrentPreferenceChoices fills a value from the globals for the sheet to
 * show. ApplyPreferenceChoices copies an edited value back and reports the language and theme
 * changes. WritePreferenceOptions then writes a fixed set of globals to the store.
 */
#include "Preferences.h"

#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "utilities/Globals.h"

#include <wx/confbase.h>

PreferenceChoices CurrentPreferenceChoices() {
    PreferenceChoices c;
    c.updateAutoApplication = gUpdateAutoApplication;
    c.updateAutoStockIcons = gUpdateAutoStockIcons;
    c.showInfoEndOfGeneration = gShowInfoEndOfGeneration;
    c.showDialogEditOriginalIconCopy = gShowDialogEditOriginalIconCopy;
    c.createTransparentAreasWhenColorizing = gCreateTransparentAreasWhenColorizing;
    c.useVelmoraColorPicker = gUseVelmoraColorPicker;
    c.applyOverlaysWithoutMasks = gApplyOverlaysWithoutMasks;
    c.useImageCache = gUseImageCache;
    // The size becomes an int here and is compared as int(gImageCacheSpace) in
    // ApplyPreferenceChoices. So a round trip with no edit sees no change and requests no cache
    // check.
    c.imageCacheSpace = int(gImageCacheSpace);
    c.proxyWithAuthentication = gProxyWithAuthentication;
    c.proxyUsername = gProxyAuthenticationUsername;
    c.proxyPassword = gProxyAuthenticationPassword;
    c.separatorChar = gIconFormatSeparatorChar;
    c.vectorEditor = gVectorEditorPathnameNew;
    c.languageCode = gApplicationLanguage;
    c.requestedTheme = gInterfaceColorRequestedMode;
    return c;
}

PreferenceOutcome ApplyPreferenceChoices(const PreferenceChoices& c) {
    PreferenceOutcome outcome;
    gUpdateAutoApplication = c.updateAutoApplication;
    gUpdateAutoStockIcons = c.updateAutoStockIcons;
    gShowInfoEndOfGeneration = c.showInfoEndOfGeneration;
    gShowDialogEditOriginalIconCopy = c.showDialogEditOriginalIconCopy;
    gCreateTransparentAreasWhenColorizing = c.createTransparentAreasWhenColorizing;
    gUseVelmoraColorPicker = c.useVelmoraColorPicker;
    gApplyOverlaysWithoutMasks = c.applyOverlaysWithoutMasks;
    // This test has to come before the two assignments below, since after them the globals equal
    // the choices and no change can be seen. Example: cache on at 250 MB and the slider at 300
    // sets the flag; the slider moved back to 250 before OK does not.
    if (c.useImageCache != gUseImageCache || c.imageCacheSpace != int(gImageCacheSpace)) gCacheCheckRequested = true;
    gUseImageCache = c.useImageCache;
    gImageCacheSpace = c.imageCacheSpace;
    gProxyWithAuthentication = c.proxyWithAuthentication;
    gProxyAuthenticationUsername = c.proxyUsername;
    gProxyAuthenticationPassword = c.proxyPassword;
    gIconFormatSeparatorChar = c.separatorChar;
    gVectorEditorPathnameNew = c.vectorEditor;
    // The sheet gives 0 when no language row is selected; 0 leaves gApplicationLanguage as it is
    // and reports no change.
    if (c.languageCode != 0 && c.languageCode != gApplicationLanguage) {
        gApplicationLanguage = c.languageCode;
        outcome.languageChanged = true;
    }
    // Any differing value is stored and reported as it stands; nothing here limits it to the three
    // modes.
    if (c.requestedTheme != gInterfaceColorRequestedMode) {
        gInterfaceColorRequestedMode = c.requestedTheme;
        outcome.themeChanged = true;
    }
    return outcome;
}

// Writes nine keys, each from its global as it stands now, so the edited values are stored only
// when this follows ApplyPreferenceChoices. The theme mode is widened to long for the write.
void WritePreferenceOptions(wxConfigBase& config) {
    config.Write("Options/UpdateAutoApplication", gUpdateAutoApplication);
    config.Write("Options/UpdateAutoStockIcons", gUpdateAutoStockIcons);
    config.Write("Options/ShowInfoEndOfGeneration", gShowInfoEndOfGeneration);
    config.Write("Options/CreateTransparentAreasWhenColorizing", gCreateTransparentAreasWhenColorizing);
    config.Write("Options/UseVelmoraColorPicker", gUseVelmoraColorPicker);
    config.Write("Options/ApplyOverlaysWithoutMasks", gApplyOverlaysWithoutMasks);
    config.Write("Options/IconFormatSeparatorChar", gIconFormatSeparatorChar);
    config.Write("Options/ShowDialogEditOriginalIconCopy", gShowDialogEditOriginalIconCopy);
    config.Write("Options/InterfaceColorRequestedMode", long(gInterfaceColorRequestedMode));
    // The flush sends the writes to the backing store now instead of leaving them to a later
    // flush.
    config.Flush();
}
