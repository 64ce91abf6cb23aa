#include "Languages.h"

#include "Globals.h"

#include <wx/confbase.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct LanguagePair {
    int stored;
    wxLanguage language;
    const char* ownName;  ///< the language's name in itself (UTF-8), as a speaker looks for it
};

constexpr LanguagePair kLanguages[] = {
    {kLanguageEnglish, wxLANGUAGE_ENGLISH, "English"},
    {kLanguageGerman, wxLANGUAGE_GERMAN, "Deutsch"},
    {kLanguageSpanish, wxLANGUAGE_SPANISH, "Espa\xc3\xb1ol"},
    {kLanguageFrench, wxLANGUAGE_FRENCH, "Fran\xc3\xa7" "ais"},
    {kLanguageItalian, wxLANGUAGE_ITALIAN, "Italiano"},
    {kLanguageDutch, wxLANGUAGE_DUTCH, "Nederlands"},
    {kLanguagePortuguese, wxLANGUAGE_PORTUGUESE, "Portugu\xc3\xaas"},
};

/// The language's own name; empty for a number outside the table.
wxString OwnLanguageName(int stored) {
    for (const LanguagePair& pair : kLanguages)
        if (pair.stored == stored) return wxString::FromUTF8(pair.ownName);
    return wxString();
}

int gLanguageInForce = kLanguageEnglish;

/// The value of LANGUAGE before the program set it, to give back when the language ends.
struct SavedLanguageVariable {
    bool saved = false;
    bool had = false;
    std::string value;
};
SavedLanguageVariable gSavedLanguageVariable;

/// The toolkit's native dialogs (GTK's file chooser, its stock buttons) take their texts from the
/// C library's catalogues, which follow LC_MESSAGES and LANGUAGE, not the program's catalogue.
/// They are pointed at the interface language ("de_DE:de"; "en" for English, so a German desktop
/// shows an English program whole), even when no C locale of that language is installed: a "C"
/// message locale ignores LANGUAGE, its UTF-8 twin does not. Numbers are not affected.
void FollowLanguageInNativeTexts(const wxString& canonicalName) {
    if (!gSavedLanguageVariable.saved) {
        const char* old = std::getenv("LANGUAGE");
        gSavedLanguageVariable = SavedLanguageVariable{true, old != nullptr, old ? old : ""};
    }
    const wxString base = canonicalName.BeforeFirst('_');
    const wxString value = canonicalName == base ? base : canonicalName + ":" + base;
    setenv("LANGUAGE", value.utf8_str(), 1);
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
}

/// Dates ("December 13, 2026") name their month in the interface language: the C library's time
/// locale follows it where that locale is installed, and is the "C" one (English) otherwise and
/// for English, whatever the desktop's language.
void FollowLanguageInDates(const wxString& canonicalName) {
    if (!canonicalName.empty() && canonicalName != "en") {
        // The toolkit names a language by itself ("de"), which is no locale: the language as
        // spoken in its own country ("de_DE") is.
        std::vector<wxString> names{canonicalName};
        if (!canonicalName.Contains("_")) names.push_back(canonicalName + "_" + canonicalName.Upper());
        for (const wxString& name : names)
            for (const char* codeset : {".UTF-8", ".utf8", ""})
                if (std::setlocale(LC_TIME, (name + codeset).utf8_str())) return;
    }
    std::setlocale(LC_TIME, "C");
}

/// LANGUAGE as it was before the program's language was chosen.
void RestoreLanguageVariable() {
    if (!gSavedLanguageVariable.saved) return;
    if (gSavedLanguageVariable.had)
        setenv("LANGUAGE", gSavedLanguageVariable.value.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    gSavedLanguageVariable = SavedLanguageVariable{};
}

/// The stored number of a folder or locale name ("de", "de_DE", "German"); unknown when the
/// toolkit does not know the name or the language is not in the table.
int StoredLanguageOfName(const wxString& name) {
    const wxLanguageInfo* info = wxLocale::FindLanguageInfo(name);
    if (!info) return kLanguageUnknown;
    const int stored = WxToStoredLanguage(info->Language);
    if (stored != kLanguageUnknown || !info->CanonicalName.Contains("_")) return stored;
    // A regional form ("de_DE" is German of Germany to the toolkit) counts as its language.
    const wxLanguageInfo* base = wxLocale::FindLanguageInfo(info->CanonicalName.BeforeFirst('_'));
    return base ? WxToStoredLanguage(base->Language) : kLanguageUnknown;
}

/// The locale name the C library would use for messages (LC_ALL, LC_MESSAGES, LANG), without its
/// encoding and modifier ("de_CH.UTF-8" gives "de_CH"); empty when none is set or it is "C".
wxString MessagesLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        wxString name = wxString::FromUTF8(value).BeforeFirst('.').BeforeFirst('@');
        if (name == "C" || name == "POSIX") return wxString();
        return name;
    }
    return wxString();
}

