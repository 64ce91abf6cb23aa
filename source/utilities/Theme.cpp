/*
 * Reports whether the desktop appearance is dark and rewrites fixed colour literals in SVG text,
 * only when gInterfaceColorMode is 2. The rewriting matches case-sensitively and only at whole
 * colour values, so "#fff" and the "#000" inside "#0000AA" are left alone.
 */
#include "utilities/Theme.h"

#include "utilities/Globals.h"  // gInterfaceColorMode

#include <wx/settings.h>

namespace {

bool IsHexDigit(wxUniChar c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// Replaces `from` where it is a whole colour value: not followed by a further hexadecimal digit.
void ReplaceColour(wxString& text, const wxString& from, const wxString& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != wxString::npos) {
        const size_t end = at + from.length();
        // A match followed by a further hex digit is part of a longer colour, such as "#000"
        // inside "#0000AA", and is skipped.
        if (end < text.length() && IsHexDigit(text[end])) {
            at = end;
            continue;
        }
        text.replace(at, from.length(), to);
        // The search resumes after the inserted text, so a replacement is never scanned again.
        at += to.length();
    }
}

}  // namespace

bool IsSystemDarkTheme() {
    return wxSystemSettings::GetAppearance().IsDark();
}

void AdaptSvgColoursToTheme(wxString& svg) {
    // Any mode other than 2 leaves the SVG untouched.
    if (gInterfaceColorMode != 2) return;
    ReplaceColour(svg, "#000000", "#E0E0E0");
    ReplaceColour(svg, "#000", "#E0E0E0");
    ReplaceColour(svg, "#FCD0F9", "#80508A");
    ReplaceColour(svg, "#FFFFFF", "none");
    ReplaceColour(svg, "#FFF", "none");
}
