#pragma once
// Rewriting of the coordinates held in SVG attribute values: every number multiplied by a factor
// and written back in one uniform, locale-independent "%g" form. A factor of 1 gives the uniform
// number form alone.

#include <cstddef>
#include <string>
#include <wx/string.h>

/// Path data ("d"): every coordinate and radius times the factor; the rotation and the two flags
/// of arc segments stay as they are. 'M 10 20 L 30 40 Z' x10 gives 'M100,200L300,400Z'.
wxString ScaleSvgPathData(const wxString& text, double factor);

/// Point lists ("points"): pairs separated by commas and/or white space, written as
/// 'x,y x,y ...'. A lone trailing number is dropped.
wxString ScaleSvgPoints(const wxString& text, double factor);

/// A single length: its leading number times the factor, in user units: absolute units (px, pt,
/// pc, mm, cm, in at 96 per inch) are converted, other units dropped; '0' when there is none.
wxString ScaleSvgLength(const wxString& text, double factor);

/// Dash lists: each length scaled as ScaleSvgLength scales it, separated by blanks; "none" stays.
wxString ScaleSvgDashArray(const wxString& text, double factor);

/// Transform lists: translations and rotation centres times the factor, angles, scale factors and
/// the linear part of matrices unchanged. Names are written in their canonical case.
wxString ScaleSvgTransform(const wxString& text, double factor);

/// Reads one point pair of a point list starting at pos (white space before it is skipped; the
/// two numbers may be separated by a comma, white space or both). Returns the position after the
/// pair and after the separators that follow it. Both outputs are left empty when no pair starts
/// there.
const char* ReadSvgPointPair(const char* pos, std::string& x, std::string& y);

/// Copies one number of path data (sign, digits, fraction, exponent) into buffer, keeping at most
/// size - 1 characters (the rest is consumed); returns the position after the number. With a null
/// buffer and size 0 the number is only passed over.
const char* ReadSvgNumber(const char* pos, char* buffer, std::size_t size);
