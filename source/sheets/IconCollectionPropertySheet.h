#pragma once
// "Collection Icon Properties": edits the items selected in a collection view. With one item the
// sheet works on a private copy of it, shows live previews on its General page and has image
// pages with the copy and save commands; with several items it has only the General page, whose
// colorize boxes then have a third state that leaves the items' flags alone. The sheet never
// changes the collection: after OK, GetProperties holds the values the caller applies as one undo
// step (VmIconCollectionView::ApplyItemProperties).

#include "library/CollectionItem.h"
#include "library/IconCollection.h"
#include "sheets/CopySaveCommands.h"
#include "sheets/IconImagePage.h"
#include "sheets/PropertySheet.h"

#include <functional>
#include <memory>
#include <vector>

#include <wx/checkbox.h>

class VmIconCollectionView;
class wxBitmapButton;
class wxChoice;
class wxStaticBitmap;
class wxVmTextCtrl;

/// Asks the user for a colour under a title: true with the colour replaced when confirmed. The
/// program's own picker is put here by the shell; the default is the toolkit's colour dialog.
using SheetColourChooser = std::function<bool(wxColour& colour, const wxString& title, wxWindow* parent)>;
extern SheetColourChooser gChooseSheetColour;

/// The Resource ID Value box read at OK: trailing blanks removed; leading blanks and one sign
/// allowed; digits up to the first other character; no digits 0; beyond 32 bits the nearest
/// limit; below -2 becomes 0 (-2 and -1 pass). An empty box gives 0 for one item and -2 (leave
/// every item's value unchanged) for several.
int32_t ParseResourceIdValue(const wxString& text, bool multiple);
/// A three-state colorize box as a result: ticked 1, clear 0, undetermined -1 (unchanged).
int TriStateResult(wxCheckBoxState state);

/// The Properties command on a collection view: with a selection (and, for one item, an existing
/// icon file; otherwise an error message), shows the sheet with `gIndexProperties` read from
/// "Options/IndexProperties" (true when missing); after OK applies its values to the selection as
/// one undo step, marks the document modified and stores "Options/IndexProperties". True when
/// the values were applied.
bool EditCollectionItemProperties(wxWindow* parent, VmIconCollectionView* view);

class IconCollectionPropertySheet : public vmPropertySheet {
public:
    IconCollectionPropertySheet(wxWindow* parent, VmIconCollectionView* view);
    ~IconCollectionPropertySheet() override;

    /// The values to apply, valid after the sheet ended with OK (4).
    const CollectionItemProperties& GetProperties() const { return m_result; }
    /// The copy of the single selected item, or null with several items.
    const CollectionItem* GetItemCopy() const { return m_item.get(); }
    bool HasSmallImage() const { return m_hasSmall; }
    int GetLargeSize() const { return m_largeSize; }
    int GetSmallSize() const { return m_smallSize; }
    /// What the copy and save commands of the large or small page work on (nothing without an
    /// item copy).
    IconImageSource GetImageSource(bool large) const;
    /// Redraws every preview and refills the code boxes from the item copy.
    void UpdatePreview();
    /// Sets a colour as the colour buttons do after a choice: 0 icon, 1 overlay, 2 background.
    void SetTargetColour(int target, const wxColour& colour);

private:
    wxWindow* CreateGeneralPage(wxWindow* notebook);
    wxWindow* CreateImagePage(wxWindow* notebook, bool large);
    wxBitmapButton* MakeColourButton(wxWindow* parent, int id, const wxColour& colour, bool enabled);
    void OnOK(wxCommandEvent& event);
    void OnCopySave(wxCommandEvent& event);
    void OnOverlayPositionChanged(wxCommandEvent& event);
    void OnColorizeClicked(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    /// "Choose Color...": the chooser on the target's colour; a confirmed colour joins the recent
    /// colours and is applied.
    void ChooseTargetColour();

    VmIconCollectionView* m_view;
    std::vector<int> m_selection;
    std::unique_ptr<CollectionItem> m_item;
    CollectionItemProperties m_result;
    bool m_hasSmall = false;
    int m_largeSize = 0;
    int m_smallSize = 0;
    int m_colourTarget = 0;
    int m_generalPreviewSpace = kGeneralPagePreviewSpace;  ///< less on a low screen

    wxVmTextCtrl* m_nameBox = nullptr;
    wxVmTextCtrl* m_resourceIdBox = nullptr;
    wxVmTextCtrl* m_resourceIdValueBox = nullptr;
    wxCheckBox* m_indexBox = nullptr;
    wxChoice* m_overlayChoice = nullptr;
    wxCheckBox* m_colorizeIconBox = nullptr;
    wxCheckBox* m_colorizeOverlayBox = nullptr;
    wxCheckBox* m_showBackgroundBox = nullptr;
    wxCheckBox* m_colorizeBackgroundBox = nullptr;
    wxBitmapButton* m_iconColourButton = nullptr;
    wxBitmapButton* m_overlayColourButton = nullptr;
    wxBitmapButton* m_backgroundColourButton = nullptr;
    wxStaticBitmap* m_generalLargePreview = nullptr;
    wxStaticBitmap* m_generalSmallPreview = nullptr;
    ImagePageControls m_largePage;
    ImagePageControls m_smallPage;
};
