// The main window's generation commands: "Create Collection Icon Files..." (every item of the
// active collection) and "Create Generated Icon Files..." (the selected icons with the selected
// overlays, as the generation panel shows them).
#include "MainFrame.h"

#include "dialogs/GenerationRuns.h"
#include "library/BrowsingViews.h"
#include "library/VmIconCollectionView.h"
#include "utilities/CommandIds.h"

void MainFrame::BindGenerationRunCommands() {
    BindCommand(cmd::kCreateCollectionIconFiles, &MainFrame::OnCreateCollectionIconFiles);
    BindCommand(cmd::kCreateGeneratedIconFiles, &MainFrame::OnCreateGeneratedIconFiles);
}

SelectionFiles MainFrame::GatherGenerationSelection() {
    // The views' lists are rebuilt lazily; take the selection as it is now.
    UpdateSelectedIcons();
    UpdateSelectedOverlays();
    m_iconsSelectionDirty = m_overlaysSelectionDirty = false;
    SelectionFiles selection;
    selection.icons = gSelectedIconFiles;
    selection.iconsSmall = gSelectedIconFilesSmall;
    selection.overlays = gSelectedOverlayFiles;
    selection.overlaysSmall = gSelectedOverlayFilesSmall;
    return selection;
}

void MainFrame::OnCreateCollectionIconFiles(wxCommandEvent&) {
    VmIconCollectionView* view = GetActiveCollectionView();
    if (!view || view->GetModel().GetCount() == 0) return;
    RunCollectionGeneration(view->GetModel(), view->GetDocumentName(), this);
}

void MainFrame::OnCreateGeneratedIconFiles(wxCommandEvent&) {
    const SelectionFiles selection = GatherGenerationSelection();
    if (selection.icons.empty()) return;
    const IconCompositionSettings settings =
        gBrowsingHost.compositionSettings ? gBrowsingHost.compositionSettings() : IconCompositionSettings();
    GenerateIconFiles(selection, settings, gGenerationPanel ? static_cast<wxWindow*>(gGenerationPanel) : this);
}
