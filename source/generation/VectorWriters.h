#pragma once
// SVG and XAML files of one generation item: one file per icon and size (in "large" and
// "small" sub-folders for items with a small version), or XAML resource dictionaries of every
// item, one per size. The composed documents come from the SVG icon engine through
// gVectorComposers.

#include "svg/IconCompositionSettings.h"

#include <wx/string.h>

#include <cstddef>

class GenerationItem;

/// Composes an icon (with an optional overlay; its corner comes from the settings) into a
/// document text; empty when the icon cannot be composed. The flag asks for geometric clipping
/// of the icon under the overlay instead of a clipping mask.
using IconComposer = wxString (*)(const wxString& iconPath, const wxString& overlayPath,
                                  const IconCompositionSettings& settings, bool clipGeometrically);

/// The compositions the vector writers use: SVG, XAML canvas (a Viewbox declaring the WPF
/// presentation namespace) and XAML drawing (a DrawingImage with x:Key="icon").
struct VectorComposers {
    IconComposer svg = nullptr;
    IconComposer xamlCanvas = nullptr;
    IconComposer xamlDrawing = nullptr;
};
/// The SVG icon engine's compositions; tests may put stand-ins in their place. A writer whose
/// composer is missing reports that and writes nothing.
extern VectorComposers gVectorComposers;

/// The base file name of one icon: the name when given, else the icon's file name (its overlay
/// variant marker removed) and, when the overlay file exists, "-" and the overlay's file name
/// (with its corner suffix); always a safe file name.
wxString VectorIconBaseName(const wxString& name, const wxString& iconPath, const wxString& overlayPathWithCorner);

/// The base file name the writers give one icon of the item: VectorIconBaseName of the name, the
/// icon and the overlay with the corner suffix of the item's overlay position.
wxString VectorIconFileBase(const GenerationItem& item, const wxString& name, const wxString& iconPath,
                            wxString overlayPath);

/// Writes the item's SVG file (or its large and small files) and records their paths in the
/// item's output paths.
bool WriteSvgIconFiles(GenerationItem& item, const wxString& folder);
/// Composes one icon as SVG and writes it as folder/name.svg; outputPath, when given, receives
/// the path before the file is written.
bool WriteSvgIconFile(GenerationItem& item, const wxString& name, const wxString& iconPath, wxString overlayPath,
                      const wxString& folder, wxString* outputPath, bool clipGeometrically);

/// Writes the item's XAML: one file per size, or with gVectorXamlDictionary one entry in the
/// dictionary of each size. The item with index 0 starts a run's dictionaries; the item with
/// index count - 1 closes every dictionary begun, whether or not its own entry was written.
bool WriteXamlIconFiles(GenerationItem& item, const wxString& folder, size_t index, size_t count);
/// The XAML twin of WriteSvgIconFile (canvas form, ".xaml", no output path).
bool WriteXamlIconFile(GenerationItem& item, const wxString& name, const wxString& iconPath, wxString overlayPath,
                       const wxString& folder);

/// Closes every dictionary still open: writes its closing line and moves it into place. Called
/// by the last item and by a step that ends early (cancellation).
void CloseXamlDictionaries();
