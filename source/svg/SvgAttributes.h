#pragma once
// Readers of SVG attribute values for the vector image parser: presentation attributes into the
// current style level, numbers, lengths, opacities, transforms, dash arrays and gradient elements.
// Numbers are read independently of the locale.

#include "svg/SvgParser.h"

/// Applies a presentation attribute to the parser's current style level. True when the name is one
/// the table knows (whether or not the value changed anything).
bool ApplySvgAttribute(SvgParser& parser, const char* name, const char* value);

/// Applies the declarations of a "style" attribute ("name: value; ...").
void ApplySvgStyleText(SvgParser& parser, const char* text);

/// Scans one number (LexSvgNumber) at text and stores its value, read from the whole of the text
/// however long the number is, in value (0 when no number starts there). Returns the position after
/// the number; past a lone sign or point when no number starts there. found, when given, tells
/// whether a number (with at least one digit) was read.
const char* ScanSvgNumber(const char* text, double* value, bool* found = nullptr);

/// The value of the number (LexSvgNumber) at the start of text; 0 when none starts there.
double ParseSvgImageNumber(const char* text);

/// Reads a number with its unit.
SvgLength ParseSvgLength(const char* text);

/// Reads a number with its unit into length; false when the text holds no number or anything but
/// white space follows the unit (the length is stored all the same).
bool ReadSvgLength(const char* text, SvgLength* length);

/// Converts a length to pixels; percentages are origin + value/100 x reference.
float SvgLengthToPixels(const SvgParser& parser, SvgLength length, float origin, float reference);

/// Reads an opacity value, clamped to [0, 1].
float ParseSvgOpacity(const char* text);

/// Reads a transform list into a matrix; the rightmost function applies first.
void ParseSvgTransform(float* matrix, const char* text);

/// Reads a dash array (at most 8 dashes); returns the dash count, 0 for none or a pattern of no
/// length, -1 when a dash is negative (the value is invalid).
int ParseSvgDashArray(const SvgParser& parser, const char* text, float* dashes);

/// Reads a "linearGradient" (kind 2) or "radialGradient" (kind 3) element into a new definition.
/// attributes: name, value pairs ended by a null name.
void ReadSvgGradientDef(SvgParser& parser, const char** attributes, int kind);

/// Reads a "stop" element into the newest gradient definition.
void ReadSvgGradientStop(SvgParser& parser, const char** attributes);

/// The viewBox diagonal, sqrt(width^2 + height^2) / sqrt(2), reference of non-directional lengths.
float SvgViewDiagonal(const SvgParser& parser);
