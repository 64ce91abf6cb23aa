/*
 * Builds and runs the program's own colour chooser dialog. The constructor creates the square,
 * strip, preview, ten number fields and HTML field, lays them out, fills them from the initial
 * colour and binds one handler per view. Each handler returns at once while m_updating is raised;
 * otherwise it reads its view and calls SetColourFromHsv or SetColourFromRgb, which both end in
 * ShowColour. ShowColour rewrites every view but the source one with m_updating raised, so its
 * writes do not echo back into the handlers. Enter and OK end the dialog only after the HTML text
 * checks out; Escape and closing cancel.
 */
#include "dialogs/ColourPickerDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>

#include "controls/DialogEnds.h"
#include "controls/InputWrappers.h"
#include "controls/MessageBox.h"
#include "controls/ThemeColours.h"
#include "dialogs/ColourPickerViews.h"
#include "utilities/ColorSpace.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"

namespace {

// One number field's label and largest value, in the order of the Field enum; every field's
// smallest value is 0, given when the field is created.
struct FieldSpec {
    const char* label;
    int maximum;
};
// Hue stops at 359, saturation, brightness and CMYK are percentages, and RGB channels are bytes.
constexpr FieldSpec kFieldSpecs[VmColorPickerDialog::kFieldCount] = {
    {"H:", 359}, {"S:", 100}, {"B:", 100}, {"R:", 255}, {"G:", 255},
    {"B:", 255}, {"C:", 100}, {"M:", 100}, {"Y:", 100}, {"K:", 100},
};

wxColour LabelColour() { return gInterfaceColorMode == 2 ? wxColour(255, 255, 255) : wxColour(20, 20, 20); }

wxSize Scaled(int width, int height) { return wxSize(ScaleByDpi(width), ScaleByDpi(height)); }

}  // namespace

