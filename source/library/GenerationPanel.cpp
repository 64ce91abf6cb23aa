/*
 * Turns the generation panel's controls into changes of the option globals, the selection index
 * and the icon set's line stroke. Each handler stores the new value, has the host write the
 * matching option key, and refreshes the preview. Commands that concern the whole window are
 * posted to the main window as menu events and run after the handler returns. UpdateControls shows
 * the rows that apply to the current combinations and set, and UpdateColorizeControls enables the
 * colour buttons after their boxes. SyncWithOptions copies the globals into the controls and then
 * calls both, so it is the call to make after options change elsewhere.
 */
#include "library/GenerationPanel.h"

#include "controls/FlatButtons.h"
#include "controls/InputWrappers.h"
#include "controls/ThemeColours.h"
#include "library/BrowsingViews.h"
#include "library/GenerationLayout.h"
#include "library/GenerationPreview.h"
#include "library/IconSetLists.h"
#include "utilities/Bitmaps.h"
#include "utilities/CommandIds.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <initializer_list>

// Every control pointer starts null, and the helpers below skip a null pointer, so the panel can
// be updated before its controls are built.
vmCircleButton* gGenPreviousButton = nullptr;
wxStaticText* gGenCounterText = nullptr;
vmCircleButton* gGenNextButton = nullptr;
wxPanel* gGenSeparator1 = nullptr;
wxPanel* gGenSeparator2 = nullptr;
wxPanel* gGenSeparator3 = nullptr;
wxStaticText* gGenLineStrokeLabel = nullptr;
wxVmSpinCtrlDouble* gGenLineStrokeSpin = nullptr;
wxStaticText* gGenOverlayPositionLabel = nullptr;
wxBitmapToggleButton* gGenOverlayTopLeftToggle = nullptr;
wxBitmapToggleButton* gGenOverlayTopRightToggle = nullptr;
wxBitmapToggleButton* gGenOverlayBottomRightToggle = nullptr;
wxBitmapToggleButton* gGenOverlayBottomLeftToggle = nullptr;
wxBitmapButton* gGenNoOverlayButton = nullptr;
wxCheckBox* gGenColorizeIconsCheck = nullptr;
wxBitmapButton* gGenIconColourButton = nullptr;
wxBitmapToggleButton* gGenSameColourToggle = nullptr;
wxCheckBox* gGenColorizeOverlaysCheck = nullptr;
wxBitmapButton* gGenOverlayColourButton = nullptr;
wxCheckBox* gGenColorizeBackgroundCheck = nullptr;
wxBitmapButton* gGenBackgroundColourButton = nullptr;
vmBitmapButton* gGenAddToCollectionButton = nullptr;
vmBitmapButton* gGenCreateIconsButton = nullptr;

GenerationPanelHost gGenerationPanelHost;

namespace {

// The handlers call this after they change the global, because the host writes the value the
// global holds at that moment.
void WriteOption(const char* key) {
    if (gGenerationPanelHost.writeOption) gGenerationPanelHost.writeOption(key);
}

// Null entries are skipped, so one list can name controls that are not built yet.
void ShowAll(std::initializer_list<wxWindow*> windows, bool show) {
    for (wxWindow* window : windows)
        if (window) window->Show(show);
}

// Since no event follows, one box can be made to follow another from inside a handler without
// running the other box's handler again.
void SetCheck(wxCheckBox* box, bool value) {
    if (box) box->SetValue(value);  // SetValue raises no event
}

/// A number in the "C" format (a point as decimal separator) that takes the whole text.
bool ParseWholeNumber(const wxString& text, double& value) { return !text.empty() && text.ToCDouble(&value); }

}  // namespace

