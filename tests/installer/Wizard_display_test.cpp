// The installation wizard under a virtual display: every path through its pages, with real files
// installed into a temporary folder, the exit confirmation and the abort question answered both
// ways, and the file-copy error dialog's answers.

#include "ModalHook.h"
#include "Settle.h"
#include "TestSupport.h"

#include "core/CopyEngine.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/PostInstall.h"
#include "core/Registry.h"
#include "core/StringTable.h"
#include "core/WizardFlow.h"
#include "wizard/CopyErrorDialog.h"
#include "wizard/CopyJob.h"
#include "wizard/ExitConfirmDialog.h"
#include "wizard/InstallApp.h"
#include "wizard/InstallFonts.h"
#include "wizard/Questions.h"
#include "wizard/WizardSheet.h"
#include "controls/CheckBox.h"
#include "controls/Theme.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

/// The payload the copy page installs in these tests: a few files, one in a sub-folder.
const char* const kPayload[][2] = {
    {"quillora", "#!/bin/sh\necho quillora\n"},
    {"usage.html", "<html><body>usage</body></html>\n"},
    {"de/quillora.mo", "German catalogue"},
    {"fr/quillora.mo", "French catalogue"},
};

/// A small uninstaller packed as the installer carries one ("VMZB", size, zlib stream): an
/// installation without its uninstaller fails.
const std::vector<unsigned char>& PackedUninstaller()
{
    // Built once and kept for the whole test run, so the pointer that SetUp passes to
    // SetUninstallerResource stays valid whether or not that call copies the bytes. The layout is
    // 4 magic bytes, then the unpacked size in 4 little-endian bytes, then the zlib stream.
    static const std::vector<unsigned char> packed = [] {
        const std::string program = "#!/bin/sh\nexit 0\n";
        // compressBound gives the largest stream zlib can produce for this input; compress2 then
        // overwrites `size` with the length it really wrote.
        uLongf size = compressBound(static_cast<uLong>(program.size()));
        std::vector<unsigned char> out(8 + size);
        // The stream is written after the 8-byte header, at level 9.
        compress2(out.data() + 8, &size, reinterpret_cast<const Bytef*>(program.data()),
                  static_cast<uLong>(program.size()), 9);
        // Trims the worst-case buffer down to the header plus the stream that was actually
        // written.
        out.resize(8 + size);
        const char magic[] = "VMZB";
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<unsigned char>(magic[i]);
            // Stores the unpacked length lowest byte first. The 17-byte script gives 17, 0, 0, 0.
            out[4 + i] = static_cast<unsigned char>(program.size() >> (8 * i));
        }
        return out;
    }();
    return packed;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes. A missing file yields an empty string, so a comparison
    // against the expected contents fails instead of throwing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture for every windowed test. Each test gets fresh install globals, its own payload and
