// The preferences sheet and the language dialog through their commands: what OK stores, that
// Cancel stores nothing, the restart messages and their order, the enabling rules, and the
// language list's order, selection and ways to confirm.
#include "HelpCommands.h"
#include "PreferencesSheet.h"
#include "TestSupport.h"
#include "controls/InputWrappers.h"
#include "controls/MessageBox.h"
#include "dialogs/LanguageDialog.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ModalHook.h"
#include "Settle.h"

#include <wx/uiaction.h>

namespace {

namespace fs = std::filesystem;

// Wraps any callable as a modal-dialog expectation, so one template serves the preferences sheet,
// the language dialog and message boxes. The callable may work the dialog's controls before it
// returns the code the dialog ends with.
template <typename Dialog>
class Expect : public wxExpectModalBase<Dialog, Expect<Dialog>> {
public:
    explicit Expect(std::function<int(Dialog*)> answer) : m_answer(std::move(answer)) {}

protected:
    // Runs the stored callable on the dialog while it is shown modally. Its return value is the
    // result that the code which opened the dialog gets back.
    int OnInvoked(Dialog* dialog) const override { return m_answer(dialog); }

private:
    std::function<int(Dialog*)> m_answer;
};

/// Every static text of the window and its children.
void CollectTexts(wxWindow* window, std::vector<std::string>& out) {
    // Depth first, and into a static text's own children too, so the texts in out follow the
    // window tree with each parent before its descendants.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) out.push_back(text->GetLabel().utf8_string());
        CollectTexts(child, out);
    }
}

/// Answers a message box with OK and records its texts.
Expect<vmMessageBoxDialog> MessageInto(std::vector<std::string>& seen) {
    // The lambda captures seen by reference, so the vector must outlive the wxTEST_DIALOG that
    // uses this expectation. Each box becomes one entry with a "|" after every label, so a test
    // can search a whole message with a single find.
    return Expect<vmMessageBoxDialog>([&seen](vmMessageBoxDialog* box) {
        std::vector<std::string> texts;
        CollectTexts(box, texts);
        std::string all;
        for (const auto& t : texts) all += t + "|";
        seen.push_back(all);
        return 4;
    });
}

void Select(wxListBox* list, const char* name) {
    // FindString matches the label as shown. In a void helper ASSERT_NE only returns from Select:
    // the failure names the missing entry, and the caller then goes on with the selection
    // unchanged.
    const int index = list->FindString(wxString::FromUTF8(name));
    ASSERT_NE(index, wxNOT_FOUND) << name;
    // A programmatic SetSelection sends no selection event, so only code that later reads the
    // selection sees the choice.
    list->SetSelection(index);
}

void Toggle(wxCheckBox* box, bool value) {
    box->SetValue(value);
    // SetValue alone sends no event, so the checkbox event is built and processed by hand. This
    // runs the sheet's enabling handlers just as a click would; the enabling test depends on it.
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    // The event carries the new state, as a real click event does.
    event.SetInt(value);
    box->GetEventHandler()->ProcessEvent(event);
}

