// The program's entry point. A command line that asks for a generation run (or for help), or a
// start without any display, takes the console path before any window system starts; everything
// else starts the program.
#include "App.h"
#include "CommandLine.h"
#include "platform/Process.h"
#include "platform/Signals.h"

wxIMPLEMENT_APP_NO_MAIN(QuilloraApp);

int main(int argc, char** argv) {
    // A file-size limit fails the write that passes it, which the run reports, rather than the
    // whole program.
    platform::IgnoreFileSizeLimitSignal();
    if (!platform::HaveDisplay() || CommandLine::WantsConsole(argc, argv)) {
        const int code = RunConsoleCommandLine(argc, argv);
        // An interrupted run has cleaned up; the program ends by the signal that interrupted it.
        if (const int signal = platform::TerminationSignal()) platform::EndBySignal(signal);
        return code;
    }
    // The toolkit drops arguments it cannot convert; the window says what was not opened.
    gUnreadableArguments = CommandLine::UnreadableArguments(argc, argv);
    return wxEntry(argc, argv);
}
