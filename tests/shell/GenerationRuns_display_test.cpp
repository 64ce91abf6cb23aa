// Interactive generation runs on a (virtual) display: the collection run goes through the export
// dialog (answered by the modal hook), offers to create a missing destination, writes its files
// and ends with the end-of-generation dialog; the dialog's controls follow the enable rules; a
// cancelled dialog stores and writes nothing; the selection run takes explicit lists.
#include <gtest/gtest.h>

#include "App.h"
#include "MainFrame.h"
#include "TestSupport.h"
#include "controls/InputWrappers.h"
#include "controls/MessageBox.h"
#include "dialogs/EndOfGenerationDialog.h"
#include "dialogs/ExportDialog.h"
#include "dialogs/GenerationRuns.h"
#include "generation/CommandLineRun.h"
#include "generation/GenerationOptions.h"
#include "library/VmIconCollectionView.h"
#include "platform/Folders.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"

#include "ModalHook.h"
#include "Settle.h"
#include "WindowRun.h"

#include <wx/checkbox.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/fileconf.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// Starts the program's windows with the sample family as the stock icons.
MainFrame* Start() {
    const fs::path config = platform::UserConfigFile().ToStdString();
    fs::create_directories(config.parent_path());
    testsupport::WriteFile(config, "[Folders]\nStockIconsRootPathname=" + testsupport::SampleStockRoot().string() +
                                       "\n[Options]\nShowInfoEndOfGeneration=1\n");
    MainFrame* frame = StartMainWindow();
    Settle(200);
    return frame;
}

void SetCheck(wxDialog* dialog, int id, bool on) {
    auto* box = dynamic_cast<wxCheckBox*>(static_cast<vmDlgExportTo*>(dialog)->Control(id));
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(on);
}

void Click(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

/// Expects the export dialog: checks its title, lets the test set it up, then presses OK (or
/// answers Cancel).
class ExpectExport : public wxExpectModalBase<vmDlgExportTo, ExpectExport> {
public:
    ExpectExport(wxString title, std::function<void(vmDlgExportTo*)> setUp, bool ok = true)
        : m_title(std::move(title)), m_setUp(std::move(setUp)), m_ok(ok) {}

protected:
    int OnInvoked(vmDlgExportTo* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), m_title);
        if (m_setUp) m_setUp(dialog);
        if (!m_ok) return wxID_CANCEL;
        dialog->SetReturnCode(0);
        Click(dialog, wxID_OK);
        return dialog->GetReturnCode();
    }

private:
    wxString m_title;
    std::function<void(vmDlgExportTo*)> m_setUp;
    bool m_ok;
};

/// Expects a message box whose text holds every part, and presses the button.
class ExpectMessage : public wxExpectModalBase<vmMessageBoxDialog, ExpectMessage> {
public:
    ExpectMessage(wxString part, int button) : m_parts{std::move(part)}, m_button(button) {}
    ExpectMessage(std::vector<wxString> parts, int button) : m_parts(std::move(parts)), m_button(button) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        wxString text;
        for (wxWindow* child : dialog->GetChildren()) text += child->GetLabel() + "\n";
        for (const wxString& part : m_parts) EXPECT_TRUE(text.Contains(part)) << "no " << part << " in " << text;
        Click(dialog, m_button);
        return dialog->GetReturnCode();
    }

private:
    std::vector<wxString> m_parts;
    int m_button;
};

/// Expects the end-of-generation dialog; ticks "don't show again" when asked, then presses the
/// button.
class ExpectEnd : public wxExpectModalBase<vmInfoEndOfGenerationDialog, ExpectEnd> {
public:
    ExpectEnd(bool dontShowAgain, int button) : m_dontShow(dontShowAgain), m_button(button) {}

protected:
    int OnInvoked(vmInfoEndOfGenerationDialog* dialog) const override {
        static_cast<wxCheckBox*>(dialog->FindWindow(1000))->SetValue(m_dontShow);
        Click(dialog, m_button);
        return dialog->GetReturnCode();
    }

private:
    bool m_dontShow;
    int m_button;
};

