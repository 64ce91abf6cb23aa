#include "UpdateDownload.h"

#include "controls/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/TempFolder.h"
#include "utilities/FileUtils.h"
#include "utilities/HttpTransfer.h"
#include "utilities/Sha256.h"
#include "utilities/ZipExtract.h"

#include <wx/config.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

const char kUpdateServerFolder[] = "/quillora/updates/";
const char kUpdateProgramName[] = "update_linux_x64";
const char kUpdateProgramDigestName[] = "update_linux_x64.sha256";
const char kUpdateProgramSignatureName[] = "update_linux_x64.sig";
const char kSignatureSuffix[] = ".sig";

namespace {

constexpr long kErrorStyle = wxOK | wxICON_ERROR;          // 516
constexpr long kWarningQuestion = wxYES_NO | wxICON_WARNING;  // 266
constexpr long kQuestion = wxYES_NO | wxICON_QUESTION;

/// A size limit as the user reads it ("256 MiB").
wxString SizeText(int64_t bytes) {
    if (bytes >= (int64_t(1) << 20) && bytes % (int64_t(1) << 20) == 0)
        return wxString::Format("%lld MiB", (long long)(bytes >> 20));
    if (bytes >= 1024 && bytes % 1024 == 0) return wxString::Format("%lld KiB", (long long)(bytes >> 10));
    return wxString::Format(_("%lld bytes"), (long long)bytes);
}

/// Tells that a download was stopped at its size limit (whatever the mode: a server that sends
/// more than any update needs is worth knowing about).
void TooLargeMessage(UpdateUi& ui, const wxString& name) {
    wxLogError("The download of '%s' was stopped: it is larger than %s.", name, SizeText(gHttpDownloadMaxBytes));
    ui.Message(wxString::Format(_("\"%s\" is larger than %s and was not downloaded."), name,
                                SizeText(gHttpDownloadMaxBytes)),
               kErrorStyle);
}

/// The signature the server publishes for `name`; false when it is missing or not a signature.
bool FetchSignature(const wxString& host, const wxString& name, FileSignature& signature) {
    const wxString text = HttpGetText(host, kUpdateServerFolder + name + kSignatureSuffix, true);
    return !text.empty() && ParseFileSignature(text, signature);
}

/// True when the downloaded archive carries a valid signature for its name on the server.
bool ArchiveSigned(const wxString& host, const wxString& archiveName, const wxString& archivePath) {
    FileSignature signature;
    return FetchSignature(host, archiveName, signature) &&
           VerifyFileSignature(archivePath, archiveName, signature, UpdatePublicKey()) == SignatureCheck::Valid;
}

std::string Utf8(const wxString& path) { return path.utf8_string(); }

void RemoveFile(const wxString& path) {
    if (!path.empty()) ::unlink(Utf8(path).c_str());
}

/// Removes a failed set's archive, and its folder when that was made for it and stayed empty.
void RemoveArchive(const IconSetUpdatePaths& paths) {
    RemoveFile(paths.archive);
    if (!paths.folder.empty()) ::rmdir(Utf8(paths.folder).c_str());
}

/// The digest of a whole file as lower-case hexadecimal digits; empty when it cannot be read.
wxString FileDigest(const wxString& path) {
    std::ifstream in(Utf8(path), std::ios::binary);
    if (!in) return wxString();
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return wxString();
    const Sha256Digest digest = Sha256(data.data(), data.size());
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return wxString::FromAscii(hex.c_str());
}

/// Asks whether to stop the icon-set updates; true = stop.
bool ConfirmCancel(UpdateUi& ui) {
    if (ui.Message(_("Do you really want to cancel update?"), kWarningQuestion) == kMessageBoxYes) return true;
    ui.ResumeProgress();
    return false;
}

/// Downloads and installs the icon sets of the plan; false when the user cancelled.
bool UpdateIconSets(const UpdatePlan& plan, UpdateUi& ui) {
    const size_t n = std::min(plan.folders.size(), plan.archives.size());
    ui.OpenProgress(_("Updating Icon Sets..."),
                    plan.automatic ? _("Icon set updates are available.\nPlease wait while the updates are being "
                                       "downloaded and installed...")
                                   : _("Please wait while icon set updates are being downloaded..."),
                    int(2 * n));
    for (size_t i = 0; i < n; ++i) {
        IconSetUpdatePaths paths;
        bool downloaded = false;
        const bool plain = IconSetUpdateTarget(plan.stockRoot, plan.folders[i], plan.archives[i], paths);
        if (!plain) {
            wxLogError("Refused icon set update '%s' ('%s'): not a plain family, set and file name.",
                       plan.folders[i], plan.archives[i]);
            ui.Message(wxString::Format(_("ERROR! Can't install \"%s\"."), plan.archives[i]), kErrorStyle);
        } else if (EnsureDirectory(paths.folder)) {
            downloaded = DownloadFile(plan.host, kUpdateServerFolder + plan.archives[i], paths.archive, wxString(),
                                      wxString(), true);
            if (!downloaded) {
                if (gWebRequestState.tooLarge)
                    TooLargeMessage(ui, plan.archives[i]);
                else if (!plan.automatic)
                    ui.Message(_("Can't connect to server."), kErrorStyle);
                RemoveArchive(paths);
            } else if (!ArchiveSigned(plan.host, plan.archives[i], paths.archive)) {
                // Whatever the mode: an archive that is not the published one is worth knowing about.
                wxLogError("The icon set archive '%s' has no valid signature.", plan.archives[i]);
                ui.Message(wxString::Format(_("ERROR! \"%s\" has no valid signature and was not installed."),
                                            plan.archives[i]),
                           kErrorStyle);
                RemoveArchive(paths);
                downloaded = false;
            }
        } else {
            ui.Message(wxString::Format(_("ERROR! Can't install \"%s\"."), plan.archives[i]), kErrorStyle);
        }

        if (!ui.MoveProgress(int(2 * i + 1)) && ConfirmCancel(ui)) {
            RemoveArchive(paths);
            ui.CloseProgress();
            return false;
        }
        if (downloaded) {
            // Once installed, the archive went with the set's old content.
            if (!InstallIconSetArchive(paths.archive, paths.folder)) {
                ui.Message(wxString::Format(_("ERROR! Can't install \"%s\"."), plan.archives[i]), kErrorStyle);
                RemoveArchive(paths);
            }
        }
        if (i + 1 == n) {
            ui.CloseProgress();
        } else if (!ui.MoveProgress(int(2 * i + 2)) && ConfirmCancel(ui)) {
            ui.CloseProgress();
            return false;
        }
    }
    if (n == 0) ui.CloseProgress();

    // The rebuilt tree selects the first updated set (an overlays folder is not a set to show).
    IconSetUpdatePaths first;
    if (n > 0 && plan.config && !plan.folders[0].Contains("Overlay") &&
        IconSetUpdateTarget(plan.stockRoot, plan.folders[0], plan.archives[0], first)) {
        plan.config->Write("Folders/CurrentStockIcons", first.folder);
        plan.config->Flush();
    }
    if (!plan.application) ui.RebuildTree();
    return true;
}

/// Starts the verified program and asks the main window to close.
UpdateEnd StartUpdateProgram(const UpdatePlan& plan, const UpdateProgramFiles& files, UpdateUi& ui) {
    if (!platform::StartDetachedProcess(UpdateProgramArguments(files, plan.executablePath))) {
        ui.Message(_("The update program could not be started."), kErrorStyle);
        return UpdateEnd::Failed;
    }
    ui.CloseMainWindow();
    return UpdateEnd::ProgramStarted;
}

UpdateEnd UpdateApplication(const UpdatePlan& plan, UpdateUi& ui) {
    const wxString unreachable = _("Can't connect to server or unable to find\nthe update file on the server.");
    const UpdateProgramFiles files = UpdateProgramFilesIn(plan.localDataFolder);
    if (!platform::MakePrivateFolder(files.folder)) {
        wxLogError("Can not create folder '%s'.", files.folder);
        if (!plan.automatic) ui.Message(unreachable, kErrorStyle);
        return UpdateEnd::Failed;
    }
    const wxString digest =
        ParsePublishedDigest(HttpGetText(plan.host, wxString(kUpdateServerFolder) + kUpdateProgramDigestName, true));
    if (digest.empty()) {
        if (!plan.automatic) ui.Message(unreachable, kErrorStyle);
        return UpdateEnd::Failed;
    }
    const wxString notVerified = _("The downloaded update could not be verified and was not started.");
    FileSignature signature;
    if (!FetchSignature(plan.host, kUpdateProgramName, signature)) {
        // Whatever the mode: an update without its signature is not the published one.
        wxLogError("The update program has no signature on the server.");
        ui.Message(notVerified, kErrorStyle);
        return UpdateEnd::Failed;
    }

    const bool windows = ui.DownloadWindows();
    const wxString caption = windows ? _("Updating Quillora...") : wxString();
    const wxString message =
        !windows ? wxString()
        : plan.automatic
            ? _("A new version of Quillora is available.\nPlease wait while the update is being downloaded...")
            : _("Please wait while Quillora update is being downloaded...");
    if (!DownloadFile(plan.host, wxString(kUpdateServerFolder) + kUpdateProgramName, files.downloaded, caption,
                      message, true)) {
        const bool cancelled = gWebRequestState.outcome == 2;
        if (gWebRequestState.tooLarge)
            TooLargeMessage(ui, kUpdateProgramName);
        else if (!plan.automatic && !cancelled)
            ui.Message(unreachable, kErrorStyle);
        RemoveFile(files.downloaded);
        return cancelled ? UpdateEnd::Cancelled : UpdateEnd::Failed;
    }

    switch (PrepareUpdateProgram(files, digest, signature)) {
        case UpdateProgramCheck::Ready:
            break;
        case UpdateProgramCheck::DigestMismatch:
            // Whatever the mode: a program that is not the published one is worth knowing about.
            wxLogError("The update program does not match its published SHA-256 digest.");
            ui.Message(notVerified, kErrorStyle);
            return UpdateEnd::Failed;
        case UpdateProgramCheck::SignatureInvalid:
            wxLogError("The update program's signature is not valid.");
            ui.Message(notVerified, kErrorStyle);
            return UpdateEnd::Failed;
        default:
            if (!plan.automatic) ui.Message(unreachable, kErrorStyle);
            return UpdateEnd::Failed;
    }
    return StartUpdateProgram(plan, files, ui);
}

// A folder or archive name the update server gives: one path component, and no control characters
// (a user's own file may hold them; a name from a reply has no reason to).
bool IsServerGivenName(const wxString& name) {
    if (!platform::IsSinglePathComponent(name)) return false;
    for (const wxUniChar c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

bool IconSetUpdateTarget(const wxString& stockRoot, const wxString& familyAndSet, const wxString& archiveName,
                         IconSetUpdatePaths& paths) {
    const wxArrayString parts = wxStringTokenize(platform::FromStoredPath(familyAndSet), "/", wxTOKEN_RET_EMPTY_ALL);
    if (stockRoot.empty() || parts.size() != 2 || !IsServerGivenName(parts[0]) || !IsServerGivenName(parts[1]) ||
        !IsServerGivenName(archiveName))
        return false;
    paths.folder = platform::ResolvePathNoCase(stockRoot, parts[0] + "/" + parts[1]);
    paths.archive = platform::JoinPath(paths.folder, archiveName);
    return true;
}

bool InstallIconSetArchive(const wxString& archivePath, const wxString& setFolder) {
    const wxString parent = GetFolderPath(setFolder);
    wxString name = setFolder.AfterLast('/');
    if (parent.empty() || !platform::IsSinglePathComponent(name)) return false;

    platform::TempFolder staging(parent, "." + name + ".new-");
    if (!staging.IsValid()) {
        wxLogError("Can not create file '%s'.", parent);
        return false;
    }
    if (!ExtractZipFiles(archivePath, staging.Path())) return false;
    const std::string newPath = Utf8(staging.Path());
    const std::string setPath = Utf8(setFolder);
    ::chmod(newPath.c_str(), 0755);

    // The old set moves into an empty folder of its own (a rename may replace an empty folder),
    // the new one takes its place, and the old one goes with that folder.
    platform::TempFolder old(parent, "." + name + ".old-");
    if (!old.IsValid()) return false;
    const bool hadOld = platform::PathEntryExists(setFolder);
    if (hadOld && ::rename(setPath.c_str(), Utf8(old.Path()).c_str()) != 0) {
        wxLogError("Can not create file '%s'.", setFolder);
        return false;
    }
    if (::rename(newPath.c_str(), setPath.c_str()) != 0) {
        if (hadOld) ::rename(Utf8(old.Path()).c_str(), setPath.c_str());
        wxLogError("Can not create file '%s'.", setFolder);
        return false;
    }
    return true;
}

UpdateProgramFiles UpdateProgramFilesIn(const wxString& localDataFolder) {
    UpdateProgramFiles files;
    files.folder = platform::JoinPath(localDataFolder, "updates");
    files.downloaded = platform::JoinPath(files.folder, "quillora-update.download");
    files.started = platform::JoinPath(files.folder, "quillora-update");
    return files;
}

wxString ParsePublishedDigest(const wxString& text) {
    if (text.length() < 64) return wxString();
    wxString digest = text.Left(64).Lower();
    for (wxUniChar c : digest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return wxString();
    if (text.length() > 64 && text[64] != ' ' && text[64] != '\t' && text[64] != '\n' && text[64] != '\r')
        return wxString();
    return digest;
}

UpdateProgramCheck PrepareUpdateProgram(const UpdateProgramFiles& files, const wxString& digest,
                                        const FileSignature& signature) {
    wxFile source;
    {
        wxLogNull quiet;
        if (!FileExists(files.downloaded) || !source.Open(files.downloaded)) return UpdateProgramCheck::Unreadable;
    }
    const std::string started = Utf8(files.started);
    // A copy left by an earlier update may be read-only.
    if (platform::PathEntryExists(files.started)) {
        ::chmod(started.c_str(), 0600);
        ::unlink(started.c_str());
    }
    const int fd = ::open(started.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return UpdateProgramCheck::CopyFailed;
    wxFile destination(fd);
    const bool copied = CopyFileData(source, destination) && destination.Close();
    source.Close();
    RemoveFile(files.downloaded);
    if (!copied) {
        RemoveFile(files.started);
        return UpdateProgramCheck::CopyFailed;
    }
    // The copy is checked, not the download, so what runs is what was checked.
    if (digest.empty() || FileDigest(files.started) != digest.Lower()) {
        RemoveFile(files.started);
        return UpdateProgramCheck::DigestMismatch;
    }
    if (VerifyFileSignature(files.started, kUpdateProgramName, signature, UpdatePublicKey()) != SignatureCheck::Valid) {
        RemoveFile(files.started);
        return UpdateProgramCheck::SignatureInvalid;
    }
    if (::chmod(started.c_str(), 0700) != 0) {
        RemoveFile(files.started);
        return UpdateProgramCheck::CopyFailed;
    }
    return UpdateProgramCheck::Ready;
}

std::vector<wxString> UpdateProgramArguments(const UpdateProgramFiles& files, const wxString& executablePath) {
    return {files.started, executablePath};
}

UpdateEnd RunUpdateDownload(const UpdatePlan& plan, UpdateUi& ui) {
    if (plan.iconSets && !UpdateIconSets(plan, ui)) return UpdateEnd::Cancelled;
    if (plan.application) return UpdateApplication(plan, ui);
    return UpdateEnd::Done;
}

void RemoveLeftoverUpdateDownload(const wxString& localDataFolder) {
    // Without the folder the path would name a file relative to the working folder.
    if (localDataFolder.empty() || !wxIsAbsolutePath(localDataFolder)) return;
    RemoveFile(UpdateProgramFilesIn(localDataFolder).downloaded);
}
