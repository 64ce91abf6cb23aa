#include "library/RecoveryCopies.h"

#include "utilities/XmlText.h"

#include "library/CollectionFile.h"
#include "library/IconCollection.h"
#include "platform/Paths.h"
#include "platform/TempFile.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr const char* kListName = "recovery.xml";
constexpr const char* kListRoot = "QuilloraRecovery";

struct ListedCopy {
    wxString copyName;
    wxString originalPath;
    wxString documentName;
};

std::vector<ListedCopy> ReadList(const wxString& folder) {
    std::vector<ListedCopy> list;
    const wxString path = platform::JoinPath(folder, kListName);
    wxLogNull quiet;
    wxXmlDocument doc;
    if (!FileExists(path) || !LoadXmlFile(path, doc) || doc.GetRoot()->GetName() != kListRoot)
        return list;
    for (const wxXmlNode* node = doc.GetRoot()->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "Document") continue;
        ListedCopy copy{node->GetAttribute("copy"), node->GetAttribute("path"), node->GetAttribute("name")};
        // Only a plain name inside the folder is ever opened or removed.
        if (platform::IsSinglePathComponent(copy.copyName) && copy.copyName != kListName) list.push_back(copy);
    }
    return list;
}

bool WriteList(const wxString& folder, const std::vector<ListedCopy>& list) {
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
    wxMemoryOutputStream text;
    if (!doc.Save(text, 2)) return false;
    platform::TemporaryFile file(platform::JoinPath(folder, kListName), true);
    return file.IsOk() && file.Write(text.GetOutputStreamBuffer()->GetBufferStart(), text.GetLength()) &&
           file.Commit(0600);
}

}  // namespace

wxString RecoveryFolder() { return gUserDataFolder + "Recovery"; }

size_t WriteRecoveryCopies(const std::vector<const IconCollection*>& collections, const wxString& folder) {
    if (collections.empty()) return 0;
    EnsureDirectory(GetFolderPath(folder));
    if (::mkdir(folder.utf8_string().c_str(), 0700) != 0 && errno != EEXIST) return 0;
    std::vector<ListedCopy> list = ReadList(folder);
    size_t written = 0;
    for (const IconCollection* collection : collections) {
        // A new name of our own for each copy: a reserved empty file the save replaces.
        wxString path;
        const int fd = platform::CreateExclusiveFile(folder, "collection-", ".vmicp", path);
        if (fd < 0) continue;
        ::close(fd);
        if (!SaveCollectionFile(*collection, path)) {
            ::unlink(path.utf8_string().c_str());
            continue;
        }
        list.push_back({path.AfterLast('/'), collection->GetFilePath(), collection->GetDocumentName()});
        ++written;
    }
    if (written > 0 && !WriteList(folder, list)) return 0;
    return written;
}

std::vector<RecoveryEntry> ReadRecoveryList(const wxString& folder) {
    std::vector<RecoveryEntry> entries;
    for (const ListedCopy& copy : ReadList(folder)) {
        const wxString path = platform::JoinPath(folder, copy.copyName);
        if (FileExists(path)) entries.push_back({path, copy.originalPath, copy.documentName});
    }
    return entries;
}

void RemoveRecoveryCopies(const wxString& folder) {
    for (const ListedCopy& copy : ReadList(folder))
        ::unlink(platform::JoinPath(folder, copy.copyName).utf8_string().c_str());
    ::unlink(platform::JoinPath(folder, kListName).utf8_string().c_str());
}
