#pragma once
// Locators of the outside programs Quillora works with (Inkscape for PS, EPS and PDF, FontForge
// for icon fonts, and the vector editors Illustrator, Affinity Designer, Inkscape and Stelvane)
// and the launcher that opens an icon file in an editor.
//
// Each locator first honours its environment variable ("INKSCAPE_EXE", "ADOBE_ILLUSTRATOR_EXE",
// "AFFINITY_DESIGNER_EXE", "STELVANE_EXE") when it names an executable file, then searches the
// program's names in the folders of platform::ProgramSearchFolders (PATH, /usr/local/bin,
// /usr/bin, /snap/bin, Flatpak exports).

#include <wx/string.h>

#include <vector>

/// "Options/InkscapeExePathname": the Inkscape found at start-up or by the latest run; empty
/// when there is none.
extern wxString gInkscapeExePathname;
/// Set when Inkscape was found at start-up (it then also joins the editors).
extern bool gInkscapeNewCommandLine;
/// The FontForge executable the font step starts, and whether one was found.
extern wxString gFontForgeExePathname;
extern bool gFontForgeAvailable;
/// Display names of the editors found at start-up, in the order of the "Edit Icon With" items,
/// and their executables (same index).
extern std::vector<wxString> gEditorNames;
extern std::vector<wxString> gEditorPaths;
/// "Options/StelvaneExePathname", "Options/IllustratorExePathname", "Options/AffinityExePathname":
/// the editors stored or found at start-up; empty when there is none.
extern wxString gStelvaneExePathname;
extern wxString gIllustratorExePathname;
extern wxString gAffinityExePathname;
/// "Options/VectorEditorPathnameNew": the default editor (the first one found unless stored).
extern wxString gVectorEditorPathnameNew;
/// Whether each editor's path is known.
extern bool gStelvaneAvailable;
extern bool gIllustratorAvailable;
extern bool gAffinityAvailable;
extern bool gInkscapeAvailable;

/// True and the path of Inkscape, or false and an empty path.
bool FindInkscape(wxString& path);
/// True and the path of Adobe Illustrator, or false and an empty path.
bool FindIllustrator(wxString& path);
/// True and the path of Affinity Designer, or false and an empty path.
bool FindAffinityDesigner(wxString& path);
/// True and the path of Stelvane, or false and an empty path.
bool FindStelvane(wxString& path);
/// The path of FontForge, or an empty text.
wxString FindFontForge();

/// Locates Inkscape and FontForge again before a run: fills gInkscapeExePathname,
/// gFontForgeExePathname and gFontForgeAvailable. True when Inkscape is available.
bool LocateGenerationPrograms();

/// Opens the file in the editor without waiting (the file reaches the editor as one argument,
/// whatever it contains); an empty file starts the editor alone. False when the editor cannot be
/// started.
bool LaunchExternalEditor(const wxString& executable, const wxString& file);
