#pragma once
// The toolkit's log for programs nobody watches (the test programs, the screenshot program, the
// display benchmarks). The toolkit's own log of a GUI program keeps messages until idle time and
// then shows errors and warnings in a modal message box, which would wait for a click nobody
// gives. This one writes each message to standard error at once, and hands every error and
// warning to the program, which fails the test or picture it belongs to, naming the message.

#include <wx/log.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace testsupport {

class UnattendedLog : public wxLog {
public:
    using Fault = std::function<void(const wxString& message)>;

    /// Makes a log that calls `fault` for each error and warning the active target, in place of
    /// the toolkit's.
    static void Install(Fault fault) { delete wxLog::SetActiveTarget(new UnattendedLog(std::move(fault))); }

    explicit UnattendedLog(Fault fault) : m_fault(std::move(fault)) { DisableTimestamp(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
        if (level == wxLOG_Status || level > wxLOG_Info) return;  // the status bar's, debugging, tracing
        const char* kind = level <= wxLOG_Error ? "error" : level == wxLOG_Warning ? "warning" : "message";
        std::fprintf(stderr, "log %s: %s\n", kind, static_cast<const char*>(message.utf8_str()));
        std::fflush(stderr);
        if (level <= wxLOG_Warning && m_fault) m_fault(message);
    }

private:
    Fault m_fault;
};

}  // namespace testsupport
