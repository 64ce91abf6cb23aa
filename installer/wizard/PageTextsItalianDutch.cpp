/*
 * Defines the Italian and Dutch wizard texts as two tables keyed by (page or dialog id, control
 * id), each holding the raw text before macro expansion. PageText, ExpandedPageText and
 * OwnPageText read them through these accessors. Each accessor builds its table once, on its first
 * call, and afterwards returns that same object. Both tables follow the same key layout: window
 * titles under control 0, page texts under the page ids, the copy-error and exit-confirm dialogs
 * under 101 and 111, and the navigation button captions under page 0. A key left out of a table
 * makes PageText fall back to English, while OwnPageText returns nothing for it.
 */
#include "wizard/PageTextTables.h"

// Returns the Italian table by const reference. The table is a function-local static that lives
// until the program exits, so callers may keep the reference or pointers into it across calls. Any
// text added here should keep the macro names exactly as written, such as {AppName} or
// {TargetDrive}, because ExpandedPageText replaces them only after lookup. A misspelled name would
// show up literally in the dialog.
const PageTextTable& ItalianPageTexts()
{
    // C++ initializes a function-local static once, even when the first calls race on several
    // threads, so the table is never rebuilt. Adjacent string literals are joined with nothing
    // between them. That is why a wrapped text keeps its space at the end of each piece: "(64 bit)
    // " followed by "sul computer." yields "(64 bit) sul computer.", and without the trailing
    // space the words would run together. "\n" starts a new line inside a single control. The
    // lookup key is the whole pair, so control 2 under page 0 ("Annulla"), under 111 ("Esci
    // dall'installazione") and under 101 ("Interrompi") are three separate entries.
    static const PageTextTable t = {
        {{108, 0}, "Installazione di Velmora - Benvenuto"},
        {{108, 1013}, "Installazione di {AppName}"},
        {{108, 1086}, "Grazie per aver scelto Velmora Software!"},
        {{108, 1093}, "Lingua dell'applicazione:"},
        {{108, 1026}, "Questo programma installerà Velmora {ProductName} {ProductVersion} {Edition} (64 bit) "
                      "sul computer."},
        {{108, 1040}, "Fare clic su Annulla per uscire dall'installazione.\nFare clic su Avanti per "
                      "continuare."},
        {{108, 1018}, "Guida della riga di comando"},
        {{108, 1010}, "Avviso di copyright"},
        {{108, 1039}, "Questo programma è protetto dalle leggi sul diritto d'autore. Non è consentito "
                      "riprodurlo o distribuirlo, in tutto o in parte, senza l'autorizzazione di Velmora "
                      "Software."},
        {{122, 0}, "Installazione di Velmora - Benvenuto"},
        {{122, 1013}, "Installazione di {AppName}"},
        {{122, 1026}, "Per installare questa versione di {ProductName} è necessario un sistema a 64 bit. "
                      "Visitare il nostro sito e scaricare la versione a 32 bit per installare {ProductName} su "
                      "questo computer:"},
        {{122, 1040}, "Fare clic su Annulla per uscire dall'installazione."},
        {{122, 1091}, "Scarica la versione a 32 bit..."},
        {{103, 0}, "Installazione di Velmora - Informazioni sul prodotto"},
        {{103, 1013}, "Informazioni sul prodotto"},
        {{100, 0}, "Installazione di Velmora - Contratto di licenza per l'utente"},
        {{100, 1013}, "Contratto di licenza: termini e condizioni d'uso"},
        {{100, 1041}, "Accettare tutti i termini di questo contratto di licenza per l'utente?"},
        {{100, 1012}, "Sì, accetto tutti i termini"},
        {{102, 0}, "Installazione di Velmora - Cartella di destinazione"},
        {{102, 1013}, "Cartella di destinazione"},
        {{102, 1010}, "Cartella di destinazione"},
        {{102, 1026}, "{AppName} verrà installato nella cartella seguente."},
        {{102, 1027}, "Per installare in una cartella diversa, fare clic su Sfoglia e scegliere un'altra "
                      "cartella. È anche possibile indicare una nuova cartella nel campo qui sotto. Se la "
                      "cartella non esiste, verrà creata."},
        {{102, 1015}, "Sfoglia..."},
        {{102, 1040}, "Fare clic su Indietro per tornare alla schermata precedente.\nFare clic su Avanti per "
                      "avviare l'installazione."},
        {{104, 0}, "Installazione di Velmora - Installazione in corso..."},
        {{104, 1013}, "Installazione di {AppName} in corso..."},
        {{105, 0}, "Installazione di Velmora - Installazione completata"},
        {{105, 1013}, "Installazione completata!"},
        {{105, 1026}, "Congratulazioni! {AppName} è stato installato correttamente sul computer."},
        {{105, 1014}, "&Crea un collegamento sul desktop"},
        {{105, 1015}, "&Avvia l'applicazione"},
        {{105, 1020}, "Visita il nostro sito &Web..."},
        {{105, 1010}, "Consiglio"},
        {{105, 1027}, "Si consiglia di conservare una copia di questo file di installazione o di tenerlo sul "
                      "disco rigido. Il programma di installazione ne avrà bisogno se in futuro sarà necessario "
                      "riparare l'installazione."},
        {{110, 0}, "Installazione di Velmora - Riparazione completata"},
        {{110, 1013}, "Riparazione dell'installazione completata!"},
        {{110, 1026}, "Congratulazioni! L'installazione di {AppName} è stata riparata correttamente!"},
        {{110, 1040}, "Fare clic su Fine per chiudere questa finestra."},
        {{106, 0}, "Installazione di Velmora - Errore durante l'installazione"},
        {{106, 1013}, "Errore durante l'installazione"},
        {{106, 1026}, "Spiacenti! Si sono verificati errori durante l'installazione di {ProductName}."},
        {{106, 1010}, "Errori frequenti"},
        {{106, 1030}, "Lo spazio libero sul volume (unità) di destinazione non è sufficiente. Eliminare alcuni "
                      "file per liberare spazio e riprovare."},
        {{106, 1031}, "Il volume di destinazione non è scrivibile (ad esempio è di sola lettura)."},
        {{106, 1032}, "È stato indicato un nome di sottocartella non valido o già in uso. Verificare che nessun "
                      "file esistente abbia lo stesso nome di una delle sottocartelle del percorso di "
                      "installazione indicato. In tal caso, cambiare il nome della sottocartella e riprovare."},
        {{106, 1040}, "Fare clic su Indietro per tornare alla schermata precedente e riprovare.\nFare clic su "
                      "Fine per uscire dall'installazione."},
        {{107, 0}, "Installazione di Velmora - Installazione interrotta dall'utente"},
        {{107, 1013}, "Installazione interrotta"},
        {{107, 1026}, "Si è scelto di interrompere l'installazione. L'applicazione è stata installata solo in "
                      "parte e non può essere eseguita. NON tentare di avviare l'applicazione, anche se è già "
                      "stato creato un collegamento."},
        {{107, 1040}, "Fare clic su Indietro per tornare alla schermata precedente e riprovare (se "
                      "l'installazione è stata interrotta per errore).\nFare clic su Fine per uscire "
                      "dall'installazione (rimuovere i file copiati in parte, se necessario)."},
        {{111, 0}, " Esci dall'installazione"},
        {{111, 1001}, "L'installazione non è completa. Se si esce ora dall'installazione, l'applicazione non "
                      "verrà installata."},
        {{111, 1002}, "È possibile eseguire il programma di installazione in un secondo momento per completare "
                      "l'installazione."},
        {{111, 1003}, "Per continuare l'installazione, fare clic su Riprendi.  Per uscire dal programma di "
                      "installazione, fare clic su Esci dall'installazione."},
        {{111, 1}, "Riprendi"},
        {{111, 2}, "Esci dall'installazione"},
        {{101, 0}, "ERRORE : Copia del file"},
        {{101, 1002}, "Si è verificato un errore durante la copia del file:"},
        {{101, 1003}, "{CopyFile}"},
        {{101, 1004}, "Nella cartella :"},
        {{101, 1008}, "{CopyDir}"},
        {{101, 1007}, "Verificare che il file non sia in uso (applicazione in esecuzione) e che l'unità "
                      "{TargetDrive} non sia piena o di sola lettura."},
        {{101, 4}, "Riprova"},
        {{101, 2}, "Interrompi"},
        {{101, 5}, "Ignora"},
        {{101, 6}, "Ignora tutto"},
        {{0, 12323}, "< &Indietro"},
        {{0, 12324}, "&Avanti >"},
        {{0, 12325}, "&Fine"},
        {{0, 2}, "Annulla"},
    };
    // The reference points at the static itself, so nothing is copied on return.
    return t;
}