// The host's swatch drawing wins when it is set. Otherwise a plain swatch is built, with a grey
// bitmap for the disabled state, dark grey in interface colour mode 2 (the mode PaintPreview
// treats as dark). Update repaints the button at once rather than at the next idle paint.
void SetColourSwatch(wxBitmapButton* button, const wxColour& colour) {
    if (!button) return;
    if (gGenerationPanelHost.showColour) {
        gGenerationPanelHost.showColour(button, colour);
        button->Update();
        return;
    }
    button->SetBitmap(MakeBitmapBundle(MakeColourBitmap(colour, 50, 14), 50, 14));
    const wxColour grey = gInterfaceColorMode == 2 ? wxColour(60, 60, 60) : wxColour(210, 210, 210);
    button->SetBitmapDisabled(MakeBitmapBundle(MakeColourBitmap(grey, 50, 14), 50, 14));
    button->Refresh();
    button->Update();
}

// The four overlay toggles are bound as one id range, kTopLeft to kBottomLeft, so those ids must
// stay contiguous. Colour picker and text events are bound without an id, so every such event from
// a child reaches OnColourChosen and OnLineStrokeText, which filter by source themselves.
vmGenerationPanel::vmGenerationPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {
    using namespace genid;
    Bind(wxEVT_BUTTON, &vmGenerationPanel::OnAddToCollection, this, kAddToCollection);
    Bind(wxEVT_BUTTON, &vmGenerationPanel::OnCreateIcons, this, kCreateIcons);
    Bind(wxEVT_BUTTON, &vmGenerationPanel::OnPrevious, this, kPrevious);
    Bind(wxEVT_BUTTON, &vmGenerationPanel::OnNext, this, kNext);
    Bind(wxEVT_TOGGLEBUTTON, &vmGenerationPanel::OnOverlayPosition, this, kTopLeft, kBottomLeft);
    Bind(wxEVT_TOGGLEBUTTON, &vmGenerationPanel::OnSameColour, this, kSameColour);
    Bind(wxEVT_BUTTON, &vmGenerationPanel::OnNoOverlay, this, kNoOverlay);
    Bind(wxEVT_CHECKBOX, &vmGenerationPanel::OnColorizeIcons, this, kColorizeIcons);
    Bind(wxEVT_CHECKBOX, &vmGenerationPanel::OnColorizeOverlays, this, kColorizeOverlays);
    Bind(wxEVT_CHECKBOX, &vmGenerationPanel::OnColorizeBackground, this, kColorizeBackground);
    Bind(wxEVT_COLOURPICKER_CHANGED, &vmGenerationPanel::OnColourChosen, this);
    Bind(wxEVT_SPINCTRLDOUBLE, &vmGenerationPanel::OnLineStrokeSpin, this, kLineStroke);
    Bind(wxEVT_TEXT, &vmGenerationPanel::OnLineStrokeText, this);
}

// Colour, colorize and stroke changes alter none of the values PaintPreview compares before it
// renders again. The preview is therefore marked stale before the repaint.
void vmGenerationPanel::RefreshPreview() {
    if (!m_preview) return;
    m_preview->MarkStale();
    m_preview->Refresh(true);
}

// wxPostEvent queues the command, so the main window handles it after the current handler has
// returned. Without a main window the command is dropped.
void vmGenerationPanel::Post(int id) {
    if (!gMainWindow) return;
    wxCommandEvent event(wxEVT_MENU, id);
    wxPostEvent(gMainWindow, event);
}

// ---- Showing the controls -----------------------------------------------------------------------

