/*
 * Holds the Spanish and French wording of the wizard's pages, its exit question, its copy-error
 * dialog and its buttons, one table per language. Each table is built once and returned by
 * reference. A key pairs a page number with a control number, so one control number can carry
 * different words on different pages: 1015 is a check box label under 105 but the Browse button
 * under 102. The keys have the same shape as the wizard's PageText(page, control) requests, and
 * both tables hold the same keys in the same order.
 */
#include "wizard/PageTextTables.h"

// Returns the Spanish table. A function-local static is initialised on the first call, and C++11
// makes that initialisation thread-safe. It lives until the program exits, so the reference stays
// valid and later calls only return it. The wizard turns every text into a wxString with FromUTF8,
// so the accented letters and the inverted ¡ and ¿ must stay UTF-8 in this source.
const PageTextTable& SpanishPageTexts()
{
    // Control 0 of a page is its window title, which the sheet sets on each page change. Control
    // 1013 is the heading that AddTitle shows. Page 0 holds the sheet's four button labels, keyed
    // by button id. Words in braces, such as {AppName} or {TargetDrive}, must keep their exact
    // spelling in every language. An ampersand makes the next letter the control's keyboard
    // mnemonic. A \n breaks the line before the page wraps the rest to its text width.
    static const PageTextTable t = {
        {{108, 0}, "Instalación de Velmora - Bienvenida"},
        {{108, 1013}, "Instalación de {AppName}"},
        {{108, 1086}, "¡Gracias por elegir Velmora Software!"},
        {{108, 1093}, "Idioma de la aplicación:"},
        {{108, 1026}, "Este programa instalará Velmora {ProductName} {ProductVersion} {Edition} (64 bits) en "
                      "su equipo."},
        {{108, 1040}, "Haga clic en Cancelar para salir de la instalación.\nHaga clic en Siguiente para "
                      "continuar."},
        {{108, 1018}, "Ayuda de la línea de comandos"},
        {{108, 1010}, "Aviso de copyright"},
        {{108, 1039}, "Este programa está protegido por las leyes de derechos de autor. No está permitido "
                      "reproducirlo ni distribuirlo, total o parcialmente, sin el permiso de Velmora Software."},
        {{122, 0}, "Instalación de Velmora - Bienvenida"},
        {{122, 1013}, "Instalación de {AppName}"},
        {{122, 1026}, "Necesita un sistema de 64 bits para instalar esta versión de {ProductName}. Visite "
                      "nuestro sitio web y descargue la versión de 32 bits para instalar {ProductName} en este "
                      "equipo:"},
        {{122, 1040}, "Haga clic en Cancelar para salir de la instalación."},
        {{122, 1091}, "Descargar la versión de 32 bits..."},
        {{103, 0}, "Instalación de Velmora - Información del producto"},
        {{103, 1013}, "Información del producto"},
        {{100, 0}, "Instalación de Velmora - Contrato de licencia de usuario"},
        {{100, 1013}, "Contrato de licencia: términos y condiciones de uso"},
        {{100, 1041}, "¿Acepta todos los términos de este contrato de licencia de usuario?"},
        {{100, 1012}, "Sí, acepto todos los términos"},
        {{102, 0}, "Instalación de Velmora - Carpeta de destino"},
        {{102, 1013}, "Carpeta de destino"},
        {{102, 1010}, "Carpeta de destino"},
        {{102, 1026}, "{AppName} se instalará en la siguiente carpeta."},
        {{102, 1027}, "Para instalar en otra carpeta, haga clic en Examinar y seleccione otra carpeta. También "
                      "puede escribir una carpeta nueva en el campo de abajo. Si la carpeta no existe, se "
                      "creará."},
        {{102, 1015}, "Examinar..."},
        {{102, 1040}, "Haga clic en Atrás para volver a la pantalla anterior.\nHaga clic en Siguiente para "
                      "iniciar la instalación."},
        {{104, 0}, "Instalación de Velmora - Instalando..."},
        {{104, 1013}, "Instalando {AppName}..."},
        {{105, 0}, "Instalación de Velmora - Instalación completada correctamente"},
        {{105, 1013}, "¡Instalación completada correctamente!"},
        {{105, 1026}, "¡Enhorabuena! {AppName} se ha instalado correctamente en su equipo."},
        {{105, 1014}, "&Crear un acceso directo en el escritorio"},
        {{105, 1015}, "&Iniciar la aplicación"},
        {{105, 1020}, "Visite nuestro sitio &web..."},
        {{105, 1010}, "Recomendación"},
        {{105, 1027}, "Le recomendamos guardar una copia de este archivo de instalación o conservarlo en su "
                      "disco duro. El programa de instalación lo necesitará si más adelante debe reparar la "
                      "instalación."},
        {{110, 0}, "Instalación de Velmora - Reparación completada correctamente"},
        {{110, 1013}, "¡Reparación de la instalación completada correctamente!"},
        {{110, 1026}, "¡Enhorabuena! La instalación de {AppName} se ha reparado correctamente."},
        {{110, 1040}, "Haga clic en Finalizar para cerrar esta ventana."},
        {{106, 0}, "Instalación de Velmora - Error durante la instalación"},
        {{106, 1013}, "Error durante la instalación"},
        {{106, 1026}, "Lo sentimos. Se produjeron errores durante la instalación de {ProductName}."},
        {{106, 1010}, "Errores frecuentes"},
        {{106, 1030}, "La unidad de destino no tiene suficiente espacio libre. Elimine algunos archivos para "
                      "liberar espacio e inténtelo de nuevo."},
        {{106, 1031}, "La unidad de destino no admite escritura (por ejemplo, es de solo lectura)."},
        {{106, 1032}, "Se ha indicado un nombre de subcarpeta no válido o ya en uso. Compruebe que ningún "
                      "archivo existente tenga el mismo nombre que una de las subcarpetas de la ruta de "
                      "instalación indicada. Si es así, cambie el nombre de la subcarpeta e inténtelo de nuevo."},
        {{106, 1040}, "Haga clic en Atrás para volver a la pantalla anterior e intentarlo de nuevo.\nHaga clic "
                      "en Finalizar para salir de la instalación."},
        {{107, 0}, "Instalación de Velmora - Instalación interrumpida por el usuario"},
        {{107, 1013}, "Instalación interrumpida"},
        {{107, 1026}, "Ha detenido la instalación. La aplicación solo se ha instalado en parte y no se puede "
                      "ejecutar. NO intente iniciar la aplicación aunque ya se haya creado un acceso directo."},
        {{107, 1040}, "Haga clic en Atrás para volver a la pantalla anterior e intentarlo de nuevo (si "
                      "interrumpió la instalación por error).\nHaga clic en Finalizar para salir de la "
                      "instalación (elimine los archivos copiados en parte si es necesario)."},
        {{111, 0}, " Salir de la instalación"},
        {{111, 1001}, "La instalación no ha terminado. Si sale de la instalación ahora, la aplicación no se "
                      "instalará."},
        {{111, 1002}, "Puede ejecutar el programa de instalación más adelante para completar la instalación."},
        {{111, 1003}, "Para continuar con la instalación, haga clic en Reanudar.  Para salir del programa de "
                      "instalación, haga clic en Salir de la instalación."},
        {{111, 1}, "Reanudar"},
        {{111, 2}, "Salir de la instalación"},
        {{101, 0}, "ERROR : Copia de archivo"},
        {{101, 1002}, "Se ha producido un error al copiar el archivo:"},
        {{101, 1003}, "{CopyFile}"},
        {{101, 1004}, "En la carpeta :"},
        {{101, 1008}, "{CopyDir}"},
        {{101, 1007}, "Compruebe que el archivo no esté en uso (aplicación en ejecución) o que la unidad "
                      "{TargetDrive} no esté llena ni sea de solo lectura."},
        {{101, 4}, "Reintentar"},
        {{101, 2}, "Anular"},
        {{101, 5}, "Omitir"},
        {{101, 6}, "Omitir todo"},
        {{0, 12323}, "< &Atrás"},
        {{0, 12324}, "&Siguiente >"},
        {{0, 12325}, "&Finalizar"},
        {{0, 2}, "Cancelar"},
    };
    // Several sentences tell the user which button to press. The 1040 texts name Atrás, Siguiente,
    // Finalizar and Cancelar, and the 111 texts name Reanudar and Salir de la instalación.
    // Renaming a button label, here or under page 0, therefore needs the same change in those
    // sentences, or the page points to a button that no longer exists. Callers share this single
    // table and must not change it.
    return t;
}