void OnlyPngAndIco(vmDlgExportTo* dialog, const wxString& folder) {
    for (int id : {exportid::kSvg, exportid::kXaml, exportid::kPs, exportid::kEps, exportid::kPdf, exportid::kFont,
                   exportid::kBmp, exportid::kBmp24, exportid::kJpeg, exportid::kIcns})
        SetCheck(dialog, id, false);
    SetCheck(dialog, exportid::kPng, true);
    SetCheck(dialog, exportid::kIco, true);
    for (int id = exportid::kFirstScale; id <= exportid::kLastScale; ++id)
        SetCheck(dialog, id, id == exportid::kFirstScale);
    static_cast<wxVmTextCtrl*>(dialog->Control(exportid::kPath))->SetValue(folder);
}

}  // namespace

TEST(GenerationRuns, CollectionRunThroughTheExportAndEndDialogs) {
    MainFrame* frame = Start();
    testsupport::TempDir dir;
    const wxString sample =
        wxString::FromUTF8((testsupport::SourceDir() / "data" / "collections" / "Sample.vmicp").string());
    ASSERT_TRUE(frame->OpenCollection(sample));
    wxString opened;
    vmInfoEndOfGenerationDialog::FolderOpener() = [&](const wxString& folder) { opened = folder; };

    // A destination two levels below a missing folder: the dialog offers to create it.
    const wxString destination = wxString::FromUTF8((dir / "new" / "icons").string());
    wxCommandEvent command(wxEVT_MENU, cmd::kCreateCollectionIconFiles);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(command),
                  ExpectExport("Create Collection Icon Files (Sample.vmicp) - 6 icons",
                               [&](vmDlgExportTo* d) { OnlyPngAndIco(d, destination + "  "); }),
                  ExpectMessage("Would you like to create directory", kMessageBoxYesId),
                  ExpectEnd(true, 1001));
    Settle(50);

    EXPECT_EQ(gExportFolder, destination) << "trailing blanks are removed";
    EXPECT_EQ(opened, destination) << "Open Folder opens the destination";
    EXPECT_FALSE(gShowInfoEndOfGeneration);
    for (const char* name : {"Home", "Folder", "File Checked", "Settings", "Mail", "mail_2"}) {
        EXPECT_TRUE(fs::exists(dir / "new" / "icons" / "png" / "1x" / "large" / (std::string(name) + ".png"))) << name;
        EXPECT_TRUE(fs::exists(dir / "new" / "icons" / "ico" / (std::string(name) + ".ico"))) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "new" / "icons" / "svg"));
    EXPECT_FALSE(fs::exists(dir / "new" / "icons" / "png" / "2x"));
    // The confirmed options are stored.
    bool ico = false, svg = true;
    gConfig->Read("Options/Export/BitmapIcoIcons", &ico);
    gConfig->Read("Options/Export/VectorSvgIcons", &svg);
    EXPECT_TRUE(ico);
    EXPECT_FALSE(svg);

    // With the dialog turned off, a second run ends without it; a cancelled export dialog stores
    // and writes nothing.
    gConfig->Write("Options/Export/BitmapIcoIcons", false);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(command),
                  ExpectExport("Create Collection Icon Files (Sample.vmicp) - 6 icons",
                               [&](vmDlgExportTo* d) {
                                   OnlyPngAndIco(d, wxString::FromUTF8((dir / "cancelled").string()));
                               },
                               false));
    EXPECT_FALSE(fs::exists(dir / "cancelled"));
    gConfig->Read("Options/Export/BitmapIcoIcons", &ico);
    EXPECT_FALSE(ico) << "a cancelled dialog stores nothing";
    vmInfoEndOfGenerationDialog::FolderOpener() = nullptr;  // it refers to this test's variable
    Settle(100);
    StopMainWindow(frame);
}