VmColorPickerDialog::VmColorPickerDialog(wxWindow* parent, const wxColour& colour, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_initial(colour.IsOk() ? colour : *wxBLACK),
      m_current(m_initial) {
    SetName("VmColorPickerDialog");

    m_satVal = new SatValBox(this);
    m_hueBar = new HueBar(this);
    m_preview = new PreviewPanel(this);
    for (int f = 0; f < kFieldCount; ++f) {
        m_labels[f] = new wxStaticText(this, wxID_ANY, kFieldSpecs[f].label, wxDefaultPosition, Scaled(25, 16));
        m_labels[f]->SetForegroundColour(LabelColour());
        m_fields[f] = new wxVmSpinCtrlDouble(this, wxID_ANY, wxEmptyString, wxDefaultPosition, Scaled(55, 22),
                                             wxSP_ARROW_KEYS, 0, kFieldSpecs[f].maximum, 0, 1, "wxVmSpinCtrlDouble");
        m_fields[f]->SetDigits(0);
        // GTK puts its two step buttons beside the number: keep room for three digits, and never
        // less height than GTK's own minimum for the field (a squeezed field loses its buttons).
        const wxSize best = m_fields[f]->GetInner()->GetBestSize();
        // The larger of 55 scaled pixels and the best width plus 8 scaled pixels; with a best
        // width of 60 at scale 1 the field gets 68.
        const int width = std::max(ScaleByDpi(55), best.x + ScaleByDpi(8));
        m_fields[f]->SetInitialSize(wxSize(width, std::max(ScaleByDpi(22), best.y + 2)));
    }
    m_html = new wxVmTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, Scaled(55, 22), 0,
                              wxDefaultValidator, "text");
    // Room for the widest value ("#WWWWWW" in the field's font) with GTK's own padding around it.
    wxTextCtrl* htmlInner = m_html->GetInner();
    const int htmlWidth = htmlInner->GetSizeFromTextSize(htmlInner->GetTextExtent("#WWWWWW").x).x + ScaleByDpi(8);
    m_html->SetInitialSize(wxSize(std::max(ScaleByDpi(55), htmlWidth), ScaleByDpi(22)));

    // The layout needs every control created above; SetSizerAndFit hands the sizer tree to the
    // dialog and sizes the dialog to it.
    SetSizerAndFit(LayOut());

    Bind(wxEVT_CHAR_HOOK, &VmColorPickerDialog::OnKeyDown, this);
    Bind(wxEVT_CLOSE_WINDOW, &VmColorPickerDialog::OnCloseWindow, this);
    Bind(wxEVT_TEXT, &VmColorPickerDialog::OnHtmlText, this, m_html->GetId());
    Bind(wxEVT_BUTTON, &VmColorPickerDialog::OnOK, this, wxID_OK);

    // The spin handlers are bound only after this first fill, and the text handler returns early
    // while ShowColour holds m_updating, so the fill reaches no handler.
    SetColourFromRgb(m_initial.Red(), m_initial.Green(), m_initial.Blue(), kSourceNone);

    for (Field f : {kHue, kSaturation, kBrightness})
        Bind(wxEVT_SPINCTRLDOUBLE, &VmColorPickerDialog::OnHsbField, this, m_fields[f]->GetId());
    for (Field f : {kRed, kGreen, kBlue})
        Bind(wxEVT_SPINCTRLDOUBLE, &VmColorPickerDialog::OnRgbField, this, m_fields[f]->GetId());
    for (Field f : {kCyan, kMagenta, kYellow, kBlack})
        Bind(wxEVT_SPINCTRLDOUBLE, &VmColorPickerDialog::OnCmykField, this, m_fields[f]->GetId());
    Bind(wxEVT_SLIDER, &VmColorPickerDialog::OnHueSlider, this, m_hueBar->GetId());
    Bind(wxEVT_SLIDER, &VmColorPickerDialog::OnSatValSlider, this, m_satVal->GetId());
    // The id range reaches past the 44 swatches AddSwatches can make; OnSwatch checks each index
    // against gRecentColors.
    Bind(wxEVT_BUTTON, &VmColorPickerDialog::OnSwatch, this, kFirstSwatchId, kFirstSwatchId + 64);

    // The HTML text starts focused and wholly selected, so typing replaces it at once.
    m_html->GetInner()->SetFocus();
    m_html->SetSelection(-1, -1);
}

