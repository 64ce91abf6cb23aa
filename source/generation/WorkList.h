#pragma once
// The work list of a generation run: built from the selected icons and overlays or from the items
// of a collection, with unique item names, the run-wide colour options applied to every item, and
// the step and progress counts of the run.

#include "generation/FormatSteps.h"
#include "generation/GenerationItem.h"
#include "svg/IconCompositionSettings.h"

#include <wx/string.h>

#include <cstddef>
#include <vector>

class IconCollection;

/// True while a run builds and runs its list; the builders apply the run-wide monochrome and
/// dark-mode options only while it is set.
extern bool gGenerationRunning;

/// The icons and overlays a selection run combines. A small list is empty or parallel to its
/// large list.
struct SelectionFiles {
    std::vector<wxString> icons;
    std::vector<wxString> iconsSmall;
    std::vector<wxString> overlays;
    std::vector<wxString> overlaysSmall;
};

/// Applies the run-wide options to an item's settings: the forced icon (and overlay) colour, and
/// dark mode with the dark-mode colours of the set that holds the large icon file.
void ApplyRunColourOptions(IconCompositionSettings& settings, const wxString& largeIconPath);

/// A name whose file name (SanitizeFileName, compared without regard to case) no item of the list
/// has: the name, or the name with the first free "_2", "_3" ...
wxString MakeUniqueItemName(const GenerationItemList& list, const wxString& name);

/// Empties the list and fills it with every selected icon combined with every selected overlay,
/// icon-major, named "icon" or "icon-overlay" (made unique within the list), each with the given
/// settings and the run-wide options. An icon whose set has no adjustable line stroke keeps its
/// own stroke widths (GetIconLineStroke). A renamed item keeps the name it was asked for in
/// renamedFrom. False (list empty) when no icon is selected.
bool BuildGenerationItemsFromSelection(const SelectionFiles& selection, const IconCompositionSettings& settings,
                                       GenerationItemList& list);

/// Empties the list and fills it with the collection's items in order. An item whose set folder,
/// overlay folder, named overlay file (of its corner, in each of its sizes) or icon file (also
/// under the custom icon root) is missing is skipped.
/// Names are made unique within the list (a renamed item keeps the name it was asked for in
/// renamedFrom). The stored line stroke counts only where the icon's set has an adjustable one.
/// Each folder is read at most once for the whole list. Returns how many items were skipped; with
/// `missing`, each skipped item is named there too ("name" (family/set/icon file + overlay)), in order.
size_t BuildGenerationItemsFromCollection(const IconCollection& collection, GenerationItemList& list,
                                          std::vector<wxString>* missing = nullptr);

/// Every step a run has (the engine's formats and the outside programs'), for the run and for
/// counting.
FormatStepSet MakeGenerationSteps(bool openDemoPage);
/// The number of steps the options select; PS, EPS and PDF count only with Inkscape, the font
/// only with FontForge.
int CountGenerationSteps();
/// One progress unit per item per step.
size_t CountGenerationProgress(size_t itemCount);
