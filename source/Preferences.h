#pragma once
// What the preferences sheet edits, apart from its windows: the values shown when it opens, what
// its OK does to the option globals, and the options its command stores at once.

#include <wx/string.h>

class wxConfigBase;

/// The state of the sheet's controls.
struct PreferenceChoices {
    bool updateAutoApplication = false;
    bool updateAutoStockIcons = false;
    bool showInfoEndOfGeneration = false;
    bool showDialogEditOriginalIconCopy = false;
    bool createTransparentAreasWhenColorizing = false;
    bool useVelmoraColorPicker = false;
    bool applyOverlaysWithoutMasks = false;  ///< "Use Velmora Trimweave Clipping" ticked
    bool useImageCache = false;
    int imageCacheSpace = 250;  ///< megabytes, 10 to 500
    bool proxyWithAuthentication = false;
    wxString proxyUsername;
    wxString proxyPassword;
    wxString separatorChar;
    wxString vectorEditor;
    int languageCode = 0;    ///< the selected language's code; 0 when none is selected
    int requestedTheme = 0;  ///< 0 follows the system, 1 light, 2 dark
};

/// What OK changed beyond a copy.
struct PreferenceOutcome {
    bool languageChanged = false;
    bool themeChanged = false;
};

/// The choices as the option globals hold them (languageCode is gApplicationLanguage).
PreferenceChoices CurrentPreferenceChoices();

/// OK: copies the choices into the option globals in the sheet's order. A changed cache box or
/// size requests a cache check (gCacheCheckRequested, never cleared here); a selected language
/// other than gApplicationLanguage, or another requested theme, is stored and reported. The
/// effective theme is not touched. The proxy password stays in memory only: nothing stores it.
PreferenceOutcome ApplyPreferenceChoices(const PreferenceChoices& choices);

/// The options the preferences command stores at once after OK, in their order, then a flush.
void WritePreferenceOptions(wxConfigBase& config);
