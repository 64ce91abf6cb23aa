/*
 * Emulates a registry with INI files. Locate maps a root and a key path to a file and a section,
 * ReadIni parses that file into ordered sections, and each change reads the whole file, edits the
 * sections in memory and writes the file back whole through ReplaceFile. Hive files store values
 * with a "dword:" or "sz:" prefix. Keys under the Quillora path in HKCU go into Quillora's own
 * file as bare text, with subkey levels joined by '/'. RegistrySnapshot copies every file that
 * RegistryFiles names, so a failed run can put them back.
 */
#include "core/Registry.h"

#include "core/FileUtils.h"
#include "core/TestHooks.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The longest text ReadRegistryString accepts; a longer stored value reads there as missing, while
// ReadRegistryText has no limit.
constexpr size_t kMaxString = 259;

using Entries = std::vector<std::pair<std::string, std::string>>;
// One header and its entries in file order; entries with the same name are kept as they were read.
struct Section {
    std::string name;
    Entries entries;
};

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which would be undefined.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

/// Where a key lives: the file, the section name in it, and whether it is Quillora's own file.
struct Location {
    std::string file;
    std::string section;
    bool appConfig = false;
};

// "\\SOFTWARE\\X\\" and "SOFTWARE\\X" must name the same section, so separators at either end are
// dropped.
std::string TrimSlashes(std::string key)
{
    while (!key.empty() && key.front() == '\\')
        key.erase(0, 1);
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    return key;
}

Location Locate(RegistryRoot root, const std::string& rawKey)
{
    const std::string config = XdgFolder("config");
    const std::string key = TrimSlashes(rawKey);
    static const std::string kApp = "software\\velmora\\quillora";
    const std::string lower = Lower(key);
    // The separator check keeps a key such as "...\\QuilloraX" in the hive file. Trace:
    // "SOFTWARE\\Velmora\\Quillora\\Options" gives group "Options", and the bare Quillora key
    // gives group "", the entries before the first header. The group keeps its original case.
    if (root == RegistryRoot::CurrentUser && lower.rfind(kApp, 0) == 0
        && (lower.size() == kApp.size() || lower[kApp.size()] == '\\')) {
        std::string group = key.size() > kApp.size() ? key.substr(kApp.size() + 1) : "";
        for (char& c : group)
            if (c == '\\')
                c = '/';
        return {config + "/Velmora/Quillora.conf", group, true};
    }
    // Any root other than CurrentUser or LocalMachine maps to the HKCR file.
    const char* hive = root == RegistryRoot::CurrentUser    ? "HKCU"
                       : root == RegistryRoot::LocalMachine ? "HKLM"
                                                            : "HKCR";
    return {config + "/Velmora/Installer/" + hive + ".ini", key, false};
}

// Values are written with backslash escapes for the characters that would break a line.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        default: out += c;
        }
    }
    // ReadIni trims around a value, so a value with a leading or trailing blank is quoted. " a" is
    // stored as "\" a\"", and Unescape strips the quotes again. Inner quotes are escaped, so a
    // stored value never begins with a bare quote.
    if (!out.empty() && (std::isspace(static_cast<unsigned char>(out.front()))
                         || std::isspace(static_cast<unsigned char>(out.back()))))
        out = "\"" + out + "\"";
    return out;
}

// Only one outer pair of quotes is removed. A backslash yields the next character as is, except n,
// r and t; a backslash at the end is kept.
std::string Unescape(std::string s)
{
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 't' ? '\t' : n;
    }
    return out;
}

std::string Trim(const std::string& s)
{
    // Only spaces, tabs and CRs are trimmed; an all-blank line yields "".
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

/// The sections of an INI file; the entries before the first header form the section "".
std::vector<Section> ReadIni(const std::string& file)
{
    // Section "" always exists, so entries before any header have a place. A file that is missing
    // or cannot be opened yields just that empty section. Lines without '=' are dropped.
    std::vector<Section> sections{{"", {}}};
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            sections.push_back({t.substr(1, t.size() - 2), {}});
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        // Surrounding spaces of a value survive only when Escape quoted them.
        sections.back().entries.emplace_back(Trim(t.substr(0, eq)), Unescape(Trim(t.substr(eq + 1))));
    }
    return sections;
}