void vmGenerationPanel::UpdateControls() {
    // No counter control means the controls are not built yet, so nothing is shown or laid out.
    if (!gGenCounterText) return;
    const IconSetInfo& set = gCurrentIconSetInfo;
    wxString caption;
    // With at least one combination, navigation, icon colour and the command buttons are shown.
    // The overlay, background and stroke rows follow the family and the set.
    if (gCombinationCount > 0) {
        ShowAll({gGenPreviousButton, gGenNextButton, gGenIconColourButton, gGenColorizeIconsCheck}, true);
        // A family without overlays has no overlay to place or colour: those controls stay hidden.
        ShowAll({gGenOverlayPositionLabel, gGenNoOverlayButton, gGenOverlayTopLeftToggle, gGenOverlayTopRightToggle,
                 gGenOverlayBottomRightToggle, gGenOverlayBottomLeftToggle, gGenSameColourToggle,
                 gGenOverlayColourButton, gGenColorizeOverlaysCheck},
                !gOverlayFiles.empty());
        ShowAll({gGenColorizeBackgroundCheck, gGenBackgroundColourButton}, set.HasBackgroundOption);
        ShowAll({gGenLineStrokeLabel, gGenLineStrokeSpin}, set.AdjustableLineStroke);
        ShowAll({gGenSeparator1, gGenSeparator3, gGenAddToCollectionButton, gGenCreateIconsButton}, true);
        // Without the stroke and position rows, one line parts the counter from the colours.
        ShowAll({gGenSeparator2}, !gOverlayFiles.empty() || set.AdjustableLineStroke);
        gGenCounterText->SetLabel(GenerationCounterText(gCurrentCombinationIndex, gCombinationCount));
        gGenCounterText->Show();
    } else {
        // With no combination, every control is hidden, including the counter after its text is
        // cleared.
        ShowAll({gGenPreviousButton, gGenNextButton, gGenNoOverlayButton, gGenOverlayTopLeftToggle,
                 gGenOverlayTopRightToggle, gGenOverlayBottomRightToggle, gGenOverlayBottomLeftToggle,
                 gGenIconColourButton, gGenColorizeIconsCheck, gGenSameColourToggle, gGenOverlayColourButton,
                 gGenColorizeOverlaysCheck, gGenColorizeBackgroundCheck, gGenBackgroundColourButton,
                 gGenLineStrokeLabel, gGenLineStrokeSpin, gGenOverlayPositionLabel, gGenSeparator1, gGenSeparator2,
                 gGenSeparator3, gGenAddToCollectionButton, gGenCreateIconsButton},
                false);
        gGenCounterText->SetLabel(wxString());
        gGenCounterText->Hide();
    }
    // The caption is set in both branches, also for a count of zero.
    if (gGenerationPanelHost.setCaption) gGenerationPanelHost.setCaption(GenerationPaneCaption(gCombinationCount));
    // Showing and hiding controls changes what the sizers hold, so the panel must be laid out
    // again.
    Layout();
}

// A colour button is enabled only while its colorize box is ticked.
void vmGenerationPanel::UpdateColorizeControls() {
    if (gGenIconColourButton && gGenColorizeIconsCheck)
        gGenIconColourButton->Enable(gGenColorizeIconsCheck->GetValue());
    if (gGenOverlayColourButton && gGenColorizeOverlaysCheck)
        gGenOverlayColourButton->Enable(gGenColorizeOverlaysCheck->GetValue());
    // The background row is handled only for sets with that option. While gIconPanelBackground is
    // off, both the box and its button are disabled, and the box keeps its value.
    if (!gCurrentIconSetInfo.HasBackgroundOption || !gGenBackgroundColourButton || !gGenColorizeBackgroundCheck)
        return;
    if (gIconPanelBackground) {
        gGenBackgroundColourButton->Enable(gGenColorizeBackgroundCheck->GetValue());
        gGenColorizeBackgroundCheck->Enable();
    } else {
        gGenBackgroundColourButton->Disable();
        gGenColorizeBackgroundCheck->Disable();
    }
}

// The positions are numbered 1 top-left, 2 top-right, 3 bottom-left and 4 bottom-right, unlike the
// id order, where kBottomRight comes before kBottomLeft. Any other value, for example 0, leaves
// all four toggles off.
void vmGenerationPanel::SyncWithOptions() {
    const std::pair<wxBitmapToggleButton*, int> toggles[] = {{gGenOverlayTopLeftToggle, 1},
                                                             {gGenOverlayTopRightToggle, 2},
                                                             {gGenOverlayBottomLeftToggle, 3},
                                                             {gGenOverlayBottomRightToggle, 4}};
    for (const auto& [toggle, position] : toggles)
        if (toggle) toggle->SetValue(gGenerationPaneOverlayPos == position);
    if (gGenSameColourToggle) gGenSameColourToggle->SetValue(gColorizeIconsLinked);
    SetCheck(gGenColorizeIconsCheck, gColorizeIcons);
    SetCheck(gGenColorizeOverlaysCheck, gColorizeOverlays);
    SetCheck(gGenColorizeBackgroundCheck, gColorizeBackground);
    if (gGenLineStrokeSpin) gGenLineStrokeSpin->SetValue(gCurrentIconSetInfo.GetLineStroke());
    // Visibility comes first, then enabling, since UpdateColorizeControls reads the boxes just
    // set.
    UpdateControls();
    UpdateColorizeControls();
}

