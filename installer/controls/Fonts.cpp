#include "controls/Fonts.h"

#include "core/UiScale.h"

#include <wx/display.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include <cstdlib>

wxFont gFontNote;
wxFont gFontNormal;
wxFont gFontBold;
wxFont gFontTitle;
wxFont gFontHeading;
wxFont gFontSubheading;

namespace {

wxFont MakeFont(int n, wxFontWeight weight, const wxString& face)
{
    wxFont font(wxFontInfo(wxSize(0, std::abs(InstallFontHeight(n)))).FaceName(face));
    font.SetNumericWeight(weight);
    return font;
}

} // namespace

void CreateInstallFonts()
{
    // GTK reports the device pixels per inch, while windows, fonts and drawing work in logical
    // pixels that GTK itself scales by the display's factor (GDK_SCALE): the installer's own scale
    // is the logical one, or everything would be enlarged twice.
    const wxDisplay display(0u);
    SetInstallUiScale(LogicalDpi(display.GetPPI().y, display.GetScaleFactor()));
    const wxString face = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
    const wxString heading = wxFontEnumerator::IsValidFacename("Open Sans") ? wxString("Open Sans") : face;
    gFontNote = MakeFont(11, wxFONTWEIGHT_NORMAL, face);
    gFontNormal = MakeFont(12, wxFONTWEIGHT_NORMAL, face);
    gFontBold = MakeFont(12, wxFONTWEIGHT_BOLD, face);
    gFontTitle = MakeFont(17, wxFONTWEIGHT_MEDIUM, face);
    gFontHeading = MakeFont(21, wxFONTWEIGHT_NORMAL, heading);
    gFontSubheading = MakeFont(14, wxFONTWEIGHT_NORMAL, heading);
}
