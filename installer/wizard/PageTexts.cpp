/*
 * Looks up the wizard's page and dialog texts by language, keyed by page or dialog id and control
 * id. English and German tables are built here, and TableOf maps the installer's language index to
 * these or to the other languages' tables. PageText tries the current language and falls back to
 * English, so a translation may leave keys out. Texts keep their brace placeholders, which only
 * ExpandedPageText hands to ExpandedText, and the English table also supplies the full key list.
 */
#include "wizard/PageTexts.h"

#include "core/InstallState.h"
#include "core/Macros.h"
#include "wizard/PageTextTables.h"

namespace {

using Key = std::pair<int, int>;
using Texts = PageTextTable;

// Language index 2 and the fallback for every other language: a key missing elsewhere shows its
// English text, and a key in neither table gives an empty string. Its keys are also the list
// PageTextKeys returns, so a new text needs an entry here first.
const Texts& English()
{
    // Built on the first call and kept for the program's lifetime; C++ initialises a
    // function-local static once, even when several threads call at the same time. Placeholders
    // such as {AppName} stay literal in the table and are only replaced by ExpandedPageText.
    static const Texts t = {
        {{108, 0}, "Velmora Installation - Welcome"},
        {{108, 1013}, "{AppName} Installation"},
        {{108, 1086}, "Thank you for choosing Velmora Software!"},
        {{108, 1093}, "Application Language:"},
        {{108, 1026}, "This program will install Velmora {ProductName} {ProductVersion} {Edition} (64-bit) on "
                      "your computer."},
        {{108, 1040}, "Click Cancel to quit Install.\nClick Next to continue."},
        {{108, 1018}, "Command-line Help"},
        {{108, 1010}, "Copyright notice"},
        {{108, 1039}, "This program is protected by copyright law. Reproducing or distributing it, or any part "
                      "of it, without the permission of Velmora Software is not allowed."},
        {{122, 0}, "Velmora Installation - Welcome"},
        {{122, 1013}, "{AppName} Installation"},
        {{122, 1026}, "You need a 64-bit system to install this version of {ProductName}. Please visit our site "
                      "and download the 32-bit version to install {ProductName} on this computer:"},
        {{122, 1040}, "Click Cancel to quit Install."},
        {{122, 1091}, "Download 32-bit Version..."},
        {{103, 0}, "Velmora Installation - Product Information"},
        {{103, 1013}, "Product Information"},
        {{100, 0}, "Velmora Installation - User License Agreement"},
        {{100, 1013}, "License Agreement: Terms and Conditions of Use"},
        {{100, 1041}, "Do you accept all the terms of this User License Agreement?"},
        {{100, 1012}, "Yes, I agree to all the terms"},
        {{102, 0}, "Velmora Installation - Destination Folder"},
        {{102, 1013}, "Destination Folder"},
        {{102, 1010}, "Destination Folder"},
        {{102, 1026}, "{AppName} will be installed in the following folder."},
        {{102, 1027}, "To install to a different folder, click browse and select another folder. You can also "
                      "specify a new folder in the edit zone below. If the folder does not exist, it will be "
                      "created."},
        {{102, 1015}, "Browse..."},
        {{102, 1040}, "Click Back to return to the previous screen.\nClick Next to launch the installation "
                      "procedure."},
        {{104, 0}, "Velmora Installation - Installing..."},
        {{104, 1013}, "Installing {AppName}..."},
        {{105, 0}, "Velmora Installation - Installation Successfully Completed"},
        {{105, 1013}, "Installation Successfully Completed!"},
        {{105, 1026}, "Congratulations! {AppName} has been successfully installed on your computer."},
        {{105, 1014}, "&Create a Shortcut on the Desktop"},
        {{105, 1015}, "&Launch the application"},
        {{105, 1020}, "Visit our &Website..."},
        {{105, 1010}, "Recommendation"},
        {{105, 1027}, "We recommend you to backup this install file or to keep it on your hard disk. Setup will "
                      "use this file if you need to perform an installation repair in the future."},
        {{110, 0}, "Velmora Installation - Repair Successfully Completed"},
        {{110, 1013}, "Installation Repair Successfully Completed!"},
        {{110, 1026}, "Congratulations! {AppName} installation has been successfully repaired!"},
        {{110, 1040}, "Click Finish to close this window."},
        {{106, 0}, "Velmora Installation - Error during installation"},
        {{106, 1013}, "Error During Installation"},
        {{106, 1026}, "Sorry! Install encountered errors during {ProductName} installation."},
        {{106, 1010}, "Frequently Encountered Errors"},
        {{106, 1030}, "Your destination volume (drive) has not enough free space. Delete some files to increase "
                      "free space and try again."},
        {{106, 1031}, "The destination volume is not writeable (no CDROM, protected floppy...)"},
        {{106, 1032}, "Bad or used subfolder name specified. Check that no name conflict exists between an "
                      "existing file and a subfolder you specified in the installation full path you specified. "
                      "If this is the case change the subfolder name and try again."},
        {{106, 1040}, "Click Back to return to the previous screen and try again.\nClick Finish to quit Install."},
        {{107, 0}, "Velmora Installation - User Interrupted Installation"},
        {{107, 1013}, "Installation Interrupted"},
        {{107, 1026}, "You chose to stop the installation process. The application has been partially installed "
                      "and is not valid for execution. DO NOT try to launch the application even if a shortcut "
                      "as been created."},
        {{107, 1040}, "Click Back to return to the previous screen and try again (if you interrupted Install by "
                      "error).\nClick Close to quit Install (remove partially copied files if necessary)."},
        {{111, 0}, " Exit Installation"},
        {{111, 1001}, "Installation is not complete. If you quit the Installation now, the application will not "
                      "be installed."},
        {{111, 1002}, "You may run the Install program at a later time to complete the installation."},
        {{111, 1003}, "To continue installing the program, click Resume.  To quit the Install program, click "
                      "Exit Install."},
        {{111, 1}, "Resume"},
        {{111, 2}, "Exit Install"},
        {{101, 0}, "ERROR : File copy"},
        {{101, 1002}, "An error occured while copying the file:"},
        {{101, 1003}, "{CopyFile}"},
        {{101, 1004}, "To folder :"},
        {{101, 1008}, "{CopyDir}"},
        {{101, 1007}, "Please check that the file is not in use (application currently running) or that drive "
                      "{TargetDrive} is not full or read-only."},
        {{101, 4}, "Retry"},
        {{101, 2}, "Abort"},
        {{101, 5}, "Ignore"},
        {{101, 6}, "Ignore All"},
        // The sheet's buttons.
        {{0, 12323}, "< &Back"},
        {{0, 12324}, "&Next >"},
        {{0, 12325}, "&Finish"},
        {{0, 2}, "Cancel"},
    };
    // The reference stays valid after return because the table is static.
    return t;
}

// Language index 1; a text left out here falls back to English through PageText.
const Texts& German()
{
    // Placeholders must be spelled exactly as in English, since the translated text is expanded
    // the same way.
    static const Texts t = {
        {{108, 0}, "Velmora Installation - Willkommen"},
        {{108, 1013}, "{AppName} Installation"},
        {{108, 1086}, "Vielen Dank, dass Sie sich für Velmora Software entschieden haben!"},
        {{108, 1093}, "Sprache der Anwendung:"},
        {{108, 1026}, "Dieses Programm installiert Velmora {ProductName} {ProductVersion} {Edition} (64-Bit) "
                      "auf Ihrem Computer."},
        {{108, 1040}, "Klicken Sie auf Abbrechen, um die Installation zu beenden.\nKlicken Sie auf Weiter, um "
                      "fortzufahren."},
        {{108, 1018}, "Hilfe zur Befehlszeile"},
        {{108, 1010}, "Urheberrechtshinweis"},
        {{108, 1039}, "Dieses Programm ist urheberrechtlich geschützt. Es darf ohne die Erlaubnis von Velmora "
                      "Software weder ganz noch teilweise vervielfältigt oder verbreitet werden."},
        {{122, 0}, "Velmora Installation - Willkommen"},
        {{122, 1013}, "{AppName} Installation"},
        {{122, 1026}, "Für diese Version von {ProductName} benötigen Sie ein 64-Bit-System. Bitte besuchen Sie "
                      "unsere Website und laden Sie die 32-Bit-Version herunter, um {ProductName} auf diesem "
                      "Computer zu installieren:"},
        {{122, 1040}, "Klicken Sie auf Abbrechen, um die Installation zu beenden."},
        {{122, 1091}, "32-Bit-Version herunterladen..."},
        {{103, 0}, "Velmora Installation - Produktinformationen"},
        {{103, 1013}, "Produktinformationen"},
        {{100, 0}, "Velmora Installation - Lizenzvertrag"},
        {{100, 1013}, "Lizenzvertrag: Nutzungsbedingungen"},
        {{100, 1041}, "Akzeptieren Sie alle Bedingungen dieses Lizenzvertrags?"},
        {{100, 1012}, "Ja, ich akzeptiere alle Bedingungen"},
        {{102, 0}, "Velmora Installation - Zielordner"},
        {{102, 1013}, "Zielordner"},
        {{102, 1010}, "Zielordner"},
        {{102, 1026}, "{AppName} wird in den folgenden Ordner installiert."},
        {{102, 1027}, "Um in einen anderen Ordner zu installieren, klicken Sie auf Durchsuchen und wählen Sie "
                      "einen anderen Ordner. Sie können auch unten einen neuen Ordner eingeben. Existiert der "
                      "Ordner nicht, wird er erstellt."},
        {{102, 1015}, "Durchsuchen..."},
        {{102, 1040}, "Klicken Sie auf Zurück, um zur vorigen Seite zurückzukehren.\nKlicken Sie auf Weiter, um "
                      "die Installation zu starten."},
        {{104, 0}, "Velmora Installation - Installation läuft..."},
        {{104, 1013}, "{AppName} wird installiert..."},
        {{105, 0}, "Velmora Installation - Installation erfolgreich abgeschlossen"},
        {{105, 1013}, "Installation erfolgreich abgeschlossen!"},
        {{105, 1026}, "Herzlichen Glückwunsch! {AppName} wurde erfolgreich auf Ihrem Computer installiert."},
        {{105, 1014}, "&Verknüpfung auf dem Desktop erstellen"},
        {{105, 1015}, "Anwendung &starten"},
        {{105, 1020}, "Unsere &Website besuchen..."},
        {{105, 1010}, "Empfehlung"},
        {{105, 1027}, "Wir empfehlen Ihnen, diese Installationsdatei zu sichern oder auf Ihrer Festplatte zu "
                      "behalten. Das Setup benötigt sie, wenn Sie die Installation später reparieren möchten."},
        {{110, 0}, "Velmora Installation - Reparatur erfolgreich abgeschlossen"},
        {{110, 1013}, "Reparatur der Installation erfolgreich abgeschlossen!"},
        {{110, 1026}, "Herzlichen Glückwunsch! Die Installation von {AppName} wurde erfolgreich repariert!"},
        {{110, 1040}, "Klicken Sie auf Fertig stellen, um dieses Fenster zu schließen."},
        {{106, 0}, "Velmora Installation - Fehler bei der Installation"},
        {{106, 1013}, "Fehler bei der Installation"},
        {{106, 1026}, "Leider sind bei der Installation von {ProductName} Fehler aufgetreten."},
        {{106, 1010}, "Häufige Fehler"},
        {{106, 1030}, "Auf dem Ziellaufwerk ist nicht genug Speicherplatz frei. Löschen Sie einige Dateien und "
                      "versuchen Sie es erneut."},
        {{106, 1031}, "Das Ziellaufwerk ist nicht beschreibbar (z. B. schreibgeschützt)."},
        {{106, 1032}, "Ein ungültiger oder bereits belegter Ordnername wurde angegeben. Prüfen Sie, ob im "
                      "angegebenen Installationspfad eine Datei denselben Namen wie einer der Ordner trägt. Ist "
                      "das der Fall, ändern Sie den Ordnernamen und versuchen Sie es erneut."},
        {{106, 1040}, "Klicken Sie auf Zurück, um zur vorigen Seite zurückzukehren und es erneut zu "
                      "versuchen.\nKlicken Sie auf Fertig stellen, um die Installation zu beenden."},
        {{107, 0}, "Velmora Installation - Installation vom Benutzer abgebrochen"},
        {{107, 1013}, "Installation abgebrochen"},
        {{107, 1026}, "Sie haben die Installation abgebrochen. Die Anwendung wurde nur teilweise installiert und "
                      "ist nicht lauffähig. Starten Sie die Anwendung NICHT, auch wenn bereits eine Verknüpfung "
                      "erstellt wurde."},
        {{107, 1040}, "Klicken Sie auf Zurück, um zur vorigen Seite zurückzukehren und es erneut zu versuchen "
                      "(falls Sie versehentlich abgebrochen haben).\nKlicken Sie auf Fertig stellen, um die "
                      "Installation zu beenden (entfernen Sie teilweise kopierte Dateien bei Bedarf)."},
        {{111, 0}, " Installation beenden"},
        {{111, 1001}, "Die Installation ist nicht abgeschlossen. Wenn Sie die Installation jetzt beenden, wird "
                      "die Anwendung nicht installiert."},
        {{111, 1002}, "Sie können das Installationsprogramm später erneut ausführen, um die Installation "
                      "abzuschließen."},
        {{111, 1003}, "Um mit der Installation fortzufahren, klicken Sie auf Fortsetzen.  Um das "
                      "Installationsprogramm zu beenden, klicken Sie auf Installation beenden."},
        {{111, 1}, "Fortsetzen"},
        {{111, 2}, "Installation beenden"},
        {{101, 0}, "FEHLER : Datei kopieren"},
        {{101, 1002}, "Beim Kopieren der folgenden Datei ist ein Fehler aufgetreten:"},
        {{101, 1003}, "{CopyFile}"},
        {{101, 1004}, "In den Ordner :"},
        {{101, 1008}, "{CopyDir}"},
        {{101, 1007}, "Bitte prüfen Sie, ob die Datei gerade verwendet wird (laufende Anwendung) oder ob das "
                      "Laufwerk {TargetDrive} voll oder schreibgeschützt ist."},
        {{101, 4}, "Wiederholen"},
        {{101, 2}, "Abbrechen"},
        {{101, 5}, "Ignorieren"},
        {{101, 6}, "Alle ignorieren"},
        {{0, 12323}, "< &Zurück"},
        {{0, 12324}, "&Weiter >"},
        {{0, 12325}, "&Fertig stellen"},
        {{0, 2}, "Abbrechen"},
    };
    return t;
}

/// The table of a language index of the installer's language table; null for an unknown index.
const Texts* TableOf(int languageIndex)
{
    // Index 0, negative indexes and any index above 7 give null, which OwnPageText turns into an
    // absent text and PageText into the English one.
    switch (languageIndex) {
    case 1: return &German();
    case 2: return &English();
    // Indexes 3 to 7 call the accessors declared in PageTextTables.h.
    case 3: return &SpanishPageTexts();
    case 4: return &FrenchPageTexts();
    case 5: return &ItalianPageTexts();
    case 6: return &DutchPageTexts();
    case 7: return &PortuguesePageTexts();
    default: return nullptr;
    }
}

} // namespace