wxBoxSizer* VmColorPickerDialog::LayOut() {
    // Falls back to the dialog's own font made bold when gUiFontBold is not set up.
    const wxFont bold = gUiFontBold.IsOk() ? gUiFontBold : GetFont().Bold();
    const auto label = [&](const wxString& text, int width, bool isBold) {
        auto* l = new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, Scaled(width, 16));
        if (isBold) l->SetFont(bold);
        l->SetForegroundColour(LabelColour());
        return KeepWholeText(l);
    };

    // Four columns side by side: the square under its heading, the hue strip, the preview with the
    // HSB, RGB and HTML fields, and the OK and Cancel buttons above the CMYK fields.
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* square = new wxBoxSizer(wxVERTICAL);
    square->Add(label(_("Select Color"), 120, true), 0, wxLEFT, ScaleByDpi(10));
    square->AddSpacer(ScaleByDpi(5));
    square->Add(m_satVal, 0, wxLEFT, ScaleByDpi(10));
    top->Add(square, 0, wxALL, ScaleByDpi(5));
    top->AddSpacer(ScaleByDpi(10));

    auto* strip = new wxBoxSizer(wxVERTICAL);
    // 21 scaled pixels are the heading's 16 plus the 5 below it, so the strip's top lines up with
    // the square's.
    strip->AddSpacer(ScaleByDpi(21));
    strip->Add(m_hueBar);
    top->Add(strip, 0, wxALL, ScaleByDpi(5));
    top->AddSpacer(ScaleByDpi(10));

    auto* values = new wxBoxSizer(wxVERTICAL);
    values->Add(label(_("Preview"), 90, true));
    values->AddSpacer(ScaleByDpi(5));
    values->Add(m_preview);
    values->AddSpacer(ScaleByDpi(10));
    for (Field f : {kHue, kSaturation, kBrightness, kRed, kGreen, kBlue}) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(ScaleByDpi(15));
        row->Add(m_labels[f], 0, wxALIGN_CENTER_VERTICAL);
        row->Add(m_fields[f]);
        // Wider gaps after Brightness (12) and Blue (10) than inside a group (5) set the HSB, RGB
        // and HTML groups apart.
        const int below = f == kBrightness ? 12 : f == kBlue ? 10 : 5;
        values->Add(row, 0, wxBOTTOM, ScaleByDpi(below));
    }
    auto* htmlRow = new wxBoxSizer(wxHORIZONTAL);
    htmlRow->Add(label(_("HTML:"), 44, false), 0, wxTOP, ScaleByDpi(7));
    htmlRow->Add(m_html, 0, wxTOP, ScaleByDpi(4));
    values->Add(htmlRow, 0, wxBOTTOM, ScaleByDpi(10));
    top->Add(values, 0, wxALL, ScaleByDpi(5));
    top->AddSpacer(ScaleByDpi(10));

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->AddSpacer(ScaleByDpi(21));
    buttons->Add(KeepWholeText(new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, Scaled(90, 24))), 0,
                 wxRIGHT, ScaleByDpi(10));
    buttons->AddSpacer(ScaleByDpi(10));
    buttons->Add(KeepWholeText(new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, Scaled(90, 24))), 0,
                 wxBOTTOM, ScaleByDpi(10));
    buttons->AddSpacer(ScaleByDpi(108));
    for (Field f : {kCyan, kMagenta, kYellow, kBlack}) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_labels[f], 0, wxLEFT | wxALIGN_CENTER_VERTICAL, ScaleByDpi(3));
        row->Add(m_fields[f]);
        buttons->Add(row, 0, wxBOTTOM, ScaleByDpi(5));
    }
    top->Add(buttons, 0, wxALL, ScaleByDpi(5));
    top->AddSpacer(ScaleByDpi(10));

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->AddSpacer(ScaleByDpi(5));
    main->Add(top);
    main->AddSpacer(ScaleByDpi(2));
    main->Add(label(_("Recently Used"), 120, true), 0, wxLEFT, ScaleByDpi(15));
    main->AddSpacer(ScaleByDpi(5));
    auto* swatches = new wxBoxSizer(wxVERTICAL);
    AddSwatches(swatches);
    main->Add(swatches, 0, wxLEFT, ScaleByDpi(15));
    main->AddSpacer(ScaleByDpi(15));
    return main;
}

void VmColorPickerDialog::AddSwatches(wxBoxSizer* swatches) {
    m_swatchRows[0] = new wxBoxSizer(wxHORIZONTAL);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    // At most two rows of kSwatchesPerRow, so 44 swatches; a swatch's id is kFirstSwatchId plus
    // its index in gRecentColors, as OnSwatch expects. With 30 recent colours the first row takes
    // indexes 0 to 21 and the second 22 to 29, ids 6122 to 6129.
    const size_t count = std::min(gRecentColors.size(), size_t(2 * kSwatchesPerRow));
    for (size_t i = 0; i < count; ++i) {
        auto* swatch = new ColourSwatch(this, kFirstSwatchId + int(i), gRecentColors[i]);
        (i < size_t(kSwatchesPerRow) ? m_swatchRows[0] : second)->Add(swatch, 0, wxRIGHT, ScaleByDpi(2));
    }
    swatches->Add(m_swatchRows[0]);
    // A second row that got no swatch is never added to the tree, so it is deleted here and
    // m_swatchRows[1] stays null, which GetSwatchRow then returns.
    if (second->IsEmpty()) {
        delete second;
    } else {
        swatches->Add(second, 0, wxTOP, ScaleByDpi(2));
        m_swatchRows[1] = second;
    }
}

void VmColorPickerDialog::SetColourFromHsv(int hue, int saturation, int brightness, int source) {
    // The HSB values are shown as given and only RGB is derived from them, so a colour at
    // brightness 0 keeps its given hue and saturation in the fields and the square.
    ShowColour(HsvToRgb(hue, saturation, brightness), HsbValues{hue, saturation, brightness}, source);
}

