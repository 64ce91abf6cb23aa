/*
 * Shows a modal property sheet for the selected items of an icon collection view and applies the
 * edits. With one item selected, the sheet works on its own copy of the item. Its controls change
 * that copy's colours, colorization flags and overlay position as the user goes, so UpdatePreview
 * and the image pages' copy and save buttons reflect unsaved edits. With several items, the check
 * boxes are three-state, and untouched fields keep the CollectionItemProperties unchanged markers.
 * Every edit also lands in m_result, which OnOK completes from the text boxes before ending the
 * modal loop with 4; EditCollectionItemProperties checks the selection, runs the sheet and hands
 * GetProperties to the view.
 */
#include "sheets/IconCollectionPropertySheet.h"

#include "controls/DialogEnds.h"
#include "controls/InputWrappers.h"
#include "controls/MessageBox.h"
#include "controls/ThemeColours.h"
#include "library/ColourMenu.h"
#include "library/VmIconCollectionView.h"
#include "svg/IconRender.h"
#include "utilities/Bitmaps.h"
#include "utilities/Dpi.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

// Default colour chooser: the dialog starts at the colour passed in and writes the choice back
// only on OK, so false leaves colour unchanged. Because it is a variable, ChooseTargetColour calls
// whatever chooser it holds and does nothing when it is empty.
SheetColourChooser gChooseSheetColour = [](wxColour& colour, const wxString& title, wxWindow* parent) {
    wxColourData data;
    data.SetColour(colour);
    wxColourDialog dialog(parent, &data);
    dialog.SetTitle(title);
    if (dialog.ShowModal() != wxID_OK) return false;
    colour = dialog.GetColourData().GetColour();
    return true;
};

namespace {

// Ids 1006 to 1025 are left free for the image pages' copy and save buttons, which the constructor
// binds as one range and SheetCopySaveCommand decodes.
enum Ids {
    kNameId = 1000,
    kResourceIdId = 1001,
    kResourceIdValueId = 1002,
    kIndexId = 1003,
    kOverlayChoiceId = 1026,
    kIconColourId = 1027,
    kColorizeIconId = 1028,
    kOverlayColourId = 1029,
    kColorizeOverlayId = 1030,
    kBackgroundColourId = 1031,
    kShowBackgroundId = 1032,
    kColorizeBackgroundId = 1033,
};

/// The highest palette id the sheet's colour menu offers (ten palettes).
constexpr int kSheetPaletteLastId = 8001;

wxBitmapBundle SwatchBundle(const wxColour& colour) {
    // A 50 by 14 swatch, used for the colour buttons and, in grey, for their disabled state.
    return MakeBitmapBundle(MakeColourBitmap(colour, 50, 14), 50, 14);
}

/// The width of the row labels: 110 pixels, or more where the interface font needs it.
int LabelWidth(wxWindow* page) {
    // Every label gets the same width, so the controls of all rows line up in one column. That
    // width is the larger of 110 scaled pixels and the widest translated label plus 8 scaled
    // pixels.
    int width = ScaleByDpi(110);
    for (const char* text : {"Name:", "Resource ID:", "Resource ID Value:", "Overlay Position:", "Colorization:",
                             "Icon Background:"})
        width = std::max(width, page->GetTextExtent(wxGetTranslation(text)).x + ScaleByDpi(8));
    return width;
}

wxStaticText* Label(wxWindow* parent, const wxString& text) {
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxSize(LabelWidth(parent), ScaleByDpi(22)));
}

}  // namespace

// Only trailing blanks are trimmed; strtoll skips leading ones and stops at the first non-digit.
// Empty text means keep each item's value when several are selected, or 0 for one item. Examples:
// "abc" gives 0, "12x" gives 12, "99999999999" is clamped to INT32_MAX, "-1" and "-2" stay as they
// are, and "-5" becomes 0.
int32_t ParseResourceIdValue(const wxString& text, bool multiple) {
    wxString trimmed = text;
    trimmed.Trim(true);
    if (trimmed.empty()) return multiple ? CollectionItemProperties::kUnchangedValue : 0;
    const std::string utf8 = trimmed.utf8_string();
    errno = 0;
    long long value = std::strtoll(utf8.c_str(), nullptr, 10);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    if (value < -2) value = 0;
    return int32_t(value);
}

