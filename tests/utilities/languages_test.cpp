// The interface language: the stored numbers, the scan of installed catalogues with its order,
// the choice at start-up with its fallbacks, real German texts from the built catalogue, and the
// toolkit's own texts in every language.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"
#include "utilities/TextUtils.h"

#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include <clocale>
#include <locale.h>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A program folder with the given sub-folders; those marked get a catalogue. German gets the
/// real one the build made, the others an empty stand-in (the scan only looks for the file).
struct ProgramFolder {
    testsupport::TempDir dir;
    // The sub-folder is created even when catalogue is false, so a test can have a bare language
    // folder with no quillora.mo. If the build produced BinaryDir/name/quillora.mo, that file is
    // copied; otherwise an empty file with the same name is written.
    void Add(const std::string& name, bool catalogue) {
        fs::create_directories(dir / name);
        if (!catalogue) return;
        const fs::path built = testsupport::BinaryDir() / name / "quillora.mo";
        if (fs::exists(built))
            fs::copy_file(built, dir / name / "quillora.mo");
        else
            std::ofstream(dir / name / "quillora.mo") << "";
    }
    // The path is built from UTF-8 and ends with a slash. It is passed as the program folder to
    // GetAvailableLanguagesIn and ChooseInterfaceLanguageIn.
    wxString Path() const { return wxString::FromUTF8((dir.path().string() + "/").c_str()); }
};

// Converts the names to UTF-8 std::string so that EXPECT_EQ can compare and print whole vectors
// against the literals.
std::vector<std::string> Names(const std::vector<wxString>& names) {
    std::vector<std::string> out;
    for (const wxString& name : names) out.push_back(name.utf8_string());
    return out;
}

class LanguageTest : public ::testing::Test {
protected:
    // Ends the interface language after every test, including one stopped early by a failed
    // ASSERT, so the next test does not start with the previous test's translations.
    void TearDown() override { EndInterfaceLanguage(); }
};

TEST_F(LanguageTest, StoredNumbersMapBothWays) {
    const std::pair<int, int> table[] = {
        {177, wxLANGUAGE_ENGLISH}, {387, wxLANGUAGE_GERMAN},  {764, wxLANGUAGE_SPANISH},
        {302, wxLANGUAGE_FRENCH},  {437, wxLANGUAGE_ITALIAN}, {163, wxLANGUAGE_DUTCH},
        {637, wxLANGUAGE_PORTUGUESE}};
    // Each pair is checked in both directions, so the two mappings must be exact inverses over the
    // table.
    for (const auto& [stored, language] : table) {
        EXPECT_EQ(StoredToWxLanguage(stored), language) << stored;
        EXPECT_EQ(WxToStoredLanguage(language), stored) << stored;
    }
    // A number below the table and one far above it both give wxLANGUAGE_UNKNOWN. A wx language
    // with no entry, Japanese here, gives kLanguageUnknown.
    EXPECT_EQ(StoredToWxLanguage(1), wxLANGUAGE_UNKNOWN);
    EXPECT_EQ(StoredToWxLanguage(12345), wxLANGUAGE_UNKNOWN);
    EXPECT_EQ(WxToStoredLanguage(wxLANGUAGE_JAPANESE), kLanguageUnknown);
}

// English is listed even when there are no folders at all. Names are sorted by their own spelling,
// so "Deutsch" comes before "English (default)". The scan skips folders without quillora.mo and
// folders not named after a table language (webview2, locale, ja), and it accepts de_DE as German.
TEST_F(LanguageTest, ScanListsInstalledCataloguesSortedWithEnglishAmongThem) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> folders;
        std::vector<std::string> names;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"only English", {}, {"English (default)"}, {177}},
        {"the usual installation",
         {{"pt", true}, {"de", true}, {"nl", true}, {"it", true}, {"fr", true}, {"es", true}},
         {"Deutsch", "English (default)", "Espa\u00f1ol", "Fran\u00e7ais", "Italiano", "Nederlands",
          "Portugu\u00eas"},
         {387, 177, 764, 302, 437, 163, 637}},
        {"folder without catalogue", {{"de", false}, {"fr", true}}, {"English (default)", "Fran\u00e7ais"}, {177, 302}},
        {"folders that are no language", {{"webview2", true}, {"locale", true}, {"nl", true}},
         {"English (default)", "Nederlands"}, {177, 163}},
        {"a language outside the table", {{"ja", true}}, {"English (default)"}, {177}},
        {"a canonical name", {{"de_DE", true}}, {"Deutsch", "English (default)"}, {387, 177}},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        for (const auto& [name, catalogue] : c.folders) folder.Add(name, catalogue);
        std::vector<wxString> names;
        // Starting with 99 shows that the scan empties codes before filling it instead of
        // appending; otherwise the result would begin {99, ...}.
        std::vector<int> codes = {99};  // emptied first
        GetAvailableLanguagesIn(folder.Path(), names, codes);
        // names and codes are parallel: the code at each index belongs to the name at that index,
        // so in the usual installation "Deutsch" pairs with 387 and "English (default)" with 177.
        EXPECT_EQ(Names(names), c.names) << c.what;
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

