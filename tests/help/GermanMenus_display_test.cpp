// Started with a German locale and nothing stored, the program's menus come out in German from
// the catalogue the build made; an English locale keeps them English.
#include "MenuBar.h"
#include "TestSupport.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <string>
#include <vector>

namespace {

/// The menu bar as text: "Title: item | item | ..." per menu, mnemonics and accelerators kept.
std::vector<std::string> Dump(wxMenuBar* bar) {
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
    testsupport::ScopedEnv all("LC_ALL", locale);
    testsupport::ScopedEnv lang("LANG", locale);
    testsupport::TempDir store;
    wxFileConfig config("Quillora", "Velmora", wxString::FromUTF8((store / "q.conf").string().c_str()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    const wxString saved = gProgramFolder;
    gProgramFolder = wxString::FromUTF8((testsupport::BinaryDir().string() + "/").c_str());
    ChooseInterfaceLanguage(config);
    gProgramFolder = saved;
    // The bar lives in a frame, as in the program, and goes with it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
    wxMenuBar* bar = BuildMainMenuBar({}, nullptr);
    frame->SetMenuBar(bar);
    std::vector<std::string> dump = Dump(bar);
    delete frame;
    EndInterfaceLanguage();
    return dump;
}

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

    const std::vector<std::string> english = MenusUnderLocale("C.UTF-8");
    EXPECT_EQ(gApplicationLanguage, 177);
    ASSERT_EQ(english.size(), 5u);
    EXPECT_TRUE(Contains(english, 0, "&File:")) << english[0];
    EXPECT_TRUE(Contains(english, 4, "About Velmora Quillora")) << english[4];
}

}  // namespace
