#pragma once
// The installer's windowed run: the application object and its hidden main frame, which runs the
// installation of the mode (wizard or repair) as soon as its event loop starts and closes when it
// is done. Quiet mode and the command-line help never come here: they run without a display.

#include <memory>

class InstallSteps;
class wxWindow;

/// The steps of a windowed run: the wizard and repair sheets over `owner`, the start of the
/// installed program; the desktop shortcut and a quiet copy go to `base`.
std::unique_ptr<InstallSteps> MakeGuiSteps(InstallSteps& base, wxWindow* owner);

/// True when a display is there to show windows on (DISPLAY or WAYLAND_DISPLAY is set).
bool DisplayAvailable();

/// Runs the windowed installation with the toolkit; the follow-up steps (desktop shortcut, start
/// of the installed program) and a quiet copy go to `steps`. Returns the exit code.
int RunInstallerGui(int argc, char** argv, InstallSteps& steps);
