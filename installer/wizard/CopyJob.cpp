/*
 * Copies the files below a source folder into gTargetDir on a worker thread, which the interface
 * thread drives through the CopyJob calls. Start spawns the worker, and Poll joins it once the
 * worker has set m_finished. Pause, Resume and Abort reach the worker through a mutex and
 * condition variable that it checks before each file. A file that cannot be created blocks the
 * worker in CopyQuestion::Ask until the interface calls Answer. Written paths stay with the worker
 * and reach gInstalledFiles only after the join, and a settable factory decides which job
 * MakeCopyJob returns.
 */
#include "wizard/CopyJob.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/WizardFlow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A function-local static, so the factory exists before the first call to SetCopyJobFactory or
// MakeCopyJob.
CopyJobFactory& Factory()
{
    static CopyJobFactory factory;
    return factory;
}

namespace fs = std::filesystem;

class FolderCopyJob : public CopyJob {
public:
    FolderCopyJob(std::string source, int delayMs) : m_source(std::move(source)), m_delayMs(delayMs) {}

    // Abort releases a paused worker and Answer(kAbort) releases one waiting on a copy-error
    // question, so that the join in Collect can return.
    ~FolderCopyJob() override
    {
        Abort();
        m_question.Answer(kAbort);
        Collect();
    }

    void Start() override
    {
        // The target is read once, on the calling thread; the worker uses only this copy.
        m_target = gTargetDir;
        m_thread = std::thread([this] { Run(); });
    }

    State Poll() override
    {
        // m_finished is the worker's last step, so the join in Collect returns promptly once this
        // is true.
        if (!m_finished)
            return State::Running;
        Collect();
        return m_failed || m_aborted ? State::Failed : State::Succeeded;
    }

    int PercentDone() const override { return CopyProgressPercent(m_done, gTotalBytes); }

    bool CurrentFile(std::string& name, std::string& folder) const override
    {
        // Never blocks the interface thread: while the worker holds the mutex, the call returns
        // false and the page keeps its old labels.
        std::unique_lock lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        name = m_name;
        folder = m_folder;
        return true;
    }

    void Pause() override
    {
        std::lock_guard lock(m_mutex);
        m_paused = true;
    }

    void Resume() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_paused = false;
        }
        m_wake.notify_all();
    }

    bool Abort() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_aborted = true;
        }
        m_wake.notify_all();
        return true;
    }

    bool CopyErrorPending() const override { return m_question.Pending(); }
    void AnswerCopyError(int answer) override { m_question.Answer(answer); }

