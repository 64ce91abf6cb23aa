#pragma once
// Locale-independent reading and writing of the numbers held in SVG attribute values.

#include <string>
#include <vector>
#include <wx/string.h>

/// Formats a value as the C library's "%g" does in the "C" locale: six significant digits,
/// trailing zeros dropped, exponent form below 1e-4 and from 1e6 on, '.' as decimal point.
/// The current locale is never consulted. Infinite and undefined values are written as 0.
wxString FormatSvgNumber(double value);

/// Same as FormatSvgNumber, appended to an 8-bit text.
void AppendSvgNumber(std::string& out, double value);

/// Reads the leading decimal number of a text the way atof does in the "C" locale: leading
/// white space skipped, optional sign, fraction and exponent; trailing characters ignored.
/// A text without a number gives 0.
double ParseSvgNumber(const char* text);
double ParseSvgNumber(const wxString& text);
/// The same for the text from begin to end (no terminator needed), however long it is.
double ParseSvgNumber(const char* begin, const char* end);

/// Reads up to maxCount numbers separated by commas and/or white space from the start of a text;
/// reading stops at the first text that is not a number.
std::vector<double> ParseSvgNumberList(const wxString& text, size_t maxCount);
