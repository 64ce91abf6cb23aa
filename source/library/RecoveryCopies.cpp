#include "library/RecoveryCopies.h"

#include "utilities/XmlText.h"

#include "library/CollectionFile.h"
#include "library/IconCollection.h"
#include "platform/Paths.h"
#include "platform/TempFile.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr const char* kListName = "recovery.xml";
constexpr const char* kListRoot = "QuilloraRecovery";
constexpr const char* kLockName = "recovery.lock";
// Held shared by every instance while it writes copies, taken alone by a start that removes the
// copies no list names: a copy on its way into the list is never taken for one a killed end left.
constexpr const char* kWritingLockName = "recovery-writing.lock";
constexpr const char* kAsideSuffix = ".unreadable";
constexpr const char* kCopyPrefix = "collection-";
constexpr const char* kCopySuffix = ".vmicp";

struct ListedCopy {
    wxString copyName;
    wxString originalPath;
    wxString documentName;
};

/// True for the name of a copy the program writes: prefix, a random part of letters and digits,
/// suffix. Nothing else in the folder is ever opened or removed.
bool IsCopyName(const wxString& name) {
    if (!platform::IsSinglePathComponent(name) || !name.StartsWith(kCopyPrefix) || !name.EndsWith(kCopySuffix))
        return false;
    const size_t prefix = wxStrlen(kCopyPrefix), suffix = wxStrlen(kCopySuffix);
    if (name.length() <= prefix + suffix) return false;
    for (size_t i = prefix; i < name.length() - suffix; ++i) {
        const wxUniChar c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

/// True when the path holds a regular file of the user (not a link).
bool IsOwnFile(const wxString& path) {
    struct stat st {};
    return ::lstat(path.fn_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

/// The folder made (when missing) and checked: a real folder of the user that no one else may
/// write into. Copies are neither written into nor read from any other.
bool MakeFolder(const wxString& folder) {
    return platform::MakePrivateFolder(folder, platform::SharedFolder::Refuse);
}

/// An existing folder that passes the same check; a missing one is not made.
bool FolderUsable(const wxString& folder) { return platform::PathEntryExists(folder) && MakeFolder(folder); }

/// Holds one of the folder's lock files: the list's (alone), while the list is read, changed and
/// written, so two instances ending at once both keep their entries; or the writers' one.
class ListLock {
public:
    explicit ListLock(const wxString& folder, const char* name = kLockName, int operation = LOCK_EX) {
        m_fd = ::open(platform::JoinPath(folder, name).fn_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        while (::flock(m_fd, operation) != 0)
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
    }
    ~ListLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    bool IsOk() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The list; one that cannot be read (damaged, refused, another root) is renamed to its name with
// kAsideSuffix added (numbered where an earlier one is kept: none is replaced), so that it stops
// no later start and can still be looked at; setAside (when given) then says so and why.
// damaged (when given) is set when it was set aside.
std::vector<ListedCopy> ReadList(const wxString& folder, wxString* setAside = nullptr, bool* damaged = nullptr) {
    std::vector<ListedCopy> list;
    const wxString path = platform::JoinPath(folder, kListName);
    wxLogNull quiet;
    wxXmlDocument doc;
    if (!IsOwnFile(path)) return list;
    wxString why;
    if (!LoadXmlFile(path, doc, &why) || doc.GetRoot()->GetName() != kListRoot) {
        if (why.empty()) why = wxString("the root element is not ") + kListRoot;
        if (damaged) *damaged = true;
        const wxString aside = platform::SetAsideFile(path, kAsideSuffix);
        const bool moved = !aside.empty();
        if (setAside)
            *setAside = moved ? wxString::Format(_("The list of recovered collections cannot be read (%s): it was set "
                                                   "aside:"),
                                                 why) +
                                    "\n" + aside
                              : wxString::Format(_("The list of recovered collections cannot be read (%s):"), why) +
                                    "\n" + path;
        return list;
    }
    for (const wxXmlNode* node = doc.GetRoot()->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "Document") continue;
        ListedCopy copy{node->GetAttribute("copy"), node->GetAttribute("path"), node->GetAttribute("name")};
        if (IsCopyName(copy.copyName)) list.push_back(copy);
    }
    return list;
}

// The names in the folder.
std::vector<wxString> FolderNames(const wxString& folder) {
    std::vector<wxString> names;
    const int dirFd = ::open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return names;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return names;
    }
    while (const dirent* item = ::readdir(dir)) names.push_back(wxString::FromUTF8(item->d_name));
    ::closedir(dir);
    return names;
}

// Removes the copies no list names and the temporary files of copies and of the list, which an
// end killed while it wrote them left behind. The folder's list lock is held.
void RemoveUnlistedCopies(const wxString& folder, const std::vector<ListedCopy>& list) {
    platform::RemoveLeftoverTemporaries(platform::JoinPath(folder, kListName));
    for (const wxString& name : FolderNames(folder)) {
        // A temporary file of a copy: "." + copy name + "." + 12 letters and digits + ".part".
        constexpr size_t kTemporaryTail = 18;
        const wxString copy = name.length() > kTemporaryTail + 1 && name.StartsWith(".")
                                  ? name.Mid(1, name.length() - 1 - kTemporaryTail)
                                  : wxString();
        const bool temporary = IsCopyName(copy) && platform::IsTemporaryNameOf(name, copy);
        const bool listed = std::any_of(list.begin(), list.end(), [&](const ListedCopy& c) { return c.copyName == name; });
        const wxString path = platform::JoinPath(folder, name);
        if ((temporary || (IsCopyName(name) && !listed)) && IsOwnFile(path)) ::unlink(path.fn_str());
    }
}

// Renames every copy to its name with kAsideSuffix added, where no later start removes it: the
// list that named them cannot be read. How many were renamed.
size_t SetAsideCopies(const wxString& folder) {
    size_t renamed = 0;
    for (const wxString& name : FolderNames(folder)) {
        const wxString path = platform::JoinPath(folder, name);
        if (IsCopyName(name) && IsOwnFile(path) && !platform::SetAsideFile(path, kAsideSuffix).empty())
            ++renamed;
    }
    return renamed;
}

bool WriteList(const wxString& folder, const std::vector<ListedCopy>& list) {
    if (list.empty()) {
        const wxString path = platform::JoinPath(folder, kListName);
        return ::unlink(path.fn_str()) == 0 || errno == ENOENT;
    }
    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kListRoot);
    doc.SetRoot(root);
    for (const ListedCopy& copy : list) {
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "Document");
        node->AddAttribute("copy", copy.copyName);
        node->AddAttribute("path", copy.originalPath);
        node->AddAttribute("name", copy.documentName);
        root->AddChild(node);
    }
    wxLogNull quiet;
    std::string text;
    if (!SaveXmlBytes(doc, text)) return false;
    platform::TemporaryFile file(platform::JoinPath(folder, kListName), true);
    return file.IsOk() && file.Write(text.data(), text.size()) && file.Commit(0600);
}

}  // namespace

wxString RecoveryFolder() { return gUserDataFolder + "Recovery"; }

size_t WriteRecoveryCopies(const std::vector<const IconCollection*>& collections, const wxString& folder) {
    if (collections.empty() || !MakeFolder(folder)) return 0;
    const ListLock writing(folder, kWritingLockName, LOCK_SH);
    std::vector<ListedCopy> added;
    for (const IconCollection* collection : collections) {
        // A new name of our own for each copy: a reserved empty file the save replaces.
        wxString path;
        const int fd = platform::CreateExclusiveFile(folder, kCopyPrefix, kCopySuffix, path);
        if (fd < 0) continue;
        ::close(fd);
        if (!SaveCollectionFile(*collection, path)) {
            ::unlink(path.fn_str());
            continue;
        }
        added.push_back({path.AfterLast('/'), collection->GetFilePath(), collection->GetDocumentName()});
    }
    if (added.empty()) return 0;
    // Another instance may add its own copies at the same time: the list is read and written
    // again under the lock, after the copies are on disk.
    const ListLock lock(folder);
    std::vector<ListedCopy> list = lock.IsOk() ? ReadList(folder) : std::vector<ListedCopy>();
    list.insert(list.end(), added.begin(), added.end());
    if (!lock.IsOk() || !WriteList(folder, list)) {
        for (const ListedCopy& copy : added) ::unlink(platform::JoinPath(folder, copy.copyName).fn_str());
        return 0;
    }
    return added.size();
}

std::vector<RecoveryEntry> ReadRecoveryList(const wxString& folder, wxString* setAside) {
    std::vector<RecoveryEntry> entries;
    if (!FolderUsable(folder)) return entries;
    // No instance writes copies while this one holds the writers' lock: a copy no list names
    // then is one an end that was killed left behind.
    const ListLock writing(folder, kWritingLockName, LOCK_EX | LOCK_NB);
    const ListLock lock(folder);
    if (!lock.IsOk()) return entries;
    bool damaged = false;
    const std::vector<ListedCopy> list = ReadList(folder, setAside, &damaged);
    if (writing.IsOk() && !damaged) RemoveUnlistedCopies(folder, list);
    // The copies a damaged list named are kept beside it, out of the way of later starts.
    if (writing.IsOk() && damaged && SetAsideCopies(folder) > 0 && setAside)
        *setAside += "\n" + wxString::Format(_("The copies it named were kept beside it, with \"%s\" added to their "
                                               "names:"),
                                             kAsideSuffix) +
                     "\n" + folder;
    std::vector<ListedCopy> kept;
    for (const ListedCopy& copy : list) {
        const wxString path = platform::JoinPath(folder, copy.copyName);
        // A copy named twice is offered once: two pages of one document would overwrite each other.
        const bool again = std::any_of(kept.begin(), kept.end(), [&](const ListedCopy& k) { return k.copyName == copy.copyName; });
        if (again || !IsOwnFile(path)) continue;
        entries.push_back({path, copy.originalPath, copy.documentName});
        kept.push_back(copy);
    }
    // A list naming no copy that is there would stay for good: it goes.
    if (writing.IsOk() && !damaged && kept.empty()) WriteList(folder, kept);
    return entries;
}

wxString SetAsideRecoveryCopy(const RecoveryEntry& entry) {
    const wxString folder = entry.copyPath.BeforeLast('/');
    const wxString name = entry.copyPath.AfterLast('/');
    if (!IsCopyName(name) || !FolderUsable(folder) || !IsOwnFile(entry.copyPath)) return wxString();
    const ListLock lock(folder);
    return lock.IsOk() ? platform::SetAsideFile(entry.copyPath, kAsideSuffix) : wxString();
}

void RemoveRecoveryCopies(const wxString& folder, const std::vector<RecoveryEntry>& entries) {
    if (entries.empty() || !FolderUsable(folder)) return;
    const ListLock lock(folder);
    if (!lock.IsOk()) return;
    // Only the given copies go, and only when the list names them: entries another instance
    // added meanwhile stay for the next start.
    std::vector<ListedCopy> list = ReadList(folder);
    const auto given = [&](const ListedCopy& copy) {
        const wxString path = platform::JoinPath(folder, copy.copyName);
        return std::any_of(entries.begin(), entries.end(), [&](const RecoveryEntry& e) { return e.copyPath == path; });
    };
    for (const ListedCopy& copy : list) {
        const wxString path = platform::JoinPath(folder, copy.copyName);
        if (given(copy) && IsOwnFile(path)) ::unlink(path.fn_str());
    }
    list.erase(std::remove_if(list.begin(), list.end(), given), list.end());
    WriteList(folder, list);
}
