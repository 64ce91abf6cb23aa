#pragma once
// The installer's command line, read from the real argument vector.
//
// Each argument is one token; a token is a switch only when it is exactly "-" or "/" followed by
// one letter (or one of the help words), so folders such as "/root/x" or "/run/media/a-b" are
// never read as switches. Switch letters are compared without regard to case, except the repair
// switch, which is "/r" or "-r" in lower case only.
//
//   -q  /q            quiet installation (no window; follow-up actions off unless -s / -t)
//   -s  /s            with -q: create the desktop shortcut
//   -t  /t            with -q: register the thumbnailer (no Linux counterpart; accepted)
//   -f DIR  /f DIR    install into DIR (also -f/abs/dir, -f=DIR and --folder=DIR)
//   -h -? /h /? --help /help    show the command-line help and install nothing
//   -r DIR  /r DIR    repair the installation in DIR; nothing else on the line is read
//   --quiet           the same as -q
//
// Nothing on the command line is an error: unknown switches and stray words are ignored.

#include <string>
#include <vector>

/// Applies the arguments (without the program's own name) to the installer state: repair mode and
/// folder, or help, quiet mode, the follow-up actions and the command-line folder.
void ReadInstallCommandLine(const std::vector<std::string>& args);

/// Applies the switch table to a non-repair argument list.
void ParseInstallCommandLine(const std::vector<std::string>& args);
