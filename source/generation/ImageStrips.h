#pragma once
// Image strips of a raster step: for every strip slot (size) and variant one horizontal strip
// holding the same size of every item of the step, in item order. Every cell of a strip has the
// size of the first picture placed in it, and every picture fills its cell whole: items whose
// canvases differ (16, 24 and 32 units at one scale) are drawn at the strip's cell size. A strip
// that would grow beyond kMaxStripWidth pixels or kMaxStripPixels pixels is split into parts of
// whole cells, each saved as soon as its last cell is in, so memory stays bounded whatever the
// number of items; a part whose last items have no picture for it is saved when the step ends.

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int32_t kMaxStripWidth = 32000;
inline constexpr int64_t kMaxStripPixels = int64_t(1) << 23;  // 32 MiB of RGBA per part

/// The strips of one raster step.
class ImageStrips {
public:
    enum Variant { Normal = 0, Hot = 1, Disabled = 2 };

    /// slotCount = 32 + number of custom sizes; itemCount = items of the step.
    ImageStrips(int slotCount, size_t itemCount);

    size_t ItemCount() const { return m_itemCount; }
    /// Index of the item being written (set by the step before each item).
    size_t itemIndex = 0;

    /// Pastes the item's image into the strip of the slot and variant and saves the strip (part)
    /// when its last cell is in. stripPathBase is the folder, "/image_strip" and the size suffix;
    /// extension the file extension without dot. False when a finished strip cannot be saved.
    bool Place(int slot, Variant variant, const wxImage& image, const wxString& stripPathBase,
               const wxString& extension, int type, int ppi);

    /// The side of the cells of the slot's strips: 0 until the first picture decides it.
    int CellSide(int slot) const;

    /// Saves the strip parts still holding cells whose last items brought no picture for them.
    /// False when one cannot be saved.
    bool SaveRemaining();

private:
    struct Strip {
        wxImage image;
        size_t cellsPerPart = 0;  // 0 until the first cell decides it
        size_t partStart = 0;
        int cellWidth = 0, cellHeight = 0;  // 0 until the first cell decides them
        bool splitNoted = false;
        // Where the part in progress is saved.
        wxString pathBase, extension;
        int type = 0, ppi = 0;
    };
    bool Save(Strip& strip);
    std::vector<Strip> m_strips;  // slot * 3 + variant
    int m_slotCount;
    size_t m_itemCount;
};

/// The strips of the raster step in progress; null when strips are off.
extern ImageStrips* gImageStrips;

/// How many cells of width x height one strip part holds: at least 1, at most itemCount.
size_t StripCellsPerPart(int32_t width, int32_t height, size_t itemCount);