TEST(GenerationRuns, EndDialogListsTheSizesIcoAndIcnsLeftOut) {
    MainFrame* frame = Start();
    testsupport::TempDir dir;
    const wxString sample =
        wxString::FromUTF8((testsupport::SourceDir() / "data" / "collections" / "Sample.vmicp").string());
    ASSERT_TRUE(frame->OpenCollection(sample));
    gShowInfoEndOfGeneration = true;

    // 1x, 1.25x (40 pixels: no ICNS size) and 10x (320 pixels: more than an ICO holds).
    const wxString destination = wxString::FromUTF8((dir / "out").string());
    wxString shown;
    class ReadEnd : public wxExpectModalBase<vmInfoEndOfGenerationDialog, ReadEnd> {
    public:
        explicit ReadEnd(wxString& text) : m_text(text) {}

    protected:
        int OnInvoked(vmInfoEndOfGenerationDialog* dialog) const override {
            // Wrapping breaks a long note at a blank: blanks and line ends count alike.
            for (wxWindow* child : dialog->GetChildren()) m_text += child->GetLabel() + " ";
            m_text.Replace("\n", " ");
            Click(dialog, wxID_OK);
            return dialog->GetReturnCode();
        }

    private:
        wxString& m_text;
    };
    fs::create_directories(dir / "out");
    wxCommandEvent command(wxEVT_MENU, cmd::kCreateCollectionIconFiles);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(command),
                  ExpectExport("Create Collection Icon Files (Sample.vmicp) - 6 icons",
                               [&](vmDlgExportTo* d) {
                                   OnlyPngAndIco(d, destination);
                                   SetCheck(d, exportid::kPng, false);
                                   SetCheck(d, exportid::kIcns, true);
                                   SetCheck(d, exportid::kFirstScale + 1, true);
                                   SetCheck(d, exportid::kFirstScale + 7, true);
                               }),
                  ReadEnd(shown));
    EXPECT_TRUE(shown.Contains("Congratulations!")) << shown;
    EXPECT_TRUE(shown.Contains("ICO files hold sizes up to 256 pixels: 320 pixels left out")) << shown;
    // One line names every size left out (the small and large icons at 1.25x and 10x).
    EXPECT_TRUE(shown.Contains("ICNS files hold sizes 16, 32, 48, 64, 128, 256, 512 and 1024 pixels: 20, 40, 160, "
                               "320 pixels left out"))
        << shown;
    EXPECT_EQ(shown.Freq(wxUniChar(0x2022)), 3) << shown;  // one bullet a note
    EXPECT_TRUE(fs::exists(dir / "out" / "ico" / "Home.ico"));
    StopMainWindow(frame);
}

TEST(GenerationRuns, ExportDialogControlsFollowTheEnableRules) {
    MainFrame* frame = Start();
    {
        vmDlgExportTo dialog(frame, "Export", "~");
        EXPECT_EQ(dialog.GetPath(), wxGetHomeDir());
        const struct {
            std::vector<int> on;
        } states[] = {{{}}, {{exportid::kXaml}}, {{exportid::kXaml, exportid::kXamlDictionary, exportid::kFont}},
                      {{exportid::kPng, exportid::kCustom}}, {{exportid::kMonochrome, exportid::kOverlaysSeparately}},
                      {{exportid::kIcns, exportid::kMonochrome}}};
        const int boxes[] = {exportid::kXaml, exportid::kXamlDictionary, exportid::kFont,      exportid::kPng,
                             exportid::kBmp,  exportid::kBmp24,          exportid::kJpeg,      exportid::kIco,
                             exportid::kIcns, exportid::kCustom,         exportid::kMonochrome, exportid::kOverlaysSeparately};
        for (const auto& state : states) {
            ExportChecks checks;
            for (int id : boxes) {
                const bool on = std::find(state.on.begin(), state.on.end(), id) != state.on.end();
                SetCheck(&dialog, id, on);
            }
            dialog.UpdateControls();
            for (int id : state.on) {
                if (id == exportid::kXaml) checks.xaml = true;
                if (id == exportid::kXamlDictionary) checks.xamlDictionary = true;
                if (id == exportid::kFont) checks.font = true;
                if (id >= exportid::kPng && id <= exportid::kIcns) checks.raster[id - exportid::kPng] = true;
                if (id == exportid::kCustom) checks.custom = true;
                if (id == exportid::kMonochrome) checks.monochrome = true;
                if (id == exportid::kOverlaysSeparately) checks.overlaysSeparately = true;
            }
            checks.customSizes = gBitmapCustomSizes.size();
            for (const auto& [id, enabled] : ExportDialogEnables(checks)) {
                ASSERT_NE(dialog.Control(id), nullptr) << id;
                EXPECT_EQ(dialog.Control(id)->IsEnabled(), enabled) << "control " << id;
            }
        }
        // Disabled boxes keep their state.
        SetCheck(&dialog, exportid::kIcns, false);
        SetCheck(&dialog, exportid::kFirstScale, true);
        dialog.UpdateControls();
        EXPECT_FALSE(dialog.Control(exportid::kFirstScale)->IsEnabled());
        EXPECT_TRUE(static_cast<wxCheckBox*>(dialog.Control(exportid::kFirstScale))->GetValue());
    }
    // The toolkit's queued events of the destroyed dialog are handled before anything else runs.
    Settle(100);
    StopMainWindow(frame);
}

