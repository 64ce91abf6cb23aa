#pragma once
// Collects the toolkit's log messages while it lives, for tests that check what was reported.

#include <wx/log.h>

#include <string>

namespace testsupport {

class LogCapture : public wxLog {
public:
    LogCapture() { previous_ = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every message so far, one a line.
    std::string text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message.utf8_string() + "\n"; }

private:
    wxLog* previous_ = nullptr;
};

}  // namespace testsupport