// target folder under HOME, and the folder-copy job without delay. It also owns the sheet that
// Open created until TearDown destroys it.
class Wizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetInstallDefaults();
        gInstalledFiles.clear();
        gAgreementAccepted = false;
        gLanguageChanged = false;
        // Language 2 is English. Tests that switch language set it back, because the globals
        // outlive each test.
        SetInstallLanguage(2);
        gTotalBytes = 125000000;
        CreateInstallFonts();
        SetThemeMode(1);
        // s_count only grows, so every test, including repeated ones, gets a folder name that is
        // not yet used.
        m_root = fs::path(std::getenv("HOME")) / ("wizard-" + std::to_string(++s_count));
        m_payload = m_root / "payload";
        for (const auto& file : kPayload) {
            fs::create_directories((m_payload / file[0]).parent_path());
            std::ofstream(m_payload / file[0], std::ios::binary) << file[1];
        }
        m_target = m_root / "Apps" / "Quillora";
        gTargetDir = m_target.string();
        // An installation without this packed uninstaller fails, so every test needs it.
        SetUninstallerResource(PackedUninstaller().data(), PackedUninstaller().size());
        UseDelay(0);
        // Each test installs into a folder of its own: no earlier test's installation is recorded.
        if (RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora"))
            DeleteRegistryTree(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora");
    }

    void TearDown() override
    {
        // Tests that destroy the sheet themselves, or hand it back to RunInstallation, set m_sheet
        // to null so it is not destroyed twice.
        if (m_sheet)
            m_sheet->Destroy();
        // Lets the delayed destruction and any pending events run before the next test's SetUp
        // resets the globals.
        Settle(20);
        // An empty factory leaves the next test with no copy job unless it installs one.
        // BuildWithoutProgramFilesEndsOnTheErrorPage relies on that state.
        SetCopyJobFactory({});
    }

    // Makes the copy page copy the test payload folder, passing `ms` through as the job's delay.
    // The lambda captures the path by value, so it does not read fixture members when it is called
    // later.
    void UseDelay(int ms)
    {
        const std::string payload = m_payload.string();
        SetCopyJobFactory([payload, ms] { return MakeFolderCopyJob(payload, ms); });
    }

    WizardSheet& Open(SheetMode mode)
    {
        // Created without a parent and not shown modally. The fixture keeps the pointer so the
        // helpers and TearDown can reach the sheet.
        m_sheet = new WizardSheet(nullptr, mode);
        m_sheet->Show();
        // Start runs after Show so that the first page is laid out on a visible window before the
        // test reads button state.
        m_sheet->Start();
        Settle(30);
        return *m_sheet;
    }

    /// Presses a sheet button as a user can: only a shown and enabled one.
    void Press(int buttonId)
    {
        wxButton* button = m_sheet->Button(buttonId);
        // A fatal assertion here only returns from Press. The calling test goes on, with the
        // failure recorded and naming the page.
        ASSERT_TRUE(button->IsShown()) << buttonId << " on page " << m_sheet->CurrentPageId();
        ASSERT_TRUE(button->IsEnabled()) << buttonId << " on page " << m_sheet->CurrentPageId();
        // Sends the same command event a click would send, straight to the button, so the sheet's
        // own handler decides what happens next.
        wxCommandEvent event(wxEVT_BUTTON, buttonId);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
        Settle(20);
    }

    // Looks a control up by id among the page's child windows. The result is null when the id is
    // absent or the control has another type.
    template <typename T>
    T* Control(int pageId, int controlId)
    {
        return dynamic_cast<T*>(m_sheet->Page(pageId)->FindWindow(controlId));
    }

    void Accept()
    {
        VmCheckBox* box = Control<VmCheckBox>(kPageAgreement, 1012);
        ASSERT_NE(box, nullptr);
        // Setting the value is followed by the checkbox event with int 1, so that the sheet's
        // handler runs and can enable Next.
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, 1012);
        event.SetEventObject(box);
        event.SetInt(1);
        box->ProcessWindowEvent(event);
    }

    /// From the welcome page to the destination page, with the agreement accepted.
    void WalkToDestination()
    {
        EXPECT_EQ(m_sheet->CurrentPageId(), kPageWelcome);
        Press(kButtonNext);
        EXPECT_EQ(m_sheet->CurrentPageId(), kPageInformation);
        Press(kButtonNext);
        EXPECT_EQ(m_sheet->CurrentPageId(), kPageAgreement);
        // Next must stay disabled on the agreement page until Accept has run.
        // AbortQuestionAnsweredBothWays clears gAgreementAccepted before walking again for this
        // reason.
        EXPECT_FALSE(m_sheet->Button(kButtonNext)->IsEnabled());
        Accept();
        Press(kButtonNext);
        EXPECT_EQ(m_sheet->CurrentPageId(), kPageDestination);
    }

    void SetFolder(const std::string& folder)
    {
        // ChangeValue sends no text event, so the sheet only sees the folder when Next reads the
        // field.
        Control<wxTextCtrl>(kPageDestination, 1014)->ChangeValue(wxString::FromUTF8(folder));
    }

    bool WaitForPage(int pageId)
    {
        // True once the page is shown, false if SettleUntil gives up after its limit of 300.
        return SettleUntil([&] { return m_sheet->CurrentPageId() == pageId; }, 300);
    }

    void ExpectInstalled()
    {
        for (const auto& file : kPayload)
            EXPECT_EQ(ReadFile(m_target / file[0]), file[1]) << file[0];
        // The count must equal the payload exactly, so a file listed twice or a missing entry
        // fails, as well as a wrong byte.
        EXPECT_EQ(gInstalledFiles.size(), std::size(kPayload));
        for (const std::string& path : gInstalledFiles)
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }

    /// Packs `names` of the payload with gcab (MSZIP) and makes the copy page extract that cabinet
    /// with the copy engine into gTargetDir; false when gcab failed.
    bool UseGcabCabinet(std::vector<wxString> names)
    {
        const std::string cab = (m_root / "main.cab").string();
        // The argument vector becomes gcab -c -z <cab> followed by the file names. The names are
        // relative, which is why the command runs inside the payload folder.
        names.insert(names.begin(), {"gcab", "-c", "-z", wxString::FromUTF8(cab)});
        std::vector<const wchar_t*> argv;
        // The pointers point into `names`, which lives until this function returns, past the
        // synchronous wxExecute.
        for (const wxString& a : names)
            argv.push_back(a.wc_str());
        // wxExecute expects a null-terminated argument array.
        argv.push_back(nullptr);
        wxExecuteEnv env;
        env.cwd = m_payload.string();
        // Any exit status other than 0, including a failure to start gcab, makes the caller's
        // ASSERT stop the test.
        if (wxExecute(argv.data(), wxEXEC_SYNC, nullptr, &env) != 0)
            return false;
        // gTargetDir is read only when the factory runs, that is after the destination page has
        // set it, not when this helper is called.
        SetCopyJobFactory([cab] { return MakeCabinetCopyJob({CopyPart{CabinetSource::FromFile(cab), gTargetDir}}); });
        return true;
    }

    // Shared by all tests of the fixture, so the folder numbers keep counting across them.
    static inline int s_count = 0;
    fs::path m_root, m_payload, m_target;
    WizardSheet* m_sheet = nullptr;
};

/// Answers the file-copy error dialog after running `fix` (e.g. freeing the blocked file).
class AnswerCopyError : public wxExpectModalBase<CopyErrorDialog, AnswerCopyError> {
public:
    // `answer` is one of CopyJob's answer codes and becomes the dialog's result. `fix` may be
    // empty.
    AnswerCopyError(int answer, std::function<void()> fix = {}) : m_answer(answer), m_fix(std::move(fix))
    {
    }

protected:
    int OnInvoked(CopyErrorDialog* dialog) const override
    {
        // The blocked file is always usage.html in these tests, so the dialog must name it in
        // control 1003.
        EXPECT_EQ(dialog->FindWindow(1003)->GetLabel(), "usage.html");
        // The fix runs before the answer is returned, so a Retry already finds the path free.
        if (m_fix)
            m_fix();
        return m_answer;
    }

private:
    int m_answer;
    std::function<void()> m_fix;
};

/// Answers one of the wizard's questions or messages with `answer`.
class AnswerQuestion : public wxExpectModalBase<wxGenericMessageDialog, AnswerQuestion> {
public:
    explicit AnswerQuestion(int answer) : m_answer(answer) {}

protected:
    // The wizard's questions and messages are generic message dialogs. The returned id, such as
    // wxID_YES, becomes their result.
    int OnInvoked(wxGenericMessageDialog*) const override { return m_answer; }

private:
    int m_answer;
};

