#pragma once
// The formatted texts of the installer (product information, licence agreement, command-line
// help): HTML documents compiled in per language and shown in a read-only HTML view.

#include <string>

class wxHtmlWindow;

/// `base` with the suffix of the interface language `languageIndex` (1..7): "_GE", "" (English),
/// "_SP", "_FR", "_IT", "_DU", "_PT"; English for an index outside the table.
std::string LanguageResourceName(const std::string& base, int languageIndex);
/// LanguageResourceName for gLanguageIndex.
std::string GetLanguageResourceName(const std::string& base);
/// The HTML text `name` (case ignored); empty when there is none.
std::string TextResource(const std::string& name);
/// `html` with its body coloured for the theme `mode`: in the dark theme (2) the page is RGB 20,
/// 20, 20 with text RGB 220, 220, 220 and light-blue links; the light theme keeps white and black.
std::string ThemedHtml(const std::string& html, int mode);

/// Shows the text resource `name` in the box in the current theme, gives the box the focus and
/// scrolls it to the top. A missing resource leaves the box empty. True when a text was shown.
bool ShowTextResource(wxHtmlWindow* box, const std::string& name);
/// Shows the HTML file `path` in the box; false (and the box unchanged) when it cannot be read.
bool StreamTextFile(wxHtmlWindow* box, const std::string& path);
