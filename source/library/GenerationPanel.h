#pragma once
// The generation panel: the preview of the composed icons of the selection, stepping through the
// combinations, the overlay position, the colorization of icon, overlay and background, the line
// stroke of sets whose stroke can be adjusted, and the two buttons that send the combinations on.
// It keeps no settings of its own: everything lives in option globals, the selection globals and
// gCurrentIconSetInfo; window-wide work (overlay position, no overlay, add to collection, create
// icons) is posted to the main window as a menu command. The main window builds the controls and
// stores them in the gGen pointers below.

#include <wx/colour.h>
#include <wx/panel.h>

#include <functional>

class vmBitmapButton;
class vmCircleButton;
class vmGenerationReportCtrl;
class wxBitmapButton;
class wxBitmapToggleButton;
class wxCheckBox;
class wxColourPickerEvent;
class wxSpinDoubleEvent;
class wxStaticText;
class wxVmSpinCtrlDouble;

// The panel's controls, set once by the main window's builder; null before.
extern vmCircleButton* gGenPreviousButton;
extern wxStaticText* gGenCounterText;
extern vmCircleButton* gGenNextButton;
extern wxPanel* gGenSeparator1;
extern wxPanel* gGenSeparator2;
extern wxPanel* gGenSeparator3;
extern wxStaticText* gGenLineStrokeLabel;
extern wxVmSpinCtrlDouble* gGenLineStrokeSpin;
extern wxStaticText* gGenOverlayPositionLabel;
extern wxBitmapToggleButton* gGenOverlayTopLeftToggle;
extern wxBitmapToggleButton* gGenOverlayTopRightToggle;
extern wxBitmapToggleButton* gGenOverlayBottomRightToggle;
extern wxBitmapToggleButton* gGenOverlayBottomLeftToggle;
extern wxBitmapButton* gGenNoOverlayButton;
extern wxCheckBox* gGenColorizeIconsCheck;
extern wxBitmapButton* gGenIconColourButton;
extern wxBitmapToggleButton* gGenSameColourToggle;
extern wxCheckBox* gGenColorizeOverlaysCheck;
extern wxBitmapButton* gGenOverlayColourButton;
extern wxCheckBox* gGenColorizeBackgroundCheck;
extern wxBitmapButton* gGenBackgroundColourButton;
extern vmBitmapButton* gGenAddToCollectionButton;
extern vmBitmapButton* gGenCreateIconsButton;

/// What the panel asks of the program above it; empty parts do nothing.
struct GenerationPanelHost {
    /// Writes the option of that configuration key from its global at once.
    std::function<void(const char* key)> writeOption;
    /// Sets the pane caption.
    std::function<void(const wxString& caption)> setCaption;
    /// Shows a colour on one of the panel's colour buttons (their own swatch drawing); without it
    /// SetColourSwatch draws the swatch.
    std::function<void(wxBitmapButton* button, const wxColour& colour)> showColour;
};
extern GenerationPanelHost gGenerationPanelHost;

/// The swatch of a colour button: 50 x 14 pixels of the colour at the four screen scales.
void SetColourSwatch(wxBitmapButton* button, const wxColour& colour);

class vmGenerationPanel : public wxPanel {
public:
    vmGenerationPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                      const wxString& name = "panel");

    /// The preview the panel refreshes (set by the builder).
    void SetPreview(vmGenerationReportCtrl* preview) { m_preview = preview; }
    vmGenerationReportCtrl* GetPreview() const { return m_preview; }

    /// Shows the controls that apply to the selection and the icon set (the overlay position and
    /// colour only while the family has overlays), writes the counter and the pane caption, lays
    /// the panel out.
    void UpdateControls();
    /// Enables the colour buttons after their boxes and the icon panel's background option.
    void UpdateColorizeControls();
    /// The four position toggles from gGenerationPaneOverlayPos, "Same Color" from the link, the
    /// check boxes, swatches and line stroke from their globals; then UpdateControls.
    void SyncWithOptions();

    /// Which colour the colour commands change: 0 icon, 1 overlay, 2 background.
    int colourTarget = 0;
    /// Gives the target colour (and, when linked, its partner) the colour, updates the swatches,
    /// writes the keys and refreshes the preview. The colour buttons choose the colour themselves
    /// (palette menu or colour chooser) and report it with wxEVT_COLOURPICKER_CHANGED.
    void ApplyColour(const wxColour& colour);
    /// Stores a typed line stroke: the whole text must be a number ("C" format); below 0.5 gives
    /// 0.5. False (nothing changed) for any other text.
    bool ApplyLineStrokeText(const wxString& text);

private:
    void RefreshPreview();
    void Post(int id);
    void OnAddToCollection(wxCommandEvent& event);
    void OnCreateIcons(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnOverlayPosition(wxCommandEvent& event);
    void OnSameColour(wxCommandEvent& event);
    void OnNoOverlay(wxCommandEvent& event);
    void OnColorizeIcons(wxCommandEvent& event);
    void OnColorizeOverlays(wxCommandEvent& event);
    void OnColorizeBackground(wxCommandEvent& event);
    void OnColourChosen(wxColourPickerEvent& event);
    void OnLineStrokeSpin(wxSpinDoubleEvent& event);
    void OnLineStrokeText(wxCommandEvent& event);

    vmGenerationReportCtrl* m_preview = nullptr;
};

/// Ids of the panel's controls.
namespace genid {
constexpr int kAddToCollection = 1004;
constexpr int kCreateIcons = 1005;
constexpr int kNext = 1006;
constexpr int kPrevious = 1007;
constexpr int kTopLeft = 1008;
constexpr int kTopRight = 1009;
constexpr int kBottomRight = 1010;
constexpr int kBottomLeft = 1011;
constexpr int kColorizeIcons = 1014;
constexpr int kIconColour = 1015;
constexpr int kNoOverlay = 1018;
constexpr int kColorizeOverlays = 1019;
constexpr int kOverlayColour = 1020;
constexpr int kSameColour = 1021;
constexpr int kColorizeBackground = 1026;
constexpr int kBackgroundColour = 1027;
constexpr int kLineStroke = 1028;
}  // namespace genid
