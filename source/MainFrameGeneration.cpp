// The generation pane of the main window: building the generation panel with its preview, keeping
// its controls in line with the options and the selection, and the overlay-position and
// no-overlay commands that its buttons post.
#include "MainFrame.h"

#include "Options.h"
#include "controls/CaptionFonts.h"
#include "controls/FlatButtons.h"
#include "controls/InputWrappers.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "controls/ThumbnailCtrl.h"
#include "dialogs/ColourChoice.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPanel.h"
#include "library/GenerationPreview.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>

namespace {

/// The bold font of the panel's labels, counter and check boxes: made once from the main
/// window's font.
const wxFont& PanelBoldFont(const wxWindow* window) {
    // The font is made on the first call from that window's font and kept for every later call. On
    // later calls the window passed in is not read.
    static wxFont font;
    if (!font.IsOk()) {
        font = window->GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    return font;
}

// This makes a 28-by-28 image toggle, scaled for DPI. Like every control these helpers make, it
// starts hidden. OneLineWidth counts hidden items, so the panel's width is known before they are
// shown.
wxBitmapToggleButton* MakeImageToggle(wxWindow* parent, int id, const wxBitmapBundle& image, const wxString& tip) {
    auto* toggle = new wxBitmapToggleButton(parent, id, image, wxDefaultPosition,
                                            wxSize(ScaleByDpi(28), ScaleByDpi(28)), 0);
    toggle->SetBitmapMargins(0, ScaleByDpi(2));
    if (!tip.empty()) toggle->SetToolTip(tip);
    toggle->Hide();
    return toggle;
}

/// A colour button: its palette menu or the colour chooser, reported to the panel as a change.
wxBitmapButton* MakeSwatchButton(wxWindow* parent, int id, const wxColour& colour, bool enabled) {
    // The enabled argument is the flag of the matching colorize option in each of the three calls.
    // A swatch is therefore usable only while its option is on.
    ColourChoiceOptions options;
    options.title = _("Colorize Icons - Choose Color");
    options.swatchSize = wxSize(50, 14);
    auto* button = new vmColourChoiceButton(parent, id, colour, options, wxDefaultPosition,
                                            wxSize(ScaleByDpi(66), ScaleByDpi(26)), 0);
    button->SetBitmapMargins(0, ScaleByDpi(2));
    button->Enable(enabled);
    button->Hide();
    return button;
}

// The check box shows the option's current value, in bold, in the theme's text colour.
wxCheckBox* MakeBoldCheck(wxWindow* parent, int id, const wxString& label, bool value, const wxFont& font) {
    auto* box = new wxCheckBox(parent, id, label);
    box->SetValue(value);
    box->SetFont(font);
    box->SetForegroundColour(gColourText);
    box->Hide();
    return box;
}

wxPanel* MakeSeparator(wxWindow* parent) {
    // The line is one pixel high with width -1, so its width comes from main, which adds it with
    // wxEXPAND across the pane.
    auto* line = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 1), wxTAB_TRAVERSAL | wxBORDER_NONE,
                             "panel");
    line->SetBackgroundColour(gColourHighlight);
    line->Hide();
    return line;
}

vmBitmapButton* MakeActionButton(wxWindow* parent, int id, const wxString& label, const char* picture) {
    // The width fits the label in the semibold caption font plus 58 scaled pixels. At 100%
    // scaling, a label 100 pixels wide gives a 158-pixel button.
    const int width = GetTextWidth(label, parent, GetSemiboldCaptionFont()) + ScaleByDpi(58);
    auto* button = new vmBitmapButton(parent, id, label, wxDefaultPosition, wxSize(width, ScaleByDpi(29)), 4);
    button->SetBackgroundFill(gColourFrame);
    button->SetButtonBitmapResource(picture);
    button->Hide();
    return button;
}

