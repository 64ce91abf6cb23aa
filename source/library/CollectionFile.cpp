#include "library/CollectionFile.h"

#include "library/CollectionItem.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPack.h"
#include "utilities/IconPaths.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/buffer.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <set>

namespace {

// Unpacks the pack beside an existing icon or overlay file, if there is one.
void UnpackPendingPack(const wxString& existingFile) {
    const wxString pack = GetPackPathForIconFile(existingFile);
    if (!pack.empty() && FileExists(pack)) ExtractIconPackAndRemove(pack);
}

}  // namespace

bool SaveCollectionFile(const IconCollection& collection, const wxString& path) {
    wxString name;
    if (!collection.GetFilePath().empty()) wxFileName::SplitPath(collection.GetFilePath(), nullptr, &name, nullptr);
    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, kIconCollectionRoot);
    doc.SetRoot(root);
    for (size_t i = collection.GetCount(); i-- > 0;) WriteIconElement(collection.GetItem(i), root);
    auto* nameElement = new wxXmlNode(root, wxXML_ELEMENT_NODE, wxS("Name"));
    new wxXmlNode(nameElement, wxXML_TEXT_NODE, wxString(), name);

    wxLogNull quiet;
    wxTempFileOutputStream out(path);
    bool written = out.IsOk();
    if (written) {
        wxBufferedOutputStream buffered(out, 1 << 16);
        written = doc.Save(buffered, 2) && buffered.Close();
    }
    if (!written || !out.Commit()) {
        out.Discard();
        return false;
    }
    return true;
}

bool LoadCollectionFile(IconCollection& collection, const wxString& path) {
    wxXmlDocument doc;
    {
        wxLogNull quiet;
        if (!FileExists(path) || !doc.Load(path) || !doc.GetRoot()) return false;
    }
    if (doc.GetRoot()->GetName() != kIconCollectionRoot) return false;
    std::set<wxString> checkedSets, checkedOverlays;
    for (const wxXmlNode* child = doc.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == "Name") {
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
