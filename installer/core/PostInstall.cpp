#include "core/PostInstall.h"

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/Registry.h"
#include "core/Shortcuts.h"
#include "core/StringTable.h"
#include "core/XdgFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <strings.h>
#include <vector>

const char* const kUninstallerName = "quillora-uninstall";

namespace {

const unsigned char* gUninstallerBytes = nullptr;
size_t gUninstallerSize = 0;

/// Larger programs are refused rather than allocated.
constexpr uint32_t kMaxUnpackedSize = 64u << 20;

constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

std::string Expanded(const char* text) { return ExpandedText(text); }

void WriteString(const std::string& key, const std::string& value, const std::string& data)
{
    WriteRegistryString(kMachine, key, value, data);
}

std::string ProgramFullPath() { return gTargetDir + Expanded("{ExeName}"); }

void WriteApplicationKey()
{
    const std::string key = Expanded("SOFTWARE\\Velmora\\{ProductName}");
    WriteString(key, "InstallDir", gTargetDir);
    WriteString(key, "AppDataDir", gAppDataDir);
    WriteString(key, "RepairFile", gInstallerPath);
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
    WriteRegistryDword(kMachine, key, "NoModify", 1);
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
    WriteRegistryDword(RegistryRoot::CurrentUser, Expanded("SOFTWARE\\Velmora\\{ProductName}\\Options"),
                       "ApplicationLanguage", code);
}

/// The document type in the user's MIME database: the package file is listed with the installed
/// files so the uninstaller removes it.
void RegisterCollectionDocumentType()
{
    const std::string package = CollectionMimePackagePath();
    if (package.empty() || !CreateParentFolders(package))
        return;
    if (WriteTextFile(package, FormatCollectionMimePackage(LoadResourceText(5501)), 0644))
        gInstalledFiles.push_back(package);
    RefreshDesktopDatabases();
}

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
    const int fd = CreateFileForWriting(destination);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, program.data(), produced);
    ok = fchmod(fd, 0755) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok)
        unlink(destination.c_str());
    return ok;
}

void WriteUninstaller()
{
    const std::string path = gTargetDir + kUninstallerName;
    if (UnpackVmzbResource(gUninstallerBytes, gUninstallerSize, path))
        gInstalledFiles.push_back(path);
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

void RegisterThumbnailShellExtension() {}

void RunPostInstallSteps()
{
    if (gAppDataDir.empty())
        gAppDataDir = GetAppDataFolder();
    WriteUninstaller();
    WriteInstallRegistry();
    if (gRegisterShellExtension)
        RegisterThumbnailShellExtension();
    CreateStartMenuShortcuts();
}
