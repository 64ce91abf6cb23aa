#pragma once
// Shots of the main window with icon sets to browse: the sample family the build packs, copied
// into the shots' private home so that nothing of the build is changed.

#include <wx/string.h>

namespace shots {

/// Points HOME and the XDG folders at the folder `name` below the run's own folder (RunFolder),
/// made empty on its first use.
void UseShotsHome(const char* name = "home");

/// Copies the build's sample stock icons below the private home (once per run) and points the
/// configuration store at them, with `set` ("Quill Basics/Line") as the selected node. Call after
/// ConfigureProgram. False when the build has no sample family.
bool UseSampleStockIcons(const wxString& set);

}  // namespace shots
