#pragma once
// The menu, tree and toolbar images of the main window: asked once from the art providers when
// the main window is built, and shared from then on.

#include <wx/bmpbndl.h>

#include <vector>

/// The art ids of the 16 x 16 images and of the 24 x 24 toolbar images, in the order they are
/// asked for.
const std::vector<const char*>& SmallArtIds();
const std::vector<const char*>& ToolBarArtIds();

/// Asks the art providers for every image (client wxART_OTHER). In the dark theme (mode 2) the
/// toolbar images but the maker's editor's are converted to their dark variants; then every
/// toolbar image gets its disabled variant. An id the program's provider does not answer falls
/// back to the toolkit's image of the same meaning.
void LoadInterfaceArt(int colorMode);

/// The image of an art id (its disabled variant when asked); empty when the id is unknown or no
/// provider had an image for it.
wxBitmapBundle InterfaceArt(const char* artId, bool disabled = false);