// An undetermined box, possible only with the three-state style of a multiple selection, means
// leave that flag of each item as it is.
int TriStateResult(wxCheckBoxState state) {
    switch (state) {
        case wxCHK_CHECKED: return 1;
        case wxCHK_UNCHECKED: return 0;
        default: return CollectionItemProperties::kUnchangedFlag;
    }
}

IconCollectionPropertySheet::IconCollectionPropertySheet(wxWindow* parent, VmIconCollectionView* view)
    : vmPropertySheet(parent, _("Collection Icon Properties"), true), m_view(view) {
    // m_item stays null unless exactly one item is selected and its cell exists; a null m_item is
    // what puts every method of the sheet in multiple-selection mode.
    m_selection = view ? view->GetSelections() : std::vector<int>();
    if (m_selection.size() == 1) {
        if (vmIconThumbnailItem* cell = view->GetCollectionItem(m_selection.front()))
            m_item = std::make_unique<CollectionItem>(cell->GetData());
    }
    if (m_item) {
        // m_result starts from the item so that controls the user leaves alone return the item's
        // own values.
        const CollectionItem& item = *m_item;
        m_result.colorize = item.colorize ? 1 : 0;
        m_result.iconColour = item.iconColour;
        m_result.colorizeOverlay = item.colorizeOverlay ? 1 : 0;
        m_result.overlayColour = item.overlayColour;
        m_result.backgroundShow = item.backgroundShow ? 1 : 0;
        m_result.backgroundColorize = item.backgroundColorize ? 1 : 0;
        m_result.backgroundColour = item.backgroundColour;
        m_result.opacity = item.opacity;
        if (const IconSetInfo* info = FindIconSet(item.family, item.set)) {
            m_largeSize = info->Size;
            m_smallSize = info->SizeSmall;
        } else {
            // Not a known stock set (the user's own icons): the sizes come from the icon file.
            const wxString path = item.GetIconFilePath(true);
            // A VMVI width is divided by ten as for the icon's nominal width. Example: a width of
            // 320 gives a large size of 32 and a small size of 16.
            m_largeSize = GetSvgIconWidth(path);
            if (GetImageFileType(path) == IMAGE_FILE_VMVI) m_largeSize /= 10;
            m_smallSize = m_largeSize / 2;
        }
        // Without a small icon file there is one image page titled Image, and small copy and save
        // commands are ignored.
        m_hasSmall = !item.GetIconFilePath(false).empty();
    }
    // The catalogue keys of this sheet's titles carry the two blanks themselves.
    AddSheetPage(CreateGeneralPage(GetNotebook()), wxGetTranslation("General  "));
    if (m_item) {
        // The large page is created first either way; only its title depends on whether a small
        // version exists.
        wxWindow* large = CreateImagePage(GetNotebook(), true);
        if (m_hasSmall) {
            AddSheetPage(large, wxGetTranslation("Large Image  "));
            AddSheetPage(CreateImagePage(GetNotebook(), false), wxGetTranslation("Small Image  "));
        } else {
            AddSheetPage(large, wxGetTranslation("Image  "));
        }
    }
    FinishSheet();
    // On a low screen the General page's preview gives up size, so that the sheet, with the
    // captions under its previews, fits on it.
    const int over = GetSize().y - DialogHeightRoom(this);
    // Only the single-item General page has a preview, so a multiple selection is never shrunk
    // here.
    if (over > 0 && m_generalLargePreview) {
        // The preview space shrinks by the overflow, but not below the image pages' preview space.
        // UpdatePreview then redraws at the zoom of the new space, and the page's size hints and
        // the sheet are recomputed so that the smaller bitmaps take effect.
        m_generalPreviewSpace = std::max(kImagePagePreviewSpace, kGeneralPagePreviewSpace - over);
        UpdatePreview();
        wxWindow* general = GetNotebook()->GetPage(0);
        general->GetSizer()->SetSizeHints(general);
        FinishSheet();
    }
    // The Name box gets the focus with all its text selected, so typing replaces the name.
    m_nameBox->SetFocus();
    m_nameBox->SetSelection(-1, -1);

    Bind(wxEVT_BUTTON, &IconCollectionPropertySheet::OnOK, this, wxID_OK);
    // One handler serves all twenty copy and save buttons of both image pages.
    Bind(wxEVT_BUTTON, &IconCollectionPropertySheet::OnCopySave, this, 1006, 1025);
    Bind(wxEVT_CHOICE, &IconCollectionPropertySheet::OnOverlayPositionChanged, this, kOverlayChoiceId);
    for (int id : {kColorizeIconId, kColorizeOverlayId, kShowBackgroundId, kColorizeBackgroundId})
        Bind(wxEVT_CHECKBOX, &IconCollectionPropertySheet::OnColorizeClicked, this, id);
    for (int id : {kIconColourId, kOverlayColourId, kBackgroundColourId})
        Bind(wxEVT_BUTTON, &IconCollectionPropertySheet::OnColourButton, this, id);
}