// Gives each test new temporary program and settings folders, globals with known starting values
// and a frame to parent the dialogs.
class HelpCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Empty catalogue files under de, fr and nl; with these folders the language lists show
        // exactly these three names next to English (the order test expects four).
        for (const char* lang : {"de", "fr", "nl"}) {
            fs::create_directories(m_program / lang);
            std::ofstream(m_program / lang / "quillora.mo") << "";
        }
        // The program folder is saved here and restored in TearDown, because the fixture points it
        // at a temporary folder that is gone after the test.
        m_savedProgramFolder = gProgramFolder;
        gProgramFolder = wxString::FromUTF8((m_program.path().string() + "/").c_str());
        // Settings go to a file in m_store that is new for each test, so StoredOptionKeys can
        // reread what the command wrote, and a test starts with nothing stored.
        gConfig = new wxFileConfig("Quillora", "Velmora", ConfigPath(), wxString(), wxCONFIG_USE_LOCAL_FILE);
        // 177 is the code the language list gives "English (default)" (see the double-click case),
        // so the sheet opens on English.
        gApplicationLanguage = 177;
        // The requested colour mode starts at 0 and the applied one at 1, so a test can tell a
        // stored request from an applied mode.
        gInterfaceColorRequestedMode = 0;
        gInterfaceColorMode = 1;
        gUseImageCache = true;
        gImageCacheSpace = 250;
        gCacheCheckRequested = false;
        gProxyWithAuthentication = false;
        gProxyAuthenticationUsername = "someone";
        gProxyAuthenticationPassword = "";
        gIconFormatSeparatorChar = "@";
        gShowInfoEndOfGeneration = true;
        gEditorNames = {"Inkscape"};
        gEditorPaths = {"/usr/bin/inkscape"};
        gVectorEditorPathnameNew = "";
        // Parent for the commands' dialogs. It is never shown.
        m_frame = new wxFrame(nullptr, wxID_ANY, "host");
    }
    void TearDown() override {
        // A top-level window is ended with Destroy, which wxWidgets completes later rather than
        // deleting it in place.
        m_frame->Destroy();
        // The global is set back to null so that nothing after the test writes through a deleted
        // config.
        delete gConfig;
        gConfig = nullptr;
        gProgramFolder = m_savedProgramFolder;
    }
    wxString ConfigPath() const { return wxString::FromUTF8((m_store / "q.conf").string().c_str()); }
    std::set<std::string> StoredOptionKeys() {
        // wxFileConfig writes its file on Flush or destruction. Without Flush the second object,
        // reading the same file, would not see what gConfig holds.
        gConfig->Flush();
        wxFileConfig config("Quillora", "Velmora", ConfigPath(), wxString(), wxCONFIG_USE_LOCAL_FILE);
        std::set<std::string> keys;
        // Only the /Options group is listed, and only its entries, not subgroups. An empty set
        // means no option was written.
        config.SetPath("/Options");
        wxString name;
        long index = 0;
        for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
            keys.insert(name.utf8_string());
        return keys;
    }

    testsupport::TempDir m_program;
    testsupport::TempDir m_store;
    wxString m_savedProgramFolder;
    wxFrame* m_frame = nullptr;
};

TEST_F(HelpCommandsTest, CancelStoresAndChangesNothing) {
    // The sheet is changed four ways, one of them through Toggle so a handler runs, and then
    // cancelled. The checks that follow show that nothing reached the globals or the file.
    wxTEST_DIALOG(RunPreferencesCommand(m_frame), Expect<PreferencesPropertySheet>([](PreferencesPropertySheet* sheet) {
                      sheet->ThemeButton(2)->SetValue(true);
                      Select(sheet->LanguageList(), "Deutsch");
                      sheet->CacheSlider()->SetValue(400);
                      Toggle(sheet->OptionCheck(0), false);
                      return int(wxID_CANCEL);
                  }));
    EXPECT_TRUE(StoredOptionKeys().empty());
    EXPECT_EQ(gInterfaceColorRequestedMode, 0);
    EXPECT_EQ(gApplicationLanguage, 177);
    EXPECT_EQ(gImageCacheSpace, 250);
    EXPECT_TRUE(gShowInfoEndOfGeneration);
    EXPECT_FALSE(gCacheCheckRequested);
}

