/*
 * Helpers for the vector image tests: ParseSvgText returns an image owned through SvgImagePtr,
 * which frees it with DeleteSvgImage, and the counters walk the shape and node linked lists.
 */
#pragma once
// Small helpers of the vector image tests.
#include <memory>
#include <string>
#include <vector>

#include "svg/SvgImage.h"
#include "svg/SvgImageParser.h"

struct SvgImageDeleter {
    void operator()(SvgImage* image) const { DeleteSvgImage(image); }
};
using SvgImagePtr = std::unique_ptr<SvgImage, SvgImageDeleter>;

inline SvgImagePtr ParseSvgText(std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    // The parser receives a writable, NUL-terminated copy of the text.
    buffer.push_back('\0');
    return SvgImagePtr(ParseSvgImage(buffer.data(), "px", 96.0f));
}

inline int CountShapes(const SvgImage* image) {
    int n = 0;
    for (const SvgShape* s = image->shapes; s; s = s->next) ++n;
    return n;
}

inline std::vector<const PathNode*> Nodes(const SvgSubpath* path) {
    std::vector<const PathNode*> nodes;
    for (const PathNode* n = path->nodes; n; n = n->next) nodes.push_back(n);
    return nodes;
}