/// A group of controls that stays together on one line, centred in the space its row gives it.
wxBoxSizer* StartGroup() {
    // The leading stretch spacer here and the trailing one in EndGroup share the spare width
    // equally, which centres the group's controls.
    auto* group = new wxBoxSizer(wxHORIZONTAL);
    group->AddStretchSpacer(1);
    return group;
}

/// Ends the group and puts it in the row. The groups of a row share its width; where the pane is
/// too narrow for them side by side (longer words in some languages), a group moves to a line of
/// its own rather than being cut at the pane's edge.
void EndGroup(wxWrapSizer* row, wxBoxSizer* group) {
    group->AddStretchSpacer(1);
    // Proportion 1 makes the groups of one row divide its width equally.
    row->Add(group, 1, wxEXPAND);
}

/// The width the sizer's items take on one line, hidden ones included (the panel shows its
/// controls only later): side by side in a horizontal sizer (a wrap sizer too), the widest in a
/// vertical one.
int OneLineWidth(const wxSizer& sizer) {
    const auto* box = dynamic_cast<const wxBoxSizer*>(&sizer);
    // Only a vertical box sizer takes the widest child. A sizer that is not a box sizer is summed
    // as if it were horizontal. wxWrapSizer derives from wxBoxSizer, so a horizontal wrap row is
    // summed.
    const bool across = !box || box->GetOrientation() == wxHORIZONTAL;
    int total = 0;
    for (const wxSizerItem* item : sizer.GetChildren()) {
        int width = 0;
        // GetEffectiveMinSize gives a width for hidden windows too. Nested sizers recurse, and
        // spacers give their minimum size, which is 0 for a stretch spacer.
        if (item->IsWindow())
            width = item->GetWindow()->GetEffectiveMinSize().x;
        else if (item->IsSizer())
            width = OneLineWidth(*item->GetSizer());
        else
            width = item->GetMinSize().x;
        const int flags = item->GetFlag();
        // Only left and right borders widen an item; top and bottom borders are ignored. Example:
        // a toggle 28 pixels wide with a wxLEFT border of 5 counts as 33.
        width += ((flags & wxLEFT) ? item->GetBorder() : 0) + ((flags & wxRIGHT) ? item->GetBorder() : 0);
        // Across, the widths add up; down, the largest wins. Main is vertical, so rows 180 and 240
        // wide give 240.
        total = across ? total + width : std::max(total, width);
    }
    return total;
}

vmCircleButton* MakeArrowButton(wxWindow* parent, int id, const char* picture) {
    // The round arrow button is a 32-pixel square, scaled for DPI, drawn on the frame colour.
    auto* button = new vmCircleButton(parent, id, wxDefaultPosition, wxSize(ScaleByDpi(32), ScaleByDpi(32)), 4);
    button->SetBackgroundFill(gColourFrame);
    button->SetButtonBitmap(LoadResourceBitmap(picture));
    button->Hide();
    return button;
}

}  // namespace

