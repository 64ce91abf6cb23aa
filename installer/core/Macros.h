#pragma once
// Macros in the installer's texts, paths and registry names: "{Name}" is replaced by its value
// from the string table, the installer state or the system. Names are compared exactly; an unknown
// or empty name gives "##UNKNOWN MACRO##". Values are not expanded again.
//
// {ProgramFilesDir}  the folder for per-user programs: $HOME/.local/opt
// {CommonFilesDir}   the per-user shared data folder: $XDG_DATA_HOME
// {ProductName} {ProductVersion} {AppName} {AppNameNoVer} {Edition} {AppVelmora} {ExeName}
// {HelpName}         strings of the string table
// {TargetDir} {PF}   gTargetDir
// {AD}               the per-user data folder (GetAppDataFolder)
// {TargetDrive}      "C:" for a drive-letter path; the root "/" for an absolute path
// {EspaceLibre}      free space at gTargetDir; {EspaceRequis} string 5000 as a size
// {CopyDir} {CopyFile}  the file being extracted

#include <string>

/// Replaces every macro of `text`, in place.
void ExpandMacros(std::string& text);
/// The expanded copy of `text`.
std::string ExpandedText(const std::string& text);
