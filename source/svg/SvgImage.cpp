/*
 * Allocates image records with calloc, so every field starts as zero and every pointer as null,
 * and releases them with free. Each list is released by saving the next link before freeing the
 * current record.
 */
#include "svg/SvgImage.h"

#include <cstdlib>

SvgImage* NewSvgImage() { return static_cast<SvgImage*>(std::calloc(1, sizeof(SvgImage))); }
SvgShape* NewSvgShape() { return static_cast<SvgShape*>(std::calloc(1, sizeof(SvgShape))); }
SvgSubpath* NewSvgSubpath() { return static_cast<SvgSubpath*>(std::calloc(1, sizeof(SvgSubpath))); }
PathNode* NewPathNode() { return static_cast<PathNode*>(std::calloc(1, sizeof(PathNode))); }

void DeletePathNodes(PathNode* node) {
    while (node) {
        PathNode* next = node->next;
        std::free(node);
        node = next;
    }
}

void DeleteSvgSubpaths(SvgSubpath* path) {
    while (path) {
        SvgSubpath* next = path->next;
        std::free(path->points);
        DeletePathNodes(path->nodes);
        std::free(path);
        path = next;
    }
}

void ResetSvgPaint(SvgPaint& paint, int8_t kind) {
    // Only gradient kinds own their union member; for a colour paint the same bits hold the colour
    // and must not be freed.
    if ((paint.kind == SvgPaintLinearGradient || paint.kind == SvgPaintRadialGradient) && paint.gradient) {
        std::free(paint.gradient->stops);
        std::free(paint.gradient);
    }
    paint.kind = kind;
    paint.gradient = nullptr;
}

void DeleteSvgShape(SvgShape* shape) {
    if (!shape) return;
    DeleteSvgSubpaths(shape->paths);
    ResetSvgPaint(shape->fill, SvgPaintNone);
    ResetSvgPaint(shape->stroke, SvgPaintNone);
    std::free(shape);
}

void DeleteSvgImage(SvgImage* image) {
    if (!image) return;
    SvgShape* shape = image->shapes;
    while (shape) {
        SvgShape* next = shape->next;
        DeleteSvgShape(shape);
        shape = next;
    }
    std::free(image);
}
