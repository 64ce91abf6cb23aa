#include "platform/ConfigStore.h"

#include "platform/Folders.h"
#include "platform/TempFile.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/mstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
bool ReadConfigFileBytes(const wxString& path, std::string& text, bool& tooLarge) {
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

// True when the text starts with a space beyond ASCII, which the store skips at the start of a
// line as it skips blanks (depending on the language settings): such a line is read as another.
bool StartsWithWideSpace(std::string_view text) {
    if (text.empty() || (unsigned char)text[0] < 0x80) return false;
    for (size_t length = 2; length <= 4 && length <= text.size(); ++length) {
        const wxString first = wxString::FromUTF8(text.data(), length);
        if (!first.empty()) return wxIsspace(first[0]);
    }
    return false;
}

// Whether the store reads the text after a value line's "=" without a complaint: no backslash at
// its end, and in a value between quotes no quote before the last character.
bool IsReadableConfigValue(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && (IsConfigSpace(value[i]) || value[i] == '\r' || value[i] == '\n')) ++i;
    // The store skips spaces beyond ASCII too, depending on the language settings.
    if (StartsWithWideSpace(value.substr(i))) return false;
    const bool quoted = i < value.size() && value[i] == '"';
    for (size_t k = i + (quoted ? 1 : 0); k < value.size(); ++k) {
        if (value[k] == '\\') {
            if (++k == value.size()) return false;
        } else if (value[k] == '"' && quoted && k + 1 != value.size()) {
            return false;
        }
    }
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
        // After the name only blanks and a comment: the store complains of anything else.
        size_t rest = end + 1;
        while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t')) ++rest;
        return rest == line.size() || line[rest] == ';' || line[rest] == '#';
    }
    size_t end = i;
    for (; end < line.size() && line[end] != '='; ++end)
        if (line[end] == '\\' && ++end == line.size()) return false;
    return end < line.size() && !ConfigName(line.substr(i, end - i)).empty() &&
           IsReadableConfigValue(line.substr(end + 1));
}

namespace {

// One line of the text as the store sorts it: a group line with the group's path as the store
// names it (parts folded to lower case, as the store compares names), a value line with its
// name so folded, or a blank or comment line.
struct ConfigLine {
    std::string_view text;
    bool group = false;
    std::string key;  // the group's path, or the value's name
};

std::string FoldedName(const std::string& name) { return wxString::FromUTF8(name).Lower().utf8_string(); }

// The group's path a readable group line names: its parts as the store splits them (empty parts
// left out); false when a part is "." or "..", which the store resolves against the path it is in.
bool ConfigGroupPath(std::string_view line, std::string& path) {
    const size_t open = line.find('[');
    size_t end = open + 1;
    for (; line[end] != ']'; ++end)
        if (line[end] == '\\') ++end;
    const std::string name = ConfigName(line.substr(open + 1, end - open - 1));
    path.clear();
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        const std::string part = name.substr(start, slash - start);
        if (part == "." || part == "..") return false;
        if (!part.empty()) path += "/" + FoldedName(part);
        start = slash + 1;
    }
    return true;
}

// The text as the store decodes it (a byte-order mark, else UTF-8, else Latin-1), in UTF-8;
// false when that is not the text as it stands.
bool DecodeAsStore(std::string& text) {
    size_t skip = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) skip = 3;
    if (wxString::FromUTF8(text.data() + skip, text.size() - skip).utf8_string().size() == text.size() - skip) {
        text.erase(0, skip);
        return true;
    }
    wxConvAuto conv;
    size_t length = 0;
    const wxWCharBuffer wide = conv.cMB2WC(text.data(), text.size(), &length);
    wxString decoded;
    if (wide && length != wxCONV_FAILED)
        decoded = wxString(wide.data(), length);
    else
        decoded = wxString(text.data(), wxConvISO8859_1, text.size());
    // What UTF-8 cannot hold (lone surrogates of a UTF-16 text) becomes the replacement character.
    for (wxString::iterator c = decoded.begin(); c != decoded.end(); ++c)
        if (((*c).GetValue() >= 0xD800 && (*c).GetValue() <= 0xDFFF) || (*c).GetValue() > 0x10FFFF) *c = wxUniChar(0xFFFD);
    text = decoded.utf8_string();
    return false;
}

}  // namespace