TEST_F(HelpCommandsTest, OkStoresThePreferenceKeysThenOneRestartMessage) {
    std::vector<std::string> messages;
    wxTEST_DIALOG(RunPreferencesCommand(m_frame),
                  Expect<PreferencesPropertySheet>([](PreferencesPropertySheet* sheet) {
                      sheet->ThemeButton(2)->SetValue(true);
                      Select(sheet->LanguageList(), "Deutsch");
                      // The hook ends the sheet by returning a code, so the choices are applied by
                      // calling ApplyChoices first, as OK would apply them.
                      sheet->ApplyChoices();
                      return 4;
                  }),
                  MessageInto(messages));
    // These nine option keys are written on OK whether they changed or not. The language is not
    // among them; see the last test, where it is stored only at exit.
    EXPECT_EQ(StoredOptionKeys(),
              (std::set<std::string>{"UpdateAutoApplication", "UpdateAutoStockIcons", "ShowInfoEndOfGeneration",
                                     "CreateTransparentAreasWhenColorizing", "UseVelmoraColorPicker",
                                     "ApplyOverlaysWithoutMasks", "IconFormatSeparatorChar",
                                     "ShowDialogEditOriginalIconCopy", "InterfaceColorRequestedMode"}));
    // 387 is the code the language list gives "Deutsch", as the Return case below shows.
    EXPECT_EQ(gApplicationLanguage, 387);
    EXPECT_EQ(gInterfaceColorRequestedMode, 2);
    // Only the requested mode changes. The applied mode stays 1 until a restart, which the message
    // asks for.
    EXPECT_EQ(gInterfaceColorMode, 1);
    ASSERT_EQ(messages.size(), 1u) << "language and theme changed: one message names both";
    EXPECT_NE(messages[0].find("Please restart the application to apply the language and interface settings."),
              std::string::npos);

    // Either change alone names only itself.
    struct Case {
        // Which of the two settings this round changes, and the phrase the single message must
        // then contain.
        bool language, theme;
        const char* text;
    };
    for (const Case& c : {Case{true, false, "apply the language settings."},
                          Case{false, true, "apply the interface settings."}}) {
        // The globals go back to their starting values so that each round changes exactly one
        // setting. The settings file from the first run stays and is not checked again.
        gApplicationLanguage = 177;
        gInterfaceColorRequestedMode = 0;
        messages.clear();
        wxTEST_DIALOG(RunPreferencesCommand(m_frame),
                      Expect<PreferencesPropertySheet>([c](PreferencesPropertySheet* sheet) {
                          if (c.theme) sheet->ThemeButton(2)->SetValue(true);
                          if (c.language) Select(sheet->LanguageList(), "Deutsch");
                          sheet->ApplyChoices();
                          return 4;
                      }),
                      MessageInto(messages));
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_NE(messages[0].find(c.text), std::string::npos) << messages[0];
    }
}

TEST_F(HelpCommandsTest, OkWithoutChangesShowsNoMessage) {
    wxTEST_DIALOG(RunPreferencesCommand(m_frame), Expect<PreferencesPropertySheet>([](PreferencesPropertySheet* sheet) {
                      sheet->ApplyChoices();
                      // With nothing changed neither flag is set, and since no message-box
                      // expectation is given, a message appearing here would fail the test.
                      EXPECT_FALSE(sheet->m_languageChanged);
                      EXPECT_FALSE(sheet->m_themeChanged);
                      return 4;
                  }));
    EXPECT_FALSE(gCacheCheckRequested);
    // All nine keys are written even when nothing changed, and the cache check is still not
    // requested.
    EXPECT_EQ(StoredOptionKeys().size(), 9u);
}

