/*
 * Holds the installer's shared screen scale, check-box strip, fonts and banner texts as globals
 * and fills them in one pass. InitInstallerUi reads the display's pixels per inch. SetUiScale
 * derives the scale and the check-box strip from that reading, CreateInstallerFonts builds the six
 * fonts for the same density, and LoadBannerTexts fetches the two banner strings.
 */
#include "controls/UiState.h"

#include "core/StringTable.h"

#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/gdicmn.h>

double gUiScale = 1.0;
int gCheckBoxSize = 13;
int gCheckBoxBitmapId = 147;
std::string gProductDisplayName;
std::string gEditionLine;
wxFont gFontNote;
wxFont gFontNormal;
wxFont gFontBold;
wxFont gFontTitle;
wxFont gFontHeading;
wxFont gFontSubheading;

int ScaleForDpi(int n)
{
    // Never shrinks. At or below scale 1 the value is returned unchanged; above it, the product is
    // truncated, so 13 at scale 1.5 gives 19.
    return gUiScale <= 1.0 ? n : static_cast<int>(n * gUiScale);
}

CheckBoxStrip CheckBoxStripForScale(double scale)
{
    if (scale < 1.25)
        return {13, 147};
    if (scale < 1.5)
        return {16, 148};
    if (scale < 2.0)
        return {20, 149};
    return {26, 150};
}

void SetUiScale(int pixelsPerInch)
{
    // A zero or negative reading is taken as 96 ppi, which is scale 1. A reading of 144 ppi gives
    // 1.5, which falls in the band below 2.0 and picks the 20-pixel box.
    gUiScale = (pixelsPerInch > 0 ? pixelsPerInch : 96) / 96.0;
    const CheckBoxStrip strip = CheckBoxStripForScale(gUiScale);
    gCheckBoxSize = strip.boxSize;
    gCheckBoxBitmapId = strip.bitmapId;
}

void LoadBannerTexts()
{
    gProductDisplayName = LoadResourceText(5006);
    gEditionLine = LoadResourceText(8004);
}

namespace {

wxFont MakeFont(int n, int pixelsPerInch, wxFontWeight weight, const wxString& face)
{
    wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName(face));
    // The pixel height of n points at 96 pixels per inch, on this screen.
    font.SetPixelSize(wxSize(0, n * pixelsPerInch / 96));
    font.SetNumericWeight(weight);
    return font;
}

} // namespace

void CreateInstallerFonts(int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        pixelsPerInch = 96;
    // Each face falls back when the system lacks it: the control face falls back to "Sans", and
    // the heading face falls back to whatever the control face became.
    const wxString normal = wxFontEnumerator::IsValidFacename("Segoe UI") ? "Segoe UI" : "Sans";
    const wxString heading = wxFontEnumerator::IsValidFacename("Open Sans") ? "Open Sans" : normal;
    gFontNote = MakeFont(11, pixelsPerInch, wxFONTWEIGHT_NORMAL, normal);
    gFontNormal = MakeFont(12, pixelsPerInch, wxFONTWEIGHT_NORMAL, normal);
    gFontBold = MakeFont(12, pixelsPerInch, wxFONTWEIGHT_BOLD, normal);
    gFontTitle = MakeFont(17, pixelsPerInch, wxFONTWEIGHT_MEDIUM, normal);
    gFontHeading = MakeFont(21, pixelsPerInch, wxFONTWEIGHT_NORMAL, heading);
    gFontSubheading = MakeFont(14, pixelsPerInch, wxFONTWEIGHT_NORMAL, heading);
}

void InitInstallerUi()
{
    const int ppi = wxGetDisplayPPI().y;
    SetUiScale(ppi);
    CreateInstallerFonts(ppi > 0 ? ppi : 96);
    LoadBannerTexts();
}
