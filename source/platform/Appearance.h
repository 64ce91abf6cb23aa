#pragma once
// The desktop appearance the program asks for (GTK's dark-theme preference).

#include <string>

class wxMenuItem;
class wxWindow;

namespace platform {

/// Asks GTK for the dark or the light variant of the desktop theme for every window of the
/// program; native controls and the menu bar follow, also where GTK_THEME names the theme without
/// a variant. A desktop theme with one look only (one whose name says dark, such as "Adwaita-dark"
/// or "HighContrastInverse", or a light theme without a dark variant) gives way to its counterpart
/// of the same family, else to the toolkit's own theme in the requested variant. Call before the
/// first window is made. The request holds until the next call: a change of GTK's preference or
/// theme made by anything else in the program (the web engine's libraries, loaded with the first
/// web view) is undone.
void RequestDarkAppearance(bool dark);
/// Applies the request of RequestDarkAppearance again where GTK's preference no longer follows it
/// (after a web view is made); nothing before the first request.
void KeepRequestedAppearance();

/// Keeps a native dialog (the toolkit's file chooser, which picks its own size from the font when
/// it shows) within `maxWidth` x `maxHeight` pixels of window area once it shows.
void KeepNativeDialogWithin(wxWindow* dialog, int maxWidth, int maxHeight);

/// Shows the picture of an appended menu item even where the desktop hides menu pictures (GTK's
/// default): for items whose picture is their content, such as colour swatches.
void AlwaysShowMenuItemImage(wxMenuItem* item);

/// Gives a native control style rules of its own (GTK CSS), above the desktop theme's, for the
/// control and every part inside it: for native controls whose colours must follow the program's
/// theme where the desktop theme has no variant for it. A second call replaces the rules of the
/// first; empty rules remove them. False when the rules do not parse (nothing changes then).
bool SetControlStyleRules(wxWindow* window, const std::string& css);

}  // namespace platform