// ---- Navigation and commands --------------------------------------------------------------------

void vmGenerationPanel::OnPrevious(wxCommandEvent&) {
    // Stepping stops at the first combination. Changing the index changes the shown files, which
    // PaintPreview compares, so a plain refresh is enough to render again.
    if (gCurrentCombinationIndex <= 0) return;
    --gCurrentCombinationIndex;
    UpdateControls();
    if (m_preview) m_preview->Refresh(true);
}

void vmGenerationPanel::OnNext(wxCommandEvent&) {
    // Stops at the last combination. With a count of zero the test 0 >= -1 holds, so nothing
    // moves.
    if (gCurrentCombinationIndex >= gCombinationCount - 1) return;
    ++gCurrentCombinationIndex;
    UpdateControls();
    if (m_preview) m_preview->Refresh(true);
}

void vmGenerationPanel::OnOverlayPosition(wxCommandEvent& event) {
    // The main window sets the position and all four toggles again, so a toggle never switches
    // itself off.
    switch (event.GetId()) {
    case genid::kTopLeft: Post(cmd::kGenerationOverlayTopLeft); break;
    case genid::kTopRight: Post(cmd::kGenerationOverlayTopRight); break;
    case genid::kBottomRight: Post(cmd::kGenerationOverlayBottomRight); break;
    case genid::kBottomLeft: Post(cmd::kGenerationOverlayBottomLeft); break;
    default: break;
    }
}

void vmGenerationPanel::OnNoOverlay(wxCommandEvent&) { Post(cmd::kNoOverlay); }
void vmGenerationPanel::OnAddToCollection(wxCommandEvent&) { Post(cmd::kAddGeneratedIconsToCollection); }
void vmGenerationPanel::OnCreateIcons(wxCommandEvent&) { Post(cmd::kCreateGeneratedIconFiles); }

// ---- Colorize -----------------------------------------------------------------------------------

namespace {

/// One colorize box changed: its flag and key, and with "Same Color" the other box's as well.
void SetColorizeFlag(bool value, bool& own, const char* ownKey, bool& other, wxCheckBox* otherBox,
                     const char* otherKey) {
    // Under "Same Color" the partner flag and box follow and both keys are written. The partner
    // box is set without an event, so its handler does not run.
    own = value;
    WriteOption(ownKey);
    if (!gColorizeIconsLinked) return;
    other = value;
    SetCheck(otherBox, value);
    WriteOption(otherKey);
}

}  // namespace

void vmGenerationPanel::OnColorizeIcons(wxCommandEvent& event) {
    SetColorizeFlag(event.IsChecked(), gColorizeIcons, "Options/ColorizeIcons", gColorizeOverlays,
                    gGenColorizeOverlaysCheck, "Options/ColorizeOverlays");
    UpdateColorizeControls();
    RefreshPreview();
}

void vmGenerationPanel::OnColorizeOverlays(wxCommandEvent& event) {
    SetColorizeFlag(event.IsChecked(), gColorizeOverlays, "Options/ColorizeOverlays", gColorizeIcons,
                    gGenColorizeIconsCheck, "Options/ColorizeIcons");
    UpdateColorizeControls();
    RefreshPreview();
}

// The background flag has no partner, so "Same Color" does not affect it.
void vmGenerationPanel::OnColorizeBackground(wxCommandEvent& event) {
    gColorizeBackground = event.IsChecked();
    WriteOption("Options/ColorizeBackground");
    UpdateColorizeControls();
    RefreshPreview();
}

