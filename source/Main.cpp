// The program's entry point. A command line that asks for a generation run (or for help), or a
// start without any display, takes the console path before any window system starts; everything
// else starts the program.
#include "App.h"
#include "CommandLine.h"
#include "platform/Process.h"
#include "platform/Signals.h"

#include <wx/debug.h>

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(QuilloraApp);

#ifdef NDEBUG
namespace {

// The program users get shows no toolkit assertion dialog, which offers to stop the program: a
// failed check inside the toolkit is written on the error output as one line, and the program
// goes on as the toolkit does after the check.
void ReportToolkitCheck(const wxString& file, int line, const wxString& function, const wxString& condition,
                        const wxString& message) {
    std::fprintf(stderr, "Quillora: toolkit check failed in %s (%s:%d): %s%s%s\n",
                 static_cast<const char*>(function.utf8_str()), static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(condition.utf8_str()), message.empty() ? "" : ": ",
                 static_cast<const char*>(message.utf8_str()));
}

}  // namespace
#endif

int main(int argc, char** argv) {
    // A file-size limit fails the write that passes it, which the run reports, rather than the
    // whole program.
    platform::IgnoreFileSizeLimitSignal();
#ifdef NDEBUG
    wxSetAssertHandler(ReportToolkitCheck);
#endif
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
