/*
 * Writes and reads collection documents (root kIconCollectionRoot, Icon elements, then a Name
 * element) and guards saving over an existing file. ReadDocumentFileStamp records a file's
 * identity and modification time. CheckDocumentSave compares the target against such a stamp,
 * after ResolveDocumentSaveTarget has turned a link into its target. Loading also unpacks pending
 * icon packs beside the files its records point to.
 */
#include "library/CollectionFile.h"

#include "utilities/XmlText.h"

#include "library/CollectionItem.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"
#include "platform/TempFile.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPack.h"
#include "utilities/IconPaths.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/buffer.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>

namespace {

// Unpacks the pack beside an existing icon or overlay file, if there is one.
void UnpackPendingPack(const wxString& existingFile) {
    const wxString pack = GetPackPathForIconFile(existingFile);
    // Nothing happens when the file has no pack path or the pack is absent.
    if (!pack.empty() && FileExists(pack)) ExtractIconPackAndRemove(pack);
}

}  // namespace

bool SaveCollectionFile(const IconCollection& collection, const wxString& path) {
    wxString name;
    // The document name is the file name without folder or extension, and it is empty for a
    // collection that has no file path.
    if (!collection.GetFilePath().empty()) wxFileName::SplitPath(collection.GetFilePath(), nullptr, &name, nullptr);
    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kIconCollectionRoot);
    doc.SetRoot(root);
    // The items are written from the last index down to the first.
    for (size_t i = collection.GetCount(); i-- > 0;) WriteIconElement(collection.GetItem(i), root);
    auto* nameElement = new wxXmlNode(root, wxXML_ELEMENT_NODE, wxS("Name"));
    new wxXmlNode(nameElement, wxXML_TEXT_NODE, wxString(), name);

    wxLogNull quiet;
    std::string text;
    if (!SaveXmlBytes(doc, text)) return false;
    platform::RemoveLeftoverTemporaries(path);
    platform::TemporaryFile file(path, true);
    // This succeeds only when the temporary file opened, took every byte and committed.
    return file.IsOk() && file.Write(text.data(), text.size()) && file.Commit();
}

DocumentFileStamp ReadDocumentFileStamp(const wxString& path) {
    DocumentFileStamp stamp;
    struct stat st;
    // A default stamp, with exists false, stands for an empty path or a file that stat cannot
    // reach.
    if (path.empty() || ::stat(path.utf8_string().c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    // For example, 3 s and 7 ns give 3000000007.
    stamp.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

wxString ResolveDocumentSaveTarget(const wxString& path) {
    struct stat st;
    // Anything that is not a symbolic link, including a missing path, comes back unchanged, so
    // saving to a link writes its target.
    if (::lstat(path.utf8_string().c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.utf8_string().c_str(), resolved)) return path;  // a dangling link is replaced
    return wxString::FromUTF8(resolved);
}

DocumentSaveCheck CheckDocumentSave(const wxString& target, const DocumentFileStamp& known) {
    struct stat st;
    // A target that does not exist yet may be created.
    if (::stat(target.utf8_string().c_str(), &st) != 0) return DocumentSaveCheck::Allowed;
    if (!S_ISREG(st.st_mode)) return DocumentSaveCheck::NotAFile;
    // The owner and the permission bits decide, not access(): the administrator may write
    // anything, but a read-only or foreign document is still not theirs to replace silently.
    if (st.st_uid != ::geteuid()) return DocumentSaveCheck::OtherOwner;
    if (!(st.st_mode & S_IWUSR)) return DocumentSaveCheck::ReadOnly;
    // The stamp comparison is made only when the document was stamped as existing, so a first save
    // over a file that appeared later is not flagged as changed.
    if (known.exists && ReadDocumentFileStamp(target) != known) return DocumentSaveCheck::ChangedOnDisk;
    return DocumentSaveCheck::Allowed;
}

bool LoadCollectionFile(IconCollection& collection, const wxString& path, wxString* error) {
    wxXmlDocument doc;
    {
        wxLogNull quiet;
        // Checked first so that a missing file gets its own message rather than the XML loader's.
        if (!FileExists(path)) {
            if (error) *error = "the file does not exist";
            return false;
        }
        if (!LoadXmlFile(path, doc, error)) return false;
    }
    if (doc.GetRoot()->GetName() != kIconCollectionRoot) {
        if (error) *error = "the root element is not " + wxString(kIconCollectionRoot);
        return false;
    }
    std::set<wxString> checkedSets, checkedOverlays;
    for (const wxXmlNode* child = doc.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == "Name") {
            // A later Name element overwrites an earlier one. Elements other than Name and Icon
            // are ignored.
            collection.SetDocumentName(child->GetNodeContent());
        } else if (child->GetName() == "Icon") {
            const IconRecord record = ReadIconElement(child);
            // The path look-ups refuse names that are not single path components, so nothing
            // outside the icon roots is ever looked at here. Each set and overlay folder is
            // looked at once per load, beside the first existing file found in it.
            if (!checkedSets.count(record.family + "/" + record.set)) {
                const wxString icon = GetIconFilePath(record.iconFile, record.family, record.set, true);
                if (!icon.empty()) {
                    checkedSets.insert(record.family + "/" + record.set);
                    UnpackPendingPack(icon);
                }
            }
            // Overlays are checked once per family, whatever set or position the record names.
            if (!record.overlayName.empty() && !checkedOverlays.count(record.family)) {
                const wxString overlay =
                    GetOverlayFilePath(record.overlayName, record.family, record.settings.overlayPosition, true);
                if (!overlay.empty()) {
                    checkedOverlays.insert(record.family);
                    UnpackPendingPack(overlay);
                }
            }
            collection.AddRecord(record, -1);
        }
    }
    return true;
}
