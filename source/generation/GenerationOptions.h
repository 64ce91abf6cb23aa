#pragma once
// The settings of a generation run: one global per configuration key under "Options/Export/"
// and "Options/Image/", named "g" and the key. Interactive runs load the export keys before the
// export dialog and store them after it was confirmed; command-line runs use the start-up values
// plus their switches; the image keys are only ever read, once per run.

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

extern wxString gExportFolder;  ///< "Options/Export/ExportFolder": the destination of a run
extern bool gShowHidden;        ///< "Options/Export/ShowHidden"

extern bool gVectorSvgIcons;        ///< "Options/Export/VectorSvgIcons", default on
extern bool gVectorXamlIcons;       ///< "Options/Export/VectorXamlIcons"
extern bool gVectorXamlDictionary;  ///< "Options/Export/VectorXamlDictionary"
extern bool gVectorXamlGeometry;    ///< "Options/Export/VectorXamlGeometry"
extern bool gVectorPsIcons;         ///< "Options/Export/VectorPsIcons"
extern bool gVectorEpsIcons;        ///< "Options/Export/VectorEpsIcons"
extern bool gVectorPdfIcons;        ///< "Options/Export/VectorPdfIcons"
extern bool gVectorFontIcons;       ///< "Options/Export/VectorFontIcons"
extern bool gCreateCss;             ///< "Options/Export/CreateCss"
extern wxString gFontName;          ///< "Options/Export/FontName", default "Icons"
extern wxString gFontCharStartIndex;  ///< "Options/Export/FontCharStartIndex", default "xE000"

extern bool gBitmapPngIcons;    ///< "Options/Export/BitmapPngIcons", default on
extern bool gBitmapBmpIcons;    ///< "Options/Export/BitmapBmpIcons" (32 bits with alpha)
extern bool gBitmapBmp24Icons;  ///< "Options/Export/BitmapBmp24Icons"
extern bool gBitmapJpgIcons;    ///< "Options/Export/BitmapJpgIcons"
extern bool gBitmapIcoIcons;    ///< "Options/Export/BitmapIcoIcons"
extern bool gBitmapIcnsIcons;   ///< "Options/Export/BitmapIcnsIcons"

/// "Options/Export/Bitmap100" ... "Bitmap1000": scales of the item's own sizes; 100, 125, 150
/// and 200 on by default.
extern bool gBitmap100, gBitmap125, gBitmap150, gBitmap200, gBitmap300, gBitmap400, gBitmap500, gBitmap1000;
/// "Options/Export/Bitmap16x16" ... "Bitmap2048x2048": fixed pixel sizes.
extern bool gBitmap16x16, gBitmap20x20, gBitmap24x24, gBitmap32x32, gBitmap40x40, gBitmap48x48, gBitmap60x60,
    gBitmap64x64, gBitmap80x80, gBitmap96x96, gBitmap128x128, gBitmap256x256, gBitmap512x512, gBitmap768x768,
    gBitmap1024x1024, gBitmap2048x2048;
extern bool gBitmapCustom;                      ///< "Options/Export/BitmapCustom"
extern std::vector<int32_t> gBitmapCustomSizes; ///< "Options/Export/BitmapCustomSizes", ";"-separated
extern bool gBitmapCreateSubdirs;   ///< "Options/Export/BitmapCreateSubdirs", default on
extern bool gBitmapHotAndDisabled;  ///< "Options/Export/BitmapHotAndDisabled"
extern bool gSaveAsImageStrips;     ///< "Options/Export/SaveAsImageStrips"
extern bool gDarkModeIcons;         ///< "Options/Export/DarkModeIcons" (collection runs only)
extern bool gSaveAsMonochromeIcons;             ///< "Options/Export/SaveAsMonochromeIcons"
extern wxColour gColourMonochromeIcons;         ///< "Options/Export/ColorMonochromeIcons", 60,60,60
extern bool gSaveAsMonochromeColorizeOverlays;  ///< "Options/Export/SaveAsMonochromeColorizeOverlays"
extern wxColour gColourMonochromeOverlays;      ///< "Options/Export/ColorMonochromeColorizeOverlays", 60,60,60

extern wxColour gColourJpgBackground;      ///< "Options/Image/JpgBackgroundColor", 255,255,255
extern wxColour gColourBmp24Matte;         ///< "Options/Image/Bmp24bppMatteColor", 225,225,225
extern int32_t gBmp24bppThreshold;         ///< "Options/Image/Bmp24bppThreshold", 64
extern wxColour gColourBmp24Transparency;  ///< "Options/Image/Bmp24bppTransparencyColor", 255,0,255
// gBmpSaveHeaderV4 and gDefaultSaveBitmapPPI live in utilities/Globals.h.

/// Separator between a raster file's name and its size in names without size folders ("@").
extern wxString gIconFormatSeparatorChar;

/// The sixteen fixed pixel sizes in ascending order, and the flag of each.
inline constexpr int kFixedBitmapSizeCount = 16;
inline constexpr int32_t kFixedBitmapSizes[kFixedBitmapSizeCount] = {16,  20,  24,  32,  40,  48,  60,   64,
                                                                     80,  96,  128, 256, 512, 768, 1024, 2048};
bool* FixedSizeFlag(int index);
/// The eight scales in percent in their order, and the flag of each.
inline constexpr int kBitmapScaleCount = 8;
inline constexpr int32_t kBitmapScales[kBitmapScaleCount] = {100, 125, 150, 200, 300, 400, 500, 1000};
bool* ScaleFlag(int index);

/// Reads the "Options/Export/" keys through gConfig in their order, each default applied just
/// before its key is read; "Options/Export/DarkModeIcons" only with includeDarkMode. A missing
/// or unreadable key leaves its field as it is. Nothing happens without a store.
void LoadGenerationOptions(bool includeDarkMode);
/// Every "Options/Export/" field at its default, without a store: SVG, PNG, the scales 1 to 2
/// and size folders on, every other flag off, font "Icons" from "xE000", colours 60, 60, 60, no
/// custom size, the home folder as destination.
void ResetGenerationOptions();
/// Writes every "Options/Export/" field back in the same order and flushes the store.
void StoreGenerationOptions(bool includeDarkMode);
/// Reads the six "Options/Image/" keys.
void LoadImageOptions();

/// A colour as stored: "rgb(r, g, b)", or empty text for an unset colour.
wxString ColourToConfigText(const wxColour& colour);
/// Reads a stored colour: empty text unsets it, a text that is not a colour leaves it alone.
void ColourFromConfigText(const wxString& text, wxColour& colour);