TEST_F(LanguageTest, ChoiceFallsBackToEnglish) {
    // Only German has a catalogue. French has a folder without one, so every other request tests a
    // different way of falling back.
    ProgramFolder folder;
    folder.Add("de", true);
    folder.Add("fr", false);
    struct Case {
        const char* what;
        int requested;
        int inForce;
    };
    const Case cases[] = {
        {"German installed", 387, 387},
        {"French folder without catalogue", 302, 177},
        {"Spanish not installed", 764, 177},
        {"unknown language", 1, 177},
        {"number outside the table", 4242, 177},
        {"English", 177, 177},
    };
    for (const Case& c : cases) {
        // Each request that cannot be met ends on 177: a missing file (302), a missing folder
        // (764), a number mapping to unknown (1), and one outside the table (4242).
        EXPECT_EQ(ChooseInterfaceLanguageIn(c.requested, folder.Path()), c.inForce) << c.what;
        // The section follows the language in force, not the one requested, so the French request
        // that fell back gives "EN".
        EXPECT_EQ(InterfaceLanguageSection(), c.inForce == 387 ? "DE" : "EN") << c.what;
    }
}

TEST_F(LanguageTest, GermanCatalogueTranslatesMenusAndKeepsNumbersInCForm) {
    // Without the built catalogue, Add would write an empty file and no translation could be
    // checked, so the test stops and names the target to build.
    ASSERT_TRUE(fs::exists(testsupport::BinaryDir() / "de" / "quillora.mo")) << "build quillora_catalogues";
    ProgramFolder folder;
    folder.Add("de", true);
    ASSERT_EQ(ChooseInterfaceLanguageIn(kLanguageGerman, folder.Path()), kLanguageGerman);
    EXPECT_EQ(wxGetTranslation("&File").utf8_string(), "&Datei");
    EXPECT_EQ(wxGetTranslation("Preferences...\tF2").utf8_string(), "Einstellungen...\tF2");
    EXPECT_EQ(wxGetTranslation("About Velmora Quillora").utf8_string(), "Über Velmora Quillora");
    // Choosing German must not switch the formatting of numbers, so 2.5 still prints with a point
    // and not the German decimal comma.
    EXPECT_EQ(wxString::Format("%.1f", 2.5), "2.5");
    EndInterfaceLanguage();
    // After EndInterfaceLanguage the lookup gives back the source text.
    EXPECT_EQ(wxGetTranslation("&File"), "&File");
}

// Dates name their month in the interface language, whatever LC_ALL says (the test runs under
// LC_ALL=C.UTF-8), through that language's time locale, which the set-up generates for each.
TEST_F(LanguageTest, DatesNameTheirMonthInEveryInterfaceLanguage) {
    struct Case {
        const char* folder;
        int language;
        const char* locale;
        const char* december;
        const char* march;
    };
    // The inputs are day, month and year; "13 12 2026" must come out as month name, day and year,
    // and "1 3 2026" as the March name with the day padded to 01.
    const Case cases[] = {
        {"de", kLanguageGerman, "de_DE.UTF-8", "Dezember 13, 2026", "M\xC3\xA4rz 01, 2026"},
        {"es", kLanguageSpanish, "es_ES.UTF-8", "diciembre 13, 2026", "marzo 01, 2026"},
        {"fr", kLanguageFrench, "fr_FR.UTF-8", "d\xC3\xA9" "cembre 13, 2026", "mars 01, 2026"},
        {"it", kLanguageItalian, "it_IT.UTF-8", "dicembre 13, 2026", "marzo 01, 2026"},
        {"nl", kLanguageDutch, "nl_NL.UTF-8", "december 13, 2026", "maart 01, 2026"},
        {"pt", kLanguagePortuguese, "pt_PT.UTF-8", "dezembro 13, 2026", "mar\xC3\xA7o 01, 2026"},
        {"en", kLanguageEnglish, "C", "December 13, 2026", "March 01, 2026"},
    };
    // A single folder gathers catalogues as the loop goes on. English adds none because it needs
    // no catalogue.
    ProgramFolder folder;
    std::vector<std::string> missing;
    for (const Case& c : cases) {
        if (c.language != kLanguageEnglish) folder.Add(c.folder, true);
        // Checks only whether the system has this time locale. If it does not, the case is
        // recorded and skipped, and the locale handle is freed at once.
        const locale_t time = newlocale(LC_TIME_MASK, c.locale, locale_t(0));
        if (time == locale_t(0)) {
            missing.push_back(c.locale);
            continue;
        }
        freelocale(time);
        ASSERT_EQ(ChooseInterfaceLanguageIn(c.language, folder.Path()), c.language) << c.folder;
        EXPECT_EQ(FormatLongDate("13 12 2026").utf8_string(), c.december) << c.folder;
        EXPECT_EQ(FormatLongDate("1 3 2026").utf8_string(), c.march) << c.folder;
        // Dates follow the language, but numbers must still use the C form.
        EXPECT_EQ(wxString::Format("%.1f", 2.5), "2.5") << c.folder;
        EndInterfaceLanguage();
        // Once the language has ended, dates are English again, which shows that the time locale
        // was undone.
        EXPECT_EQ(FormatLongDate("13 12 2026").utf8_string(), "December 13, 2026") << c.folder;
    }
    // All missing locales are collected into one message so that a single run names every one of
    // them.
    std::string names;
    for (const std::string& name : missing) names += " " + name;
    QUILLORA_SKIP_OR_FAIL_UNLESS(missing.empty(), "locales not installed (scripts/setup.sh makes them):" << names);
}

