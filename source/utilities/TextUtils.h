#pragma once
// Small text helpers: delimited fields, number and text lists, padding, short colours, icon-name
// validation, translation, the long date and the filtering of marked HTML sections. Numbers are
// read and written independently of the locale.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

/// At the last "|": left before, right after. Without "|" right becomes the whole text and left is
/// left as it was.
void SplitAtLastBar(const wxString& text, wxString& left, wxString& right);
/// At the first occurrence of the character: before and after it; not found: the whole text and
/// an empty text.
void SplitAtFirst(const wxString& text, wxUniChar character, wxString& before, wxString& after);
/// Field number index (from 0) between separators; empty for an index out of range.
wxString GetDelimitedField(const wxString& text, int index, wxUniChar separator);
/// Number of characters equal to the given one.
size_t CountChar(const wxString& text, wxUniChar character);

/// The numbers as unsigned decimals joined by ";".
void JoinIntList(const std::vector<uint32_t>& list, wxString& text);
/// The ";"-separated fields read as decimal integers (C locale, strtol rules; a field without
/// digits reads as 0). Adjacent separators and a leading one give empty fields (0); a trailing
/// separator adds nothing; an empty text gives an empty list.
void ParseIntList(const wxString& text, std::vector<int32_t>& list);
/// The texts joined by "|".
void JoinBarList(const wxArrayString& list, wxString& text);
/// The "|"-separated fields, split by the rules of ParseIntList.
void SplitBarList(const wxString& text, wxArrayString& list);
/// *first - *second: the ascending order of pixel-size lists.
int CompareIntValues(const int32_t* first, const int32_t* second);

/// count blanks, the text and count blanks; unchanged for a count of 0 or less.
wxString PadWithSpaces(const wxString& text, int count);
/// "#abc" (exactly 4 characters, first "#") becomes "#aabbcc", case kept; any other text unchanged.
wxString ExpandShortHexColour(const wxString& text);
/// False when the name holds one of * ? \ / : " < > | . ; true otherwise (also when empty).
bool IsValidIconName(const wxString& name);
/// The text's translation in the loaded message catalogues, or the text itself.
wxString TranslateText(const wxString& text);
/// "day month year" as "%B %d, %Y" in the C library's time locale, normalised like mktime
/// (a day beyond the month's end moves on into the next month, a month 0 or 13 into the year
/// before or after). The text must be three decimal integers separated by blanks, none beyond
/// 99999 either way, naming a date of the years 1 to 9999; anything else gives an empty text.
wxString FormatLongDate(const wxString& dayMonthYear);
/// The HTML with the marked sections named section kept (without their markers) and every other
/// marked section dropped; markers are "<!-- START:name-->" and "<!-- END:name -->".
wxString FilterHtmlSections(const wxString& html, const wxString& section);

/// A decimal integer read the way strtol reads it in the C locale: leading blanks and a sign,
/// digits up to the first other character ("12px" gives 12). False, value untouched, when no
/// digit comes first.
bool ParseCInteger(const wxString& text, long& value);
/// A real number in the C locale ('.' as decimal point) whatever the process locale; trailing text
/// is ignored. False, value untouched, when no number comes first.
bool ParseCDouble(const wxString& text, double& value);
