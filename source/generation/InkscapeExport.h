#pragma once
// PostScript, EPS and PDF icons through Inkscape: each icon is composed as SVG into a private
// work folder beside its output, Inkscape converts it there, and the result is moved into place,
// so a file of the user's named like the intermediate SVG is never touched. The form of
// Inkscape's command line (1.x "--export-type"/"--export-filename", or the older "-f" with
// "--export-ps"/"--export-eps"/"--export-pdf") is detected from "inkscape --version".

#include "generation/FormatSteps.h"

#include <wx/string.h>

#include <vector>

class GenerationItem;

enum class VectorExportKind { Ps, Eps, Pdf };
enum class InkscapeCommandForm { Modern, Legacy };

/// The extension of the kind with its dot (".ps", ".eps", ".pdf").
wxString VectorExportExtension(VectorExportKind kind);

/// Runs "<executable> --version" and reads the major version: 1 and later use the modern form.
/// False when the program cannot be run or does not report an Inkscape version.
bool DetectInkscapeCommandForm(const wxString& executable, InkscapeCommandForm& form);

/// The argument vector converting one SVG file into the output file.
std::vector<wxString> InkscapeExportArguments(VectorExportKind kind, InkscapeCommandForm form,
                                              const wxString& executable, const wxString& svgPath,
                                              const wxString& outputPath);

/// Converts the SVG file into the output file with gInkscapeExePathname in the form chosen by
/// gInkscapeNewCommandLine. True only when Inkscape ended with status 0 and the output file is
/// whole (PostScript and EPS end with "%%EOF", a PDF has its cross-reference and trailer).
bool ConvertSvgFile(VectorExportKind kind, const wxString& svgPath, const wxString& outputPath);
/// Converts the SVG file into the file beside it with the kind's extension.
bool ConvertSvgToPs(const wxString& svgPath);
bool ConvertSvgToEps(const wxString& svgPath);
bool ConvertSvgToPdf(const wxString& svgPath);

/// Converts several SVG files with one Inkscape process (modern form only), each into the file
/// beside it with the kind's extension. True when Inkscape ended with status 0; the caller checks
/// each output.
bool ConvertSvgFilesTogether(VectorExportKind kind, const std::vector<wxString>& svgPaths);
/// The same into several kinds at once: Inkscape reads each file once and writes a file of each
/// kind beside it. A request on the stop (when given) ends Inkscape.
bool ConvertSvgFilesTogether(const std::vector<VectorExportKind>& kinds, const std::vector<wxString>& svgPaths,
                             const platform::ProcessStop* stop = nullptr);

/// Writes the item's file of the kind into the folder (or into its "large" and "small"
/// sub-folders for an item with a small version). Sets gGenerationErrorCode to 1 when a
/// sub-folder cannot be made; the small version is not attempted after a failed large one.
bool WriteVectorExportFiles(VectorExportKind kind, GenerationItem& item, const wxString& folder);
bool WritePsIconFiles(GenerationItem& item, const wxString& folder);
bool WriteEpsIconFiles(GenerationItem& item, const wxString& folder);
bool WritePdfIconFiles(GenerationItem& item, const wxString& folder);

/// Fills the PS, EPS and PDF slots. Each step is enabled by its option while Inkscape is known
/// (gInkscapeExePathname) and detects the command form when it begins. With the modern form the
/// first of them converts its files into the later ones' kinds too; those steps then move their
/// files into place and report them as before.
void AddInkscapeSteps(FormatStepSet& steps);