ConfigTextRepair CleanConfigText(std::string& text) {
    ConfigTextRepair repair;
    repair.reencoded = !DecodeAsStore(text);
    // The lines the store reads, each sorted.
    std::vector<ConfigLine> lines;
    for (size_t start = 0; start < text.size();) {
        // The store ends a line at a line feed, a carriage return or both.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (!IsReadableConfigLine(line) || line.find('\0') != std::string_view::npos) {
            ++repair.droppedLines;
            continue;
        }
        ConfigLine sorted{line, false, {}};
        size_t i = 0;
        while (i < line.size() && IsConfigSpace(line[i])) ++i;
        // A line starting with a byte-order mark would lose it when it comes first in the file.
        if (StartsWithWideSpace(line.substr(i)) || line.substr(i).substr(0, 3) == "\xEF\xBB\xBF") {
            ++repair.droppedLines;
            continue;
        }
        if (i < line.size() && line[i] == '[') {
            sorted.group = true;
            if (!ConfigGroupPath(line, sorted.key)) {
                ++repair.droppedLines;
                continue;
            }
        } else if (i < line.size() && line[i] != ';' && line[i] != '#') {
            size_t equals = i;
            for (; line[equals] != '='; ++equals)
                if (line[equals] == '\\') ++equals;
            sorted.key = FoldedName(ConfigName(line.substr(i, equals - i)));
            // Immutable values ("!name") are the machine-wide file's; the program writes none. A
            // name holding "/" cannot be read by its name (the store takes it for a group path).
            if (sorted.key.empty() || sorted.key[0] == '!' || sorted.key.find('/') != std::string::npos) {
                ++repair.droppedLines;
                continue;
            }
        }
        lines.push_back(std::move(sorted));
    }
    // The sections: the lines before the first group line, then each group line with the lines
    // after it. A group named again (the store stops on a failed check at its second line) has
    // its lines moved to the end of its first section; the root may be named any number of times.
    std::vector<std::vector<size_t>> sections(1);
    std::vector<std::string> sectionPath(1);
    std::map<std::string, size_t> firstSection;
    size_t current = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const ConfigLine& line = lines[n];
        if (line.group) {
            const auto [found, isNew] = firstSection.emplace(line.key, sections.size());
            if (isNew || line.key.empty()) {
                current = sections.size();
                sections.emplace_back(1, n);
                sectionPath.push_back(line.key);
                continue;
            }
            ++repair.mergedGroups;
            current = found->second;
            continue;
        }
        sections[current].push_back(n);
    }
    // A value named again in its group: the store keeps the last and complains of the others.
    std::map<std::pair<std::string, std::string>, size_t> lastValue;
    for (size_t s = 0; s < sections.size(); ++s)
        for (size_t n : sections[s])
            if (!lines[n].group && !lines[n].key.empty()) lastValue[{sectionPath[s], lines[n].key}] = n;
    std::string kept;
    kept.reserve(text.size());
    for (size_t s = 0; s < sections.size(); ++s)
        for (size_t n : sections[s]) {
            const ConfigLine& line = lines[n];
            if (!line.group && !line.key.empty() && lastValue[{sectionPath[s], line.key}] != n) {
                ++repair.repeatedValues;
                continue;
            }
            kept.append(line.text);
            kept += '\n';
        }
    if (repair.Changed()) text.swap(kept);
    return repair;
}

