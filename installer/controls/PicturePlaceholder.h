#pragma once
// The text of a dialog static that stands for a picture: "IMAGE|name|flag|frames|period|first".

#include <string>

/// The fields of a placeholder text split at "|". Missing or non-numeric numbers count as 0.
struct PicturePlaceholder {
    std::string name;   ///< SVG resource name (field 1)
    int frameCount = 1; ///< frames laid side by side (field 3); less than 1 counts as 1
    int period = 0;     ///< animation period in milliseconds (field 4); 0 for a still picture
    int firstFrame = 0; ///< frame shown first (field 5)
};

PicturePlaceholder ParsePicturePlaceholder(const std::string& text);

/// Where a picture control goes: the placeholder's top and height made odd
/// (top' = top / 2 × 2 + 1, height' = height / 2 × 2 + 1, divisions truncating).
int OddPictureEdge(int value);
