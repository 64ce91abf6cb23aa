// Entry point of the headless test programs: the toolkit's base services and image handlers,
// no display.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 2;
    wxInitAllImageHandlers();
    return RUN_ALL_TESTS();
}
