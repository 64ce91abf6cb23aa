#pragma once
// What the vector image parser made of the values it read, written down for the writers of other
// forms of the same picture: a parse with a record attached (SvgParser::resolved) notes, for the
// element whose start handler runs, every value it resolved (lengths in any unit or a percentage,
// radii taken by their absolute value, a rectangle's drawn size and corner radii, opacities, dash
// lists), as the plain user-unit numbers it drew with; at its end the coordinates of every
// gradient as its paints took them, and the canvas it fitted.

#include <string>
#include <vector>

struct SvgResolvedValue {
    std::string name;
    std::string text;
};

struct SvgResolvedValues {
    /// Of the element being read; the reader of the tree empties it before each element.
    std::vector<SvgResolvedValue> element;
    struct Gradient {
        std::string id;
        std::vector<SvgResolvedValue> values;
    };
    std::vector<Gradient> gradients;
    /// The canvas the picture was fitted to: its viewBox and size (set once the parse ends).
    float view[4] = {0, 0, 0, 0};
    float width = 0, height = 0;

    /// Notes a value of the element, replacing an earlier one of the same name.
    void Set(const char* name, double value);
    void SetText(const char* name, std::string text);
};
