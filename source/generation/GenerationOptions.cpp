/*
 * Defines the export and image option globals with their initial values, and the mapping between
 * them and the configuration. One table of fields, in stored order, drives loading, resetting and
 * storing of the "Options/Export/" keys; each field ties a key to a global through a pointer whose
 * type is given by its kind. The image options under "Options/Image/" are read on their own by
 * LoadImageOptions. When gConfig is null, nothing is read or written.
 */
#include "generation/GenerationOptions.h"

#include "utilities/Globals.h"
#include "utilities/TextUtils.h"

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/utils.h>

wxString gExportFolder;
bool gShowHidden = false;
bool gVectorSvgIcons = false;
bool gVectorXamlIcons = false;
bool gVectorXamlDictionary = false;
bool gVectorXamlGeometry = false;
bool gVectorPsIcons = false;
bool gVectorEpsIcons = false;
bool gVectorPdfIcons = false;
bool gVectorFontIcons = false;
bool gCreateCss = false;
wxString gFontName;
wxString gFontCharStartIndex;
bool gBitmapPngIcons = false;
bool gBitmapBmpIcons = false;
bool gBitmapBmp24Icons = false;
bool gBitmapJpgIcons = false;
bool gBitmapIcoIcons = false;
bool gBitmapIcnsIcons = false;
bool gBitmap100 = false, gBitmap125 = false, gBitmap150 = false, gBitmap200 = false, gBitmap300 = false,
     gBitmap400 = false, gBitmap500 = false, gBitmap1000 = false;
bool gBitmap16x16 = false, gBitmap20x20 = false, gBitmap24x24 = false, gBitmap32x32 = false, gBitmap40x40 = false,
     gBitmap48x48 = false, gBitmap60x60 = false, gBitmap64x64 = false, gBitmap80x80 = false, gBitmap96x96 = false,
     gBitmap128x128 = false, gBitmap256x256 = false, gBitmap512x512 = false, gBitmap768x768 = false,
     gBitmap1024x1024 = false, gBitmap2048x2048 = false;
bool gBitmapCustom = false;
std::vector<int32_t> gBitmapCustomSizes;
bool gBitmapCreateSubdirs = false;
bool gBitmapHotAndDisabled = false;
bool gSaveAsImageStrips = false;
bool gDarkModeIcons = false;
bool gSaveAsMonochromeIcons = false;
wxColour gColourMonochromeIcons;
bool gSaveAsMonochromeColorizeOverlays = false;
wxColour gColourMonochromeOverlays;

// These initial values stay in force unless LoadImageOptions finds a stored value for them.
wxColour gColourJpgBackground(255, 255, 255);
wxColour gColourBmp24Matte(225, 225, 225);
int32_t gBmp24bppThreshold = 64;
wxColour gColourBmp24Transparency(255, 0, 255);

wxString gIconFormatSeparatorChar = "@";

// Index 0 to 15 maps in size order to the fixed-size flags, and any other index gives nullptr.
// Fields pairs these pointers with sizeKeys by the same index, so the two arrays must keep the
// same order.
bool* FixedSizeFlag(int index) {
    static bool* const flags[kFixedBitmapSizeCount] = {
        &gBitmap16x16,   &gBitmap20x20,   &gBitmap24x24,   &gBitmap32x32,   &gBitmap40x40,     &gBitmap48x48,
        &gBitmap60x60,   &gBitmap64x64,   &gBitmap80x80,   &gBitmap96x96,   &gBitmap128x128,   &gBitmap256x256,
        &gBitmap512x512, &gBitmap768x768, &gBitmap1024x1024, &gBitmap2048x2048};
    return index >= 0 && index < kFixedBitmapSizeCount ? flags[index] : nullptr;
}

bool* ScaleFlag(int index) {
    static bool* const flags[kBitmapScaleCount] = {&gBitmap100, &gBitmap125, &gBitmap150, &gBitmap200,
                                                   &gBitmap300, &gBitmap400, &gBitmap500, &gBitmap1000};
    return index >= 0 && index < kBitmapScaleCount ? flags[index] : nullptr;
}

// Writes "rgb(60, 60, 60)" for a set colour. An unset colour gives empty text, which
// ColourFromConfigText reads back as an unset colour, so the round trip keeps "no colour".
wxString ColourToConfigText(const wxColour& colour) {
    if (!colour.IsOk()) return wxString();
    return wxString::Format("rgb(%d, %d, %d)", colour.Red(), colour.Green(), colour.Blue());
}

// Empty text unsets the colour. Text that wxColour cannot parse leaves the colour as it was.
void ColourFromConfigText(const wxString& text, wxColour& colour) {
    if (text.empty()) {
        colour = wxColour();
        return;
    }
    wxColour parsed;
    if (parsed.Set(text)) colour = parsed;
}