TEST(GenerationRuns, SelectionRunTakesExplicitListsAndRefusesABadFontIndex) {
    MainFrame* frame = Start();
    testsupport::TempDir dir;
    const fs::path line = testsupport::SampleStockRoot() / "Quill Basics" / "Line" / "large";
    SelectionFiles selection;
    selection.icons = {wxString::FromUTF8((line / "home.vmvi").string()), wxString::FromUTF8((line / "star.vmvi").string())};
    selection.overlays = {wxString::FromUTF8(
        (testsupport::SampleStockRoot() / "Quill Basics" / "Overlays" / "large" / "plus.1.vmvi").string())};
    const wxString folder = wxString::FromUTF8(dir.path().string());
    gShowInfoEndOfGeneration = false;  // the run ends without the end dialog

    // Font icons with a bad first index keep the dialog open; Cancel then ends the run.
    wxTEST_DIALOG(GenerateIconFiles(selection, IconCompositionSettings(), frame),
                  ExpectExport("Create Generated Icon Files - 2 icons",
                               [&](vmDlgExportTo* d) {
                                   OnlyPngAndIco(d, folder);
                                   SetCheck(d, exportid::kFont, true);
                                   static_cast<wxVmTextCtrl*>(d->Control(exportid::kFontIndex))->SetValue("0x1F");
                               }),
                  ExpectMessage("Please specify a valid First Icon Index.", kMessageBoxOkId));
    EXPECT_FALSE(fs::exists(dir / "png"));
    Settle(100);

    wxTEST_DIALOG(GenerateIconFiles(selection, IconCompositionSettings(), frame),
                  ExpectExport("Create Generated Icon Files - 2 icons", [&](vmDlgExportTo* d) { OnlyPngAndIco(d, folder); }));
    // Without small icons there are no "large" and "small" folders.
    EXPECT_TRUE(fs::exists(dir / "png" / "1x" / "home-plus.1.png"));
    EXPECT_TRUE(fs::exists(dir / "png" / "1x" / "star-plus.1.png"));
    SettleUntil([&] { return fs::exists(dir / "ico" / "star-plus.1.ico"); });
    EXPECT_TRUE(fs::exists(dir / "ico" / "star-plus.1.ico"));
    StopMainWindow(frame);
}

TEST(GenerationRuns, TheDialogsRunWritesWhatTheCommandLineWrites) {
    // The dialog's run and the command line's are one run: on the same collection with the same
    // formats and sizes they write the same files, byte for byte, and both use every processor.
    MainFrame* frame = Start();
    testsupport::TempDir dir;
    const wxString sample =
        wxString::FromUTF8((testsupport::SourceDir() / "data" / "collections" / "Sample.vmicp").string());
    ASSERT_TRUE(frame->OpenCollection(sample));
    const wxString dialogFolder = wxString::FromUTF8((dir / "dialog").string());
    wxCommandEvent command(wxEVT_MENU, cmd::kCreateCollectionIconFiles);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(command),
                  ExpectExport("Create Collection Icon Files (Sample.vmicp) - 6 icons",
                               [&](vmDlgExportTo* d) {
                                   OnlyPngAndIco(d, dialogFolder);
                                   SetCheck(d, exportid::kSvg, true);
                                   SetCheck(d, exportid::kIcns, true);
                               }),
                  ExpectMessage("Would you like to create directory", kMessageBoxYesId), ExpectEnd(false, wxID_OK));
    Settle(50);

    // The command line's run with the options the dialog confirmed.
    gCommandLineCollectionFile = sample;
    gCommandLineDestinationFolder = wxString::FromUTF8((dir / "cli").string());
    std::vector<wxString> lines;
    EXPECT_EQ(RunCommandLineGeneration([&](const wxString& line) { lines.push_back(line); }), kExitSuccess)
        << (lines.empty() ? wxString() : lines.back());
    gCommandLineCollectionFile.clear();
    gCommandLineDestinationFolder.clear();

    std::map<std::string, std::string> fromDialog, fromCommandLine;
    for (const auto& [root, files] : {std::pair{dir / "dialog", &fromDialog}, std::pair{dir / "cli", &fromCommandLine}})
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                (*files)[fs::relative(entry.path(), root).string()] = testsupport::ReadFile(entry.path());
    EXPECT_GE(fromDialog.size(), 18u);  // SVG, PNG, ICO and ICNS of six items
    EXPECT_TRUE(fromDialog == fromCommandLine);
    for (const auto& [name, bytes] : fromDialog)
        EXPECT_TRUE(fromCommandLine.count(name) && fromCommandLine[name] == bytes) << name;
    StopMainWindow(frame);
}

