#pragma once
// The configuration store: a wxFileConfig over the user's file (UserConfigFile, created with
// mode 0600) with the machine-wide file (GlobalConfigFile) as a read-only fallback. Keys are
// group paths and value names joined by "/", e.g. "Options/ApplicationLanguage".

class wxFileConfig;

namespace platform {

/// A new configuration store; the caller owns it (the program keeps it in gConfig). The user's
/// configuration folder is created when missing. Write values the program stores "at once" and
/// then call Flush().
wxFileConfig* CreateConfigStore();

/// A store with the values of both files that writes nothing back: changes stay in memory
/// (command-line runs, which must leave the user's settings as they are).
wxFileConfig* CreateReadOnlyConfigStore();

}  // namespace platform