namespace {

const wxString kExport = "Options/Export/";

/// The options in their stored order. A missing pointer to a default means "keep".
enum class Kind { Bool, Text, Colour, Sizes, DarkMode };
// The value is a bool, wxString, wxColour or std::vector<int32_t>, according to kind. boolDefault
// 1 means true, 0 means false, and -1 means no default of its own.
struct Field {
    const char* key;
    Kind kind;
    void* value;
    int boolDefault;  // -1 none
};

// Built anew on each call. The order here is the order keys are read and written.
std::vector<Field> Fields() {
    std::vector<Field> fields = {
        {"ExportFolder", Kind::Text, &gExportFolder, -1},
        {"ShowHidden", Kind::Bool, &gShowHidden, -1},
        {"VectorSvgIcons", Kind::Bool, &gVectorSvgIcons, 1},
        {"VectorXamlIcons", Kind::Bool, &gVectorXamlIcons, -1},
        {"VectorXamlDictionary", Kind::Bool, &gVectorXamlDictionary, -1},
        {"VectorXamlGeometry", Kind::Bool, &gVectorXamlGeometry, -1},
        {"VectorPsIcons", Kind::Bool, &gVectorPsIcons, -1},
        {"VectorEpsIcons", Kind::Bool, &gVectorEpsIcons, -1},
        {"VectorPdfIcons", Kind::Bool, &gVectorPdfIcons, -1},
        {"VectorFontIcons", Kind::Bool, &gVectorFontIcons, -1},
        {"CreateCss", Kind::Bool, &gCreateCss, -1},
        {"FontName", Kind::Text, &gFontName, -1},
        {"FontCharStartIndex", Kind::Text, &gFontCharStartIndex, -1},
        {"BitmapPngIcons", Kind::Bool, &gBitmapPngIcons, 1},
        {"BitmapBmpIcons", Kind::Bool, &gBitmapBmpIcons, -1},
        {"BitmapBmp24Icons", Kind::Bool, &gBitmapBmp24Icons, -1},
        {"BitmapJpgIcons", Kind::Bool, &gBitmapJpgIcons, -1},
        {"BitmapIcoIcons", Kind::Bool, &gBitmapIcoIcons, -1},
        {"BitmapIcnsIcons", Kind::Bool, &gBitmapIcnsIcons, -1},
    };
    static const char* const scaleKeys[kBitmapScaleCount] = {"Bitmap100", "Bitmap125", "Bitmap150", "Bitmap200",
                                                             "Bitmap300", "Bitmap400", "Bitmap500", "Bitmap1000"};
    // Only the first four scales (100, 125, 150, 200) default to on; the rest get -1.
    for (int i = 0; i < kBitmapScaleCount; ++i) fields.push_back({scaleKeys[i], Kind::Bool, ScaleFlag(i), i < 4 ? 1 : -1});
    static const char* const sizeKeys[kFixedBitmapSizeCount] = {
        "Bitmap16x16",   "Bitmap20x20",   "Bitmap24x24",     "Bitmap32x32",     "Bitmap40x40",   "Bitmap48x48",
        "Bitmap60x60",   "Bitmap64x64",   "Bitmap80x80",     "Bitmap96x96",     "Bitmap128x128", "Bitmap256x256",
        "Bitmap512x512", "Bitmap768x768", "Bitmap1024x1024", "Bitmap2048x2048"};
    for (int i = 0; i < kFixedBitmapSizeCount; ++i) fields.push_back({sizeKeys[i], Kind::Bool, FixedSizeFlag(i), -1});
    const std::vector<Field> rest = {
        {"BitmapCustom", Kind::Bool, &gBitmapCustom, -1},
        {"BitmapCustomSizes", Kind::Sizes, &gBitmapCustomSizes, -1},
        {"BitmapCreateSubdirs", Kind::Bool, &gBitmapCreateSubdirs, 1},
        {"BitmapHotAndDisabled", Kind::Bool, &gBitmapHotAndDisabled, -1},
        {"SaveAsImageStrips", Kind::Bool, &gSaveAsImageStrips, -1},
        {"DarkModeIcons", Kind::DarkMode, &gDarkModeIcons, -1},
        {"SaveAsMonochromeIcons", Kind::Bool, &gSaveAsMonochromeIcons, -1},
        {"ColorMonochromeIcons", Kind::Colour, &gColourMonochromeIcons, -1},
        {"SaveAsMonochromeColorizeOverlays", Kind::Bool, &gSaveAsMonochromeColorizeOverlays, -1},
        {"ColorMonochromeColorizeOverlays", Kind::Colour, &gColourMonochromeOverlays, -1},
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

/// Defaults applied just before a key is read (texts and colours; booleans carry theirs).
void ApplyDefault(const Field& field) {
    // A Bool field with -1 and a DarkMode field fall through every branch and are left untouched.
    // Any colour field defaults to (60, 60, 60).
    const wxString key = field.key;
    if (field.kind == Kind::Bool && field.boolDefault >= 0) *static_cast<bool*>(field.value) = field.boolDefault != 0;
    else if (key == "ExportFolder") gExportFolder = wxGetHomeDir();
    else if (key == "FontName") gFontName = "Icons";
    else if (key == "FontCharStartIndex") gFontCharStartIndex = "xE000";
    else if (field.kind == Kind::Colour) *static_cast<wxColour*>(field.value) = wxColour(60, 60, 60);
}

}  // namespace

// Each default is applied just before its key is read. A missing key therefore leaves the default,
// except for booleans without a default, which keep their current value.
void LoadGenerationOptions(bool includeDarkMode) {
    if (!gConfig) return;
    for (const Field& field : Fields()) {
        // The dark-mode option is only loaded or stored when the caller asks, so it can be handled
        // apart from the rest.
        if (field.kind == Kind::DarkMode && !includeDarkMode) continue;
        ApplyDefault(field);
        const wxString key = kExport + field.key;
        switch (field.kind) {
        case Kind::Bool:
        case Kind::DarkMode: gConfig->Read(key, static_cast<bool*>(field.value)); break;
        case Kind::Text: gConfig->Read(key, static_cast<wxString*>(field.value)); break;
        case Kind::Colour: {
            wxString text;
            // A colour is changed only when its key exists. A stored empty text unsets it.
            if (gConfig->Read(key, &text)) ColourFromConfigText(text, *static_cast<wxColour*>(field.value));
            break;
        }
        case Kind::Sizes: {
            const wxString text = gConfig->Read(key, wxString());
            ParseIntList(text, gBitmapCustomSizes);
            break;
        }
        }
    }
}

// Unlike loading, this always includes the dark-mode option. Booleans are set first and then
// ApplyDefault sets texts and colours, so every field ends at a known value.
void ResetGenerationOptions() {
    for (const Field& field : Fields()) {
        switch (field.kind) {
        case Kind::Bool:
        // boolDefault > 0 turns both 0 and -1 into false. The DarkMode field has -1, so it resets
        // to false.
        case Kind::DarkMode: *static_cast<bool*>(field.value) = field.boolDefault > 0; break;
        case Kind::Sizes: gBitmapCustomSizes.clear(); break;
        default: break;
        }
        ApplyDefault(field);
    }
}

void StoreGenerationOptions(bool includeDarkMode) {
    if (!gConfig) return;
    for (const Field& field : Fields()) {
        if (field.kind == Kind::DarkMode && !includeDarkMode) continue;
        const wxString key = kExport + field.key;
        switch (field.kind) {
        case Kind::Bool:
        // The DarkMode field shares the bool write; it is written only when includeDarkMode is
        // set.
        case Kind::DarkMode: gConfig->Write(key, *static_cast<bool*>(field.value)); break;
        case Kind::Text: gConfig->Write(key, *static_cast<wxString*>(field.value)); break;
        case Kind::Colour: gConfig->Write(key, ColourToConfigText(*static_cast<wxColour*>(field.value))); break;
        case Kind::Sizes: {
            std::vector<uint32_t> sizes;
            // The sizes are converted to uint32_t because JoinIntList takes that element type.
            for (int32_t size : gBitmapCustomSizes) sizes.push_back(uint32_t(size));
            wxString text;
            JoinIntList(sizes, text);
            gConfig->Write(key, text);
            break;
        }
        }
    }
    // Flush pushes all the writes above to the backing store at once.
    gConfig->Flush();
}

// Each image option keeps its current value when its key is missing, so the initial values above
// act as defaults.
void LoadImageOptions() {
    if (!gConfig) return;
    // An empty colour text keeps the colour: the image conversions need a set colour.
    const auto readColour = [](const char* key, wxColour& colour) {
        wxString text;
        if (gConfig->Read(key, &text) && !text.empty()) ColourFromConfigText(text, colour);
    };
    readColour("Options/Image/JpgBackgroundColor", gColourJpgBackground);
    readColour("Options/Image/Bmp24bppMatteColor", gColourBmp24Matte);
    long number = 0;
    // The threshold is stored as a long and narrowed to int32_t.
    if (gConfig->Read("Options/Image/Bmp24bppThreshold", &number)) gBmp24bppThreshold = int32_t(number);
    readColour("Options/Image/Bmp24bppTransparencyColor", gColourBmp24Transparency);
    gConfig->Read("Options/Image/BmpSaveHeaderV4", &gBmpSaveHeaderV4);
    // Only a PPI from 1 to 99999 is accepted. Zero, negative or larger stored values keep the
    // current setting.
    if (gConfig->Read("Options/Image/DefaultSaveBitmapPPI", &number) && number > 0 && number < 100000)
        gDefaultSaveBitmapPPI = int32_t(number);
}
