#include "generation/ImageStrips.h"

#include "generation/GenerationReport.h"
#include "generation/OutputFiles.h"
#include "utilities/ImageOperations.h"
#include "utilities/ImageResample.h"

#include <wx/intl.h>

#include <algorithm>

ImageStrips* gImageStrips = nullptr;

size_t StripCellsPerPart(int32_t width, int32_t height, size_t itemCount) {
    if (width <= 0 || height <= 0) return 1;
    const int64_t byWidth = kMaxStripWidth / width;
    const int64_t byPixels = kMaxStripPixels / (int64_t(width) * height);
    const int64_t cells = std::max<int64_t>(1, std::min(byWidth, byPixels));
    return size_t(std::min<int64_t>(cells, int64_t(std::max<size_t>(itemCount, 1))));
}

ImageStrips::ImageStrips(int slotCount, size_t itemCount)
    : m_strips(size_t(std::max(slotCount, 0)) * 3), m_slotCount(slotCount), m_itemCount(itemCount) {}

bool ImageStrips::Place(int slot, Variant variant, const wxImage& image, const wxString& stripPathBase,
                        const wxString& extension, int type, int ppi) {
    if (slot < 0 || slot >= m_slotCount || !image.IsOk() || itemIndex >= m_itemCount) return false;
    Strip& strip = m_strips[size_t(slot) * 3 + variant];
    if (strip.cellWidth == 0) {
        strip.cellWidth = image.GetWidth();
        strip.cellHeight = image.GetHeight();
        strip.cellsPerPart = StripCellsPerPart(strip.cellWidth, strip.cellHeight, m_itemCount);
    }
    const int w = strip.cellWidth, h = strip.cellHeight;
    const size_t per = strip.cellsPerPart;
    const size_t part = itemIndex / per;
    const size_t partStart = part * per;
    const size_t partEnd = std::min(m_itemCount, partStart + per) - 1;
    const bool split = m_itemCount > per;
    if (split && !strip.splitNoted) {
        strip.splitNoted = true;
        ReportNote(wxString::Format(_("Image strip %s.%s split into %zu files of at most %zu icons (%d x %d pixels each)"),
                                    stripPathBase, extension, (m_itemCount + per - 1) / per, per, w, h));
    }
    // A part of which earlier cells are in, but not its last, is saved before the next part begins.
    if (strip.image.IsOk() && strip.partStart != partStart && !Save(strip)) return false;
    // A new part starts at its first cell, or at the first cell that arrives when earlier items
    // of the part failed.
    if (!strip.image.IsOk()) {
        const size_t cells = partEnd - partStart + 1;
        strip.image = wxImage(int(cells) * w, h, true);
        if (!strip.image.IsOk()) return false;
        if (image.HasAlpha()) {
            strip.image.InitAlpha();
            std::fill_n(strip.image.GetAlpha(), size_t(strip.image.GetWidth()) * h, 0);
        }
        strip.partStart = partStart;
    }
    // The part is named as the last picture placed in it would be.
    strip.pathBase = split ? stripPathBase + wxString::Format("-%zu", part + 1) : stripPathBase;
    strip.extension = extension;
    strip.type = type;
    strip.ppi = ppi;
    // A picture of another size (an item of another canvas) fills its cell: never more, so that
    // it covers no other cell.
    const wxImage cell = image.GetWidth() == w && image.GetHeight() == h ? image : ResampleImage(image, w, h);
    PasteImage(strip.image, cell, w * int(itemIndex - partStart), 0);
    if (!cell.HasAlpha() && strip.image.HasAlpha()) strip.image.ClearAlpha();
    return itemIndex != partEnd || Save(strip);
}

int ImageStrips::CellSide(int slot) const {
    if (slot < 0 || slot >= m_slotCount) return 0;
    return m_strips[size_t(slot) * 3 + Normal].cellWidth;
}

bool ImageStrips::SaveRemaining() {
    bool saved = true;
    for (Strip& strip : m_strips)
        if (strip.image.IsOk() && !Save(strip)) saved = false;
    return saved;
}

bool ImageStrips::Save(Strip& strip) {
    const wxString path = strip.pathBase + "." + strip.extension;
    const bool saved = SaveImageFileWhole(strip.image, path, strip.type, strip.ppi);
    if (saved) ReportFileWritten(path);
    else ReportFailure(wxString::Format("Image strip not written: %s", path));
    strip.image = wxImage();
    return saved;
}
