#pragma once
// The cabinets carried inside quillora-setup: "MAIN" (the program, its pages and catalogues),
// "DATA" (the sample stock icons and the what's-new page of the user data folder) and "ICONS"
// (the program's and its document type's icons for the user's hicolor icon theme).

#include "core/Cabinet.h"
#include "core/CopyEngine.h"

#include <string>
#include <vector>

/// The embedded cabinet `name` ("MAIN" or "DATA"); false when this build carries no payload.
bool FindPayloadCabinet(const std::string& name, CabinetSource& cabinet);
/// What the copy page extracts: MAIN into gTargetDir, DATA into the user data folder (which also
/// sets gAppDataDir) and ICONS into the user's icon theme folder. Empty when this build carries no
/// payload or there is no user folder.
std::vector<CopyPart> PayloadCopyParts();
