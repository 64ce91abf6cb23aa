#include "generation/ExternalPrograms.h"

#include "platform/Process.h"
#include "platform/ProgramSearch.h"

#include <cstdlib>

wxString gInkscapeExePathname;
bool gInkscapeNewCommandLine = false;
wxString gFontForgeExePathname;
bool gFontForgeAvailable = false;
std::vector<wxString> gEditorNames;
std::vector<wxString> gEditorPaths;
wxString gStelvaneExePathname;
wxString gIllustratorExePathname;
wxString gAffinityExePathname;
wxString gVectorEditorPathnameNew;
bool gStelvaneAvailable = false;
bool gIllustratorAvailable = false;
bool gAffinityAvailable = false;
bool gInkscapeAvailable = false;

namespace {

/// The variable's value when it names an executable file, else empty.
wxString ExecutableFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return wxString();
    const wxString path = wxString::FromUTF8(value);
    return platform::IsExecutableFile(path) ? path : wxString();
}

/// The common end of the locators: the variable's program, else the first of the names found.
bool Locate(const char* variable, const std::vector<wxString>& names, wxString& path) {
    path = ExecutableFromEnvironment(variable);
    if (path.empty()) path = platform::FindProgram(names);
    return !path.empty();
}

}  // namespace

bool FindInkscape(wxString& path) {
    // The Flatpak export is named after the application id.
    return Locate("INKSCAPE_EXE", {"inkscape", "org.inkscape.Inkscape"}, path);
}

bool FindIllustrator(wxString& path) {
    return Locate("ADOBE_ILLUSTRATOR_EXE", {"illustrator"}, path);
}

bool FindAffinityDesigner(wxString& path) {
    return Locate("AFFINITY_DESIGNER_EXE", {"affinity-designer-2", "affinity-designer", "affinity"}, path);
}

bool FindStelvane(wxString& path) {
    return Locate("STELVANE_EXE", {"stelvane"}, path);
}

wxString FindFontForge() {
    wxString path;
    Locate("FONTFORGE_EXE", {"fontforge", "org.fontforge.FontForge"}, path);
    return path;
}

bool LocateGenerationPrograms() {
    FindInkscape(gInkscapeExePathname);
    gFontForgeExePathname = FindFontForge();
    gFontForgeAvailable = !gFontForgeExePathname.empty();
    return !gInkscapeExePathname.empty();
}

bool LaunchExternalEditor(const wxString& executable, const wxString& file) {
    // Without a file the editor starts alone rather than with an empty argument.
    if (file.empty()) return platform::StartDetachedProcess({executable});
    return platform::StartDetachedProcess({executable, file});
}