// The panel is built with every control hidden and each one stored in a global. rowsWidth receives
// the one-line width of the whole layout, computed at the end once the sizer is complete.
wxPanel* MainFrame::BuildGenerationPanel(int& rowsWidth) {
    const auto S = [](int value) { return ScaleByDpi(value); };
    auto* panel = new vmGenerationPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    const wxFont& bold = PanelBoldFont(this);
    const bool dark = gInterfaceColorMode == 2;

    // These host callbacks let the panel write one option at once (skipped without a config), set
    // the pane caption, and show a colour on a swatch. setCaption captures this, so it may be
    // called only while this frame exists.
    gGenerationPanelHost.writeOption = [](const char* key) {
        if (gConfig) WriteOptionNow(*gConfig, key);
    };
    gGenerationPanelHost.setCaption = [this](const wxString& caption) { SetGenerationPaneCaption(caption); };
    gGenerationPanelHost.showColour = [](wxBitmapButton* button, const wxColour& colour) {
        // Only a vmColourChoiceButton shows the colour; any other button is left unchanged.
        if (auto* choice = dynamic_cast<vmColourChoiceButton*>(button)) choice->SetColour(colour);
    };

    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
    auto* navigationRow = new wxBoxSizer(wxHORIZONTAL);
    auto* strokeRow = new wxBoxSizer(wxHORIZONTAL);
    // Rows that hold several groups are wrap sizers, so their groups can move to new lines.
    // Single-line rows stay box sizers.
    auto* positionRow = new wxWrapSizer(wxHORIZONTAL, 0);
    auto* colorizeRow = new wxWrapSizer(wxHORIZONTAL, 0);
    auto* backgroundRow = new wxBoxSizer(wxHORIZONTAL);
    auto* buttonsRow = new wxWrapSizer(wxHORIZONTAL, 0);

    // The preview.
    auto* preview = new vmGenerationReportCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(80, 80));
    preview->SetForegroundColour(gColourText);
    // The preview is handed to the panel and also kept in gGenerationPreview, which the view
    // toggles and RefreshGenerationPanel repaint.
    panel->SetPreview(preview);
    gGenerationPreview = preview;
    // Proportion 1 here, together with previewRow's own proportion 1 in main, gives the preview
    // all the spare height.
    previewRow->Add(preview, 1, wxEXPAND | wxALL, 0);

    // Previous, counter, next.
    navigationRow->Add(1, 1, 0, wxALL, S(10));
    gGenPreviousButton = MakeArrowButton(panel, genid::kPrevious, "arrow_left");
    navigationRow->Add(gGenPreviousButton, 0, wxTOP, S(3));
    gGenCounterText = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(S(80), S(28)),
                                       wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    gGenCounterText->SetFont(bold);
    // When gInterfaceColorMode is 2 the counter uses the light grey; otherwise it uses the dark
    // grey.
    gGenCounterText->SetForegroundColour(dark ? wxColour(220, 220, 220) : wxColour(60, 60, 60));
    navigationRow->Add(gGenCounterText, 0, wxTOP, S(12));
    gGenNextButton = MakeArrowButton(panel, genid::kNext, "arrow_right");
    navigationRow->Add(gGenNextButton, 0, wxTOP, S(3));
    navigationRow->AddStretchSpacer(1);
    navigationRow->Add(S(20), 0);

    // Line stroke.
    const wxString strokeLabel = _("Line Stroke:");
    const wxString positionLabel = _("Overlay Position:");
    // Both labels get the wider label's width plus 10 scaled pixels, so they are the same size.
    // Widths of 90 and 120 give 130.
    const int labelWidth = std::max(GetTextWidth(strokeLabel, this, bold), GetTextWidth(positionLabel, this, bold)) + S(10);
    strokeRow->AddStretchSpacer(1);
    gGenLineStrokeLabel = new wxStaticText(panel, wxID_ANY, strokeLabel, wxDefaultPosition, wxSize(labelWidth, S(20)));
    gGenLineStrokeLabel->SetFont(bold);
    gGenLineStrokeLabel->SetForegroundColour(gColourText);
    gGenLineStrokeLabel->Hide();
    strokeRow->Add(gGenLineStrokeLabel, 0, wxTOP, S(4));
    // The spin accepts 0.5 to 9.5 in steps of 0.25, starts at the icon set's line stroke, and
    // shows two decimals.
    gGenLineStrokeSpin = new wxVmSpinCtrlDouble(panel, genid::kLineStroke, wxString(), wxDefaultPosition,
                                                wxSize(S(90), -1), wxSP_ARROW_KEYS, 0.5, 9.5,
                                                gCurrentIconSetInfo.GetLineStroke(), 0.25, "wxVmSpinCtrlDouble");
    gGenLineStrokeSpin->SetDigits(2);
    strokeRow->Add(gGenLineStrokeSpin, 0, wxRIGHT | wxBOTTOM, S(10));
    strokeRow->AddStretchSpacer(1);
    strokeRow->Add(-1, S(4));

    // Overlay position: top-left, top-right, bottom-left, bottom-right, then "No Overlay".
    wxBoxSizer* group = StartGroup();
    // The label is a group of its own, so on a narrow pane the toggles wrap below it instead of
    // being cut at the edge.
    gGenOverlayPositionLabel = new wxStaticText(panel, wxID_ANY, positionLabel, wxDefaultPosition,
                                                wxSize(labelWidth, S(20)));
    gGenOverlayPositionLabel->SetFont(bold);
    gGenOverlayPositionLabel->SetForegroundColour(gColourText);
    gGenOverlayPositionLabel->Hide();
    group->Add(gGenOverlayPositionLabel, 0, wxTOP, S(7));
    EndGroup(positionRow, group);
    group = StartGroup();
    // OverlayPositionBitmap's argument runs from 1 to 4 in the order the toggles are added to the
    // group.
    gGenOverlayTopLeftToggle = MakeImageToggle(panel, genid::kTopLeft, OverlayPositionBitmap(1), _("Upper-Left Overlay"));
    gGenOverlayTopRightToggle = MakeImageToggle(panel, genid::kTopRight, OverlayPositionBitmap(2), _("Upper-Right Overlay"));
    gGenOverlayBottomLeftToggle = MakeImageToggle(panel, genid::kBottomLeft, OverlayPositionBitmap(3), _("Bottom-Left Overlay"));
    gGenOverlayBottomRightToggle = MakeImageToggle(panel, genid::kBottomRight, OverlayPositionBitmap(4), _("Bottom-Right Overlay"));
    group->Add(gGenOverlayTopLeftToggle, 0, wxLEFT, S(5));
    group->Add(gGenOverlayTopRightToggle, 0, wxLEFT, 0);
    group->Add(gGenOverlayBottomLeftToggle, 0, wxLEFT, 0);
    group->Add(gGenOverlayBottomRightToggle, 0, wxLEFT, 0);
    group->Add(S(5), 0);
    // Unlike the four toggles, No Overlay is a plain bitmap button of the same 28-pixel size, and
    // it closes the group.
    gGenNoOverlayButton = new wxBitmapButton(panel, genid::kNoOverlay, gBmpOvNo, wxDefaultPosition,
                                             wxSize(S(28), S(28)), 0);
    gGenNoOverlayButton->SetBitmapMargins(0, S(2));
    gGenNoOverlayButton->SetToolTip(_("No Overlay"));
    gGenNoOverlayButton->Hide();
    group->Add(gGenNoOverlayButton, 0, wxLEFT, S(5));
    EndGroup(positionRow, group);

    // Colorize icon and overlay, with the link between them.
    group = StartGroup();
    gGenColorizeIconsCheck = MakeBoldCheck(panel, genid::kColorizeIcons, _("Colorize: "), gColorizeIcons, bold);
    group->Add(gGenColorizeIconsCheck, 0, wxTOP, S(8));
    gGenIconColourButton = MakeSwatchButton(panel, genid::kIconColour, gColourColorizeIcons, gColorizeIcons);
    group->Add(gGenIconColourButton, 0, wxTOP, S(4));
    group->Add(S(4), 0);
    // The same-colour toggle starts from gColorizeIconsLinked and sits in the icon group, so it
    // wraps together with the icon swatch.
    gGenSameColourToggle = MakeImageToggle(panel, genid::kSameColour, gBmpLinked, _("Same Color"));
    gGenSameColourToggle->SetValue(gColorizeIconsLinked);
    group->Add(gGenSameColourToggle, 0, wxLEFT | wxTOP, S(3));
    group->Add(S(4), 0);
    EndGroup(colorizeRow, group);
    group = StartGroup();
    // The overlay check box and its swatch form the row's second group, so they can wrap below the
    // icon group.
    gGenColorizeOverlaysCheck = MakeBoldCheck(panel, genid::kColorizeOverlays, _("Overlay: "), gColorizeOverlays, bold);
    group->Add(gGenColorizeOverlaysCheck, 0, wxTOP, S(8));
    gGenOverlayColourButton = MakeSwatchButton(panel, genid::kOverlayColour, gColourColorizeOverlays, gColorizeOverlays);
    group->Add(gGenOverlayColourButton, 0, wxTOP, S(4));
    EndGroup(colorizeRow, group);

    // Background.
    backgroundRow->AddStretchSpacer(1);
    // The background row is a box sizer centred by its two stretch spacers, so it never wraps.
    gGenColorizeBackgroundCheck = MakeBoldCheck(panel, genid::kColorizeBackground, _("Background: "),
                                                gColorizeBackground, bold);
    backgroundRow->Add(gGenColorizeBackgroundCheck, 0, wxTOP, S(8));
    gGenBackgroundColourButton = MakeSwatchButton(panel, genid::kBackgroundColour, gColourColorizeBackground,
                                                  gColorizeBackground);
    backgroundRow->Add(gGenBackgroundColourButton, 0, wxTOP, S(4));
    backgroundRow->AddStretchSpacer(1);

    // The two actions.
    group = StartGroup();
    // Each action button is a group of its own, so on a narrow pane Create Icons moves below Add
    // To Collection.
    gGenAddToCollectionButton = MakeActionButton(panel, genid::kAddToCollection, _("Add To Collection"),
                                                 "add_to_collection");
    group->Add(gGenAddToCollectionButton, 0, wxTOP | wxLEFT | wxRIGHT, S(5));
    EndGroup(buttonsRow, group);
    group = StartGroup();
    gGenCreateIconsButton = MakeActionButton(panel, genid::kCreateIcons, _("Create Icons..."), "create_icons");
    group->Add(gGenCreateIconsButton, 0, wxTOP | wxLEFT | wxRIGHT, S(5));
    EndGroup(buttonsRow, group);

    // The three separators divide the panel into navigation, stroke and position, colour, and
    // action sections.
    gGenSeparator1 = MakeSeparator(panel);
    gGenSeparator2 = MakeSeparator(panel);
    gGenSeparator3 = MakeSeparator(panel);
    main->Add(previewRow, 1, wxEXPAND);
    main->Add(0, S(8));
    main->Add(navigationRow, 0, wxEXPAND | wxALL, 0);
    main->Add(0, S(5));
    main->Add(gGenSeparator1, 0, wxEXPAND);
    main->Add(0, S(8));
    main->Add(strokeRow, 0, wxEXPAND | wxALL, 0);
    main->Add(positionRow, 0, wxEXPAND | wxALL, 0);
    main->Add(0, S(8));
    main->Add(gGenSeparator2, 0, wxEXPAND);
    main->Add(0, S(8));
    main->Add(colorizeRow, 0, wxEXPAND | wxALL, 0);
    main->Add(backgroundRow, 0, wxEXPAND | wxALL, 0);
    main->Add(0, S(8));
    main->Add(gGenSeparator3, 0, wxEXPAND);
    main->Add(0, S(8));
    main->Add(buttonsRow, 0, wxEXPAND | wxALL, 0);
    main->Add(0, S(13));
    panel->SetSizer(main);
    // The width is measured after SetSizer, when main holds every row, so the widest row sets
    // rowsWidth.
    rowsWidth = OneLineWidth(*main);
    return panel;
}

void MainFrame::RefreshGenerationPanel() {
    // SyncWithOptions runs only if gGenerationPanel is a vmGenerationPanel. The preview is
    // repainted either way, whenever it exists.
    if (auto* panel = dynamic_cast<vmGenerationPanel*>(gGenerationPanel)) panel->SyncWithOptions();
    if (gGenerationPreview) gGenerationPreview->Refresh(true);
}