private:
    /// Waits for the worker and lists what it wrote, once; also after an abort, so that the
    /// clean-up at exit finds every file of an unfinished installation.
    void Collect()
    {
        // After the first join the thread is no longer joinable, so the paths are appended once
        // even though both Poll and the destructor call this.
        if (!m_thread.joinable())
            return;
        m_thread.join();
        gInstalledFiles.insert(gInstalledFiles.end(), m_written.begin(), m_written.end());
    }

    void Run()
    {
        std::vector<fs::path> files;
        std::error_code ec;
        // An empty source or one that is not a directory fails the job with no file copied.
        if (m_source.empty() || !fs::is_directory(m_source, ec)) {
            std::fprintf(stderr, "quillora-setup: this build carries no program files to install\n");
            m_failed = true;
        } else {
            for (fs::recursive_directory_iterator it(m_source, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec) && !it->is_symlink(ec))
                    files.push_back(it->path());
            // Sorting by full path fixes the copy order, e.g. a/x before b/y.
            std::sort(files.begin(), files.end());
            // An error while walking the tree marks the job failed, and the loop below then copies
            // nothing.
            m_failed = static_cast<bool>(ec);
        }
        bool ignoreAll = false;
        for (const fs::path& from : files) {
            if (m_failed)
                break;
            WaitWhilePaused();
            if (m_aborted)
                break; // the files still to come are skipped, uncounted
            // Plain concatenation: with gTargetDir "/opt/app/" and source "/src", "/src/bin/tool"
            // becomes "/opt/app/bin/tool", so the target must end with a separator.
            const std::string to = m_target + fs::relative(from, m_source).generic_string();
            const auto size = static_cast<uint32_t>(fs::file_size(from, ec));
            {
                std::lock_guard lock(m_mutex);
                // Set under the mutex so CurrentFile never pairs the name of one file with the
                // folder of another.
                SplitPath(to, m_folder, m_name);
            }
            if (!CopyOne(from.string(), to, ignoreAll))
                m_failed = true;
            // Counted whether the copy succeeded or was skipped, so the bar moves past every file
            // handled.
            m_done += size;
            if (m_delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
        }
        m_finished = true;
    }

    /// Writes one file, asking the interface what to do when it cannot be created; false when
    /// the user chose to abort.
    bool CopyOne(const std::string& from, const std::string& to, bool& ignoreAll)
    {
        // Loops only on Retry; every other outcome returns.
        for (;;) {
            CreateParentFolders(to);
            DeleteFileIfExists(to);
            std::string folder, name;
            SplitPath(to, folder, name);
            const int out = CreateFileForWriting(to);
            if (out >= 0) {
                const bool ok = CopyContent(from, out);
                ::close(out);
                // Recorded even when the content copy failed, so the partial file is listed for
                // clean-up.
                m_written.push_back(to);
                return ok; // a short write ends the run as damaged data would
            }
            // In quiet mode, or after Ignore All, a file that cannot be created is skipped without
            // a question.
            if (gQuietMode || ignoreAll)
                return true;
            const int answer = m_question.Ask(name, folder);
            if (answer == kRetry)
                continue;
            if (answer == kIgnoreAll)
                ignoreAll = true;
            // Ignore, Ignore All and any other value except Abort go on with the next file.
            return answer != kAbort;
        }
    }

    static bool CopyContent(const std::string& from, int out)
    {
        const int in = OpenFileForReading(from);
        if (in < 0)
            return false;
        char buffer[32767];
        bool ok = true;
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            // read returns 0 at end of file, which counts as success; a negative value is a read
            // error.
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
                ok = false;
                break;
            }
        }
        ::close(in);
        return ok;
    }

    void WaitWhilePaused()
    {
        std::unique_lock lock(m_mutex);
        // Returns at once when not paused; an abort also ends the wait so the worker can stop.
        m_wake.wait(lock, [this] { return !m_paused || m_aborted; });
    }

    const std::string m_source;
    const int m_delayMs;
    std::string m_target;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_name, m_folder;
    std::vector<std::string> m_written;
    // Atomic because PercentDone reads it on the interface thread while the worker adds to it.
    std::atomic<uint32_t> m_done{0};
    std::atomic<bool> m_finished{false}, m_failed{false}, m_aborted{false};
    // Guarded by m_mutex, unlike the atomic flags.
    bool m_paused = false;
    CopyQuestion m_question;
};

} // namespace

int CopyQuestion::Ask(const std::string& file, const std::string& folder)
{
    std::unique_lock lock(m_mutex);
    gCopyFile = file;
    gCopyDir = folder;
    // Reset so that an answer left over from an earlier question cannot end this wait.
    m_answer = 0;
    m_asked = true;
    // An answer of 0 would not end the wait; the Answer values are all non-zero.
    m_answered.wait(lock, [this] { return m_answer != 0; });
    m_asked = false;
    return m_answer;
}

bool CopyQuestion::Pending() const
{
    std::lock_guard lock(m_mutex);
    // False once answered, so the timer does not show the dialog a second time before the worker
    // wakes.
    return m_asked && m_answer == 0;
}

void CopyQuestion::Answer(int answer)
{
    {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
    }
    m_answered.notify_all();
}

void SetCopyJobFactory(CopyJobFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<CopyJob> MakeCopyJob()
{
    // Without a set factory the result is a folder job with no source, which fails at once.
    if (Factory())
        return Factory()();
    return MakeFolderCopyJob({});
}

std::unique_ptr<CopyJob> MakeFolderCopyJob(const std::string& sourceFolder, int delayMs)
{
    return std::make_unique<FolderCopyJob>(sourceFolder, delayMs);
}
