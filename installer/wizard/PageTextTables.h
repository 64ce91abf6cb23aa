#pragma once
// The per-language tables behind PageText(), shared by the files that hold them.

#include <map>
#include <utility>

/// Texts keyed by (page or dialog id, control id); control 0 is the window title.
using PageTextTable = std::map<std::pair<int, int>, const char*>;

const PageTextTable& SpanishPageTexts();
const PageTextTable& FrenchPageTexts();
const PageTextTable& ItalianPageTexts();
const PageTextTable& DutchPageTexts();
const PageTextTable& PortuguesePageTexts();
