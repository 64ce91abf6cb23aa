#include "core/CommandLineHelp.h"

#include "core/Macros.h"

std::string CommandLineHelpText()
{
    return ExpandedText("Usage: quillora-setup [options]\n"
                        "\n"
                        "  -h, -?, --help     show this help and install nothing\n"
                        "  -q, --quiet        install without any window; exit code 0 on success, 1 when the\n"
                        "                     installation failed, 2 when the program folder cannot be created\n"
                        "  -s                 with -q: create the desktop shortcut (not created by default)\n"
                        "  -f FOLDER          the program folder (default: {ProgramFilesDir}/Velmora/Quillora)\n"
                        "  -r FOLDER          repair the installation in FOLDER\n"
                        "\n"
                        "Examples:\n"
                        "  quillora-setup -q -f \"$HOME/Apps/Quillora\"\n"
                        "  quillora-setup -q -s\n");
}
