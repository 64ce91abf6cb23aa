// In German, no English text is left in the menus a user opens: the menu bar, the collection
// view's context menu (its bitmap sizes included) and the three save dialogs (titles and file
// types), each compared label by label with the same window in English; and texts that count
// icons say "1 Symbol" but "2 Symbole".
#include "CollectionCommands.h"
#include "MenuBar.h"
#include "TestSupport.h"
#include "dialogs/ExportDialog.h"
#include "generation/SaveAs.h"
#include "sheets/IconsetInfoPropertySheet.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"

#include "ModalHook.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stockitem.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

/// The texts a user reads in a window or menu, in a fixed order, so two languages pair up.
using Texts = std::vector<std::string>;
/// Put in front of the toolkit's own stock labels.
const std::string kStockMark = "\x01stock:";

void CollectMenu(const wxMenu* menu, Texts& texts) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const std::string label = item->GetItemLabelText().utf8_string();
        // An item without a text of its own shows the toolkit's stock label, which the toolkit's
        // catalogue translates (where the system has it), not ours.
        const bool stock = wxIsStockID(item->GetId()) && item->GetItemLabelText() == wxGetStockLabel(item->GetId(), wxSTOCK_NOFLAGS);
        texts.push_back(stock ? kStockMark + label : label);
        if (item->GetSubMenu()) CollectMenu(item->GetSubMenu(), texts);
    }
}

Texts MenuBarTexts() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
    wxMenuBar* bar = BuildMainMenuBar({}, nullptr);
    frame->SetMenuBar(bar);
    Texts texts;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
        texts.push_back(wxMenuItem::GetLabelText(bar->GetMenuLabel(m)).utf8_string());
        CollectMenu(bar->GetMenu(m), texts);
    }
    delete frame;
    return texts;
}

Texts ContextMenuTexts() {
    Texts texts;
    for (bool hasSmall : {true, false}) {
        wxMenu menu;
        AppendContextMenuEntries(&menu, CollectionContextMenuEntries(true, hasSmall, 48));
        CollectMenu(&menu, texts);
    }
    return texts;
}

/// Title and file types of each save dialog, as the user gets it: through the save command,
/// answered with Cancel by the modal hook.
class ReadSaveDialog : public wxExpectModalBase<wxFileDialog, ReadSaveDialog> {
public:
    explicit ReadSaveDialog(Texts* texts) : m_texts(texts) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        m_texts->push_back(dialog->GetMessage().utf8_string());  // the dialog's title
        m_texts->push_back(dialog->GetWildcard().utf8_string());
        return wxID_CANCEL;
    }

private:
    Texts* m_texts;
};

Texts SaveDialogTexts() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "save");
    Texts texts;
    wxImage image(4, 4);
    wxTEST_DIALOG(EXPECT_FALSE(SaveBitmapAs(image, "home", frame)), ReadSaveDialog(&texts));
    wxTEST_DIALOG(EXPECT_FALSE(SaveSvgCodeAs("<svg/>", "home", frame)), ReadSaveDialog(&texts));
    wxTEST_DIALOG(EXPECT_FALSE(SaveXamlCodeAs("<Canvas/>", "home", frame)), ReadSaveDialog(&texts));
    delete frame;
    return texts;
}

/// Runs the collector in German, then in English.
template <typename Collect>
std::pair<Texts, Texts> GermanAndEnglish(Collect collect) {
    const wxString folder = wxString::FromUTF8((testsupport::BinaryDir().string() + "/").c_str());
    EXPECT_EQ(ChooseInterfaceLanguageIn(kLanguageGerman, folder), kLanguageGerman);
    Texts german = collect();
    EndInterfaceLanguage();
    Texts english = collect();
    return {german, english};
}

/// Texts that read the same in both languages (names and format names).
bool SameInBothLanguages(const std::string& text) {
    static const std::set<std::string> names = {"SVG", "XAML", "Velmora Quillora"};
    return names.count(text) > 0 || text.starts_with(kStockMark) || text.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
}

void ExpectAllTranslated(const std::pair<Texts, Texts>& texts, const char* what) {
    const auto& [german, english] = texts;
    ASSERT_EQ(german.size(), english.size()) << what;
    ASSERT_FALSE(german.empty()) << what;
    for (size_t i = 0; i < german.size(); ++i) {
        if (SameInBothLanguages(english[i])) continue;
        EXPECT_NE(german[i], english[i]) << what << ": \"" << english[i] << "\" is English in German";
    }
}

/// The texts that count icons, each for one icon and for several.
Texts CountTexts() {
    IconSetInfo one;
    one.IconCount = 1;
    IconSetInfo many;
    many.IconCount = 250;
    Texts texts;
    for (const wxString& text : {CollectionExportTitle("Logos", 1), CollectionExportTitle("Logos", 12),
                                 SelectionExportTitle(1, 1), SelectionExportTitle(2, 3),
                                 IconSetInfoRows(one, false)[3].value, IconSetInfoRows(many, false)[3].value})
        texts.push_back(text.utf8_string());
    return texts;
}

}  // namespace

TEST(GermanTexts, CountsTakeTheSingularForOneIcon) {
    const auto [german, english] = GermanAndEnglish(CountTexts);
    const Texts germanWanted = {"Symboldateien der Sammlung erstellen (Logos) - 1 Symbol",
                                "Symboldateien der Sammlung erstellen (Logos) - 12 Symbole",
                                "Erzeugte Symboldateien erstellen - 1 Symbol",
                                "Erzeugte Symboldateien erstellen - 6 Symbole",
                                "1 Symbol",
                                "250 Symbole"};
    const Texts englishWanted = {"Create Collection Icon Files (Logos) - 1 icon",
                                 "Create Collection Icon Files (Logos) - 12 icons",
                                 "Create Generated Icon Files - 1 icon",
                                 "Create Generated Icon Files - 6 icons",
                                 "1 icon",
                                 "250 icons"};
    EXPECT_EQ(german, germanWanted);
    EXPECT_EQ(english, englishWanted);
}

TEST(GermanTexts, MenusAndSaveDialogsShowNoEnglishText) {
    ExpectAllTranslated(GermanAndEnglish(MenuBarTexts), "menu bar");
    const auto context = GermanAndEnglish(ContextMenuTexts);
    ExpectAllTranslated(context, "collection context menu");
    // The sizes are filled into the translated text.
    EXPECT_NE(std::find(context.first.begin(), context.first.end(), "Bitmap im Maßstab 2:1 (96x96)"), context.first.end());
    const auto save = GermanAndEnglish(SaveDialogTexts);
    ExpectAllTranslated(save, "save dialogs");
    ASSERT_EQ(save.first.size(), 6u);
    EXPECT_EQ(save.first[0], "Als Bitmap speichern");
    EXPECT_EQ(save.first[1], "PNG-Bilder (*.png)|*.png|BMP-Bilder (*.bmp)|*.bmp|JPEG-Bilder (*.jpg)|*.jpg");
}
