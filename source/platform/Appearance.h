#pragma once
// The desktop appearance the program asks for (GTK's dark-theme preference).

namespace platform {

/// Asks GTK for the dark or the light variant of the desktop theme for every window of the
/// program; native controls and the menu bar follow. Call before the first window is made.
void RequestDarkAppearance(bool dark);

}  // namespace platform
