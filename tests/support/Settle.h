#pragma once
// Lets a window under the virtual display catch up: runs GTK's and the toolkit's pending events
// and idle handlers for about ms milliseconds.

#include <gtk/gtk.h>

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

/// Runs events until the condition holds, for at most `tries` steps of about 20 ms.
template <typename Condition>
bool SettleUntil(Condition condition, int tries = 100) {
    for (int i = 0; i < tries; ++i) {
        if (condition()) return true;
        Settle(20);
    }
    return condition();
}