void VmColorPickerDialog::SetColourFromRgb(int red, int green, int blue, int source) {
    ShowColour(RgbValues{red, green, blue}, RgbToHsv(red, green, blue), source);
}

void VmColorPickerDialog::ShowColour(const RgbValues& rgb, const HsbValues& hsb, int source) {
    m_updating = true;
    // Fields are set without events; the HTML field's text event finds m_updating raised.
    if (source != kSourceHsb) {
        m_fields[kHue]->SetValue(hsb.hue);  // a hue rounded to 360 shows as the field's maximum
        m_fields[kSaturation]->SetValue(hsb.saturation);
        m_fields[kBrightness]->SetValue(hsb.brightness);
    }
    if (source != kSourceRgb) {
        m_fields[kRed]->SetValue(rgb.red);
        m_fields[kGreen]->SetValue(rgb.green);
        m_fields[kBlue]->SetValue(rgb.blue);
    }
    // CMYK is always derived from the RGB values, whichever view changed.
    const CmykValues cmyk = RgbToCmyk(rgb.red, rgb.green, rgb.blue);
    if (source != kSourceCmyk) {
        m_fields[kCyan]->SetValue(cmyk.cyan);
        m_fields[kMagenta]->SetValue(cmyk.magenta);
        m_fields[kYellow]->SetValue(cmyk.yellow);
        m_fields[kBlack]->SetValue(cmyk.black);
    }
    // The result is opaque whatever alpha the initial colour had.
    m_current = wxColour(rgb.red, rgb.green, rgb.blue, 255);
    m_preview->Refresh();
    if (source != kSourceHtml) m_html->SetValue(FormatHtmlColour(rgb.red, rgb.green, rgb.blue).Upper());
    // A hue of 360 from RgbToHsv is drawn as 359 on the strip and in the square's gradient.
    const int shownHue = std::clamp(hsb.hue, 0, 359);
    m_hueBar->SetHue(shownHue);
    m_hueBar->Refresh();
    m_satVal->SetHue(shownHue);
    m_satVal->SetSaturation(hsb.saturation);
    m_satVal->SetBrightness(hsb.brightness);
    m_satVal->Refresh();
    m_updating = false;
}

// Truncates the field's double value toward zero.
int VmColorPickerDialog::FieldValue(Field field) const { return static_cast<int>(m_fields[field]->GetValue()); }

bool VmColorPickerDialog::NormaliseHtmlOrWarn() {
    const wxString normal = NormaliseHtmlColour(m_html->GetValue());
    // An empty result from NormaliseHtmlColour marks the text invalid.
    if (!normal.empty()) {
        // Writing the normal form raises a text event with m_updating lowered, so OnHtmlText sets
        // the colour from it once more.
        m_html->SetValue(normal);
        return true;
    }
    ShowMessageBox(_("Please enter a valid HTML color:\n#RGB or #RRGGBB (hex digits only)."), wxOK | wxICON_WARNING,
                   wxEmptyString, wxEmptyString, nullptr);
    // The dialog stays open and the HTML field gets the focus back so the text can be corrected.
    m_html->GetInner()->SetFocus();
    return false;
}

void VmColorPickerDialog::EndLater(int id) {
    // Deferred with CallAfter, so the dialog ends only after the key, close or button handler that
    // asked for it has returned.
    CallAfter([this, id] {
        if (wxWindow* button = FindWindow(id)) button->SetFocus();
        SetReturnCode(id);
        // Shown modelessly, the dialog is hidden instead and the return code waits for the caller.
        if (IsModal())
            EndModal(id);
        else
            Hide();
    });
}

void VmColorPickerDialog::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Enter ends with OK only for a valid HTML text; an invalid one leaves the warning and keeps
    // the dialog open.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        if (NormaliseHtmlOrWarn()) EndLater(wxID_OK);
        return;
    }
    if (key == WXK_ESCAPE) {
        EndLater(wxID_CANCEL);
        return;
    }
    // Any other key goes on to the focused control.
    event.Skip();
}

