#pragma once
// The texts of the wizard's pages and dialogs, by page (or dialog) id and control id, in the
// current interface language with an English fallback. Control 0 holds the window title.

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The text of `control` on `page` in gLanguageIndex's language (English when it has none),
/// macros not yet expanded; empty when unknown.
std::string PageText(int page, int control);
/// The same with every macro expanded.
std::string ExpandedPageText(int page, int control);
/// The text of `control` on `page` in the language of `languageIndex` itself (no English
/// fallback), macros not expanded; nothing when that language lacks it or the index is unknown.
std::optional<std::string> OwnPageText(int page, int control, int languageIndex);
/// Every (page, control) key of the English texts, which every language translates.
std::vector<std::pair<int, int>> PageTextKeys();

/// Ids of the dialogs that are not pages.
enum : int { kDialogCopyError = 101, kDialogExitConfirm = 111 };
