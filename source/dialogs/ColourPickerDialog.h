#pragma once
// The program's own modal colour chooser: a saturation/brightness square with a hue strip, HSB,
// RGB and CMYK number fields, the HTML text, a preview of the new colour above the colour it
// opened with, and a row of recent-colour swatches. A change in any view updates the others.
//
//   VmColorPickerDialog dialog(parent, colour, _("Choose color"));
//   dialog.CentreOnParent(wxBOTH);
//   if (dialog.ShowModal() == wxID_OK) colour = dialog.GetCurrentColour();

#include <wx/dialog.h>

#include <array>

#include "utilities/ColorSpace.h"

class HueBar;
class PreviewPanel;
class SatValBox;
class wxBoxSizer;
class wxSpinDoubleEvent;
class wxStaticText;
class wxVmSpinCtrlDouble;
class wxVmTextCtrl;

class VmColorPickerDialog : public wxDialog {
public:
    /// Which view new values came from: that view is not rewritten (the square and the strip
    /// always are).
    enum Source { kSourceNone = 0, kSourceHsb = 1, kSourceRgb = 2, kSourceCmyk = 3, kSourceHtml = 4 };
    /// The number fields in the order they are created.
    enum Field { kHue, kSaturation, kBrightness, kRed, kGreen, kBlue, kCyan, kMagenta, kYellow, kBlack, kFieldCount };
    /// Ids of the recent-colour swatches: 6100 + index.
    static constexpr int kFirstSwatchId = 6100;
    /// Recent colours per swatch row.
    static constexpr int kSwatchesPerRow = 22;

    VmColorPickerDialog(wxWindow* parent, const wxColour& colour, const wxString& title);

    /// The colour the views show (alpha 255): the dialog's result.
    const wxColour& GetCurrentColour() const { return m_current; }
    /// The colour given at construction (black for an unset colour).
    const wxColour& GetInitialColour() const { return m_initial; }

    /// Makes the values the current colour and brings the views other than `source` up to date.
    void SetColourFromHsv(int hue, int saturation, int brightness, int source);
    void SetColourFromRgb(int red, int green, int blue, int source);

    // The parts, for the views' owners and for tests.
    wxVmSpinCtrlDouble* GetField(Field field) const { return m_fields[field]; }
    wxStaticText* GetFieldLabel(Field field) const { return m_labels[field]; }
    wxVmTextCtrl* GetHtmlField() const { return m_html; }
    HueBar* GetHueBar() const { return m_hueBar; }
    SatValBox* GetSatValBox() const { return m_satVal; }
    PreviewPanel* GetPreview() const { return m_preview; }
    /// The sizer of one swatch row (0 or 1); null for a second row that holds no swatch.
    wxBoxSizer* GetSwatchRow(int row) const { return row == 0 ? m_swatchRows[0] : m_swatchRows[1]; }

private:
    wxBoxSizer* LayOut();
    /// Writes the colour into every view except the source's (SetColourFromHsv, SetColourFromRgb).
    void ShowColour(const RgbValues& rgb, const HsbValues& hsb, int source);
    void AddSwatches(wxBoxSizer* swatches);
    /// The field's integer value.
    int FieldValue(Field field) const;
    /// Rewrites a valid HTML text in its normal form; false (and the warning) for an invalid one.
    bool NormaliseHtmlOrWarn();
    /// Ends the dialog with the id after the current event, focusing that button first.
    void EndLater(int id);

    void OnKeyDown(wxKeyEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHsbField(wxSpinDoubleEvent& event);
    void OnRgbField(wxSpinDoubleEvent& event);
    void OnCmykField(wxSpinDoubleEvent& event);
    void OnHueSlider(wxCommandEvent& event);
    void OnSatValSlider(wxCommandEvent& event);
    void OnHtmlText(wxCommandEvent& event);
    void OnSwatch(wxCommandEvent& event);

    HueBar* m_hueBar = nullptr;
    SatValBox* m_satVal = nullptr;
    PreviewPanel* m_preview = nullptr;
    std::array<wxVmSpinCtrlDouble*, kFieldCount> m_fields{};
    std::array<wxStaticText*, kFieldCount> m_labels{};
    wxVmTextCtrl* m_html = nullptr;
    std::array<wxBoxSizer*, 2> m_swatchRows{};
    wxColour m_initial;
    wxColour m_current;
    bool m_updating = false;
};
