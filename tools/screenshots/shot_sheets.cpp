// The property sheets on the sample family, each page, and the find dialog.
#include "Screenshots.h"

#include "dialogs/FindDialog.h"
#include "library/VmIconCollectionView.h"
#include "sheets/IconCollectionPropertySheet.h"
#include "sheets/IconPropertySheet.h"
#include "sheets/IconsetInfoPropertySheet.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

// The family and set every sheet here shows; they must name a folder below the stock icons root.
const wxString kFamily = "Quill Basics";
const wxString kSet = "Line";

/// The sample family packed beside the program, with its set known to the sheets.
void UseSampleSet() {
    // The folder beside the executable where the build packs the sample icons.
    const wxString built =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/data/Stock Icons";
    // The root moves only when the current one lacks the family and the packed one has it, so a
    // root that already holds the family is kept.
    if (!DirExists(gStockIconsRoot + "/" + kFamily) && DirExists(built + "/" + kFamily)) gStockIconsRoot = built;
    // A set already in the global list is not loaded again, so shots taken one after another in a
    // run add no duplicates.
    if (FindIconSet(kFamily, kSet)) return;
    auto info = std::make_unique<IconSetInfo>();
    // A set whose info fails to load is not added to the list.
    if (info->LoadStockInfo(kFamily, kSet)) gIconSetList.push_back(std::move(info));
}

// Sheet of a composed icon, a folder with a plus overlay colourized to RGB 30, 110, 200; the
// entries below open it on page 0, 1 or 2.
IconPropertySheet* GeneratedSheet(wxFrame* host, int page) {
    UseSampleSet();
    IconCompositionSettings settings;
    settings.overlayPosition = 4;
    settings.colorize = true;
    settings.colorizeColor = wxColour(30, 110, 200);
    auto* sheet = new IconPropertySheet(host, "folder.vmvi", "plus.vmvi", kFamily, kSet, settings);
    sheet->GetNotebook()->SetSelection(page);
    return sheet;
}

// Two items in a collection view made only for the sheet; the sheet is built after the selection
// is made, since it receives the view.
IconCollectionPropertySheet* CollectionSheet(wxFrame* host, bool several, int page) {
    UseSampleSet();
    auto* view = new VmIconCollectionView(host);
    IconCompositionSettings settings;
    settings.overlayPosition = 2;
    view->AddIcon("Mail checked", "mail.vmvi", "check.vmvi", kFamily, kSet, false, settings, -1);
    // The second item has no overlay and default settings, unlike the first.
    view->AddIcon("Gear", "gear.vmvi", "", kFamily, kSet, false, IconCompositionSettings(), -1);
    view->Select(0);
    // With several set, item 1 is selected after item 0.
    if (several) view->Select(1);
    auto* sheet = new IconCollectionPropertySheet(host, view);
    sheet->GetNotebook()->SetSelection(page);
    return sheet;
}

}  // namespace

QUILLORA_SCREENSHOT(sheet_generated_general, wxDefaultSize) { return GeneratedSheet(host, 0); }
QUILLORA_SCREENSHOT(sheet_generated_large_image, wxDefaultSize) { return GeneratedSheet(host, 1); }
QUILLORA_SCREENSHOT(sheet_generated_small_image, wxDefaultSize) { return GeneratedSheet(host, 2); }
QUILLORA_SCREENSHOT(sheet_collection_general, wxDefaultSize) { return CollectionSheet(host, false, 0); }
QUILLORA_SCREENSHOT(sheet_collection_large_image, wxDefaultSize) { return CollectionSheet(host, false, 1); }
QUILLORA_SCREENSHOT(sheet_collection_small_image, wxDefaultSize) { return CollectionSheet(host, false, 2); }
QUILLORA_SCREENSHOT(sheet_collection_multiple, wxDefaultSize) { return CollectionSheet(host, true, 0); }

// The set's info is loaded into a local object, and its second credit line and link fields are
// then filled, so those fields show text; the global list is not changed here.
QUILLORA_SCREENSHOT(sheet_icon_set, wxDefaultSize) {
    UseSampleSet();
    IconSetInfo info;
    info.LoadStockInfo(kFamily, kSet);
    info.Copyright2 = "Second credit line";
    info.UrlLabel = "Quill Basics home page";
    info.UrlLink = "https://example.org/quill-basics";
    return new IconsetInfoPropertySheet(host, 0, info);
}

QUILLORA_SCREENSHOT(find_dialog, wxDefaultSize) {
    wxArrayString history;
    // Three earlier searches, given to the dialog as its history.
    for (const char* text : {"arrow", "folder", "mail"}) history.push_back(text);
    return new vmFindDialog(host, history);
}