/// Answers a question that must name `file` (another program's file in the way, a folder others
/// can change).
class AnswerForeignFiles : public wxExpectModalBase<wxGenericMessageDialog, AnswerForeignFiles> {
public:
    AnswerForeignFiles(int answer, std::string file) : m_answer(answer), m_file(std::move(file)) {}

protected:
    int OnInvoked(wxGenericMessageDialog* dialog) const override
    {
        // The message must contain the path, for example the world-writable folder itself rather
        // than the Quillora folder inside it.
        EXPECT_NE(dialog->GetMessage().utf8_string().find(m_file), std::string::npos)
            << dialog->GetMessage();
        return m_answer;
    }

private:
    int m_answer;
    std::string m_file;
};

/// Hands a question or message to `inspect`, then answers it with `answer`.
class InspectQuestion : public wxExpectModalBase<wxGenericMessageDialog, InspectQuestion> {
public:
    InspectQuestion(std::function<void(wxGenericMessageDialog*)> inspect, int answer)
        : m_inspect(std::move(inspect)), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxGenericMessageDialog* dialog) const override
    {
        // The inspector runs while the dialog is still alive, so it can copy texts out of it.
        m_inspect(dialog);
        return m_answer;
    }

private:
    std::function<void(wxGenericMessageDialog*)> m_inspect;
    int m_answer;
};

/// Drives a wizard sheet that the installation shows modally; returns what the driver returns.
class DriveSheet : public wxExpectModalBase<WizardSheet, DriveSheet> {
public:
    explicit DriveSheet(std::function<int(WizardSheet&)> drive) : m_drive(std::move(drive)) {}

protected:
    // Under wxTEST_DIALOG the sheet's ShowModal does not run its own loop. The hook therefore
    // shows and starts the sheet, drives it, and returns the driver's code as the ShowModal
    // result.
    int OnInvoked(WizardSheet* sheet) const override
    {
        sheet->Show();
        sheet->Start();
        Settle(30);
        const int code = m_drive(*sheet);
        // Hidden, not destroyed: the installation code that created the sheet still owns it.
        sheet->Hide();
        return code;
    }

private:
    std::function<int(WizardSheet&)> m_drive;
};

/// The program's own follow-up steps, recorded.
class RecordedSteps : public InstallSteps {
public:
    // The windowed steps returned by MakeGuiSteps must run the wizard themselves, so reaching
    // either of these base steps fails the test.
    void RunWizard() override { ADD_FAILURE() << "the wizard runs in the windowed steps"; }
    void RunCopy() override { ADD_FAILURE() << "no quiet copy here"; }
    // Counts how often the follow-up step was asked for.
    // WholeRunRebuildsAfterALanguageChangeAndFollowsUp expects exactly one.
    void CreateDesktopShortcut() override { ++shortcuts; }
    void LaunchApplication(const std::string&) override {}
    int shortcuts = 0;
};