namespace {

// Reads the file whole and mends it as CleanConfigText does (repair says what changed). False,
// with tooLarge set, when the file or the text mended from it is larger than kMaxConfigFile (text
// re-encoded to UTF-8 can be twice the file's size): what the store reads, and writes back, stays
// within what a start reads.
bool ReadConfigFile(const wxString& path, std::string& text, ConfigTextRepair& repair, bool& tooLarge) {
    repair = ConfigTextRepair();
    if (!ReadConfigFileBytes(path, text, tooLarge)) return false;
    repair = CleanConfigText(text);
    tooLarge = text.size() > kMaxConfigFile;
    if (tooLarge) text.clear();
    return !tooLarge;
}

// What was done to the user's file, in one message.
wxString RepairMessage(const ConfigTextRepair& repair) {
    const size_t dropped = repair.droppedLines;
    if (!repair.mergedGroups && !repair.repeatedValues && !repair.reencoded)
        return wxString::Format(wxPLURAL("%zu line of the settings file cannot be read: it was left out, and the file "
                                         "as it was is kept beside it:",
                                         "%zu lines of the settings file cannot be read: they were left out, and the "
                                         "file as it was is kept beside it:",
                                         dropped),
                                dropped);
    wxString causes;
    const auto cause = [&](const wxString& text) { causes += (causes.empty() ? "" : ", ") + text; };
    if (repair.reencoded) cause(_("text that is not UTF-8"));
    if (repair.mergedGroups)
        cause(wxString::Format(wxPLURAL("%zu group named again", "%zu groups named again", repair.mergedGroups),
                               repair.mergedGroups));
    if (repair.repeatedValues)
        cause(wxString::Format(wxPLURAL("%zu value named again", "%zu values named again", repair.repeatedValues),
                               repair.repeatedValues));
    if (dropped)
        cause(wxString::Format(wxPLURAL("%zu line that cannot be read", "%zu lines that cannot be read", dropped),
                               dropped));
    return wxString::Format(_("The settings file cannot be read as it stands (%s): it was mended as the program "
                              "reads it, and the file as it was is kept beside it:"),
                            causes);
}

// The store of the window: it writes the user's file only within kMaxConfigFile, the bound its
// next start reads, so that a file near the bound does not grow past it and is set aside whole.
class BoundedFileConfig : public wxFileConfig {
public:
    BoundedFileConfig(const wxString& local, const wxString& global, long style, UnsavedSettingsSink sayUnsaved)
        : wxFileConfig("Quillora", "Velmora", local, global, style), m_local(local),
          m_sayUnsaved(std::move(sayUnsaved)) {
        m_written = Text();
    }
    ~BoundedFileConfig() override {
        if (!m_local.empty()) BoundedFileConfig::Flush();
        DisableAutoSave();
    }

    bool Flush(bool = false) override {
        if (m_local.empty()) return true;
        const std::string text = Text();
        if (text == m_written) return true;
        if (text.size() > kMaxConfigFile) {
            if (!m_refusalSaid) {
                const wxString message =
                    _("The settings were not saved: they would be larger than a settings file is read.") + "\n" +
                    m_local;
                std::fprintf(stderr, "Quillora: %s\n", static_cast<const char*>(message.utf8_str()));
                if (m_sayUnsaved) m_sayUnsaved(message);
            }
            m_refusalSaid = true;
            return false;
        }
        TemporaryFile file(m_local);
        if (!file.IsOk() || !file.Write(text.data(), text.size()) || !file.Commit(0600)) return false;
        m_written = text;
        return true;
    }

private:
    // The text of the user's file as the store holds it now.
    std::string Text() {
        wxMemoryOutputStream stream;
        Save(stream, wxConvUTF8);
        const wxStreamBuffer* buffer = stream.GetOutputStreamBuffer();
        return std::string(static_cast<const char*>(buffer->GetBufferStart()), stream.GetLength());
    }

    wxString m_local;
    UnsavedSettingsSink m_sayUnsaved;
    std::string m_written;  // the file's text as read or last written
    bool m_refusalSaid = false;
};

}  // namespace

