/*
 * Runs one cache-trimming pass on a detached wxThread that deletes itself when done.
 * LaunchCacheTrimThread sets gCacheThreadRunning and fills the owner's slot before starting the
 * thread. The entry trims, publishes the result for LastResult and clears the flag. The destructor
 * then nulls the slot under the owner's lock. A new run starts only when the slot is null and the
 * flag is zero.
 */
#include "library/DeleteCacheThread.h"

#include <wx/log.h>

#include <mutex>

std::atomic<int32_t> gCacheThreadRunning{0};

namespace {

std::mutex gLastResultLock;
CacheTrimResult gLastResult;

}  // namespace

DeleteCacheThread::DeleteCacheThread(wxThread** slot, wxCriticalSection* slotLock, const wxString& folder,
                                     const CacheTrimSettings& settings)
    : wxThread(wxTHREAD_DETACHED), m_slot(slot), m_slotLock(slotLock),
      m_folder(folder.wc_str()), m_settings(settings) {}

DeleteCacheThread::~DeleteCacheThread() {
    wxCriticalSectionLocker lock(*m_slotLock);
    *m_slot = nullptr;
    // A thread stopped before its entry ran never cleared the flag; no later run may be blocked.
    gCacheThreadRunning.store(0);
    wxLogDebug("DeleteCacheThread OBJECT DELETED!");
}

CacheTrimResult DeleteCacheThread::LastResult() {
    std::lock_guard lock(gLastResultLock);
    return gLastResult;
}

wxThread::ExitCode DeleteCacheThread::Entry() {
    wxLogDebug("DeleteCacheThread STARTED!");
    // The callback reports TestDestroy, so the trimming can ask whether the thread has been asked
    // to stop.
    const CacheTrimResult result = TrimCacheFolder(m_folder, m_settings, [this] { return TestDestroy(); });
    {
        std::lock_guard lock(gLastResultLock);
        gLastResult = result;
    }
    gCacheThreadRunning.store(0);
    wxLogDebug("DeleteCacheThread FINISHED!");
    return nullptr;
}

bool LaunchCacheTrimThread(wxThread*& slot, wxCriticalSection& slotLock, const wxString& folder,
                           const CacheTrimSettings& settings) {
    {
        wxCriticalSectionLocker lock(slotLock);
        if (slot || gCacheThreadRunning.load() != 0) return false;
    }
    if (folder.empty() || folder[0] != '/') return false;
    gCacheThreadRunning.store(1);
    auto* thread = new DeleteCacheThread(&slot, &slotLock, folder, settings);
    {
        wxCriticalSectionLocker lock(slotLock);
        // The slot is filled before Run. Otherwise a pass that finished at once could have its
        // destructor clear the slot first, and this assignment would then leave a pointer to a
        // deleted thread.
        slot = thread;
    }
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        wxLogError("Can't create the thread!");
        delete thread;  // its destructor clears the slot
        gCacheThreadRunning.store(0);
        return false;
    }
    return true;
}
