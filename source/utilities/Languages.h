#pragma once
// The interface language: the table of the stored language numbers, the languages whose
// catalogue is installed, and the choice made once at start-up.
//
// The configuration stores a language as its number ("Options/ApplicationLanguage": 177 English,
// 387 German, 764 Spanish, 302 French, 437 Italian, 163 Dutch, 637 Portuguese; 1 unknown). The
// toolkit numbers its languages differently; StoredToWxLanguage and WxToStoredLanguage are the one
// place where the two meet.

#include <wx/string.h>

#include <vector>

class wxConfigBase;

/// Stored language numbers.
constexpr int kLanguageUnknown = 1;
constexpr int kLanguageEnglish = 177;
constexpr int kLanguageGerman = 387;
constexpr int kLanguageSpanish = 764;
constexpr int kLanguageFrench = 302;
constexpr int kLanguageItalian = 437;
constexpr int kLanguageDutch = 163;
constexpr int kLanguagePortuguese = 637;

/// The catalogue of the program's texts ("quillora.mo" in a folder named after the language).
inline constexpr const char* kCatalogueDomain = "quillora";

/// The toolkit's language (wxLanguage) of a stored number; wxLANGUAGE_UNKNOWN when not in the table.
int StoredToWxLanguage(int stored);
/// The stored number of a toolkit language; kLanguageUnknown when not in the table.
int WxToStoredLanguage(int wxLanguage);

/// The languages that can be chosen: "English (default)" with 177, and every sub-folder of the
/// folder whose name the toolkit knows as a language of the table and which holds "quillora.mo",
/// with the language's own name ("Deutsch", "Nederlands"), so a speaker finds it in any interface
/// language; sorted by name in code-unit order (English takes part).
/// Hidden folders are skipped. Both lists are emptied first.
void GetAvailableLanguagesIn(const wxString& folder, std::vector<wxString>& names, std::vector<int>& codes);
/// The same over the program's folder (gProgramFolder).
void GetAvailableLanguages(std::vector<wxString>& names, std::vector<int>& codes);

/// The system's base language as a stored number ("de_CH" gives German); kLanguageUnknown when the
/// system's language, or its base, is not in the table.
int SystemDefaultLanguage();

/// Chooses the interface language once (start-up): the stored "Options/ApplicationLanguage", else
/// the system's base language; it is used when its catalogue is installed in the program folder
/// and loads, otherwise English. Sets gApplicationLanguage to what is in force. Always ends with
/// the C library's numeric conventions set to "C".
void ChooseInterfaceLanguage(wxConfigBase& config);
/// The same choice with the catalogue folder given (tests): returns the language in force.
int ChooseInterfaceLanguageIn(int requested, const wxString& folder);
/// Drops the language object (shut-down); the texts are English again.
void EndInterfaceLanguage();

/// The canonical name of the language in force ("de_DE"); empty for English.
wxString InterfaceLanguageCanonicalName();
/// The section name of that language in marked HTML pages: the canonical name cut before its
/// first "_" in upper case ("DE"), "EN" for English.
wxString InterfaceLanguageSection();
