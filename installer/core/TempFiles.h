#pragma once
// Temporary files of the installer. They live in a private folder (mode 0700, owned by the user)
// and are created exclusively without following links, so no other account can plant or redirect
// them.

#include <string>

/// A temporary file created by CreateUniqueTempFile: its path and open descriptor (-1 on failure).
struct TempFile {
    std::string path;
    int fd = -1;
};

/// Chooses a private folder the installer can create and delete files in: $XDG_CACHE_HOME/Velmora/
/// Installer/, then a new private folder below $TMPDIR (or /tmp), then $XDG_DATA_HOME/Velmora/
/// Installer/. The folder ends with "/"; false (and `folder` empty) when none is usable.
bool GetWritableTempFolder(std::string& folder);
/// The folder chosen on first use (tried again on the next call after a failure).
std::string GetInstallTempFolder();
/// Forgets the chosen folder (for tests that change the environment).
void ResetInstallTempFolder();
/// The first name folder + prefix + nnnn + "." + extension (nnnn = 0001..9999, extension lower-cased,
/// prefix "inst" when empty, folder GetInstallTempFolder() when empty) that does not exist; empty
/// when all are taken.
std::string MakeUniqueTempFileName(const std::string& extension, const std::string& folder,
                                   const std::string& prefix);
/// Like MakeUniqueTempFileName, but creates the file at once with an exclusive, no-follow open
/// (mode 0600), so the name cannot be taken between choosing and creating it.
TempFile CreateUniqueTempFile(const std::string& extension, const std::string& folder,
                              const std::string& prefix);
/// Writes `size` bytes to a new temporary file ("tmp") and returns its path; empty on failure
/// (nothing is left behind then).
std::string WriteBytesToTempFile(const void* bytes, size_t size);