IconCollectionPropertySheet::~IconCollectionPropertySheet() = default;

wxBitmapButton* IconCollectionPropertySheet::MakeColourButton(wxWindow* parent, int id, const wxColour& colour,
                                                              bool enabled) {
    auto* button = new wxBitmapButton(parent, id, SwatchBundle(colour), wxDefaultPosition,
                                      wxSize(ScaleByDpi(66), ScaleByDpi(26)), 0);
    // The disabled bitmap is a plain grey swatch whose shade depends on gInterfaceColorMode, so a
    // disabled button shows no colour.
    const wxColour grey = gInterfaceColorMode == 2 ? wxColour(60, 60, 60) : wxColour(210, 210, 210);
    button->SetBitmapDisabled(SwatchBundle(grey));
    button->SetBitmapMargins(0, 2);
    button->Enable(enabled);
    return button;
}

wxWindow* IconCollectionPropertySheet::CreateGeneralPage(wxWindow* notebook) {
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                             "panel");
    SheetCaptionFont(this);
    const bool single = m_item != nullptr;
    // Several items get three-state boxes so that each flag can stay undetermined, meaning
    // unchanged.
    const long checkStyle = single ? 0 : wxCHK_3STATE;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(1, ScaleByDpi(10));
    const auto addRow = [&](wxSizer* row) { column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, ScaleByDpi(5)); };
    // Adds a labelled text box. With stretch it fills the row; otherwise it is 60 by 22 scaled
    // pixels, as for the resource value.
    const auto textRow = [&](const wxString& label, int id, const wxString& value, bool stretch) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(page, label), 0, wxLEFT | wxTOP, ScaleByDpi(10));
        auto* box = new wxVmTextCtrl(page, id, value, wxDefaultPosition,
                                     stretch ? wxDefaultSize : wxSize(ScaleByDpi(60), ScaleByDpi(22)),
                                     wxTE_PROCESS_ENTER);
        row->Add(box, stretch ? 1 : 0, wxEXPAND | wxALL, ScaleByDpi(5));
        addRow(row);
        return box;
    };
    // For one item the boxes show its values. For several, the value box starts empty so that
    // leaving it empty keeps each item's value.
    if (single) {
        m_result.name = m_item->name;
        m_result.resourceId = m_item->resourceId;
        m_result.resourceIdValue = m_item->resourceIdValue;
    }
    m_nameBox = textRow(_("Name:"), kNameId, m_result.name, true);
    m_resourceIdBox = textRow(_("Resource ID:"), kResourceIdId, m_result.resourceId, true);
    m_resourceIdValueBox = textRow(_("Resource ID Value:"), kResourceIdValueId,
                                   single ? wxString::Format("%d", m_result.resourceIdValue) : wxString(), false);
    // The index option exists only for several items, where identical names and ids could result;
    // it starts from the global setting.
    if (!single) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(page, " "), 0, wxLEFT | wxTOP, ScaleByDpi(10));
        m_indexBox = new wxCheckBox(page, kIndexId, _("Index Names && IDs"));
        m_indexBox->SetValue(gIndexProperties);
        row->Add(m_indexBox, 0, wxTOP, ScaleByDpi(10));
        addRow(row);
    }
    // The row is shown for several items, or for one item with a large overlay file. OnOK reads
    // the choice only under the same condition.
    if (!single || !m_item->GetOverlayFilePath(true).empty()) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(page, _("Overlay Position:")), 0, wxLEFT | wxTOP, ScaleByDpi(10));
        const wxString names[] = {_("Top-Left"), _("Top-Right"), _("Bottom-Left"), _("Bottom-Right")};
        m_overlayChoice = new wxChoice(page, kOverlayChoiceId, wxDefaultPosition,
                                       wxSize(ScaleByDpi(150), -1), 4, names);
        // Positions are stored as 1 to 4 and the choice is 0-based. For several items nothing is
        // selected, which OnOK turns into 0.
        m_overlayChoice->SetSelection(single ? m_item->overlayPosition - 1 : wxNOT_FOUND);
        row->Add(m_overlayChoice, 0, wxALL, ScaleByDpi(5));
        addRow(row);
    }

    // Colorization: single selection shows the option colours for colorizations that are off,
    // and the item copy takes them, so OK returns what the buttons show.
    if (single) {
        if (!m_item->colorize) m_item->iconColour = gColourColorizeIcons;
        if (!m_item->colorizeOverlay) m_item->overlayColour = gColourColorizeOverlays;
        if (!(m_item->backgroundShow && m_item->backgroundColorize))
            m_item->backgroundColour = gColourColorizeBackground;
        m_result.iconColour = m_item->iconColour;
        m_result.overlayColour = m_item->overlayColour;
        m_result.backgroundColour = m_item->backgroundColour;
    } else {
        // Several items: every flag starts unchanged, and the buttons start at the option colours.
        m_result.colorize = m_result.colorizeOverlay = CollectionItemProperties::kUnchangedFlag;
        m_result.backgroundShow = m_result.backgroundColorize = CollectionItemProperties::kUnchangedFlag;
        m_result.iconColour = gColourColorizeIcons;
        m_result.overlayColour = gColourColorizeOverlays;
        m_result.backgroundColour = gColourColorizeBackground;
    }
    // One item gets the given state; several items start undetermined.
    const auto makeBox = [&](int id, const wxString& label, bool value) {
        auto* box = new wxCheckBox(page, id, label, wxDefaultPosition, wxDefaultSize, checkStyle);
        if (single)
            box->SetValue(value);
        else
            box->Set3StateValue(wxCHK_UNDETERMINED);
        return box;
    };
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(page, _("Colorization:")), 0, wxLEFT | wxTOP, ScaleByDpi(10));
        m_colorizeIconBox = makeBox(kColorizeIconId, single ? _("Colorize Icon:") : _("Icon"),
                                    single && m_item->colorize);
        m_iconColourButton =
            MakeColourButton(page, kIconColourId, m_result.iconColour, single && m_item->colorize);
        m_colorizeOverlayBox = makeBox(kColorizeOverlayId, single ? _("Colorize Overlay:") : _("Overlay"),
                                       single && m_item->colorizeOverlay);
        m_overlayColourButton =
            MakeColourButton(page, kOverlayColourId, m_result.overlayColour, single && m_item->colorizeOverlay);
        row->AddSpacer(ScaleByDpi(5));
        row->Add(m_colorizeIconBox, 0, wxTOP, ScaleByDpi(10));
        row->Add(m_iconColourButton, 0, wxALL, ScaleByDpi(5));
        row->AddSpacer(ScaleByDpi(10));
        row->AddSpacer(ScaleByDpi(5));
        row->Add(m_colorizeOverlayBox, 0, wxTOP, ScaleByDpi(10));
        row->Add(m_overlayColourButton, 0, wxALL, ScaleByDpi(5));
        addRow(row);
    }
    // The background row appears for several items, or for one item that has a background.
    if (!single || m_item->hasBackground) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Label(page, _("Icon Background:")), 0, wxLEFT | wxTOP, ScaleByDpi(10));
        const bool shown = single && m_item->backgroundShow;
        const bool colorized = single && m_item->backgroundColorize;
        m_showBackgroundBox = makeBox(kShowBackgroundId, _("Show Background"), shown);
        m_colorizeBackgroundBox = makeBox(kColorizeBackgroundId, _("Colorize Background:"), colorized);
        // Colorize Background is usable only while the background is shown. For several items it
        // stays enabled until Show Background is cleared.
        if (single) m_colorizeBackgroundBox->Enable(shown);
        m_backgroundColourButton =
            MakeColourButton(page, kBackgroundColourId, m_result.backgroundColour, shown && colorized);
        row->AddSpacer(ScaleByDpi(5));
        row->Add(m_showBackgroundBox, 0, wxTOP, ScaleByDpi(10));
        row->AddSpacer(ScaleByDpi(15));
        row->Add(m_colorizeBackgroundBox, 0, wxTOP, ScaleByDpi(10));
        row->Add(m_backgroundColourButton, 0, wxALL, ScaleByDpi(5));
        addRow(row);
    }
    column->Add(1, ScaleByDpi(10));

    if (single) {
        PreviewGroupContent preview;
        preview.largeIconPath = m_item->GetIconFilePath(true);
        preview.largeOverlayPath = m_item->GetOverlayFilePath(true);
        preview.smallIconPath = m_item->GetIconFilePath(false);
        preview.smallOverlayPath = m_item->GetOverlayFilePath(false);
        preview.largeSize = m_largeSize;
        preview.smallSize = m_smallSize;
        preview.hasSmall = m_hasSmall;
        // Both general previews are drawn with settings taken from the item copy and its large
        // icon path.
        m_item->GetDrawingSettings(preview.settings, preview.largeIconPath);
        preview.border = 22;
        // The constructor may shrink this space afterwards if the sheet is too tall for the
        // screen.
        preview.space = m_generalPreviewSpace;
        column->Add(CreatePreviewGroup(page, preview, &m_generalLargePreview, &m_generalSmallPreview), 0,
                    wxEXPAND | wxALL, ScaleByDpi(5));
    } else {
        column->Add(1, ScaleByDpi(10));
        auto* group = new wxStaticBoxSizer(wxVERTICAL, page, _("Information - Multiple Selection"));
        // One label per line: the toolkit would wrap a long label within a narrower box.
        const wxString note = _("Several icons are selected in the current collection. \nInformation entered "
                                "above, if any, will modify the entire selection.\nIndexes will be added to avoid "
                                "identical names && IDs (if option checked).");
        for (const wxString& line : wxSplit(note, '\n', 0))
            group->Add(KeepWholeText(new wxStaticText(group->GetStaticBox(), wxID_ANY, line, wxDefaultPosition,
                                                      wxDefaultSize, wxST_NO_AUTORESIZE)),
                       0, wxLEFT | wxRIGHT, ScaleByDpi(15));
        group->AddSpacer(ScaleByDpi(5));
        SetGroupCaptionFont(group);
        column->Add(group, 0, wxEXPAND | wxALL, ScaleByDpi(5));
    }
    top->Add(column, 1, wxEXPAND | wxALL, ScaleByDpi(5));
    top->SetMinSize(ScaleByDpi(360), ScaleByDpi(240));
    page->SetSizerAndFit(top);
    return page;
}

