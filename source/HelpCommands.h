#pragma once
// The work of the language and preferences commands, apart from the main window.

class wxWindow;

/// The language dialog; a confirmed choice other than the current language first tells the user
/// that a restart applies it; the choice goes to gApplicationLanguage (stored at exit).
void RunLanguageCommand(wxWindow* parent);

/// The preferences sheet; after OK its options are stored at once, then one restart message that
/// names what changed (the language, the theme or both). Cancel changes and stores nothing.
void RunPreferencesCommand(wxWindow* parent);