TEST_F(Wizard, WholeRunRebuildsAfterALanguageChangeAndFollowsUp)
{
    RecordedSteps base;
    // The windowed steps wrap `base`, so follow-up steps that are not windowed land in the
    // recorded overrides.
    const std::unique_ptr<InstallSteps> steps = MakeGuiSteps(base, nullptr);
    wxString rebuiltTitle;
    // The two expectations must match two modal showings in this order: first the English sheet,
    // then the sheet rebuilt in German.
    wxTEST_DIALOG(RunInstallation(*steps),
                  DriveSheet([&](WizardSheet& sheet) {
                      // Deutsch: the sheet closes and is built again in German.
                      m_sheet = &sheet;
                      wxChoice* languages = Control<wxChoice>(kPageWelcome, 1092);
                      // Selection 0 maps to language index 1, one above the selection, as 3 maps
                      // to 4 in LanguageChoiceRebuildsTheSheet.
                      languages->SetSelection(0);
                      wxCommandEvent event(wxEVT_CHOICE, 1092);
                      event.SetEventObject(languages);
                      event.SetInt(0);
                      languages->ProcessWindowEvent(event);
                      // The language change ends the sheet by itself. The driver then returns
                      // Cancel as the modal result, and RunInstallation shows a new sheet.
                      EXPECT_TRUE(SettleUntil([&] { return sheet.Ended(); }));
                      // Cleared before returning so that TearDown does not destroy a sheet owned
                      // by RunInstallation.
                      m_sheet = nullptr;
                      return int(wxID_CANCEL);
                  }),
                  DriveSheet([&](WizardSheet& sheet) {
                      m_sheet = &sheet;
                      // Read before walking, so this is the title of the rebuilt sheet's welcome
                      // page.
                      rebuiltTitle = sheet.GetTitle();
                      WalkToDestination();
                      SetFolder(m_target.string());
                      Press(kButtonNext);
                      EXPECT_TRUE(WaitForPage(kPageFinish));
                      Press(kButtonFinish);
                      m_sheet = nullptr;
                      return int(wxID_OK);
                  }));
    EXPECT_EQ(gLanguageIndex, 1);
    EXPECT_EQ(rebuiltTitle, wxString::FromUTF8("Velmora Installation - Willkommen"));
    EXPECT_FALSE(gUserCancelled);
    EXPECT_EQ(gExitCode, 0);
    // Reaches 1 only because RunInstallation went on to the follow-up steps after the Finish
    // press.
    EXPECT_EQ(base.shortcuts, 1);
    ExpectInstalled();
    // The installed-file list, in the order of the installation.
    for (size_t i = 0; i < gInstalledFiles.size(); ++i) {
        char name[32];
        // Value names run File0000, File0001 and so on. For i = 3 the name is "File0003".
        std::snprintf(name, sizeof name, "File%04zu", i);
        std::string listed;
        EXPECT_TRUE(ReadRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora\\Files", name, listed));
        EXPECT_EQ(listed, gInstalledFiles[i]);
    }
}

TEST_F(Wizard, InstallsIntoTheChosenFolder)
{
    Open(SheetMode::Wizard);
    EXPECT_FALSE(m_sheet->Button(kButtonBack)->IsShown());
    // Recorded on the welcome page, where Next stands at its home place, to compare against Finish
    // later.
    const wxRect nextHome = m_sheet->Button(kButtonNext)->GetRect();
    WalkToDestination();
    // Back and Next again keep the typed folder and the accepted agreement.
    Press(kButtonBack);
    // Back from the destination page leads to the agreement page, where the earlier acceptance
    // still enables Next.
    EXPECT_TRUE(m_sheet->Button(kButtonNext)->IsEnabled());
    Press(kButtonNext);
    SetFolder(m_target.string()); // without a final separator
    Press(kButtonNext);
    // The typed folder had no final separator; the sheet adds one to gTargetDir.
    EXPECT_EQ(gTargetDir, m_target.string() + "/");
    ASSERT_TRUE(WaitForPage(kPageFinish));
    ExpectInstalled();

    // The finish page shows Finish alone, at Cancel's right edge.
    const wxRect finish = m_sheet->Button(kButtonFinish)->GetRect();
    // Finish is the only button shown, and it ends where Cancel ends, not where Next stands.
    EXPECT_EQ(finish.GetRight(), m_sheet->Button(kButtonCancel)->GetRect().GetRight());
    EXPECT_NE(finish.GetRight(), nextHome.GetRight());
    EXPECT_FALSE(m_sheet->Button(kButtonCancel)->IsShown());
    EXPECT_FALSE(m_sheet->Button(kButtonBack)->IsShown());
    // Control 1014 on the finish page is the checkbox behind gCreateDesktopShortcut.
    // gLaunchApplication stays set because its box is left alone.
    Control<VmCheckBox>(kPageFinish, 1014)->SetValue(false);
    Press(kButtonFinish);
    EXPECT_TRUE(m_sheet->Ended());
    EXPECT_FALSE(gCreateDesktopShortcut);
    EXPECT_TRUE(gLaunchApplication);
    EXPECT_FALSE(gUserCancelled);
    EXPECT_FALSE(gInstallFailed);
}

TEST_F(Wizard, ExitConfirmationAnsweredBothWays)
{
    Open(SheetMode::Wizard);
    // Two Next presses lead from the welcome page through the information page to the agreement
    // page, where Cancel asks first.
    Press(kButtonNext);
    Press(kButtonNext);
    // Answer 0 resumes, so the page and the run stay as they were.
    wxTEST_DIALOG(Press(kButtonCancel), wxExpectDismissableModal<ExitConfirmDialog>(0)); // Resume
    EXPECT_EQ(m_sheet->CurrentPageId(), kPageAgreement);
    EXPECT_FALSE(m_sheet->Ended());
    EXPECT_FALSE(gUserCancelled);

    wxTEST_DIALOG(Press(kButtonCancel), wxExpectDismissableModal<ExitConfirmDialog>(1)); // Exit Install
    EXPECT_TRUE(m_sheet->Ended());
    EXPECT_TRUE(gUserCancelled);
    // Leaving before the copy page creates no target folder and lists no file.
    EXPECT_FALSE(fs::exists(m_target));
    EXPECT_TRUE(gInstalledFiles.empty());
}

TEST_F(Wizard, CancelOnTheWelcomePageLeavesWithoutAsking)
{
    Open(SheetMode::Wizard);
    Press(kButtonCancel); // an unexpected dialog would fail the test
    EXPECT_TRUE(m_sheet->Ended());
    EXPECT_TRUE(gUserCancelled);
}

TEST_F(Wizard, LanguageChoiceRebuildsTheSheet)
{
    Open(SheetMode::Wizard);
    wxChoice* languages = Control<wxChoice>(kPageWelcome, 1092);
    // Selection 1 (English) matches language 2 set in SetUp.
    EXPECT_EQ(languages->GetSelection(), 1); // English
    languages->SetSelection(3);
    wxCommandEvent event(wxEVT_CHOICE, 1092);
    event.SetEventObject(languages);
    event.SetInt(3);
    languages->ProcessWindowEvent(event);
    ASSERT_TRUE(SettleUntil([&] { return m_sheet->Ended(); }));
    EXPECT_TRUE(gLanguageChanged);
    // Selection 3 gives language index 4.
    EXPECT_EQ(gLanguageIndex, 4); // French

    // Destroy and reopen: the new sheet's choice reads the changed language from the globals.
    m_sheet->Destroy();
    Open(SheetMode::Wizard);
    EXPECT_EQ(Control<wxChoice>(kPageWelcome, 1092)->GetStringSelection(), wxString::FromUTF8("Français"));
}

TEST_F(Wizard, FolderThatCannotBeMadeKeepsThePage)
{
    Open(SheetMode::Wizard);
    WalkToDestination();
    // A regular file in place of a folder, so no folder can be created below it.
    std::ofstream(m_root / "blocker") << "a file";
    const struct {
        std::string folder;
    } cases[] = {{""}, {"ab"}, {"relative/folder"}, {(m_root / "blocker" / "Quillora").string()}};
    for (const auto& c : cases) {
        SetFolder(c.folder);
        // Each refused folder shows a message, answered with OK. Without the expectation the test
        // would fail on an unexpected dialog.
        wxTEST_DIALOG(Press(kButtonNext), AnswerQuestion(wxID_OK));
        EXPECT_EQ(m_sheet->CurrentPageId(), kPageDestination) << c.folder;
    }
    // The refusal never removed or replaced the file that stands in the way.
    EXPECT_TRUE(fs::is_regular_file(m_root / "blocker"));
}

TEST_F(Wizard, FolderOthersCanWriteIsInstalledIntoOnlyWhenTheUserAgrees)
{
    Open(SheetMode::Wizard);
    WalkToDestination();
    fs::create_directories(m_root / "open");
    // 0777 lets every user write to the parent folder. That case triggers the question before
    // anything is created.
    fs::permissions(m_root / "open", fs::perms(0777));
    const fs::path folder = m_root / "open" / "Quillora";
    SetFolder(folder.string());
    // No: the page stays and nothing is made there.
    wxTEST_DIALOG(Press(kButtonNext), AnswerForeignFiles(wxID_NO, (m_root / "open").string()));
    // No keeps the page, and the Quillora folder below it is never created.
    EXPECT_EQ(m_sheet->CurrentPageId(), kPageDestination);
    EXPECT_FALSE(fs::exists(folder));
    // Yes: the installation goes there.
    bool finished = false;
    // The wait runs inside wxTEST_DIALOG, so the expectation stays in force until the copy has
    // reached the finish page.
    wxTEST_DIALOG(Press(kButtonNext); finished = WaitForPage(kPageFinish),
                  AnswerForeignFiles(wxID_YES, (m_root / "open").string()));
    EXPECT_TRUE(finished);
    EXPECT_EQ(ReadFile(folder / kPayload[0][0]), kPayload[0][1]);
}

TEST_F(Wizard, AbortQuestionAnsweredBothWays)
{
    // A delay of 150 keeps the copy page running long enough for Cancel to be pressed during the
    // copy.
    UseDelay(150);
    Open(SheetMode::Wizard);
    WalkToDestination();
    SetFolder(m_target.string());
    Press(kButtonNext);
    ASSERT_EQ(m_sheet->CurrentPageId(), kPageCopy);
    EXPECT_FALSE(m_sheet->Button(kButtonBack)->IsShown());
    EXPECT_FALSE(m_sheet->Button(kButtonNext)->IsShown());

    // No: the copy goes on to its end.
    wxTEST_DIALOG(Press(kButtonCancel), AnswerQuestion(wxID_NO));
    EXPECT_EQ(m_sheet->CurrentPageId(), kPageCopy);
    ASSERT_TRUE(WaitForPage(kPageFinish));
    ExpectInstalled();
    m_sheet->Destroy();
    m_sheet = nullptr;

    // Yes: the aborted page; Back returns to the destination page with its buttons home again.
    gInstalledFiles.clear();
    // Without this reset the agreement would open already accepted, and WalkToDestination's check
    // of a disabled Next would fail.
    gAgreementAccepted = false;
    fs::remove_all(m_target);
    Open(SheetMode::Wizard);
    // Home places are read on the welcome page. Back is hidden there, but its rectangle is already
    // laid out.
    const wxRect homes[] = {m_sheet->Button(kButtonBack)->GetRect(), m_sheet->Button(kButtonNext)->GetRect(),
                            m_sheet->Button(kButtonCancel)->GetRect()};
    WalkToDestination();
    SetFolder(m_target.string());
    Press(kButtonNext);
    // Lets the copy get under way before Cancel is pressed.
    Settle(100);
    wxTEST_DIALOG(Press(kButtonCancel), AnswerQuestion(wxID_YES));
    ASSERT_TRUE(WaitForPage(kPageAborted));
    EXPECT_TRUE(gInstallFailed);
    // Back and Finish moved right by the same distance, Finish ending where Cancel ends.
    const int shift = m_sheet->Button(kButtonBack)->GetRect().x - homes[0].x;
    // On the aborted page the buttons move right. In the table, Back and Finish there are placed
    // shifted toward Cancel.
    EXPECT_GT(shift, 0);
    // Finish takes Next's home place and moves by the same distance as Back, so Finish ends
    // exactly where Cancel's home ends.
    EXPECT_EQ(m_sheet->Button(kButtonFinish)->GetRect().x - homes[1].x, shift);
    EXPECT_EQ(m_sheet->Button(kButtonFinish)->GetRect().GetRight(), homes[2].GetRight());
    Press(kButtonBack);
    EXPECT_EQ(m_sheet->CurrentPageId(), kPageDestination);
    // The destination page restores the recorded home rectangles of all three buttons.
    EXPECT_EQ(m_sheet->Button(kButtonBack)->GetRect(), homes[0]);
    EXPECT_EQ(m_sheet->Button(kButtonNext)->GetRect(), homes[1]);
    EXPECT_EQ(m_sheet->Button(kButtonCancel)->GetRect(), homes[2]);
    EXPECT_TRUE(m_sheet->Button(kButtonCancel)->IsShown());
}

TEST_F(Wizard, CopyErrorAnswers)
{
    // A folder where a file must go: the file cannot be created.
    const struct {
        // The CopyJob answer that the dialog returns.
        int answer;
        // Whether the fix removes the blocking folder before answering.
        bool freeIt;
        // The page where the repair sheet ends up.
        int endPage;
        // How many files are recorded as installed when it gets there.
        size_t listed;
    } cases[] = {
        {CopyJob::kAbort, false, kPageError, 3}, // the three files before it stay listed
        {CopyJob::kIgnore, false, kPageRepairEnd, std::size(kPayload) - 1},
        {CopyJob::kIgnoreAll, false, kPageRepairEnd, std::size(kPayload) - 1},
        {CopyJob::kRetry, true, kPageRepairEnd, std::size(kPayload)}, // retried once the blocker is gone
    };
    // Every case starts from an empty list, exit code 0 and a fresh target, because the error page
    // sets gExitCode to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        gInstalledFiles.clear();
        gExitCode = 0;
        fs::remove_all(m_target);
        // A folder named usage.html, with a child, so creating that file fails and remove_all is
        // needed to free it.
        fs::create_directories(m_target / "usage.html" / "inside");
        gTargetDir = m_target.string() + "/";
        // Built by hand instead of Open: the repair sheet starts copying on Start, so Start must
        // run inside wxTEST_DIALOG for the error dialog to be answered.
        m_sheet = new WizardSheet(nullptr, SheetMode::Repair);
        m_sheet->Show();
        const fs::path blocker = m_target / "usage.html";
        // Waits until the copy page has been left in either direction, to the repair end or to the
        // error page.
        wxTEST_DIALOG(m_sheet->Start(); EXPECT_TRUE(SettleUntil([&] {
                          return m_sheet->CurrentPageId() != kPageCopy;
                      }, 300)),
                      AnswerCopyError(c.answer, [&] {
                          // Only the Retry case frees the path. Retrying into the blocked folder
                          // would fail again.
                          if (c.freeIt)
                              fs::remove_all(blocker);
                      }));
        EXPECT_EQ(m_sheet->CurrentPageId(), c.endPage);
        EXPECT_EQ(gInstalledFiles.size(), c.listed);
        // Abort ends on the error page with exit code 1 and Cancel hidden.
        if (c.endPage == kPageError) {
            EXPECT_EQ(gExitCode, 1);
            EXPECT_FALSE(m_sheet->Button(kButtonCancel)->IsShown());
            // In repair mode Back has no target from the error page, so the page does not change.
            Press(kButtonBack); // the repair sheet stays where it is
            EXPECT_EQ(m_sheet->CurrentPageId(), kPageError);
        }
        m_sheet->Destroy();
        m_sheet = nullptr;
        Settle(20);
    }
}

