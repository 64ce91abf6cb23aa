/*
 * Builds the localised command-line help from a table of phrases for each language.
 * CommandLineHelpText picks one row by language index and joins its phrases with fixed switch
 * columns and fixed examples. It then expands the macros in the finished text, and the overload
 * without parameters uses the current interface language.
 */
#include "core/CommandLineHelp.h"

#include "core/InstallState.h"
#include "core/Macros.h"

namespace {

// One language's phrases. The switch names, the column layout and the examples are shared and are
// added by CommandLineHelpText.
struct HelpWords {
    const char* usage;     ///< "Usage: quillora-setup [options]"
    const char* help;      ///< the help switch
    const char* quiet;     ///< the quiet switch, two lines (the second indented to the column)
    const char* shortcut;  ///< -s
    const char* folder;    ///< -f, the placeholder padded to the column
    const char* repair;    ///< -r
    const char* examples;  ///< "Examples:"
};

// In the order of the language table: de, en, es, fr, it, nl, pt.
const HelpWords kWords[] = {
    {"Aufruf: quillora-setup [Optionen]", "diese Hilfe zeigen und nichts installieren",
     "ohne Fenster installieren; Rückgabewert 0 bei Erfolg, 1 wenn die Installation\n"
     "                     fehlschlug, 2 wenn der Programmordner nicht angelegt werden kann",
     "mit -q: die Desktop-Verknüpfung anlegen (sonst wird sie nicht angelegt)",
     "-f ORDNER          der Programmordner (Vorgabe: {ProgramFilesDir}/Velmora/Quillora)",
     "-r ORDNER          die Installation in ORDNER reparieren", "Beispiele:"},
    {"Usage: quillora-setup [options]", "show this help and install nothing",
     "install without any window; exit code 0 on success, 1 when the\n"
     "                     installation failed, 2 when the program folder cannot be created",
     "with -q: create the desktop shortcut (not created by default)",
     "-f FOLDER          the program folder (default: {ProgramFilesDir}/Velmora/Quillora)",
     "-r FOLDER          repair the installation in FOLDER", "Examples:"},
    {"Uso: quillora-setup [opciones]", "muestra esta ayuda y no instala nada",
     "instala sin ninguna ventana; código de salida 0 si tiene éxito, 1 si la\n"
     "                     instalación falla, 2 si no se puede crear la carpeta del programa",
     "con -q: crea el acceso directo en el escritorio (no se crea de forma predeterminada)",
     "-f CARPETA         la carpeta del programa (predeterminada: {ProgramFilesDir}/Velmora/Quillora)",
     "-r CARPETA         repara la instalación en CARPETA", "Ejemplos:"},
    {"Utilisation : quillora-setup [options]", "affiche cette aide et n'installe rien",
     "installe sans aucune fenêtre ; code de sortie 0 en cas de succès, 1 si\n"
     "                     l'installation a échoué, 2 si le dossier du programme ne peut être créé",
     "avec -q : crée le raccourci sur le bureau (non créé par défaut)",
     "-f DOSSIER         le dossier du programme (par défaut : {ProgramFilesDir}/Velmora/Quillora)",
     "-r DOSSIER         répare l'installation dans DOSSIER", "Exemples :"},
    {"Uso: quillora-setup [opzioni]", "mostra questo aiuto e non installa nulla",
     "installa senza alcuna finestra; codice di uscita 0 se riesce, 1 se\n"
     "                     l'installazione non è riuscita, 2 se la cartella del programma non può essere creata",
     "con -q: crea il collegamento sul desktop (non creato per impostazione predefinita)",
     "-f CARTELLA        la cartella del programma (predefinita: {ProgramFilesDir}/Velmora/Quillora)",
     "-r CARTELLA        ripara l'installazione in CARTELLA", "Esempi:"},
    {"Gebruik: quillora-setup [opties]", "deze hulp tonen en niets installeren",
     "zonder venster installeren; afsluitcode 0 bij succes, 1 als de installatie\n"
     "                     mislukte, 2 als de programmamap niet kan worden aangemaakt",
     "met -q: de snelkoppeling op het bureaublad maken (standaard niet)",
     "-f MAP             de programmamap (standaard: {ProgramFilesDir}/Velmora/Quillora)",
     "-r MAP             de installatie in MAP herstellen", "Voorbeelden:"},
    {"Uso: quillora-setup [opções]", "mostra esta ajuda e não instala nada",
     "instala sem nenhuma janela; código de saída 0 em caso de sucesso, 1 se a\n"
     "                     instalação falhou, 2 se a pasta do programa não puder ser criada",
     "com -q: cria o atalho na área de trabalho (não criado por padrão)",
     "-f PASTA           a pasta do programa (padrão: {ProgramFilesDir}/Velmora/Quillora)",
     "-r PASTA           repara a instalação em PASTA", "Exemplos:"},
};

} // namespace

std::string CommandLineHelpText(int languageIndex)
{
    // An index from 1 to 7 picks table row index minus 1, and any other value falls back to 2,
    // which is English. For example, 1 gives German, while 0 or 9 gives English.
    const HelpWords& w = kWords[(languageIndex >= 1 && languageIndex <= 7 ? languageIndex : 2) - 1];
    std::string text;
    text += std::string(w.usage) + "\n\n";
    // Each switch label here is padded to 21 characters, the column where every description
    // starts. The second line of the quiet phrase, and the folder and repair phrases, are padded
    // to the same column inside the table, because their placeholder words differ in length
    // between languages.
    text += std::string("  -h, -?, --help     ") + w.help + "\n";
    text += std::string("  -q, --quiet        ") + w.quiet + "\n";
    text += std::string("  -s                 ") + w.shortcut + "\n";
    // The folder and repair phrases already carry their own switch and placeholder, so only the
    // two-space indent is added here.
    text += std::string("  ") + w.folder + "\n";
    // A blank line separates the switch list from the examples heading.
    text += std::string("  ") + w.repair + "\n\n";
    text += std::string(w.examples) + "\n";
    // The examples are identical in every language, and the quoted $HOME is left for the user's
    // shell.
    text += "  quillora-setup -q -f \"$HOME/Apps/Quillora\"\n";
    text += "  quillora-setup -q -s\n";
    // Expansion runs over the whole text at once, so macros in the table phrases, such as the one
    // in the folder line, are replaced as well.
    return ExpandedText(text);
}

// Reads gLanguageIndex at the time of the call, so help printed after a language change comes out
// in the new language.
std::string CommandLineHelpText() { return CommandLineHelpText(gLanguageIndex); }
