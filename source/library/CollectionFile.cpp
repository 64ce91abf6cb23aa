#include "library/CollectionFile.h"

#include "library/CollectionItem.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPack.h"
#include "utilities/IconPaths.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <vector>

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
    auto* nameElement = new wxXmlNode(wxXML_ELEMENT_NODE, "Name");
    nameElement->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), name));
    root->AddChild(nameElement);
    for (size_t i = 0; i < collection.GetCount(); ++i) WriteIconElement(collection.GetItem(i), root);

    wxLogNull quiet;
    wxTempFileOutputStream out(path);
    if (!out.IsOk() || !doc.Save(out, 2) || !out.Commit()) {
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
    for (const wxXmlNode* child = doc.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName() == "Name") {
            collection.SetDocumentName(child->GetNodeContent());
        } else if (child->GetName() == "Icon") {
            const IconRecord record = ReadIconElement(child);
            // The path look-ups refuse names that are not single path components, so nothing
            // outside the icon roots is ever looked at here.
            UnpackPendingPack(GetIconFilePath(record.iconFile, record.family, record.set, true));
            if (!record.overlayName.empty())
                UnpackPendingPack(
                    GetOverlayFilePath(record.overlayName, record.family, record.settings.overlayPosition, true));
            collection.AddRecord(record, -1);
        }
    }
    return true;
}