// An item whose overlay is not there is left out and named, as the command line names it: the
// run ends with a message that it is incomplete, never with the end dialog's congratulations.
TEST(GenerationRuns, CollectionRunNamesTheItemsItLeavesOut) {
    MainFrame* frame = Start();
    testsupport::TempDir dir;
    std::string text = testsupport::ReadFile(testsupport::SourceDir() / "data" / "collections" / "Sample.vmicp");
    const size_t at = text.find(">plus.vmvi<");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, ">nosuch.vmvi<");
    ASSERT_TRUE(testsupport::WriteFile(dir / "Sample.vmicp", text));
    ASSERT_TRUE(frame->OpenCollection(wxString::FromUTF8((dir / "Sample.vmicp").string())));
    fs::create_directories(dir / "out");
    wxCommandEvent command(wxEVT_MENU, cmd::kCreateCollectionIconFiles);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(command),
                  ExpectExport("Create Collection Icon Files (Sample.vmicp) - 6 icons",
                               [&](vmDlgExportTo* d) {
                                   OnlyPngAndIco(d, wxString::FromUTF8((dir / "out").string()));
                                   SetCheck(d, exportid::kPng, false);
                               }),
                  ExpectMessage(std::vector<wxString>{"Icon generation incomplete: 1 collection items missing; 5 files "
                                                      "were written for the others.",
                                                      "1 of 6 collection items skipped",
                                                      "Not found: \"Home\" (Quill Basics/Line/home.vmvi + nosuch.vmvi)"},
                                kMessageBoxOkId));
    EXPECT_FALSE(fs::exists(dir / "out" / "Home.ico"));
    EXPECT_TRUE(fs::exists(dir / "out" / "Folder.ico"));
    StopMainWindow(frame);
}

TEST(GenerationRuns, NewFolderPressedThreeTimesMakesThreeFoldersSideBySide) {
    MainFrame* frame = Start();
    testsupport::TempDir dir;
    const wxString folder = wxString::FromUTF8(dir.path().string());
    {
        vmDlgExportTo dialog(frame, "Export", folder);
        dialog.SetSize(900, 760);
        dialog.Show();
        Settle(400);
        wxWindow* button = dialog.FindWindow(1004);
        ASSERT_NE(button, nullptr);
        wxUIActionSimulator sim;
        for (int press = 0; press < 3; ++press) {
            sim.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
            Settle(150);
            sim.MouseClick();  // also ends the naming of the folder made before
            Settle(400);
        }
        // The label of the last one is still being edited: Escape keeps its name.
        sim.Char(WXK_ESCAPE);
        SettleUntil([&] { return fs::is_directory(dir / "NewName"); });
        EXPECT_TRUE(fs::is_directory(dir / "NewName"));
        EXPECT_TRUE(fs::is_directory(dir / "NewName0"));
        EXPECT_TRUE(fs::is_directory(dir / "NewName1"));
        EXPECT_FALSE(fs::exists(dir / "NewName" / "NewName")) << "the new folders are nested";
        dialog.Hide();
    }
    Settle(100);
    StopMainWindow(frame);
}

namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

/// The run's progress dialog while it is shown.
wxGenericProgressDialog* ShownProgressDialog() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(window); dialog && dialog->IsShown()) return dialog;
    return nullptr;
}

/// The texts of the dialog's labels, one after the other.
wxString LabelTexts(wxWindow* dialog) {
    wxString text;
    for (wxWindow* child : dialog->GetChildren())
        if (dynamic_cast<wxStaticText*>(child)) text += child->GetLabel() + "\n";
    return text;
}

