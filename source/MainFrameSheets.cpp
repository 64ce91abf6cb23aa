// The main window's property sheets and the forty copy and save commands of the generated icon
// and the selected collection item.
#include "MainFrame.h"

#include "dialogs/ColourChoice.h"
#include "library/DocumentsNotebook.h"
#include "library/GeneratedIcon.h"
#include "library/VmIconCollectionView.h"
#include "sheets/CopySaveCommands.h"
#include "sheets/IconCollectionPropertySheet.h"
#include "sheets/IconPropertySheet.h"
#include "sheets/IconsetInfoPropertySheet.h"
#include "utilities/CommandIds.h"
#include "utilities/IconSetInfo.h"

#include <wx/treectrl.h>

// Both properties commands get their own handlers, while every id from cmd::kCopySaveFirst through
// cmd::kCopySaveLast, inclusive, goes to the one OnCopySaveCommand, which tells them apart by the
// event's id.
void MainFrame::BindSheetCommands() {
    // The sheets ask for colours with the program's own picker (or GTK's, as the options say).
    gChooseSheetColour = [](wxColour& colour, const wxString& title, wxWindow* parent) {
        return ChooseColour(colour, title, parent);
    };
    BindCommand(cmd::kProperties, &MainFrame::OnProperties);
    BindCommand(cmd::kCollectionProperties, &MainFrame::OnCollectionProperties);
    for (int id = cmd::kCopySaveFirst; id <= cmd::kCopySaveLast; ++id) BindCommand(id, &MainFrame::OnCopySaveCommand);
}

void MainFrame::OnProperties(wxCommandEvent&) {
    VmIconCollectionView* collection = nullptr;
    // FocusedViewPart reports which part has the focus and may fill in a collection view; any
    // value other than the ones tested below leaves the command doing nothing.
    const int focus = FocusedViewPart(&collection);
    // Focus 0 opens the collection sheet only when a collection view was also returned.
    if (focus == 4 || (focus == 0 && collection)) {
        ShowCollectionProperties(collection);
    } else if (focus == 2 || focus == 3) {
        ShowGeneratedIconProperties();
    } else if ((focus == 1 || focus == 5) && !gCurrentIconSetInfo.Name.empty()) {
        IconsetInfoPropertySheet sheet(this, 0, gCurrentIconSetInfo);
        sheet.ShowModal();
    }
}

void MainFrame::OnCollectionProperties(wxCommandEvent&) { ShowCollectionProperties(GetActiveCollectionView()); }

bool MainFrame::ShowGeneratedIconProperties() {
    wxString iconFile, overlayFile, family, set;
    // Without the names of a generated icon no sheet opens and the result is false.
    if (!GetCurrentGeneratedIconNames(iconFile, overlayFile, family, set)) return false;
    IconPropertySheet sheet(this, iconFile, overlayFile, family, set, GetCurrentCompositionSettings());
    sheet.ShowModal();
    return true;
}

bool MainFrame::ShowCollectionProperties(VmIconCollectionView* view) {
    return EditCollectionItemProperties(this, view);
}

void MainFrame::OnCopySaveCommand(wxCommandEvent& event) {
    CopySaveCommand command;
    // An id that MainCopySaveCommand cannot turn into a command ends the handler before anything
    // is gathered.
    if (!MainCopySaveCommand(event.GetId(), command)) return;
    IconImageSource source;
    // The command's collectionItem flag picks the image source, and a failed gathering stops
    // before anything is copied or saved.
    const bool gathered = command.collectionItem
                              ? GatherCollectionItemSource(GetActiveCollectionView(), command, source)
                              : GatherGeneratedIconSource(command, source);
    if (!gathered) return;
    RunCopySaveCommand(command, source, this);
}
