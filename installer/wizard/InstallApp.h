#pragma once
// The installer's windowed run: the application object and its hidden main frame, which runs the
// installation of the mode (wizard or repair) as soon as its event loop starts and closes when it
// is done. Quiet mode and the command-line help never come here: they run without a display.

class InstallSteps;

/// Runs the windowed installation with the toolkit; the follow-up steps (desktop shortcut, start
/// of the installed program) and a quiet copy go to `steps`. Returns the exit code.
int RunInstallerGui(int argc, char** argv, InstallSteps& steps);