TEST_F(HelpCommandsTest, SheetEnablingRulesSelectionAndSeparatorExample) {
    gApplicationLanguage = 764;  // Spanish: not installed here
    gProxyAuthenticationPassword = "pw";
    PreferencesPropertySheet sheet(m_frame);
    EXPECT_EQ(sheet.LanguageList()->GetSelection(), wxNOT_FOUND);
    // Deutsch comes before "English (default)": the list is sorted by name.
    EXPECT_EQ(sheet.LanguageList()->GetString(0), "Deutsch");
    // Both proxy fields start disabled, because gProxyWithAuthentication is false.
    EXPECT_FALSE(sheet.ProxyUserField()->IsEnabled());
    EXPECT_FALSE(sheet.ProxyPasswordField()->IsEnabled());
    Toggle(sheet.ProxyCheck(), true);
    EXPECT_TRUE(sheet.ProxyUserField()->IsEnabled());
    EXPECT_TRUE(sheet.ProxyPasswordField()->IsEnabled());
    EXPECT_TRUE(sheet.CacheSlider()->IsEnabled());
    // Turning the cache off disables both the slider and its size label.
    Toggle(sheet.CacheCheck(), false);
    EXPECT_FALSE(sheet.CacheSlider()->IsEnabled());
    EXPECT_FALSE(sheet.CacheScaleLabel()->IsEnabled());
    // Theme button 0 is selected, matching the requested mode 0 set in SetUp.
    EXPECT_TRUE(sheet.ThemeButton(0)->GetValue());

    // The example keeps the separator of the page's construction.
    sheet.SeparatorField()->SetValue("-");
    // After the field was set to "-" the example still shows "@": it keeps the separator the page
    // had when it was built.
    std::vector<std::string> texts;
    CollectTexts(&sheet, texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "(e.g: filename@32x32px.png)"), texts.end());

    // The proxy box is unchecked again, so the user name field is disabled when ApplyChoices runs.
    Toggle(sheet.ProxyCheck(), false);
    sheet.ApplyChoices();
    EXPECT_EQ(gApplicationLanguage, 764) << "no selection keeps the language";
    EXPECT_EQ(gIconFormatSeparatorChar, "-");
    EXPECT_EQ(gProxyAuthenticationUsername, "someone") << "disabled fields are still copied";
}

TEST_F(HelpCommandsTest, CachePageTextFlowsAndTheSliderShowsItsSize) {
    // The label is set from gImageCacheSpace when the sheet is built.
    gImageCacheSpace = 250;
    PreferencesPropertySheet sheet(m_frame);
    EXPECT_EQ(sheet.CacheScaleLabel()->GetLabel(), "250 MB");
    // The user opens the page: every line of its paragraphs lies within the page.
    sheet.Show();
    sheet.GetBookCtrl()->SetSelection(5);
    Settle(200);
    wxWindow* page = sheet.GetBookCtrl()->GetPage(5);
    int paragraphs = 0;
    for (wxWindow* child : page->GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        // Only texts that contain a space count as paragraphs, so single-word labels such as the
        // size label are skipped.
        if (!text || !text->GetLabel().Contains(" ")) continue;
        ++paragraphs;
        // Each line is measured on its own: the text's x position plus that line's width must fit
        // in the page's client width. Passing 0 as the escape character keeps backslashes as they
        // are.
        for (const wxString& line : wxSplit(text->GetLabel(), '\n', 0))
            EXPECT_LE(text->GetPosition().x + text->GetTextExtent(line).x, page->GetClientSize().x) << line;
    }
    // At least two paragraphs were measured, so the loop above did check something.
    EXPECT_GE(paragraphs, 2);

    // The slider gets focus and three Right-arrow presses go through the real input system. The
    // step size is not assumed; the check only needs a value above 250.
    sheet.CacheSlider()->SetFocus();
    Settle(100);
    wxUIActionSimulator sim;
    for (int i = 0; i < 3; ++i) sim.Char(WXK_RIGHT);
    // Simulated keys arrive later, so the test waits until the slider has moved.
    EXPECT_TRUE(SettleUntil([&] { return sheet.CacheSlider()->GetValue() > 250; }));
    // The label may change after the slider does, so the test waits for that as well. The next
    // line reports the result if the wait ran out.
    SettleUntil([&] { return sheet.CacheScaleLabel()->GetLabel() == CacheSizeText(sheet.CacheSlider()->GetValue()); });
    EXPECT_EQ(sheet.CacheScaleLabel()->GetLabel(), CacheSizeText(sheet.CacheSlider()->GetValue()));
    sheet.Hide();
}