// Turning the link on copies the icon's flag and colour to the overlays and writes both keys.
// Turning it off changes nothing that is drawn, so the handler returns before any refresh.
void vmGenerationPanel::OnSameColour(wxCommandEvent& event) {
    gColorizeIconsLinked = event.IsChecked();
    WriteOption("Options/ColorizeIconsLinked");
    if (!gColorizeIconsLinked) return;
    gColorizeOverlays = gColorizeIcons;
    gColourColorizeOverlays = gColourColorizeIcons;
    SetCheck(gGenColorizeOverlaysCheck, gColorizeOverlays);
    SetColourSwatch(gGenOverlayColourButton, gColourColorizeOverlays);
    WriteOption("Options/ColorizeOverlays");
    WriteOption("Options/ColorColorizeOverlays");
    UpdateColorizeControls();
    RefreshPreview();
}

// Picker events from other ids are skipped so they keep propagating. The chosen target is stored
// in colourTarget before ApplyColour reads it.
void vmGenerationPanel::OnColourChosen(wxColourPickerEvent& event) {
    switch (event.GetId()) {
    case genid::kIconColour: colourTarget = 0; break;
    case genid::kOverlayColour: colourTarget = 1; break;
    case genid::kBackgroundColour: colourTarget = 2; break;
    default: event.Skip(); return;
    }
    ApplyColour(event.GetColour());
}

void vmGenerationPanel::ApplyColour(const wxColour& colour) {
    // For example, target 0 with the link on sets both the icon and the overlay colour. Target 2
    // sets only the background. A target outside 0 to 2 changes nothing but still refreshes.
    const bool icon = colourTarget == 0 || (colourTarget == 1 && gColorizeIconsLinked);
    const bool overlay = colourTarget == 1 || (colourTarget == 0 && gColorizeIconsLinked);
    if (icon) {
        gColourColorizeIcons = colour;
        SetColourSwatch(gGenIconColourButton, colour);
        WriteOption("Options/ColorColorizeIcons");
    }
    if (overlay) {
        gColourColorizeOverlays = colour;
        SetColourSwatch(gGenOverlayColourButton, colour);
        WriteOption("Options/ColorColorizeOverlays");
    }
    if (colourTarget == 2) {
        gColourColorizeBackground = colour;
        SetColourSwatch(gGenBackgroundColourButton, colour);
        WriteOption("Options/ColorColorizeBackground");
    }
    RefreshPreview();
}

// ---- Line stroke --------------------------------------------------------------------------------

void vmGenerationPanel::OnLineStrokeSpin(wxSpinDoubleEvent& event) {
    // The spin value is stored as given. Only typed text goes through the 0.5 floor in
    // ApplyLineStrokeText.
    gCurrentIconSetInfo.LineStroke = event.GetValue();
    gCurrentIconSetInfo.SaveLineStroke();
    RefreshPreview();
}

void vmGenerationPanel::OnLineStrokeText(wxCommandEvent& event) {
    // Skip comes first, so the text event goes on propagating whichever return below is taken.
    event.Skip();
    // Text typed into the field (the spin control's inner text); other text events pass.
    if (!gGenLineStrokeSpin) return;
    // The event may come from the spin control's inner text field or from the spin control itself.
    // Both are accepted.
    if (event.GetEventObject() != gGenLineStrokeSpin->GetInner() && event.GetEventObject() != gGenLineStrokeSpin)
        return;
    ApplyLineStrokeText(gGenLineStrokeSpin->GetTextValue());
}

// For example, "0.2" stores 0.5. "1,5", "2.5px" and "" return false and leave the stroke alone.
// There is no upper bound.
bool vmGenerationPanel::ApplyLineStrokeText(const wxString& text) {
    double value = 0;
    if (!ParseWholeNumber(text, value)) return false;
    if (value < 0.5) value = 0.5;
    gCurrentIconSetInfo.LineStroke = value;
    gCurrentIconSetInfo.SaveLineStroke();
    RefreshPreview();
    return true;
}