// Builds the source for the image pages and their copy and save commands, from the item copy with
// all edits made so far.
IconImageSource IconCollectionPropertySheet::GetImageSource(bool large) const {
    IconImageSource source;
    // Without an item the source is empty, so rendering and copying end quietly.
    if (!m_item) return source;
    source.iconPath = m_item->GetIconFilePath(large);
    source.overlayPath = m_item->GetOverlayFilePath(large);
    // Unlike in UpdatePreview, the settings here come from the chosen version's own icon path.
    m_item->GetDrawingSettings(source.settings, source.iconPath);
    source.size = large ? m_largeSize : m_smallSize;
    source.svgCode = m_item->GetSvgCode(large);
    source.xamlCode = m_item->GetXamlCode(large);
    // The save name is the item's name when the sheet opened; the Name box is not read here.
    source.fileName = m_item->name;
    return source;
}

wxWindow* IconCollectionPropertySheet::CreateImagePage(wxWindow* notebook, bool large) {
    const ImagePageContent content = MakeImagePageContent(GetImageSource(large), large, true);
    ImagePageControls& controls = large ? m_largePage : m_smallPage;
    wxPanel* page = CreateIconImagePage(notebook, content, &controls);
    // The code boxes may shrink to kCodeBoxLeastHeight scaled pixels when the sheet must fit a low
    // screen.
    for (wxWindow* box : {static_cast<wxWindow*>(controls.svgBox), static_cast<wxWindow*>(controls.xamlBox)})
        LetGiveUpHeight(box, ScaleByDpi(kCodeBoxLeastHeight));
    return page;
}

