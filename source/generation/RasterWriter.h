#pragma once
// PNG, BMP (32 and 24 bits) and JPEG files of one generation item: every selected scale, fixed
// and custom size, in size sub-folders or with the size in the name, optionally with "hot" and
// "disabled" variants, optionally gathered into image strips (gImageStrips).

#include "generation/RasterSizes.h"

#include <wx/string.h>

class GenerationItem;

/// The raster file kinds of the raster steps.
enum RasterKind { kRasterPng = 1, kRasterBmp32 = 2, kRasterBmp24 = 3, kRasterJpeg = 4 };

/// Writes every selected size of the item into the folder; false as soon as one size fails (the
/// rest of the item is skipped; the failure is reported).
bool WriteRasterIconFiles(GenerationItem& item, const wxString& folder, int kind);

/// Writes one size: composes, names, converts and saves it (or places it into its strip), then
/// its hot and disabled variants when selected.
bool WriteRasterIconFile(GenerationItem& item, const RasterEntry& entry, const wxString& folder, int kind);

/// The folder and the file name (without extension) of one size, by the naming options:
/// with size sub-folders "folder/1.25x/large" and "name"; without them "folder" and
/// "name_large@1.25x". baseName is already a safe file name.
void RasterOutputName(const wxString& folder, const wxString& baseName, const RasterEntry& entry, bool hasSmallIcon,
                      wxString& outFolder, wxString& outName, wxString& suffix);
