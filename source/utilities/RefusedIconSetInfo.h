#pragma once
// Icon-set information files the program refused: what IconSetInfo::LoadInfo could not read, kept
// until the window or the command line says it.

#include <wx/string.h>

#include <vector>

/// An icon-set information file that was refused: its set ("Family/Set"), the file, and why.
struct RefusedIconSetInfo {
    wxString set;
    wxString path;
    wxString why;
};

/// The information files refused since the last call, each file (as it stands) once a run, however
/// often its set is loaded and on whichever thread; taking empties the list. The window and the
/// command line say each of them.
std::vector<RefusedIconSetInfo> TakeRefusedIconSetInfo();

/// The line the command line prints for a refused file: the set, the file and why.
wxString RefusedIconSetInfoLine(const RefusedIconSetInfo& refused);