void IconCollectionPropertySheet::UpdatePreview() {
    // Only a single item has previews and image pages.
    if (!m_item) return;
    IconCompositionSettings settings;
    m_item->GetDrawingSettings(settings, m_item->GetIconFilePath(true));
    const auto show = [](wxStaticBitmap* control, const wxBitmap& bitmap) {
        if (!control) return;
        control->SetBitmap(bitmap);
        control->Refresh();
    };
    // One zoom, computed from the large size, serves both general previews.
    const int generalZoom = PreviewZoom(m_generalPreviewSpace, m_largeSize);
    show(m_generalLargePreview, MakeIconPreview(m_item->GetIconFilePath(true), m_item->GetOverlayFilePath(true),
                                                m_largeSize, generalZoom, settings));
    if (m_hasSmall)
        show(m_generalSmallPreview, MakeIconPreview(m_item->GetIconFilePath(false),
                                                    m_item->GetOverlayFilePath(false), m_smallSize, generalZoom,
                                                    settings));
    const auto refillPage = [&](ImagePageControls& page, bool large) {
        const IconImageSource source = GetImageSource(large);
        // The code boxes are refilled from the item copy, so they show the code with the current
        // edits.
        if (page.svgBox) {
            page.svgBox->SetValue(wxString());
            page.svgBox->SetValue(source.svgCode);
        }
        if (page.xamlBox) {
            page.xamlBox->SetValue(wxString());
            page.xamlBox->SetValue(source.xamlCode);
        }
        show(page.preview, MakeIconPreview(source.iconPath, source.overlayPath, source.size,
                                           PreviewZoom(kImagePagePreviewSpace, source.size), settings));
    };
    refillPage(m_largePage, true);
    // The small page exists only when there is a small version.
    if (m_hasSmall) refillPage(m_smallPage, false);
    // Layout runs again because the new bitmaps can differ in size once the preview space has
    // shrunk.
    Layout();
}

