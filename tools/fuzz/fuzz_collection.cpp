// Collection documents: the bytes as a ".vmicp" file through LoadCollectionFile (a document that
// loads must save and load again with the same items), and as the text of the clipboard and of
// drag and drop (pasting icons and overlays, dropping onto an item and into empty space) into a
// collection of two items, which must then save and load again with the same items too.
// fuzz-libs: quillora_library

#include "FuzzSupport.h"
#include "library/CollectionFile.h"
#include "library/CollectionItem.h"
#include "library/IconCollection.h"
#include "library/IconItemXml.h"
#include "utilities/Globals.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using fuzzsupport::Root;

namespace {

wxString W(const fs::path& path) { return wxString::FromUTF8(path.string()); }

// Saves the collection and loads it again: whatever text its items hold comes back unchanged.
void ExpectSavedAsItIs(const IconCollection& collection) {
    const fs::path saved = Root() / "saved.vmicp";
    if (!SaveCollectionFile(collection, W(saved))) std::abort();
    IconCollection again;
    if (!LoadCollectionFile(again, W(saved)) || again.GetCount() != collection.GetCount()) std::abort();
    for (size_t i = 0; i < collection.GetCount(); ++i) {
        const CollectionItem& a = collection.GetItem(i);
        const CollectionItem& b = again.GetItem(i);
        if (a.name != b.name || a.iconFile != b.iconFile || a.family != b.family || a.set != b.set ||
            a.overlayName != b.overlayName)
            std::abort();
    }
}

void SetUpRoots() {
    static const bool done = [] {
        for (const char* name : {"stock", "custom", "cache"}) fs::create_directories(Root() / name);
        gStockIconsRoot = W(Root() / "stock");
        gCustomIconsRoot = W(Root() / "custom");
        gImageCacheFolder = W(Root() / "cache");
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    SetUpRoots();
    {
        IconCollection collection;
        const fs::path file = fuzzsupport::WriteInput("c.vmicp", data, size);
        if (LoadCollectionFile(collection, W(file))) {
            ExpectSavedAsItIs(collection);
            std::vector<size_t> all(collection.GetCount());
            for (size_t i = 0; i < all.size(); ++i) all[i] = i;
            collection.GetSelectionXml(all);
        }
    }

    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    HasXmlDeclaration(text);
    std::vector<IconRecord> records;
    ReadIconDocument(text, records);
    std::vector<OverlayRecord> overlays;
    wxString family;
    ReadOverlayDocument(text, overlays, family);

    IconCollection target;
    const IconCompositionSettings settings;
    target.AddIcon("a", "a.svg", wxString(), "Fam", "Set", false, settings, -1);
    target.AddIcon("b", "b.svg", "o.svg", "Fam", "Set", true, settings, -1);
    target.PasteIconsXml(text);
    target.Select(0);
    target.PasteOverlaysXml(text);
    target.DropXml(0, text, true, true);
    target.DropXml(-1, text, false, false);
    target.LoadFromXmlText(text, 1);
    target.ApplyOverlaysXml(text);
    ExpectSavedAsItIs(target);
    return 0;
}
