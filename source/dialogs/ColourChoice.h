#pragma once
// Choosing a colour: the single entry to the colour chooser (the program's picker or the system's
// colour dialog), the colour pop-up menu of the loaded palettes followed by "Choose Color...", and
// a colour button that puts both together for panels and dialogs.
//
// A panel usually needs only the button:
//
//   ColourChoiceOptions options;
//   options.title = _("Colorize Icons - Choose Color");
//   auto* button = new vmColourChoiceButton(panel, 1015, gColourColorizeIcons, options,
//                                           wxDefaultPosition, wxSize(ScaleByDpi(66), ScaleByDpi(26)));
//   button->Bind(wxEVT_COLOURPICKER_CHANGED, [](wxColourPickerEvent& e) { use(e.GetColour()); });
//   button->SetColour(colour);   // from code: redraws the swatch, sends no event
//
// Pressing the button loads the palettes (once per run) and pops up the menu at the button's left
// edge, one pixel above its bottom edge; without any palette the chooser opens at once. A choice
// sends wxEVT_COLOURPICKER_CHANGED with the button's id; cancelling sends nothing.

#include <wx/bmpbuttn.h>
#include <wx/clrpicker.h>
#include <wx/menu.h>

#include <memory>

#include "library/ColourMenu.h"  // the pop-up menu of the palettes
#include "library/ColourPalettes.h"

/// Opens the colour chooser on the colour: the program's picker when gUseVelmoraColorPicker is on,
/// else the system colour dialog. An empty title gives "Choose color", a null parent the main
/// window. True, with the colour replaced, when the user confirmed; false (colour unchanged)
/// otherwise. The recent colours are left to the caller (AddRecentColor).
bool ChooseColour(wxColour& colour, const wxString& title = wxEmptyString, wxWindow* parent = nullptr);

/// How a colour button chooses.
struct ColourChoiceOptions {
    /// The chooser's caption; empty gives "Choose color".
    wxString title;
    /// The swatch drawn on the button, in device-independent pixels.
    wxSize swatchSize{60, 14};
    /// Whether a colour taken from a palette also goes to the recent colours (a colour confirmed in
    /// the chooser always does).
    bool paletteChoiceIsRecent = true;
    /// The highest palette menu id offered (kPaletteMenuLastId, or 8001 for ten palettes).
    int lastPaletteId = kPaletteMenuLastId;
};

/// A button showing a swatch of its colour that opens the colour pop-up menu. Disabled, it shows
/// a grey swatch.
class vmColourChoiceButton : public wxBitmapButton {
public:
    vmColourChoiceButton(wxWindow* parent, wxWindowID id, const wxColour& colour,
                         const ColourChoiceOptions& options = ColourChoiceOptions(),
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = 0, const wxString& name = "colourChoiceButton");

    const wxColour& GetColour() const { return m_colour; }
    /// Sets the colour and redraws the swatch; no event.
    void SetColour(const wxColour& colour);
    const ColourChoiceOptions& GetOptions() const { return m_options; }

    /// Acts on an item of the pop-up menu as a choice of the user: kChooseColourMenuId opens the
    /// chooser, a palette id takes its colour; any other id, or a cancelled chooser, does nothing.
    /// True when the colour changed hands (the change event was sent).
    bool ApplyMenuChoice(int id);

private:
    void OnClick(wxCommandEvent& event);
    void UpdateSwatch();
    void SendChange();

    wxColour m_colour;
    ColourChoiceOptions m_options;
};