// Returns every key of the English table in std::map order, sorted by page id and then by control
// id, so the sheet's button keys with page 0, {0, 2} and then {0, 12323}, come first.
std::vector<std::pair<int, int>> PageTextKeys()
{
    std::vector<std::pair<int, int>> keys;
    // Only English is walked: a key that exists in another language but not in English is not
    // listed.
    for (const auto& [key, text] : English())
        keys.push_back(key);
    return keys;
}

// Unlike PageText, this does not fall back: it returns std::nullopt both for an unknown language
// index and for a key that the table lacks, so a caller can tell a missing translation from an
// empty text.
std::optional<std::string> OwnPageText(int page, int control, int languageIndex)
{
    const Texts* table = TableOf(languageIndex);
    // No table for this language: report no text rather than an empty one, leaving the choice to
    // the caller.
    if (!table)
        return std::nullopt;
    // Exact match on the pair; there is no fallback from a control id to the window title at
    // control 0.
    auto it = table->find(Key{page, control});
    if (it == table->end())
        return std::nullopt;
    // Copies the text out of the static table into a new string.
    return std::string(it->second);
}

// Example: with gLanguageIndex 1, key {111, 1} gives the German table's text; with index 9,
// TableOf returns null and the English text for {111, 1} is used. A key in neither table gives an
// empty string.
std::string PageText(int page, int control)
{
    // gLanguageIndex is read on every call, so a change of language shows in the next lookup.
    if (auto own = OwnPageText(page, control, gLanguageIndex))
        return *own;
    // Index 2 is the English table; value_or turns a key missing there too into an empty string.
    return OwnPageText(page, control, 2).value_or(std::string());
}

// Lookup comes first and expansion second, so translated texts carry the same placeholders as
// English, for example {CopyFile} at key {101, 1003} of the copy error dialog.
std::string ExpandedPageText(int page, int control)
{
    return ExpandedText(PageText(page, control));
}
