#pragma once
// The worker thread that trims the thumbnail cache folder in the background.

#include "library/CacheTrimmer.h"

#include <wx/thread.h>

#include <atomic>
#include <cstdint>

/// Nonzero from the start of a trimming run until its entry ends. Set by the GUI thread, cleared
/// by the worker.
extern std::atomic<int32_t> gCacheThreadRunning;

/// A detached thread that runs one TrimCacheFolder pass and deletes itself. Its owner keeps a
/// pointer to it in *slot, guarded by *slotLock (a re-entrant critical section); the destructor
/// clears that pointer under the lock, so the owner can wait for the pointer to become null.
class DeleteCacheThread : public wxThread {
public:
    DeleteCacheThread(wxThread** slot, wxCriticalSection* slotLock, const wxString& folder,
                      const CacheTrimSettings& settings);
    ~DeleteCacheThread() override;

    /// What the last finished pass of any DeleteCacheThread did (for diagnostics and tests).
    static CacheTrimResult LastResult();

protected:
    ExitCode Entry() override;

private:
    wxThread** m_slot;
    wxCriticalSection* m_slotLock;
    wxString m_folder;  // a private copy: the worker reads nothing the GUI thread may change
    CacheTrimSettings m_settings;
};

/// Starts one trimming run of folder unless one is running (*slot not null or gCacheThreadRunning
/// set). The folder must be the absolute cache folder the program made; anything else is refused.
/// Logs "Can't create the thread!" and leaves everything idle when the thread cannot start.
/// Returns true when a run was started. Call it from the GUI thread only.
bool LaunchCacheTrimThread(wxThread*& slot, wxCriticalSection& slotLock, const wxString& folder,
                           const CacheTrimSettings& settings);
