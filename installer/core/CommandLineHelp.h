#pragma once
// The installer's command-line help, printed by the help switch and shown from the welcome page.

#include <string>

/// The help text, macros expanded.
std::string CommandLineHelpText();
