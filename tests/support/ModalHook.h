#pragma once
// The toolkit's modal-dialog hook for tests: include this instead of <wx/testing.h>, then answer
// dialogs with wxTEST_DIALOG(code, wxExpectModal<...>(...)). A dialog that was not expected, or an
// expected one that never came, fails the running test instead of asserting.

#include <gtest/gtest.h>

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file, int line, const char* func) : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }
};
