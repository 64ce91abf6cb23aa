#pragma once
// Lets a window under the virtual display catch up: runs GTK's and the toolkit's pending events
// and idle handlers for about ms milliseconds.

#include <gtk/gtk.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/utils.h>

inline void Settle(int ms) {
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    do {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
        while (gtk_events_pending()) gtk_main_iteration_do(false);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}

/// The least time SettleUntil waits for its condition: a machine loaded by other work holds the
/// display and the program back for seconds, so the bound is far above what an idle one needs.
inline constexpr int kSettleBoundMs = 60000;

/// Runs events until the condition holds, as soon as it does. It gives up after `tries` steps of
/// about 20 ms, or after kSettleBoundMs when that is longer: the bound only ends a wait for
/// something that never comes.
template <typename Condition>
bool SettleUntil(Condition condition, int tries = 100) {
    const wxLongLong end = wxGetLocalTimeMillis() + std::max<wxLongLong>(wxLongLong(tries) * 20, kSettleBoundMs);
    while (!condition()) {
        if (wxGetLocalTimeMillis() >= end) return condition();
        Settle(20);
    }
    return true;
}
