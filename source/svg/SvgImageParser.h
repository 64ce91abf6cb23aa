#pragma once
// Parses SVG text into an SvgImage: a fixed subset of SVG 1.1 (svg, g, defs, path, rect, circle,
// ellipse, line, polyline, polygon, linear and radial gradients); everything else is skipped.

#include "svg/SvgImage.h"

/// Parses NUL-terminated, writable text (the parser writes NUL bytes into it). units names the unit
/// of the result ("px", "pt", "pc", "mm", "cm", "in", "%", "em", "ex"; anything else = user units).
/// Null only when the parser or the image can't be allocated; any text yields an image, possibly
/// empty and of size 0.
SvgImage* ParseSvgImage(char* text, const char* units, float dpi);

/// Reads a whole file and parses it; null when the file can't be read.
SvgImage* ParseSvgImageFile(const char* path, const char* units, float dpi);

/// A parse fed element by element, for callers that hold a document tree already: the elements
/// reach the same handlers as the tags of ParseSvgImage's text, without writing the tree out as
/// text first. Begin, then Start and End for every element in document order (End for every
/// element, also an empty one), then Finish, which returns the image (null as for ParseSvgImage)
/// and releases the parse. attributes holds name, value pairs ended by a null name; at most 127
/// pairs are read.
struct SvgElementParse;
/// withNodes false leaves the subpaths without their editor nodes (PathNode), for an image that
/// is only drawn.
SvgElementParse* BeginSvgElementParse(const char* units, float dpi, bool withNodes = true);
/// Attaches a record to the parse: its readers note there the values they draw with (see
/// SvgResolvedValues.h); the caller empties its element list before each element.
struct SvgResolvedValues;
void RecordSvgElementParse(SvgElementParse* parse, SvgResolvedValues* resolved);
void StartSvgElement(SvgElementParse* parse, const char* name, const char* const* attributes);
void EndSvgElement(SvgElementParse* parse, const char* name);
SvgImage* FinishSvgElementParse(SvgElementParse* parse);