/// Writes `text` as the whole of `file` through a temporary file and a rename (mode 0600).
bool ReplaceFile(const std::string& file, const std::string& text, bool restoring = false)
{
    if (!CreateParentFolders(file))
        return false;
    return ReplaceFileWhole(file, text, 0600, restoring ? nullptr : "settings");
}

// The unnamed section is written first and has no header, so its entries read back before any
// header.
bool WriteIni(const std::string& file, const std::vector<Section>& sections)
{
    std::ostringstream out;
    for (const Section& s : sections) {
        if (!s.name.empty())
            out << '[' << s.name << "]\n";
        for (const auto& [k, v] : s.entries)
            out << k << '=' << Escape(v) << '\n';
    }
    return ReplaceFile(file, out.str());
}

// The first section matching without regard to case wins.
Section* FindSection(std::vector<Section>& sections, const std::string& name)
{
    for (Section& s : sections)
        if (SameName(s.name, name))
            return &s;
    return nullptr;
}

/// The section of that name, appended empty when the file has none.
Section* FindOrAddSection(std::vector<Section>& sections, const std::string& name)
{
    if (Section* s = FindSection(sections, name))
        return s;
    sections.push_back({name, {}});
    // The pointer points into the vector, so it is only valid until the next section is appended.
    return &sections.back();
}

/// The stored text of a value (with its type prefix in hive files); false when missing.
bool ReadRaw(RegistryRoot root, const std::string& key, const std::string& value, std::string& raw)
{
    const Location loc = Locate(root, key);
    auto sections = ReadIni(loc.file);
    const Section* s = FindSection(sections, loc.section);
    // A hive file's unnamed section belongs to no key, so it is never read. In Quillora's file it
    // is the top-level group.
    if (!s || (!loc.appConfig && loc.section.empty()))
        return false;
    for (const auto& [k, v] : s->entries)
        if (SameName(k, value)) {
            raw = v;
            return true;
        }
    return false;
}

bool WriteRaw(RegistryRoot root, const std::string& key, const std::string& value,
              const std::string& dwordOrText, bool isDword)
{
    const Location loc = Locate(root, key);
    // A write is refused when the configuration folder is not absolute, or when a hive key names
    // no section.
    if (loc.file.front() != '/' || (!loc.appConfig && loc.section.empty()))
        return false;
    // Names that would break the file's lines are refused rather than stored damaged.
    if (value.find_first_of("=\n\r[") != std::string::npos
        || (!value.empty() && (value[0] == '#' || value[0] == ';'))
        || loc.section.find_first_of("]\n\r") != std::string::npos)
        return false;
    auto sections = ReadIni(loc.file);
    Section* s = FindOrAddSection(sections, loc.section);
    // For example, the hive stores "sz:/opt/q/" or "dword:1", while Quillora's file stores
    // "/opt/q/" or "1".
    const std::string stored =
        loc.appConfig ? dwordOrText : (isDword ? "dword:" : "sz:") + dwordOrText;
    bool replaced = false;
    // Every entry with that name is updated, not only the first.
    for (auto& [k, v] : s->entries)
        if (SameName(k, value)) {
            v = stored;
            replaced = true;
        }
    if (!replaced)
        s->entries.emplace_back(value, stored);
    return WriteIni(loc.file, sections);
}

