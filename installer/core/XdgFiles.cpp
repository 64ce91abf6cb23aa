/*
 * Writes the freedesktop text formats (desktop entries and the collection MIME package) and finds
 * the XDG folders they go to, all below XdgFolder("data"). Each folder function returns an empty
 * string when that data folder is unknown, so callers treat empty as nowhere. RunTool starts
 * helper programs directly through posix_spawnp. RefreshDesktopDatabases and DesktopFolder build
 * on RunTool; the refresh ignores the tools' exit statuses.
 */
#include "core/XdgFiles.h"

#include "core/FileUtils.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Handed to posix_spawnp so the helper programs inherit this process's environment, including
// PATH.
extern char** environ;

const char* const kCollectionMimeType = "application/x-velmora-quillora-collection";

namespace {

/// A string value of a desktop entry: backslash, newline, tab and carriage return escaped.
std::string EntryString(const std::string& text)
{
    // Example: "a<newline>b" becomes "a\nb", written as a backslash followed by the letter n.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool IsFieldCode(const std::string& argument)
{
    // Any two-character argument starting with '%' counts, so "%f" and also "%%" pass through
    // unquoted.
    return argument.size() == 2 && argument[0] == '%';
}

std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string QuoteExecArgument(const std::string& argument)
{
    if (IsFieldCode(argument))
        return argument;
    std::string out = "\"";
    for (char c : argument) {
        // Example: the argument a$b becomes "a\$b", including the surrounding quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return out + "\"";
}

std::string FormatDesktopEntry(const DesktopEntry& entry)
{
    std::string exec;
    for (const std::string& argument : entry.command)
        exec += (exec.empty() ? "" : " ") + QuoteExecArgument(argument);
    // Name, Exec and Terminal are always written; every other key is left out when its field is
    // empty.
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
    text += "Name=" + EntryString(entry.name) + "\n";
    if (!entry.comment.empty())
        text += "Comment=" + EntryString(entry.comment) + "\n";
    // The Exec value is escaped twice, first per argument and then as a string value. Example: the
    // argument a"b becomes "a\"b" and is stored as "a\\"b".
    text += "Exec=" + EntryString(exec) + "\n";
    if (!entry.workingFolder.empty())
        text += "Path=" + EntryString(entry.workingFolder) + "\n";
    if (!entry.icon.empty())
        text += "Icon=" + EntryString(entry.icon) + "\n";
    text += std::string("Terminal=") + (entry.terminal ? "true" : "false") + "\n";
    if (!entry.categories.empty())
        text += "Categories=" + EntryString(entry.categories) + "\n";
    if (!entry.mimeType.empty())
        text += "MimeType=" + EntryString(entry.mimeType) + "\n";
    return text;
}

std::string FormatCollectionMimePackage(const std::string& description)
{
    // Only the description is escaped; the rest of the package is fixed text.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"")
           + kCollectionMimeType + "\">\n"
           + "    <comment>" + XmlEscape(description) + "</comment>\n"
           + "    <sub-class-of type=\"application/xml\"/>\n"
             "    <icon name=\"application-x-velmora-quillora-collection\"/>\n"
             "    <glob pattern=\"*.vmicp\"/>\n"
             "    <root-XML namespaceURI=\"\" localName=\"VelmoraIconCollection\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n";
}

bool WriteTextFile(const std::string& path, const std::string& text, unsigned mode)
{
    return ReplaceFileWhole(path, text, mode);
}

std::string ApplicationsFolder()
{
    const std::string data = XdgFolder("data");
    return data.empty() ? std::string() : data + "/applications";
}

std::string IconThemeFolder()
{
    const std::string data = XdgFolder("data");
    return data.empty() ? std::string() : data + "/icons/hicolor";
}

const char* const kApplicationIconName = "velmora-quillora";

std::string MimePackagesFolder()
{
    const std::string data = XdgFolder("data");
    return data.empty() ? std::string() : data + "/mime/packages";
}

std::string CollectionMimePackagePath()
{
    const std::string folder = MimePackagesFolder();
    return folder.empty() ? std::string() : folder + "/velmora-quillora.xml";
}

std::string DesktopFolder()
{
    std::string folder;
    // A failed start or a nonzero exit clears the answer. Example: "/home/u/Desktop/" followed by
    // a newline is trimmed to "/home/u/Desktop".
    if (RunTool({"xdg-user-dir", "DESKTOP"}, &folder) == 0) {
        while (!folder.empty() && (folder.back() == '\n' || folder.back() == '/'))
            folder.pop_back();
    } else {
        folder.clear();
    }
    const char* home = std::getenv("HOME");
    // xdg-user-dir answers the home folder itself when the desktop is turned off.
    if (folder.empty() || folder[0] != '/' || (home && folder == home))
        folder = home && *home == '/' ? std::string(home) + "/Desktop" : std::string();
    return IsFolder(folder) ? folder : std::string();
}

int RunTool(const std::vector<std::string>& argv, std::string* output)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (output && pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With standard input at /dev/null, a tool cannot stop and wait for terminal input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // The parent closes its write end first; otherwise read would never see end-of-file,
        // because this process would still hold a writer.
        close(pipeFds[1]);
        output->clear();
        char buffer[4096];
        ssize_t n = 0;
        // Reading is skipped when the spawn failed. Reads interrupted by a signal (EINTR) are
        // retried.
        while (started == 0 && ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                output->append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
    }
    if (started != 0)
        return -1;
    int status = 0;
    // Waiting is retried after EINTR; any other error gives -1 without reaping the child.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A tool ended by a signal gives -1, the same answer as a tool that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RefreshDesktopDatabases()
{
    const std::string data = XdgFolder("data");
    if (data.empty())
        return;
    if (IsFolder(data + "/mime/packages")) {
        RunTool({"update-mime-database", data + "/mime"});
    } else if (IsFolder(data + "/mime")) {
        // The last package went (an uninstallation or a rolled-back run): the database built from
        // it must go too, and the tool wants its packages folder for that.
        const std::string packages = data + "/mime/packages";
        // The packages folder made here is removed again right after the tool runs; if mkdir
        // fails, the tool is not run at all.
        if (mkdir(packages.c_str(), 0755) == 0) {
            RunTool({"update-mime-database", data + "/mime"});
            rmdir(packages.c_str());
        }
    }
    // The desktop entries' MIME cache is rebuilt only when the applications folder exists.
    if (IsFolder(data + "/applications"))
        RunTool({"update-desktop-database", data + "/applications"});
}
