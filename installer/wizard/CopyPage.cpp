// The copy page: runs the copy job, shows its progress from a 50 ms timer, asks the file-copy
// error dialog's question for the worker, and asks before an abort.

#include "wizard/WizardSheet.h"

#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "controls/Theme.h"
#include "core/Macros.h"
#include "core/StringTable.h"
#include "wizard/CopyErrorDialog.h"
#include "wizard/CopyJob.h"
#include "wizard/InstallFonts.h"
#include "wizard/PageTexts.h"
#include "wizard/Questions.h"

#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <memory>

namespace {

class CopyPage : public WizardPage {
public:
    explicit CopyPage(WizardSheet* sheet) : WizardPage(sheet, kPageCopy), m_timer(this)
    {
        wxBoxSizer* s = Content();
        AddTitle(s);
        s->AddSpacer(FromDIP(20));
        m_file = new wxStaticText(this, 1017, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_MIDDLE);
        m_folder = new wxStaticText(this, 1018, wxString(), wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_MIDDLE);
        m_file->SetFont(gFontBold);
        m_folder->SetFont(gFontBold);
        s->Add(m_file, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
        s->Add(m_folder, 0, wxEXPAND | wxBOTTOM, FromDIP(14));
        m_bar = new wxGauge(this, 1016, 100);
        StyleProgressBar(m_bar);
        s->Add(m_bar, 0, wxEXPAND);
        Bind(wxEVT_TIMER, &CopyPage::OnTick, this);
    }

    ~CopyPage() override { m_timer.Stop(); }

    void OnSetActive() override
    {
        WizardPage::OnSetActive();
        m_file->SetLabel(wxString());
        m_folder->SetLabel(wxString());
        m_bar->SetRange(100);
        m_bar->SetValue(0);
        m_aborted = false;
        m_finished = false;
        gInstallFailed = false;
        // A new attempt (after Back from the error page): the exit code tells of this one.
        gExitCode = 0;
        m_job = MakeCopyJob();
        m_job->Start();
        m_timer.Start(50);
    }

    int OnWizardBack() override { return 0; }

    int OnWizardNext() override
    {
        m_timer.Stop();
        const CopyOutcome outcome = !gInstallFailed ? CopyOutcome::Succeeded
                                    : m_aborted     ? CopyOutcome::Aborted
                                                    : CopyOutcome::Failed;
        return NextPage(Sheet()->Mode(), PageId(), outcome);
    }

    bool OnQueryCancel() override
    {
        if (gQuietMode || m_finished || !m_job)
            return true;
        m_job->Pause();
        // Too late once the installation has been completed: it is kept, and the page ends as
        // after a success.
        const bool abort = AskYesNo(this, wxString::FromUTF8(LoadResourceText(8000)), wxICON_QUESTION)
                           && m_job->Abort();
        if (abort) {
            gInstallFailed = true;
            m_aborted = true;
        }
        m_job->Resume();
        if (abort) {
            m_timer.Stop();
            m_finished = true;
            Sheet()->PressButton(kButtonNext);
        }
        return false;
    }

private:
    void OnTick(wxTimerEvent&)
    {
        if (m_inTick || !m_job)
            return;
        m_inTick = true;
        std::string name, folder;
        if (m_job->CurrentFile(name, folder)) {
            m_file->SetLabel(wxString::FromUTF8(name));
            m_folder->SetLabel(wxString::FromUTF8(folder));
        }
        if (m_job->CopyErrorPending()) {
            wxBell();
            CopyErrorDialog dialog(this);
            m_job->AnswerCopyError(dialog.ShowModal());
        }
        if (std::vector<std::string> foreign; m_job->ForeignFilesPending(foreign)) {
            const bool replace = AskToReplaceForeignFiles(foreign);
            // Declined: the page ends as after an abort, and Back leads to another folder.
            m_aborted = !replace;
            m_job->AnswerForeignFiles(replace);
        }
        m_bar->SetValue(m_job->PercentDone());
        m_bar->Update();
        const CopyJob::State state = m_job->Poll();
        if (state != CopyJob::State::Running && !m_finished) {
            m_timer.Stop();
            m_finished = true;
            if (state == CopyJob::State::Failed)
                gInstallFailed = true;
            else
                m_bar->SetValue(100);
            Sheet()->PressButton(gQuietMode ? kButtonCancel : kButtonNext);
        }
        m_inTick = false;
    }

    /// Names the files of another program that the installation would replace and asks whether
    /// to replace them; no (also Escape or closing the question) keeps them and installs nothing.
    bool AskToReplaceForeignFiles(const std::vector<std::string>& files)
    {
        return AskYesNo(this, wxString::FromUTF8(ForeignFilesQuestion(files)), wxICON_WARNING);
    }

    wxTimer m_timer;
    std::unique_ptr<CopyJob> m_job;
    wxStaticText* m_file = nullptr;
    wxStaticText* m_folder = nullptr;
    wxGauge* m_bar = nullptr;
    bool m_inTick = false;
    bool m_aborted = false;
    bool m_finished = false;
};

} // namespace

WizardPage* CreateCopyPage(WizardSheet* sheet)
{
    return new CopyPage(sheet);
}
