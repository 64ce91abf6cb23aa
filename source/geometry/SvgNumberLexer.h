#pragma once
// The lexer of numbers in SVG attribute values and path data, shared by every reader of them.
// Numbers follow the SVG grammar and are read independently of the locale.

/// Reads the number that starts exactly at text: an optional sign, digits with an optional
/// fraction (or a fraction alone), and an exponent only where 'e' or 'E' is followed by digits
/// (with an optional sign), so "2em" is 2 followed by "em". Returns the position after the number
/// and stores its value (correctly rounded; infinite when it is too large for a double) in value
/// when given; returns text itself, value untouched, when no number starts there.
const char* LexSvgNumber(const char* text, double* value);