wxFileConfig* CreateConfigStore(wxString* problem, UnsavedSettingsSink sayUnsaved) {
    const wxString local = UserConfigFile();
    const wxString folder = wxFileName(local).GetPath();
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    wxString said;
    const auto say = [&](const wxString& message) { said += (said.empty() ? "" : "\n") + message; };
    // A folder that cannot be made (a file of that name on the way, no permission) keeps every
    // setting of the session from being saved: said at the start, not first at its end.
    if (!wxFileName::DirExists(folder))
        say(_("The settings folder cannot be made: the settings of this session will not be saved:") + "\n" + folder);
    // The user's file: what the store cannot read as it stands is mended before the store reads
    // it, and the file as it was is kept beside it; a file too large to be settings is set aside.
    // The file as it was is kept aside under a name no earlier start used (".unreadable",
    // ".unreadable-2", ...): a file kept aside is never replaced.
    std::string text;
    ConfigTextRepair repair;
    bool tooLarge = false;
    bool readLocal = true;  // false while an unreadable file stays where the store would read it
    if (ReadConfigFile(local, text, repair, tooLarge)) {
        if (repair.Changed()) {
            TemporaryFile file(local);
            wxString aside;
            if (file.IsOk() && file.Write(text.data(), text.size()) &&
                !(aside = SetAsideFile(local, ".unreadable")).empty()) {
                file.Commit(0600);  // when this fails there is no file: the default settings are used
                say(RepairMessage(repair) + "\n" + local + "\n" + aside);
            } else {
                readLocal = false;
                say(_("The settings file holds lines that cannot be read and cannot be mended: the default settings "
                      "are used:") +
                    "\n" + local);
            }
        }
    } else if (tooLarge) {
        const wxString aside = SetAsideFile(local, ".unreadable");
        readLocal = !aside.empty();
        say(readLocal ? _("The settings file is larger than settings can be: it was set aside, and the default "
                          "settings are used:") +
                            "\n" + local + "\n" + aside
                      : _("The settings file is larger than settings can be: the default settings are used:") + "\n" +
                            local);
    } else if (struct stat st {}; ::lstat(local.fn_str(), &st) == 0) {
        // There, but not a file the program may read (no permission, a folder, a pipe, a link to
        // nothing): the store would fail on it or wait on it, and its first save would replace it.
        const wxString aside = SetAsideFile(local, ".unreadable");
        readLocal = !aside.empty();
        say(readLocal ? _("The settings file cannot be read: it was set aside, and the default settings are used:") +
                            "\n" + local + "\n" + aside
                      : _("The settings file cannot be read: the default settings are used:") + "\n" + local);
    }
    // The machine-wide file is only read: it is left out when the store would complain of it (a
    // group named again is no fault there: only the user's file is kept line by line).
    const wxString global = GlobalConfigFile();
    std::string globalText;
    bool readGlobal = ReadConfigFile(global, globalText, repair, tooLarge) && repair.droppedLines == 0 &&
                      repair.repeatedValues == 0;
    if (!readGlobal && (tooLarge || wxFileName::FileExists(global)))
        say(_("The machine-wide settings file cannot be read: it is not used:") + "\n" + global);
    auto* config = new BoundedFileConfig(readLocal ? local : wxString(), readGlobal ? global : wxString(),
                                         (readLocal ? wxCONFIG_USE_LOCAL_FILE : 0) |
                                             (readGlobal ? wxCONFIG_USE_GLOBAL_FILE : 0),
                                         std::move(sayUnsaved));
    config->SetUmask(0077);  // the user's file is created with mode 0600
    if (problem) *problem = said;
    return config;
}

wxFileConfig* CreateReadOnlyConfigStore(wxString* problem) {
    // The machine-wide file first, so that the user's values, read later, take precedence: the
    // two texts are joined and read as one, where a group both name is merged and the user's
    // value of a name both give is the one kept.
    std::string text;
    wxString said;
    const auto say = [&](const wxString& message) { said += (said.empty() ? "" : "\n") + message; };
    for (const wxString& path : {GlobalConfigFile(), UserConfigFile()}) {
        std::string content;
        ConfigTextRepair repair;
        bool tooLarge = false;
        if (!ReadConfigFile(path, content, repair, tooLarge)) {
            if (tooLarge)
                say(wxString::Format(_("The settings file '%s' is larger than settings can be: it is not read."), path));
            continue;
        }
        if (repair.droppedLines)
            say(wxString::Format(wxPLURAL("The settings file '%s' holds %zu line that cannot be read: it is left out.",
                                          "The settings file '%s' holds %zu lines that cannot be read: they are left "
                                          "out.",
                                          repair.droppedLines),
                                 path, repair.droppedLines));
        else if (repair.Changed())
            say(wxString::Format(_("The settings file '%s' cannot be read as it stands: it is read as mended."), path));
        text += content + "\n";
    }
    CleanConfigText(text);
    if (problem) *problem = said;
    // The store reads a stream up to its first zero byte; there is none left.
    wxMemoryInputStream stream(text.data(), text.size());
    return new wxFileConfig(stream, wxConvUTF8);
}

}  // namespace platform
