#include "platform/Signals.h"

#include <csignal>
#include <glib-unix.h>

namespace platform {
namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

gboolean Dispatch(gpointer) {
    if (Handler()) Handler()();
    return G_SOURCE_CONTINUE;
}

}  // namespace

void OnTerminationRequest(std::function<void()> handler) {
    Handler() = std::move(handler);
    // GLib turns the signals into main-loop sources, which the toolkit's loop dispatches.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(sig, &Dispatch, nullptr);
}

}  // namespace platform
