/*
 * Implements the item's constructor, the release and size count of its render caches, and the two
 * ways of emptying a work list. RenderCacheBytes estimates memory from pixel dimensions, and
 * ReleaseRenderCaches drops the same five holders, so the two stay in step when a holder is added.
 */
#include "generation/GenerationItem.h"

#include <utility>

GenerationItem::GenerationItem(wxString name_, wxString largeIconPath_, wxString largeOverlayPath_,
                               wxString smallIconPath_, wxString smallOverlayPath_,
                               const IconCompositionSettings& settings_)
    : name(std::move(name_)),
      largeIconPath(std::move(largeIconPath_)),
      largeOverlayPath(std::move(largeOverlayPath_)),
      smallIconPath(std::move(smallIconPath_)),
      smallOverlayPath(std::move(smallOverlayPath_)),
      settings(settings_) {}

// Assigning an empty wxImage drops each cache. shrink_to_fit after clear frees the vectors'
// storage too, so a budget check through RenderCacheBytes afterwards sees zero.
void GenerationItem::ReleaseRenderCaches() {
    smallRenderCache = wxImage();
    largeRenderCache = wxImage();
    renderCache1024 = wxImage();
    directRenders.clear();
    directRenders.shrink_to_fit();
    resampledImages.clear();
    resampledImages.shrink_to_fit();
}

namespace {
// Counts 4 bytes per pixel with alpha and 3 without: a 256×256 image with alpha counts 262,144
// bytes. An image that is not Ok counts 0.
size_t ImageBytes(const wxImage& image) {
    if (!image.IsOk()) return 0;
    return size_t(image.GetWidth()) * size_t(image.GetHeight()) * (image.HasAlpha() ? 4 : 3);
}
}  // namespace

size_t GenerationItem::RenderCacheBytes() const {
    size_t bytes = ImageBytes(smallRenderCache) + ImageBytes(largeRenderCache) + ImageBytes(renderCache1024);
    for (const DirectRender& render : directRenders) bytes += ImageBytes(render.image);
    for (const ResampledImage& resampled : resampledImages) bytes += ImageBytes(resampled.image);
    return bytes;
}

void DeleteGenerationItems(GenerationItemList& list) {
    for (auto& item : list) item.reset();
}

void ClearGenerationItemList(GenerationItemList& list) {
    DeleteGenerationItems(list);
    // Swapping with an empty temporary frees the vector's capacity; clearing alone would keep it.
    GenerationItemList().swap(list);
}