// Returns the Dutch table, which has the same keys and the same macro names as the Italian table,
// so both languages fill the same controls. OwnPageText with the Dutch language index reads only
// this table. PageText reads it first and uses English only for keys that are missing here.
const PageTextTable& DutchPageTexts()
{
    // Built once on the first call, with the same rules for joining literals and for "\n" as the
    // Italian table. The "&" in a caption marks the character after it as that control's keyboard
    // shortcut, and each language places it for its own words. On the shared page 0 buttons, "<
    // V&orige", "&Volgende >" and "Vol&tooien" get o, V and t. These stay three different letters
    // even though all three captions start with V. A changed caption should keep its shortcut
    // letter unique among the controls shown together.
    static const PageTextTable t = {
        {{108, 0}, "Velmora-installatie - Welkom"},
        {{108, 1013}, "Installatie van {AppName}"},
        {{108, 1086}, "Bedankt dat u voor Velmora Software hebt gekozen!"},
        {{108, 1093}, "Taal van de toepassing:"},
        {{108, 1026}, "Dit programma installeert Velmora {ProductName} {ProductVersion} {Edition} (64-bit) op "
                      "uw computer."},
        {{108, 1040}, "Klik op Annuleren om de installatie af te sluiten.\nKlik op Volgende om verder te gaan."},
        {{108, 1018}, "Hulp bij de opdrachtregel"},
        {{108, 1010}, "Copyrightvermelding"},
        {{108, 1039}, "Dit programma is auteursrechtelijk beschermd. Het is niet toegestaan het geheel of "
                      "gedeeltelijk te verveelvoudigen of te verspreiden zonder toestemming van Velmora "
                      "Software."},
        {{122, 0}, "Velmora-installatie - Welkom"},
        {{122, 1013}, "Installatie van {AppName}"},
        {{122, 1026}, "U hebt een 64-bit-systeem nodig om deze versie van {ProductName} te installeren. Bezoek "
                      "onze website en download de 32-bit-versie om {ProductName} op deze computer te "
                      "installeren:"},
        {{122, 1040}, "Klik op Annuleren om de installatie af te sluiten."},
        {{122, 1091}, "32-bit-versie downloaden..."},
        {{103, 0}, "Velmora-installatie - Productinformatie"},
        {{103, 1013}, "Productinformatie"},
        {{100, 0}, "Velmora-installatie - Licentieovereenkomst"},
        {{100, 1013}, "Licentieovereenkomst: gebruiksvoorwaarden"},
        {{100, 1041}, "Gaat u akkoord met alle voorwaarden van deze licentieovereenkomst?"},
        {{100, 1012}, "Ja, ik ga akkoord met alle voorwaarden"},
        {{102, 0}, "Velmora-installatie - Doelmap"},
        {{102, 1013}, "Doelmap"},
        {{102, 1010}, "Doelmap"},
        {{102, 1026}, "{AppName} wordt in de volgende map geïnstalleerd."},
        {{102, 1027}, "Als u in een andere map wilt installeren, klikt u op Bladeren en kiest u een andere map. "
                      "U kunt ook hieronder een nieuwe map invoeren. Als de map niet bestaat, wordt deze "
                      "gemaakt."},
        {{102, 1015}, "Bladeren..."},
        {{102, 1040}, "Klik op Vorige om naar het vorige scherm terug te gaan.\nKlik op Volgende om de "
                      "installatie te starten."},
        {{104, 0}, "Velmora-installatie - Bezig met installeren..."},
        {{104, 1013}, "{AppName} wordt geïnstalleerd..."},
        {{105, 0}, "Velmora-installatie - Installatie voltooid"},
        {{105, 1013}, "De installatie is voltooid!"},
        {{105, 1026}, "Gefeliciteerd! {AppName} is op uw computer geïnstalleerd."},
        {{105, 1014}, "&Snelkoppeling op het bureaublad maken"},
        {{105, 1015}, "&Toepassing starten"},
        {{105, 1020}, "Onze &website bezoeken..."},
        {{105, 1010}, "Aanbeveling"},
        {{105, 1027}, "We raden u aan een reservekopie van dit installatiebestand te maken of het op uw harde "
                      "schijf te bewaren. Setup heeft het nodig als u de installatie later wilt herstellen."},
        {{110, 0}, "Velmora-installatie - Herstel voltooid"},
        {{110, 1013}, "Het herstel van de installatie is voltooid!"},
        {{110, 1026}, "Gefeliciteerd! De installatie van {AppName} is hersteld!"},
        {{110, 1040}, "Klik op Voltooien om dit venster te sluiten."},
        {{106, 0}, "Velmora-installatie - Fout tijdens de installatie"},
        {{106, 1013}, "Fout tijdens de installatie"},
        {{106, 1026}, "Helaas zijn er fouten opgetreden tijdens de installatie van {ProductName}."},
        {{106, 1010}, "Veelvoorkomende fouten"},
        {{106, 1030}, "Er is niet genoeg vrije ruimte op het doelstation. Verwijder enkele bestanden om ruimte "
                      "vrij te maken en probeer het opnieuw."},
        {{106, 1031}, "Er kan niet naar het doelstation worden geschreven (het is bijvoorbeeld alleen-lezen)."},
        {{106, 1032}, "Er is een ongeldige of al gebruikte naam voor een submap opgegeven. Controleer of er in "
                      "het opgegeven installatiepad geen bestaand bestand is met dezelfde naam als een van de "
                      "submappen. Is dat wel zo, wijzig dan de naam van de submap en probeer het opnieuw."},
        {{106, 1040}, "Klik op Vorige om naar het vorige scherm terug te gaan en het opnieuw te proberen.\nKlik "
                      "op Voltooien om de installatie af te sluiten."},
        {{107, 0}, "Velmora-installatie - Installatie door gebruiker onderbroken"},
        {{107, 1013}, "Installatie onderbroken"},
        {{107, 1026}, "U hebt de installatie gestopt. De toepassing is slechts gedeeltelijk geïnstalleerd en "
                      "kan niet worden uitgevoerd. Start de toepassing NIET, ook niet als er al een "
                      "snelkoppeling is gemaakt."},
        {{107, 1040}, "Klik op Vorige om naar het vorige scherm terug te gaan en het opnieuw te proberen (als "
                      "u de installatie per vergissing hebt onderbroken).\nKlik op Voltooien om de installatie "
                      "af te sluiten (verwijder zo nodig de gedeeltelijk gekopieerde bestanden)."},
        {{111, 0}, " Installatie afsluiten"},
        {{111, 1001}, "De installatie is niet voltooid. Als u de installatie nu afsluit, wordt de toepassing "
                      "niet geïnstalleerd."},
        {{111, 1002}, "U kunt het installatieprogramma later opnieuw uitvoeren om de installatie te voltooien."},
        {{111, 1003}, "Klik op Hervatten om verder te gaan met de installatie.  Klik op Installatie afsluiten om "
                      "het installatieprogramma te beëindigen."},
        {{111, 1}, "Hervatten"},
        {{111, 2}, "Installatie afsluiten"},
        {{101, 0}, "FOUT : Bestand kopiëren"},
        {{101, 1002}, "Er is een fout opgetreden bij het kopiëren van het bestand:"},
        {{101, 1003}, "{CopyFile}"},
        {{101, 1004}, "Naar de map :"},
        {{101, 1008}, "{CopyDir}"},
        {{101, 1007}, "Controleer of het bestand niet in gebruik is (toepassing actief) en of station "
                      "{TargetDrive} niet vol of alleen-lezen is."},
        {{101, 4}, "Opnieuw"},
        {{101, 2}, "Afbreken"},
        {{101, 5}, "Negeren"},
        {{101, 6}, "Alles negeren"},
        {{0, 12323}, "< V&orige"},
        {{0, 12324}, "&Volgende >"},
        {{0, 12325}, "Vol&tooien"},
        {{0, 2}, "Annuleren"},
    };
    // Returned by reference to the one static instance, with no copy.
    return t;
}