void IconCollectionPropertySheet::OnOK(wxCommandEvent&) {
    const bool multiple = m_item == nullptr;
    m_result.name = m_nameBox->GetValue();
    m_result.resourceId = m_resourceIdBox->GetValue();
    // For several items the choice always exists. Left untouched it has no selection (wxNOT_FOUND,
    // -1), which gives 0.
    if (multiple || !m_item->GetOverlayFilePath(true).empty())
        m_result.overlayPosition = m_overlayChoice ? m_overlayChoice->GetSelection() + 1 : 0;
    if (!multiple) {
        m_result.colorize = m_colorizeIconBox->GetValue() ? 1 : 0;
        // The colours come from the item copy, which SetTargetColour keeps current.
        m_result.iconColour = m_item->iconColour;
        m_result.colorizeOverlay = m_colorizeOverlayBox->GetValue() ? 1 : 0;
        m_result.overlayColour = m_item->overlayColour;
        // Background fields are taken only for items with a background; otherwise m_result keeps
        // what the constructor set.
        if (m_item->hasBackground) {
            m_result.backgroundShow = m_showBackgroundBox->GetValue() ? 1 : 0;
            m_result.backgroundColorize = m_colorizeBackgroundBox->GetValue() ? 1 : 0;
            m_result.backgroundColour = m_item->backgroundColour;
        }
    }
    m_result.resourceIdValue = ParseResourceIdValue(m_resourceIdValueBox->GetValue(), multiple);
    // The index option is stored globally; EditCollectionItemProperties writes it to the
    // configuration.
    if (multiple && m_indexBox) gIndexProperties = m_indexBox->GetValue();
    // 4 is the result EditCollectionItemProperties waits for; any other end of the dialog applies
    // nothing.
    EndModal(4);
}

