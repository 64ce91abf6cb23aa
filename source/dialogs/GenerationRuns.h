#pragma once
// The interactive generation runs: the collection run (every item of a collection) and the
// selection run (every selected icon with every selected overlay). Each locates the outside
// programs, loads the generation options, shows the export dialog, stores the options after OK,
// asks before skipping formats whose program is missing, builds the work list, runs the format
// steps under a progress dialog (cancel asks first) and ends with the end-of-generation dialog,
// an error message, or a message that nothing was written.

#include "generation/WorkList.h"

class IconCollection;
class wxWindow;

/// Runs the collection run; parent is the main window. Nothing happens for an empty collection.
void RunCollectionGeneration(const IconCollection& collection, const wxString& collectionName, wxWindow* parent);

/// Runs the selection run with these icons, overlays and composition settings; dialogParent owns
/// the export dialog (the generation panel or the main window). Nothing happens without icons.
void GenerateIconFiles(const SelectionFiles& selection, const IconCompositionSettings& settings,
                       wxWindow* dialogParent);
