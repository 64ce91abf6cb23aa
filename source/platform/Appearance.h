#pragma once
// The desktop appearance the program asks for (GTK's dark-theme preference).

class wxMenuItem;

namespace platform {

/// Asks GTK for the dark or the light variant of the desktop theme for every window of the
/// program; native controls and the menu bar follow. Call before the first window is made.
void RequestDarkAppearance(bool dark);

/// Shows the picture of an appended menu item even where the desktop hides menu pictures (GTK's
/// default): for items whose picture is their content, such as colour swatches.
void AlwaysShowMenuItemImage(wxMenuItem* item);

}  // namespace platform