void IconCollectionPropertySheet::OnCopySave(wxCommandEvent& event) {
    CopySaveCommand command;
    // Several items have no image pages, and ids outside 1006 to 1025 are ignored.
    if (!m_item || !SheetCopySaveCommand(event.GetId(), command)) return;
    // Small buttons do nothing when the item has no small version. Failures of the command itself
    // pass without a message.
    if (!command.large && !m_hasSmall) return;
    RunCopySaveCommand(command, GetImageSource(command.large), this);
}

void IconCollectionPropertySheet::OnOverlayPositionChanged(wxCommandEvent&) {
    // Only a single item is previewed live; for several items OnOK reads the choice directly.
    if (!m_item || !m_overlayChoice) return;
    m_result.overlayPosition = m_overlayChoice->GetSelection() + 1;
    // The item copy takes the new position so that the previews and code boxes reflect it.
    m_item->overlayPosition = m_result.overlayPosition;
    UpdatePreview();
}

void IconCollectionPropertySheet::OnColorizeClicked(wxCommandEvent&) {
    // One handler serves all four boxes, and it re-reads every box rather than only the one
    // clicked.
    if (m_item) {
        m_iconColourButton->Enable(m_colorizeIconBox->GetValue());
        m_overlayColourButton->Enable(m_colorizeOverlayBox->GetValue());
        m_result.colorize = m_colorizeIconBox->GetValue() ? 1 : 0;
        m_result.colorizeOverlay = m_colorizeOverlayBox->GetValue() ? 1 : 0;
        // The flags go into the item copy so that UpdatePreview draws with them.
        m_item->colorize = m_result.colorize == 1;
        m_item->colorizeOverlay = m_result.colorizeOverlay == 1;
        if (m_item->hasBackground && m_showBackgroundBox) {
            m_result.backgroundShow = m_showBackgroundBox->GetValue() ? 1 : 0;
            m_result.backgroundColorize = m_colorizeBackgroundBox->GetValue() ? 1 : 0;
            m_item->backgroundShow = m_result.backgroundShow == 1;
            m_item->backgroundColorize = m_result.backgroundColorize == 1;
            // Clearing Show Background disables both the colorize box and the background colour
            // button.
            m_colorizeBackgroundBox->Enable(m_item->backgroundShow);
            m_backgroundColourButton->Enable(m_item->backgroundShow);
        }
        UpdatePreview();
        return;
    }
    // Several items: each box maps to 1, 0 or the unchanged flag, and a colour button is enabled
    // only when its box is checked.
    m_result.colorize = TriStateResult(m_colorizeIconBox->Get3StateValue());
    m_iconColourButton->Enable(m_result.colorize == 1);
    m_result.colorizeOverlay = TriStateResult(m_colorizeOverlayBox->Get3StateValue());
    m_overlayColourButton->Enable(m_result.colorizeOverlay == 1);
    m_result.backgroundShow = TriStateResult(m_showBackgroundBox->Get3StateValue());
    m_result.backgroundColorize = TriStateResult(m_colorizeBackgroundBox->Get3StateValue());
    // The background controls stay usable unless Show Background is explicitly cleared;
    // undetermined counts as possibly shown.
    const bool showNotClear = m_showBackgroundBox->Get3StateValue() != wxCHK_UNCHECKED;
    m_colorizeBackgroundBox->Enable(showNotClear);
    m_backgroundColourButton->Enable(showNotClear);
}

