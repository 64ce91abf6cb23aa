// The program's entry point. A command line that asks for a generation run (or for help) takes
// the console path before any window system starts; everything else starts the program.
#include "App.h"
#include "CommandLine.h"

wxIMPLEMENT_APP_NO_MAIN(QuilloraApp);

int main(int argc, char** argv) {
    if (CommandLine::WantsConsole(argc, argv)) return RunConsoleCommandLine(argc, argv);
    return wxEntry(argc, argv);
}
