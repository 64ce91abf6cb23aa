#pragma once
// Shots of the main window with icon sets to browse: the sample family the build packs, copied
// into the shots' private home so that nothing of the build is changed.

#include <wx/string.h>

namespace shots {

/// Points HOME and the XDG folders at one fresh folder below /tmp, made on the first call of the
/// run (QUILLORA_SHOTS_HOME remembers it for the later ones).
void UseShotsHome();

/// Copies the build's sample stock icons below the private home (once per run) and points the
/// configuration store at them, with `set` ("Quill Basics/Line") as the selected node. Call after
/// ConfigureProgram. False when the build has no sample family.
bool UseSampleStockIcons(const wxString& set);

}  // namespace shots
