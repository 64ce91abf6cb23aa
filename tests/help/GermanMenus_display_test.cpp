// Started with a German locale and nothing stored, the program's menus come out in German from
// the catalogue the build made; an English locale keeps them English. With the German interface,
// the dialogs' buttons, headings and the language list leave no English text behind.
#include "MenuBar.h"
#include "PreferencesSheet.h"
#include "TestSupport.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/LanguageDialog.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

/// The menu bar as text: "Title: item | item | ..." per menu, mnemonics and accelerators kept.
std::vector<std::string> Dump(wxMenuBar* bar) {
    // One line per menu, with separators skipped and the labels keeping their & mnemonics and tab
    // accelerators, e.g. "&Datei: Neue Symbolsammlung\tCtrl+N | ...".
    std::vector<std::string> lines;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        std::string line = bar->GetMenuLabel(m).utf8_string() + ":";
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            if (!item->IsSeparator()) line += " " + item->GetItemLabel().utf8_string() + " |";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> MenusUnderLocale(const char* locale) {
    // LC_ALL and LANG are both set for this scope, and the config file lives in a new empty
    // folder, so only the locale can decide the language.
    testsupport::ScopedEnv all("LC_ALL", locale);
    testsupport::ScopedEnv lang("LANG", locale);
    testsupport::TempDir store;
    wxFileConfig config("Quillora", "Velmora", wxString::FromUTF8((store / "q.conf").string().c_str()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    const wxString saved = gProgramFolder;
    // The build folder is made the program folder so the catalogue the build made is found; the
    // old value is restored at once.
    gProgramFolder = wxString::FromUTF8((testsupport::BinaryDir().string() + "/").c_str());
    ChooseInterfaceLanguage(config);
    gProgramFolder = saved;
    // The bar lives in a frame, as in the program, and goes with it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
    wxMenuBar* bar = BuildMainMenuBar({}, nullptr);
    frame->SetMenuBar(bar);
    std::vector<std::string> dump = Dump(bar);
    delete frame;
    // Ends the language so the next call can choose again in the same process.
    EndInterfaceLanguage();
    return dump;
}

// The index check turns a missing menu into a plain failed expectation instead of an out-of-range
// read.
bool Contains(const std::vector<std::string>& lines, size_t index, const std::string& text) {
    return index < lines.size() && lines[index].find(text) != std::string::npos;
}

TEST(GermanMenus, GermanLocaleGivesGermanMenus) {
    const std::vector<std::string> german = MenusUnderLocale("de_DE.UTF-8");
    EXPECT_EQ(gApplicationLanguage, 387);
    ASSERT_EQ(german.size(), 5u);
    EXPECT_TRUE(Contains(german, 0, "&Datei:")) << german[0];
    EXPECT_TRUE(Contains(german, 0, "Neue Symbolsammlung\tCtrl+N")) << german[0];
    EXPECT_TRUE(Contains(german, 1, "&Bearbeiten:")) << german[1];
    EXPECT_TRUE(Contains(german, 1, "Einstellungen...\tF2")) << german[1];
    EXPECT_TRUE(Contains(german, 2, "&Sammlung:")) << german[2];
    EXPECT_TRUE(Contains(german, 3, "&Ansicht:")) << german[3];
    EXPECT_TRUE(Contains(german, 4, "&Hilfe:")) << german[4];
    EXPECT_TRUE(Contains(german, 4, "Über Velmora Quillora")) << german[4];
    EXPECT_TRUE(Contains(german, 0, "&Beenden")) << german[0];

    // A second run in the same process checks that, after EndInterfaceLanguage, the C locale gives
    // English again.
    const std::vector<std::string> english = MenusUnderLocale("C.UTF-8");
    EXPECT_EQ(gApplicationLanguage, 177);
    ASSERT_EQ(english.size(), 5u);
    EXPECT_TRUE(Contains(english, 0, "&File:")) << english[0];
    EXPECT_TRUE(Contains(english, 4, "About Velmora Quillora")) << english[4];
}

/// Every label of the window and its children, blanks around them removed.
void CollectLabels(wxWindow* window, std::vector<std::string>& out) {
    // Walks all descendants depth first. Blanks are trimmed at both ends so padded labels still
    // match exactly, and empty labels are skipped.
    for (wxWindow* child : window->GetChildren()) {
        wxString label = child->GetLabel();
        label.Trim(true).Trim(false);
        if (!label.empty()) out.push_back(label.utf8_string());
        CollectLabels(child, out);
    }
}

// Whole-label match only, so "Cancel" is not found inside a longer label.
bool Has(const std::vector<std::string>& labels, const std::string& text) {
    return std::find(labels.begin(), labels.end(), text) != labels.end();
}

TEST(GermanMenus, DialogsLeaveNoEnglishTextBehind) {
    const wxString saved = gProgramFolder;
    gProgramFolder = wxString::FromUTF8((testsupport::BinaryDir().string() + "/").c_str());
    // German is chosen directly from the build folder, not from the locale, and the global
    // language is set to match by hand.
    ASSERT_EQ(ChooseInterfaceLanguageIn(kLanguageGerman, gProgramFolder), kLanguageGerman);
    gApplicationLanguage = kLanguageGerman;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    struct Case {
        const char* window;
        std::function<wxWindow*()> make;
        std::vector<std::string> german;
        std::vector<std::string> english;
    };
    // For each window, the German labels must be present and the English ones must be absent.
    const Case cases[] = {
        {"preferences", [&] { return new PreferencesPropertySheet(frame); }, {"OK", "Abbrechen"}, {"Cancel"}},
        {"export dialog", [&] { return new vmDlgExportTo(frame, "Export", "~"); },
         {"Vektorsymbole", "Bitmap-Symbole", "Symbolfarben", "Hinzuf\u00fcgen...", "Entfernen", "Abbrechen"},
         {"Vector Icons", "Bitmap Icon", "Icon Colors", "Add...", "Remove", "Cancel"}},
    };
    for (const Case& c : cases) {
        wxWindow* window = c.make();
        std::vector<std::string> labels;
        CollectLabels(window, labels);
        for (const std::string& text : c.german) EXPECT_TRUE(Has(labels, text)) << c.window << ": " << text;
        for (const std::string& text : c.english) EXPECT_FALSE(Has(labels, text)) << c.window << ": " << text;
        // Destroy is the wxWidgets way to delete a window.
        window->Destroy();
    }

    // The language list names each language in itself, whatever the interface language.
    {
        // The dialog is built on the stack, so it is freed at the end of this block.
        vmSelectLanguageDialog dialog(frame);
        std::vector<std::string> names;
        for (const wxString& name : dialog.GetList()->GetStrings()) names.push_back(name.utf8_string());
        EXPECT_EQ(names, (std::vector<std::string>{"Deutsch", "English (default)", "Espa\u00f1ol", "Fran\u00e7ais",
                                                   "Italiano", "Nederlands", "Portugu\u00eas"}));
        EXPECT_EQ(dialog.GetList()->GetStringSelection(), "Deutsch");
    }
    // Restores the language, the global and the program folder so later tests run in English.
    delete frame;
    EndInterfaceLanguage();
    gApplicationLanguage = kLanguageEnglish;
    gProgramFolder = saved;
}

}  // namespace
