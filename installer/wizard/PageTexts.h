#pragma once
// The texts of the wizard's pages and dialogs, by page (or dialog) id and control id, in the
// current interface language with an English fallback. Control 0 holds the window title.

#include <string>

/// The text of `control` on `page` in gLanguageIndex's language (English when it has none),
/// macros not yet expanded; empty when unknown.
std::string PageText(int page, int control);
/// The same with every macro expanded.
std::string ExpandedPageText(int page, int control);

/// Ids of the dialogs that are not pages.
enum : int { kDialogCopyError = 101, kDialogExitConfirm = 111 };
