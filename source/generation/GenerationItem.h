#pragma once
// One combination of a base icon and an optional overlay that a generation run turns into
// files, and the run's ordered work list of them.

#include "svg/IconCompositionSettings.h"

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GenerationItem {
public:
    /// Copies the strings and every field of the settings, the dark-mode colour lists entry by
    /// entry. An empty small icon path means the item has no small version; an empty overlay
    /// path that it has no overlay.
    GenerationItem(wxString name, wxString largeIconPath, wxString largeOverlayPath, wxString smallIconPath,
                   wxString smallOverlayPath, const IconCompositionSettings& settings);

    bool HasSmallVersion() const { return !smallIconPath.empty(); }

    /// Drops the three render caches and any kept direct renderings.
    void ReleaseRenderCaches();
    /// Bytes held by the render caches and kept direct renderings.
    size_t RenderCacheBytes() const;

    wxString name;  ///< base name of the output files; empty: derived from the file names
    /// The name the item was given before the work list made it unique (another item of the
    /// run bears it); empty when the item keeps its name. The run reports each renamed item.
    wxString renamedFrom;
    wxString largeIconPath;
    wxString largeOverlayPath;
    wxString smallIconPath;
    wxString smallOverlayPath;
    IconCompositionSettings settings;

    /// Compositions rendered once per run and shared by the raster, ICO and ICNS writers.
    wxImage smallRenderCache;
    wxImage largeRenderCache;
    wxImage renderCache1024;
    /// Compositions rendered directly at a size (above the caches), kept for a later format.
    struct DirectRender {
        int size = 0;
        wxImage image;
    };
    std::vector<DirectRender> directRenders;
    /// Output sizes already resampled from a render cache (source number, size): a later format
    /// asking for the same size from the same cache gets the same image.
    struct ResampledImage {
        int source = 0;
        int size = 0;
        wxImage image;
    };
    std::vector<ResampledImage> resampledImages;
    /// Document widths of the large and small icon as the renderer reports them (-1: not yet
    /// measured), measured once per run.
    int32_t largeIconDocumentWidth = -1;
    int32_t smallIconDocumentWidth = -1;

    wxString largeOutputPath;  ///< set by the SVG (and glyph) writers
    wxString smallOutputPath;
};

/// The work list of a run; the list owns its items and its order is the order of every step.
using GenerationItemList = std::vector<std::unique_ptr<GenerationItem>>;

/// Deletes every item the list points to; the list keeps its (now empty) entries.
void DeleteGenerationItems(GenerationItemList& list);
/// Deletes every item and releases the list's storage; the list is empty afterwards.
void ClearGenerationItemList(GenerationItemList& list);