TEST_F(Wizard, RepairEndsOnItsOwnPage)
{
    // Set directly; the repair sheet copies straight into gTargetDir as soon as it starts.
    gRepairMode = true;
    gTargetDir = m_target.string() + "/";
    Open(SheetMode::Repair);
    ASSERT_TRUE(WaitForPage(kPageRepairEnd));
    ExpectInstalled();
    // The repair end page has no control 1014, the checkbox the finish page uses for the desktop
    // shortcut.
    EXPECT_EQ(m_sheet->Page(kPageRepairEnd)->FindWindow(1014), nullptr);
    Press(kButtonFinish);
    EXPECT_TRUE(m_sheet->Ended());
    // Finishing a repair asks for no shortcut and no launch.
    EXPECT_FALSE(gCreateDesktopShortcut);
    EXPECT_FALSE(gLaunchApplication);
}

TEST_F(Wizard, InstallsCabinetsMadeByAnOutsideTool)
{
    // The payload packed by gcab (MSZIP), extracted by the copy engine behind the copy page.
    ASSERT_TRUE(UseGcabCabinet({"quillora", "usage.html", "de/quillora.mo", "fr/quillora.mo"}));

    // Same walk as with the folder job; only the factory set above differs.
    Open(SheetMode::Wizard);
    WalkToDestination();
    SetFolder(m_target.string());
    Press(kButtonNext);
    ASSERT_TRUE(WaitForPage(kPageFinish));
    for (const auto& file : kPayload)
        EXPECT_EQ(ReadFile(m_target / file[0]), file[1]) << file[0];
    // Only membership is checked here, not the order of gInstalledFiles.
    for (const auto& file : kPayload)
        EXPECT_NE(std::find(gInstalledFiles.begin(), gInstalledFiles.end(), (m_target / file[0]).string()),
                  gInstalledFiles.end())
            << file[0];
}

