#pragma once
// Downloading and installing what an update check found: icon-set archives unpacked into the
// stock icons root, and the application's update program. Whatever comes from the server is
// installed or started only when its signature holds against the public key built into the
// program (UpdatePublicKey). The run talks to the user through UpdateUi, so it runs the same under
// the main window and in tests without a display.
//
// Files of the update server (below kUpdateServerFolder, fetched over https only; every reply is
// capped: texts at gHttpTextMaxBytes, archives and the program at gHttpDownloadMaxBytes):
//   <archive name>             an icon set's ZIP archive, its entries relative to the set's folder
//   <archive name>.sig         its signature as published under <archive name> (FileSignature.h)
//   update_linux_x64           the update program, started as: program "<path of Quillora>"
//   update_linux_x64.sha256    the program's digest: 64 hexadecimal digits first (the line
//                              `sha256sum update_linux_x64` prints is accepted as it stands)
//   update_linux_x64.sig       the program's signature as published under update_linux_x64
// tools/signfile (quillora-sign) makes key pairs and writes the .sig files.

#include "utilities/FileSignature.h"

#include <wx/string.h>

#include <vector>

class wxConfigBase;

/// The folder of the update files on the server.
extern const char kUpdateServerFolder[];
/// The update program and its published digest, names on the server.
extern const char kUpdateProgramName[];
extern const char kUpdateProgramDigestName[];
extern const char kUpdateProgramSignatureName[];
/// What is appended to a file's name to name its signature on the server.
extern const char kSignatureSuffix[];

/// The public key every signature from the update server is checked against. The program links
/// the key of its build (source/keys); test programs link a key of their own instead.
const SigningPublicKey& UpdatePublicKey();

/// Where an icon-set update goes on disk.
struct IconSetUpdatePaths {
    wxString folder;   ///< the set's folder below the stock icons root
    wxString archive;  ///< the downloaded archive, inside that folder
};

/// The set's folder and archive path for the server's "family\set" and archive name. False when
/// either is not plain: the folder must be exactly two names (family, set) and the archive one
/// name, none of them empty, ".", ".." or holding separators or control characters. Existing
/// folders are found whatever the case of their names.
bool IconSetUpdateTarget(const wxString& stockRoot, const wxString& familyAndSet, const wxString& archiveName,
                         IconSetUpdatePaths& paths);

/// Unpacks the archive into a new folder beside the set's folder and, only when every entry was
/// unpacked, puts it in place of the set's folder (whose old content, the archive included, is
/// then removed). On failure the set's folder is left as it was. Nothing is ever written outside
/// the set's parent folder.
bool InstallIconSetArchive(const wxString& archivePath, const wxString& setFolder);

/// The files of an application update, all in one private folder.
struct UpdateProgramFiles {
    wxString folder;      ///< private folder (0700) below the local data folder
    wxString downloaded;  ///< where the download lands
    wxString started;     ///< the copy that is checked and started
};

/// The update files below the local data folder.
UpdateProgramFiles UpdateProgramFilesIn(const wxString& localDataFolder);

/// The digest of a published digest file in lower case, or empty when it does not start with 64
/// hexadecimal digits followed by the end, a blank or a line break.
wxString ParsePublishedDigest(const wxString& text);

/// What PrepareUpdateProgram found.
enum class UpdateProgramCheck { Ready, Unreadable, CopyFailed, DigestMismatch, SignatureInvalid };

/// Copies the downloaded program to the started name (replacing an earlier copy, even a read-only
/// one), removes the download, and checks the copy against the digest and against the signature
/// (made for kUpdateProgramName with the secret key of UpdatePublicKey()). Only Ready leaves an
/// executable copy (0700); on every other result the copy is removed again.
UpdateProgramCheck PrepareUpdateProgram(const UpdateProgramFiles& files, const wxString& digest,
                                        const FileSignature& signature);

/// The argument vector that starts the update program: its path, then the running program's.
std::vector<wxString> UpdateProgramArguments(const UpdateProgramFiles& files, const wxString& executablePath);

/// How the update run reaches the user and the main window.
class UpdateUi {
public:
    virtual ~UpdateUi() = default;
    /// A message box (ShowMessageBox style); returns its result code.
    virtual int Message(const wxString& text, long style) = 0;
    /// The icon sets' progress window: opened, moved (false when Cancel was pressed since the last
    /// move), resumed after the user chose to go on, closed.
    virtual void OpenProgress(const wxString& title, const wxString& message, int maximum) = 0;
    virtual bool MoveProgress(int value) = 0;
    virtual void ResumeProgress() = 0;
    virtual void CloseProgress() = 0;
    /// True when downloads may show their own progress window.
    virtual bool DownloadWindows() = 0;
    /// Shows the installed sets: the icon-set tree is built again.
    virtual void RebuildTree() = 0;
    /// The update program was started: the main window is asked to close.
    virtual void CloseMainWindow() = 0;
};

/// What to download and where things are.
struct UpdatePlan {
    bool automatic = false;     ///< started by the automatic check: failures stay silent
    bool iconSets = false;
    bool application = false;
    std::vector<wxString> folders;   ///< "family\set" of each set to update
    std::vector<wxString> archives;  ///< archive name of each set, parallel to folders
    wxString host;                   ///< the update server (host or host:port)
    wxString stockRoot;
    wxString localDataFolder;
    wxString executablePath;
    wxConfigBase* config = nullptr;  ///< receives "Folders/CurrentStockIcons"
};

/// How an update run ended.
enum class UpdateEnd { Done, Cancelled, Failed, ProgramStarted };

/// Carries out the plan: each icon set downloaded, its signature checked and installed (a failed
/// or unsigned set is skipped), then the update program downloaded and checked, started, and the
/// main window asked to close.
UpdateEnd RunUpdateDownload(const UpdatePlan& plan, UpdateUi& ui);

/// Removes a download of the update program left by an earlier run (at start-up, once the local
/// data folder is known); does nothing for an empty or relative folder.
void RemoveLeftoverUpdateDownload(const wxString& localDataFolder);