/// Expects the question after Cancel, notes when it came, and answers Yes.
class AnswerCancelQuestion : public wxExpectModalBase<vmMessageBoxDialog, AnswerCancelQuestion> {
public:
    explicit AnswerCancelQuestion(Clock::time_point& askedAt) : m_askedAt(askedAt) {}

protected:
    int OnInvoked(vmMessageBoxDialog* dialog) const override {
        m_askedAt = Clock::now();
        EXPECT_TRUE(LabelTexts(dialog).Contains("Do you really want to cancel icon generation?")) << LabelTexts(dialog);
        Click(dialog, kMessageBoxYesId);
        return dialog->GetReturnCode();
    }

private:
    Clock::time_point& m_askedAt;
};

}  // namespace

TEST(GenerationRuns, CancelWhileInkscapeWorksStopsItAtOnce) {
    // PDF icons of a collection: Inkscape (a stand-in that takes a minute) converts them after the
    // step's items. Meanwhile the progress dialog shows it at work, and its Cancel button, clicked,
    // asks the usual question at once; Yes ends the run at once, long before the stand-in would
    // end: Inkscape is stopped, and neither a PDF file nor a work folder is left.
    MainFrame* frame = Start();
    testsupport::TempDir dir, tmp;
    const fs::path pids = tmp / "pids";
    const int standInSeconds = 60;
    testsupport::ScopedEnv inkscape("INKSCAPE_EXE",
                                    testsupport::WriteSlowStandIn(tmp.path(), pids, standInSeconds).string());
    const wxString sample =
        wxString::FromUTF8((testsupport::SourceDir() / "data" / "collections" / "Sample.vmicp").string());
    ASSERT_TRUE(frame->OpenCollection(sample));
    fs::create_directories(dir / "out");
    const wxString destination = wxString::FromUTF8((dir / "out").string());

    // Watches the progress dialog; once it shows Inkscape at work, clicks its Cancel button.
    wxString shownWhileWorking;
    bool clicked = false;
    Clock::time_point clickedAt, askedAt;
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxGenericProgressDialog* progress = ShownProgressDialog();
        if (clicked || !progress || testsupport::StandInPids(pids).empty()) return;
        const wxString labels = LabelTexts(progress);
        wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
        if (!labels.Contains("(Inkscape: ") || !cancel || !cancel->IsEnabled()) return;
        shownWhileWorking = labels;
        clicked = true;
        wxUIActionSimulator sim;
        sim.MouseMove(cancel->GetScreenPosition() + wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
        clickedAt = Clock::now();
        sim.MouseClick();
    });
    watcher.Start(50);
    wxCommandEvent command(wxEVT_MENU, cmd::kCreateCollectionIconFiles);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(command),
                  ExpectExport("Create Collection Icon Files (Sample.vmicp) - 6 icons",
                               [&](vmDlgExportTo* d) {
                                   OnlyPngAndIco(d, destination);
                                   SetCheck(d, exportid::kPng, false);
                                   SetCheck(d, exportid::kIco, false);
                                   SetCheck(d, exportid::kPdf, true);
                               }),
                  AnswerCancelQuestion(askedAt));
    const Clock::time_point endedAt = Clock::now();
    watcher.Stop();
    Settle(50);

    ASSERT_TRUE(clicked) << "the progress dialog never showed Inkscape at work";
    EXPECT_TRUE(shownWhileWorking.Contains("PDF Icons... (Inkscape: 0 of ")) << shownWhileWorking;
    const double limit = testsupport::StoppedWithinSeconds(standInSeconds);
    ::testing::Test::RecordProperty("click_to_question_ms", int(1000 * SecondsBetween(clickedAt, askedAt)));
    ::testing::Test::RecordProperty("yes_to_end_ms", int(1000 * SecondsBetween(askedAt, endedAt)));
    EXPECT_LT(SecondsBetween(clickedAt, askedAt), limit) << "the click was not answered soon";
    EXPECT_LT(SecondsBetween(askedAt, endedAt), limit) << "the run did not end soon after Yes";
    EXPECT_EQ(ShownProgressDialog(), nullptr);
    const std::vector<int> started = testsupport::StandInPids(pids);
    EXPECT_FALSE(started.empty());
    for (int pid : started) EXPECT_FALSE(testsupport::ProcessExists(pid)) << "Inkscape still runs";
    for (const auto& entry : fs::recursive_directory_iterator(dir / "out")) {
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
        EXPECT_EQ(entry.path().filename().string().find(".quillora-"), std::string::npos) << entry.path();
    }
    StopMainWindow(frame);
}