void InsertSorted(std::vector<wxString>& names, std::vector<int>& codes, const wxString& name, int code) {
    size_t at = 0;
    while (at < names.size() && names[at].Cmp(name) <= 0) ++at;
    names.insert(names.begin() + at, name);
    codes.insert(codes.begin() + at, code);
}

bool ContainsCode(const std::vector<int>& codes, int code) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}

}  // namespace

int StoredToWxLanguage(int stored) {
    for (const LanguagePair& pair : kLanguages)
        if (pair.stored == stored) return pair.language;
    return wxLANGUAGE_UNKNOWN;
}

int WxToStoredLanguage(int wxLanguage) {
    for (const LanguagePair& pair : kLanguages)
        if (pair.language == wxLanguage) return pair.stored;
    return kLanguageUnknown;
}

void GetAvailableLanguagesIn(const wxString& folder, std::vector<wxString>& names, std::vector<int>& codes) {
    names.clear();
    codes.clear();
    names.push_back("English (default)");
    codes.push_back(kLanguageEnglish);
    if (folder.empty() || !wxDir::Exists(folder)) return;
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    wxString entry;
    for (bool more = dir.GetFirst(&entry, "*", wxDIR_DIRS); more; more = dir.GetNext(&entry)) {
        const int code = StoredLanguageOfName(entry);
        if (code == kLanguageUnknown || code == kLanguageEnglish || ContainsCode(codes, code)) continue;
        const wxString catalogue = wxFileName(folder, "").GetPath(wxPATH_GET_SEPARATOR) + entry + "/" +
                                   kCatalogueDomain + ".mo";
        if (!wxFileName::FileExists(catalogue)) continue;
        InsertSorted(names, codes, OwnLanguageName(code), code);
    }
}

void GetAvailableLanguages(std::vector<wxString>& names, std::vector<int>& codes) {
    GetAvailableLanguagesIn(gProgramFolder, names, codes);
}

int SystemDefaultLanguage() {
    // The environment names the language even when the machine lacks that locale's data, which
    // the toolkit's own detection needs.
    const wxString name = MessagesLocaleName();
    if (!name.empty()) return StoredLanguageOfName(name.BeforeFirst('_'));
    const int system = wxLocale::GetSystemLanguage();
    if (system == wxLANGUAGE_UNKNOWN || system == wxLANGUAGE_DEFAULT) return kLanguageUnknown;
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(system);
    if (!info) return kLanguageUnknown;
    return StoredLanguageOfName(info->CanonicalName.BeforeFirst('_'));
}

int ChooseInterfaceLanguageIn(int requested, const wxString& folder) {
    EndInterfaceLanguage();
    gLanguageInForce = kLanguageEnglish;
    if (requested != kLanguageEnglish) {
        std::vector<wxString> names;
        std::vector<int> codes;
        GetAvailableLanguagesIn(folder, names, codes);
        if (ContainsCode(codes, requested)) {
            const auto language = wxLanguage(StoredToWxLanguage(requested));
            // Only the texts change: the C library's locale for the language may not even be
            // installed, and numbers stay in the "C" form anyway.
            auto* translations = new wxTranslations;
            wxTranslations::Set(translations);
            translations->SetLanguage(language);
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxFileName(folder, "").GetPath());
            if (translations->AddCatalog(kCatalogueDomain)) {
                translations->AddStdCatalog();  // the toolkit's own texts, when installed
                gLanguageInForce = requested;
            } else {
                EndInterfaceLanguage();
            }
        }
    }
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(StoredToWxLanguage(gLanguageInForce));
    const wxString canonical = gLanguageInForce != kLanguageEnglish && info ? info->CanonicalName : wxString("en");
    FollowLanguageInNativeTexts(canonical);
    FollowLanguageInDates(canonical);
    std::setlocale(LC_NUMERIC, "C");
    return gLanguageInForce;
}

void ChooseInterfaceLanguage(wxConfigBase& config) {
    long requested = SystemDefaultLanguage();
    config.Read("Options/ApplicationLanguage", &requested);
    gApplicationLanguage = ChooseInterfaceLanguageIn(int(requested), gProgramFolder);
}

void EndInterfaceLanguage() {
    if (wxTranslations::Get()) wxTranslations::Set(nullptr);
    RestoreLanguageVariable();
    gLanguageInForce = kLanguageEnglish;
    FollowLanguageInDates("en");
    std::setlocale(LC_NUMERIC, "C");
}

wxString InterfaceLanguageCanonicalName() {
    if (gLanguageInForce == kLanguageEnglish) return wxString();
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(StoredToWxLanguage(gLanguageInForce));
    return info ? info->CanonicalName : wxString();
}

wxString InterfaceLanguageSection() {
    const wxString section = InterfaceLanguageCanonicalName().BeforeFirst('_').Upper();
    return section.empty() ? wxString("EN") : section;
}
