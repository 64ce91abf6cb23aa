/*
 * Splits a picture placeholder text at its bars, then reads and clamps its numeric fields;
 * OddPictureEdge rounds a coordinate to an odd value.
 */
#include "controls/PicturePlaceholder.h"

#include <cstdlib>
#include <vector>

namespace {

/// The leading decimal number of `field` (sign allowed), 0 when it has none.
int FieldNumber(const std::vector<std::string>& fields, size_t index)
{
    if (index >= fields.size())
        return 0;
    // The value is clamped to ±1,000,000, so a large number still fits an int.
    const long v = std::strtol(fields[index].c_str(), nullptr, 10);
    return v > 1000000 ? 1000000 : v < -1000000 ? -1000000 : static_cast<int>(v);
}

} // namespace

PicturePlaceholder ParsePicturePlaceholder(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // Splitting keeps empty fields: "IMAGE|a||4" gives four fields, and an empty text gives one
    // empty field.
    for (;;) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    PicturePlaceholder p;
    if (fields.size() > 1)
        p.name = fields[1];
    p.frameCount = FieldNumber(fields, 3);
    if (p.frameCount < 1)
        p.frameCount = 1;
    p.period = FieldNumber(fields, 4);
    if (p.period < 0)
        p.period = 0;
    p.firstFrame = FieldNumber(fields, 5);
    // Example: "IMAGE|x|0|4|100|7" gives 4 frames at 100 ms, and since 7 ≥ 4 the first frame
    // becomes 0.
    if (p.firstFrame < 0 || p.firstFrame >= p.frameCount)
        p.firstFrame = 0;
    return p;
}

// Even values go up by one and odd values stay: 10 → 11, 11 → 11.
int OddPictureEdge(int value) { return value / 2 * 2 + 1; }
