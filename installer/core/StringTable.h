#pragma once
// The installer's string table: the product's identity and the texts of the pages. Texts exist in
// English; the ones the pages show exist in every interface language, the others are found in
// English whatever the language.

#include <string>

/// The string `id` in the language gLanguageIndex, falling back to English; empty when unknown.
std::string LoadResourceText(int id);
/// The string `id` in the language `languageIndex` (1..7), falling back to English.
std::string LoadResourceText(int id, int languageIndex);
