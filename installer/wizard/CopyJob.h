#pragma once
// The work behind the copy page: files are written on a worker thread while the page polls the
// job from its timer on the interface thread. The worker never touches a window: a file that
// cannot be created is handed to the interface as a pending question, and the worker waits for
// the answer of the file-copy error dialog.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CopyJob {
public:
    enum class State { Running, Succeeded, Failed };
    /// Answers of the file-copy error dialog.
    enum Answer : int { kRetry = 4, kAbort = 2, kIgnore = 5, kIgnoreAll = 6 };

    virtual ~CopyJob() = default;
    /// Starts the work into gTargetDir.
    virtual void Start() = 0;
    /// Called from the page's timer; says whether the work still runs. Once it has ended, the
    /// files written are appended to gInstalledFiles (on the interface thread).
    virtual State Poll() = 0;
    /// Progress of the bar, 0..100.
    virtual int PercentDone() const = 0;
    /// Name and folder of the file being written; false while the worker is changing them.
    virtual bool CurrentFile(std::string& name, std::string& folder) const = 0;
    /// Holds the worker before its next step while the interface asks a question, and lets it go.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    /// The user confirmed the abort: files still to come are skipped and the job fails. False when
    /// it came too late: the installation had been completed and is kept.
    virtual bool Abort() = 0;
    /// A file could not be created; its name and folder are in the copy-file macros' values.
    virtual bool CopyErrorPending() const = 0;
    /// Hands the answer (an Answer value) to the waiting worker.
    virtual void AnswerCopyError(int answer) = 0;
    /// Files of another program would be replaced: their paths, while the worker waits for the
    /// user's word.
    virtual bool ForeignFilesPending(std::vector<std::string>& files) const
    {
        (void)files;
        return false;
    }
    /// Hands the answer to the waiting worker: true replaces the files, false ends the job.
    virtual void AnswerForeignFiles(bool replace) { (void)replace; }
};

/// The file-copy error question handed from a worker to the interface thread: the worker asks and
/// waits; the page's timer sees it pending and answers with the dialog's result.
class CopyQuestion {
public:
    /// On the worker: sets the copy-file macros' values and waits for the answer.
    int Ask(const std::string& file, const std::string& folder);
    bool Pending() const;
    void Answer(int answer);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_asked = false;
    int m_answer = 0;
};

/// The job the copy page runs; the installer sets what makes it.
using CopyJobFactory = std::function<std::unique_ptr<CopyJob>()>;
void SetCopyJobFactory(CopyJobFactory factory);
std::unique_ptr<CopyJob> MakeCopyJob();

/// A job that copies every file below `sourceFolder` into gTargetDir, keeping the relative paths,
/// in name order. Without a source folder it fails at once (a build without program files).
/// `delayMs` waits after each file.
std::unique_ptr<CopyJob> MakeFolderCopyJob(const std::string& sourceFolder, int delayMs = 0);

struct CopyPart;
/// A job that extracts payload cabinets with the copy engine, and runs the steps after the
/// installation (uninstaller, registration, menu entries) once every file is in place.
std::unique_ptr<CopyJob> MakeCabinetCopyJob(std::vector<CopyPart> parts);
