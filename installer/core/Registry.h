#pragma once
// The installer's registry: one INI file per hive below $XDG_CONFIG_HOME/Velmora/Installer/
// (HKCU.ini, HKLM.ini, HKCR.ini), one section per key path ("SOFTWARE\Velmora\Quillora"), values
// typed as "dword:N" or "sz:text". Keys below HKCU "SOFTWARE\Velmora\Quillora" are Quillora's own
// settings and go into Quillora's configuration file ($XDG_CONFIG_HOME/Velmora/Quillora.conf),
// where the rest of the key path becomes the group ("Options") and values are stored as Quillora
// reads them. Key and value names are compared without regard to case. Files are written whole
// through a temporary file and a rename, mode 0600.

#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot };

/// The number stored under root\key\value, or -1 when the key or the value is missing.
int ReadRegistryDword(RegistryRoot root, const std::string& key, const std::string& value);
/// The text stored under root\key\value (at most 259 characters); false when missing or longer.
bool ReadRegistryString(RegistryRoot root, const std::string& key, const std::string& value,
                        std::string& text);
/// Creates the key when needed and stores a number; false when the file cannot be written.
bool WriteRegistryDword(RegistryRoot root, const std::string& key, const std::string& value,
                        int number);
/// Creates the key when needed and stores a text; false when the file cannot be written.
bool WriteRegistryString(RegistryRoot root, const std::string& key, const std::string& value,
                         const std::string& text);
/// True when the key exists.
bool RegistryKeyExists(RegistryRoot root, const std::string& key);
/// Deletes the key with every value and subkey; false (with a line on standard output) when the key
/// does not exist or the file cannot be written.
bool DeleteRegistryTree(RegistryRoot root, const std::string& key);
/// The text value under HKCU "SOFTWARE\Velmora\" + subkey read as a decimal number; `fallback`
/// when it cannot be read or is not a number.
int ReadVendorSettingInt(const std::string& subkey, const std::string& value, int fallback);
/// Removes one value of the key; false when it is missing or the file cannot be written.
bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& value);
/// Like ReadRegistryString without the length limit (for stored paths, which may be longer).
bool ReadRegistryText(RegistryRoot root, const std::string& key, const std::string& value,
                      std::string& text);
/// Replaces every value of the key (its subkeys stay) by `values`, in one write of the file, so the
/// key is never seen half written; false when the file cannot be written (the old values stay).
bool ReplaceRegistryStrings(RegistryRoot root, const std::string& key,
                            const std::vector<std::pair<std::string, std::string>>& values);

/// Every file the registry is kept in: the hive files and Quillora's configuration.
std::vector<std::string> RegistryFiles();

/// The registry files as they are at one moment (the hive files and Quillora's configuration),
/// to put back after a run that failed or was interrupted.
class RegistrySnapshot {
public:
    /// Reads every file now; false when one exists but cannot be read.
    bool Take();
    /// Writes each file back as it was (removes the ones that did not exist, and the folders made
    /// for them once empty); false when one cannot be written.
    bool Restore() const;

private:
    struct File {
        std::string path;
        std::optional<std::string> content;
        std::vector<std::string> missingFolders; ///< innermost first
    };
    std::vector<File> m_files;
};