bool ParseInt(const std::string& text, long long& out)
{
    // The whole text must parse in base 10: "12x" and "" fail, and a value out of range throws,
    // which counts as failure. A sign is accepted.
    if (text.empty())
        return false;
    size_t used = 0;
    try {
        out = std::stoll(text, &used, 10);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

} // namespace

int ReadRegistryDword(RegistryRoot root, const std::string& key, const std::string& value)
{
    std::string raw;
    if (!ReadRaw(root, key, value, raw))
        return -1;
    // Quillora's file has no type prefixes, so any value there that parses reads as a number.
    if (!Locate(root, key).appConfig) {
        if (raw.rfind("dword:", 0) != 0)
            return -1;
        raw = raw.substr(6);
    }
    long long n = 0;
    // The value wraps modulo 2^32, so a stored 4294967295 reads as -1, the same as a missing
    // value.
    return ParseInt(raw, n) ? static_cast<int>(static_cast<uint32_t>(n)) : -1;
}

bool ReadRegistryString(RegistryRoot root, const std::string& key, const std::string& value,
                        std::string& text)
{
    std::string raw;
    // When the read fails or the text is too long, `text` is left unchanged.
    if (!ReadRegistryText(root, key, value, raw) || raw.size() > kMaxString)
        return false;
    text = raw;
    return true;
}

bool WriteRegistryDword(RegistryRoot root, const std::string& key, const std::string& value,
                        int number)
{
    return WriteRaw(root, key, value, std::to_string(number), true);
}

bool WriteRegistryString(RegistryRoot root, const std::string& key, const std::string& value,
                         const std::string& text)
{
    return WriteRaw(root, key, value, text, false);
}

bool RegistryKeyExists(RegistryRoot root, const std::string& key)
{
    const Location loc = Locate(root, key);
    auto sections = ReadIni(loc.file);
    // The top Quillora key exists exactly when its configuration file is a regular file.
    if (loc.appConfig && loc.section.empty())
        return IsRegularFile(loc.file);
    // A key also exists through its subkeys: "SOFTWARE\\Classes\\x" exists when only
    // "...\\x\\shell" does. The separator in the prefix keeps "x2" from matching "x".
    const std::string prefix = Lower(loc.section) + (loc.appConfig ? "/" : "\\");
    for (const Section& s : sections)
        if (!s.name.empty() && (SameName(s.name, loc.section) || Lower(s.name).rfind(prefix, 0) == 0))
            return true;
    return false;
}

bool DeleteRegistryTree(RegistryRoot root, const std::string& key)
{
    const Location loc = Locate(root, key);
    if (!RegistryKeyExists(root, key)) {
        std::printf("Failed to open key: %s. Error: %ld\n", key.c_str(), 2L);
        return false;
    }
    auto sections = ReadIni(loc.file);
    const std::string prefix = Lower(loc.section) + (loc.appConfig ? "/" : "\\");
    std::vector<Section> kept;
    for (Section& s : sections) {
        // Deleting the top Quillora key drops every section and leaves the file empty; a hive file
        // always keeps its unnamed section.
        const bool inTree = (loc.appConfig && loc.section.empty()) || SameName(s.name, loc.section)
                            || Lower(s.name).rfind(prefix, 0) == 0;
        if (!inTree || (s.name.empty() && !loc.appConfig))
            kept.push_back(std::move(s));
    }
    if (!WriteIni(loc.file, kept)) {
        std::printf("Failed to delete key: %s. Error: %ld\n", key.c_str(), 5L);
        return false;
    }
    return true;
}

int ReadVendorSettingInt(const std::string& subkey, const std::string& value, int fallback)
{
    std::string text;
    long long n = 0;
    // Only text values qualify, so a "dword:" value in the HKCU file yields `fallback`.
    if (!ReadRegistryString(RegistryRoot::CurrentUser, "SOFTWARE\\Velmora\\" + subkey, value, text)
        || !ParseInt(text, n))
        return fallback;
    return static_cast<int>(n);
}

bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& value)
{
    const Location loc = Locate(root, key);
    auto sections = ReadIni(loc.file);
    Section* s = FindSection(sections, loc.section);
    if (!s || (!loc.appConfig && loc.section.empty()))
        return false;
    const size_t before = s->entries.size();
    std::erase_if(s->entries, [&](const auto& entry) { return SameName(entry.first, value); });
    // The file is rewritten only when an entry was removed; all entries with that name are
    // removed.
    return s->entries.size() != before && WriteIni(loc.file, sections);
}

