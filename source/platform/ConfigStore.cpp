#include "platform/ConfigStore.h"

#include "platform/Folders.h"
#include "platform/TempFile.h"

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/mstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace platform {

namespace {

bool IsConfigSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The name between the brackets of a group line or before the "=" of a value line as the store
// takes it: trailing blanks trimmed, then each backslash taking the character after it literally.
std::string ConfigName(std::string_view raw) {
    while (!raw.empty() && IsConfigSpace(raw.back())) raw.remove_suffix(1);
    std::string name;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') ++i;
        if (i < raw.size()) name += raw[i];
    }
    return name;
}

// Reads the file whole when it is a regular file of at most kMaxConfigFile bytes. False, with
// tooLarge set for a larger one, when it is not read.
bool ReadConfigFile(const wxString& path, std::string& text, bool& tooLarge) {
    tooLarge = false;
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxConfigFile) {
        tooLarge = S_ISREG(st.st_mode) && uint64_t(st.st_size) > kMaxConfigFile;
        ::close(fd);
        return false;
    }
    text.assign(size_t(st.st_size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    text.resize(done);
    return true;
}

}  // namespace

bool IsReadableConfigLine(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && IsConfigSpace(line[i])) ++i;
    if (i == line.size() || line[i] == ';' || line[i] == '#') return true;
    if (line[i] == '[') {
        size_t end = i + 1;
        for (; end < line.size() && line[end] != ']'; ++end)
            if (line[end] == '\\' && ++end == line.size()) return false;
        if (end == line.size()) return false;
        // Each part of the group's path is a group inside the one before.
        int depth = 1;
        for (size_t k = i + 1; k < end; ++k)
            if (line[k] == '/' && ++depth > kMaxConfigGroupDepth) return false;
        return true;
    }
    size_t end = i;
    for (; end < line.size() && line[end] != '='; ++end)
        if (line[end] == '\\' && ++end == line.size()) return false;
    return end < line.size() && !ConfigName(line.substr(i, end - i)).empty();
}

size_t CleanConfigText(std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    size_t dropped = 0;
    for (size_t start = 0; start < text.size();) {
        // The store ends a line at a line feed, a carriage return or both.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (IsReadableConfigLine(line)) {
            kept.append(line);
            kept += '\n';
        } else {
            ++dropped;
        }
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
    }
    if (dropped > 0) text.swap(kept);
    return dropped;
}

wxFileConfig* CreateConfigStore(wxString* problem) {
    const wxString local = UserConfigFile();
    wxFileName::Mkdir(wxFileName(local).GetPath(), 0700, wxPATH_MKDIR_FULL);
    wxString said;
    const auto say = [&](const wxString& message) { said += (said.empty() ? "" : "\n") + message; };
    // The user's file: lines the store cannot read are left out of it before the store reads it,
    // and the file as it was is kept beside it; a file too large to be settings is set aside.
    std::string text;
    bool tooLarge = false;
    bool readLocal = true;  // false while an unreadable file stays where the store would read it
    const wxString aside = local + ".unreadable";
    if (ReadConfigFile(local, text, tooLarge)) {
        if (const size_t dropped = CleanConfigText(text)) {
            TemporaryFile file(local);
            if (file.IsOk() && file.Write(text.data(), text.size()) && ::rename(local.fn_str(), aside.fn_str()) == 0) {
                file.Commit(0600);  // when this fails there is no file: the default settings are used
                say(wxString::Format(wxPLURAL("%zu line of the settings file cannot be read: it was left out, and "
                                              "the file as it was is kept beside it:",
                                              "%zu lines of the settings file cannot be read: they were left out, "
                                              "and the file as it was is kept beside it:",
                                              dropped),
                                     dropped) +
                    "\n" + local + "\n" + aside);
            } else {
                readLocal = false;
                say(_("The settings file holds lines that cannot be read and cannot be mended: the default settings "
                      "are used:") +
                    "\n" + local);
            }
        }
    } else if (tooLarge) {
        readLocal = ::rename(local.fn_str(), aside.fn_str()) == 0;
        say(readLocal ? _("The settings file is larger than settings are: it was set aside, and the default "
                          "settings are used:") +
                            "\n" + local + "\n" + aside
                      : _("The settings file is larger than settings are: the default settings are used:") + "\n" +
                            local);
    }
    // The machine-wide file is only read: it is left out when it cannot be read as it stands.
    const wxString global = GlobalConfigFile();
    std::string globalText;
    const bool readGlobal = ReadConfigFile(global, globalText, tooLarge) && CleanConfigText(globalText) == 0;
    if (!readGlobal && (tooLarge || wxFileName::FileExists(global)))
        say(_("The machine-wide settings file cannot be read: it is not used:") + "\n" + global);
    auto* config = new wxFileConfig("Quillora", "Velmora", readLocal ? local : wxString(),
                                    readGlobal ? global : wxString(),
                                    (readLocal ? wxCONFIG_USE_LOCAL_FILE : 0) | (readGlobal ? wxCONFIG_USE_GLOBAL_FILE : 0));
    config->SetUmask(0077);  // the user's file is created with mode 0600
    if (problem) *problem = said;
    return config;
}

wxFileConfig* CreateReadOnlyConfigStore(wxString* problem) {
    // The machine-wide file first, so that the user's values, read later, take precedence.
    wxString text;
    wxString said;
    const auto say = [&](const wxString& message) { said += (said.empty() ? "" : "\n") + message; };
    for (const wxString& path : {GlobalConfigFile(), UserConfigFile()}) {
        std::string content;
        bool tooLarge = false;
        if (!ReadConfigFile(path, content, tooLarge)) {
            if (tooLarge)
                say(wxString::Format(_("The settings file '%s' is larger than settings are: it is not read."), path));
            continue;
        }
        if (const size_t dropped = CleanConfigText(content))
            say(wxString::Format(wxPLURAL("The settings file '%s' holds %zu line that cannot be read: it is left out.",
                                          "The settings file '%s' holds %zu lines that cannot be read: they are left "
                                          "out.",
                                          dropped),
                                 path, dropped));
        // A file that is not UTF-8 gives no settings (the store would read nothing of it).
        const wxString decoded = wxString::FromUTF8(content.data(), content.size());
        if (!decoded.empty()) text += decoded + "\n";
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    if (problem) *problem = said;
    return new wxFileConfig(stream, wxConvUTF8);
}

}  // namespace platform
