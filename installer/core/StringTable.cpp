/*
 * Holds the installer's texts in static maps keyed by numeric id: one complete English table and
 * per-language tables that cover only the user-facing messages. LoadResourceText looks up the id
 * in the table for the requested language index first, and falls back to English for that single
 * id. Ids a translation leaves out, such as paths, numbers and identifiers, therefore resolve the
 * same in every language. An id found in neither table gives an empty string. The texts keep their
 * "{Name}" placeholders and "%s" slots unexpanded, so expanding and formatting them is up to the
 * code that uses them.
 */
#include "core/StringTable.h"

#include "core/InstallState.h"

#include <map>
#include <utility>

namespace {

using Table = std::map<int, const char*>;

// The reference table: every id that exists is here, including the values translations never
// repeat, such as paths, numeric texts and identifiers, which every language reaches through the
// fallback.
const Table& EnglishTable()
{
    // A function-local static, built once on the first call (initialization is thread-safe since
    // C++11). The values point at string literals, so they stay valid for the whole program. Texts
    // 8005 and 8006 begin with "/" because they are appended to the applications folder. Texts
    // with "%s" leave one printf-style slot for a folder or link name.
    static const Table t = {
        {1, "Velmora Installation\n\n"},
        {5000, "200000000"},
        {5001, "125000000"},
        {5002, "{ProgramFilesDir}/Velmora/Quillora"},
        {5003, "Velmora Quillora 2.10"},
        {5004, "Quillora"},
        {5005, "quillora"},
        {5006, "Velmora Quillora"},
        {5007, "2.10"},
        {5100, ".vmicp"},
        {5101, "Velmora.Quillora.1.Collection"},
        {5500, "Velmora.Quillora.1.Collection"},
        {5501, "Velmora Quillora Collection"},
        {5502, "\"{PF}quillora\",1"},
        {5503, "\"{PF}quillora\" \"%1\""},
        {7000, "Velmora Software"},
        {8000, "The installation is not finished.\nDo you really want to abort ?"},
        {8001, "Unable to create the target directory:\n\"{TargetDir}\".\nPlease check the target drive or directory."},
        {8002, "Free Edition"},
        {8003, "Velmora Quillora is the new generation of icon software which allows you to generate "
               "icons in all formats, vectors and bitmaps."},
        {8004, "Free Edition (64-bit) - Copyright Velmora Software. All rights reserved."},
        {8005, "/{AppVelmora}/{AppNameNoVer} Help.desktop"},
        {8006, "/{AppVelmora}/Uninstall or repair {AppNameNoVer}.desktop"},
        {8007, "Please choose a destination folder below:"},
        {8008, "https://www.velmora.com/quillora/help/"},
        {8009, "Open with"},
        {8010, "These files in the destination folders were not installed by {AppName}; the "
               "installation would replace them:"},
        {8011, "Replace them? No keeps them and installs nothing."},
        {8012, "The folder \"%s\" belongs to another user."},
        {8013, "\"%s\" is a link that belongs to another user."},
        {8014, "Other users can write in the folder \"%s\"."},
        {8015, "Others could then replace the installed program. Install there anyway?"},
        {8016, "Another installation or an uninstallation of {AppNameNoVer} is running. Try again when it has finished."},
        {8017, "{AppNameNoVer} is already installed in the folder \"%s\". Choose that folder to install it again, "
               "or uninstall it first."},
        {8018, "The name of the folder \"%s\" contains characters that menu entries cannot hold. Please choose "
               "another folder."},
        {8019, "&Yes"},
        {8020, "&No"},
        {8021, "OK"},
        {57344, "Installation"},
        {57345, "Press F1 to get Help."},
    };
    // Returns a reference to the static, which stays valid after the call.
    return t;
}

/// The texts that exist in every interface language, by language index (English is the table above).
const std::map<int, Table>& TranslatedTables()
{
    // Keyed by language index. An index missing from this map, 0 or 2 for instance, gets every
    // text from the English table. Each language here lists the same ids: 8000–8004, 8007,
    // 8009–8021, 57344 and 57345. A new message that should be translated must be added to the
    // English table and to each of these. Otherwise that language silently shows the English text,
    // because the lookup falls back per id without any warning.
    static const std::map<int, Table> t = {
        {1, {{8000, "Die Installation ist nicht abgeschlossen.\nMöchten Sie wirklich abbrechen?"},
             {8001, "Der Zielordner kann nicht erstellt werden:\n\"{TargetDir}\".\nBitte prüfen Sie das Ziellaufwerk oder den Zielordner."},
             {8002, "Kostenlose Edition"},
             {8003, "Velmora Quillora ist die neue Generation von Icon-Software, mit der Sie Icons in allen Formaten erzeugen, als Vektoren und Bitmaps."},
             {8004, "Kostenlose Edition (64-Bit) - Copyright Velmora Software. Alle Rechte vorbehalten."},
             {8007, "Bitte wählen Sie unten einen Zielordner:"},
             {8009, "Öffnen mit"},
             {8010, "Diese Dateien in den Zielordnern wurden nicht von {AppName} installiert; die Installation würde sie ersetzen:"},
             {8011, "Ersetzen? Mit Nein bleiben sie erhalten und es wird nichts installiert."},
             {8012, "Der Ordner \"%s\" gehört einem anderen Benutzer."},
             {8013, "\"%s\" ist eine Verknüpfung eines anderen Benutzers."},
             {8014, "Andere Benutzer können in den Ordner \"%s\" schreiben."},
             {8015, "Andere könnten dann das installierte Programm ersetzen. Trotzdem dort installieren?"},
             {8016, "Eine andere Installation oder eine Deinstallation von {AppNameNoVer} läuft. Versuchen Sie es erneut, wenn sie beendet ist."},
             {8017, "{AppNameNoVer} ist bereits im Ordner \"%s\" installiert. Wählen Sie diesen Ordner, um es erneut zu installieren, oder deinstallieren Sie es zuerst."},
             {8018, "Der Name des Ordners \"%s\" enthält Zeichen, die Menüeinträge nicht aufnehmen können. Bitte wählen Sie einen anderen Ordner."},
             {8019, "&Ja"},
             {8020, "&Nein"},
             {8021, "OK"},
             {57344, "Installation"},
             {57345, "Drücken Sie F1, um Hilfe zu erhalten."}}},
        {3, {{8000, "La instalación no ha terminado.\n¿Desea realmente cancelarla?"},
             {8001, "No se puede crear la carpeta de destino:\n\"{TargetDir}\".\nCompruebe la unidad o la carpeta de destino."},
             {8002, "Edición gratuita"},
             {8003, "Velmora Quillora es la nueva generación de software de iconos que le permite generar iconos en todos los formatos, vectoriales y de mapa de bits."},
             {8004, "Edición gratuita (64 bits) - Copyright Velmora Software. Todos los derechos reservados."},
             {8007, "Elija una carpeta de destino:"},
             {8009, "Abrir con"},
             {8010, "Estos archivos de las carpetas de destino no fueron instalados por {AppName}; la instalación los reemplazaría:"},
             {8011, "¿Reemplazarlos? No los conserva y no instala nada."},
             {8012, "La carpeta \"%s\" pertenece a otro usuario."},
             {8013, "\"%s\" es un enlace que pertenece a otro usuario."},
             {8014, "Otros usuarios pueden escribir en la carpeta \"%s\"."},
             {8015, "Otros podrían entonces reemplazar el programa instalado. ¿Instalar allí de todos modos?"},
             {8016, "Hay otra instalación o una desinstalación de {AppNameNoVer} en curso. Vuelva a intentarlo cuando haya terminado."},
             {8017, "{AppNameNoVer} ya está instalado en la carpeta \"%s\". Elija esa carpeta para instalarlo de nuevo, o desinstálelo primero."},
             {8018, "El nombre de la carpeta \"%s\" contiene caracteres que las entradas del menú no admiten. Elija otra carpeta."},
             {8019, "&Sí"},
             {8020, "&No"},
             {8021, "Aceptar"},
             {57344, "Instalación"},
             {57345, "Pulse F1 para obtener ayuda."}}},
        {4, {{8000, "L'installation n'est pas terminée.\nVoulez-vous vraiment l'interrompre ?"},
             {8001, "Impossible de créer le dossier de destination :\n\"{TargetDir}\".\nVeuillez vérifier le disque ou le dossier de destination."},
             {8002, "Édition gratuite"},
             {8003, "Velmora Quillora est la nouvelle génération de logiciel d'icônes qui vous permet de générer des icônes dans tous les formats, vectoriels et bitmaps."},
             {8004, "Édition gratuite (64 bits) - Copyright Velmora Software. Tous droits réservés."},
             {8007, "Veuillez choisir un dossier de destination ci-dessous :"},
             {8009, "Ouvrir avec"},
             {8010, "Ces fichiers des dossiers de destination n'ont pas été installés par {AppName} ; l'installation les remplacerait :"},
             {8011, "Les remplacer ? Non les conserve et n'installe rien."},
             {8012, "Le dossier \"%s\" appartient à un autre utilisateur."},
             {8013, "\"%s\" est un lien qui appartient à un autre utilisateur."},
             {8014, "D'autres utilisateurs peuvent écrire dans le dossier \"%s\"."},
             {8015, "D'autres pourraient alors remplacer le programme installé. Installer là quand même ?"},
             {8016, "Une autre installation ou une désinstallation de {AppNameNoVer} est en cours. Réessayez lorsqu'elle sera terminée."},
             {8017, "{AppNameNoVer} est déjà installé dans le dossier \"%s\". Choisissez ce dossier pour le réinstaller, ou désinstallez-le d'abord."},
             {8018, "Le nom du dossier \"%s\" contient des caractères que les entrées de menu ne peuvent pas contenir. Veuillez choisir un autre dossier."},
             {8019, "&Oui"},
             {8020, "&Non"},
             {8021, "OK"},
             {57344, "Installation"},
             {57345, "Appuyez sur F1 pour obtenir de l'aide."}}},
        {5, {{8000, "L'installazione non è terminata.\nVuoi davvero interromperla?"},
             {8001, "Impossibile creare la cartella di destinazione:\n\"{TargetDir}\".\nControllare l'unità o la cartella di destinazione."},
             {8002, "Edizione gratuita"},
             {8003, "Velmora Quillora è la nuova generazione di software per icone che consente di generare icone in tutti i formati, vettoriali e bitmap."},
             {8004, "Edizione gratuita (64 bit) - Copyright Velmora Software. Tutti i diritti riservati."},
             {8007, "Scegliere una cartella di destinazione:"},
             {8009, "Apri con"},
             {8010, "Questi file nelle cartelle di destinazione non sono stati installati da {AppName}; l'installazione li sostituirebbe:"},
             {8011, "Sostituirli? No li conserva e non installa nulla."},
             {8012, "La cartella \"%s\" appartiene a un altro utente."},
             {8013, "\"%s\" è un collegamento che appartiene a un altro utente."},
             {8014, "Altri utenti possono scrivere nella cartella \"%s\"."},
             {8015, "Altri potrebbero quindi sostituire il programma installato. Installare comunque lì?"},
             {8016, "È in corso un'altra installazione o una disinstallazione di {AppNameNoVer}. Riprovare al termine."},
             {8017, "{AppNameNoVer} è già installato nella cartella \"%s\". Scegliere quella cartella per reinstallarlo, oppure disinstallarlo prima."},
             {8018, "Il nome della cartella \"%s\" contiene caratteri che le voci di menu non possono contenere. Scegliere un'altra cartella."},
             {8019, "&Sì"},
             {8020, "&No"},
             {8021, "OK"},
             {57344, "Installazione"},
             {57345, "Premere F1 per la guida."}}},
        {6, {{8000, "De installatie is niet voltooid.\nWilt u echt afbreken?"},
             {8001, "De doelmap kan niet worden gemaakt:\n\"{TargetDir}\".\nControleer het doelstation of de doelmap."},
             {8002, "Gratis editie"},
             {8003, "Velmora Quillora is de nieuwe generatie iconensoftware waarmee u iconen in alle formaten kunt maken, vectoren en bitmaps."},
             {8004, "Gratis editie (64-bit) - Copyright Velmora Software. Alle rechten voorbehouden."},
             {8007, "Kies hieronder een doelmap:"},
             {8009, "Openen met"},
             {8010, "Deze bestanden in de doelmappen zijn niet door {AppName} geïnstalleerd; de installatie zou ze vervangen:"},
             {8011, "Vervangen? Nee bewaart ze en installeert niets."},
             {8012, "De map \"%s\" is van een andere gebruiker."},
             {8013, "\"%s\" is een koppeling van een andere gebruiker."},
             {8014, "Andere gebruikers kunnen in de map \"%s\" schrijven."},
             {8015, "Anderen kunnen dan het geïnstalleerde programma vervangen. Toch daar installeren?"},
             {8016, "Er loopt al een andere installatie of een verwijdering van {AppNameNoVer}. Probeer het opnieuw wanneer die klaar is."},
             {8017, "{AppNameNoVer} is al geïnstalleerd in de map \"%s\". Kies die map om het opnieuw te installeren, of verwijder het eerst."},
             {8018, "De naam van de map \"%s\" bevat tekens die menu-items niet kunnen bevatten. Kies een andere map."},
             {8019, "&Ja"},
             {8020, "&Nee"},
             {8021, "OK"},
             {57344, "Installatie"},
             {57345, "Druk op F1 voor Help."}}},
        {7, {{8000, "A instalação não está concluída.\nDeseja realmente cancelar?"},
             {8001, "Não é possível criar a pasta de destino:\n\"{TargetDir}\".\nVerifique a unidade ou a pasta de destino."},
             {8002, "Edição gratuita"},
             {8003, "Velmora Quillora é a nova geração de software de ícones que permite gerar ícones em todos os formatos, vetoriais e bitmaps."},
             {8004, "Edição gratuita (64 bits) - Copyright Velmora Software. Todos os direitos reservados."},
             {8007, "Escolha uma pasta de destino abaixo:"},
             {8009, "Abrir com"},
             {8010, "Estes arquivos nas pastas de destino não foram instalados pelo {AppName}; a instalação os substituiria:"},
             {8011, "Substituí-los? Não os mantém e não instala nada."},
             {8012, "A pasta \"%s\" pertence a outro usuário."},
             {8013, "\"%s\" é um link que pertence a outro usuário."},
             {8014, "Outros usuários podem gravar na pasta \"%s\"."},
             {8015, "Outros poderiam então substituir o programa instalado. Instalar lá mesmo assim?"},
             {8016, "Outra instalação ou uma desinstalação do {AppNameNoVer} está em andamento. Tente novamente quando ela terminar."},
             {8017, "O {AppNameNoVer} já está instalado na pasta \"%s\". Escolha essa pasta para instalá-lo novamente ou desinstale-o primeiro."},
             {8018, "O nome da pasta \"%s\" contém caracteres que as entradas de menu não aceitam. Escolha outra pasta."},
             {8019, "&Sim"},
             {8020, "&Não"},
             {8021, "OK"},
             {57344, "Instalação"},
             {57345, "Pressione F1 para obter ajuda."}}},
    };
    // Returns a reference to the static, built once like the English table.
    return t;
}

} // namespace

// Two lookups, translation first and English second, so a translated table can override English
// but never remove a text. Examples: id 8019 with index 1 gives "&Ja". Id 8005 with index 1 is
// absent from that translation and gives the English "/{AppVelmora}/{AppNameNoVer} Help.desktop".
// Id 900 is in neither table and gives "".
std::string LoadResourceText(int id, int languageIndex)
{
    const auto& translated = TranslatedTables();
    // A known language without this id falls through to English, just as an unknown language index
    // does.
    if (auto lang = translated.find(languageIndex); lang != translated.end())
        if (auto it = lang->second.find(id); it != lang->second.end())
            return it->second;
    const Table& en = EnglishTable();
    auto it = en.find(id);
    // The text is returned as a new std::string, and an empty string when the id is unknown. Loops
    // over id ranges treat that empty string as their end.
    return it == en.end() ? std::string() : std::string(it->second);
}

// gLanguageIndex is read on every call, so changing it affects every later lookup but no text
// already loaded.
std::string LoadResourceText(int id) { return LoadResourceText(id, gLanguageIndex); }
