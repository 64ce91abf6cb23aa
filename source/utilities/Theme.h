#pragma once
// The interface theme: the system's dark-mode setting and the adaptation of interface SVG
// pictures to the dark theme.

#include <wx/string.h>

#include "utilities/Globals.h"  // gInterfaceColorMode

/// True when the desktop asks for a dark appearance.
bool IsSystemDarkTheme();

/// In the dark theme replaces the colours "#000000" and "#000" by "#E0E0E0", "#FCD0F9" by
/// "#80508A", and "#FFFFFF" and "#FFF" by "none" (case-sensitive, whole colour values only); in the
/// light theme leaves the text as it is.
void AdaptSvgColoursToTheme(wxString& svg);
