// Entry point of the headless test programs: the toolkit's base services and image handlers,
// no display.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include "UnattendedLog.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 2;
    wxInitAllImageHandlers();
    // A logged error or warning fails the running test; a test that expects one captures it.
    testsupport::UnattendedLog::Install(
        [](const wxString& message) { ADD_FAILURE() << "logged: " << message.utf8_string(); });
    return RUN_ALL_TESTS();
}
