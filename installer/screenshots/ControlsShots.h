#pragma once
// Pictures of the installer's own controls for the screenshot program.

#include <functional>

class wxWindow;

/// Shows each picture window and hands it to `save` with its name.
void ShootInstallerControls(const std::function<void(wxWindow*, const char*)>& save);