void IconCollectionPropertySheet::OnColourButton(wxCommandEvent& event) {
    // The target is remembered for ChooseTargetColour and SetTargetColour: 0 is the icon, 1 the
    // overlay and 2 the background.
    m_colourTarget = event.GetId() == kIconColourId ? 0 : event.GetId() == kOverlayColourId ? 1 : 2;
    LoadColorPalettes();
    // Without palettes there is no menu, and the colour dialog opens at once.
    if (gColorPalettes.empty()) {
        ChooseTargetColour();
        return;
    }
    // The menu opens under the button that was pressed, on the page that holds it.
    auto* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    // If the event object is not a window, the button is looked up by its id.
    if (!button) button = FindWindow(event.GetId());
    wxWindow* owner = button && button->GetParent() ? button->GetParent() : this;
    const wxPoint at = button && button->GetParent() ? ColourMenuPosition(button) : wxDefaultPosition;
    const std::unique_ptr<wxMenu> menu = BuildColourMenu(kSheetPaletteLastId);
    const int id = owner->GetPopupMenuSelectionFromUser(*menu, at);
    if (id == kChooseColourMenuId) {
        ChooseTargetColour();
        return;
    }
    // A swatch is applied as it is; it does not join the recent colours.
    wxColour colour;
    // Only ids in the palette range that map to a colour are applied.
    if (id >= kPaletteMenuFirstId && id <= kSheetPaletteLastId && PaletteColourFromMenuId(id, &colour))
        SetTargetColour(m_colourTarget, colour);
}

void IconCollectionPropertySheet::ChooseTargetColour() {
    // The dialog starts at the target's current colour.
    wxColour colour = m_colourTarget == 0   ? m_result.iconColour
                      : m_colourTarget == 1 ? m_result.overlayColour
                                            : m_result.backgroundColour;
    if (!gChooseSheetColour || !gChooseSheetColour(colour, _("Colorize Icon"), this)) return;
    // Only colours picked in the dialog join the recent colours.
    AddRecentColor(colour);
    SetTargetColour(m_colourTarget, colour);
}

void IconCollectionPropertySheet::SetTargetColour(int target, const wxColour& colour) {
    wxBitmapButton* button = nullptr;
    if (target == 0) {
        m_result.iconColour = colour;
        // For several items only m_result changes. A single item's copy changes too, so the
        // preview and OnOK see the new colour.
        if (m_item) m_item->iconColour = colour;
        button = m_iconColourButton;
    } else if (target == 1) {
        m_result.overlayColour = colour;
        if (m_item) m_item->overlayColour = colour;
        button = m_overlayColourButton;
    } else {
        m_result.backgroundColour = colour;
        if (m_item) m_item->backgroundColour = colour;
        button = m_backgroundColourButton;
    }
    if (button) {
        button->SetBitmap(SwatchBundle(colour));
        button->Refresh();
    }
    if (m_item) UpdatePreview();
}

bool EditCollectionItemProperties(wxWindow* parent, VmIconCollectionView* view) {
    if (!view) return false;
    // The index option defaults to on, then is read from the configuration when one exists.
    gIndexProperties = true;
    if (gConfig) gConfig->Read("Options/IndexProperties", &gIndexProperties);
    const std::vector<int> selection = view->GetSelections();
    // Nothing selected: no sheet is shown.
    if (selection.empty()) return false;
    if (selection.size() == 1) {
        vmIconThumbnailItem* cell = view->GetCollectionItem(selection.front());
        const wxString path = cell ? cell->GetData().GetIconFilePath(true) : wxString();
        // A single item whose large icon file is missing is refused with a message before the
        // sheet opens.
        if (path.empty() || !FileExists(path)) {
            ShowMessageBox(wxString::Format(_("The icon file of \"%s\" cannot be found."),
                                            cell ? cell->GetData().name : wxString()),
                           wxOK | wxICON_ERROR, wxString(), wxString(), parent);
            return false;
        }
    }
    IconCollectionPropertySheet sheet(parent, view);
    // Cancelling or closing the sheet returns something other than 4; then nothing is applied and
    // the index option is not saved.
    if (sheet.ShowModal() != 4) return false;
    const bool applied = view->ApplyItemProperties(sheet.GetProperties());
    // The view is marked modified only when it reports that the properties changed something.
    if (applied) view->SetModified(true);
    if (gConfig) {
        gConfig->Write("Options/IndexProperties", gIndexProperties);
        // Flushing writes the option to storage at once rather than when the configuration object
        // is destroyed.
        gConfig->Flush();
    }
    return applied;
}
