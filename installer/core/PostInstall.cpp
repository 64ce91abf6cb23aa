#include "core/PostInstall.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/Registry.h"
#include "core/Shortcuts.h"
#include "core/StringTable.h"
#include "core/InstallRun.h"
#include "core/TestHooks.h"
#include "core/XdgFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <strings.h>
#include <vector>

const char* const kUninstallerName = "quillora-uninstall";
std::string gProgramFolderBase;

namespace {

const unsigned char* gUninstallerBytes = nullptr;
size_t gUninstallerSize = 0;

/// Larger programs are refused rather than allocated.
constexpr uint32_t kMaxUnpackedSize = 64u << 20;

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

std::string Expanded(const char* text) { return ExpandedText(text); }

std::string WithSlash(const std::string& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

/// False once a registry write of the running step failed (the step goes on, then reports it).
bool gWritesOk = true;
/// Why the first failed write of the running step failed (the writes after it change errno).
int gFirstWriteError = 0;

/// Notes the result of one write of the running step.
void NoteWrite(bool ok)
{
    if (!ok && gWritesOk)
        gFirstWriteError = errno;
    gWritesOk = ok && gWritesOk;
}

/// Starts a step with no failed write.
void BeginWrites()
{
    gWritesOk = true;
    gFirstWriteError = 0;
}

void WriteString(const std::string& key, const std::string& value, const std::string& data)
{
    NoteWrite(WriteRegistryString(kMachine, key, value, data));
}

std::string ProgramFullPath() { return gTargetDir + Expanded("{ExeName}"); }

void WriteApplicationKey()
{
    const std::string key = Expanded("SOFTWARE\\Velmora\\{ProductName}");
    WriteString(key, "InstallDir", gTargetDir);
    // The file system it is on: while nothing is mounted there, the installation is out of reach
    // (a disk that is not connected), not removed.
    WriteString(key, "InstallMount", MountPointOf(gTargetDir));
    WriteString(key, "AppDataDir", gAppDataDir);
    WriteString(key, "RepairFile", gInstallerPath);
    // Later installations and repairs into the same folder keep what the first one recorded.
    std::string recorded;
    if (!gProgramFolderBase.empty() && !ReadRegistryText(kMachine, key, "ProgramFolderBase", recorded))
        WriteString(key, "ProgramFolderBase", gProgramFolderBase);
}

void WriteCapabilities()
{
    const std::string capabilities = Expanded("SOFTWARE\\Velmora\\{ProductName}\\Capabilities");
    WriteString("SOFTWARE\\RegisteredApplications", LoadResourceText(5006), capabilities);
    WriteString(capabilities, "ApplicationDescription", LoadResourceText(8003));
    WriteString(capabilities, "ApplicationName", LoadResourceText(5006));
    for (int id = 5100;; id += 2) {
        const std::string extension = LoadResourceText(id);
        const std::string progId = LoadResourceText(id + 1);
        if (extension.empty() || progId.empty())
            break;
        WriteString(capabilities + "\\FileAssociations", extension, progId);
    }
}

void WriteDocumentClasses()
{
    const std::string verb = "Open." + LoadResourceText(5004);
    for (int id = 5500;; id += 4) {
        const std::string progId = LoadResourceText(id);
        const std::string description = LoadResourceText(id + 1);
        if (progId.empty() || description.empty())
            break;
        const std::string key = "SOFTWARE\\Classes\\" + progId;
        if (RegistryKeyExists(kMachine, key))
            DeleteRegistryTree(kMachine, key);
        const std::string icon = LoadResourceText(id + 2);
        const std::string command = LoadResourceText(id + 3);
        if (icon.empty() || command.empty())
            continue;
        WriteString(key, "", description);
        WriteString(key + "\\DefaultIcon", "", ExpandedText(icon));
        WriteString(key + "\\shell", "", verb);
        WriteString(key + "\\shell\\" + verb, "", LoadResourceText(8009) + " " + LoadResourceText(5006));
        WriteString(key + "\\shell\\" + verb + "\\command", "", ExpandedText(command));
        WriteString(key + "\\shell\\Edit\\command", "", ExpandedText(command));
    }
}

void WriteAppPaths()
{
    const std::string key = Expanded("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\{ExeName}");
    WriteString(key, "", ProgramFullPath());
    WriteString(key, "Path", gTargetDir.empty() ? gTargetDir : gTargetDir.substr(0, gTargetDir.size() - 1));
}

void WriteUninstallEntry()
{
    const std::string key =
        Expanded("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{ProductName} (64-bit)");
    // Old entries go first, also one whose name ends with a blank, so the entry is always fresh.
    for (const std::string& old : {key + " ", key})
        if (RegistryKeyExists(kMachine, old))
            DeleteRegistryTree(kMachine, old);
    const std::string uninstall = gTargetDir + kUninstallerName + " ";
    WriteString(key, "DisplayName", LoadResourceText(5003) + " (64-bit)");
    WriteString(key, "DisplayIcon", ProgramFullPath());
    WriteString(key, "UninstallString", uninstall);
    NoteWrite(WriteRegistryDword(kMachine, key, "NoModify", 1));
    WriteString(key, "ModifyPath", uninstall);
    WriteString(key, "RepairPath", uninstall);
    WriteString(key, "Publisher", "Velmora Software");
    WriteString(key, "URLInfoAbout", "https://www.velmora.com/");
    WriteString(key, "HelpLink", "https://www.velmora.com/support/");
    WriteString(key, "DisplayVersion", LoadResourceText(5007));
    WriteString(key, "Comments", LoadResourceText(5003) + " - " + LoadResourceText(8002));
}

void WriteApplicationLanguage()
{
    int code = 177;
    for (const InstallLanguage& l : InstallLanguages())
        if (l.index == gLanguageIndex)
            code = l.applicationLanguage;
    NoteWrite(WriteRegistryDword(RegistryRoot::CurrentUser, Expanded("SOFTWARE\\Velmora\\{ProductName}\\Options"),
                                 "ApplicationLanguage", code));
}

/// The document type in the user's MIME database: the package file is listed with the installed
/// files so the uninstaller removes it.
void RegisterCollectionDocumentType()
{
    const std::string package = CollectionMimePackagePath();
    if (package.empty())
        return;
    gFileJournal.Remember(package);
    const bool written = CreateParentFolders(package) && !TestDiskFull("entries")
                         && WriteTextFile(package, FormatCollectionMimePackage(LoadResourceText(5501)), 0644);
    NoteWrite(written);
    if (written)
        gInstalledFiles.push_back(package);
    RefreshDesktopDatabases();
}

/// Writes the uninstaller into the program folder; false when it cannot be written.
bool WriteUninstallerFile()
{
    const std::string path = gTargetDir + kUninstallerName;
    gFileJournal.Remember(path);
    if (TestDiskFull("uninstaller"))
        return false;
    return UnpackVmzbResource(gUninstallerBytes, gUninstallerSize, path);
}

/// Appends to `list` the entries of `more` it does not hold yet.
void AddMissing(std::vector<std::string>& list, const std::vector<std::string>& more)
{
    for (const std::string& file : more)
        if (std::find(list.begin(), list.end(), file) == list.end())
            list.push_back(file);
}

/// What cannot be written, and why: the first failed write of the step, else the last call's errno.
std::string SettingsError(const char* what)
{
    const int e = !gWritesOk && gFirstWriteError != 0 ? gFirstWriteError : errno;
    return std::string(what) + " cannot be written in " + XdgFolder("config") + ": " + WriteErrorText(e);
}

/// The recording of a real installation (see InstallTransaction). The installed-file list is
/// written before the first file goes into place and names everything the run may leave, together
/// with what an earlier installation in the same folder had listed; the uninstaller is there from
/// that moment too. A roll-back writes the settings back as they were and undoes every file the
/// steps wrote.
class RecordedInstallation : public InstallTransaction {
public:
    bool Prepare(const std::vector<std::string>& files, std::string& error) override
    {
        m_snapshotTaken = m_snapshot.Take();
        if (!m_snapshotTaken) {
            error = "the installer's settings in " + XdgFolder("config") + " cannot be read";
            return false;
        }
        gFileJournal.Begin();
        if (gAppDataDir.empty())
            gAppDataDir = GetAppDataFolder();
        m_earlier.clear();
        std::string recorded;
        if (ReadRegistryText(kMachine, Expanded("SOFTWARE\\Velmora\\{ProductName}"), "InstallDir", recorded)
            && SameFolder(recorded, gTargetDir))
            m_earlier = ReadInstalledFileList();
        std::vector<std::string> listed = m_earlier;
        AddMissing(listed, files);
        AddMissing(listed, {gTargetDir + kUninstallerName});
        if (const std::string package = CollectionMimePackagePath(); !package.empty())
            AddMissing(listed, {package});
        AddMissing(listed, PlannedShortcutFiles());
        BeginWrites();
        WriteApplicationKey();
        if (!gWritesOk || !WriteInstalledFileList(listed)) {
            error = SettingsError("the installation's record");
            return false;
        }
        TestStepPoint("record");
        // New copies of the installation's own files that a run killed outright left beside them.
        std::vector<std::string> own = OwnFiles();
        AddMissing(own, {PlannedDesktopShortcut()});
        for (const std::string& file : own)
            if (!file.empty())
                RemoveUnfinishedReplacements(file);
        if (!WriteUninstallerFile()) {
            const int e = errno;
            error = "the uninstaller cannot be written in " + gTargetDir + ": " + WriteErrorText(e);
            return false;
        }
        TestStepPoint("uninstaller");
        return true;
    }

    bool Complete(const std::function<bool()>& keepGoing, std::string& error) override
    {
        gInstalledFiles.push_back(gTargetDir + kUninstallerName);
        BeginWrites();
        WriteInstallRegistry();
        if (!gWritesOk) {
            error = SettingsError("the registration");
            return false;
        }
        TestStepPoint("registered");
        if (!keepGoing())
            return false;
        if (!CreateStartMenuShortcuts()) {
            const int e = errno;
            error = "the menu entries cannot be written in " + ApplicationsFolder() + ": " + WriteErrorText(e);
            return false;
        }
        TestStepPoint("entries");
        if (!keepGoing())
            return false;
        // A quiet run knows from its start whether it makes a desktop link: it is made now, so
        // that a failure rolls back the whole run. (The wizard asks on its last page, later.)
        if (gQuietMode && !gRepairMode && !CreateDesktopShortcut()) {
            const int e = errno;
            error = "the desktop link cannot be written in " + DesktopFolder() + ": " + WriteErrorText(e);
            return false;
        }
        // The final record: what this run installed, what an earlier installation here listed
        // and is still there, and the desktop entry that may follow once the run is committed
        // (so the record is whole even when the settings take no further write).
        std::vector<std::string> listed = gInstalledFiles;
        for (const std::string& file : m_earlier)
            if (FileFound(file))
                AddMissing(listed, {file});
        std::vector<std::string> recorded = listed;
        if (!gRepairMode)
            if (const std::string link = PlannedDesktopShortcut(); !link.empty())
                AddMissing(recorded, {link});
        BeginWrites();
        if (!WriteInstalledFileList(recorded)) {
            error = SettingsError("the installation's record");
            return false;
        }
        gInstalledFiles = listed;
        TestStepPoint("recorded");
        return true;
    }

    void Commit() override { gFileJournal.Commit(); }

    std::vector<std::string> EarlierFiles() override { return ReadInstalledFileList(); }

    std::vector<std::string> OwnFiles() override
    {
        std::vector<std::string> files = {WithSlash(gTargetDir) + kUninstallerName};
        if (const std::string package = CollectionMimePackagePath(); !package.empty())
            files.push_back(package);
        AddMissing(files, PlannedShortcutFiles());
        return files;
    }

    void RollBack() override
    {
        gFileJournal.RollBack();
        if (m_snapshotTaken)
            m_snapshot.Restore();
        RefreshDesktopDatabases();
    }

private:
    RegistrySnapshot m_snapshot;
    bool m_snapshotTaken = false;
    std::vector<std::string> m_earlier;
};

} // namespace

void SetUninstallerResource(const unsigned char* bytes, size_t size)
{
    gUninstallerBytes = bytes;
    gUninstallerSize = size;
}

bool UnpackVmzbResource(const unsigned char* bytes, size_t size, const std::string& destination)
{
    if (!bytes || size < 8 || strncasecmp(reinterpret_cast<const char*>(bytes), "VMZB", 4) != 0)
        return false;
    const uint32_t unpacked = static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8
                              | static_cast<uint32_t>(bytes[6]) << 16
                              | static_cast<uint32_t>(bytes[7]) << 24;
    if (unpacked > kMaxUnpackedSize)
        return false;
    std::vector<unsigned char> program(size_t(unpacked) + 10);
    uLongf produced = static_cast<uLongf>(program.size());
    if (uncompress(program.data(), &produced, bytes + 8, static_cast<uLong>(size - 8)) != Z_OK)
        return false;
    // Beside its place and renamed in: a run stopped at any moment leaves the old uninstaller or
    // the new one, never an empty file, and a running uninstaller is never written into.
    return ReplaceFileWhole(destination,
                            std::string_view(reinterpret_cast<const char*>(program.data()), produced), 0755);
}

void WriteUninstaller()
{
    if (WriteUninstallerFile())
        gInstalledFiles.push_back(gTargetDir + kUninstallerName);
}

std::shared_ptr<InstallTransaction> MakeInstallTransaction()
{
    return std::make_shared<RecordedInstallation>();
}

void WriteInstallRegistry()
{
    WriteApplicationKey();
    WriteCapabilities();
    WriteDocumentClasses();
    WriteAppPaths();
    WriteUninstallEntry();
    WriteApplicationLanguage();
    RegisterCollectionDocumentType();
}

void RunPostInstallSteps()
{
    if (gAppDataDir.empty())
        gAppDataDir = GetAppDataFolder();
    WriteUninstaller();
    WriteInstallRegistry();
    CreateStartMenuShortcuts();
}