TEST_F(Wizard, AnotherProgramsFilesAreReplacedOnlyWhenTheUserAgrees)
{
    // Only two files are packed, so only these two can collide with another program's files.
    ASSERT_TRUE(UseGcabCabinet({"quillora", "usage.html"}));
    fs::create_directories(m_target);
    // A file in the target that is not in any earlier installation's record. It triggers the
    // question naming it.
    std::ofstream(m_target / "usage.html") << "another program's page\n";
    const std::string theirs = (m_target / "usage.html").string();

    // No: nothing is installed, their file stays, and the aborted page leads back.
    Open(SheetMode::Wizard);
    WalkToDestination();
    SetFolder(m_target.string());
    bool aborted = false;
    // No aborts the run, and the aborted page is shown instead of an error.
    wxTEST_DIALOG(Press(kButtonNext); aborted = WaitForPage(kPageAborted), AnswerForeignFiles(wxID_NO, theirs));
    ASSERT_TRUE(aborted);
    EXPECT_EQ(ReadFile(m_target / "usage.html"), "another program's page\n");
    EXPECT_FALSE(fs::exists(m_target / "quillora"));
    EXPECT_FALSE(fs::exists(m_target / "quillora-uninstall"));

    // Yes: the installation replaces it.
    Press(kButtonBack);
    // Back from the aborted page returns to the destination, where the folder is still set.
    ASSERT_EQ(m_sheet->CurrentPageId(), kPageDestination);
    bool finished = false;
    wxTEST_DIALOG(Press(kButtonNext); finished = WaitForPage(kPageFinish), AnswerForeignFiles(wxID_YES, theirs));
    ASSERT_TRUE(finished);
    // Checks only the two files that were packed.
    for (const auto& file : {kPayload[0], kPayload[1]})
        EXPECT_EQ(ReadFile(m_target / file[0]), file[1]) << file[0];
}

TEST_F(Wizard, EscapeOrClosingAYesNoQuestionAnswersNo)
{
    // The real question, answered the way a user dismisses it: Escape, or the window's close box.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        // A real modal loop runs here, without wxTEST_DIALOG, and the timer acts as the user.
        wxTimer timer;
        // Counts only ticks on which a modal question is open, including the ticks after
        // dismissal.
        int ticks = 0;
        bool dismissed = false, forced = false;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* top : wxTopLevelWindows) {
                auto* question = dynamic_cast<wxGenericMessageDialog*>(top);
                if (!question || !question->IsModal())
                    continue;
                // Dismisses once, after more than 3 such ticks, so the dialog has had time to show
                // and lay out.
                if (!dismissed && ++ticks > 3) {
                    dismissed = true;
                    // The simulated key goes to whatever has focus, so the question is raised and
                    // focused first.
                    if (byEscape) {
                        question->Raise();
                        question->SetFocus();
                        wxUIActionSimulator().Char(WXK_ESCAPE);
                    } else {
                        question->Close();
                    }
                } else if (dismissed && ++ticks > 100) {
                    forced = true; // the dismissal did not end it: fail instead of waiting for ever
                    // Ends the question with Yes, so a dismissal that did nothing fails visibly
                    // through `forced` and `replace`.
                    question->EndModal(wxID_YES);
                }
            }
        });
        // With ticks of 50, the forced end arrives roughly 97 ticks after the dismissal.
        timer.Start(50);
        const bool replace = AskYesNo(nullptr, "Replace them?", wxICON_WARNING);
        timer.Stop();
        EXPECT_FALSE(forced) << "the question stayed open";
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(replace);
    }
}