TEST_F(HelpCommandsTest, LanguageListOrderSelectionAndConfirmations) {
    // 302 is the code for Français, which is selected when each dialog opens.
    gApplicationLanguage = 302;
    struct Case {
        const char* what;
        std::function<void(vmSelectLanguageDialog*)> act;
        int code;
        int chosen;
    };
    // Selects Deutsch, then sends one key-down event with the given code to the list, the way a
    // key press would reach it.
    auto key = [](int code) {
        return [code](vmSelectLanguageDialog* d) {
            Select(d->GetList(), "Deutsch");
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = code;
            event.SetEventObject(d->GetList());
            d->GetList()->GetEventHandler()->ProcessEvent(event);
        };
    };
    // With a null name the current selection is kept. This is used for OK after the selection has
    // been cleared.
    auto button = [](int id, const char* name) {
        return [id, name](vmSelectLanguageDialog* d) {
            if (name) Select(d->GetList(), name);
            wxCommandEvent event(wxEVT_BUTTON, id);
            event.SetEventObject(d->FindWindow(id));
            d->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
        };
    };
    // Each case gives its action, the return code it must leave and the chosen code; 0 is expected
    // when the dialog is cancelled or nothing is selected.
    const Case cases[] = {
        {"OK", button(wxID_OK, "Nederlands"), 4, 163},
        {"Return", key(WXK_RETURN), 4, 387},
        {"keypad Enter", key(WXK_NUMPAD_ENTER), 4, 387},
        {"double click",
         [](vmSelectLanguageDialog* d) {
             Select(d->GetList(), "English (default)");
             wxCommandEvent event(wxEVT_LISTBOX_DCLICK, d->GetList()->GetId());
             event.SetEventObject(d->GetList());
             d->GetList()->GetEventHandler()->ProcessEvent(event);
         },
         4, 177},
        {"Cancel", button(wxID_CANCEL, "Deutsch"), 16, 0},
        {"Ok without a selection", [&](vmSelectLanguageDialog* d) {
             // Setting wxNOT_FOUND clears the selection.
             d->GetList()->SetSelection(wxNOT_FOUND);
             button(wxID_OK, nullptr)(d);
         }, 4, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog, so each starts from the current language's selection.
        vmSelectLanguageDialog dialog(m_frame);
        std::vector<std::string> names;
        for (const wxString& s : dialog.GetList()->GetStrings()) names.push_back(s.utf8_string());
        EXPECT_EQ(names, (std::vector<std::string>{"Deutsch", "English (default)", "Fran\u00e7ais", "Nederlands"}));
        EXPECT_EQ(dialog.GetList()->GetStringSelection().utf8_string(), "Fran\u00e7ais") << c.what;
        c.act(&dialog);
        EXPECT_EQ(dialog.GetReturnCode(), c.code) << c.what;
        EXPECT_EQ(dialog.GetChosenCode(), c.chosen) << c.what;
    }
}

TEST_F(HelpCommandsTest, LanguageCommandMessagesOnlyForAnotherLanguage) {
    std::vector<std::string> messages;
    // After OK the lambda returns the dialog's own return code, so the hook ends the dialog with
    // what OK set.
    auto choose = [](const char* name) {
        return Expect<vmSelectLanguageDialog>([name](vmSelectLanguageDialog* d) {
            Select(d->GetList(), name);
            wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
            d->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(event);
            return d->GetReturnCode();
        });
    };
    // English is already the language (177), so the language does not change and no message box is
    // expected.
    wxTEST_DIALOG(RunLanguageCommand(m_frame), choose("English (default)"));
    EXPECT_EQ(gApplicationLanguage, 177);
    // A different language is stored at once and brings up exactly one message.
    wxTEST_DIALOG(RunLanguageCommand(m_frame), choose("Fran\u00e7ais"), MessageInto(messages));
    EXPECT_EQ(gApplicationLanguage, 302);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("To apply the language settings, please restart the application."), std::string::npos);
    // The code 16 is what Cancel leaves in the case table, so the language stays as it was.
    wxTEST_DIALOG(RunLanguageCommand(m_frame), Expect<vmSelectLanguageDialog>([](vmSelectLanguageDialog*) {
                      return 16;
                  }));
    EXPECT_EQ(gApplicationLanguage, 302);
    EXPECT_TRUE(StoredOptionKeys().empty()) << "the language is stored at exit only";
}

}  // namespace