// Returns the French table, built once like the Spanish one, with the same keys in the same
// groups. The French texts keep the usual French spacing before ":", "!" and "?", as in "Langue de
// l'application :" and "Velmora Software !". An edit should keep that spacing, so the texts stay
// consistent from one page to the next.
const PageTextTable& FrenchPageTexts()
{
    // The French instructions name their buttons just as the Spanish ones do. The 1040 texts say
    // Précédent, Suivant, Terminer and Annuler, and the 111 texts say Reprendre and Quitter
    // l'installation. Any of those labels changed under page 0 or page 111 must change in these
    // sentences too. Under 101, the folder line "Vers le dossier :" comes before the {CopyDir}
    // text that stands alone under key 1008.
    static const PageTextTable t = {
        {{108, 0}, "Installation de Velmora - Bienvenue"},
        {{108, 1013}, "Installation de {AppName}"},
        {{108, 1086}, "Merci d'avoir choisi Velmora Software !"},
        {{108, 1093}, "Langue de l'application :"},
        {{108, 1026}, "Ce programme va installer Velmora {ProductName} {ProductVersion} {Edition} (64 bits) "
                      "sur votre ordinateur."},
        {{108, 1040}, "Cliquez sur Annuler pour quitter l'installation.\nCliquez sur Suivant pour continuer."},
        {{108, 1018}, "Aide de la ligne de commande"},
        {{108, 1010}, "Avis de copyright"},
        {{108, 1039}, "Ce programme est protégé par la loi sur le droit d'auteur. Toute reproduction ou "
                      "diffusion, totale ou partielle, sans l'autorisation de Velmora Software est interdite."},
        {{122, 0}, "Installation de Velmora - Bienvenue"},
        {{122, 1013}, "Installation de {AppName}"},
        {{122, 1026}, "Un système 64 bits est nécessaire pour installer cette version de {ProductName}. "
                      "Veuillez visiter notre site et télécharger la version 32 bits pour installer "
                      "{ProductName} sur cet ordinateur :"},
        {{122, 1040}, "Cliquez sur Annuler pour quitter l'installation."},
        {{122, 1091}, "Télécharger la version 32 bits..."},
        {{103, 0}, "Installation de Velmora - Informations sur le produit"},
        {{103, 1013}, "Informations sur le produit"},
        {{100, 0}, "Installation de Velmora - Contrat de licence utilisateur"},
        {{100, 1013}, "Contrat de licence : conditions générales d'utilisation"},
        {{100, 1041}, "Acceptez-vous toutes les conditions de ce contrat de licence utilisateur ?"},
        {{100, 1012}, "Oui, j'accepte toutes les conditions"},
        {{102, 0}, "Installation de Velmora - Dossier de destination"},
        {{102, 1013}, "Dossier de destination"},
        {{102, 1010}, "Dossier de destination"},
        {{102, 1026}, "{AppName} sera installé dans le dossier suivant."},
        {{102, 1027}, "Pour installer dans un autre dossier, cliquez sur Parcourir et choisissez un autre "
                      "dossier. Vous pouvez aussi saisir un nouveau dossier dans la zone ci-dessous. Si le "
                      "dossier n'existe pas, il sera créé."},
        {{102, 1015}, "Parcourir..."},
        {{102, 1040}, "Cliquez sur Précédent pour revenir à l'écran précédent.\nCliquez sur Suivant pour "
                      "lancer l'installation."},
        {{104, 0}, "Installation de Velmora - Installation en cours..."},
        {{104, 1013}, "Installation de {AppName}..."},
        {{105, 0}, "Installation de Velmora - Installation terminée avec succès"},
        {{105, 1013}, "Installation terminée avec succès !"},
        {{105, 1026}, "Félicitations ! {AppName} a été installé avec succès sur votre ordinateur."},
        {{105, 1014}, "&Créer un raccourci sur le bureau"},
        {{105, 1015}, "&Lancer l'application"},
        {{105, 1020}, "Visiter notre site &Web..."},
        {{105, 1010}, "Recommandation"},
        {{105, 1027}, "Nous vous recommandons de sauvegarder ce fichier d'installation ou de le conserver sur "
                      "votre disque dur. Le programme d'installation en aura besoin si vous devez réparer "
                      "l'installation plus tard."},
        {{110, 0}, "Installation de Velmora - Réparation terminée avec succès"},
        {{110, 1013}, "Réparation de l'installation terminée avec succès !"},
        {{110, 1026}, "Félicitations ! L'installation de {AppName} a été réparée avec succès !"},
        {{110, 1040}, "Cliquez sur Terminer pour fermer cette fenêtre."},
        {{106, 0}, "Installation de Velmora - Erreur pendant l'installation"},
        {{106, 1013}, "Erreur pendant l'installation"},
        {{106, 1026}, "Désolé ! Des erreurs se sont produites pendant l'installation de {ProductName}."},
        {{106, 1010}, "Erreurs fréquentes"},
        {{106, 1030}, "Le volume (disque) de destination n'a pas assez d'espace libre. Supprimez des fichiers "
                      "pour libérer de l'espace et réessayez."},
        {{106, 1031}, "Le volume de destination n'est pas accessible en écriture (lecture seule, par exemple)."},
        {{106, 1032}, "Le nom de sous-dossier indiqué est incorrect ou déjà utilisé. Vérifiez qu'aucun fichier "
                      "existant ne porte le même nom qu'un des sous-dossiers du chemin d'installation indiqué. "
                      "Si c'est le cas, changez le nom du sous-dossier et réessayez."},
        {{106, 1040}, "Cliquez sur Précédent pour revenir à l'écran précédent et réessayer.\nCliquez sur "
                      "Terminer pour quitter l'installation."},
        {{107, 0}, "Installation de Velmora - Installation interrompue par l'utilisateur"},
        {{107, 1013}, "Installation interrompue"},
        {{107, 1026}, "Vous avez choisi d'arrêter l'installation. L'application n'a été installée que "
                      "partiellement et ne peut pas être exécutée. N'essayez PAS de lancer l'application, même "
                      "si un raccourci a été créé."},
        {{107, 1040}, "Cliquez sur Précédent pour revenir à l'écran précédent et réessayer (si vous avez "
                      "interrompu l'installation par erreur).\nCliquez sur Terminer pour quitter l'installation "
                      "(supprimez les fichiers partiellement copiés si nécessaire)."},
        {{111, 0}, " Quitter l'installation"},
        {{111, 1001}, "L'installation n'est pas terminée. Si vous quittez l'installation maintenant, "
                      "l'application ne sera pas installée."},
        {{111, 1002}, "Vous pourrez relancer le programme d'installation plus tard pour terminer "
                      "l'installation."},
        {{111, 1003}, "Pour poursuivre l'installation, cliquez sur Reprendre.  Pour quitter le programme "
                      "d'installation, cliquez sur Quitter l'installation."},
        {{111, 1}, "Reprendre"},
        {{111, 2}, "Quitter l'installation"},
        {{101, 0}, "ERREUR : Copie de fichier"},
        {{101, 1002}, "Une erreur s'est produite lors de la copie du fichier :"},
        {{101, 1003}, "{CopyFile}"},
        {{101, 1004}, "Vers le dossier :"},
        {{101, 1008}, "{CopyDir}"},
        {{101, 1007}, "Vérifiez que le fichier n'est pas utilisé (application en cours d'exécution) et que le "
                      "disque {TargetDrive} n'est ni plein ni en lecture seule."},
        {{101, 4}, "Réessayer"},
        {{101, 2}, "Abandonner"},
        {{101, 5}, "Ignorer"},
        {{101, 6}, "Tout ignorer"},
        {{0, 12323}, "< &Précédent"},
        {{0, 12324}, "&Suivant >"},
        {{0, 12325}, "&Terminer"},
        {{0, 2}, "Annuler"},
    };
    // Neither table refers to the other. Adding a text means adding the same key to both
    // functions, in the matching group, so the two languages keep the same set of keys.
    return t;
}
