#pragma once
// Colour palettes and the recently used colours: the palettes of the user's "Color Palettes"
// folder (the program's own ".vmpal" XML files and colour-swatch ".aco" files), loaded once per run,
// and the numbering of their entries in the colour pop-up menus.
//
//   LoadColorPalettes();                        // first call reads the folder, later ones return
//   for (const ColorPalette& p : gColorPalettes) ...
//   AddRecentColor(chosen);                     // newest first, at most 44

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <vector>

/// One palette: a name and parallel lists of colours and entry names. An entry with an empty name
/// is a break (a separator in the menus), not a colour.
struct ColorPalette {
    wxString name;
    std::vector<wxColour> colours;
    std::vector<wxString> names;

    size_t size() const { return colours.size(); }
    bool IsBreak(size_t entry) const { return names[entry].empty(); }
    void Append(const wxColour& colour, const wxString& entryName) {
        colours.push_back(colour);
        names.push_back(entryName);
    }
};

/// The loaded palettes in load order, "_default.vmpal" first.
extern std::vector<ColorPalette> gColorPalettes;
/// Set by the first LoadColorPalettes and never cleared.
extern bool gColorPalettesLoaded;

/// The most entries a palette keeps: the menu numbering gives each palette 100 ids. Longer
/// palettes are cut to their first 100 entries with a logged warning.
constexpr size_t kMaxPaletteEntries = 100;
/// The most recent colours kept.
constexpr size_t kMaxRecentColours = 44;

/// On the first call: empties gColorPalettes and loads "_default.vmpal" of gColorPalettesFolder,
/// then every other ".vmpal" and ".aco" file of the folder in name order. Files that cannot be
/// read are left out (the reason goes to the verbose log). Later calls return at once.
void LoadColorPalettes();

/// Fills the palette from a ".vmpal" file (root `VelmoraPalette`; `Name`, `Swatch` with `Name`
/// and `Color` children, `Break`). False when the file cannot be read as XML (elements nested
/// deeper than kMaxXmlElementDepth included) or has another root, error (when given) saying why;
/// true also for a palette without entries.
bool LoadXmlPalette(ColorPalette& palette, const wxString& path, wxString* error = nullptr);

/// Fills the palette from a colour-swatch ".aco" file: version 1 (unnamed entries, "Color %d"),
/// version 2 (named entries), or a version-1 section followed by a version-2 section (whose
/// names and colours are taken). Colour spaces RGB, HSB, CMYK and grey; any other space, no
/// entries, a version other than 1 and 2 or a file that ends before its declared entries is
/// refused: false, with the reason in *error when given. The palette's name is the file's name.
bool LoadAcoPalette(ColorPalette& palette, const wxString& path, wxString* error = nullptr);

/// Puts the colour at the front of gRecentColors, removing an equal entry (same validity and
/// red, green, blue and alpha) first; the list keeps at most kMaxRecentColours entries.
void AddRecentColor(const wxColour& colour);

// Menu ids of the colour pop-up menus: entry j of palette i is 7001 + i x 100 + j.
constexpr int kPaletteMenuFirstId = 7001;
/// "Choose Color..."; the entry that would number 8000 (palette 9, entry 99) is never offered.
constexpr int kChooseColourMenuId = 8000;
/// The highest palette id a colour pop-up menu uses (palette 20, entry 0).
constexpr int kPaletteMenuLastId = 9001;

/// The menu id of an entry, or -1 when it has none: an entry index of 100 or more, the id of
/// "Choose Color...", or an id above lastId.
int PaletteMenuId(size_t palette, size_t entry, int lastId = kPaletteMenuLastId);

/// The colour behind a palette menu id: false (colour untouched) for an id outside the palette
/// range or "Choose Color...", a palette or entry that gColorPalettes does not hold, a break and an
/// entry whose colour could not be read.
bool PaletteColourFromMenuId(int id, wxColour* colour);
