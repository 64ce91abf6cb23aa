// The copy page's job over the copy engine: the engine runs on its worker thread; a file that
// cannot be put in place becomes a question the page's timer asks on the interface thread.

#include "wizard/CopyJob.h"

#include "core/CopyEngine.h"
#include "core/InstallState.h"
#include "core/Interruption.h"
#include "core/PostInstall.h"
#include "core/RunLock.h"

#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

class CabinetCopyJob : public CopyJob {
public:
    explicit CabinetCopyJob(std::vector<CopyPart> parts) : m_engine(std::move(parts))
    {
        m_engine.SetTransaction(MakeInstallTransaction());
        m_engine.SetErrorHandler([this](const std::string& file, const std::string& folder) {
            return Ask(file, folder);
        });
        m_engine.SetForeignFilesHandler([this](const std::vector<std::string>& files) {
            return !gQuietMode && AskAboutForeignFiles(files);
        });
    }

    ~CabinetCopyJob() override
    {
        // A worker abandoned by an abort, or waiting for an answer, is released and waited for.
        m_engine.RequestCancel();
        AnswerCopyError(kAbort);
        AnswerForeignFiles(false);
        m_engine.Wait();
    }

    void Start() override { m_engine.Start(); }

    State Poll() override
    {
        switch (m_engine.Poll().state) {
        case CopyState::Done:
            Ended();
            return State::Succeeded;
        case CopyState::Failed:
        case CopyState::Aborted:
            Ended();
            return State::Failed;
        default:
            return State::Running;
        }
    }

    int PercentDone() const override { return m_engine.PercentDone(); }

    bool CurrentFile(std::string& name, std::string& folder) const override
    {
        const CopyStatus status = m_engine.Poll();
        name = status.currentFile;
        folder = status.currentFolder;
        return true;
    }

    void Pause() override { m_engine.Pause(); }
    void Resume() override { m_engine.Resume(); }
    bool Abort() override { return m_engine.RequestCancel(); }

    bool CopyErrorPending() const override { return m_question.Pending(); }
    void AnswerCopyError(int answer) override { m_question.Answer(answer); }

    bool ForeignFilesPending(std::vector<std::string>& files) const override
    {
        std::lock_guard<std::mutex> lock(m_foreignMutex);
        if (m_foreignAnswer != kWaiting)
            return false;
        files = m_foreign;
        return true;
    }

    void AnswerForeignFiles(bool replace) override
    {
        {
            std::lock_guard<std::mutex> lock(m_foreignMutex);
            if (m_foreignAnswer != kWaiting)
                return;
            m_foreignAnswer = replace ? 1 : 0;
        }
        m_foreignAnswered.notify_all();
    }

private:
    /// Waits for the worker and tells, once, which work folders of killed runs it removed.
    void Ended()
    {
        m_engine.Wait();
        if (!m_told)
            for (const std::string& left : m_engine.RemovedLeftovers())
                std::printf("quillora-setup: %s\n", LeftoverRemovedText(left).c_str());
        m_told = true;
    }

    CopyErrorChoice Ask(const std::string& file, const std::string& folder)
    {
        if (gQuietMode)
            return CopyErrorChoice::Ignore;
        switch (m_question.Ask(file, folder)) {
        case kRetry:
            return CopyErrorChoice::Retry;
        case kIgnore:
            return CopyErrorChoice::Ignore;
        case kIgnoreAll:
            return CopyErrorChoice::IgnoreAll;
        default:
            return CopyErrorChoice::Abort;
        }
    }

    /// On the worker: waits for the page to ask the user; an abort or an interruption answers no.
    bool AskAboutForeignFiles(const std::vector<std::string>& files)
    {
        std::unique_lock<std::mutex> lock(m_foreignMutex);
        m_foreign = files;
        m_foreignAnswer = kWaiting;
        while (m_foreignAnswer == kWaiting && !gAbortRequested && !Interrupted())
            m_foreignAnswered.wait_for(lock, std::chrono::milliseconds(100));
        const bool replace = m_foreignAnswer == 1;
        m_foreignAnswer = kNotAsked;
        return replace;
    }

    static constexpr int kNotAsked = -2, kWaiting = -1;
    CopyEngine m_engine;
    CopyQuestion m_question;
    bool m_told = false;
    mutable std::mutex m_foreignMutex;
    std::condition_variable m_foreignAnswered;
    std::vector<std::string> m_foreign;
    int m_foreignAnswer = kNotAsked;
};

} // namespace

std::unique_ptr<CopyJob> MakeCabinetCopyJob(std::vector<CopyPart> parts)
{
    return std::make_unique<CabinetCopyJob>(std::move(parts));
}