// Closing counts as Cancel; the close event is not passed on, so only EndLater acts on it.
void VmColorPickerDialog::OnCloseWindow(wxCloseEvent&) { EndLater(wxID_CANCEL); }

void VmColorPickerDialog::OnOK(wxCommandEvent& event) {
    // Passing the event on lets the dialog's standard OK handling end it; an invalid HTML text
    // swallows the click.
    if (NormaliseHtmlOrWarn()) event.Skip();
}

void VmColorPickerDialog::OnHsbField(wxSpinDoubleEvent&) {
    if (m_updating) return;
    // All three HSB fields are read, not just the one that changed.
    SetColourFromHsv(FieldValue(kHue), FieldValue(kSaturation), FieldValue(kBrightness), kSourceHsb);
}

void VmColorPickerDialog::OnRgbField(wxSpinDoubleEvent&) {
    if (m_updating) return;
    SetColourFromRgb(FieldValue(kRed), FieldValue(kGreen), FieldValue(kBlue), kSourceRgb);
}

void VmColorPickerDialog::OnCmykField(wxSpinDoubleEvent&) {
    if (m_updating) return;
    // CMYK goes to RGB, then to HSB, and is applied with kSourceCmyk so the four CMYK fields keep
    // what was typed while the others follow.
    const RgbValues rgb = CmykToRgb(FieldValue(kCyan), FieldValue(kMagenta), FieldValue(kYellow), FieldValue(kBlack));
    const HsbValues hsb = RgbToHsv(rgb.red, rgb.green, rgb.blue);
    SetColourFromHsv(hsb.hue, hsb.saturation, hsb.brightness, kSourceCmyk);
}

void VmColorPickerDialog::OnHueSlider(wxCommandEvent& event) {
    if (m_updating) return;
    // The event's integer is the strip's hue; saturation and brightness come from the square.
    // kSourceNone rewrites every field, HSB included.
    SetColourFromHsv(event.GetInt(), m_satVal->GetSaturation(), m_satVal->GetBrightness(), kSourceNone);
}

void VmColorPickerDialog::OnSatValSlider(wxCommandEvent& event) {
    if (m_updating) return;
    // The square packs saturation x 256 + brightness: 16726 unpacks to saturation 65 (16726 >> 8)
    // and brightness 86 (16726 & 255).
    SetColourFromHsv(m_hueBar->GetHue(), (event.GetInt() >> 8) & 255, event.GetInt() & 255, kSourceNone);
}

void VmColorPickerDialog::OnHtmlText(wxCommandEvent&) {
    if (m_updating) return;
    const wxString text = wxString(m_html->GetValue()).Trim(true).Trim(false);
    // Partial or invalid text sets nothing, so the other views keep the last valid colour until
    // the text becomes valid.
    if (!IsValidHtmlColour(text)) return;
    const wxColour colour = ParseHtmlColour(text);
    // kSourceHtml leaves the text as typed instead of rewriting it during the edit.
    if (colour.IsOk()) SetColourFromRgb(colour.Red(), colour.Green(), colour.Blue(), kSourceHtml);
}

void VmColorPickerDialog::OnSwatch(wxCommandEvent& event) {
    if (m_updating) return;
    const int index = event.GetId() - kFirstSwatchId;
    // The id maps back to an index in gRecentColors; an index out of range or an unset entry is
    // ignored.
    if (index < 0 || size_t(index) >= gRecentColors.size() || !gRecentColors[index].IsOk()) return;
    const wxColour& colour = gRecentColors[index];
    const HsbValues hsb = RgbToHsv(colour.Red(), colour.Green(), colour.Blue());
    // Applied through HSB with kSourceNone, so every view, the HSB fields included, is rewritten.
    SetColourFromHsv(hsb.hue, hsb.saturation, hsb.brightness, kSourceNone);
}
