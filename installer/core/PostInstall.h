#pragma once
// The steps that follow a successful extraction, in their order: the uninstaller is written into
// the program folder, the installation is registered (registry keys, the collection document type
// as a shared-mime-info package), the thumbnail shell extension is registered (it has no Linux
// counterpart, so that step does nothing), and the menu entries are created. No step reports a
// failure; each leaves out what it cannot write.

#include "core/CopyEngine.h"

#include <cstddef>
#include <memory>
#include <string>

/// The name of the uninstaller program in the program folder.
extern const char* const kUninstallerName;
/// The nearest folder above the program folder that existed before the installation; folders
/// below it that an uninstallation empties are removed. Empty: only the program folder itself.
extern std::string gProgramFolderBase;

/// Makes the packed uninstaller ("VMZB", 32-bit little-endian unpacked size, one zlib stream)
/// available to WriteUninstaller. The bytes must live as long as the program.
void SetUninstallerResource(const unsigned char* bytes, size_t size);
/// Unpacks a packed program to `destination` (mode 0755, never through a final link); false when
/// the magic is wrong, the stream is damaged or larger than announced, or the file cannot be written
/// (an earlier file there is then kept as it was). The file is written beside its place and
/// renamed in, so it is never seen empty or in part.
bool UnpackVmzbResource(const unsigned char* bytes, size_t size, const std::string& destination);
/// Writes the uninstaller as gTargetDir + kUninstallerName and adds it to gInstalledFiles.
void WriteUninstaller();
/// Registers the installation: application key, registered application and capabilities, file
/// associations, document classes, "App Paths", the uninstall entry, the interface language for
/// Quillora, and the collection document type as a MIME package for the user's database.
void WriteInstallRegistry();
/// The recording of a real installation around the copy engine's move into place: the record and
/// the uninstaller before the first file moves, the registration, menu entries and final record
/// once all are in place; a roll-back undoes all of it (settings files and written files alike).
std::shared_ptr<InstallTransaction> MakeInstallTransaction();
/// Everything above in order, then the menu entries (CreateStartMenuShortcuts). Called by the copy
/// engine once the extraction has succeeded.
void RunPostInstallSteps();
