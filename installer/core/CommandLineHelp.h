#pragma once
// The installer's command-line help, printed by the help switch.

#include <string>

/// The help text in the interface language `languageIndex` (1..7; others give English), macros
/// expanded. The switches and examples are the same in every language.
std::string CommandLineHelpText(int languageIndex);
/// The help text in the interface language gLanguageIndex.
std::string CommandLineHelpText();
