// Entry point of the test programs that need a display: a real GUI application object, started
// without its main loop, so tests can create windows and process pending events.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include "UnattendedLog.h"

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) return 2;
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 2;
    }
    wxInitAllImageHandlers();
    // A logged error or warning fails the running test instead of waiting in a message box.
    testsupport::UnattendedLog::Install(
        [](const wxString& message) { ADD_FAILURE() << "logged: " << message.utf8_string(); });
    // A failed toolkit assertion fails the running test instead of opening the toolkit's modal
    // assert dialog, which nobody would answer under the virtual display.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        std::fprintf(stderr, "wx assertion failed: %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
                     line, static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(msg.utf8_str()));
        ADD_FAILURE() << "wx assertion failed: " << cond.utf8_string() << " " << msg.utf8_string() << " ("
                      << file.utf8_string() << ":" << line << ")";
    });
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