TEST_F(Wizard, WelcomeTextsFitTheirColumnInEveryLanguage)
{
    // A line wrapped by the toolkit's measure but drawn wider by GTK was cut at the column's right
    // edge (the Dutch welcome lost its last word).
    for (int language = 1; language <= 7; ++language) {
        SetInstallLanguage(language);
        Open(SheetMode::Wizard);
        wxWindow* page = m_sheet->Page(kPageWelcome);
        ASSERT_TRUE(page);
        // The column ends 20 DIP inside the page's client width.
        const int right = page->GetClientSize().x - page->FromDIP(20);
        for (const int id : {1013, 1086, 1026, 1040, 1010, 1039}) {
            wxWindow* text = page->FindWindow(id);
            ASSERT_TRUE(text) << id;
            // No text may reach past the column's right edge.
            EXPECT_LE(text->GetRect().GetRight(), right) << "language " << language << ", text " << id;
            // No text may be narrower than its best size, so its wrapped words are not cut off.
            EXPECT_GE(text->GetSize().x, text->GetBestSize().x) << "language " << language << ", text " << id;
        }
        m_sheet->Destroy();
        m_sheet = nullptr;
        Settle(20);
    }
    // Restores English for the tests that follow, since the globals outlive each test.
    SetInstallLanguage(2);
}

TEST_F(Wizard, AbortDuringTheCompletionStepsRemovesTheRegistrationToo)
{
    // The copy engine holds right after the registration (a test hook) until the user has
    // answered; Cancel and Yes there must undo everything: files, registration, document type.
    ASSERT_TRUE(UseGcabCabinet({"quillora", "usage.html"}));
    // A user of their own, with no earlier installation.
    const std::string savedData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // An unset variable is saved as empty, and so is one set to an empty value. Restore unsets
    // both alike.
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string data = (m_root / "share").string();
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    // The destructor runs even when an ASSERT below leaves the test early, so the environment and
    // the hold are always put back.
    struct Restore {
        std::string data, config;
        ~Restore()
        {
            for (const auto& [name, value] : {std::pair{"XDG_DATA_HOME", data}, std::pair{"XDG_CONFIG_HOME", config}})
                value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
            unsetenv("QUILLORA_SETUP_TEST_HOLD_AT");
        }
    } restore{savedData, savedConfig};
    const fs::path package = fs::path(data) / "mime/packages/velmora-quillora.xml";
    const fs::path menu = fs::path(data) / "applications/Velmora Software";
    ASSERT_FALSE(fs::exists(package));
    // The test hook makes the copy engine wait after the registration step.
    setenv("QUILLORA_SETUP_TEST_HOLD_AT", "registered", 1);
    Open(SheetMode::Wizard);
    WalkToDestination();
    SetFolder(m_target.string());
    Press(kButtonNext);
    // Held after the registration: the document type and the record are there now.
    ASSERT_TRUE(SettleUntil([&] { return fs::exists(package); }, 500));
    // The registration writes the record and the uninstaller before the hold.
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora"));
    EXPECT_TRUE(fs::exists(m_target / "quillora-uninstall"));
    EXPECT_EQ(m_sheet->CurrentPageId(), kPageCopy);
    // Yes to the abort question while the worker is held must undo the steps already done.
    wxTEST_DIALOG(Press(kButtonCancel), AnswerQuestion(wxID_YES));
    const bool aborted = WaitForPage(kPageAborted);
    // Released only after the aborted page has shown, so the abort is answered while the worker is
    // still held.
    unsetenv("QUILLORA_SETUP_TEST_HOLD_AT");
    ASSERT_TRUE(aborted);
    EXPECT_TRUE(gInstallFailed);
    // The worker rolls back while the aborted page shows; closing the sheet waits for it.
    Press(kButtonFinish);
    // Finish on the aborted page ends the sheet. Per the comment above, closing waits for the
    // rollback, so the checks below see its end state.
    EXPECT_TRUE(m_sheet->Ended());
    m_sheet->Destroy();
    m_sheet = nullptr;
    Settle(20);
    // The rollback also empties the installed-file list.
    EXPECT_TRUE(gInstalledFiles.empty());
    EXPECT_FALSE(fs::exists(m_target / "quillora"));
    EXPECT_FALSE(fs::exists(m_target / "quillora-uninstall"));
    EXPECT_FALSE(fs::exists(package));
    EXPECT_FALSE(fs::exists(menu));
    for (const char* key : {"SOFTWARE\\Velmora\\Quillora", "SOFTWARE\\Classes\\Velmora.Quillora.1.Collection",
                            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillora (64-bit)"})
        EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, key)) << key;
    // The user's MIME database no longer knows the document type.
    const fs::path document = m_root / "set.vmicp";
    // A document of the collection type, used to ask the user's MIME database what it is now.
    std::ofstream(document) << "<?xml version=\"1.0\"?>\n<VelmoraIconCollection/>\n";
    const testsupport::RunResult type = testsupport::Run({"xdg-mime", "query", "filetype", document.string()});
    // Any type name still containing "velmora" means the registration was not removed.
    EXPECT_EQ(type.output.find("velmora"), std::string::npos) << type.output;
}