// The toolkit's own texts (the folder tree's places, the progress dialog's times) follow the
// interface language: each of the six languages has the toolkit's catalogue beside ours, holding
// them, and choosing the language loads it.
TEST_F(LanguageTest, ToolkitTextsFollowTheLanguage) {
    // The build directory itself serves as the program folder, so the wxstd.mo files read with
    // msgunfmt are the same files that ChooseInterfaceLanguageIn loads.
    const wxString folder = wxString::FromUTF8((testsupport::BinaryDir().string() + "/").c_str());
    const char* const texts[] = {"Home directory", "Desktop", "Elapsed time:", "Estimated time:", "Remaining time:"};
    const std::pair<const char*, int> languages[] = {{"de", kLanguageGerman},  {"es", kLanguageSpanish},
                                                     {"fr", kLanguageFrench},  {"it", kLanguageItalian},
                                                     {"nl", kLanguageDutch},   {"pt", kLanguagePortuguese}};
    for (const auto& [name, code] : languages) {
        // The catalogue beside the program, as gettext's own reader sees it.
        const fs::path shipped = testsupport::BinaryDir() / name / "wxstd.mo";
        // msgunfmt turns the binary catalogue back into PO text. --no-wrap keeps each msgstr on
        // one line so the search below can read it up to the closing quote.
        const testsupport::RunResult listing = testsupport::Run({"msgunfmt", "--no-wrap", shipped.string()});
        ASSERT_EQ(listing.status, 0) << shipped << ": " << listing.output;
        ASSERT_EQ(ChooseInterfaceLanguageIn(code, folder), code) << name;
        for (const char* text : texts) {
            // Looks for the exact msgid directly followed by its msgstr. The expected translation
            // is the text from after that opening quote up to the next quote.
            const std::string entry = "msgid \"" + std::string(text) + "\"\nmsgstr \"";
            const size_t at = listing.output.find(entry);
            ASSERT_NE(at, std::string::npos) << name << ": \"" << text << "\" not in " << shipped;
            const size_t from = at + entry.size();
            const std::string own = listing.output.substr(from, listing.output.find('"', from) - from);
            // (Italian keeps "Desktop" as it is.)
            EXPECT_FALSE(own.empty()) << name << ": \"" << text << "\" untranslated in " << shipped;
            // The string found through the loaded language must match the catalogue's own entry
            // exactly.
            EXPECT_EQ(wxGetTranslation(text).utf8_string(), own) << name << ": \"" << text << "\"";
        }
    }
}

TEST_F(LanguageTest, SystemLanguageGivesItsBaseAndStoredChoiceWins) {
    ProgramFolder folder;
    folder.Add("de", true);
    folder.Add("fr", true);
    folder.Add("nl", true);
    testsupport::TempDir store;
    const wxString file = wxString::FromUTF8((store / "q.conf").string().c_str());
    // gProgramFolder is swapped for the test folder and restored at the end; only EXPECTs run in
    // between, so the restore is always reached.
    const wxString saved = gProgramFolder;
    gProgramFolder = folder.Path();
    struct Case {
        const char* locale;
        long stored;  // 0: nothing stored
        int expected;
    };
    const Case cases[] = {
        {"de_CH.UTF-8", 0, 387},  // base language of Swiss German
        {"fr_CA.UTF-8", 0, 302},
        {"de_CH.UTF-8", 163, 163},  // the stored choice wins
        {"de_CH.UTF-8", 1, 177},    // stored unknown
        {"ja_JP.UTF-8", 0, 177},    // system language outside the table
        {"es_ES.UTF-8", 0, 177},    // not installed
    };
    for (const Case& c : cases) {
        // LC_ALL, LC_MESSAGES and LANG are all set to the case's locale, so the system language
        // reads the same whichever of them is consulted.
        testsupport::ScopedEnv all("LC_ALL", c.locale);
        testsupport::ScopedEnv messages("LC_MESSAGES", c.locale);
        testsupport::ScopedEnv lang("LANG", c.locale);
        wxFileConfig config("Quillora", "Velmora", file, wxString(), wxCONFIG_USE_LOCAL_FILE);
        // Clears what the previous case stored. Without this, the 1 written for the fourth case
        // would still be there for the fifth, which stores nothing.
        config.DeleteAll();
        // Stored 163 beats a de_CH system, and stored 1 gives 177 rather than the system's 387, so
        // an unknown stored value does not fall through to the system language.
        if (c.stored) config.Write("Options/ApplicationLanguage", c.stored);
        ChooseInterfaceLanguage(config);
        EXPECT_EQ(gApplicationLanguage, c.expected) << c.locale << " stored " << c.stored;
    }
    gProgramFolder = saved;
}

}  // namespace
