#pragma once
// The program's command line. Positional arguments are collection documents to open; the options
// and switches describe a hidden generation run of one collection into a destination folder
// ("-g" / "--generate-collection", "-d" / "--destination-folder", then the formats, sizes,
// variants and colours). Switches use "-" (short names) and "--" (long names); a leading "/" is
// a path.

#include "generation/CommandLineRun.h"

#include <wx/cmdline.h>
#include <wx/string.h>

#include <vector>

/// Documents named on the command line, in order (kept only outside command-line mode).
extern std::vector<wxString> gStartupDocuments;
/// Arguments that are not valid UTF-8 and so cannot be read as file names, shown with their
/// undecodable bytes as \xNN (the toolkit drops such arguments before the command line is parsed).
extern std::vector<wxString> gUnreadableArguments;

class CommandLine {
public:
    /// Declares the program's entries after the toolkit's help switch.
    static void Describe(wxCmdLineParser& parser);

    /// Stores the results of a successful parse: command-line state, generation options (from
    /// their defaults, with every format off, before the switches apply, when the collection or
    /// destination option is given), and the documents outside command-line mode.
    static void Store(const wxCmdLineParser& parser);
    /// The help switch was given: command-line mode, the usage and nothing else.
    static void StoreHelp();

    /// True when the arguments ask for a generation run or for help, so that the program must take
    /// its console path before any window system starts. A "--" ends the switches.
    static bool WantsConsole(int argc, char** argv);

    /// The arguments after the program's name that are not valid UTF-8, each shown with its
    /// undecodable bytes as \xNN.
    static std::vector<wxString> UnreadableArguments(int argc, char** argv);
    /// What the program says about such an argument.
    static wxString UnreadableArgumentMessage(const wxString& shown);
    /// Says through sink what the program says about each such argument and gives the exit code of
    /// the run: -1 when every argument can be read; kExitUsageError when the collection's name is
    /// among them (no file can be found under it, as for a missing file); kExitBadArguments
    /// otherwise.
    static int CheckReadableArguments(int argc, char** argv, const MessageSink& sink);

    /// Parses argv with the program's entries into the globals. Returns -1 after a successful
    /// parse, else the exit code for help (0) or a parse error (255); usage and errors go to the
    /// text (the usage text after an error).
    static int ParseInto(int argc, char** argv, wxString& text);

    /// The usage text of the program's entries, followed by its exit codes.
    static wxString Usage();

    /// One exit code of the program and what it means.
    struct ExitCode {
        int code;
        const char* meaning;
    };
    /// Every exit code the program ends with, ascending: the source of the help text's list and
    /// of the usage page's table (a test holds them together).
    static const std::vector<ExitCode>& ExitCodes();

    /// The names the program accepts: "-" + each short name and "--" + each long name of its
    /// options and switches, the toolkit's help switch included.
    static std::vector<wxString> EntryNames();
};

/// The program's console path (generation or help, or any start without a display): parses the
/// arguments, runs the generation and returns the exit code. Messages go to standard error, the
/// usage to standard output; a start without a display that asks for no generation is refused.
int RunConsoleCommandLine(int argc, char** argv);

/// The generation run of the parsed command line with the configuration store read for the
/// folders and image settings (never written); messages to standard error. The exit code.
int RunCommandLineWithStore();