TEST_F(Wizard, ARetryFromTheErrorPageThatInstallsEndsWithZero)
{
    RecordedSteps base;
    const std::unique_ptr<InstallSteps> steps = MakeGuiSteps(base, nullptr);
    // With no copy job the first attempt fails and lands on the error page.
    SetCopyJobFactory({}); // the first attempt finds no program files
    int code = -1;
    wxTEST_DIALOG(code = RunInstallation(*steps),
                  DriveSheet([&](WizardSheet& sheet) {
                      m_sheet = &sheet;
                      WalkToDestination();
                      SetFolder(m_target.string());
                      Press(kButtonNext);
                      // A failed attempt sets the exit code to 1 before the retry.
                      EXPECT_TRUE(WaitForPage(kPageError));
                      EXPECT_EQ(gExitCode, 1);
                      // In wizard mode Back leads from the error page to the destination page.
                      Press(kButtonBack);
                      // The retry from the same sheet uses the real folder job.
                      UseDelay(0);
                      Press(kButtonNext);
                      EXPECT_TRUE(WaitForPage(kPageFinish));
                      Press(kButtonFinish);
                      m_sheet = nullptr;
                      return int(wxID_OK);
                  }));
    // The successful retry replaces the earlier exit code of 1 with 0.
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(gInstallFailed);
    ExpectInstalled();
}

TEST_F(Wizard, DestinationOffersTheInstalledFolderAndRefusesASecondOne)
{
    // An earlier installation in m_target, with its uninstaller.
    fs::create_directories(m_target);
    std::ofstream(m_target / "quillora-uninstall") << "x";
    // The recorded folder carries a final separator, as gTargetDir does after the destination
    // page.
    WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora\\Quillora", "InstallDir", m_target.string() + "/");
    // Records the uninstaller as installed by the earlier run.
    WriteInstalledFileList({(m_target / "quillora-uninstall").string()});
    // German, so the refusal below can be checked for the word "bereits".
    SetInstallLanguage(1);
    // Reads the recorded installation into gTargetDir before the sheet is built.
    InitInstallTargetDir();
    Open(SheetMode::Wizard);
    WalkToDestination();
    // The field offers the recorded folder without its final separator.
    EXPECT_EQ(Control<wxTextCtrl>(kPageDestination, 1014)->GetValue().utf8_string(), m_target.string());
    // Another folder: the message (in German) names the installed one, and nothing is made.
    const fs::path second = m_root / "Second" / "Quillora";
    SetFolder(second.string());
    wxString message;
    wxTEST_DIALOG(Press(kButtonNext),
                  InspectQuestion([&](wxGenericMessageDialog* dialog) { message = dialog->GetMessage(); }, wxID_OK));
    // The refusal must name the folder already in use.
    EXPECT_NE(message.Find(wxString::FromUTF8(m_target.string())), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find("bereits"), wxNOT_FOUND) << message;
    EXPECT_EQ(m_sheet->CurrentPageId(), kPageDestination);
    // Neither the second folder nor its parent was created.
    EXPECT_FALSE(fs::exists(m_root / "Second"));
    // The installed folder: installed again.
    SetFolder(m_target.string());
    // Choosing the recorded folder again asks nothing and installs over it.
    Press(kButtonNext);
    EXPECT_TRUE(WaitForPage(kPageFinish));
    ExpectInstalled();
}

TEST_F(Wizard, QuestionsAnswerInTheInterfaceLanguage)
{
    // The buttons carry the words the questions name them by ("Mit Nein bleiben sie erhalten").
    const struct {
        int language;
        const char* yes;
        const char* no;
        const char* ok;
    } cases[] = {{1, "Ja", "Nein", "OK"},  {2, "Yes", "No", "OK"}, {3, "Sí", "No", "Aceptar"},
                 {4, "Oui", "Non", "OK"},  {5, "Sì", "No", "OK"},  {6, "Ja", "Nee", "OK"},
                 {7, "Sim", "Não", "OK"}};
    // Every language from 1 to 7 is checked, and English is restored at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetInstallLanguage(c.language);
        const wxString question = wxString::FromUTF8(ForeignFilesQuestion({"/home/u/Apps/Quillora/usage.html"}));
        // The question names the No button followed by a space, so the button label has to match
        // that word.
        EXPECT_NE(question.Find(wxString::FromUTF8(c.no) + " "), wxNOT_FOUND) << question;
        // The real dialogs, shown: their buttons are made as they show.
        std::map<int, wxString> labels;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxGenericMessageDialog*>(top); dialog && dialog->IsModal()) {
                    // Buttons are found by their standard ids, so one map collects the labels from
                    // both dialogs.
                    for (const int id : {wxID_YES, wxID_NO, wxID_OK})
                        if (auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id)))
                            labels[id] = button->GetLabelText();
                    // Closes each dialog as soon as its labels have been read.
                    dialog->EndModal(wxID_CANCEL);
                }
        });
        timer.Start(50);
        // AskYesNo shows the Yes and No buttons.
        AskYesNo(nullptr, question, wxICON_WARNING);
        // ShowMessage shows the OK button.
        ShowMessage(nullptr, question, wxICON_ERROR);
        timer.Stop();
        // A label never seen stays empty in the map, and the comparison fails.
        EXPECT_EQ(labels[wxID_YES], wxString::FromUTF8(c.yes));
        EXPECT_EQ(labels[wxID_NO], wxString::FromUTF8(c.no));
        EXPECT_EQ(labels[wxID_OK], wxString::FromUTF8(c.ok));
    }
    SetInstallLanguage(2);
}

TEST_F(Wizard, BuildWithoutProgramFilesEndsOnTheErrorPage)
{
    // An empty factory gives the copy page no program files to install.
    SetCopyJobFactory({});
    Open(SheetMode::Wizard);
    WalkToDestination();
    SetFolder(m_target.string());
    Press(kButtonNext);
    ASSERT_TRUE(WaitForPage(kPageError));
    EXPECT_EQ(gExitCode, 1);
    EXPECT_TRUE(gInstallFailed);
    // In wizard mode Back leaves the error page for the destination page, unlike the repair sheet.
    Press(kButtonBack);
    EXPECT_EQ(m_sheet->CurrentPageId(), kPageDestination);
}

} // namespace