bool ReadRegistryText(RegistryRoot root, const std::string& key, const std::string& value,
                      std::string& text)
{
    std::string raw;
    if (!ReadRaw(root, key, value, raw))
        return false;
    if (!Locate(root, key).appConfig) {
        // A hive value must carry "sz:", so a dword value reads as missing.
        if (raw.rfind("sz:", 0) != 0)
            return false;
        raw = raw.substr(3);
    }
    text = raw;
    return true;
}

bool ReplaceRegistryStrings(RegistryRoot root, const std::string& key,
                            const std::vector<std::pair<std::string, std::string>>& values)
{
    const Location loc = Locate(root, key);
    // Unlike WriteRaw, this refuses an empty section in Quillora's file as well. Every name is
    // checked before the file is read, so one bad name leaves the key untouched.
    if (loc.file.front() != '/' || loc.section.empty() || loc.section.find_first_of("]\n\r") != std::string::npos)
        return false;
    for (const auto& [name, text] : values)
        if (name.empty() || name.find_first_of("=\n\r[") != std::string::npos || name[0] == '#' || name[0] == ';')
            return false;
    auto sections = ReadIni(loc.file);
    Section* s = FindOrAddSection(sections, loc.section);
    // Subkeys are separate sections, so clearing this one keeps them.
    s->entries.clear();
    for (const auto& [name, text] : values)
        s->entries.emplace_back(name, loc.appConfig ? text : "sz:" + text);
    return WriteIni(loc.file, sections);
}

std::vector<std::string> RegistryFiles()
{
    std::vector<std::string> files;
    // Locating "SOFTWARE" under each root gives the three hive files; the fourth path is
    // Quillora's file.
    for (const RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine, RegistryRoot::ClassesRoot})
        files.push_back(Locate(root, "SOFTWARE").file);
    files.push_back(Locate(RegistryRoot::CurrentUser, "SOFTWARE\\Velmora\\Quillora").file);
    return files;
}

bool RegistrySnapshot::Take()
{
    // A second Take replaces everything the first one recorded.
    m_files.clear();
    bool ok = true;
    const std::vector<std::string> paths = RegistryFiles();
    for (const std::string& path : paths) {
        File file{path, std::nullopt, {}};
        struct stat st {};
        // lstat counts a link at the path as existing, and ifstream then reads its target.
        if (lstat(path.c_str(), &st) == 0) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // A read error marks the snapshot as failed but still keeps the text that was read.
            if (!in.good() && !in.eof())
                ok = false;
            file.content = text.str();
        } else {
            std::string folder = path;
            // For a missing file, each missing ancestor folder is recorded, innermost first, until
            // one exists. With config/Velmora absent, HKLM.ini records Installer and then Velmora.
            for (size_t slash = folder.rfind('/'); slash != std::string::npos && slash > 0; slash = folder.rfind('/')) {
                folder.resize(slash);
                if (lstat(folder.c_str(), &st) == 0)
                    break;
                file.missingFolders.push_back(folder);
            }
        }
        m_files.push_back(std::move(file));
    }
    return ok;
}

bool RegistrySnapshot::Restore() const
{
    bool ok = true;
    for (const File& file : m_files) {
        if (file.content) {
            // Each failure lowers `ok`, but the remaining files are still restored.
            ok = ReplaceFile(file.path, *file.content, true) && ok;
            continue;
        }
        // A file that was absent at snapshot time is removed; if it is already gone, that counts
        // as success.
        if (unlink(file.path.c_str()) != 0 && errno != ENOENT)
            ok = false;
    }
    // Folders last: two files may share them.
    for (const File& file : m_files)
        for (const std::string& folder : file.missingFolders)
            if (rmdir(folder.c_str()) != 0)
                break;
    return ok;
}
